// Web view definitions of any shape (JSON text, at most 16 KiB, applied twice to one view): wrong kinds for every
// key, a "tag" that is no map, system-browser lists of anything, names with quotes. Page function names kept are
// script identifiers, the bridge is needed exactly when one of the four page functions has a name, no intercept
// entry is empty, and the address kept is empty or resolved.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "pokerlib/displayobject/webview/WebViewUrl.h"

namespace {

// The view with its page function names in sight.
class CFuzzWebView : public ktvpokerlib::CPokerWebView {
public:
    static std::shared_ptr<CFuzzWebView> Make() { return std::shared_ptr<CFuzzWebView>(new CFuzzWebView()); }
    void Check() const
    {
        bool bAnyFunction = false;
        for (const TKtvString<char>* pName : {&m_strJsFuncNameCloseWebView, &m_strJsFuncNameOpenLinkAsDeeplink,
                                              &m_strJsFuncNameOpenGenericLink, &m_strJsFuncNameRequestDeeplink}) {
            if (!pName->empty() && !IsScriptIdentifier(*pName))
                __builtin_trap();
            bAnyFunction = bAnyFunction || !pName->empty();
        }
        if (!m_strJsCallbackFuncNameHandleDeeplinkResponse.empty() &&
            !IsScriptIdentifier(m_strJsCallbackFuncNameHandleDeeplinkResponse))
            __builtin_trap();
        if (bAnyFunction && !m_bBridgeNeeded)
            __builtin_trap();
        for (const TKtvString<char>& entry : m_vecUrlsInterceptForSystemBrowser)
            if (entry.empty())
                __builtin_trap();
        if (!m_strUrl.empty() && ktvpokerlib::webview::ParseUrl(m_strUrl, "file://") != m_strUrl &&
            m_strUrl.find("file://") != 0)
            __builtin_trap();
        if (IsViewCreated())
            __builtin_trap();
    }
    bool BridgeNeeded() const { return m_bBridgeNeeded; }

private:
    CFuzzWebView() = default;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 16384)
        return 0;
    const std::string strText(reinterpret_cast<const char*>(pData), nSize);
    const size_t nSplit = strText.find('\n');
    CKtvVariant first;
    CKtvVariant second;
    ktvpokerlib::dbread::ParseJsonText(strText.substr(0, nSplit).c_str(), first);
    if (nSplit != std::string::npos)
        ktvpokerlib::dbread::ParseJsonText(strText.substr(nSplit + 1).c_str(), second);
    auto spView = CFuzzWebView::Make();
    spView->SetPropertiesAsVariant(first);
    spView->Check();
    const bool bNeeded = spView->BridgeNeeded();
    spView->SetPropertiesAsVariant(second);
    spView->Check();
    if (bNeeded && !spView->BridgeNeeded())
        __builtin_trap();
    return 0;
}
