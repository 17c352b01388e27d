// What the game may ask of the device it runs on: frame-rate and display switches, which platform
// this is, and sending the app to the background. The desktop and headless front ends record the
// switches; only a phone build can move its task to the background.
#pragma once

#include <string>

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;

    int targetFrameRate = -1;
    int vSyncCount = 1;
    bool backKeyQuitsApp = true;
    bool multiTouchEnabled = true;
    bool fullScreen = false;

    virtual bool IsAndroid() const { return false; }
    // Sends the app's task to the background; a no-op where the platform has no such notion.
    virtual void MoveTaskToBack() {}
    virtual std::string Name() const { return "desktop"; }
};

}  // namespace engine
