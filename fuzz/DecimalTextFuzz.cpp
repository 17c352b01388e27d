// libFuzzer target for the saved decimal text ("Money", "MaxReachedValue", "SlotPrice"): any text
// is read without a crash, and a number read back is written and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/Tools/DecimalText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> value = DecimalText::Read(text);
    if (!value) {
        return 0;
    }
    // Only finite numbers are read.
    if (*value != *value || *value - *value != 0.0) {
        std::abort();
    }
    const std::string written = DecimalText::Write(*value);
    const std::optional<double> again = DecimalText::Read(written);
    if (!again || DecimalText::Write(*again) != written) {
        std::abort();
    }
    return 0;
}
