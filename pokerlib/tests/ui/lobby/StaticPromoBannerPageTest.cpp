// The static banner page on the headless framework: what Create refuses, the image chosen per orientation from
// the configuration or the active theme, a theme change without a new showing, the root built once and hidden
// and shown with the page, a page without its definition, and a loading that ends while the page is hidden.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/render/IVideoDriver.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/support/CFakeThemeService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/lobby/CLobbySingleStaticPromoBannerPage.h"

using ktvpokerlib::CLobbySingleStaticPromoBannerPage;
using ktvpokertest::CViewHarnessModule;

namespace {

// SetUp registers its textures under this name and TearDown removes them by it, so a texture added
// for a new test belongs in the same group.
constexpr const char* STATIC_PAGE_GROUP = "static_page_test";

// The key is the page's prefix "banner" followed by the orientation, and only a landscape entry
// exists, so the tests depend on the harness running in landscape. The child's id carries the same
// prefix, and Texture() looks it up by that id.
constexpr const char* STATIC_PAGE_DEFINITIONS = R"({"bannerLandscape": {"type": "group", "id": "banner", "width": 100,
    "height": 40, "children": [{"type": "image", "id": "bannerImageBackground", "width": 100, "height": 40}]}})";

// The page's messages as the carousel hands them on, on the harness's message thread.
class CPageHandler : public libzarn::IWindowMessageCallback {
public:
    // Keeps a plain reference and owns nothing, so the page has to outlive the handler's use:
    // TearDown releases m_spHandler before m_upPage.
    explicit CPageHandler(CLobbySingleStaticPromoBannerPage& page) : m_page(page) {}
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override
    {
        return m_page.OnMessage(pSender, nMessageId, payload);
    }

private:
    CLobbySingleStaticPromoBannerPage& m_page;
};

// Gives each test a parent container, one set of definitions and three registered textures, with
// the fake theme service as the only service the query answers. Tests call MakePage first, then
// drive the page through Show and OnMessage, and read the outcome back with Texture(). Two of them
// need more than that: one runs SetUp and TearDown itself for each case, and one registers
// m_spHandler.
class StaticPromoBannerPageTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The lambda captures the fixture, so TearDown has to uninstall it with Reset before the
        // fixture is destroyed. The cast to the interface matters because the caller gets a void
        // pointer: it must hold the address of the interface part, which can differ from that of
        // the whole fake.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvAppGlobalThemeService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvAppGlobalThemeService*>(&m_theme);
            return true;
        });
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_spParent = m_upHarness->Build(R"({"type": "framelayout", "id": "parent", "width": 200, "height": 100})");
        ASSERT_TRUE(m_spParent);
        m_definitions = CViewHarnessModule::Definitions(STATIC_PAGE_DEFINITIONS);
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        ASSERT_TRUE(pDriver);
        // Four by four pixels of four bytes make 64 bytes, all 0xFF. The content is irrelevant
        // because the tests compare texture names. What counts is that these three ids are already
        // registered, so a page naming one of them has nothing to load.
        std::vector<unsigned char> pixels(4 * 4 * 4, 0xFF);
        for (const char* pszId : {"bgPortrait", "bgLandscape", "bgTheme"}) {
            libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->AddTexture(
                pszId, pDriver->AddTexture(pixels.data(), 4, 4, libzarn::ECF_A8R8G8B8, false, false, false, false),
                STATIC_PAGE_GROUP);
        }
    }
    void TearDown() override
    {
        // The page goes before the harness, since its root hangs in the tree that the harness
        // built.
        m_spHandler.reset();
        m_upPage.reset();
        m_upHarness.reset();
        EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(STATIC_PAGE_GROUP, false));
        CKtvPokerLibApplicationFactory::Reset();
    }

    // Create comes last because it judges the creation parameters set before it. A refused page
    // stays in m_upPage until the next call replaces it. The root does not exist yet after a
    // successful Create; the first Show builds it.
    bool MakePage(const std::string& strCreation)
    {
        m_upPage = std::make_unique<CLobbySingleStaticPromoBannerPage>();
        m_upPage->SetCreationParams(CViewHarnessModule::DefinitionValue(strCreation));
        m_upPage->SetParentContainer(m_spParent);
        return m_upPage->Create(m_spParent, &m_definitions);
    }
    std::string Texture()
    {
        libzarn::IDisplayObject* pRoot = m_upPage->GetPageContainerDispObject();
        std::shared_ptr<libzarn::IDisplayObject> spImage = m_upHarness->Find("bannerImageBackground");
        if (!pRoot || !spImage)
            return "<none>";
        std::string strName;
        static_cast<libzarn::IImage*>(spImage->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
            ->GetTextureName(strName);
        return strName;
    }

    // Declared first and therefore destroyed last, so the service that the page asks outlives the
    // page and the harness.
    ktvpokertest::CFakeThemeService m_theme;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<libzarn::IDisplayObject> m_spParent;
    CKtvObject m_definitions;
    std::unique_ptr<CLobbySingleStaticPromoBannerPage> m_upPage;
    std::shared_ptr<CPageHandler> m_spHandler;
};

// The prefix must be a non-empty string and the configuration a map. An empty map is enough, while
// a list, a number as prefix or a missing key is refused.
TEST_F(StaticPromoBannerPageTest, CreateNeedsThePrefixAndAConfigurationMap)
{
    struct SCase {
        const char* pszCreation;
        bool bExpected;
    } const cases[] = {
        {R"({"pageContainerDefPrefix": "banner", "configuration": {}})", true},
        {R"({"pageContainerDefPrefix": "", "configuration": {}})", false},
        {R"({"configuration": {}})", false},
        {R"({"pageContainerDefPrefix": "banner"})", false},
        {R"({"pageContainerDefPrefix": "banner", "configuration": [1]})", false},
        {R"({"pageContainerDefPrefix": 3, "configuration": {}})", false},
        {R"(5)", false},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(MakePage(test.pszCreation), test.bExpected) << test.pszCreation;
    // The loop ended with a refused page, so a good one is made again before the second Create is
    // tried on it.
    ASSERT_TRUE(MakePage(cases[0].pszCreation));
    EXPECT_FALSE(m_upPage->Create(m_spParent, &m_definitions)) << "created once";
    EXPECT_TRUE(m_upPage->GetPageTitle().empty());
}

// In landscape the second entry of the list is used, and a single entry serves both orientations.
// With bgPortrait and bgLandscape configured the result is bgLandscape; with bgPortrait alone it
// is bgPortrait. A non-empty list from the theme takes the place of the whole configured list.
TEST_F(StaticPromoBannerPageTest, TheImageIsTheOrientationsEntryOrTheThemesReplacement)
{
    struct SCase {
        const char* pszWhat;
        const char* pszTextures;
        const char* pszTheme;
        const char* pszExpected;
    } const cases[] = {
        {"one entry serves landscape", R"([{"id": "bgPortrait"}])", nullptr, "bgPortrait"},
        {"the second entry is landscape", R"([{"id": "bgPortrait"}, {"id": "bgLandscape"}])", nullptr, "bgLandscape"},
        {"the theme replaces the configuration", R"([{"id": "bgPortrait"}])", R"([{"id": "bgTheme"}])", "bgTheme"},
        {"an empty theme list does not", R"([{"id": "bgPortrait"}])", "[]", "bgPortrait"},
        {"an entry without id shows nothing", R"([{"file": "x.png"}, {"file": "y.png"}])", nullptr, ""},
        {"no textures", "[]", nullptr, ""},
    };
    for (const SCase& test : cases) {
        // Each case gets its own harness and page. The test framework has already run SetUp once
        // and will run TearDown once more after the loop, so both have to bear being repeated.
        SetUp();
        // The theme service is a fixture member that SetUp leaves alone, so the property of the
        // previous case has to be cleared here.
        m_theme.m_properties = CKtvVariant();
        // A null theme leaves the property absent, whereas "[]" stores an empty list; both must
        // fall back to the configuration.
        if (test.pszTheme)
            m_theme.m_properties.AddToMap(CLobbySingleStaticPromoBannerPage::DEFAULT_THEME_PROPERTY,
                                          CViewHarnessModule::DefinitionValue(test.pszTheme));
        ASSERT_TRUE(MakePage(std::string(R"({"pageContainerDefPrefix": "banner", "configuration": {"backgroundTexture": )") +
                             test.pszTextures + "}}"))
            << test.pszWhat;
        EXPECT_TRUE(m_upPage->Show(true)) << test.pszWhat;
        EXPECT_EQ(Texture(), test.pszExpected) << test.pszWhat;
        // Either the texture is registered already or the entry has no id to load, so no case may
        // leave a loading open.
        EXPECT_FALSE(m_upPage->IsLoadingInProgress()) << test.pszWhat;
        TearDown();
    }
}

TEST_F(StaticPromoBannerPageTest, AThemeActivationSwitchesTheImageWithoutANewShowing)
{
    // "themePropertyName" makes the page read "mine" instead of the default property. The theme
    // has no such property at the first showing, hence the configured bgPortrait.
    ASSERT_TRUE(MakePage(R"({"pageContainerDefPrefix": "banner", "configuration": {"themePropertyName": "mine",
                                "backgroundTexture": [{"id": "bgPortrait"}]}})"));
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_EQ(Texture(), "bgPortrait");
    m_theme.m_properties.AddToMap("mine", CViewHarnessModule::DefinitionValue(R"([{"id": "bgTheme"}])"));
    // The page acts on the activation but passes it on, so that other receivers get it too.
    EXPECT_EQ(m_upPage->OnMessage(nullptr, ktvpokerlib::IKtvAppGlobalThemeService::ZRM_KTVPOKERLIB_APP_THEME_ACTIVATED,
                                  CKtvVariant()),
              libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON);
    EXPECT_EQ(Texture(), "bgTheme");
}

// The page switch shows and hides pages on the render thread, under the stage's lock, while the page's messages
// arrive on the message thread: the message handling reads the page's state under that lock too.
TEST_F(StaticPromoBannerPageTest, MessagesWhileTheRenderThreadShowsAndHidesThePage)
{
    ASSERT_TRUE(MakePage(R"({"pageContainerDefPrefix": "banner", "configuration": {"themePropertyName": "mine",
                                "backgroundTexture": [{"id": "bgPortrait"}]}})"));
    // Set before the thread starts, so the test does not change the fake service while two threads
    // are using the page.
    m_theme.m_properties.AddToMap("mine", CViewHarnessModule::DefinitionValue(R"([{"id": "bgTheme"}])"));
    libzarn::CStage* pStage = m_upHarness->Stage();
    std::atomic<bool> stop{false};
    std::atomic<int> shows{0};
    std::thread render([&] {
        // Runs until stopped, but for at least two rounds, so that one showing and one hiding take
        // place even if the other thread finishes first.
        for (bool bShow = true; !stop || shows < 2; bShow = !bShow) {
            pStage->Lock();
            m_upPage->Show(bShow);
            pStage->Unlock();
            ++shows;
            std::this_thread::yield();
        }
    });
    // Sends at least 200 messages and goes on until two rounds are counted, so the messages cannot
    // all be over before the render thread has begun. No lock is taken around OnMessage here,
    // because the page has to take it itself.
    for (int i = 0; i < 200 || shows < 2; ++i) {
        EXPECT_EQ(m_upPage->OnMessage(nullptr, ktvpokerlib::IKtvAppGlobalThemeService::ZRM_KTVPOKERLIB_APP_THEME_ACTIVATED,
                                      CKtvVariant()),
                  libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON);
        std::this_thread::yield();
    }
    stop = true;
    render.join();
    // The thread may have stopped after a showing or a hiding. Showing once more fixes the final
    // state; the result is ignored because a page already shown answers false.
    pStage->Lock();
    m_upPage->Show(true);
    pStage->Unlock();
    EXPECT_EQ(Texture(), "bgTheme");
}

TEST_F(StaticPromoBannerPageTest, TheRootIsBuiltOnceHiddenAndShownWithThePage)
{
    ASSERT_TRUE(MakePage(R"({"pageContainerDefPrefix": "banner", "configuration": {}})"));
    EXPECT_FALSE(m_upPage->GetPageContainerDispObject());
    ASSERT_TRUE(m_upPage->Show(true));
    // A repeated showing changes nothing and reports false, which is why tests hide a page before
    // they assert another showing.
    EXPECT_FALSE(m_upPage->Show(true));
    libzarn::IDisplayObject* pRoot = m_upPage->GetPageContainerDispObject();
    ASSERT_TRUE(pRoot);
    EXPECT_EQ(m_upPage->GetPageId(), "banner");
    EXPECT_TRUE(pRoot->GetVisible());
    EXPECT_EQ(pRoot->GetParent(), m_spParent.get());
    ASSERT_TRUE(m_upPage->Show(false));
    EXPECT_FALSE(pRoot->GetVisible());
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_EQ(m_upPage->GetPageContainerDispObject(), pRoot);
    // A count of one shows that the second showing reused the root instead of adding another to
    // the parent.
    EXPECT_EQ(m_spParent->GetChildrenCount(), 1);
}

TEST_F(StaticPromoBannerPageTest, WithoutItsDefinitionThePageShowsNothing)
{
    // Create does not look for the definition, so an unknown prefix is accepted. The showing still
    // counts as done, only without a root.
    ASSERT_TRUE(MakePage(R"({"pageContainerDefPrefix": "missing", "configuration": {}})"));
    EXPECT_TRUE(m_upPage->Show(true));
    EXPECT_FALSE(m_upPage->GetPageContainerDispObject());
}

// Without a file service nothing arrives: the loader says so on the message thread. A page the carousel hid
// meanwhile still ends its loading, so that its next showing asks again; a shown page asks again at once, within
// its attempts.
TEST_F(StaticPromoBannerPageTest, ALoadingEndsAlsoWhileThePageIsHidden)
{
    // This id is not among the textures registered by SetUp and the entry names a file, so the
    // showing has to start a loading.
    ASSERT_TRUE(MakePage(R"({"pageContainerDefPrefix": "banner", "configuration": {"backgroundTexture":
                                [{"id": "bgNotLoaded", "file": "app:/assets/tests/none.png"}]}})"));
    m_spHandler = std::make_shared<CPageHandler>(*m_upPage);
    m_upHarness->RegisterMessageHandlerUIElement(m_spHandler);
    ASSERT_TRUE(m_upPage->Show(true));
    ASSERT_TRUE(m_upPage->IsLoadingInProgress());
    ASSERT_TRUE(m_upPage->Show(false));
    // The first failure is delivered while the page is hidden: it ends the loading but starts no
    // new attempt.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(m_upPage->IsLoadingInProgress()) << "the notice reached the hidden page";

    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_TRUE(m_upPage->IsLoadingInProgress()) << "the next showing asks again";
    // Now the page is visible, so each failure leads straight to another attempt until none is
    // left, all within this one Pump.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(m_upPage->IsLoadingInProgress()) << "all attempts spent";
    EXPECT_EQ(Texture(), "");

    // Hiding and showing again does not renew the attempts, so an image that cannot be loaded is
    // not requested at every showing.
    ASSERT_TRUE(m_upPage->Show(false));
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_FALSE(m_upPage->IsLoadingInProgress()) << "no attempt is left for the image";
}

} // namespace
