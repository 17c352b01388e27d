// The game's background music: one looping source on the mixer group that the music slider
// sets. The song is rendered on a worker thread once the game scene runs (minutes of samples
// would hold up the first frame), and only when a sound device listens, so headless games never
// pay for it. It fades in when it starts, and down to a murmur while the window is unfocused.
#pragma once

#include <memory>

#include "engine/audio/SongRenderJob.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/Audio/AudioSettings.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine

class MusicPlayer : public engine::Component {
public:
    static constexpr const char* kClipName = "Music";

    // Puts the player and its source on `object` and starts the render.
    static MusicPlayer& Create(engine::SceneObject& object, const MusicSettings& settings);

    explicit MusicPlayer(const MusicSettings& settings) : settings_(settings) {}

    void Tick() override;

    bool IsPlaying() const;
    // The share of full volume the music plays at now, fades included.
    float Level() const { return level_; }

private:
    void OnFocusChanged(bool focused);
    void StartPlaying(std::shared_ptr<const engine::AudioClip> clip);

    const MusicSettings& settings_;
    engine::AudioSource* source_ = nullptr;
    std::unique_ptr<engine::SongRenderJob> render_;
    engine::ScopedConnection focusChanged_;
    bool focused_ = true;
    // Where the fades stand: level_ moves toward the focus target at the fade speed.
    float level_ = 0.0f;
    float fadeInShare_ = 0.0f;
};
