// Builds one pooled powerup object, the template PowerupManager copies: the root with the
// controller, dragger, animator and drawing group, a "Graphics" child (scaled while held) with
// the glow, the slot mark and the icon back to front, and the touch area on a "Touch" child.
#pragma once

#include "game/Powerups/PowerupAnimator.h"
#include "game/Powerups/PowerupManager.h"

namespace engine {
class SceneObject;
class SpriteCatalog;
}  // namespace engine

namespace Powerups {

class PowerupController;
struct PowerupSettings;

class PowerupBuilder {
public:
    // Drawing orders inside a powerup's group, back to front.
    static constexpr int kGlowOrder = 0;
    static constexpr int kSlotOrder = 1;
    static constexpr int kIconOrder = 2;

    // The pictures named by the settings are looked up once; a missing one logs a line and its
    // picture stays empty. Both must outlive the builder's template.
    PowerupBuilder(const PowerupSettings& settings, const engine::SpriteCatalog& sprites);

    PowerupController& Build(engine::SceneObject& parent, int index) const;
    PowerupManager::PowerupTemplate Template() const;

    const PowerupAnimator::Skins& GetSkins() const { return skins_; }

private:
    const PowerupSettings& settings_;
    PowerupAnimator::Skins skins_{};
};

}  // namespace Powerups
