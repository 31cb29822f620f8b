// The web login view with a recording browser: the first byte picks what the text is (a navigation, a ticket from
// the page's login call or its ticket call, an address for the system browser, a logout with or without a
// configured logout page, an "app_invoke" text); at most 64 KiB. A login ticket only from a navigation that starts
// with the registration address, carrying a well-formed ticket, or from a non-empty ticket; every address loaded
// or opened is https; no exception for addresses without "://" or "/".

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/CWebLoginUI.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/ui/webview/IKtvWebBrowser.h"

namespace {

using Str = TKtvString<char>;

bool IsHttps(const std::string& strUrl)
{
    return strUrl.size() > 8 && (strUrl.compare(0, 8, "https://") == 0 || strUrl.compare(0, 8, "HTTPS://") == 0 ||
                                 strncasecmp(strUrl.c_str(), "https://", 8) == 0);
}

class CFuzzBrowser : public ktvpokerlib::IKtvWebBrowser {
public:
    std::map<std::string, PageCall> mapCalls;
    size_t nLoads = 0;
    void BindCall(const Str& strName, PageCall fnCall) override { mapCalls[std::string(strName)] = std::move(fnCall); }
    void ExecuteScript(const Str&) override {}
    bool GetCookie(const Str&, Str& strValue) override
    {
        strValue = "TGT";
        return true;
    }
    void LoadUrl(const Str& strUrl) override
    {
        ++nLoads;
        if (!IsHttps(std::string(strUrl)))
            __builtin_trap();
    }
};

class CFuzzConfig : public ktvpokertest::CStubAppDatabase, public ktvpokerlib::IKtvCommonDBAppConfigTable {
public:
    std::map<std::string, std::string> mapValues;
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBAppConfigTable::IID) != 0)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvCommonDBAppConfigTable*>(this);
        return true;
    }
    bool GetValue(const Str& strKey, CKtvVariant& value) override
    {
        auto it = mapValues.find(std::string(strKey));
        if (it == mapValues.end())
            return false;
        value = CKtvVariant(it->second.c_str());
        return true;
    }
    bool GetValueRaw(const Str&, CKtvVariant*&) override { return false; }
};

std::shared_ptr<CFuzzConfig> g_spConfig;
std::shared_ptr<CFuzzBrowser> g_spBrowser;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("XDG_DATA_HOME", "/tmp/ktv-fuzz-web-login", 1);
    setenv("XDG_CACHE_HOME", "/tmp/ktv-fuzz-web-login", 1);
    g_spConfig = std::make_shared<CFuzzConfig>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(g_spConfig);
    ktvpokerlib::CPokerWebView::SetBrowserFactory([](ktvpokerlib::CPokerWebView&) { return g_spBrowser; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 65536)
        return 0;
    const int nKind = pData[0] % 8;
    const std::string strText(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    if (strText.find('\0') != std::string::npos)
        return 0; // texts reach the view as C strings
    // The configuration's login page is the text itself for the last kind, else a fixed https page.
    g_spConfig->mapValues.clear();
    g_spConfig->mapValues["loginpage"] = nKind == 7 ? strText : "https://login.example/page";
    if (nKind == 5)
        g_spConfig->mapValues["desktoplogoutpage"] = strText;
    g_spBrowser = std::make_shared<CFuzzBrowser>();
    auto spView = std::dynamic_pointer_cast<CWebLoginUI>(CWebLoginUI::Create());
    std::vector<std::string> vecOpened;
    spView->SetSystemUrlOpener([&vecOpened](const Str& strUrl) { vecOpened.push_back(std::string(strUrl)); });
    spView->CreateView();
    spView->OnReadyForBindings();
    const Str strBefore = spView->GetLastPostedTicket();
    const size_t nLoadsBefore = g_spBrowser->nLoads;
    const Str text(strText.c_str());
    switch (nKind) {
    case 0: {
        spView->OnBrowserClientDenyNavigationTo(text);
        const Str strAfter = spView->GetLastPostedTicket();
        if (strAfter != strBefore) {
            if (strncasecmp(strText.c_str(), CWebLoginUI::REGISTRATION_PREFIX, std::strlen(CWebLoginUI::REGISTRATION_PREFIX)) != 0 ||
                strAfter.empty() || strAfter.size() > CWebLoginUI::MAX_TICKET_LENGTH)
                __builtin_trap();
        }
        break;
    }
    case 1:
    case 2:
        g_spBrowser->mapCalls[nKind == 1 ? "Login_Trigger" : "ketraPokerLoginWithTicket"](text);
        if (strText.empty() && spView->GetLastPostedTicket() != strBefore)
            __builtin_trap();
        break;
    case 3:
        g_spBrowser->mapCalls["openUrlInSystemBrowser"](text);
        for (const std::string& strUrl : vecOpened)
            if (!IsHttps(strUrl))
                __builtin_trap();
        break;
    case 4:
    case 5:
        spView->CallAsLogoutURL(text);
        break;
    case 6: {
        spView->OnBrowserClientLoadFinished(text, true);
        if (auto url = CWebLoginUI::AppInvokeUrl(spView->GetLastLoadedPageURL(), spView->GetLoginPageURL(), text))
            spView->SetUrl(*url);
        break;
    }
    default:
        (void)CWebLoginUI::OriginOf(text);
        (void)CWebLoginUI::TicketOfRegistrationUrl(text);
        break;
    }
    if (g_spBrowser->nLoads > nLoadsBefore + 1)
        __builtin_trap();
    return 0;
}
