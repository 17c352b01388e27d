/*
 * Turns a tier number into what the player sees: a look index, a badge colour and, past the last
 * look, a band with pips. Read fills the lists and reports bad entries through Fail. The other
 * methods only compute from those lists and clamp their input, so an empty list or a look count of
 * 0 still gives an answer.
 */
#include "game/Tower/TierLadder.h"

#include <algorithm>

#include "engine/content/ContentObject.h"
#include "game/Tools/ContentLimits.h"

namespace {

// More pips than this no longer fit under the badge of the smallest look.
constexpr int kMaxPipsPerBand = 6;

}  // namespace

TierLadder TierLadder::Read(const engine::ContentObject& ladder) {
    TierLadder s;
    for (const std::string& hex :
         ladder.ReadTextArray("colors", {2, ContentLimits::kMaxListEntries})) {
        if (std::optional<engine::Color> color = engine::Color::FromHex(hex)) {
            s.colors.push_back(*color);
        } else {
            ladder.Fail("colors", "\"" + hex + "\" is not a #RRGGBB colour");
        }
    }
    for (const engine::ContentObject& band :
         ladder.ReadObjectArray("bands", {1, ContentLimits::kMaxListEntries})) {
        s.bands.push_back({band.ReadText("name"), band.ReadColor("color")});
    }
    s.pipsPerBand = ladder.ReadInt("pipsPerBand", {1, kMaxPipsPerBand});
    s.frame = ladder.ReadText("frame");
    s.pip = ladder.ReadText("pip");
    for (size_t i = 0; i < s.colors.size(); ++i) {
        // The modulo pairs the last entry with the first: with 3 colours, i = 2 compares entry 2
        // with entry 0.
        if (s.colors[i] == s.colors[(i + 1) % s.colors.size()]) {
            ladder.Fail("colors", "entries " + std::to_string(i) + " and " +
                                      std::to_string((i + 1) % s.colors.size()) +
                                      " are the same, so neighbouring tiers would share a colour");
            break;
        }
    }
    return s;
}

int TierLadder::LookIndexOf(int tier, int lookCount) {
    // With 10 looks, tier 12 is held at 10 and gives index 9; tier 0 gives index 0.
    return std::clamp(tier, 1, std::max(lookCount, 1)) - 1;
}

engine::Color TierLadder::ColorOf(int tier) const {
    if (colors.empty()) {
        return engine::Color::White();
    }
    const int count = static_cast<int>(colors.size());
    // Tiers start at 1; a tier below (never made in play) takes the first colour.
    return colors[static_cast<size_t>(std::max(tier - 1, 0) % count)];
}

TierLadder::Marks TierLadder::MarksOf(int tier, int lookCount) const {
    Marks marks;
    marks.color = ColorOf(tier);
    // Counts from 0 at the first tier without its own look. With 10 looks and 5 pips per band,
    // tier 11 gives 0 (band 0, 1 pip) and tier 17 gives 6 (band 1, 2 pips).
    const int past = tier - std::max(lookCount, 1) - 1;
    if (past < 0 || bands.empty()) {
        return marks;
    }
    const int per = std::max(pipsPerBand, 1);
    marks.band = std::min(past / per, static_cast<int>(bands.size()) - 1);
    marks.pips = past % per + 1;
    return marks;
}
