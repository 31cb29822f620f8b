// Fuzzes the language localizer's LoadBuffer with downloaded language-file bytes. A refused text must leave the
// previous language whole; a valid file must load afterwards whatever came before.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/assets/CLangLocalizer.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t nSize)
{
    libzarn::CLangLocalizer localizer;
    if (!localizer.LoadBuffer(R"({"base": {"label": "kept"}})", "base", true))
        std::abort();
    const TKtvString<char> strText(std::string(reinterpret_cast<char const*>(pData), nSize));
    if (!localizer.LoadBuffer(strText, "xx_XX", true)) {
        if (localizer.GetText("base.label", false) != "kept" || localizer.GetLoadedLanguage() != "base")
            std::abort();
    } else {
        (void)localizer.GetText("base.label", true);
        (void)localizer.GetJson();
    }
    if (!localizer.LoadBuffer("\xEF\xBB\xBF{\"a\": {\"b\": \"c\"}}", "yy_YY", false) ||
        localizer.GetText("a.b", false) != "c" || localizer.IsLabelExists("base.label"))
        std::abort();
    return 0;
}
