// The client log's secret masking on any line: it never fails; a secret assigned after any text is hidden (the
// output ends in the mask); a text without any separator ("=", ":", ">", "%") is kept byte for byte.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/log/CLogSecretMasker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string masked = CLogSecretMasker::Mask(input);
    if (input.find_first_of("=:>%") == std::string_view::npos && masked != input)
        std::abort();

    const std::string withSecret = std::string(input) + "\npassword=S3CR3T";
    if (!CLogSecretMasker::Mask(withSecret).ends_with("***"))
        std::abort();
    return 0;
}
