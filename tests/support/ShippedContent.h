// The shipped game's designer data and art, loaded as the game loads them at start, for tests
// and benchmarks that build the real game scene. Load() gives the one line that says what went
// wrong, or an empty text; tests change the content (switches, tunings) before building.
#pragma once

#include <memory>
#include <string>

#include "engine/render/SpriteCatalog.h"
#include "game/Scene/GameContent.h"

class ShippedContent {
public:
    // `withSprites` false leaves the catalog empty: the scene then draws nothing, faster.
    std::string Load(bool withSprites = true) {
        auto loaded = GameContent::Load(TIERFALL_CONTENT_DIR);
        if (!loaded.Ok()) {
            return loaded.Error();
        }
        content_ = std::make_unique<GameContent>(std::move(loaded.Value()));
        std::string error;
        if (withSprites &&
            !sprites_.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error)) {
            return error;
        }
        return {};
    }

    GameContent& Content() { return *content_; }
    const GameContent& Content() const { return *content_; }
    const engine::SpriteCatalog& Sprites() const { return sprites_; }

private:
    std::unique_ptr<GameContent> content_;
    engine::SpriteCatalog sprites_;
};
