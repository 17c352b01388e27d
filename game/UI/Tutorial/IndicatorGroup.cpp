/*
 * Builds a centred row of dots from the template and moves the light between them, with index_
 * remembering which dot is lit. Initialize leaves every dot dark and index_ as it was, so
 * ResetToDefault has to follow it, as PageSwiper::Initialize does.
 */
#include "game/UI/Tutorial/IndicatorGroup.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/UI/Tutorial/PageIndicator.h"

namespace UI::Tutorial {

void IndicatorGroup::Initialize(int pageCount) {
    for (engine::SceneObject* child : Object().Children()) {
        child->Destroy();
    }
    indicators_.clear();
    // The row is centred on the group: five dots at spacing 20 start at -40 and end at 40, and a
    // single dot sits at 0.
    const float first = -0.5f * spacing_ * static_cast<float>(pageCount - 1);
    for (int i = 0; i < pageCount; ++i) {
        PageIndicator& indicator = indicatorTemplate_(Object());
        engine::SceneObject& dot = indicator.Object();
        dot.SetName("Indicator (" + std::to_string(i) + ")");
        if (auto* rect = dot.GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition({first + spacing_ * static_cast<float>(i), 0.0f});
        }
        indicators_.push_back(&indicator);
        indicator.Initialize();
    }
}

void IndicatorGroup::ResetToDefault() {
    index_ = 0;
    for (PageIndicator* indicator : indicators_) {
        indicator->ForceHide();
    }
    if (!indicators_.empty()) {
        indicators_.front()->ForceShow();
    }
}

void IndicatorGroup::ShowIndicator(int index) {
    if (index == index_ || index < 0 || index >= static_cast<int>(indicators_.size())) {
        return;
    }
    // index_ outlives a rebuild, so it may point past a shorter row and is checked before use.
    if (index_ >= 0 && index_ < static_cast<int>(indicators_.size())) {
        indicators_[static_cast<size_t>(index_)]->Hide();
    }
    index_ = index;
    indicators_[static_cast<size_t>(index_)]->Show();
}

}  // namespace UI::Tutorial
