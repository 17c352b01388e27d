// The backend of headless runs and tests: nothing is heard, but voices move on by each frame's
// real time, so a clip of 0.2 s stops playing after 0.2 s of frames exactly as it would on a
// device, and a run stays reproducible at a fixed step.
#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentBackend : public AudioBackend {
public:
    void Attach(VoiceMixer&) override {}
    void Detach() override {}
    void Lock() override {}
    void Unlock() override {}
    void AdvanceFrame(VoiceMixer& mixer, float seconds) override;
    std::string Name() const override { return "silent"; }
    bool IsAudible() const override { return false; }
};

}  // namespace engine
