// The banner carousel in the headless root window with back-office banners whose images the file cache downloads
// from the sandbox's HTTPS service, driven by the window's pointer: the downloaded image is drawn, a click on a
// banner with a link opens that link through the library's link opener, wired as the application wires it, and a
// banner without one opens nothing.

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/base/TPoint.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/services/cachedfiles/support/CCachedFilesSandboxFixture.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/lobby/support/CCarouselHandler.h"
#include "pokerlib/tests/ui/lobby/support/CFakeBannersService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"

namespace {

using namespace std::chrono_literals;
using ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel;
using ktvpokerlib::CKtvStageLock;
using ktvpokertest::CCarouselHandler;
using ktvpokertest::CHeadlessWindows;
using ktvpokertest::CViewHarnessModule;

// The same name is spelled out as "textureGroupName" inside CAROUSEL_DEFINITIONS, because the raw
// string cannot refer to this constant. TearDown removes the group by this name and expects that
// to succeed, so both spellings have to change together.
constexpr const char* CAROUSEL_GROUP = "carousel_pointer_test";
// Red, green and blue shared by the writer and the checker: BannerPngBytes fills the picture with
// them and ImageColourAt looks for them in the drawn frame.
constexpr unsigned char IMAGE_RGB[3] = {0x20, 0xC0, 0x40};

// The carousel is created on "car"; its page switch carries that id plus "PageSwitch". The tag's
// "pagesSetupDataSectionId" has to name a section of CAROUSEL_DEFINITIONS, here "setup". There is
// no page indicator in this tree.
constexpr const char* TREE = R"({"type": "framelayout", "id": "carOwner", "layout_gravity": "top|left",
    "layout_size": [400, 120], "children": [
    {"type": "framelayout", "id": "car", "layout_gravity": "top|left", "layout_size": [400, 120],
     "tag": {"pagesSetupDataSectionId": "setup"}, "children": [
        {"type": "pageswitch", "id": "carPageSwitch", "layout_gravity": "top|left", "layout_size": [400, 120]}]}]})";

// The switch delay is one hour in milliseconds, so auto-advance does not change the page while a
// test waits and clicks. The prefix "bo" leads to the "boLandscape" container, whose
// "boImageBackground" is the object ShownTexture looks up.
constexpr const char* CAROUSEL_DEFINITIONS = R"({
    "setup": {"bannerSwitchDelay": 3600000, "supportedBanners": [{"bannerType": 2, "pageCreationData": {
        "pageContainerDefPrefix": "bo", "textureGroupName": "carousel_pointer_test"}}]},
    "boLandscape": {"type": "framelayout", "id": "bo", "layout_gravity": "top|left", "layout_size": [400, 120],
        "children": [{"type": "image", "id": "boImageBackground", "layout_gravity": "top|left",
                      "layout_size": [400, 120]}]}})";

// A one-colour PNG as the back office serves its banner images.
std::string BannerPngBytes(int nWidth, int nHeight, const std::string& strScratch)
{
    // The picture goes through a file because png_init_io writes to a FILE. The name is fixed, so
    // a second call with the same scratch directory overwrites the first picture.
    const std::string strPath = strScratch + "/banner.png";
    FILE* pFile = std::fopen(strPath.c_str(), "wb");
    // An empty string is the answer on failure; the tests assert that it is not empty before they
    // serve the bytes.
    if (!pFile)
        return {};
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    png_init_io(pPng, pFile);
    // Eight bits for each of four channels makes four bytes a pixel, which the row below has to
    // match: 32 bytes for a width of 8.
    png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(nWidth), static_cast<png_uint_32>(nHeight), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pPng, pInfo);
    // One row serves the whole picture, since every line has the same colour. The alpha of 0xFF
    // keeps whatever lies behind the image from mixing into the colour that ImageColourAt
    // compares.
    std::vector<png_byte> row;
    for (int x = 0; x < nWidth; ++x)
        row.insert(row.end(), {IMAGE_RGB[0], IMAGE_RGB[1], IMAGE_RGB[2], 0xFF});
    for (int y = 0; y < nHeight; ++y)
        png_write_row(pPng, row.data());
    png_write_end(pPng, nullptr);
    png_destroy_write_struct(&pPng, &pInfo);
    // Closing flushes what is still buffered, so this has to come before the file is read back.
    std::fclose(pFile);
    // Binary mode keeps the bytes as they are on platforms that translate line ends in text mode.
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fixture whose SetUp puts the services and the link opener in place, then the window and its
// tree. A test then serves an image, hands its records to MakeCarousel, waits in DrawUntil for the
// picture, clicks, and compares what Opened returns. The carousel is not made in SetUp, because
// each test needs its own records in the service first.
class PromoBannersCarouselPointerSandboxTest : public ktvpokertest::CCachedFilesSandboxFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the query below hands out its listener pool and file
        // cache.
        CCachedFilesSandboxFixture::SetUp();
        // The banners service beside the fixture's listener pool and file cache.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // Ids are compared by their text. Each pointer is cast to its interface before it
            // becomes a void pointer, because the interface part of an object may lie at another
            // address than the object itself and the receiver can no longer adjust it.
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerPromoBannersService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerPromoBannersService*>(&m_banners);
                return true;
            }
            if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&pool);
                return true;
            }
            // The cache is looked up when the query runs, not when the lambda is made, so a
            // service created or replaced later is still found. While there is none, the query
            // answers false.
            if (std::strcmp(pszIID, ktvpokerlib::IKtvCachedFilesService::IID) == 0 && spService) {
                *ppService = static_cast<ktvpokerlib::IKtvCachedFilesService*>(spService.get());
                return true;
            }
            // Other services are reported as not offered, with the caller's pointer left
            // untouched.
            return false;
        });
        WireLinkOpener();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        // A failed ASSERT here skips the test body, but TearDown still runs and has to cope with
        // whatever was not made yet.
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(TREE));
        m_definitions = CViewHarnessModule::Definitions(CAROUSEL_DEFINITIONS);
        Start();
    }
    void TearDown() override
    {
        // Messages still waiting are handed out while the carousel and its handler exist.
        if (m_upHarness)
            m_upHarness->Pump();
        // Taken apart from the outside in: the handler was built on the carousel, and the carousel
        // on objects of the harness's tree.
        m_spHandler.reset();
        m_upCarousel.reset();
        m_upHarness.reset();
        // The group goes after the carousel and the window that used its textures. EXPECT rather
        // than ASSERT lets the remaining steps run even if the removal fails.
        EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(CAROUSEL_GROUP, true));
        // The factory keeps these beyond the fixture. The opener captures this, so leaving it
        // registered would leave it pointing at a destroyed fixture in the next test.
        CKtvPokerLibApplicationFactory::SetAppTounchEndForLinkOpenEventListener(nullptr);
        CKtvPokerLibApplicationFactory::SetAppLinkOpener(nullptr);
        CCachedFilesSandboxFixture::TearDown();
    }

    // As the application does: link buttons keep a touch-end listener that hands the touched object's "linkId"
    // or "link" to the library's link opener, which here records what it is asked to open.
    void WireLinkOpener()
    {
        m_spLinkListener = libzarn::CEventListener::Create(
            libzarn::IDisplayObject::EVENT_TOUCH_END, [](libzarn::IEvent* pEvent) {
                // A missing event and a target that is not a display object both end as a null
                // pointer, and the listener then does nothing.
                auto* pTarget = pEvent ? dynamic_cast<libzarn::IDisplayObject*>(pEvent->GetTarget()) : nullptr;
                if (!pTarget)
                    return;
                const CKtvVariant& tag = pTarget->GetTag();
                // "linkId" wins over "link". With neither key, or with empty text, strLink is
                // empty and the opener is not called.
                const CKtvVariant* pLink = ktvpokerlib::dbread::Find(tag, "linkId");
                if (!pLink)
                    pLink = ktvpokerlib::dbread::Find(tag, "link");
                const TKtvString<char> strLink = ktvpokerlib::dbread::String(pLink);
                if (!strLink.empty())
                    CKtvPokerLibApplicationFactory::OpenAppLink(strLink, false);
            });
        CKtvPokerLibApplicationFactory::SetAppTounchEndForLinkOpenEventListener(m_spLinkListener);
        CKtvPokerLibApplicationFactory::SetAppLinkOpener([this](const TKtvString<char>& strLink, bool) {
            // Recording and reading share this mutex, so the list stays consistent even if a link
            // is opened on another thread.
            std::lock_guard<std::mutex> lock(m_mutexOpened);
            m_vecOpened.emplace_back(strLink.c_str());
        });
    }
    // Returns a copy taken under the lock, so the caller can compare it without holding the mutex.
    std::vector<std::string> Opened()
    {
        std::lock_guard<std::mutex> lock(m_mutexOpened);
        return m_vecOpened;
    }

    // A back-office banner record: its landscape image served under the name (none when empty), its link.
    ktvpokerlib::SKtvPokerPromoBannerRecord Banner(const std::string& strId, const std::string& strImage,
                                                    const char* pszLink)
    {
        // The id goes in twice, as the record's own id and as "bannerId" in the data handed to the
        // page.
        ktvpokerlib::SKtvPokerPromoBannerRecord record;
        record.nProviderType = ktvpokerlib::PROMO_BANNERS_PROVIDER_POKER_BO_DEFINED;
        record.strId = strId.c_str();
        record.varData.AddToMap("bannerId", strId.c_str());
        if (!strImage.empty())
            record.varData.AddToMap("imgurl_landscape", (base + strImage).c_str());
        // Null leaves "clickurl" out, while "" adds the key with empty text. The two are different
        // records, and the last test checks that neither opens anything.
        if (pszLink)
            record.varData.AddToMap("clickurl", pszLink);
        return record;
    }
    // The records have to be in the service before Show, which turns them into pages. The parent
    // container is set before Create, and Create comes before the handler and Show.
    void MakeCarousel(std::vector<ktvpokerlib::SKtvPokerPromoBannerRecord> vecRecords)
    {
        m_banners.vecRecords = std::move(vecRecords);
        m_upCarousel = std::make_unique<CKtvPokerLobbyPromoBannersCarousel>();
        m_upCarousel->SetParentContainer(m_upHarness->Find("carOwner"));
        ASSERT_TRUE(m_upCarousel->Create(m_upHarness->Find("car"), &m_definitions));
        m_spHandler = std::make_shared<CCarouselHandler>(*m_upCarousel);
        // Registered before Show, so it is already in place for messages that showing the carousel
        // posts.
        m_upHarness->RegisterMessageHandlerUIElement(m_spHandler);
        ASSERT_TRUE(m_upCarousel->Show(true));
        // The section has one supported entry, so each record gives one page: three records, three
        // pages.
        ASSERT_EQ(m_upCarousel->GetPages().size(), m_banners.vecRecords.size());
    }
    // Frames drawn and messages handed out until the condition holds (generously).
    template <typename TCondition>
    bool DrawUntil(TCondition condition)
    {
        // 3000 rounds with a pause of 10 ms allow at least 30 seconds. The condition is tested
        // after a frame and a pump, so it sees their effect. A frame that cannot be drawn or a
        // failed pump ends the wait at once with false.
        for (int n = 0; n < 3000; ++n) {
            if (!ktvpokertest::PresentRootWindow().has_value() || !m_upHarness->Pump())
                return false;
            if (condition())
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // The texture of the banner page's image the window shows, empty when none is shown.
    std::string ShownTexture()
    {
        std::string strName;
        libzarn::IStage* pStage = m_upHarness->Stage();
        // Held from the lookup to the last read. spImage is declared after the lock, so its
        // reference is released while the lock is still held.
        CKtvStageLock lock(pStage);
        std::shared_ptr<libzarn::IDisplayObject> spImage = m_upHarness->Find("boImageBackground");
        auto* pImage = spImage ? static_cast<libzarn::IImage*>(spImage->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                               : nullptr;
        // Until a texture is set the name stays empty, which keeps a DrawUntil on it waiting
        // through the download.
        if (pImage && pImage->GetTexture())
            pImage->GetTextureName(strName);
        return strName;
    }
    libzarn::TPoint<int> CarouselCentre()
    {
        libzarn::TRect<int> rect;
        std::shared_ptr<libzarn::IDisplayObject> spCarousel = m_upHarness->Find("car");
        // ASSERT cannot be used in a function that returns a value, so a missing object is
        // recorded here and skipped below.
        EXPECT_TRUE(spCarousel);
        {
            CKtvStageLock lock(m_upHarness->Stage());
            if (spCarousel)
                spCarousel->GetBounds(nullptr, rect);
        }
        // Bounds of 0, 0, 400, 120 give the point 200, 60.
        return libzarn::TPoint<int>((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    bool ImageColourAt(const libzarn::TPoint<int>& pt)
    {
        // Draws a frame of its own, so a DrawUntil condition that calls this looks at the newest
        // picture.
        const auto frame = ktvpokertest::PresentRootWindow();
        if (!frame)
            return false;
        const auto rgb = frame->Rgb(pt.x, pt.y);
        for (int n = 0; n < 3; ++n) {
            // Eight steps of tolerance on each channel: green is 0xC0, or 192, so 184 to 200 pass
            // and 183 does not.
            if (std::abs(static_cast<int>(rgb[n]) - static_cast<int>(IMAGE_RGB[n])) > 8)
                return false;
        }
        return true;
    }
    // A press and release on the carousel's centre, handled on a frame, then its messages handed out.
    void ClickBanner()
    {
        const libzarn::TPoint<int> pt = CarouselCentre();
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "the window drawn before the click";
        CHeadlessWindows::UserClick(m_upHarness->Window(), pt);
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "the click handled on a frame";
        ASSERT_TRUE(m_upHarness->Pump());
    }

    // Members are destroyed in reverse order, so the service, the harness and the definitions
    // outlive the carousel and its handler even without the resets in TearDown.
    ktvpokertest::CFakeBannersService m_banners;
    std::shared_ptr<libzarn::CEventListener> m_spLinkListener;
    std::mutex m_mutexOpened;
    std::vector<std::string> m_vecOpened;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    // Create receives a pointer to this object, so it is a member and not a local of SetUp.
    CKtvObject m_definitions;
    std::unique_ptr<CKtvPokerLobbyPromoBannersCarousel> m_upCarousel;
    std::shared_ptr<CCarouselHandler> m_spHandler;
};

TEST_F(PromoBannersCarouselPointerSandboxTest, AClickOnTheDownloadedBannerOpensItsLink)
{
    const std::string strImage = owner + "-spring.png";
    const std::string strPng = BannerPngBytes(8, 4, scratch);
    ASSERT_FALSE(strPng.empty());
    ServeFile(strImage, strPng);
    const char* pszLink = "https://promo.example/spring?from=lobby";
    MakeCarousel({Banner("spring", strImage, pszLink)});
    // The page's texture is named "bobanner-" plus the file name, so waiting for that name waits
    // for this very image. On a timeout the message shows the name found instead.
    ASSERT_TRUE(DrawUntil([&] { return ShownTexture() == "bobanner-" + strImage; })) << ShownTexture();
    EXPECT_TRUE(ImageColourAt(CarouselCentre())) << "the downloaded image drawn where the banner is";
    EXPECT_TRUE(Opened().empty()) << "nothing opens before the click";

    ClickBanner();
    EXPECT_EQ(Opened(), std::vector<std::string>{pszLink});
    // The page stays the same after the first click, so a second one has to add the same link
    // again.
    ClickBanner();
    EXPECT_EQ(Opened(), (std::vector<std::string>{pszLink, pszLink})) << "each click opens it again";
}

// A recycled page instance takes the next banner's link, and loses the link of a banner that has none.
TEST_F(PromoBannersCarouselPointerSandboxTest, EachBannerOpensOnlyItsOwnLink)
{
    // The three banners share one image, so their pages look alike and only the opened links tell
    // them apart.
    const std::string strImage = owner + "-summer.png";
    const std::string strPng = BannerPngBytes(8, 4, scratch);
    ASSERT_FALSE(strPng.empty());
    ServeFile(strImage, strPng);
    const char* pszFirst = "https://promo.example/first";
    const char* pszThird = "https://promo.example/third";
    MakeCarousel({Banner("first", strImage, pszFirst), Banner("second", strImage, nullptr),
                  Banner("third", strImage, pszThird)});
    ASSERT_TRUE(DrawUntil([&] { return ShownTexture() == "bobanner-" + strImage; })) << ShownTexture();

    struct SStep {
        int nPage;
        std::vector<std::string> vecOpened;
    };
    // Each list holds everything opened since the start of the test. Page 1 has no link, so its
    // rows repeat the list before them. It is visited after page 0 and again after page 2, so a
    // link left over from either neighbour would show up as an extra entry.
    const SStep steps[] = {
        {0, {pszFirst}},
        {1, {pszFirst}},
        {2, {pszFirst, pszThird}},
        {1, {pszFirst, pszThird}},
        {0, {pszFirst, pszThird, pszFirst}},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.nPage);
        {
            // The lock covers only the selection and is released before DrawUntil draws frames.
            CKtvStageLock lock(m_upHarness->Stage());
            m_upCarousel->SelectPage(step.nPage);
        }
        // The index has to be awaited first: the previous page shows the same colour, so the
        // colour check alone would pass before the change.
        ASSERT_TRUE(DrawUntil([&] { return m_upCarousel->GetSelectedPageIndex() == step.nPage; }));
        ASSERT_TRUE(DrawUntil([&] { return ImageColourAt(CarouselCentre()); })) << "the page settled in place";
        ClickBanner();
        EXPECT_EQ(Opened(), step.vecOpened);
    }
}

} // namespace

// The banners service's new list reaches the one page instance: a click opens the new banner's link, and nothing
// once the banner there has none.
TEST_F(PromoBannersCarouselPointerSandboxTest, ANewBannerListChangesWhatAClickOpens)
{
    // Although this test stands after the unnamed namespace, it can use the fixture, because such
    // names stay visible in the rest of the source file.
    const std::string strImage = owner + "-autumn.png";
    const std::string strPng = BannerPngBytes(8, 4, scratch);
    ASSERT_FALSE(strPng.empty());
    ServeFile(strImage, strPng);
    MakeCarousel({Banner("autumn", strImage, "https://promo.example/autumn")});
    ASSERT_TRUE(DrawUntil([&] { return ShownTexture() == "bobanner-" + strImage; })) << ShownTexture();
    ClickBanner();
    ASSERT_EQ(Opened(), std::vector<std::string>{"https://promo.example/autumn"});

    struct SStep {
        const char* pszId;
        const char* pszLink;
        std::vector<std::string> vecOpened;
    };
    // Only "winter" adds a link. "quiet" has no "clickurl" and "empty" has one with no text; both
    // must leave the list as it was, which also shows that winter's link is gone from the reused
    // page.
    const SStep steps[] = {
        {"winter", "https://promo.example/winter", {"https://promo.example/autumn", "https://promo.example/winter"}},
        {"quiet", nullptr, {"https://promo.example/autumn", "https://promo.example/winter"}},
        {"empty", "", {"https://promo.example/autumn", "https://promo.example/winter"}},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.pszId);
        m_banners.vecRecords = {Banner(step.pszId, strImage, step.pszLink)};
        // The notice is queued, so the new list takes effect while the DrawUntil below pumps
        // messages.
        m_upHarness->Post("", ktvpokerlib::IKtvPokerPromoBannersService::ZRM_KTVPOKERLIB_PROMO_BANNERS_LIST_UPDATED);
        // Every row uses the same image, so the page's banner id is what tells the new list from
        // the old. The check for an empty list protects the access to the first page.
        ASSERT_TRUE(DrawUntil([&] {
            return !m_upCarousel->GetPages().empty() && m_upCarousel->GetPages()[0].strBannerId == step.pszId &&
                   ImageColourAt(CarouselCentre());
        }));
        ClickBanner();
        EXPECT_EQ(Opened(), step.vecOpened);
    }
}
