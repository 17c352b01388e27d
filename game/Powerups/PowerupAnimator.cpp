/*
 * Drives how a powerup looks and moves: which of its three pictures shows, its sorting layer, its
 * scale and its way to the pointer or a slot. The pictures are blended by alpha through FadeTo,
 * while scale and movement each keep one tween handle that is killed before a new motion starts.
 * Everything runs on unscaled time, so slowing or pausing game time does not hold it up.
 * Initialize comes first, since the movement methods use the settings and controller without a
 * check.
 */
#include "game/Powerups/PowerupAnimator.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/Drops/DropSettings.h"
#include "game/Powerups/PowerupController.h"
#include "game/Powerups/PowerupDragger.h"
#include "game/Powerups/PowerupSettings.h"
#include "game/Slot/SlotController.h"
#include "game/Systems/Dragging/DragController.h"
#include "game/Systems/Dragging/DragSettings.h"
#include "game/Systems/InputManager.h"
#include "game/Tower/TowerController.h"

namespace Powerups {

namespace {

engine::TweenManager& Tweens() {
    return engine::Runtime::Current().Tweens();
}

// A static object, so the pointer that Initialize keeps to it stays valid.
const DragSettings& NoDragging() {
    static const DragSettings kNoDragging{};
    return kNoDragging;
}

const PowerupSettings& NoSettings() {
    static const PowerupSettings kNoSettings{};
    return kNoSettings;
}

void Show(engine::SpriteRenderer* renderer, const engine::Sprite* sprite, float alpha) {
    if (renderer == nullptr) {
        return;
    }
    // Copied into the sprite the builder made room in, so a powerup taken from the pool in play
    // allocates nothing; a kind without a picture is not drawn.
    if (sprite != nullptr) {
        if (renderer->sprite.has_value()) {
            *renderer->sprite = *sprite;
        } else {
            renderer->sprite = *sprite;
        }
    }
    // Without a picture the renderer is switched off, which also hides whatever sprite an earlier
    // kind left in it.
    renderer->enabled = sprite != nullptr;
    renderer->color.a = alpha;
}

}  // namespace

void PowerupAnimator::Initialize(PowerupController& controller, const PowerupSettings& settings) {
    controller_ = &controller;
    settings_ = &settings;
    // The drag settings are picked up once, here. A drag controller that appears later is not
    // noticed, and the defaults stay in use.
    DragController* drag = InputManager::DragController();
    dragSettings_ = drag != nullptr ? &drag->Settings() : &NoDragging();
}

void PowerupAnimator::LoadSkin(PowerupType type) {
    const Skin* skin = nullptr;
    if (type == PowerupType::Poison || type == PowerupType::Freeze ||
        type == PowerupType::AreaDamage) {
        // The skins start at the kind with value 1, so value 2 reads index 1. Other kinds leave
        // the skin null, and all three pictures are switched off.
        skin = &skins_[static_cast<size_t>(type) - 1];
    }
    // A fade still running from the powerup's last use would overwrite the alphas set below.
    StopFades();
    Show(parts_.powerupIcon, skin != nullptr ? skin->icon : nullptr, 1.0f);
    Show(parts_.powerupSlot, skin != nullptr ? skin->slot : nullptr, 0.0f);
    Show(parts_.powerupGlow, skin != nullptr ? skin->glow : nullptr, 0.0f);
    shown_ = Graphic::Icon;
}

void PowerupAnimator::ShowDragGraphic() {
    ShowIcon();
}

// Picks the picture by what lies under the powerup. No slot or a panel slot gives the icon, and a
// slot with a settled tower gives the glow. A tower that is being animated or dragged counts as
// absent, so its slot shows the plot picture like an empty one.
void PowerupAnimator::ShowPlotGraphic() {
    const SlotController* slot = controller_ != nullptr ? controller_->Slot() : nullptr;
    if (slot == nullptr || slot->Type() == SlotType::ImageUI) {
        ShowIcon();
        return;
    }
    const TowerController* tower = slot->Tower();
    const bool towerInUse = tower != nullptr && tower->State() != TowerState::Animating &&
                            tower->State() != TowerState::Dragging;
    if (towerInUse) {
        ShowGlow();
    } else {
        ShowPlot();
    }
}

void PowerupAnimator::ShowIcon() {
    shown_ = Graphic::Icon;
    FadeTo(1.0f, 0.0f, 0.0f);
}

void PowerupAnimator::ShowPlot() {
    shown_ = Graphic::Plot;
    FadeTo(0.0f, 1.0f, 0.0f);
}

void PowerupAnimator::ShowGlow() {
    shown_ = Graphic::Glow;
    // The glow is added to the plot picture, which stays visible with it.
    FadeTo(0.0f, 1.0f, 1.0f);
}

void PowerupAnimator::StopFades() {
    engine::TweenManager& tweens = Tweens();
    for (engine::SpriteRenderer* renderer :
         {parts_.powerupIcon, parts_.powerupSlot, parts_.powerupGlow}) {
        if (renderer != nullptr) {
            tweens.KillAll(renderer);
        }
    }
}

void PowerupAnimator::FadeTo(float icon, float slot, float glow) {
    // Old fades go first, or two tweens would write the same alpha. The new ones start from the
    // current alpha, so an interrupted fade turns around without a jump.
    StopFades();
    Fade(parts_.powerupIcon, icon);
    Fade(parts_.powerupSlot, slot);
    Fade(parts_.powerupGlow, glow);
}

void PowerupAnimator::Fade(engine::SpriteRenderer* renderer, float alpha) {
    if (renderer == nullptr) {
        return;
    }
    const PowerupSettings& settings = settings_ != nullptr ? *settings_ : NoSettings();
    // The direction chooses the duration: going from 0.3 to 1 uses the fade-in time, from 0.3 to 0
    // the fade-out time. An unchanged alpha counts as fading out.
    const float duration =
        alpha > renderer->color.a ? settings.fadeInDuration : settings.fadeOutDuration;
    if (duration <= 0.0f) {
        renderer->color.a = alpha;
        return;
    }
    Tweens()
        .To<float>([renderer] { return renderer->color.a; },
                   [renderer](float a) { renderer->color.a = a; }, alpha, duration)
        .SetTarget(renderer)
        .SetUpdate(engine::TimeStream::Unscaled);
}

void PowerupAnimator::SetToDragLayer() {
    SetLayer((settings_ != nullptr ? *settings_ : NoSettings()).dragLayer);
}

void PowerupAnimator::SetToSlotLayer() {
    const SlotController* slot = controller_ != nullptr ? controller_->Slot() : nullptr;
    // With no slot the powerup keeps the layer it has.
    if (slot == nullptr) {
        return;
    }
    const PowerupSettings& settings = settings_ != nullptr ? *settings_ : NoSettings();
    SetLayer(slot->Type() == SlotType::ImageUI ? settings.panelLayer : settings.groundLayer);
}

void PowerupAnimator::SetLayer(int layer) {
    if (parts_.sortingGroup != nullptr) {
        parts_.sortingGroup->sortingLayer = layer;
    }
}

void PowerupAnimator::ScaleUp() {
    if (parts_.graphics == nullptr) {
        return;
    }
    const float factor = dragSettings_->scaleFactor;
    // Both scale methods share this handle, so a quick pick-up and release does not leave two
    // tweens pulling at the same scale.
    scaleTween_.Kill();
    scaleTween_ = Tweens()
                      .Scale(*parts_.graphics, {factor, factor, 1.0f}, dragSettings_->scaleDuration)
                      .SetUpdate(engine::TimeStream::Unscaled);
}

void PowerupAnimator::ScaleDown() {
    if (parts_.graphics == nullptr) {
        return;
    }
    scaleTween_.Kill();
    scaleTween_ = Tweens()
                      .Scale(*parts_.graphics, engine::Vector3::One(), dragSettings_->scaleDuration)
                      .SetUpdate(engine::TimeStream::Unscaled);
}

void PowerupAnimator::FollowMouse() {
    // A snap still running would pull the powerup away from the pointer.
    snapTween_.Kill();
    engine::Transform& transform = GetTransform();
    const engine::Vector3 target =
        engine::Vector3{InputManager::MousePosition()} + settings_->offsetOnDrag;
    const float delta = engine::Runtime::Current().GetTime().UnscaledDeltaTime();
    // Covers a share of the remaining way each frame: 0.02 s at a dragSpeed of 10 moves 20 percent
    // closer. The clamp keeps a long frame from overshooting the target.
    const float fraction = std::clamp(delta * dragSettings_->dragSpeed, 0.0f, 1.0f);
    transform.SetPosition(engine::Vector3::Lerp(transform.Position(), target, fraction));
}

void PowerupAnimator::SnapToSlot(const SlotController& slot) {
    snapTween_.Kill();
    snapTween_ = Tweens()
                     .Move(GetTransform(), GetSlotPositionWithOffset(slot, *settings_),
                           dragSettings_->snapDuration)
                     .SetEase(engine::Ease::OutQuad)
                     .SetUpdate(engine::TimeStream::Unscaled);
}

engine::Vector3 PowerupAnimator::GetSlotPositionWithOffset(const SlotController& slot,
                                                           const PowerupSettings& settings) {
    return engine::Vector3{slot.Position()} + settings.offsetOnSlot;
}

void PowerupAnimator::MoveFromDropToSlot(SlotController& slot,
                                         const Drops::DropSettings& dropSettings) {
    // Dragging is blocked and the animating state entered before the flight; OnPowerupMovedToSlot
    // undoes both on arrival.
    controller_->Dragger()->SetInteractable(false);
    controller_->EnterAnimatingState();
    SetToDragLayer();
    snapTween_.Kill();
    const engine::Vector3 destination = GetSlotPositionWithOffset(slot, *settings_);
    // The box settings give a speed; one that is not positive would never arrive.
    if (dropSettings.itemToSlotDuration <= 0.0f) {
        GetTransform().SetPosition(destination);
        // Placing it directly still runs the same arrival steps, so the slot is assigned and the
        // event raised here too.
        OnPowerupMovedToSlot(slot);
        return;
    }
    // Speed-based, so the value is units per second: 12 units at 6 take 2 seconds. The callback
    // keeps the slot's address, so the slot must outlive the flight.
    snapTween_ = Tweens()
                     .Move(GetTransform(), destination, dropSettings.itemToSlotDuration)
                     .SetSpeedBased()
                     .SetEase(dropSettings.itemToSlotEasing)
                     .SetUpdate(engine::TimeStream::Unscaled)
                     .OnComplete([this, target = &slot] { OnPowerupMovedToSlot(*target); });
}

void PowerupAnimator::OnPowerupMovedToSlot(SlotController& slot) {
    snapTween_ = {};
    // The slot is assigned before the state changes and the event goes out, so listeners of
    // OnMovedToSlot already find the powerup in its slot and free to be dragged.
    controller_->SetSlot(&slot);
    controller_->Dragger()->SetInteractable(true);
    controller_->ExitAnimatingState();
    OnMovedToSlot.Raise(&slot);
}

void PowerupAnimator::StopMotions() {
    snapTween_.Kill();
    scaleTween_.Kill();
    StopFades();
}

void PowerupAnimator::OnDisable() {
    // Tweens are reached through the current runtime, which may already be gone at shutdown.
    if (engine::Runtime::HasCurrent()) {
        StopMotions();
    }
}

void PowerupAnimator::OnDestroy() {
    // Takes the same guarded path, so no tween goes on writing to renderers or transforms that are
    // being destroyed.
    OnDisable();
}

}  // namespace Powerups
