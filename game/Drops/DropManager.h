// Every drop box of the game: a fixed pool of box objects, where a new box starts and lands
// beside the path, the spawn events, and the saved list of unopened boxes that fall again after
// a restart. A system manager, initialized by the boot order after the path, the board
// (SlotManager), the tower roster (TowerManager) and the powerups (PowerupManager); it restores the
// saved boxes on its first frame.
//
// The saved keys belong to this manager alone: "DropCount" is the number of listed boxes of
// both kinds, "DropType{i}" and "DropData{i}" describe box i in spawn order. Only unopened boxes
// are listed: a box leaves the list in the frame it opens, the frame in which its content is
// saved in its slot, so a game closed during the despawn wait neither loses nor doubles it.
// TowerManager keeps its own count of unopened tower boxes without reading or writing "DropCount":
// it adds one on every OnTowerDropSpawned (raised for a bought box and for every box restored at
// start, which all happen after TowerManager's first frame since it comes earlier in the boot
// order) and takes one off in SpawnTowerFromDrop. So after a restart its count equals the restored
// tower boxes, whatever powerup boxes are mixed in.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "game/Powerups/PowerupType.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/Manager.h"

class Popup;
class SaveCheck;
struct TowerStats;

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Drops {

class DropController;
struct DropSettings;

class DropManager : public Manager {
public:
    // Saved keys, owned here: the count and, per listed box, its type and data.
    static constexpr const char* CountKey = "DropCount";
    static std::string TypeKey(int index) { return "DropType" + std::to_string(index); }
    static std::string DataKey(int index) { return "DropData" + std::to_string(index); }

    // Builds one pooled drop object under the parent; the manager names it "Drop (i)".
    using DropTemplate = std::function<DropController&(engine::SceneObject& parent, int index)>;

    // A box started to fall: raised after the fall began and before the list is saved, also for
    // every box restored at start.
    static inline SessionEvent<DropController*> OnTowerDropSpawned;
    static inline SessionEvent<DropController*> OnPowerupDropSpawned;

    // The popup may be null; the settings must outlive the manager.
    DropManager(DropTemplate dropTemplate, engine::SceneObject& spawnParent, Popup* popup,
                const DropSettings& settings);
    ~DropManager() override;

    static DropManager* Instance() { return instance_; }

    void Initialize() override;
    // The first frame restores the saved boxes.
    void Start() override;

    // Null, with one error line, when the pool is empty (the buy button and the one-box-per-
    // powerup rule keep play from getting there).
    DropController* DropTower(const TowerStats& stats);
    DropController* DropPowerup(Powerups::PowerupType type);
    // Called by a box at the end of its despawn wait.
    void DespawnDrop(DropController& drop);
    // Writes the list of unopened boxes; a box calls it as it opens.
    void SaveDrops() const;
    // A box was opened: counted, and the list saved in the frame its content took its slot.
    void OnDropOpened();
    // Boxes opened since the game started, for the run report.
    int BoxesOpened() const { return boxesOpened_; }
    DropController* GetController(const engine::SceneObject& target) const;
    void SetInteractableOnAll(bool set);
    // The saved boxes against what play saves: "DropCount" within the pool of `poolSize`, each
    // entry in the store, a tower box with a tier of 1 or more, a powerup box of a boxed kind and
    // each kind once, and no more tower boxes than the open slots leave room for beside the saved
    // towers (a box is bought only with a free place for it). Runs after the board's check.
    static void CheckSave(SaveCheck& check, int poolSize);

    // Falling, waiting and opening boxes, in spawn order.
    const std::vector<DropController*>& ActiveDrops() const { return activeDrops_; }
    int PoolSize() const { return poolSize_; }
    int IdleCount() const { return static_cast<int>(dropPool_.size()); }
    const DropSettings& Settings() const { return settings_; }
    engine::Vector3 SpawnOffset() const { return spawnOffset_; }

private:
    void SetSpawnOffset();
    void CreateDrops();
    engine::Vector3 GetRandomTargetPosition() const;
    engine::Vector3 GetOnboardingTargetPosition() const;
    engine::Vector3 TargetAt(float distance) const;
    DropController* GetNewDrop(engine::Vector3& start, engine::Vector3& target);
    template <class Content>
    DropController* Drop(const Content& content, SessionEvent<DropController*>& spawned);
    void LoadDrops();

    static inline SessionValue<DropManager*> instance_{nullptr};

    DropTemplate dropTemplate_;
    engine::SceneObject& spawnParent_;
    Popup* popup_;
    const DropSettings& settings_;
    float minDistance_ = 0.0f;
    float maxDistance_ = 0.0f;
    float onboardingDistance_ = 0.0f;
    engine::Vector3 spawnOffset_;
    std::unordered_map<const engine::SceneObject*, DropController*> dropDict_;
    std::vector<DropController*> activeDrops_;
    std::deque<DropController*> dropPool_;
    int poolSize_ = 0;
    int boxesOpened_ = 0;
};

}  // namespace Drops
