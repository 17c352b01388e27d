// A part of the HUD that exists for testing only: the HUD manager initializes every one of its
// designer list while it initializes itself, and each decides then whether a cheats build shows it.
#pragma once

class ITestComponent {
public:
    virtual ~ITestComponent() = default;
    virtual void Initialize() = 0;
};
