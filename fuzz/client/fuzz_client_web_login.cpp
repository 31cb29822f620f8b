// The web login view on the scripted browser engine: the first byte picks what the text is (a navigation, a
// ticket from the page's login call or its ticket call, an address for the system browser, a logout with or
// without a configured logout page, an "app_invoke" text, the login page itself, a deep-link answer as event data
// of any shape); at most 64 KiB. A login ticket only from a navigation that starts with the registration address,
// carrying a well-formed ticket, or from a non-empty ticket; every address loaded or opened is https; no exception
// for addresses without "://" or "/".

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
#include "framework/events/CEvent.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/deeplink/IKtvDeeplinkService.h"
#include "pokerlib/tests/displayobject/webview/support/CScriptedWebEngine.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace {

using Str = TKtvString<char>;

bool IsHttps(const std::string& strUrl)
{
    return strUrl.size() > 8 && (strUrl.compare(0, 8, "https://") == 0 || strUrl.compare(0, 8, "HTTPS://") == 0 ||
                                 strncasecmp(strUrl.c_str(), "https://", 8) == 0);
}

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

// Every address the browser was asked to load, the first page among them, is https (or no page at all).
void CheckLoads(const ktvpokertest::CScriptedWebEngine& engine)
{
    for (const auto& request : engine.m_backend.BrowserRequests())
        if (!request.strUrl.empty() && !IsHttps(request.strUrl))
            __builtin_trap();
    for (const std::string& strUrl : engine.Calls("LoadURL"))
        if (!IsHttps(strUrl))
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("XDG_DATA_HOME", "/tmp/ktv-fuzz-web-login", 1);
    setenv("XDG_CACHE_HOME", "/tmp/ktv-fuzz-web-login", 1);
    g_spConfig = std::make_shared<CFuzzConfig>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(g_spConfig);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 65536)
        return 0;
    const int nKind = pData[0] % 9;
    const std::string strText(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    if (strText.find('\0') != std::string::npos)
        return 0; // texts reach the view as C strings
    // The configuration's login page is the text itself for kind 7, else a fixed https page.
    g_spConfig->mapValues.clear();
    g_spConfig->mapValues["loginpage"] = nKind == 7 ? strText : "https://login.example/page";
    if (nKind == 5)
        g_spConfig->mapValues["desktoplogoutpage"] = strText;
    ktvpokertest::CScriptedWebEngine engine;
    if (!engine.IsReady())
        __builtin_trap();
    auto spView = std::dynamic_pointer_cast<CWebLoginUI>(CWebLoginUI::Create());
    std::vector<std::string> vecOpened;
    spView->SetSystemUrlOpener([&vecOpened](const Str& strUrl) { vecOpened.push_back(std::string(strUrl)); });
    spView->Layout(0, 0, 64, 48);
    spView->CreateView();
    engine.Pump();
    if (!spView->IsViewCreated())
        __builtin_trap();
    engine.LastBrowser()->EmitLoadEnd("main", 200);
    engine.BindingsReady();
    const Str strBefore = spView->GetLastPostedTicket();
    const Str text(strText.c_str());
    switch (nKind) {
    case 0: {
        engine.LastBrowser()->Navigate("main", strText);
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
        engine.PageFunction(nKind == 1 ? "Login_Trigger" : "ketraPokerLoginWithTicket", strText);
        if (strText.empty() && spView->GetLastPostedTicket() != strBefore)
            __builtin_trap();
        break;
    case 3:
        engine.PageFunction("openUrlInSystemBrowser", strText);
        for (const std::string& strUrl : vecOpened)
            if (!IsHttps(strUrl))
                __builtin_trap();
        break;
    case 4:
    case 5:
        spView->CallAsLogoutURL(text);
        engine.Pump();
        break;
    case 6: {
        engine.LastBrowser()->Navigate("main", strText);
        if (auto url = CWebLoginUI::AppInvokeUrl(spView->GetLastLoadedPageURL(), spView->GetLoginPageURL(), text))
            spView->SetUrl(*url);
        engine.Pump();
        break;
    }
    case 8: {
        // A deep-link answer of any shape reaches a view that asked for nothing: nothing changes.
        CKtvVariant answer;
        ktvpokerlib::dbread::ParseJsonText(text, answer);
        libzarn::CEvent event(ktvpokerlib::IKtvDeeplinkService::EVENT_DEEPLINK_SERVICE_RESPONSE_RECEIVED, false,
                              &answer);
        spView->OnDeeplinkResponseHandler(&event);
        if (spView->PendingDeeplinkRequestsCount() != 0)
            __builtin_trap();
        break;
    }
    default:
        (void)CWebLoginUI::OriginOf(text);
        (void)CWebLoginUI::TicketOfRegistrationUrl(text);
        break;
    }
    CheckLoads(engine);
    spView.reset();
    engine.Pump();
    return 0;
}
