// The designers' waits and fade of the loading screen, read from the scene content and handed to
// the LoadingScreen when the game scene is built.
#pragma once

struct LoadingScreenSettings {
    float preloadDelay = 0.0f;
    float postloadDelay = 0.0f;
    float fadeDuration = 0.0f;
};
