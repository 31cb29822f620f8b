// The back-office banner page on the headless framework: the texture id of an image address, the addresses it
// downloads, the image chosen per orientation and its flags, the texts shown and hidden, the click link, the root's
// link listener, and the image cleared with the page.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/lobby/CPokerBODefinedBannerPage.h"

using ktvpokerlib::CPokerBODefinedBannerPage;
using ktvpokertest::CViewHarnessModule;

namespace {

// Assets group that holds the textures made in SetUp, so TearDown can remove them again with one
// call.
constexpr const char* GROUP = "bo_page_test";
// The last path components matter here. spring.png and summer.png turn into the ids
// bobanner-spring.png and bobanner-summer.png, which SetUp registers, so a shown banner finds its
// texture without a download.
constexpr const char* LANDSCAPE_URL = "https://cdn.example/banners/land/spring.png";
constexpr const char* PORTRAIT_URL = "https://cdn.example/banners/port/summer.png";

// The page finds its layout by prefix plus orientation: creation prefix "bo" in landscape gives
// the key boLandscape. The child ids carry the same prefix (boImageBackground, boTextTitle and so
// on), so renaming one here means the page no longer finds that object.
constexpr const char* DEFINITIONS = R"({"boLandscape": {"type": "framelayout", "id": "bo", "width": 200,
    "height": 80, "children": [{"type": "image", "id": "boImageBackground", "width": 200, "height": 80},
    {"type": "text", "id": "boTextTitle", "width": 200, "height": 20},
    {"type": "text", "id": "boTextDescription", "width": 200, "height": 20},
    {"type": "text", "id": "boTextTermsConditions", "width": 200, "height": 20}]}})";

// Builds the show parameters as JSON with both addresses set. strMore is pasted in just before the
// closing brace, so it has to bring its own leading comma, as in `, "subject": "Spring"`. It is a
// std::string so that NUL bytes in a test value are not cut off here.
std::string ShowParams(const std::string& strMore = "")
{
    return std::string(R"({"imgurl_landscape": ")") + LANDSCAPE_URL + R"(", "imgurl_portrait": ")" + PORTRAIT_URL +
           "\"" + strMore + "}";
}

// The id is cut from the raw text after the last slash, with no parsing of the address. Two
// addresses in different folders with the same last component therefore share one texture id.
TEST(BODefinedBannerPageIdsTest, TheTextureIdIsThePrefixAndTheLastPathComponent)
{
    // The query stays in the id: .../a/b.png?v=2 gives bobanner-b.png?v=2. Text without a slash is
    // used whole, while a trailing slash or an empty address leaves the bare prefix.
    struct SCase {
        const char* pszUrl;
        const char* pszId;
    } const cases[] = {
        {"https://cdn.example/banners/spring.png", "bobanner-spring.png"},
        {"spring.png", "bobanner-spring.png"},
        {"https://cdn.example/a/b.png?v=2", "bobanner-b.png?v=2"},
        {"https://cdn.example/dir/", "bobanner-"},
        {"", "bobanner-"},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(CPokerBODefinedBannerPage::TextureIdForUrl(test.pszUrl), test.pszId) << test.pszUrl;
}

TEST(BODefinedBannerPageIdsTest, OnlyWebAddressesAreDownloaded)
{
    struct SCase {
        const char* pszUrl;
        bool bDownloadable;
    } const cases[] = {
        {"https://cdn.example/spring.png", true},
        {"http://cdn.example/spring.png", false},
        {"HTTPS://cdn.example/spring.png", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"app:/assets/lobby/banner.png", false},
        {"cache:/cached/index.dat", false},
        {"../../spring.png", false},
        {"https://cdn.example/a b.png", false},
        {"https://cdn.example/a\tb.png", false},
        {"https://cdn.example/a\x7f.png", false},
        {"spring.png", false},
        {"", false},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(CPokerBODefinedBannerPage::IsDownloadableUrl(test.pszUrl), test.bDownloadable) << test.pszUrl;
    // A NUL inside the address: the text checked is the text downloaded.
    const std::string strWithNul("https://\0cdn.example/a.png", 26);
    EXPECT_FALSE(CPokerBODefinedBannerPage::IsDownloadableUrl(TKtvString<char>(strWithNul)));
}

// Holds one page on a harness stage, along with the parent and definitions it is created from.
// Table tests call SetUp and TearDown by hand for each case, on top of the calls gtest makes
// itself. Both must therefore tolerate running twice in a row, and anything added to them has to
// keep to that.
class BODefinedBannerPageTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Stands in for the application's link opener: instead of opening anything it records the
        // link found in the touched object's tag. The lambda captures the fixture, so it must not
        // be called after the fixture is gone.
        m_spLinkListener = libzarn::CEventListener::Create(
            libzarn::IDisplayObject::EVENT_TOUCH_END, [this](libzarn::IEvent* pEvent) {
                // An event without a target, or with one that is not a display object, records
                // nothing.
                auto* pTarget = pEvent ? dynamic_cast<libzarn::IDisplayObject*>(pEvent->GetTarget()) : nullptr;
                if (pTarget)
                    m_vecOpened.push_back(ktvpokerlib::dbread::String(
                        ktvpokerlib::dbread::Find(pTarget->GetTag(), "link")).c_str());
            });
        CKtvPokerLibApplicationFactory::SetAppTounchEndForLinkOpenEventListener(m_spLinkListener);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_spParent = m_upHarness->Build(R"({"type": "framelayout", "id": "parent", "width": 200, "height": 80})");
        ASSERT_TRUE(m_spParent);
        m_definitions = CViewHarnessModule::Definitions(DEFINITIONS);
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        ASSERT_TRUE(pDriver);
        // Sixty-four bytes: 4 by 4 pixels of 4 bytes each in A8R8G8B8, all 0xFF, which is opaque
        // white. Only the texture's name is tested, so the content does not matter.
        std::vector<unsigned char> pixels(4 * 4 * 4, 0xFF);
        // These names must equal what TextureIdForUrl returns for the two addresses above. If they
        // drift apart, the page no longer finds the textures and the image tests fail.
        for (const char* pszId : {"bobanner-spring.png", "bobanner-summer.png"}) {
            libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->AddTexture(
                pszId, pDriver->AddTexture(pixels.data(), 4, 4, libzarn::ECF_A8R8G8B8, false, false, false, false),
                GROUP);
        }
    }
    // The page goes first because its display objects live on the harness stage, and the textures
    // are removed only when neither page nor harness is left.
    void TearDown() override
    {
        m_upPage.reset();
        m_upHarness.reset();
        EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(GROUP, false));
        CKtvPokerLibApplicationFactory::Reset();
    }

    // Starts with a new page each time, since a page can be created only once. Creation parameters
    // and parent are set before Create, which reads the prefix from them, and its result is
    // returned so that refusals can be tested.
    bool MakePage(const std::string& strCreation)
    {
        m_upPage = std::make_unique<CPokerBODefinedBannerPage>();
        m_upPage->SetCreationParams(CViewHarnessModule::DefinitionValue(strCreation));
        m_upPage->SetParentContainer(m_spParent);
        return m_upPage->Create(m_spParent, &m_definitions);
    }
    // The parameters go in before Show, which picks image, texts and link from them. Returns false
    // when the page is already shown.
    bool ShowWith(const std::string& strShowParams)
    {
        m_upPage->SetShowParams(CViewHarnessModule::DefinitionValue(strShowParams));
        return m_upPage->Show(true);
    }
    // The cast relies on QueryInterface being asked for the image interface by its matching id.
    // The returned pointer does not keep the object alive, so use it only while the page's root
    // exists.
    libzarn::IImage* Image() const
    {
        std::shared_ptr<libzarn::IDisplayObject> spImage = m_upHarness->Find("boImageBackground");
        return spImage ? static_cast<libzarn::IImage*>(spImage->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                       : nullptr;
    }
    std::string Texture() const
    {
        libzarn::IImage* pImage = Image();
        if (!pImage)
            return "<none>";
        std::string strName;
        pImage->GetTextureName(strName);
        return strName;
    }
    // The field's text when it is shown, "<hidden>" otherwise.
    std::string Shown(const char* pszId) const
    {
        std::shared_ptr<libzarn::IDisplayObject> spField = m_upHarness->Find(pszId);
        if (!spField)
            return "<none>";
        // Visibility is checked before the text, so text left in a hidden field is not reported.
        if (!spField->GetVisible())
            return "<hidden>";
        auto* pText = static_cast<libzarn::ITextField*>(spField->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pText ? pText->GetText().c_str() : "<none>";
    }

    std::shared_ptr<libzarn::CEventListener> m_spLinkListener;
    // Links in the order they were touched. SetUp does not clear it, so it gathers over all cases
    // of one test.
    std::vector<std::string> m_vecOpened;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<libzarn::IDisplayObject> m_spParent;
    // Handed to Create by address. It is declared before the page and so destroyed after it.
    CKtvObject m_definitions;
    std::unique_ptr<CPokerBODefinedBannerPage> m_upPage;
};

TEST_F(BODefinedBannerPageTest, CreateNeedsThePrefixAndReadsTheGroup)
{
    // Only the prefix is required, and it must be a non-empty text: an array holding "bo" is
    // refused, as is a creation value that is a plain string and not a map. The group name may be
    // missing.
    struct SCase {
        const char* pszCreation;
        bool bExpected;
    } const cases[] = {
        {R"({"pageContainerDefPrefix": "bo", "textureGroupName": "bobanners"})", true},
        {R"({"pageContainerDefPrefix": "bo"})", true},
        {R"({"pageContainerDefPrefix": ""})", false},
        {R"({"textureGroupName": "bobanners"})", false},
        {R"({"pageContainerDefPrefix": ["bo"]})", false},
        {R"("bo")", false},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(MakePage(test.pszCreation), test.bExpected) << test.pszCreation;
    // The loop leaves behind the page of its last, refused case, so a valid one is made again
    // before its state is read.
    ASSERT_TRUE(MakePage(cases[0].pszCreation));
    EXPECT_EQ(m_upPage->GetTextureGroupName(), "bobanners");
    EXPECT_FALSE(m_upPage->Create(m_spParent, &m_definitions)) << "created once";
    EXPECT_FALSE(m_upPage->Create(nullptr, &m_definitions));
    EXPECT_TRUE(m_upPage->GetPageTitle().empty());
}

// The desktop is in landscape: its image, unless the flag swaps it; addresses the page refuses show nothing.
TEST_F(BODefinedBannerPageTest, TheImageIsTheLandscapeAddressUnlessSwapped)
{
    // The flags belong to the creation parameters and the addresses to the show parameters, hence
    // two columns. strShowParams owns its text because ShowParams returns a temporary, which a
    // plain pointer would outlive.
    struct SCase {
        const char* pszWhat;
        const char* pszFlags;
        std::string strShowParams;
        const char* pszTexture;
    } const cases[] = {
        {"landscape", "", ShowParams(), "bobanner-spring.png"},
        {"landscape uses portrait", R"(, "landscapeUsePortrait": true)", ShowParams(), "bobanner-summer.png"},
        {"the portrait flag is for portrait", R"(, "portraitUseLandscape": true)", ShowParams(),
         "bobanner-spring.png"},
        {"no landscape address", "", R"({"imgurl_portrait": "https://cdn.example/p/summer.png"})", ""},
        {"a local file is refused", "", R"({"imgurl_landscape": "file:///tmp/spring.png"})", ""},
        {"a packaged name is refused", "", R"({"imgurl_landscape": "app:/spring.png"})", ""},
        {"plain http is refused", "", R"({"imgurl_landscape": "http://cdn.example/a/spring.png"})", ""},
        {"an address that is no text", "", R"({"imgurl_landscape": 7})", ""},
        {"no show parameters", "", "{}", ""},
    };
    for (const SCase& test : cases) {
        SetUp();
        ASSERT_TRUE(MakePage(std::string(R"({"pageContainerDefPrefix": "bo")") + test.pszFlags + "}")) << test.pszWhat;
        // Show succeeds even when no address is usable. A banner without an image is still a shown
        // page, and the empty texture name is the only sign of it.
        EXPECT_TRUE(ShowWith(test.strShowParams)) << test.pszWhat;
        EXPECT_EQ(Texture(), test.pszTexture) << test.pszWhat;
        // Holds for each row: a refused address starts no download, and an accepted one finds its
        // texture already registered.
        EXPECT_FALSE(m_upPage->IsLoadingInProgress()) << test.pszWhat;
        TearDown();
    }
}

TEST_F(BODefinedBannerPageTest, TextsShowOnlyWhatIsPresentAndNotEmpty)
{
    // The keys map to fields as subject to title, textline1 to description and tctext to terms. A
    // number is turned into text (25 shows as "25"), but a map counts as absent and hides the
    // field.
    struct SCase {
        const char* pszWhat;
        const char* pszMore;
        const char* pszTitle;
        const char* pszDescription;
        const char* pszTerms;
    } const cases[] = {
        {"all three", R"(, "subject": "Spring", "textline1": "Win more", "tctext": "T&C apply")", "Spring", "Win more",
         "T&C apply"},
        {"an empty subject", R"(, "subject": "", "textline1": "Win more")", "<hidden>", "Win more", "<hidden>"},
        {"no subject", R"(, "tctext": "T&C")", "<hidden>", "<hidden>", "T&C"},
        {"a number is shown as text", R"(, "subject": 25)", "25", "<hidden>", "<hidden>"},
        {"a map is no text", R"(, "subject": {"a": 1})", "<hidden>", "<hidden>", "<hidden>"},
    };
    for (const SCase& test : cases) {
        SetUp();
        ASSERT_TRUE(MakePage(R"({"pageContainerDefPrefix": "bo"})"));
        ASSERT_TRUE(ShowWith(ShowParams(test.pszMore))) << test.pszWhat;
        EXPECT_EQ(Shown("boTextTitle"), test.pszTitle) << test.pszWhat;
        EXPECT_EQ(Shown("boTextDescription"), test.pszDescription) << test.pszWhat;
        EXPECT_EQ(Shown("boTextTermsConditions"), test.pszTerms) << test.pszWhat;
        TearDown();
    }
}

// Any click address makes the banner touchable with its link; the link opener decides what opens (https only).
TEST_F(BODefinedBannerPageTest, TheClickAddressBecomesTheRootsLinkAndATouchOpensIt)
{
    using namespace std::string_literals;
    // strMore is a std::string built with the s suffix because two rows hold NUL bytes. As C
    // strings those rows would end at the first NUL and leave broken JSON.
    struct SCase {
        const char* pszWhat;
        std::string strMore;
        bool bTouchable;
    } const cases[] = {
        {"https", R"(, "clickurl": "https://promo.example/spring")", true},
        {"another scheme keeps the tag rule", R"(, "clickurl": "ketrapoker://registration")", true},
        {"empty", R"(, "clickurl": "")", false},
        {"missing", "", false},
        {"no text", R"(, "clickurl": [1])", false},
        // Read as a C string, either would be another address (none, or the part before the NUL).
        {"a NUL byte before the address", ", \"clickurl\": \"\0\0https://promo.example/\""s, false},
        {"a NUL byte inside the address", ", \"clickurl\": \"https://promo.example/\0.evil\""s, false},
    };
    for (const SCase& test : cases) {
        SetUp();
        ASSERT_TRUE(MakePage(R"({"pageContainerDefPrefix": "bo"})"));
        ASSERT_TRUE(ShowWith(ShowParams(test.strMore))) << test.pszWhat;
        libzarn::IDisplayObject* pRoot = m_upPage->GetPageContainerDispObject();
        ASSERT_TRUE(pRoot) << test.pszWhat;
        EXPECT_EQ(pRoot->GetTouchable(), test.bTouchable) << test.pszWhat;
        TearDown();
    }

    // The loop ended with TearDown, so a new stage is needed here. No case in it sent a touch,
    // which leaves m_vecOpened empty for the exact comparison below.
    SetUp();
    ASSERT_TRUE(MakePage(R"({"pageContainerDefPrefix": "bo"})"));
    ASSERT_TRUE(ShowWith(ShowParams(R"(, "clickurl": "https://promo.example/spring")")));
    libzarn::IDisplayObject* pRoot = m_upPage->GetPageContainerDispObject();
    ASSERT_TRUE(pRoot);
    // The event is sent to the root directly, so its target is the object whose tag carries the
    // link, and the recording listener reads the address from there.
    pRoot->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
    EXPECT_EQ(m_vecOpened, (std::vector<std::string>{"https://promo.example/spring"}));

    // The next banner on this page without an address: untouchable, its old tag stays.
    ASSERT_TRUE(m_upPage->Show(false));
    ASSERT_TRUE(ShowWith(ShowParams()));
    EXPECT_EQ(m_upPage->GetPageContainerDispObject(), pRoot) << "the root is built once";
    // With the old address still in the tag, the touchable flag is what keeps this banner from
    // opening the previous one's link. Code that reads the tag must check the flag too.
    EXPECT_FALSE(pRoot->GetTouchable());
    EXPECT_EQ(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(pRoot->GetTag(), "link")),
              "https://promo.example/spring");
}

TEST_F(BODefinedBannerPageTest, HidingClearsTheImageAndShowingSetsItAgain)
{
    ASSERT_TRUE(MakePage(R"({"pageContainerDefPrefix": "bo"})"));
    // The root is not built by Create but by the first Show.
    EXPECT_FALSE(m_upPage->GetPageContainerDispObject());
    ASSERT_TRUE(ShowWith(ShowParams()));
    EXPECT_FALSE(ShowWith(ShowParams())) << "already shown";
    libzarn::IDisplayObject* pRoot = m_upPage->GetPageContainerDispObject();
    ASSERT_TRUE(pRoot);
    EXPECT_EQ(m_upPage->GetPageId(), "bo");
    EXPECT_TRUE(pRoot->GetVisible());
    EXPECT_EQ(pRoot->GetParent(), m_spParent.get());
    EXPECT_EQ(Texture(), "bobanner-spring.png");

    ASSERT_TRUE(m_upPage->Show(false));
    EXPECT_FALSE(pRoot->GetVisible());
    // Hiding takes the texture off the image as well as making the root invisible.
    EXPECT_FALSE(Image()->GetTexture());
    EXPECT_FALSE(m_upPage->GetVisible());

    // Another banner on the same page instance shows its own image.
    ASSERT_TRUE(ShowWith(R"({"imgurl_landscape": "https://cdn.example/x/summer.png"})"));
    // The folder differs from PORTRAIT_URL, but the last component is the same, so the registered
    // summer texture is found.
    EXPECT_EQ(Texture(), "bobanner-summer.png");
    // Still one child: showing again reuses the root and does not add a second one to the parent.
    EXPECT_EQ(m_spParent->GetChildrenCount(), 1);

    // An orientation change clears and hides, its end shows again.
    m_upPage->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(pRoot->GetVisible());
    EXPECT_FALSE(Image()->GetTexture());
    // The same orientation is passed in, so the same image is expected back. The show parameters
    // have to survive the change, as no new ones are set.
    m_upPage->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    EXPECT_TRUE(pRoot->GetVisible());
    EXPECT_EQ(Texture(), "bobanner-summer.png");
}

TEST_F(BODefinedBannerPageTest, WithoutItsDefinitionThePageShowsNothing)
{
    // Create only checks the prefix and does not look for the layout, so a prefix with no matching
    // definition is accepted here and Show returns true as well.
    ASSERT_TRUE(MakePage(R"({"pageContainerDefPrefix": "missing"})"));
    EXPECT_TRUE(ShowWith(ShowParams(R"(, "subject": "x", "clickurl": "https://promo.example/")")));
    EXPECT_FALSE(m_upPage->GetPageContainerDispObject());
    // Without a root the page has to let messages through untouched.
    EXPECT_EQ(m_upPage->OnMessage(nullptr, 4099, CKtvVariant(int64_t{1})),
              libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON);
}

} // namespace
