/*
 * Finds the builder registered for a build index and drives the job it makes, either to the end in
 * one call or one step per Update, with activation in a later Update than the last step.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <utility>

namespace engine {

float SceneLoadOperation::Progress() const {
    if (done_) {
        return 1.0f;
    }
    // Half loaded reads 0.45, and fully loaded but not activated reads 0.9.
    return std::min(loaded_, 1.0f) * 0.9f;
}

void SceneLoader::Register(int buildIndex, Builder builder) {
    builders_.emplace_back(buildIndex, std::move(builder));
}

SceneLoadOperation* SceneLoader::LoadAsync(int buildIndex) {
    for (auto& [index, builder] : builders_) {
        if (index == buildIndex) {
            auto op = std::make_unique<SceneLoadOperation>();
            op->job_ = builder();
            op->buildIndex_ = buildIndex;
            operations_.push_back(std::move(op));
            return operations_.back().get();
        }
    }
    return nullptr;
}

bool SceneLoader::LoadNow(int buildIndex) {
    for (auto& [index, builder] : builders_) {
        if (index == buildIndex) {
            auto job = builder();
            while (job->Step() < 1.0f) {
            }
            job->Activate();
            return true;
        }
    }
    return false;
}

void SceneLoader::Update() {
    // The size is read again on each pass, so a load started by Activate takes its first step in
    // this same Update. `op` survives the growth because the vector holds pointers.
    for (size_t i = 0; i < operations_.size(); ++i) {
        SceneLoadOperation& op = *operations_[i];
        if (op.done_) {
            continue;
        }
        if (op.loaded_ < 1.0f) {
            op.loaded_ = op.job_->Step();
        } else if (op.allowSceneActivation) {
            // Activation may itself start loads; keep the job alive until it returns.
            auto job = std::move(op.job_);
            op.done_ = true;
            job->Activate();
        }
    }
}

}  // namespace engine
