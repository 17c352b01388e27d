// The tutorial's row of pages: the children of `pagesParent`, side by side one page width apart,
// of which the shown page and its two neighbours are active. A drag moves the row with the
// finger; let go past `swipeThreshold` page widths it snaps on to the next page (with the swipe
// sound), short of it back to the same one. The arrows step it through SwipeLeft/SwipeRight.
// Snaps run on unscaled time, so the row moves while the tutorial holds the game paused.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

struct SoundData;

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

namespace UI::Tutorial {

class IndicatorGroup;

class PageSwiper : public engine::Component,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
public:
    struct Settings {
        // The least swipe that turns the page, as a fraction of the page width.
        float swipeThreshold = 0.2f;
        float moveDuration = 0.3f;
        engine::Ease moveEasing = engine::Ease::OutCubic;
        // Played when a swipe turned the page; null plays nothing.
        const SoundData* swipingSound = nullptr;
    };

    // Raised with the new page whenever the page is set, turned or not.
    engine::Event<int> OnIndexChanged;

    PageSwiper(engine::RectTransform& pagesParent, IndicatorGroup& indicatorGroup,
               const Settings& settings)
        : pagesParent_(&pagesParent), indicatorGroup_(&indicatorGroup), settings_(settings) {}

    int PageCount() const { return pageCount_; }
    int Index() const { return index_; }
    const std::vector<engine::SceneObject*>& Pages() const { return pages_; }

    // Takes the pages from the parent's children, lays them out, builds the dots and shows
    // page 0.
    void Initialize();
    // Page 0, placed at once, with its dot lit.
    void ResetToDefault();
    // One page on (to the right of the row) or back, animated; nothing at the ends.
    void SwipeRight();
    void SwipeLeft();

    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;
    // Its snap writes into the row, so it stops with it.
    void OnDestroy() override;

private:
    void SetIndex(int index);
    void ResetPages();
    void UpdateLocation(bool animate);
    // The row's offset from its resting place while the finger drags it: screen pixels, taken
    // as they are in the row's local units.
    float DragOffset(const engine::PointerEventData& data) const;

    int pageCount_ = 0;
    engine::RectTransform* pagesParent_;
    IndicatorGroup* indicatorGroup_;
    Settings settings_;
    std::vector<engine::SceneObject*> pages_;
    engine::Tween moveTween_;
    engine::Vector2 location_;
    float width_ = 0.0f;
    int index_ = 0;
};

}  // namespace UI::Tutorial
