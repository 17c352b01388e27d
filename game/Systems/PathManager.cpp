/*
 * Builds the enemy path from the children of the path source, then projects each marker onto it
 * and keeps the result: a distance for five of them, a point for the popup. The path has to be
 * assigned first, because both the projections and the fallback for a missing marker read it.
 */
#include "game/Systems/PathManager.h"

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Enemy/EnemyMovement.h"

void PathManager::Initialize() {
    std::vector<engine::Vector3> points;
    if (setup_.pathSource != nullptr) {
        for (const engine::SceneObject* child : setup_.pathSource->Children()) {
            points.push_back(child->GetTransform().Position());
        }
    } else {
        engine::Runtime::Current().GetLog().Error("PathManager: no path source is set");
    }
    path_ = engine::PolylinePath::FromPositions(points);
    const engine::PolylinePath& path = path_;

    spawnDistance_ = path.ClosestDistance(MarkerPosition(setup_.spawnPoint, "spawnPoint"));
    loseDistance_ = path.ClosestDistance(MarkerPosition(setup_.losePoint, "losePoint"));
    dropStartDistance_ =
        path.ClosestDistance(MarkerPosition(setup_.dropStartPoint, "dropStartPoint"));
    dropEndDistance_ = path.ClosestDistance(MarkerPosition(setup_.dropEndPoint, "dropEndPoint"));
    dropOnboardingDistance_ =
        path.ClosestDistance(MarkerPosition(setup_.dropOnboardingPoint, "dropOnboardingPoint"));
    popupPoint_ = path.ClosestPoint(MarkerPosition(setup_.popupPoint, "popupPoint"));
    // The end of the path is its full length, handed to enemy movement through a static; it has to
    // be set again whenever the path is rebuilt.
    EnemyMovement::EndPointDistance = path.Length();
}

engine::Vector2 PathManager::MarkerPosition(const engine::Transform* marker, const char* name) {
    if (marker == nullptr) {
        engine::Runtime::Current().GetLog().Error(std::string("PathManager: no ") + name +
                                                  " is set");
        // Projected by the caller like a real marker, this point gives the distance 0.
        return path_.Get().PointAt(0.0f);
    }
    return marker->Position().XY();
}
