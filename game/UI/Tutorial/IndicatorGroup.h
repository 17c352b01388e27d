// The row of page dots under the tutorial's pages: one PageIndicator per page, copied from the
// designers' template and laid out centred in the group, with the dot of the shown page lit.
// The PageSwiper rebuilds it for its pages and tells it which page is shown.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
}

namespace UI::Tutorial {

class PageIndicator;

class IndicatorGroup : public engine::Component {
public:
    // Builds one dot under the parent and returns it.
    using Template = std::function<PageIndicator&(engine::SceneObject& parent)>;

    // `spacing` is the distance between the centres of neighbouring dots, in canvas units.
    IndicatorGroup(Template indicatorTemplate, float spacing)
        : indicatorTemplate_(std::move(indicatorTemplate)), spacing_(spacing) {}

    // Throws the old dots away (they go at the end of the frame) and makes `pageCount` new ones.
    void Initialize(int pageCount);
    // Dot 0 lit at once, every other dark.
    void ResetToDefault();
    // Moves the light to that dot with fades; nothing when it is lit already.
    void ShowIndicator(int index);

    int Index() const { return index_; }
    const std::vector<PageIndicator*>& Indicators() const { return indicators_; }

private:
    Template indicatorTemplate_;
    float spacing_;
    std::vector<PageIndicator*> indicators_;
    int index_ = 0;
};

}  // namespace UI::Tutorial
