// A horizontal slider: a value between a minimum and a maximum, shown by a fill rectangle that
// stretches from the left of its area to the value and a handle that stands at it. Setting the
// value (in code or by the finger) clamps it and tells the listeners when it changed.
// A press on the slider's area jumps the value to the finger, and a drag begun on it follows the
// finger, as a phone's sliders do.
#pragma once

#include "engine/core/Event.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    // Re-clamps the value into the new range (listeners hear of a change).
    void SetRange(float minValue, float maxValue);
    bool wholeNumbers = false;
    bool interactable = true;

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    // The fill stretches over its parent from the left edge; the handle's anchors follow the
    // value across its parent. Either may be left unset.
    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);
    RectTransform* FillRect() const { return fill_; }
    RectTransform* HandleRect() const { return handle_; }

    // Sets the value from where the finger is across the slide area (the handle's parent, else
    // the fill's parent, else the slider's own rectangle). Ignored while not interactable, here
    // or through an alpha group.
    void SetValueFromScreenPoint(Vector2 screen);

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

    // Raised with the new value when SetValue (or the finger) changes it.
    Event<float> OnValueChanged;

private:
    float Constrain(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    RectTransform* SlideArea() const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    RectTransform* fill_ = nullptr;
    RectTransform* handle_ = nullptr;
};

}  // namespace engine
