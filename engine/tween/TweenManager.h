// Advances every running tween once per frame on its own time stream.
#pragma once

namespace engine {

class Time;

class TweenManager {
public:
    explicit TweenManager(const Time& time) : time_(time) {}
    void Update() {}

private:
    [[maybe_unused]] const Time& time_;
};

}  // namespace engine
