// Names for the cases of parameterised suites. Each case type has a `Describe(const Case&)`
// beside it, in its own namespace, saying in a few words what the case holds; `CaseName` turns
// that into the test's name and `PrintTo` (one line next to `Describe`) makes failures and ctest
// print the same words, instead of the bytes of the case, which change from build to build when
// a case holds pointers.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace test_support {

// Letters and digits kept, each word capitalised and joined: "tier 2, share 0.4" ->
// "Tier2Share0_4". A decimal point and a minus sign stay readable as '_' and "Minus".
inline std::string IdentifierFrom(std::string_view words) {
    std::string name;
    bool capitalise = true;
    for (char c : words) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) {
            name += capitalise ? static_cast<char>(std::toupper(u)) : c;
            capitalise = false;
        } else if (c == '.' && !name.empty() &&
                   std::isdigit(static_cast<unsigned char>(name.back()))) {
            name += '_';
        } else if (c == '-') {
            name += "Minus";
            capitalise = true;
        } else {
            capitalise = true;
        }
    }
    return name.empty() ? std::string("Case") : name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P: finds `Describe` by argument-dependent lookup.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return IdentifierFrom(Describe(info.param));
    }
};

}  // namespace test_support
