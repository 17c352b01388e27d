// The HUD bin that throws a dropped tower away. It shows only while at least two towers are on
// the board (so the last tower can never go), grows while a tower hovers over it and bounces
// with its sound when one is thrown away; every motion runs in real time. A screen component on
// the bin's picture, initialized by the UIManager and switched on and off by the onboarding.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

struct TrashSettings;

namespace engine {
class Image;
}

class Trash : public engine::Component {
public:
    Trash(engine::Image& image, const TrashSettings& settings);
    ~Trash() override;

    // Deactivates the bin, reads the picture's designer opacity and follows the tower count.
    void Initialize();
    // Switches the bin on: it fades in at once when towers allow it, else it waits hidden.
    void Enable();
    void Disable();

    // On, shown and with more than one tower on the board.
    bool Interactable() const { return enabled_ && !hidden_ && validated_; }
    // The bin's world position, and where a hovering tower snaps.
    engine::Vector2 Position() const;
    engine::Vector2 GetSnapPoint() const;

    void TowerEntered();
    void TowerExited();
    void TowerTrashed();

    void OnDestroy() override;

    bool IsEnabled() const { return enabled_; }
    bool IsHidden() const { return hidden_; }
    bool IsValidated() const { return validated_; }
    bool IsTrashing() const { return isTrashing_; }

private:
    void CheckTowerCount(int count);
    void Show();
    void Hide();
    void OnTrashingComplete();
    void KillTweens();
    // Real-time tweens of the picture's opacity and of the bin's size, kept as the running ones.
    engine::Tween FadeTo(float alpha, float duration);
    engine::Tween ScaleTo(float scale, float duration);
    void SetAlpha(float alpha);

    engine::Image& image_;
    const TrashSettings& settings_;
    engine::Tween fadeTween_;
    engine::Tween scaleTween_;
    float imageAlpha_ = 1.0f;
    bool isTrashing_ = false;
    bool validated_ = false;
    bool enabled_ = false;
    bool hidden_ = true;
    engine::ScopedConnection towerCountChanged_;
};
