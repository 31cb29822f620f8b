// The operator profile's text: whatever the bytes, Parse never crashes, and a profile it accepts always has an
// https configuration base without a trailing "/" and an https reachability address.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "client/platform/COperatorProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string_view text(reinterpret_cast<const char*>(pData), nSize);
    COperatorProfile profile;
    std::string strError;
    if (!COperatorProfile::Parse(text, std::filesystem::temp_directory_path(), profile, strError)) {
        if (strError.empty())
            __builtin_trap();
        return 0;
    }
    const std::string& base = profile.GetConfigServiceBase();
    if (base.size() <= 8 || base.back() == '/' || profile.GetReachabilityUrl().size() <= 8)
        __builtin_trap();
    for (const std::string* pUrl : {&base, &profile.GetReachabilityUrl()}) {
        for (size_t i = 0; i < 8; ++i) {
            if (std::tolower(static_cast<unsigned char>((*pUrl)[i])) != "https://"[i])
                __builtin_trap();
        }
    }
    return 0;
}
