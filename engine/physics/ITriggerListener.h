// Implemented by components that want to hear what enters and leaves the trigger colliders of
// their own object. The physics world calls them at the physics step of the frame, and at once
// when a collider inside a trigger is destroyed.
#pragma once

namespace engine {

class Collider2D;

class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

}  // namespace engine
