/*
 * Parses the views file into a ViewsLayout and loads the animation files it names, giving back
 * either a complete layout or an error. Load and Read differ only in where the text comes from;
 * both hand a reader to Parse. Parse first fills the layout and notes which states each animation
 * file must provide, then checks the reader for errors, and only then opens the animation files
 * and tests them against those notes.
 */
#include "game/Scene/ViewsLayout.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "engine/content/ContentReader.h"
#include "game/Tools/ContentLimits.h"

namespace {

using Loaded = engine::Result<ViewsLayout>;

// The animation states that the code plays, by the name of the file that must provide them.
using RequiredStates = std::map<std::string, std::set<std::string>>;

// Walks the element tree, since popups can sit at any depth. States are merged per file name: a
// file used by both a view and a popup must provide Open, Close, Show and Hide.
void CollectPopupAnimations(const ElementLayout& element, RequiredStates& required) {
    if (element.kind == ElementLayout::Kind::Popup) {
        required[element.animations].insert({"Show", "Hide"});
    }
    for (const ElementLayout& child : element.children) {
        CollectPopupAnimations(child, required);
    }
}

// Each entry names a HUD element of this file; swipers also name their direction and label.
void ReadTestComponents(const engine::ContentObject& root, ViewsLayout& layout) {
    using Kind = ViewsLayout::TestComponent::Kind;
    static const std::pair<const char*, Kind> kKinds[] = {
        {"SetActiveOnCheats", Kind::SetActiveOnCheats},
        {"TowerSwiper", Kind::TowerSwiper},
        {"WaveSwiper", Kind::WaveSwiper}};
    for (const engine::ContentObject& entry :
         root.ReadObjectArray("testComponents", {0, ContentLimits::kMaxListEntries})) {
        ViewsLayout::TestComponent component;
        component.object = entry.ReadText("object");
        const std::string kind = entry.ReadText("component");
        // Stops before the lookup, so that text which could not be read is not also reported as an
        // unknown component. The function returns no error itself; Parse learns of it from the
        // reader.
        if (entry.Failed()) {
            return;
        }
        const auto* known = std::find_if(std::begin(kKinds), std::end(kKinds),
                                         [&](const auto& k) { return kind == k.first; });
        if (known == std::end(kKinds)) {
            entry.Fail("component", "must be SetActiveOnCheats, TowerSwiper or WaveSwiper, got \"" +
                                        kind + "\"");
            return;
        }
        component.kind = known->second;
        if (component.kind != Kind::SetActiveOnCheats) {
            const std::string direction = entry.ReadText("direction");
            // The Failed() test keeps a direction that could not be read from being reported a
            // second time as a wrong value.
            if (direction != "Left" && direction != "Right" && !entry.Failed()) {
                entry.Fail("direction", "must be Left or Right, got \"" + direction + "\"");
            }
            component.right = direction == "Right";
            component.label = entry.ReadText("label");
        }
        layout.testComponents.push_back(std::move(component));
    }
}

// Field errors do not end parsing at once. They collect in the reader while the remaining entries
// are read, and the check before the animation loop discards the layout if there were any.
Loaded Parse(const engine::ContentReader& reader, const std::filesystem::path& contentDirectory) {
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    ViewsLayout layout;
    engine::ContentObject root = reader.Root();
    layout.closeAllViewsOnStart = root.ReadObject("ViewManager").ReadBool("closeAllViewsOnStart");

    RequiredStates animationNames;
    for (const engine::ContentObject& entry :
         root.ReadObjectArray("views", {0, ContentLimits::kMaxListEntries})) {
        ViewsLayout::View view;
        const std::string type = entry.ReadText("type");
        if (auto known = ViewTypeFromName(type)) {
            view.type = *known;
        } else if (!entry.Failed()) {
            entry.Fail("type", "names an unknown view \"" + type + "\"");
        }
        view.animations = entry.ReadText("animations");
        // Indexing creates the set on first use, so two views sharing a file leave one entry and
        // the file is loaded once.
        animationNames[view.animations].insert({"Open", "Close"});
        view.root = ElementLayout::Read(entry);
        // Replaces whatever placement was read for the root: anchors at the parent's opposite
        // corners, a centred pivot, and zero offset and size. Every view thus gets the same
        // rectangle.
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
    // This list and testComponents may be left out of the file, in which case they stay empty.
    if (root.Has("hud")) {
        for (const engine::ContentObject& entry :
             root.ReadObjectArray("hud", {0, ContentLimits::kMaxListEntries})) {
            layout.hud.push_back(ElementLayout::Read(entry));
        }
    }
    if (root.Has("testComponents")) {
        ReadTestComponents(root, layout);
    }
    // Must come before the loop below, because a name from a failed read would otherwise be turned
    // into a file path.
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }

    // A view with animations "panel" leads to animations/panel.json under the content directory.
    // The first file that fails to load or lacks a state ends the parse with an error.
    for (const auto& [name, states] : animationNames) {
        const auto file = contentDirectory / "animations" / (name + ".json");
        auto controller = engine::AnimatorController::Load(file);
        if (!controller.Ok()) {
            return engine::Fail(controller.Error());
        }
        for (const std::string& state : states) {
            // Checking here makes a missing state a load error instead of a surprise when the
            // state is played. The set is sorted, so a view file lacking both states is reported
            // for Close, not Open.
            if (controller.Value().Find(std::string_view(state)) == nullptr) {
                return engine::Fail(file.string() + ": needs a state \"" + state + "\"");
            }
        }
        // The controller is moved from only after all its states were found. The pointer is to
        // const, as several views may share it.
        layout.animations[name] =
            std::make_shared<const engine::AnimatorController>(std::move(controller.Value()));
    }
    return Loaded::Success(std::move(layout));
}

}  // namespace

Loaded ViewsLayout::Load(const std::filesystem::path& contentDirectory) {
    return Parse(engine::ContentReader::Open(contentDirectory / "scene" / "views.json"),
                 contentDirectory);
}

// Only the layout comes from the given text; animation files are still read from contentDirectory,
// so it must hold every file that the text names.
Loaded ViewsLayout::Read(std::string_view text, const std::filesystem::path& contentDirectory) {
    return Parse(engine::ContentReader::FromText(text, "views.json"), contentDirectory);
}
