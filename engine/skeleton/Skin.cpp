/*
 * Stores a skin's attachments in a flat list and finds them by scanning for slot and name
 * together.
 */
#include "engine/skeleton/Skin.h"

#include <algorithm>
#include <utility>

namespace engine::skeleton {

bool Skin::Add(int slot, Attachment attachment) {
    if (Find(slot, attachment.name) != nullptr) {
        return false;
    }
    // Growing the list may move its entries, so pointers from an earlier Find must not be kept
    // across an Add.
    entries_.push_back({slot, std::move(attachment)});
    return true;
}

const Attachment* Skin::Find(int slot, std::string_view name) const {
    for (const Entry& entry : entries_) {
        if (entry.slot == slot && entry.attachment.name == name) {
            return &entry.attachment;
        }
    }
    return nullptr;
}

size_t Skin::LongestPictureName() const {
    size_t longest = 0;
    for (const Entry& entry : entries_) {
        longest = std::max(longest, entry.attachment.sprite.name.size());
    }
    return longest;
}

}  // namespace engine::skeleton
