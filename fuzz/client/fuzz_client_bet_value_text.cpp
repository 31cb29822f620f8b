// The bet value popup's typed text in both modes: per cent mode posts n / 100 for a whole number n of 1 to 500
// written in ASCII digits only, big-blind mode at least 2 for a plain decimal number (',' or '.'); anything else
// posts nothing. Never a crash or undefined behaviour.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/ui/settings/tabbed/CBetValueText.h"
#include "fuzz/support/CFuzzCheck.h"

namespace {

constexpr CFuzzCheck Check("fuzz_client_bet_value_text");
constexpr size_t MAX_TEXT = 64;

bool AllDigits(const std::string& strText)
{
    for (char c : strText)
        if (c < '0' || c > '9')
            return false;
    return !strText.empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > MAX_TEXT)
        return 0;
    const std::string strText(reinterpret_cast<const char*>(data), size);
    if (const auto percent = CBetValueText::Parse(strText, true)) {
        Check(AllDigits(strText), "a per cent value from a text that is not a whole number");
        Check(*percent >= 0.01 && *percent <= 5.0, "a per cent value outside 1 to 500");
        Check(std::fabs(*percent * 100.0 - std::stod(strText)) < 1e-6, "a per cent value that is not n / 100");
    }
    if (const auto bigBlinds = CBetValueText::Parse(strText, false)) {
        Check(std::isfinite(*bigBlinds), "a big-blind value that is not finite");
        Check(*bigBlinds >= 2.0, "a big-blind value below the minimum");
        Check(strText.find_first_not_of("0123456789.,-") == std::string::npos, "a big-blind value from other text");
    }
    CBetValueText::StripUnit(strText);
    return 0;
}
