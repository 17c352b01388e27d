// A named set of attachments, keyed by slot and attachment name, so one skeleton shows several
// looks (enemy variations, box contents). A skeleton looks in its skin first and then in the
// default skin. Read from content; shared by every Skeleton of the kind.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/skeleton/Attachment.h"

namespace engine::skeleton {

class Skin {
public:
    explicit Skin(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    // False (and nothing added) when the slot already has an attachment of that name.
    bool Add(int slot, Attachment attachment);
    // nullptr when this skin has no such attachment for the slot.
    const Attachment* Find(int slot, std::string_view name) const;
    // The length of the longest picture name among the attachments.
    size_t LongestPictureName() const;

private:
    struct Entry {
        int slot;
        Attachment attachment;
    };

    std::string name_;
    // A skin holds a handful of parts, so a plain scan beats any index.
    std::vector<Entry> entries_;
};

}  // namespace engine::skeleton
