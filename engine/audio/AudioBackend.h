// Where the mix goes: a sound device that pulls buffers from the voice mixer on its own thread,
// or the silent backend that only moves playback on. The audio system drives it from the game
// thread: it attaches the mixer once, and every frame takes the lock, advances, applies what the
// game asked for and reads back which voices ended.
#pragma once

#include <string>

namespace engine {

class VoiceMixer;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // The mixer to pull from, until Detach; the backend tells it the device's frame rate.
    virtual void Attach(VoiceMixer& mixer) = 0;
    // After this the backend no longer touches the mixer.
    virtual void Detach() = 0;
    // Keeps the device from mixing while the game thread changes the voices.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // Called once per frame, under the lock, with the frame's real time. A device does nothing
    // here because pulling buffers advances its voices; the silent backend moves them on.
    virtual void AdvanceFrame(VoiceMixer& mixer, float seconds) = 0;
    virtual std::string Name() const = 0;
    // Whether anyone hears the mix: work that only makes sound (rendering music) can be skipped
    // when no one does.
    virtual bool IsAudible() const { return true; }
};

}  // namespace engine
