// The groups that views belong to; a group shows at most one view at a time. Focused views are
// the modal panels that the back key closes, Passive views the short wave banners.
#pragma once

#include <array>
#include <cstdint>

enum class ViewGroup : int32_t {
    Focused = 0,
    Passive = 1,
};

// Every group in enum order, the order in which the view manager walks them.
inline constexpr std::array<ViewGroup, 2> kViewGroups = {ViewGroup::Focused, ViewGroup::Passive};
