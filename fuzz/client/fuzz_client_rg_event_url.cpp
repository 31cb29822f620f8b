// The intervention page's "event:" addresses: any text (at most 64 KiB) through HandleUrlWithSpecificEvent with a
// recording system-browser opener. Nothing acts unless the text begins with "event:"; only "openLinkExternal"
// opens anything, and then exactly the values of its "url=" pieces, none holding "?", "&" or "=".

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/jurisdiction/CRGInterventionWebView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 65536)
        return 0;
    const std::string strText(reinterpret_cast<const char*>(pData), nSize);
    if (strText.find('\0') != std::string::npos)
        return 0; // addresses reach the view as C strings
    CRGInterventionWebView view;
    std::vector<std::string> vecOpened;
    view.SetSystemUrlOpener([&vecOpened](const TKtvString<char>& strUrl) {
        vecOpened.emplace_back(strUrl.c_str());
        return true;
    });
    const bool bActed = view.HandleUrlWithSpecificEvent(strText.c_str());
    const bool bEvent = strText.rfind("event:", 0) == 0;
    if (!bEvent && (bActed || !vecOpened.empty()))
        __builtin_trap();
    const bool bLinks = strText.rfind("event:openLinkExternal", 0) == 0;
    if (!bLinks && !vecOpened.empty())
        __builtin_trap();
    if (bLinks && bActed != !vecOpened.empty())
        __builtin_trap();
    for (const std::string& strUrl : vecOpened) {
        if (strUrl.find_first_of("?&=") != std::string::npos ||
            strText.find("url=" + strUrl) == std::string::npos)
            __builtin_trap();
    }
    if (bEvent && strText == "event:closeKetraWebView" && !bActed)
        __builtin_trap();
    (void)view.HandleUrlWithSpecificEvent(nullptr);
    return 0;
}
