#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/AudioSystem.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/MemoryStore.h"
#include "engine/text/Localization.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Runtime::Runtime(RuntimeOptions options)
    : random_(options.seed),
      routines_(time_),
      tweens_(std::make_unique<TweenManager>(time_)),
      physics_(std::make_unique<PhysicsWorld>()),
      input_(std::make_unique<EventSystem>(*this)),
      store_(options.store ? std::move(options.store) : std::make_unique<MemoryStore>()),
      texts_(std::make_unique<Localization>()),
      platform_(options.platform ? std::move(options.platform) : std::make_unique<Platform>()),
      audio_(std::make_unique<AudioSystem>()) {
    assert(current_ == nullptr && "one runtime at a time");
    log_.SetEcho(options.echoLog);
    inputStage_ = input_.get();
    physicsStage_ = physics_.get();
    current_ = this;
}

Runtime::~Runtime() {
    // Tearing down is no play: no trigger reports the colliders that go.
    physics_->Shutdown();
    // Objects go first, while the services they unsubscribe from still exist.
    for (auto& object : objects_) {
        if (object && !object->destroyed_) {
            object->destroyed_ = true;
            object->RefreshComponentsActive();
            for (auto& c : object->components_) {
                // Routines first, so that their guards run while their component is whole.
                c->StopAllRoutines();
                c->OnDestroy();
            }
        }
    }
    objects_.clear();
    NoteRootsChanged();
    ticking_.clear();
    drawPreparers_.clear();
    store_->EndFrame();
    current_ = nullptr;
}

Runtime& Runtime::Current() {
    assert(current_ != nullptr && "no runtime is running");
    return *current_;
}

bool Runtime::HasCurrent() {
    return current_ != nullptr;
}

SceneObject& Runtime::CreateObject(std::string name, SceneObject* parent) {
    int scene = parent ? parent->SceneIndex() : buildingScene_;
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), scene));
    SceneObject& object = *objects_.back();
    NoteRootsChanged();
    NoteTreeChange();
    if (parent != nullptr) {
        object.SetParent(parent);
    }
    return object;
}

void Runtime::UnloadScene(int buildIndex) {
    for (auto& object : objects_) {
        if (object->SceneIndex() == buildIndex && object->Parent() == nullptr) {
            object->Destroy();
        }
    }
}

std::vector<SceneObject*> Runtime::RootObjects() const {
    std::vector<SceneObject*> roots;
    CollectRootObjects(roots);
    return roots;
}

void Runtime::CollectRootObjects(std::vector<SceneObject*>& out) const {
    if (!rootsKnown_) {
        roots_.clear();
        for (const auto& object : objects_) {
            if (object->Parent() == nullptr && !object->IsDestroyed()) {
                roots_.push_back(object.get());
            }
        }
        rootsKnown_ = true;
    }
    out.assign(roots_.begin(), roots_.end());
}

bool Runtime::IsAlive(const SceneObject* object) const {
    for (const auto& candidate : objects_) {
        if (candidate.get() == object) {
            return !candidate->IsDestroyed();
        }
    }
    return false;
}

SceneObject* Runtime::FindObject(std::string_view name) const {
    for (const auto& object : objects_) {
        if (!object->IsDestroyed() && object->Name() == name) {
            return object.get();
        }
    }
    return nullptr;
}

void Runtime::RegisterTicker(Component& component) {
    component.tickOrder_ = ++nextTickOrder_;
    ++liveTickers_;
    if (ticking_.capacity() < liveTickers_) {
        ticking_.reserve(std::max(liveTickers_, 2 * ticking_.capacity()));
    }
    if (component.active_) {
        InsertTicker(component);
    }
}

void Runtime::NoteTickerSwitched(Component& component) {
    if (!component.active_) {
        tickListDirty_ = true;
    } else if (!component.inTickList_) {
        InsertTicker(component);
    }
}

void Runtime::InsertTicker(Component& component) {
    component.inTickList_ = true;
    const TickEntry entry{component.tickOrder_, &component};
    // New components come last; pooled objects switched on again go back to their place.
    if (ticking_.empty() || ticking_.back().order < entry.order) {
        ticking_.push_back(entry);
        return;
    }
    auto at = std::upper_bound(
        ticking_.begin(), ticking_.end(), entry.order,
        [](uint64_t order, const TickEntry& other) { return order < other.order; });
    const auto index = static_cast<size_t>(at - ticking_.begin());
    ticking_.insert(at, entry);
    // Earlier in creation order than the component running: it ticks from the next frame, and
    // the walk stays on the one it is running.
    if (walkingTicks_ && index <= tickCursor_) {
        ++tickCursor_;
    }
}

void Runtime::CompactTickList() {
    tickListDirty_ = false;
    std::erase_if(ticking_, [](const TickEntry& entry) {
        Component& c = *entry.component;
        const bool stays = c.active_ && c.WantsFrames();
        c.inTickList_ = stays;
        return !stays;
    });
}

void Runtime::RegisterDrawPreparer(Component* component) {
    drawPreparers_.push_back(component);
}

void Runtime::PrepareDraw() {
    // Components added while preparing wait for the next drawn frame.
    const size_t count = drawPreparers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (Component* c = drawPreparers_[i]; c->IsActive()) {
            c->PrepareDraw();
        }
    }
}

void Runtime::ScheduleDestroy(SceneObject* object) {
    pendingDestroy_.push_back(object);
}

void Runtime::Step(float unscaledDelta) {
    time_.BeginFrame(unscaledDelta);
    scenes_.Update();
    if (inputStage_ != nullptr) {
        inputStage_->RunStage();
    }
    if (physicsStage_ != nullptr) {
        physicsStage_->RunStage();
    }
    RunTicks();
    routines_.Update();
    tweens_->Update();
    audio_->Update(time_.UnscaledDeltaTime());
    if (drawStage_ != nullptr) {
        drawStage_->RunStage();
    }
    DestroyPending();
    store_->EndFrame();
}

void Runtime::RunTicks() {
    if (tickListDirty_) {
        CompactTickList();
    }
    // Components added during the ticks start and tick from the next frame on.
    const uint64_t endOrder = nextTickOrder_ + 1;
    walkingTicks_ = true;
    for (tickCursor_ = 0; tickCursor_ < ticking_.size(); ++tickCursor_) {
        const TickEntry entry = ticking_[tickCursor_];
        if (entry.order >= endOrder) {
            break;
        }
        Component* c = entry.component;
        // Switched off before its turn (it leaves the list at the next compaction).
        if (!c->active_) {
            continue;
        }
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            if (!c->ticks_) {
                tickListDirty_ = true;  // its work is done: it leaves the list
                continue;
            }
            // Starting may have switched its own object off.
            if (!c->active_) {
                continue;
            }
        }
        c->Tick();
    }
    walkingTicks_ = false;
}

void Runtime::DestroyPending() {
    if (pendingDestroy_.empty()) {
        return;
    }
    // OnDestroy may destroy further objects; run until nothing new is pending.
    std::vector<SceneObject*> batch;
    while (!pendingDestroy_.empty()) {
        batch.swap(pendingDestroy_);
        for (SceneObject* object : batch) {
            // A tween on any part of a dead object must not write into freed memory.
            tweens_->KillOwnedBy(*object);
            for (auto& c : object->components_) {
                c->StopAllRoutines();
                c->OnDestroy();
            }
        }
        batch.clear();
    }
    // Drop the dead components from the tick list (they are all switched off), then the objects
    // themselves (children before parents so that every detach finds its parent alive).
    CompactTickList();
    std::erase_if(drawPreparers_, [](Component* c) { return c->Object().IsDestroyed(); });
    for (auto& object : objects_) {
        if (object->IsDestroyed()) {
            object->DetachFromParent();
            for (auto& c : object->components_) {
                liveTickers_ -= c->tickOrder_ != 0 ? 1 : 0;
            }
        }
    }
    std::erase_if(objects_, [](const auto& object) { return object->IsDestroyed(); });
    ++objectDeletions_;
    NoteTreeChange();
}

}  // namespace engine
