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
    components_.clear();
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
    out.clear();
    for (const auto& object : objects_) {
        if (object->Parent() == nullptr && !object->IsDestroyed()) {
            out.push_back(object.get());
        }
    }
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

void Runtime::RegisterComponent(Component* component) {
    components_.push_back(component);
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
    // Components added during the ticks start and tick from the next frame on.
    const size_t count = components_.size();
    bool startedOnly = false;
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c->IsActive()) {
            continue;
        }
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            startedOnly = startedOnly || !c->ticks_;
            // Starting may have switched its own object off.
            if (!c->ticks_ || !c->IsActive()) {
                continue;
            }
        }
        c->Tick();
    }
    if (startedOnly) {
        std::erase_if(components_, [](const Component* c) { return c->started_ && !c->ticks_; });
    }
    routines_.Update();
    tweens_->Update();
    audio_->Update(time_.UnscaledDeltaTime());
    if (drawStage_ != nullptr) {
        drawStage_->RunStage();
    }
    DestroyPending();
    store_->EndFrame();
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
    // Drop the dead components from the tick list, then the objects themselves (children before
    // parents so that every detach finds its parent alive).
    std::erase_if(components_, [](Component* c) { return c->Object().IsDestroyed(); });
    std::erase_if(drawPreparers_, [](Component* c) { return c->Object().IsDestroyed(); });
    for (auto& object : objects_) {
        if (object->IsDestroyed()) {
            object->DetachFromParent();
        }
    }
    std::erase_if(objects_, [](const auto& object) { return object->IsDestroyed(); });
    ++objectDeletions_;
}

}  // namespace engine
