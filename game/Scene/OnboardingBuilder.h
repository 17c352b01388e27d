// Builds the onboarding's overlay on the game canvas from its settings — the spotlight with its
// darkening, the ten tutorial text boxes and the hand, in that draw order, none of them catching
// the finger — and finds the scene objects the script leads the player through. The scene
// builder calls Build after the HUD, the board and the wave starter exist and before the
// managers; the OnboardingManager's factory takes FindParts.
#pragma once

#include "game/Systems/Onboarding/OnboardingManager.h"

namespace engine {
class Image;
class SceneObject;
class SpriteCatalog;
}  // namespace engine

class OnboardingBuilder {
public:
    // Drawn above the HUD (order 300 on the default layer) and below the coins flying to it
    // (500); towers in the panel or held (layers 1 and 2), falling boxes and the views stay above
    // the darkening. The top band, a canvas of its own on layer 1, has its darkening on a canvas
    // just above it.
    static constexpr int kSortingOrder = 400;

    // The settings must outlive the built objects.
    OnboardingBuilder(const OnboardingSettings& settings, const engine::SpriteCatalog& sprites)
        : settings_(settings), sprites_(sprites) {}

    // Builds "Onboarding" under the canvas. The board holds the ground slots.
    void Build(engine::SceneObject& canvas, engine::SceneObject& board) const;

    // The manager's parts in a built scene; a part the scene lacks is null.
    static OnboardingManager::Parts FindParts(const engine::SceneObject& canvas,
                                              const engine::SceneObject& board,
                                              const OnboardingScriptSettings& script);
    // The board slot of a slot ID: panel slots first, then ground slots, as SlotManager numbers
    // them. Null outside the board.
    static SlotController* FindSlot(const engine::SceneObject& canvas,
                                    const engine::SceneObject& board, int id);
    static engine::SceneObject* FindOverlay(const engine::SceneObject& canvas);

private:
    // The darkening over the top band; null when the canvas has no band.
    engine::Image* BuildBandDarken(engine::SceneObject& overlay, const engine::SceneObject& canvas,
                                   engine::Vector2 darkenSize) const;

    const OnboardingSettings& settings_;
    const engine::SpriteCatalog& sprites_;
};
