// Work that must happen however a routine leaves its scope. A routine's locals are destroyed when
// it ends, when it is stopped and when its owner dies or is switched off (the scheduler destroys
// its frame), so a guard declared in a routine runs exactly once in each of those cases: the
// routine that sets a flag clears it itself, instead of every place that stops it.
#pragma once

#include <utility>

namespace engine {

template <class Action>
class ScopeGuard {
public:
    explicit ScopeGuard(Action action) : action_(std::move(action)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() { Run(); }

    // Runs the action now, where its order matters (a flag cleared before a check that reads
    // it), and never again.
    void Run() {
        if (armed_) {
            armed_ = false;
            action_();
        }
    }

private:
    Action action_;
    bool armed_ = true;
};

}  // namespace engine
