// The named sorting layers of the game ("Default", "Ground", "Towers", ...) and their numbers.
// Content names layers; the draw order compares the numbers. The content loader owns one and
// fills it from the game's layer list.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SortingLayerRegistry {
public:
    // "Default" is layer 0 from the start, as every renderer begins on it.
    SortingLayerRegistry();

    // Defines or redefines a layer.
    void Define(std::string name, int value);
    std::optional<int> Find(std::string_view name) const;
    size_t Count() const { return layers_.size(); }

private:
    std::map<std::string, int, std::less<>> layers_;
};

}  // namespace engine
