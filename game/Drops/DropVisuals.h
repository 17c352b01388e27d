// What every drop box looks like, loaded once: the drop skeleton (content/skeletons/Drop.json),
// whose skins dress the crate by its content and the parachute above it. The drop pool's
// template asks it to build each box object with its two bodies, drawing groups, touch area and
// item point.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Result.h"

namespace engine {
class SceneObject;
class SpriteCatalog;
}  // namespace engine
namespace engine::skeleton {
class SkeletonAnimation;
class SkeletonData;
}  // namespace engine::skeleton

namespace Drops {

class DropController;
struct DropSettings;

class DropVisuals {
public:
    // The physics layer of the boxes' touch areas; DropSettings' filter selects it.
    static constexpr int kTouchLayer = 11;

    // Reads the skeleton and checks that every skin and animation the settings name is in it;
    // one line naming the file or the field on failure. The catalog must outlive the visuals.
    static engine::Result<std::shared_ptr<const DropVisuals>> Load(
        const std::filesystem::path& contentDirectory, const engine::SpriteCatalog& sprites,
        const DropSettings& settings);

    // One box object under the parent: the controller on the root (which stands at the box's
    // foot), children "Parachute" and "Box" with a skeletal body each (none without `look`),
    // "Touch" with the tap area and "Item Point" where the content shows up.
    static DropController& Build(engine::SceneObject& parent, const DropVisuals* look);

    const std::shared_ptr<const engine::skeleton::SkeletonData>& Skeleton() const {
        return skeleton_;
    }

private:
    // Plays a box's whole life once on its two bodies while the pool is made: their parts, every
    // skin's pictures and their animation entries then exist, so boxes in play allocate nothing.
    void Rehearse(engine::skeleton::SkeletonAnimation& box,
                  engine::skeleton::SkeletonAnimation& parachute) const;

    DropVisuals(std::shared_ptr<const engine::skeleton::SkeletonData> skeleton,
                const DropSettings& settings);

    std::shared_ptr<const engine::skeleton::SkeletonData> skeleton_;
    const DropSettings& settings_;
};

}  // namespace Drops
