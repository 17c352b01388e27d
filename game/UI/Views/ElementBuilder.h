// Makes the scene objects of a layout element and its children under a parent object: the
// rectangle, and the image, label, shadow text, slider or popup that the element shows, with the
// pictures of the sprite catalog. A sprite the catalog lacks is logged and drawn as plain colour.
// ViewsBuilder drives it for the views and the HUD popup.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/UI/Views/ElementLayout.h"

namespace engine {
class AnimatorController;
class Image;
class Runtime;
class SceneObject;
class SpriteCatalog;
class Text;
}  // namespace engine

class ElementBuilder {
public:
    using Animations =
        std::map<std::string, std::shared_ptr<const engine::AnimatorController>, std::less<>>;

    ElementBuilder(engine::Runtime& runtime, const engine::SpriteCatalog& sprites,
                   const Animations& animations)
        : runtime_(runtime), sprites_(sprites), animations_(animations) {}

    engine::SceneObject& Build(const ElementLayout& element, engine::SceneObject& parent);

private:
    engine::SceneObject& CreateRect(const std::string& name, engine::SceneObject& parent,
                                    const ElementLayout& layout);
    engine::Image& AddImage(engine::SceneObject& object, const std::string& sprite,
                            engine::Color color, const ElementLayout& owner);
    engine::Text& AddLabel(engine::SceneObject& object, const ElementLayout& element,
                           engine::Color color);
    void AddShadowText(engine::SceneObject& object, const ElementLayout& element);
    void AddSlider(engine::SceneObject& object, const ElementLayout& element);
    void AddPopup(engine::SceneObject& object, const ElementLayout& element);

    engine::Runtime& runtime_;
    const engine::SpriteCatalog& sprites_;
    const Animations& animations_;
};
