// Scenes by build index, loaded in the background a slice per frame with activation held back,
// and unloaded by index. A scene is described by a builder that the front end registers: it
// returns a load job whose steps do the work (content, sprites, sounds) and whose activation
// creates the scene's objects.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class SceneLoadJob {
public:
    virtual ~SceneLoadJob() = default;
    // Does one slice of work; returns the fraction done, 1 when everything is loaded.
    virtual float Step() = 0;
    // Creates the scene's objects; called once, after loading, when activation is allowed.
    virtual void Activate() = 0;
};

class SceneLoadOperation {
public:
    // Like the platforms it imitates, the reported progress stops at 0.9 while activation is
    // held back, and reaches 1 when the scene is active.
    float Progress() const;
    bool IsDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneLoader;
    std::unique_ptr<SceneLoadJob> job_;
    float loaded_ = 0.0f;
    bool done_ = false;
    int buildIndex_ = 0;
};

class SceneLoader {
public:
    using Builder = std::function<std::unique_ptr<SceneLoadJob>()>;

    void Register(int buildIndex, Builder builder);
    // Starts a background load; the scene becomes active in a later frame. Returns nullptr for an
    // index that has no builder.
    SceneLoadOperation* LoadAsync(int buildIndex);
    // Loads and activates at once (tests, the first scene of the app).
    bool LoadNow(int buildIndex);
    // Called by the runtime at the start of each frame.
    void Update();

private:
    std::vector<std::pair<int, Builder>> builders_;
    // Finished operations are kept: callers hold them to read IsDone, and there are few.
    std::vector<std::unique_ptr<SceneLoadOperation>> operations_;
};

}  // namespace engine
