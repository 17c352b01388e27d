// The tutorial pages, opened from the settings view. Holds the game paused; its close button
// returns to the settings view, the back key only closes it.
#pragma once

#include "game/UI/Views/ViewScript.h"

class TutorialView : public ViewScript {
public:
    ViewType Type() const override { return ViewType::Tutorial; }
    ViewGroup Group() const override { return ViewGroup::Focused; }

    // The close button's action: back to the settings view.
    void OnCloseButtonPressed();

protected:
    bool Pause() const override { return true; }
};
