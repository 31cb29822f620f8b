// The operator page's web view on the scripted engine: the message whitelist and where each message goes, the
// page functions of each view type, the ticket, stored data, the post-message script and its return code, the
// balance refresh, cookies before the browser, the page's close, pages of other origins, and the sign-out command
// that outlives the window it was drawn in.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/ui/operator/COperatorWebViewCtrl.h"
#include "client/tests/ui/operator/support/COperatorPageFixture.h"
#include "framework/events/CEventListener.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "pokerlib/tests/displayobject/webview/support/CPageTextureDriver.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"

namespace {

using Str = TKtvString<char>;
using Ctrl = COperatorWebViewCtrl;
constexpr const char* CTRL_PAGE = "https://www.operator.example/cashier";

class OperatorWebViewCtrlTest : public ktvpokertest::COperatorPageFixture {
protected:
    // The control on the stage with its page loaded and its bindings made.
    std::shared_ptr<Ctrl> MakeCtrl(const std::string& strDefinition, Ctrl::eViewType eType = Ctrl::VIEW_TYPE_OPERATOR_PAGE)
    {
        auto spCtrl = std::dynamic_pointer_cast<Ctrl>(Ctrl::CreateWithInit(Json(strDefinition)));
        EXPECT_NE(spCtrl, nullptr);
        m_pStage->AddChild(spCtrl, false);
        spCtrl->Layout(0, 0, 320, 200);
        spCtrl->SetViewType(eType);
        spCtrl->SetUrl(CTRL_PAGE);
        spCtrl->SetSecureStorage(MemoryStorage());
        spCtrl->CreateView();
        Pump();
        EXPECT_TRUE(spCtrl->IsViewCreated());
        m_engine->LastBrowser()->EmitLoadEnd("main", 200);
        m_engine->BindingsReady();
        return spCtrl;
    }
    Ctrl::SSecureStorage MemoryStorage()
    {
        Ctrl::SSecureStorage storage;
        storage.fnAvailable = [this] { return m_bKeychain; };
        storage.fnGet = [this](const Str& strKey, std::string& strOut) {
            const auto it = m_mapKeychain.find(std::string(strKey));
            if (it == m_mapKeychain.end())
                return false;
            strOut = it->second.substr(0, it->second.find('\0'));
            return true;
        };
        storage.fnStore = [this](const Str& strKey, const std::string& strBlob) {
            m_mapKeychain[std::string(strKey)] = strBlob;
            return true;
        };
        return storage;
    }
    void HandleJSMessage(int nId, const std::string& strJson)
    {
        PageCall("ketraPokerHandleJSMessage", {I(nId), S(strJson)});
    }

    bool m_bKeychain = true;
    std::map<std::string, std::string> m_mapKeychain;
};

constexpr const char* WHITELIST =
    R"({"allowedJSMessagesToHandle": {"113192": 1, "113193abc": 3, "777": 0, "900": 2}})";

TEST_F(OperatorWebViewCtrlTest, TheWhitelistDecidesWhereEachPageMessageGoes)
{
    auto spCtrl = MakeCtrl(WHITELIST);
    EXPECT_EQ(spCtrl->GetAllowedMessages(), (std::map<int32_t, int32_t>{{113192, 1}, {113193, 3}, {777, 0}, {900, 2}}));
    const struct {
        int nId;
        std::vector<bool> vecFromCtrl; // in order: true = to the own window from the control, false = broadcast
    } rows[] = {
        {113192, {true}},
        {113193, {true, false}},
        {900, {false}},
        {777, {}},
        {113194, {}},
        {0, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nId);
        m_spRecorder->Clear();
        HandleJSMessage(row.nId, "");
        std::vector<bool> vecSeen;
        for (const auto& m : MessagesOf(row.nId))
            vecSeen.push_back(m.pSender == spCtrl.get());
        EXPECT_EQ(vecSeen, row.vecFromCtrl);
    }
}

TEST_F(OperatorWebViewCtrlTest, AWhitelistThatIsNoMapKeepsTheOldOne)
{
    auto spCtrl = MakeCtrl(WHITELIST);
    for (const char* pszDefinition : {R"({"allowedJSMessagesToHandle": 5})", R"({"allowedJSMessagesToHandle": [1]})",
                                      R"({"url": "https://www.operator.example/other"})"}) {
        spCtrl->SetPropertiesAsVariant(Json(pszDefinition));
        EXPECT_EQ(spCtrl->GetAllowedMessages().size(), 4u) << pszDefinition;
    }
    spCtrl->SetPropertiesAsVariant(Json(R"({"allowedJSMessagesToHandle": {"5": 1}})"));
    EXPECT_EQ(spCtrl->GetAllowedMessages(), (std::map<int32_t, int32_t>{{5, 1}}));
}

TEST_F(OperatorWebViewCtrlTest, OnlyAJsonObjectBecomesThePayloadAndTheMessageGoesOnEitherWay)
{
    auto spCtrl = MakeCtrl(WHITELIST);
    const struct {
        const char* pszJson;
        const char* pszBlock; // the payload's "block" as text, or null for an empty payload
    } rows[] = {
        {R"({"block": true})", "true"},
        {R"({"block": false, "x": [1, {"y": 2}]})", "false"},
        {"", nullptr},
        {"[1, 2]", nullptr},
        {"\"text\"", nullptr},
        {"{", nullptr},
        {"not json at all", nullptr},
        {"{\"block\": tru", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszJson);
        m_spRecorder->Clear();
        HandleJSMessage(113192, row.pszJson);
        const auto messages = MessagesOf(113192);
        ASSERT_EQ(messages.size(), 1u);
        if (!row.pszBlock) {
            EXPECT_EQ(messages[0].payload.GetType(), CKtvVariant::Type::NONE);
            continue;
        }
        ASSERT_EQ(messages[0].payload.GetType(), CKtvVariant::Type::MAP);
        EXPECT_EQ(messages[0].payload.AsMap().at("block")->AsBool() ? "true" : "false", std::string(row.pszBlock));
    }
}

TEST_F(OperatorWebViewCtrlTest, EachViewTypeBindsItsOwnPageFunctions)
{
    const std::vector<std::string> vecCommon = {"ketraJSCallUpdateBalanceNotify", "ketraPokerHandleJSMessage",
                                                "ketraPokerPostMessageRequestReturnCodeHandler"};
    const std::vector<std::string> vecLogin = {"ketraPokerLoginWithTicket", "ketraPokerGetStoredData",
                                               "ketraPokerSetStoredData"};
    for (const Ctrl::eViewType eType : {Ctrl::VIEW_TYPE_OPERATOR_PAGE, Ctrl::VIEW_TYPE_LOGIN_PAGE}) {
        SCOPED_TRACE(eType);
        m_engine->m_backend.ClearCalls();
        auto spCtrl = MakeCtrl("{}", eType);
        std::vector<std::string> vecBound;
        for (const std::string& strScript : Calls("ExecuteJavaScript")) {
            const size_t nAt = strScript.find(" = engine.call.bind(null, '");
            if (strScript.rfind("window.", 0) == 0 && nAt != std::string::npos)
                vecBound.push_back(strScript.substr(7, nAt - 7));
        }
        std::vector<std::string> vecExpected = eType == Ctrl::VIEW_TYPE_LOGIN_PAGE ? vecLogin : std::vector<std::string>{};
        vecExpected.insert(vecExpected.end(), vecCommon.begin(), vecCommon.end());
        EXPECT_EQ(vecBound, vecExpected);

        m_spRecorder->Clear();
        PageCall("ketraPokerLoginWithTicket", {S("T1")});
        EXPECT_EQ(MessagesOf(Ctrl::ZRM_KTVPOKERLIB_LOGIN_TICKET).size(),
                  eType == Ctrl::VIEW_TYPE_LOGIN_PAGE ? 1u : 0u);
        m_pStage->RemoveChild(spCtrl.get(), false);
    }
}

TEST_F(OperatorWebViewCtrlTest, ATicketGoesToTheOwnWindowAfterThePendingBiometricData)
{
    auto spCtrl = MakeCtrl("{}", Ctrl::VIEW_TYPE_LOGIN_PAGE);
    PageCall("ketraPokerLoginWithTicket", {S("")});
    spCtrl->OnJSCallbackKetraPokerStoreDataForBiometric("[not an object");
    EXPECT_TRUE(spCtrl->GetPendingBiometricData().empty());
    spCtrl->OnJSCallbackKetraPokerStoreDataForBiometric(R"({"user": "u"})");
    PageCall("ketraPokerLoginWithTicket", {S("")});
    EXPECT_FALSE(spCtrl->GetPendingBiometricData().empty()) << "an empty ticket keeps it";
    PageCall("ketraPokerLoginWithTicket", {S("T7")});
    PageCall("ketraPokerLoginWithTicket", {S("T8")});
    std::vector<std::string> vecSeen;
    for (const auto& m : Messages()) {
        if (m.nId == Ctrl::ZRM_KTVPOKERLIB_STORE_LOGIN_CREDENTIALS)
            vecSeen.push_back("credentials " + std::string(m.payload.AsMap().at("json")->AsString()));
        if (m.nId == Ctrl::ZRM_KTVPOKERLIB_LOGIN_TICKET && m.pSender == spCtrl.get())
            vecSeen.push_back("ticket " + std::string(m.payload.AsString()));
    }
    EXPECT_EQ(vecSeen, (std::vector<std::string>{R"(credentials {"user": "u"})", "ticket T7", "ticket T8"}));
}

TEST_F(OperatorWebViewCtrlTest, StoredDataIsKeptUnderItsOwnNamesWithinBounds)
{
    auto spCtrl = MakeCtrl("{}", Ctrl::VIEW_TYPE_LOGIN_PAGE);
    const std::string strBig(Ctrl::MAX_STORED_VALUE_BYTES, 'v');
    const struct {
        const char* pszKey;
        std::string strValue; // set first unless empty-key rows ask otherwise
        const char* pszRead;
    } rows[] = {
        {"user.name_1-x", "alice", "alice"},
        {"user.name_1-x", "", "alice"},          // an empty value keeps the old one
        {"never", "", ""},
        {"", "x", ""},
        {"a/b", "x", ""},
        {"a b", "x", ""},
        {"\xc3\xa9", "x", ""},
        {"k", strBig, nullptr},                   // 64 KiB is still kept
        {"k2", strBig + "v", ""},                 // more is refused
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszKey);
        spCtrl->OnJSCallbackKetraPokerSetStoredData(row.pszKey, row.strValue);
        EXPECT_EQ(spCtrl->OnJSCallbackKetraPokerGetStoredData(row.pszKey), row.pszRead ? row.pszRead : strBig);
    }
    const std::string strLong(Ctrl::MAX_STORED_KEY_LENGTH + 1, 'k');
    spCtrl->OnJSCallbackKetraPokerSetStoredData(strLong, "x");
    spCtrl->OnJSCallbackKetraPokerSetStoredData(strLong.substr(1), "y");
    EXPECT_EQ(spCtrl->OnJSCallbackKetraPokerGetStoredData(strLong.substr(1)), "y");
    std::vector<std::string> vecNames;
    for (const auto& [strName, strBlob] : m_mapKeychain) {
        vecNames.push_back(strName);
        EXPECT_EQ(strBlob.back(), '\0') << "one zero byte ends the blob";
    }
    EXPECT_EQ(vecNames, (std::vector<std::string>{"webPageUserData-k", "webPageUserData-" + strLong.substr(1),
                                                  "webPageUserData-user.name_1-x"}));

    // The page reads through its own function, the reply carries the stored text.
    m_engine->m_backend.ClearCalls();
    PageCall("ketraPokerGetStoredData", {S("user.name_1-x")}, 31);
    bool bReplied = false;
    for (const std::string& strScript : Calls("ExecuteJavaScript"))
        bReplied = bReplied || strScript.find("\"_Result\",31,\"alice\"") != std::string::npos;
    EXPECT_TRUE(bReplied);
}

class CMemoryLocalSettings : public ktvpokerlib::IKtvCommonDBUserLocalSettingsTable {
public:
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut) override
    {
        const auto it = m_map.find(strKey);
        if (it == m_map.end())
            return false;
        valueOut = it->second;
        return true;
    }
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override { m_map[strKey] = value; }
    bool UpdateSettings(const CKtvVariant&, bool) override { return false; }
    std::map<TKtvString<char>, CKtvVariant> m_map;
};

TEST_F(OperatorWebViewCtrlTest, WithoutTheKeychainStoredDataGoesToTheProtectedLocalSetting)
{
    const std::string strHome = std::string(KTV_CLIENT_FRAMES_OUT_DIR) + "/../operator-data-home";
    const char* pszOld = std::getenv("XDG_DATA_HOME");
    const std::string strOld = pszOld ? pszOld : "";
    setenv("XDG_DATA_HOME", strHome.c_str(), 1);
    auto spCtrl = MakeCtrl("{}", Ctrl::VIEW_TYPE_LOGIN_PAGE);
    CMemoryLocalSettings settings;
    spCtrl->SetLocalSettingsTable(&settings);
    m_bKeychain = false;
    spCtrl->OnJSCallbackKetraPokerSetStoredData("token", "secret value");
    spCtrl->OnJSCallbackKetraPokerSetStoredData("token", "");
    ASSERT_EQ(settings.m_map.count("webPageUserData-token"), 1u);
    EXPECT_EQ(std::string(settings.m_map["webPageUserData-token"].AsString()).find("secret"), std::string::npos);
    EXPECT_EQ(spCtrl->OnJSCallbackKetraPokerGetStoredData("token"), "secret value");
    EXPECT_TRUE(m_mapKeychain.empty());
    // Stored while the keychain did not answer: still read once it answers again.
    m_bKeychain = true;
    EXPECT_EQ(spCtrl->OnJSCallbackKetraPokerGetStoredData("token"), "secret value");
    settings.m_map["webPageUserData-token"] = CKtvVariant("not base64 !");
    EXPECT_EQ(spCtrl->OnJSCallbackKetraPokerGetStoredData("token"), "");
    if (pszOld)
        setenv("XDG_DATA_HOME", strOld.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST_F(OperatorWebViewCtrlTest, ThePostMessageScriptKeepsTheJsonInsideOneLiteral)
{
    EXPECT_EQ(std::string(Ctrl::MakePostMessageScript(113194, CKtvVariant())),
              "let iRequestRetCode = -1; if (typeof window.ketraPokerPostMessage === 'function'){ \t"
              "iRequestRetCode = window.ketraPokerPostMessage(113194, ''); } "
              "window.ketraPokerPostMessageRequestReturnCodeHandler(113194, iRequestRetCode);");
    EXPECT_TRUE(Ctrl::MakePostMessageScript(0, CKtvVariant()).empty());
    EXPECT_TRUE(Ctrl::MakePostMessageScript(-5, Json(R"({"a": 1})")).empty());
    const struct {
        const char* pszData;
        const char* pszLiteral;
    } rows[] = {
        {R"({"a": 1})", R"(\"a\":1)"},
        {R"({"q": "it's"})", R"(\"q\":\"it\u0027s\")"},
        {R"({"s": "</script>"})", R"(\u003c\/script\u003e)"},
        {R"({"n": "a\nb\r\\%d%s"})", R"(a\\nb\\r\\\\%d%s)"},
    };
    for (const auto& row : rows) {
        const std::string strScript(Ctrl::MakePostMessageScript(5, Json(row.pszData)));
        SCOPED_TRACE(strScript);
        EXPECT_NE(strScript.find(row.pszLiteral), std::string::npos);
        EXPECT_NE(strScript.find("ketraPokerPostMessage(5, '"), std::string::npos);
        EXPECT_NE(strScript.find("ReturnCodeHandler(5, iRequestRetCode)"), std::string::npos);
        EXPECT_EQ(strScript.find('\n'), std::string::npos);
        EXPECT_EQ(strScript.find("</"), std::string::npos);
    }
}

TEST_F(OperatorWebViewCtrlTest, OnlyTheCloseQuestionsReturnCodeIsReported)
{
    auto spCtrl = MakeCtrl("{}");
    m_engine->m_backend.ClearCalls();
    spCtrl->PostMessageToJS(113194, CKtvVariant());
    spCtrl->PostMessageToJS(0, CKtvVariant());
    spCtrl->PostMessageToJS(-5, CKtvVariant());
    Pump();
    const auto scripts = Calls("ExecuteJavaScript");
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0], std::string(Ctrl::MakePostMessageScript(113194, CKtvVariant())));
    // What the page without the function answers, and an answer to another message.
    PageCall("ketraPokerPostMessageRequestReturnCodeHandler", {I(113194), I(-1)});
    PageCall("ketraPokerPostMessageRequestReturnCodeHandler", {I(4), I(1)});
    const auto results = MessagesOf(Ctrl::ZRM_KTVPOKERLIB_WEB_VIEW_POST_MESSAGE_RESULT);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].payload.AsInt(), -1);
    EXPECT_EQ(results[0].pSender, spCtrl.get());
}

TEST_F(OperatorWebViewCtrlTest, BalanceRefreshesArePostedAtMostOncePerSecond)
{
    auto spCtrl = MakeCtrl("{}");
    auto tpNow = std::chrono::steady_clock::time_point(std::chrono::hours(5));
    spCtrl->SetClock([&tpNow] { return tpNow; });
    PageCall("ketraJSCallUpdateBalanceNotify", {});
    PageCall("ketraJSCallUpdateBalanceNotify", {});
    tpNow += std::chrono::milliseconds(999);
    PageCall("ketraJSCallUpdateBalanceNotify", {});
    EXPECT_EQ(MessagesOf(Ctrl::ZRM_KTVPOKERLIB_BALANCE_REFRESH_REQUEST).size(), 1u);
    tpNow += std::chrono::milliseconds(1);
    PageCall("ketraJSCallUpdateBalanceNotify", {});
    const auto refreshes = MessagesOf(Ctrl::ZRM_KTVPOKERLIB_BALANCE_REFRESH_REQUEST);
    ASSERT_EQ(refreshes.size(), 2u);
    EXPECT_EQ(refreshes[1].pSender, nullptr) << "to the root window, from no display object";
}

TEST_F(OperatorWebViewCtrlTest, ClosingAnOperatorPageRefreshesTheBalanceAndALoginPageDoesNot)
{
    for (const Ctrl::eViewType eType : {Ctrl::VIEW_TYPE_OPERATOR_PAGE, Ctrl::VIEW_TYPE_LOGIN_PAGE}) {
        SCOPED_TRACE(eType);
        m_spRecorder->Clear();
        auto spCtrl = MakeCtrl(R"({"jsFuncNameCloseWebView": "closeMe"})", eType);
        int nCloseEvents = 0;
        auto spListener = libzarn::CEventListener::Create(
            Ctrl::EVENT_WEBVIEW_CLOSE_REQUESTED, [&nCloseEvents](libzarn::IEvent* pEvent) {
                ++nCloseEvents;
                pEvent->StopImmediatePropagation();
            });
        spCtrl->AddEventListener(spListener);
        PageCall("closeMe", {});
        EXPECT_EQ(nCloseEvents, 1);
        EXPECT_EQ(MessagesOf(Ctrl::ZRM_KTVPOKERLIB_BALANCE_REFRESH_REQUEST).size(),
                  eType == Ctrl::VIEW_TYPE_OPERATOR_PAGE ? 1u : 0u);
        m_pStage->RemoveChild(spCtrl.get(), false);
    }
}

TEST_F(OperatorWebViewCtrlTest, CookiesSetBeforeTheBrowserAreAppliedInOrderAndDeletionsAreRefused)
{
    auto spCtrl = std::dynamic_pointer_cast<Ctrl>(Ctrl::Create());
    m_pStage->AddChild(spCtrl, false);
    spCtrl->Layout(0, 0, 320, 200);
    EXPECT_TRUE(spCtrl->SetCookie("https://a.example/", "one=1"));
    EXPECT_FALSE(spCtrl->DeleteCookie("https://a.example/", "one"));
    EXPECT_TRUE(spCtrl->SetCookie("https://b.example/", "two=2"));
    spCtrl->ExecuteJavaScript("lost()");
    spCtrl->SetUrl(CTRL_PAGE);
    spCtrl->CreateView();
    Pump();
    Pump();
    std::vector<std::string> vecCookies;
    for (const auto& call : m_engine->m_backend.CookieCalls())
        vecCookies.push_back(call.strOp + " " + call.strUrl + " " + call.cookie.name.ToString());
    EXPECT_EQ(vecCookies, (std::vector<std::string>{"SetCookie https://a.example/ one", "SetCookie https://b.example/ two"}));
    for (const std::string& strScript : Calls("ExecuteJavaScript"))
        EXPECT_EQ(strScript.find("lost()"), std::string::npos);
    EXPECT_TRUE(spCtrl->DeleteCookie("https://a.example/", "one"));
    Pump();
    EXPECT_EQ(m_engine->m_backend.CookieCalls().back().strOp, "DeleteCookies");
}

TEST_F(OperatorWebViewCtrlTest, APageOfAnotherOriginReachesNothing)
{
    auto spCtrl = MakeCtrl(WHITELIST, Ctrl::VIEW_TYPE_LOGIN_PAGE);
    spCtrl->OnJSCallbackKetraPokerSetStoredData("k", "mine");
    // The operator's other configured host may call; a page elsewhere may not.
    ASSERT_TRUE(m_engine->LastBrowser()->Navigate("main", "https://auth.operator.example/login"));
    HandleJSMessage(113192, "");
    EXPECT_EQ(MessagesOf(113192).size(), 1u);
    ASSERT_TRUE(m_engine->LastBrowser()->Navigate("main", "https://evil.example/page"));
    m_spRecorder->Clear();
    HandleJSMessage(113192, "");
    HandleJSMessage(113193, R"({"block": true})");
    PageCall("ketraPokerSetStoredData", {S("k"), S("theirs")});
    PageCall("ketraPokerLoginWithTicket", {S("STOLEN")});
    PageCall("ketraJSCallUpdateBalanceNotify", {});
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(spCtrl->OnJSCallbackKetraPokerGetStoredData("k"), "mine");
}

TEST_F(OperatorWebViewCtrlTest, TheLastLoadedPageIsTheMainFramesAndCommandsWaitForTheBrowser)
{
    auto spCtrl = MakeCtrl("{}");
    EXPECT_EQ(std::string(spCtrl->GetLastLoadedPageURL()), CTRL_PAGE);
    m_engine->LastBrowser()->EmitLoadEnd("child", 200);
    EXPECT_EQ(std::string(spCtrl->GetLastLoadedPageURL()), CTRL_PAGE);
    m_engine->m_backend.ClearCalls();
    spCtrl->ActivateAutoLoginFromBiometric("data", "ignored");
    spCtrl->ExecuteJavaScript("ran()");
    EXPECT_TRUE(Calls("ExecuteJavaScript").empty()) << "queued for the next pump";
    Pump();
    const auto scripts = Calls("ExecuteJavaScript");
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_NE(scripts[0].find(Ctrl::AUTO_LOGIN_EVENT), std::string::npos);
    EXPECT_NE(scripts[0].find("data"), std::string::npos);
    EXPECT_EQ(scripts[0].find("ignored"), std::string::npos);
    EXPECT_EQ(scripts[1], "ran()");
}

TEST_F(OperatorWebViewCtrlTest, TheSignOutCommandLetsThePageGoAfterTheWindowsDriverWent)
{
    const struct {
        const char* pszEnd;
        bool bServiceGoes;
    } rows[] = {
        {"the pump runs the command", false},
        {"the service goes with the command still queued", true},
    };
    for (const auto& row : rows) {
        // A window of its own, drawn only here: the root window's threads never see the control.
        auto upWindow = std::make_unique<ktvpokertest::CPayloadRecordingWindow>();
        auto spStage = std::make_shared<libzarn::CStage>(upWindow.get());
        auto upDriver = std::make_unique<ktvpokertest::CPageTextureDriver>();
        std::weak_ptr<Ctrl> wpCtrl;
        {
            auto spCtrl = std::dynamic_pointer_cast<Ctrl>(Ctrl::CreateWithInit(Json("{}")));
            ASSERT_NE(spCtrl, nullptr);
            spStage->AddChild(spCtrl, false);
            spCtrl->Layout(0, 0, 320, 200);
            spCtrl->SetUrl(CTRL_PAGE);
            spCtrl->CreateView();
            Pump();
            ASSERT_TRUE(spCtrl->IsViewCreated()) << row.pszEnd;
            const std::vector<uint8_t> vecPixels(size_t(320) * 200 * 4, 0x7f);
            m_engine->LastBrowser()->EmitPaint(KetraGaming::PET_VIEW, vecPixels.data(), 320, 200);
            libzarn::CRenderSupport support(upDriver.get());
            spCtrl->Render(&support, 1.0f);
            ASSERT_EQ(upDriver->nCreated, 1) << row.pszEnd << ": the page is drawn";
            spCtrl->SetCookieThenDestroyView("https://auth.operator.example/account", "vexord_web=deleted");
            spStage->RemoveChild(spCtrl, false);
            wpCtrl = spCtrl;
        }
        ASSERT_FALSE(wpCtrl.expired()) << row.pszEnd << ": the queued sign-out holds the control";
        spStage.reset();
        upDriver.reset();
        upWindow.reset();
        if (row.bServiceGoes)
            m_engine.reset();
        else
            Pump();
        EXPECT_TRUE(wpCtrl.expired()) << row.pszEnd;
        if (!m_engine)
            m_engine.emplace();
    }
}

} // namespace
