// The browser client's input injection, edit shortcuts and cookies on the scripted backend: the mouse table with
// remembered buttons, wheel deltas, the key table and its modifiers, the Command shortcuts, cookie text parsing,
// the framework's cookie store calls and the bounded response cookie cache.

#include <gtest/gtest.h>

#include "support/CRecordingBrowserListener.h"
#include "webengine/platform/CKetraCEFBrowserClientImpl.h"

namespace KetraGaming::CEFBrowser {
namespace {

using test::CRecordingBrowserListener;

CKtvVariant Msg(int nMessage, std::initializer_list<std::pair<const char*, CKtvVariant>> extra = {})
{
    CKtvVariant var;
    var.AddToMap("message", nMessage);
    var.AddToMap("shift", false);
    var.AddToMap("ctrl", false);
    var.AddToMap("alt", false);
    var.AddToMap("cmd", false);
    for (const auto& [pszKey, value] : extra)
        var.AddToMap(pszKey, value);
    return var;
}

class BrowserInputTest : public ::testing::Test {
protected:
    CRecordingBrowserListener listener;
    scripted::CBackend backend;
    CefRefPtr<CKetraCEFBrowserClientImpl> spClient = new CKetraCEFBrowserClientImpl(&listener, 640, 480);
    CefRefPtr<scripted::CScriptedBrowser> spBrowser;

    void SetUp() override
    {
        spBrowser = backend.CreateBrowser(spClient, "https://page.test/");
        backend.ClearCalls();
    }
    // The numbers of the one call of the operation since the last look.
    std::vector<std::vector<int>> Take(const std::string& strOp)
    {
        std::vector<std::vector<int>> vecNumbers;
        for (const auto& call : backend.CallsOf(strOp))
            vecNumbers.push_back(call.vecNumbers);
        backend.ClearCalls();
        return vecNumbers;
    }
};

TEST_F(BrowserInputTest, ClicksPickButtonAndDirectionAndMovesCarryTheButtonsHeld)
{
    struct SCase {
        int nMessage;
        int nButton;
        int nUp;
        int nButtonFlags; // of a move that follows
    };
    const SCase cases[] = {
        {513, MBT_LEFT, 0, 16},   {514, MBT_LEFT, 1, 0},    {516, MBT_RIGHT, 0, 64}, {519, MBT_MIDDLE, 0, 96},
        {517, MBT_RIGHT, 1, 32},  {515, MBT_LEFT, 1, 32},   {520, MBT_MIDDLE, 1, 0}, {999, MBT_LEFT, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nMessage);
        spClient->SendMouseClickEvent(3, 4, Msg(c.nMessage));
        const auto clicks = Take("SendMouseClickEvent");
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0], (std::vector<int>{3, 4, c.nButtonFlags, c.nButton, c.nUp, 1}));
        spClient->SendMouseMoveEvent(5, 6, Msg(512));
        const auto moves = Take("SendMouseMoveEvent");
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0], (std::vector<int>{5, 6, c.nButtonFlags, 0}));
    }
}

TEST_F(BrowserInputTest, ButtonKeysReplaceTheRememberedStatesAndModifiersAreAdded)
{
    spClient->SendMouseClickEvent(0, 0, Msg(513));
    spClient->SendMouseMoveEvent(1, 1, Msg(512, {{"lbutton", false}}));
    spClient->SendMouseMoveEvent(2, 2, Msg(512));
    spClient->SendMouseMoveEvent(3, 3, Msg(675, {{"shift", true}, {"ctrl", true}, {"alt", true}, {"cmd", true},
                                                 {"rbutton", true}}));
    const auto moves = Take("SendMouseMoveEvent");
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0], (std::vector<int>{1, 1, 0, 0})) << "lbutton false clears the held left button";
    EXPECT_EQ(moves[1], (std::vector<int>{2, 2, 0, 0}));
    EXPECT_EQ(moves[2], (std::vector<int>{3, 3, 2 | 4 | 8 | 128 | 64, 1})) << "675 is a mouse leave";
}

TEST_F(BrowserInputTest, WheelDeltasPassUnchangedWithTheHorizontalOneOptional)
{
    spClient->SendMouseWheelEvent(7, 8, Msg(522, {{"delta", -120}}));
    spClient->SendMouseWheelEvent(7, 8, Msg(522, {{"delta", 3}, {"deltaX", -5}}));
    EXPECT_EQ(Take("SendMouseWheelEvent"),
              (std::vector<std::vector<int>>{{7, 8, 0, 0, -120}, {7, 8, 0, -5, 3}}));
}

TEST_F(BrowserInputTest, KeysFollowTheTable)
{
    struct SCase {
        const char* pszName;
        CKtvVariant var;
        bool bSent;
        std::vector<int> vecNumbers; // type, modifiers, windows, native, char, unmodified, system, editable
    };
    const SCase cases[] = {
        {"key down", Msg(256, {{"key", 65}, {"char", 97}, {"ctrl", true}, {"alt", true}}), true,
         {KEYEVENT_KEYDOWN, 4 | 8, 65, 65, 97, 97, 0, 0}},
        {"character drops control and alt", Msg(258, {{"key", 65}, {"char", 97}, {"ctrl", true}, {"alt", true},
                                                       {"shift", true}}),
         true, {KEYEVENT_CHAR, 2, 65, 65, 97, 97, 0, 0}},
        {"key up is dropped", Msg(257, {{"key", 65}}), false, {}},
        {"other numbers are raw key downs", Msg(260, {{"key", 13}, {"nativeKey", 36}, {"numlock", true},
                                                      {"capslock", true}}),
         true, {KEYEVENT_RAWKEYDOWN, 256 | 1, 13, 36, 0, 0, 0, 0}},
        {"a character past 16 bits keeps its low bits", Msg(258, {{"char", 0x1F600}}), true,
         {KEYEVENT_CHAR, 0, 0, 0, 0xF600, 0xF600, 0, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        spClient->SendKeyEvent(c.var);
        const auto keys = Take("SendKeyEvent");
        ASSERT_EQ(keys.size(), c.bSent ? 1u : 0u);
        if (c.bSent) {
            EXPECT_EQ(keys[0], c.vecNumbers);
        }
    }
}

TEST_F(BrowserInputTest, CommandShortcutsEditTheFocusedFrameAndNeverReachThePage)
{
    struct SCase {
        int nKey;
        bool bShift;
        bool bCmd;
        const char* pszCommand; // null: the page gets the key
    };
    const SCase cases[] = {
        {'A', false, true, "SelectAll"}, {'C', false, true, "Copy"}, {'V', false, true, "Paste"},
        {'X', false, true, "Cut"},       {'Z', false, true, "Undo"}, {'Z', true, true, "Redo"},
        {'B', false, true, nullptr},     {'C', false, false, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nKey);
        spClient->SendKeyEvent(Msg(260, {{"key", c.nKey}, {"shift", c.bShift}, {"cmd", c.bCmd}, {"ctrl", !c.bCmd}}));
        if (c.pszCommand) {
            ASSERT_EQ(backend.CallsOf(c.pszCommand).size(), 1u);
            EXPECT_EQ(backend.CallsOf(c.pszCommand)[0].strFrame, "main");
            EXPECT_TRUE(backend.CallsOf("PageKey").empty());
        } else {
            EXPECT_EQ(backend.CallsOf("PageKey").size(), 1u);
        }
        backend.ClearCalls();
    }
    // A key down that is not raw, or no focused frame: the page gets it.
    spClient->SendKeyEvent(Msg(256, {{"key", 'C'}, {"cmd", true}}));
    spBrowser->SetFocusedFrame("");
    spClient->SendKeyEvent(Msg(260, {{"key", 'C'}, {"cmd", true}}));
    EXPECT_TRUE(backend.CallsOf("Copy").empty());
    EXPECT_EQ(backend.CallsOf("PageKey").size(), 2u);
}

TEST_F(BrowserInputTest, NoInputWithoutABrowserAndOddMapsReadAsFalseOrZero)
{
    CefRefPtr<CKetraCEFBrowserClientImpl> spLonely = new CKetraCEFBrowserClientImpl(nullptr, 1, 1);
    spLonely->SendMouseClickEvent(1, 1, Msg(513));
    spLonely->SendKeyEvent(Msg(256));
    EXPECT_TRUE(backend.Calls().empty());

    CKtvVariant odd;
    odd.AddToMap("message", "513");
    odd.AddToMap("shift", CKtvVariant(CKtvVariant::VariantVector{}));
    odd.AddToMap("delta", 1e300);
    spClient->SendMouseWheelEvent(-2147483647 - 1, 2147483647, odd);
    spClient->SendMouseClickEvent(0, 0, CKtvVariant());
    EXPECT_EQ(Take("SendMouseWheelEvent"), (std::vector<std::vector<int>>{{-2147483647 - 1, 2147483647, 0, 0,
                                                                           2147483647}}));
}

TEST(KetraCEFCookieText, ParsingFollowsTheAttributeRules)
{
    struct SCase {
        const char* pszText;
        const char* pszName;
        const char* pszValue;
        const char* pszPath;
        bool bSecure;
        bool bHttpOnly;
        cef_cookie_same_site_t eSameSite;
    };
    const SCase cases[] = {
        {"a=1; Max-Age=60", "a", "1", "", false, false, CEF_COOKIE_SAME_SITE_UNSPECIFIED},
        {"SID=x; path=/", "sid", "x", "/", false, false, CEF_COOKIE_SAME_SITE_UNSPECIFIED},
        {"x=1; SameSite=Lax", "x", "1", "", false, false, CEF_COOKIE_SAME_SITE_LAX_MODE},
        {"vexord_web=deleted; Path=/; Secure; HttpOnly; SameSite=None", "vexord_web", "deleted", "/", true, true,
         CEF_COOKIE_SAME_SITE_NO_RESTRICTION},
        {"a=1; SameSite=STRICT; expires=Thu, 01 Jan 1970", "a", "1", "", false, false,
         CEF_COOKIE_SAME_SITE_STRICT_MODE},
        {"a=1; SameSite=odd; b=2", "b", "2", "", false, false, CEF_COOKIE_SAME_SITE_UNSPECIFIED},
        {"  Path  ;Secure", "", "", "", true, false, CEF_COOKIE_SAME_SITE_UNSPECIFIED},
        {"a=b=c", "a", "b", "", false, false, CEF_COOKIE_SAME_SITE_UNSPECIFIED},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszText);
        const CefCookie cookie = CKetraCEFBrowserClientImpl::ParseCookieText(c.pszText);
        EXPECT_EQ(cookie.name.ToString(), c.pszName);
        EXPECT_EQ(cookie.value.ToString(), c.pszValue);
        EXPECT_EQ(cookie.path.ToString(), c.pszPath);
        EXPECT_EQ(cookie.secure, c.bSecure);
        EXPECT_EQ(cookie.httponly, c.bHttpOnly);
        EXPECT_EQ(cookie.same_site, c.eSameSite);
        EXPECT_TRUE(cookie.domain.empty());
        EXPECT_FALSE(cookie.has_expires);
        EXPECT_EQ(cookie.creation.val, 0);
        EXPECT_EQ(cookie.priority, CEF_COOKIE_PRIORITY_MEDIUM);
    }
}

TEST_F(BrowserInputTest, CookiesGoToTheGlobalStoreWithoutCallbacksAndTheCacheAnswersFindCookie)
{
    EXPECT_FALSE(spClient->SetCookie("https://page.test/", "")) << "no part at all: no call";
    EXPECT_TRUE(backend.CookieCalls().empty());
    EXPECT_TRUE(spClient->SetCookie("https://page.test/", "a=1"));
    backend.SetCookieAnswer(false);
    EXPECT_FALSE(spClient->SetCookie("https://page.test/", "b=2")) << "the store's answer";
    EXPECT_TRUE(spClient->DeleteCookie("https://page.test/", "a"));
    const auto& calls = backend.CookieCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].strOp, "SetCookie");
    EXPECT_EQ(calls[0].strUrl, "https://page.test/");
    EXPECT_EQ(calls[0].cookie.name.ToString(), "a");
    EXPECT_FALSE(calls[0].bHadCallback);
    EXPECT_EQ(calls[2].strOp, "DeleteCookies");
    EXPECT_EQ(calls[2].cookie.name.ToString(), "a");
    EXPECT_FALSE(calls[2].bHadCallback);

    spBrowser->EmitResourceResponse("https://page.test/x", 200,
                                    {{"set-cookie", "t=abc"}, {"set-cookie", "u=1; Path=/"}, {"Set-Cookie", "v=2;"},
                                     {"set-cookie", "w=a=b; x"}, {"set-cookie", "y=; x"}, {"set-cookie", "u=2;"}});
    TKtvString<char> strValue = "untouched";
    EXPECT_FALSE(spClient->FindCookie("t", strValue)) << "no semicolon: not cached";
    EXPECT_EQ(strValue, "untouched");
    EXPECT_FALSE(spClient->FindCookie("v", strValue)) << "only the lower-case header name";
    EXPECT_FALSE(spClient->FindCookie("w", strValue)) << "a value with '=' is not the simple form";
    EXPECT_FALSE(spClient->FindCookie("y", strValue)) << "an empty value is not cached";
    EXPECT_TRUE(spClient->FindCookie("u", strValue));
    EXPECT_EQ(strValue, "2") << "the last value seen";
    EXPECT_FALSE(spClient->FindCookie("U", strValue)) << "looked up exactly";
    spClient->DeleteCookie("https://page.test/", "u");
    EXPECT_TRUE(spClient->FindCookie("u", strValue)) << "deleting leaves the cache";
}

TEST_F(BrowserInputTest, TheResponseCookieCacheKeepsTheNewestNames)
{
    const size_t nMax = CKetraCEFBrowserClientImpl::kMaxCachedCookies;
    for (size_t i = 0; i <= nMax; ++i)
        spBrowser->EmitResourceResponse("https://page.test/", 200,
                                        {{"set-cookie", "c" + std::to_string(i) + "=" + std::to_string(i) + ";"}});
    // A name seen again keeps its place and takes the new value.
    spBrowser->EmitResourceResponse("https://page.test/", 200, {{"set-cookie", "c1=again;"}});
    TKtvString<char> strValue;
    EXPECT_FALSE(spClient->FindCookie("c0", strValue)) << "the oldest name went";
    EXPECT_TRUE(spClient->FindCookie("c1", strValue));
    EXPECT_EQ(strValue, "again");
    EXPECT_TRUE(spClient->FindCookie("c" + std::to_string(nMax), strValue));
}

} // namespace
} // namespace KetraGaming::CEFBrowser
