// Builds the objects of the app's two scenes from the designer data: the loading scene (build
// index 0: a camera and the loading screen) and the game scene (build index 1: the camera, the
// board and every system manager, started through ScriptLoader).
#pragma once

#include "game/Scene/GameContent.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {
class Runtime;
class SceneObject;
class SpriteCatalog;
}  // namespace engine

class ScriptLoader;

class SceneBuilder {
public:
    SceneBuilder(engine::Runtime& runtime, const GameContent& content,
                 const engine::SpriteCatalog& sprites)
        : runtime_(runtime), content_(content), sprites_(sprites) {}

    void BuildLoadingScene();
    // Creates the game scene and runs the managers' Initialize in the designers' order.
    ScriptLoader& BuildGameScene();

    // Whether the game scene can build a manager of that name for managerOrder.
    static bool KnowsManager(std::string_view name);

private:
    using ManagerFactory = Manager& (*)(SceneBuilder& builder, engine::SceneObject& object);
    static const std::map<std::string, ManagerFactory, std::less<>>& Factories();
    Manager& AddManagerTo(engine::SceneObject& parent, const std::string& name);

    engine::Runtime& runtime_;
    const GameContent& content_;
    const engine::SpriteCatalog& sprites_;
};
