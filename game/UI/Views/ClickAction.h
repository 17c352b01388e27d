// A plain tappable element: a tap on it (the finger down and up again on it) runs its action.
// The views' close and tutorial buttons are images with one of these.
#pragma once

#include <functional>

#include "engine/input/IPointerClickHandler.h"
#include "engine/scene/Component.h"

class ClickAction : public engine::Component, public engine::IPointerClickHandler {
public:
    explicit ClickAction(std::function<void()> action) : action_(std::move(action)) {}

    void OnPointerClick(const engine::PointerEventData&) override { action_(); }

private:
    std::function<void()> action_;
};
