#!/usr/bin/env bash
# Fails when an include runs against the layers: engine/ reaches only engine/ (and no backend),
# game/ reaches engine/ and game/ (and no backend), app/ may reach everything. Every project
# include names its layer (engine/..., game/..., app/...). The build's include roots enforce the
# same rule at compile time; this check also says which line broke it.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
complain() { echo "layer check: $1"; status=1; }

backend='(SDL|cairo|librsvg|rsvg|sqlite3|fontconfig|libnotify)'
while IFS= read -r line; do complain "engine must not include the game, the app or a backend: $line"
done < <(grep -rnE "#include [\"<]((game|app)/|$backend)" engine --include='*.h' --include='*.cpp' \
             | grep -vE '^engine/storage/Sqlite' || true)
while IFS= read -r line; do complain "game must not include the app or a backend: $line"
done < <(grep -rnE "#include [\"<](app/|$backend)" game --include='*.h' --include='*.cpp' || true)
while IFS= read -r line; do complain "a project include must name its layer (engine/, game/ or app/): $line"
done < <(grep -rnE '#include "[^"]+"' engine game app --include='*.h' --include='*.cpp' \
             | grep -vE '#include "(engine|game|app)/' || true)

[ $status -eq 0 ] && echo "layer check: every include follows the layers"
exit $status
