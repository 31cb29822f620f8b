/*
 * Exercises the poker application object through a small subclass with a fixed version. The tests
 * cover how start-up text becomes a parameter map, how the client id is built and kept, the
 * default getters and configuration values, and the shader library's registration. Each test that
 * needs an application creates it on the stack, so it is gone when the test ends; the last test
 * depends on that when it expects no application object.
 */
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/platform/metal/shaders/ApplicationShaderLibraries.h"
#include "pokerlib/app/CKtvPokerLibApp.h"

using ktvpokerlib::CKtvPokerLibApp;

namespace {

// Replaces the launch step with a plain success and supplies the version from a member, which lets
// a test change the version between two calls.
class CTestPokerApp : public CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void GetAppVersion(TKtvString<char>& out) override { out = m_strTestVersion; }
    TKtvString<char> m_strTestVersion = "7.3.1";
};

struct SStartupCase {
    // The expected entries must be listed in name order, because they are compared as a vector
    // with the map's own iteration order. An empty list also means that parsing must return false.
    const char* pszText;
    std::vector<std::pair<std::string, std::string>> vecEntries;
};

TEST(KtvPokerLibAppTest, StartupParametersComeFromTheFirstWordWithPairs)
{
    // Words are separated by spaces, and the first one that yields a pair supplies everything:
    // "first second=2 third=3" gives only second. Within a word, a pair is dropped if its value is
    // empty, it has two equals signs, or it holds a malformed escape or a zero byte. An empty name
    // is kept, and of two equal names the later value wins. Decoding once turns "%2541" into
    // "%41", not into "A".
    const SStartupCase aCases[] = {
        {"targetLobbyPage=cashGame&brand=x", {{"brand", "x"}, {"targetLobbyPage", "cashGame"}}},
        {"first second=2 third=3", {{"second", "2"}}},
        {"a=&b", {}},
        {"", {}},
        {"a=1&a=2", {{"a", "2"}}},
        {"=v", {{"", "v"}}},
        {"x=1=2&y=2", {{"y", "2"}}},
        {"ketrapoker://open?x  k=v", {{"k", "v"}}},
        {"a&&b=c&", {{"b", "c"}}},
        // Names and values are decoded once, after the split.
        {"ticket=T%3D%3D&brand=a%20b%26c", {{"brand", "a b&c"}, {"ticket", "T=="}}},
        {"ticket=%2541", {{"ticket", "%41"}}},
        {"ticket=%zz&b=%4", {}},
        {"t%00=1&u=%00", {}},
    };
    for (const SStartupCase& c : aCases) {
        SCOPED_TRACE(c.pszText);
        CTestPokerApp app;
        app.SetAppStartupParameters(c.pszText);
        EXPECT_EQ(app.ParseAppStartupParameters(), !c.vecEntries.empty());
        // The result has to be a map even when nothing was parsed, and the loop below reads it as
        // one.
        ASSERT_EQ(app.m_varAppStartupParameters.GetType(), CKtvVariant::Type::MAP);
        std::vector<std::pair<std::string, std::string>> vecGot;
        for (const auto& [strName, spValue] : app.m_varAppStartupParameters.AsMap())
            vecGot.emplace_back(strName, spValue->AsString());
        EXPECT_EQ(vecGot, c.vecEntries);
    }
}

// Any page can open a link of the scheme: a link's text is read by the link service, and never supplies a start-up
// parameter, so no link can log the client in with a ticket of the page's choosing. Pairs from a shell or a launcher
// beside a link still count.
TEST(KtvPokerLibAppTest, ALinkNeverSuppliesStartupParameters)
{
    // The last two rows show where a colon matters: before the equals sign it rules the word out,
    // as in "a:b=1", but inside the value it is ordinary text, as in "b=1:2". A mixed-case scheme
    // is rejected as well, and a skipped link does not stop a later word from being used.
    const SStartupCase aCases[] = {
        {"ketrapoker://lobby?tab=news&ticket=T", {}},
        {"ketrapoker://lobby?tab=news%26ticket%3DT", {}},
        {"ketrapoker:ticket=T", {}},
        {"KetraPoker://lobby?ticket=T https://x/?ticket=U", {}},
        {"ketrapoker://lobby?ticket=T ticket=U", {{"ticket", "U"}}},
        {"ticket=T1 ketrapoker://lobby?ticket=T2", {{"ticket", "T1"}}},
        {"a:b=1", {}},
        {"b=1:2", {{"b", "1:2"}}},
    };
    for (const SStartupCase& c : aCases) {
        SCOPED_TRACE(c.pszText);
        CTestPokerApp app;
        app.SetAppStartupParameters(c.pszText);
        EXPECT_EQ(app.ParseAppStartupParameters(), !c.vecEntries.empty());
        std::vector<std::pair<std::string, std::string>> vecGot;
        for (const auto& [strName, spValue] : app.m_varAppStartupParameters.AsMap())
            vecGot.emplace_back(strName, spValue->AsString());
        EXPECT_EQ(vecGot, c.vecEntries);
    }
}

TEST(KtvPokerLibAppTest, ReparsingStartsFromAnEmptyMap)
{
    CTestPokerApp app;
    app.SetAppStartupParameters("a=1");
    // This parse must succeed first, otherwise the empty map at the end would not show that the
    // old entry was removed.
    EXPECT_TRUE(app.ParseAppStartupParameters());
    app.SetAppStartupParameters("");
    EXPECT_FALSE(app.ParseAppStartupParameters());
    EXPECT_EQ(app.m_varAppStartupParameters.GetSize(), 0u);
}

TEST(KtvPokerLibAppTest, TheClientIdIsBuiltOnceFromTheFirstCall)
{
    {
        CTestPokerApp app;
        EXPECT_EQ(app.GetClientId(""), "ketrapoker_desktop-mac_7.3.1");
        // Neither the new version nor the other partner name may alter the id, because the first
        // call has fixed it.
        app.m_strTestVersion = "8.0";
        EXPECT_EQ(app.GetClientId("other"), "ketrapoker_desktop-mac_7.3.1");
    }
    // The first application has left its block by now, so this one starts without an id and takes
    // its prefix from the name it is given.
    CTestPokerApp partnered;
    EXPECT_EQ(partnered.GetClientId("pellor"), "pellor_desktop-mac_7.3.1");
    EXPECT_EQ(partnered.GetClientId(""), "pellor_desktop-mac_7.3.1");
}

TEST(KtvPokerLibAppTest, TwoFirstCallsOfTheClientIdAgree)
{
    CTestPokerApp app;
    // Sized before the threads start, so each thread writes to its own element and the vector
    // never reallocates under them.
    std::vector<TKtvString<char>> vecIds(8);
    std::vector<std::thread> vecThreads;
    for (size_t i = 0; i < vecIds.size(); ++i)
        vecThreads.emplace_back([&, i] { vecIds[i] = app.GetClientId(""); });
    // All threads are joined before the ids are read, which makes reading them without a lock
    // valid.
    for (std::thread& thread : vecThreads)
        thread.join();
    for (const TKtvString<char>& strId : vecIds)
        EXPECT_EQ(strId, "ketrapoker_desktop-mac_7.3.1");
}

TEST(KtvPokerLibAppTest, GettersAndConfigurationValues)
{
    CTestPokerApp app;
    EXPECT_EQ(CKtvPokerLibApp::GetPokerLibApp(), &app);
    EXPECT_EQ(app.GetChannel(), "desktop");
    EXPECT_EQ(app.GetAppUIViewType(), 0);
    EXPECT_EQ(app.GetLogger(), nullptr);
    EXPECT_FALSE(app.IsAppInstalledFromOfficialMarketLocation());
    EXPECT_TRUE(app.GetAppPartnerId().empty());
    EXPECT_TRUE(app.GetAppDefaultLanguage().empty());
    app.SetAppDefaultLanguage("de_DE");
    EXPECT_EQ(app.GetAppDefaultLanguage(), "de_DE");
    // There is no map until the first value is added. Adding the same name again replaces the
    // value, so the size stays 1 and the later true is read back.
    EXPECT_EQ(app.GetConfigValues().GetType(), CKtvVariant::Type::NONE);
    app.AddConfigValue("BRAND_USES_MORVANE", CKtvVariant(false));
    app.AddConfigValue("BRAND_USES_MORVANE", CKtvVariant(true));
    ASSERT_EQ(app.GetConfigValues().GetSize(), 1u);
    EXPECT_TRUE(app.GetConfigValues().GetFromMap("BRAND_USES_MORVANE")->AsBool());
}

TEST(KtvPokerLibAppTest, TheLibrarysShaderLibraryIsRegisteredOnce)
{
    CTestPokerApp app;
    // Already registered by the constructor, so a second registration under the name is refused.
    EXPECT_FALSE(libzarn::metalshaders::RegisterApplicationShaderLibrary(CKtvPokerLibApp::SHADER_LIBRARY_NAME));
    EXPECT_FALSE(libzarn::metalshaders::RegisterApplicationShaderLibrary(""));
}

TEST(KtvPokerLibAppTest, NoApplicationObjectMeansNoPokerApp)
{
    // When run after the other tests in one process, this also requires a destroyed application to
    // have withdrawn its pointer.
    EXPECT_EQ(CKtvPokerLibApp::GetPokerLibApp(), nullptr);
}

} // namespace
