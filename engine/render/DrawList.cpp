#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Runtime.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

DrawItem SpriteItem(const SpriteRenderer& renderer) {
    const Transform& t = renderer.GetTransform();
    Vector3 scale = t.LossyScale();
    DrawItem item;
    item.kind = DrawItem::Kind::Sprite;
    item.source = &renderer;
    item.sprite = &*renderer.sprite;
    item.position = t.Position();
    item.size = renderer.WorldSize();
    item.pivot = renderer.sprite->pivot;
    item.rotation = t.Rotation().ZDegrees();
    item.color = renderer.color;
    item.flipX = renderer.flipX != (scale.x < 0.0f);
    item.flipY = renderer.flipY != (scale.y < 0.0f);
    item.still = renderer.still;
    return item;
}

// Shrinks the item to the picture's proportions and centres it on the rectangle's centre.
void FitAspect(DrawItem& item, Vector2 pictureSize, Vector3 center) {
    if (pictureSize.x <= 0.0f || pictureSize.y <= 0.0f || item.size.y <= 0.0f) {
        return;
    }
    float picture = pictureSize.x / pictureSize.y;
    if (item.size.x / item.size.y > picture) {
        item.size.x = item.size.y * picture;
    } else {
        item.size.y = item.size.x / picture;
    }
    item.position = center;
    item.pivot = {0.5f, 0.5f};
}

DrawItem GraphicItem(const Graphic& graphic, const RectTransform& rect) {
    const Transform& t = graphic.GetTransform();
    Vector3 scale = t.LossyScale();
    Vector2 size = rect.Size();
    DrawItem item;
    item.source = &graphic;
    item.position = t.Position();
    item.size = {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
    item.pivot = rect.Pivot();
    item.rotation = t.Rotation().ZDegrees();
    item.color = graphic.color;
    item.color.a *= CanvasGroup::AlphaOf(graphic.Object());
    item.clipped = RectMask::ClipOf(graphic.Object(), item.clip);
    item.flipX = scale.x < 0.0f;
    item.flipY = scale.y < 0.0f;
    if (graphic.HasRole(ComponentRole::Image)) {
        const auto* image = static_cast<const Image*>(&graphic);
        item.kind = DrawItem::Kind::Image;
        if (image->sprite) {
            item.sprite = &*image->sprite;
            // At the reference pixels per unit one sprite pixel is one canvas unit.
            item.borderScale =
                std::fabs(scale.y) * Sprite::kReferencePixelsPerUnit / image->sprite->pixelsPerUnit;
        }
        if (image->sprite && image->preserveAspect) {
            FitAspect(item, image->sprite->pixelSize,
                      t.TransformPoint(Vector3{rect.LocalRect().Center()}));
        }
        item.imageType = image->type;
        item.fillMethod = image->fillMethod;
        item.fillAmount = image->FillAmount();
    } else if (graphic.HasRole(ComponentRole::Text)) {
        const auto* text = static_cast<const Text*>(&graphic);
        item.kind = DrawItem::Kind::Text;
        item.text = text;
        item.fontSize = text->fontSize * std::fabs(scale.y);
    }
    return item;
}

DrawItem UiItem(const Graphic& graphic) {
    DrawItem item;
    item.source = &graphic;
    return item;
}

}  // namespace

int DrawList::AddUnit(int parent, SortKey key, int item) {
    const int index = unitCount_++;
    // Units of earlier builds are reused, so a frame of the same scene builds its list without
    // allocating.
    const Unit unit{key, item, -1, -1, -1};
    if (index < static_cast<int>(units_.size())) {
        units_[static_cast<size_t>(index)] = unit;
    } else {
        units_.push_back(unit);
    }
    if (parent >= 0) {
        Unit& owner = units_[static_cast<size_t>(parent)];
        if (owner.lastChild >= 0) {
            units_[static_cast<size_t>(owner.lastChild)].nextSibling = index;
        } else {
            owner.firstChild = index;
        }
        owner.lastChild = index;
    }
    return index;
}

void DrawList::Build(Runtime& runtime) {
    runtime.PrepareDraw();
    uiOnly_ = false;
    BuildFrom(runtime);
}

void DrawList::BuildUi(Runtime& runtime) {
    uiOnly_ = true;
    orderInputs_.clear();
    BuildFrom(runtime);
}

size_t DrawList::ReserveUi(Runtime& runtime) {
    // The counts change only with the tree; a raycaster rebuilding after a view opened or a
    // button switched on finds the room it made before.
    if (uiReservedAt_ == runtime.TreeVersion()) {
        return uiGraphics_;
    }
    uiReservedAt_ = runtime.TreeVersion();
    runtime.CollectRootObjects(roots_);
    UiCounts counts;
    for (const SceneObject* object : roots_) {
        CountUi(*object, counts);
    }
    // The root, a unit for each group and canvas, and one for each graphic.
    const size_t units = 1 + counts.orderInputs + counts.graphics;
    units_.reserve(units);
    emitOrder_.reserve(units);
    collected_.reserve(counts.graphics);
    items_.reserve(counts.graphics);
    orderInputs_.reserve(counts.orderInputs);
    uiGraphics_ = counts.graphics;
    return counts.graphics;
}

void DrawList::CountUi(const SceneObject& object, UiCounts& counts) {
    if (object.IsDestroyed() || !object.HoldsUi()) {
        return;
    }
    for (const auto& component : object.Components()) {
        if (component->HasRole(ComponentRole::Graphic)) {
            ++counts.graphics;
        }
        if (component->HasRole(ComponentRole::SortingGroup) ||
            component->HasRole(ComponentRole::Canvas)) {
            ++counts.orderInputs;
        }
    }
    for (const SceneObject* child : object.Children()) {
        CountUi(*child, counts);
    }
}

DrawList::OrderInput DrawList::InputOf(const SortingGroup& group) {
    OrderInput input;
    input.source = &group;
    input.key = group.Key();
    input.enabled = group.enabled;
    return input;
}

DrawList::OrderInput DrawList::InputOf(const Canvas& canvas, bool unit) {
    OrderInput input;
    input.source = &canvas;
    input.key = canvas.Key();
    input.worldSpace = canvas.worldSpace;
    input.overrideSorting = canvas.overrideSorting;
    input.unit = unit;
    return input;
}

bool DrawList::UiOrderChanged() const {
    for (const OrderInput& input : orderInputs_) {
        if (!input.source->HasRole(ComponentRole::Canvas)) {
            if (InputOf(*static_cast<const SortingGroup*>(input.source)) != input) {
                return true;
            }
            continue;
        }
        // The canvas is the runtime's; the list only holds it const.
        auto& canvas = *const_cast<Canvas*>(static_cast<const Canvas*>(input.source));
        if (input.unit) {
            canvas.Refresh();
        }
        if (InputOf(canvas, input.unit) != input) {
            return true;
        }
    }
    return false;
}

void DrawList::BuildFrom(Runtime& runtime) {
    unitCount_ = 0;
    collected_.clear();
    items_.clear();
    int root = AddUnit(-1, {}, -1);
    runtime.CollectRootObjects(roots_);
    for (SceneObject* object : roots_) {
        Visit(*object, root, -1);
    }
    // Each unit is some unit's child at most once: room for all of them is room for any shape.
    emitOrder_.reserve(units_.size());
    Emit(root);
}

void DrawList::Visit(SceneObject& object, int spriteGroup, int canvasUnit) {
    if (!object.ActiveSelf() || object.IsDestroyed() || (uiOnly_ && !object.HoldsUi())) {
        return;
    }
    // One pass finds the object's first drawing group and canvas, as GetComponent would.
    SortingGroup* group = nullptr;
    Canvas* canvas = nullptr;
    for (const auto& component : object.Components()) {
        if (group == nullptr && component->HasRole(ComponentRole::SortingGroup)) {
            group = static_cast<SortingGroup*>(component.get());
        } else if (canvas == nullptr && component->HasRole(ComponentRole::Canvas)) {
            canvas = static_cast<Canvas*>(component.get());
        }
    }
    if (uiOnly_ && group != nullptr) {
        orderInputs_.push_back(InputOf(*group));
    }
    if (group != nullptr && group->enabled) {
        spriteGroup = AddUnit(spriteGroup, group->Key(), -1);
    }
    // A world-space or sorting-overriding canvas below a screen canvas still draws as its own
    // unit.
    const bool canvasIsUnit =
        canvas != nullptr && (canvasUnit < 0 || canvas->worldSpace || canvas->overrideSorting);
    if (canvasIsUnit) {
        canvas->Refresh();
        // The graphics of the canvas this one sits in keep counting on after it.
        if (canvasUnit < 0) {
            canvasSequence_ = 0;
        }
        canvasUnit = AddUnit(spriteGroup, canvas->Key(), -1);
    }
    if (uiOnly_ && canvas != nullptr) {
        orderInputs_.push_back(InputOf(*canvas, canvasIsUnit));
    }
    for (const auto& owned : object.Components()) {
        const Component* component = owned.get();
        if (component->HasRole(ComponentRole::SpriteRenderer)) {
            if (uiOnly_) {
                continue;
            }
            const auto* renderer = static_cast<const SpriteRenderer*>(component);
            if (renderer->enabled && renderer->sprite) {
                collected_.push_back(SpriteItem(*renderer));
                AddUnit(spriteGroup, renderer->Key(), static_cast<int>(collected_.size()) - 1);
            }
        } else if (component->HasRole(ComponentRole::Graphic)) {
            const auto* graphic = static_cast<const Graphic*>(component);
            const RectTransform* rect = graphic->GetRectTransform();
            // The UI's list keeps switched-off graphics too: the raycasts read the switch.
            if (canvasUnit >= 0 && (graphic->enabled || uiOnly_) && rect != nullptr) {
                // The UI's list is read for its order and its graphics only: what a graphic
                // looks like is left unworked.
                collected_.push_back(uiOnly_ ? UiItem(*graphic) : GraphicItem(*graphic, *rect));
                SortKey key;
                key.creation = ++canvasSequence_;
                AddUnit(canvasUnit, key, static_cast<int>(collected_.size()) - 1);
            }
        }
    }
    for (SceneObject* child : object.Children()) {
        Visit(*child, spriteGroup, canvasUnit);
    }
}

void DrawList::Emit(int unit) {
    const Unit& emitted = units_[static_cast<size_t>(unit)];
    if (emitted.item >= 0) {
        items_.push_back(collected_[static_cast<size_t>(emitted.item)]);
    }
    const size_t begin = emitOrder_.size();
    for (int child = emitted.firstChild; child >= 0;
         child = units_[static_cast<size_t>(child)].nextSibling) {
        emitOrder_.push_back(child);
    }
    const size_t end = emitOrder_.size();
    // Keys differ at least in their creation index, so the order is total and a plain sort (which
    // needs no buffer, unlike a stable one) gives the one result.
    std::sort(emitOrder_.begin() + static_cast<std::ptrdiff_t>(begin),
              emitOrder_.begin() + static_cast<std::ptrdiff_t>(end),
              [this](int a, int b) { return units_[a].key.DrawsBefore(units_[b].key); });
    // By index: the children's own runs go on past `end`.
    for (size_t i = begin; i < end; ++i) {
        Emit(emitOrder_[i]);
    }
    emitOrder_.resize(begin);
}

}  // namespace engine
