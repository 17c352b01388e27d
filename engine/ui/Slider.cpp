/*
 * Holds one number within a range and mirrors it in the horizontal anchors of an optional fill and
 * handle. Value changes, whether from code, a new range or a pointer event, end in Set, which
 * constrains the number, moves the visuals and only then raises the event, so listeners find the
 * slider already up to date. Pointer input takes the longest path: screen point to world, to the
 * slide area's own units, to a share of its width, to a value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/input/PointerEventData.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetRange(float minValue, float maxValue) {
    minValue_ = minValue;
    // A maximum below the minimum collapses onto it, since std::clamp in Constrain needs ordered
    // bounds: SetRange(5, 2) gives 5 to 5.
    maxValue_ = std::max(minValue, maxValue);
    Set(value_, true);
}

float Slider::Constrain(float value) const {
    value = std::clamp(value, minValue_, maxValue_);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float value, bool notify) {
    float constrained = Constrain(value);
    bool changed = constrained != value_;
    value_ = constrained;
    // Runs even when the value is unchanged, because a new range alone moves the share: 5 in 0 to
    // 10 stands at 0.5, in 0 to 20 at 0.25.
    UpdateVisuals();
    if (changed && notify) {
        OnValueChanged.Raise(value_);
    }
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue_ <= minValue_) {
        return 0.0f;
    }
    return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* fill) {
    fill_ = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    handle_ = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    if (fill_ != nullptr) {
        fill_->SetAnchors({0.0f, fill_->AnchorMin().y}, {n, fill_->AnchorMax().y});
    }
    if (handle_ != nullptr) {
        handle_->SetAnchors({n, handle_->AnchorMin().y}, {n, handle_->AnchorMax().y});
    }
}

RectTransform* Slider::SlideArea() const {
    for (RectTransform* part : {handle_, fill_}) {
        if (part != nullptr && part->Object().Parent() != nullptr) {
            if (auto* area = part->Object().Parent()->GetComponent<RectTransform>()) {
                return area;
            }
        }
    }
    return Object().GetComponent<RectTransform>();
}

void Slider::SetValueFromScreenPoint(Vector2 screen) {
    if (!interactable || !CanvasGroup::InteractableAt(Object())) {
        return;
    }
    RectTransform* area = SlideArea();
    Canvas* canvas = area != nullptr ? area->GetCanvas() : nullptr;
    Camera* camera = canvas != nullptr ? canvas->GetCamera() : nullptr;
    if (camera == nullptr) {
        return;
    }
    // The area's transform is read directly below, so the canvas must be up to date first.
    canvas->Refresh();
    Vector3 world = camera->ScreenToWorldPoint(Vector3{screen});
    Vector3 local = area->GetTransform().InverseTransformPoint(world);
    Rect rect = area->LocalRect();
    if (rect.width <= 0.0f) {
        return;
    }
    // The left edge is subtracted because local x counts from the pivot: with x = -100 and width
    // 200, a press at local 50 gives 0.75.
    SetNormalizedValue((local.x - rect.x) / rect.width);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    SetValueFromScreenPoint(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    SetValueFromScreenPoint(data.position);
}

}  // namespace engine
