#include "game/Scene/ViewsLayout.h"

#include <set>

#include "engine/content/ContentReader.h"

namespace {

using Result = engine::ContentResult<ViewsLayout>;

// The animation states that the code plays, by the name of the file that must provide them.
using RequiredStates = std::map<std::string, std::set<std::string>>;

void CollectPopupAnimations(const ElementLayout& element, RequiredStates& required) {
    if (element.kind == ElementLayout::Kind::Popup) {
        required[element.animations].insert({"Show", "Hide"});
    }
    for (const ElementLayout& child : element.children) {
        CollectPopupAnimations(child, required);
    }
}

Result Parse(const engine::ContentReader& reader, const std::filesystem::path& contentDirectory) {
    if (!reader.Ok()) {
        return Result::Failure(reader.Error());
    }
    ViewsLayout layout;
    engine::ContentObject root = reader.Root();
    layout.closeAllViewsOnStart = root.ReadObject("ViewManager").ReadBool("closeAllViewsOnStart");

    RequiredStates animationNames;
    for (const engine::ContentObject& entry : root.ReadObjectArray("views")) {
        ViewsLayout::View view;
        const std::string type = entry.ReadText("type");
        if (auto known = ViewTypeFromName(type)) {
            view.type = *known;
        } else if (!entry.Failed()) {
            entry.Fail("type", "names an unknown view \"" + type + "\"");
        }
        view.animations = entry.ReadText("animations");
        animationNames[view.animations].insert({"Open", "Close"});
        view.root = ElementLayout::Read(entry);
        view.root.anchorMin = {0.0f, 0.0f};
        view.root.anchorMax = {1.0f, 1.0f};
        view.root.pivot = {0.5f, 0.5f};
        view.root.position = {0.0f, 0.0f};
        view.root.size = {0.0f, 0.0f};
        CollectPopupAnimations(view.root, animationNames);
        layout.views.push_back(std::move(view));
    }
    if (root.Has("popup")) {
        layout.popup = ElementLayout::Read(root.ReadObject("popup"));
        if (layout.popup->kind != ElementLayout::Kind::Popup) {
            root.Fail("popup.kind", "must be popup");
        }
        CollectPopupAnimations(*layout.popup, animationNames);
    }
    if (!reader.Ok()) {
        return Result::Failure(reader.Error());
    }

    for (const auto& [name, states] : animationNames) {
        const auto file = contentDirectory / "animations" / (name + ".json");
        auto controller = engine::AnimatorController::Load(file);
        if (!controller.Ok()) {
            return Result::Failure(controller.Error());
        }
        for (const std::string& state : states) {
            if (controller.Value().Find(std::string_view(state)) == nullptr) {
                return Result::Failure(file.string() + ": needs a state \"" + state + "\"");
            }
        }
        layout.animations[name] =
            std::make_shared<const engine::AnimatorController>(std::move(controller.Value()));
    }
    return Result::Success(std::move(layout));
}

}  // namespace

Result ViewsLayout::Load(const std::filesystem::path& contentDirectory) {
    return Parse(engine::ContentReader::Open(contentDirectory / "scene" / "views.json"),
                 contentDirectory);
}

Result ViewsLayout::Read(std::string_view text, const std::filesystem::path& contentDirectory) {
    return Parse(engine::ContentReader::FromText(text, "views.json"), contentDirectory);
}
