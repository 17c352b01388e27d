// Renders a song on a worker thread, so that minutes of samples do not hold up a frame. The
// render reads only the song, which the job shares; destroying the job waits for the render to
// end.
#pragma once

#include <future>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Song.h"

namespace engine {

class SongRenderJob {
public:
    SongRenderJob(std::shared_ptr<const Song> song, std::string clipName);

    bool Ready() const;
    // The rendered clip once Ready(); nullptr before, and after it was taken.
    std::shared_ptr<const AudioClip> Take();

private:
    std::future<std::shared_ptr<const AudioClip>> clip_;
};

}  // namespace engine
