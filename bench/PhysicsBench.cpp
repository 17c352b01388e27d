#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

// One physics step of a busy board: 1,000 small colliders that all move a little every step
// (walking enemies, flying coins) and 100 range triggers, spread over a 30 x 30 world.
static void BM_PhysicsStep(benchmark::State& state) {
    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    engine::Random random(7);
    std::vector<engine::Transform*> movers;
    std::vector<const engine::CircleCollider2D*> triggers;
    for (int i = 0; i < 1000; ++i) {
        engine::SceneObject& object = runtime.CreateObject("mover");
        object.GetTransform().SetPosition(
            {random.Range(-15.0f, 15.0f), random.Range(-15.0f, 15.0f)});
        object.AddComponent<engine::CircleCollider2D>(0.3f).layer = 1;
        movers.push_back(&object.GetTransform());
    }
    for (int i = 0; i < 100; ++i) {
        engine::SceneObject& object = runtime.CreateObject("range");
        object.GetTransform().SetPosition(
            {random.Range(-15.0f, 15.0f), random.Range(-15.0f, 15.0f)});
        auto& trigger = object.AddComponent<engine::CircleCollider2D>(2.0f);
        trigger.isTrigger = true;
        trigger.triggerMask = 1u << 1;
        triggers.push_back(&trigger);
    }
    std::vector<engine::Vector3> steps;
    for (int i = 0; i < 1000; ++i) {
        steps.push_back({random.Range(-0.05f, 0.05f), random.Range(-0.05f, 0.05f)});
    }
    engine::PhysicsWorld& world = runtime.Physics();
    world.RunStage();  // Warm: buffers reach their size.
    int flip = 1;
    for (auto _ : state) {
        // Back and forth, so the scene stays the same over any number of iterations.
        flip = -flip;
        for (size_t i = 0; i < movers.size(); ++i) {
            movers[i]->SetLocalPosition(movers[i]->LocalPosition() + steps[i] * float(flip));
        }
        world.RunStage();
    }
    // How much the triggers hold, to show the scene is busy and not empty space.
    size_t contacts = 0;
    for (const engine::CircleCollider2D* trigger : triggers) {
        contacts += trigger->Contacts().size();
    }
    state.counters["contacts"] = double(contacts);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);
