// The route of the enemies and the places along it: turns the board's path points into the
// polyline path, and its marker objects (spawn, lose point, drop stretch, onboarding drop, popup
// point) into distances along it, once at start. Everything it computes is static, read by the
// wave loop, the drops, the wave starter and enemy movement; ScriptLoader initializes it.
#pragma once

#include "engine/math/Vector.h"
#include "engine/path/PolylinePath.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/Manager.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class PathManager : public Manager {
public:
    // The scene objects the board gives it: the path source, whose children stand at the path's
    // points in walking order, and one marker per place.
    struct Setup {
        engine::SceneObject* pathSource = nullptr;
        engine::Transform* spawnPoint = nullptr;
        engine::Transform* losePoint = nullptr;
        engine::Transform* dropStartPoint = nullptr;
        engine::Transform* dropEndPoint = nullptr;
        engine::Transform* dropOnboardingPoint = nullptr;
        engine::Transform* popupPoint = nullptr;
    };

    explicit PathManager(Setup setup) : setup_(setup) {}

    void Initialize() override;

    static const engine::PolylinePath& Path() { return path_; }
    static float SpawnDistance() { return spawnDistance_; }
    static float LoseDistance() { return loseDistance_; }
    static float DropStartDistance() { return dropStartDistance_; }
    static float DropEndDistance() { return dropEndDistance_; }
    static float DropOnboardingDistance() { return dropOnboardingDistance_; }
    static engine::Vector3 PopupPoint() { return popupPoint_; }

private:
    // Where the marker stands; a missing one is reported and stands at the path's start.
    static engine::Vector2 MarkerPosition(const engine::Transform* marker, const char* name);

    Setup setup_;

    static inline SessionValue<engine::PolylinePath> path_;
    static inline SessionValue<float> spawnDistance_{0.0f};
    static inline SessionValue<float> loseDistance_{0.0f};
    static inline SessionValue<float> dropStartDistance_{0.0f};
    static inline SessionValue<float> dropEndDistance_{0.0f};
    static inline SessionValue<float> dropOnboardingDistance_{0.0f};
    static inline SessionValue<engine::Vector3> popupPoint_;
};
