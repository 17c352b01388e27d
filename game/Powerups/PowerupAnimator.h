// How one powerup looks and moves: its three pictures (the icon in the panel and in the hand, the
// mark on an empty ground slot, the glow under a tower that stands still) and their fades, its
// drawing layer, the grow and follow of a held powerup, its snap to a slot and its flight from an
// opened box. A component on the powerup root; the powerup's controller, dragger and slot drive
// it. Every motion and fade runs on real time, so the powerup answers while the game is paused.
#pragma once

#include <array>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/Powerups/PowerupType.h"

class SlotController;
struct DragSettings;

namespace Drops {
struct DropSettings;
}

namespace engine {
class SortingGroup;
class SpriteRenderer;
class Transform;
struct Sprite;
}  // namespace engine

namespace Powerups {

class PowerupController;
struct PowerupSettings;

class PowerupAnimator : public engine::Component {
public:
    // The picture a powerup shows: the fades' targets.
    enum class Graphic { Icon, Plot, Glow };

    // The pictures of one kind of powerup; any may be null (drawn as nothing).
    struct Skin {
        const engine::Sprite* icon = nullptr;
        const engine::Sprite* slot = nullptr;
        const engine::Sprite* glow = nullptr;
    };
    // Poison, Freeze and AreaDamage in that order.
    using Skins = std::array<Skin, 3>;

    // The parts of the powerup object; a powerup built without them (a bare one in a test)
    // still keeps which graphic it shows.
    struct Parts {
        engine::SortingGroup* sortingGroup = nullptr;
        // Scaled up while the powerup is held.
        engine::Transform* graphics = nullptr;
        engine::SpriteRenderer* powerupIcon = nullptr;
        engine::SpriteRenderer* powerupSlot = nullptr;
        engine::SpriteRenderer* powerupGlow = nullptr;
    };

    PowerupAnimator() = default;
    PowerupAnimator(Parts parts, const Skins& skins) : parts_(parts), skins_(skins) {}

    // The flight from a box ended in this slot.
    engine::Event<SlotController*> OnMovedToSlot;

    // Once, when the powerup is wired. The drag settings are the input manager's shared drag
    // controller's (a game without one snaps and grows at once). Kept per powerup rather than
    // for the whole class, so games built one after another never share a stale pointer.
    void Initialize(PowerupController& controller, const PowerupSettings& settings);

    // The pictures of the kind; a kind without pictures (None, Deflect) clears all three. The
    // icon shows at once, the other two are hidden.
    void LoadSkin(PowerupType type);
    // The icon: in the panel and in the hand.
    void ShowDragGraphic();
    // What fits the slot: the icon in a panel slot, the glow under a tower in a ground slot
    // while it neither flies nor is held, the plain mark otherwise.
    void ShowPlotGraphic();
    Graphic ShownGraphic() const { return shown_; }

    void SetToDragLayer();
    // The panel layer in a panel slot, else the ground layer.
    void SetToSlotLayer();
    // The graphics grow to the drag settings' scale factor, or back to 1.
    void ScaleUp();
    void ScaleDown();
    // Every frame while held: toward the finger (plus the drag offset) by the fraction real
    // frame time x drag speed of the remaining way; a running snap stops.
    void FollowMouse();
    void SnapToSlot(const SlotController& slot);
    // Where a powerup stands on a slot: the slot's position plus the slot offset.
    static engine::Vector3 GetSlotPositionWithOffset(const SlotController& slot,
                                                     const PowerupSettings& settings);
    // From an opened box to the slot at the box settings' speed; on arrival the powerup takes
    // the slot, may be picked up again and OnMovedToSlot is raised.
    void MoveFromDropToSlot(SlotController& slot, const Drops::DropSettings& dropSettings);

    const engine::Tween& SnapTween() const { return snapTween_; }
    const Parts& GetParts() const { return parts_; }

    // Tweens write after the frame's ticks: stop them before the object goes inactive or away.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowIcon();
    void ShowPlot();
    void ShowGlow();
    // Kills the running fades of the three pictures, then fades each to its alpha: in over
    // fadeInDuration, out over fadeOutDuration.
    void FadeTo(float icon, float slot, float glow);
    void Fade(engine::SpriteRenderer* renderer, float alpha);
    void StopFades();
    void SetLayer(int layer);
    void OnPowerupMovedToSlot(SlotController& slot);
    void StopMotions();

    Parts parts_;
    Skins skins_{};
    Graphic shown_ = Graphic::Icon;
    PowerupController* controller_ = nullptr;
    const PowerupSettings* settings_ = nullptr;
    const DragSettings* dragSettings_ = nullptr;
    engine::Tween snapTween_;
    engine::Tween scaleTween_;
};

}  // namespace Powerups
