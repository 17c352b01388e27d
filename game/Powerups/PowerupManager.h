// Every powerup of the game: a fixed set of powerup objects (one per entry of the unlock list),
// the unlock check at every wave start (each entry drops as a box once, at the first start of
// its wave; the first one waits for a free panel place and starts the powerup lesson), the
// powerup that an opened box sends to its slot, and the saved placement of the powerups on the
// board. A system manager, initialized by the boot order after the board and the wave loop and
// before the drops, whose pool has one box per powerup.
//
// Saved keys, owned here: "PowerupCount" and "PowerupType{i}"/"PowerupSlot{i}" (the powerups on
// the board in spawn order, rewritten whole at every slot change), "PowerupWave" (the lowest
// best wave not yet checked for unlocks) and "FirstPowerup" (1 once the first powerup dropped).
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

class SlotController;
class WaveManager;

namespace Drops {
struct DropSettings;
}

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class SaveCheck;

namespace Powerups {

class PowerupController;
struct PowerupBalance;
struct PowerupSettings;

class PowerupManager : public Manager {
public:
    // Saved keys, owned here.
    static constexpr const char* CountKey = "PowerupCount";
    static constexpr const char* WaveKey = "PowerupWave";
    static constexpr const char* FirstPowerupKey = "FirstPowerup";
    // "PowerupType{i}" and "PowerupSlot{i}": the type and slot of the i-th listed powerup.
    static std::string TypeKey(size_t index) { return "PowerupType" + std::to_string(index); }
    static std::string SlotKey(size_t index) { return "PowerupSlot" + std::to_string(index); }

    // Builds one pooled powerup object under the parent; the manager names it "Powerup (i)".
    using PowerupTemplate =
        std::function<PowerupController&(engine::SceneObject& parent, int index)>;

    // A powerup came out of a box (not for those restored at start).
    static inline SessionEvent<PowerupController*> OnPowerupAdded;

    // The balance and settings must outlive the manager.
    PowerupManager(PowerupTemplate powerupTemplate, engine::SceneObject& spawnParent,
                   const PowerupBalance& balance, const PowerupSettings& settings);
    ~PowerupManager() override;

    static PowerupManager* Instance() { return instance_; }

    // The saved powerups against what play saves: "PowerupCount" within the `powerupCount`
    // powerups of the unlock list, each of a board kind on a slot of the board and no two on one
    // slot. Leaves the slots they stand on in the check for the slots' own rules.
    static void CheckSave(SaveCheck& check, int slotCount, int powerupCount);

    void Initialize() override;
    // Restores the saved powerups, once every manager is initialized.
    void Start() override;

    // The length of the unlock list: the number of powerup objects, and of the drop pool's
    // boxes for powerups.
    int AllPowerupsCount() const { return allPowerupsCount_; }

    // An opened powerup box: the powerup shows up at the item point and flies to the first free
    // panel place, which it takes at once.
    void SpawnPowerupFromDrop(engine::Transform& itemPoint, PowerupType powerupType,
                              const Drops::DropSettings& dropSettings);
    // Writes the powerups on the board; every slot assignment calls it.
    void SavePowerups() const;
    PowerupController* GetController(const engine::SceneObject& powerup) const;
    void SetCanBePickedUpOnAll(bool set);

    // Powerups on the board, in spawn order.
    const std::vector<PowerupController*>& ActivePowerups() const { return activePowerups_; }
    int IdleCount() const { return static_cast<int>(powerupPool_.size()); }
    int PowerupWave() const { return powerupWave_; }
    bool FirstPowerupDropped() const { return firstPowerupDropped_; }
    bool FirstPowerupScheduled() const { return firstPowerupScheduled_; }

    // A drag ended with a powerup in another slot than before (a move or a swap): counted for
    // the run report.
    void RecordPlacement() { ++powerupsPlaced_; }
    int PowerupsPlaced() const { return powerupsPlaced_; }
    // Boxes dropped by the unlock check since the game started (restored boxes not counted).
    int BoxesDropped() const { return boxesDropped_; }

private:
    // Reads the saved powerups the first time it is called.
    void EnsureLoaded();
    void RegisterEvents();
    void CreatePowerups();
    PowerupController* SpawnPowerup(engine::Vector3 position, PowerupType type);
    void CheckPowerups();
    bool CheckFirstPowerup();
    void CheckForFreePowerupSlot(SlotController* slot);
    void DropFirstPowerup();
    void UnlockPowerup(int index);
    void SetPowerupWave(int wave);
    void LoadPowerups();
    int MaxReachedWave() const;

    static inline SessionValue<PowerupManager*> instance_{nullptr};

    PowerupTemplate powerupTemplate_;
    engine::SceneObject& spawnParent_;
    const PowerupBalance& powerupBalance_;
    const PowerupSettings& powerupSettings_;
    int allPowerupsCount_ = 0;
    std::deque<PowerupController*> powerupPool_;
    std::vector<PowerupController*> activePowerups_;
    std::unordered_map<const engine::SceneObject*, PowerupController*> powerupDict_;
    int powerupWave_ = 1;
    bool firstPowerupDropped_ = false;
    bool firstPowerupScheduled_ = false;
    WaveManager* waveManager_ = nullptr;
    bool loaded_ = false;
    int powerupsPlaced_ = 0;
    int boxesDropped_ = 0;
    std::vector<engine::ScopedConnection> connections_;
    engine::ScopedConnection freeSlotWait_;
};

}  // namespace Powerups
