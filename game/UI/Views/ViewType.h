// The kinds of view the game has, one view of each in the scene. Stored and compared as their
// integer values; the names are the ones the views' content and the developer switch use.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class ViewType : int32_t {
    Settings = 0,
    BuyPlot = 1,
    WaveStart = 2,
    WaveCompleted = 3,
    WaveFailed = 4,
    Tutorial = 5,
};

inline constexpr std::array<std::string_view, 6> kViewTypeNames = {
    "Settings", "BuyPlot", "WaveStart", "WaveCompleted", "WaveFailed", "Tutorial"};

constexpr std::string_view NameOf(ViewType type) {
    return kViewTypeNames[static_cast<size_t>(type)];
}

constexpr std::optional<ViewType> ViewTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kViewTypeNames.size(); ++i) {
        if (kViewTypeNames[i] == name) {
            return static_cast<ViewType>(i);
        }
    }
    return std::nullopt;
}
