/*
 * Starts rendering on construction and hands the clip over once, through a future that can be
 * polled without blocking.
 */
#include "engine/audio/SongRenderJob.h"

#include <chrono>

namespace engine {

SongRenderJob::SongRenderJob(std::shared_ptr<const Song> song, std::string clipName)
    : clip_(std::async(std::launch::async,
                       [song = std::move(song), name = std::move(clipName)]() mutable {
                           return std::make_shared<const AudioClip>(song->Render(std::move(name)));
                       })) {}

// The valid() test comes first because Take's get() empties the future, which must not be waited
// on.
bool SongRenderJob::Ready() const {
    return clip_.valid() && clip_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<const AudioClip> SongRenderJob::Take() {
    return Ready() ? clip_.get() : nullptr;
}

}  // namespace engine
