// The runtime of one game: owns the scene objects and the services that game logic reaches
// (time, random, log, routines, tweens, preferences, texts, platform, scenes) and runs the frame
// in a fixed order. Game code reaches the running instance through Runtime::Current(); one runtime
// exists at a time, so tests build and tear down many games in one process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/Notifier.h"
#include "engine/platform/Platform.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Time.h"

namespace engine {

class SceneObject;
class Component;
class TweenManager;
class Localization;
class AudioSystem;
class PhysicsWorld;
class EventSystem;

// A step of the frame that a front end plugs in (input dispatch, physics, drawing).
class FrameStage {
public:
    virtual ~FrameStage() = default;
    virtual void RunStage() = 0;
};

struct RuntimeOptions {
    uint64_t seed = 1;
    bool echoLog = true;
    // Taken over by the runtime; an in-memory store is used when none is given.
    std::unique_ptr<PreferenceStore> store{};
    std::unique_ptr<Platform> platform{};
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    static Runtime& Current();
    static bool HasCurrent();

    Time& GetTime() { return time_; }
    Random& GetRandom() { return random_; }
    Log& GetLog() { return log_; }
    RoutineScheduler& Routines() { return routines_; }
    TweenManager& Tweens() { return *tweens_; }
    // Runs as the physics stage unless a front end plugs in another.
    PhysicsWorld& Physics() { return *physics_; }
    // Pointer, back key and focus; runs as the input stage unless a front end plugs in another.
    EventSystem& Input() { return *input_; }
    PreferenceStore& Prefs() { return *store_; }
    Localization& Texts() { return *texts_; }
    Platform& GetPlatform() { return *platform_; }
    AudioSystem& Audio() { return *audio_; }
    // Desktop notifications; none (every notice refused) unless a front end plugs a server in.
    Notifier& Notifications() { return *notifier_; }
    void SetNotifier(std::unique_ptr<Notifier> notifier) { notifier_ = std::move(notifier); }
    SceneLoader& Scenes() { return scenes_; }

    // New objects belong to the scene being built (see SetBuildingScene) unless a parent is given.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    void SetBuildingScene(int buildIndex) { buildingScene_ = buildIndex; }
    // Destroys every root object of that scene (and so their subtrees) at the end of the frame.
    void UnloadScene(int buildIndex);
    // Root objects in creation order.
    std::vector<SceneObject*> RootObjects() const;
    // The same into a buffer the caller keeps, so per-frame callers allocate nothing.
    void CollectRootObjects(std::vector<SceneObject*>& out) const;
    // Whether the object is one of the runtime's and not destroyed (objects are deleted at the
    // end of a frame, so a pointer kept from an earlier frame may be gone).
    bool IsAlive(const SceneObject* object) const;
    // Counts the frames whose end deleted objects: a pointer to an object kept since this last
    // changed still points at that object, and IsDestroyed tells whether it is alive.
    uint64_t ObjectDeletions() const { return objectDeletions_; }
    SceneObject* FindObject(std::string_view name) const;

    void SetInputStage(FrameStage* stage) { inputStage_ = stage; }
    void SetPhysicsStage(FrameStage* stage) { physicsStage_ = stage; }
    void SetDrawStage(FrameStage* stage) { drawStage_ = stage; }

    // One frame: scene loads, input, physics, component ticks, routines, tweens, audio, drawing,
    // then deferred destruction and the store's commit of the frame.
    void Step(float unscaledDelta);

    // Counts the changes of the tree that can change what the UI raycasts hit or their order:
    // activation, re-parenting, destruction and new components of objects that hold UI (see
    // SceneObject::HoldsUi). A raycaster keeps its list while it stands.
    uint64_t UiVersion() const { return uiVersion_; }
    void NoteUiChange() { ++uiVersion_; }
    // Counts the changes of the tree that can change which components a subtree holds: objects
    // created, components attached, re-parenting and destruction (activation is no such change).
    // What is sized for the whole tree is sized again only when this moved.
    uint64_t TreeVersion() const { return treeVersion_; }
    void NoteTreeChange() { ++treeVersion_; }

    // Runs PrepareDraw of every active component that has it; the draw list calls it before
    // each build, so only drawn frames pay for it.
    void PrepareDraw();

    // Used by SceneObject: an object became a root or stopped being one (created, re-parented
    // from or to the top, destroyed).
    void NoteRootsChanged() { rootsKnown_ = false; }
    // Used by SceneObject. A ticker is a component that overrides Tick or Start; it is switched
    // when its active flag changes.
    void RegisterTicker(Component& component);
    void NoteTickerSwitched(Component& component);
    void RegisterDrawPreparer(Component* component);
    void ScheduleDestroy(SceneObject* object);

private:
    // The tick walk visits only the tickers that are active, in creation order: most registered
    // ones sit on pooled objects that are switched off (enemies, bullets, coins, effects), and
    // visiting them every frame was a fifth of a headless game's time. A ticker switched on joins
    // the list at its place at once (the walk goes on past it if it comes later than the one
    // running); one switched off, or started and without a Tick, stays until the next compaction,
    // the walk skipping it meanwhile, so that the list never shifts under the walk but to let a
    // ticker in.
    struct TickEntry {
        uint64_t order;
        Component* component;
    };
    void InsertTicker(Component& component);
    void CompactTickList();
    void RunTicks();
    void DestroyPending();

    static inline Runtime* current_ = nullptr;

    Log log_;
    Time time_;
    Random random_;
    RoutineScheduler routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<EventSystem> input_;
    std::unique_ptr<PreferenceStore> store_;
    std::unique_ptr<Localization> texts_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Notifier> notifier_ = std::make_unique<NullNotifier>();
    SceneLoader scenes_;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<TickEntry> ticking_;
    uint64_t nextTickOrder_ = 0;
    // Registered tickers not yet deleted: the most the tick list can hold, kept as its room so
    // that switching objects on in play allocates nothing.
    size_t liveTickers_ = 0;
    bool tickListDirty_ = false;
    // The walk's place in ticking_ while it runs; an entry inserted at or before it moves it on.
    size_t tickCursor_ = 0;
    bool walkingTicks_ = false;
    // The root objects in creation order, worked out again on the first read after a change: the
    // draw list asks for them at every build, and the game has thousands of objects but few roots.
    mutable std::vector<SceneObject*> roots_;
    mutable bool rootsKnown_ = false;
    std::vector<Component*> drawPreparers_;
    std::vector<SceneObject*> pendingDestroy_;
    uint64_t uiVersion_ = 0;
    uint64_t treeVersion_ = 0;
    uint64_t objectDeletions_ = 0;
    int buildingScene_ = 0;
    FrameStage* inputStage_ = nullptr;
    FrameStage* physicsStage_ = nullptr;
    FrameStage* drawStage_ = nullptr;
};

}  // namespace engine
