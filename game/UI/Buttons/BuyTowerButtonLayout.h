// The designers' description of the HUD's buy-tower button (content/scene/buy_button.json): the
// sprites of its enabled and disabled looks, its face with the price label, coin and tier
// picture, which parts sink and darken, its sounds and the tier picture's frame and pop. Loaded
// by GameContent; BuyTowerButtonBuilder makes the button from it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Vector.h"
#include "game/UI/Views/ElementLayout.h"

class SoundLibrary;
struct SoundData;

namespace UI::Buttons {

struct BuyTowerButtonLayout {
    std::string enabledFace;
    std::string enabledDepth;
    std::string disabledFace;
    std::string disabledDepth;
    // The face, built over the panel's button image (which shows the depth); it holds the
    // "Price Text" shadow text and the "Tier Picture" image with its "Tier Number" label.
    ElementLayout face;
    // Objects of the button, by name, that sink and that darken while it is pressed.
    std::vector<std::string> moveElements;
    std::vector<std::string> darkenElements;
    float moveOffset = 0.0f;
    const SoundData* clickSound = nullptr;
    const SoundData* buySound = nullptr;
    const SoundData* disabledSound = nullptr;
    // The frame, in picture pixels, that the tier picture must fit, and its pop.
    engine::Vector2 maxRectSize{100.0f, 100.0f};
    float highlightDuration = 0.5f;
    float highlightScale = 1.2f;

    static engine::Result<BuyTowerButtonLayout> Load(
        const std::filesystem::path& contentDirectory, const SoundLibrary& sounds);
};

}  // namespace UI::Buttons
