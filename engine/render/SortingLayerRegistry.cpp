/*
 * Maps layer names to numbers, reporting an unknown name as empty rather than as layer 0.
 */
#include "engine/render/SortingLayerRegistry.h"

namespace engine {

SortingLayerRegistry::SortingLayerRegistry() {
    layers_.emplace("Default", 0);
}

void SortingLayerRegistry::Define(std::string name, int value) {
    // A repeated name takes the new value, Default included.
    layers_.insert_or_assign(std::move(name), value);
}

std::optional<int> SortingLayerRegistry::Find(std::string_view name) const {
    auto it = layers_.find(name);
    if (it == layers_.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace engine
