// The multiplier launch-promotion banner in the banner carousel, in the headless root window, over a fake promotion
// item and the real sit-and-go queues table and digit cells: its next-round countdown counts down on the window's
// own timers as the clock moves, and the window's pointer on the banner opens the active jackpot game only when
// there is one; what the window draws is read back.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/base/TPoint.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/lobby/support/CCarouselHandler.h"
#include "pokerlib/tests/ui/lobby/support/CFakeBannersService.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/tests/ui/lobby/support/CQueuesDatabase.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"
#include "pokerlib/ui/lobby/CZentrixPromoBannerPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

using namespace std::chrono_literals;
using ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel;
using ktvpokerlib::CZentrixPromoBannerPage;
using ktvpokertest::CCarouselHandler;
using ktvpokertest::CQueuesDatabase;
using ktvpokertest::CViewHarnessModule;

// The clock starts frozen here, and the times used below are offsets from it, such as the next
// round at +125 s.
constexpr int64_t CAROUSEL_NOW = 1767225600; // 2026-01-01 00:00:00 UTC
// SetUp repeats this id as the literal 41 in the rules row, so the two must change together.
constexpr uint32_t QUEUE = 41;
// The panel's colour, drawn where the banner shows an active promotion.
constexpr std::array<uint8_t, 3> CAROUSEL_PANEL_RGB = {0x60, 0x20, 0x90};
// Lies inside the 400 by 120 panel but to the right of the 100 by 40 containers at its top left,
// so none of those boxes reaches the sampled pixel.
const libzarn::TPoint<int> CAROUSEL_PANEL_AT(360, 20);

// The tag's "setup" is the key under which CarouselDefinitions keeps the carousel's settings, and
// SetUp finds "carOwner" and "car" by these ids.
constexpr const char* TREE = R"({"type": "framelayout", "id": "carOwner", "layout_gravity": "top|left",
    "layout_size": [400, 120], "children": [
    {"type": "framelayout", "id": "car", "layout_gravity": "top|left", "layout_size": [400, 120],
     "tag": {"pagesSetupDataSectionId": "setup"}, "children": [
        {"type": "pageswitch", "id": "carPageSwitch", "layout_gravity": "top|left", "layout_size": [400, 120]}]}]})";

// Each cell's text begins with a comma, so the result has to follow an existing child in a JSON
// array; a count of 0 adds nothing. Cells("CountdownDigit", 2) yields the ids zpCountdownDigit0
// and zpCountdownDigit1, which Digits later looks up.
std::string Cells(const char* pszName, int nCount)
{
    std::string strCells;
    for (int n = 0; n < nCount; ++n)
        strCells += R"(, {"type": "digitaldigit", "id": "zp)" + std::string(pszName) + std::to_string(n) +
                    R"(", "layout_gravity": "top|left", "layout_size": [10, 20]})";
    return strCells;
}

// The carousel's setup with the multiplier banner's page, and the page's landscape tree: a touchable root, the
// panel's quad and the four containers the page chooses between.
std::string CarouselDefinitions()
{
    // Attributes without braces: each use writes the opening brace and id before them, and the
    // children and closing brace after.
    const std::string strBox = R"("type": "framelayout", "layout_gravity": "top|left", "layout_size": [100, 40])";
    return R"({"setup": {"bannerSwitchDelay": 3600000, "supportedBanners": [{"bannerType": 3, "pageCreationData": {
        "pageContainerDefPrefix": "zp", "configuration": {"supportedGames": {"zentrix": {}}}}}]},
    "zpLandscape": {"type": "framelayout", "id": "zp", "layout_gravity": "top|left", "layout_size": [400, 120],
        "touchable": true, "children": [
        {"type": "image", "id": "zpImageBackground", "layout_gravity": "top|left", "layout_size": [400, 120]},
        {"type": "framelayout", "id": "zpPanel", "layout_gravity": "top|left", "layout_size": [400, 120], "children": [
          {"type": "quad", "layout_gravity": "top|left", "layout_size": [400, 120], "color": 4284490896},
          {"id": "zpActiveJPGameContainer", )" + strBox + R"(, "children": [
            {"type": "text", "id": "zpTextPrizePoolValue", "text": ""}, {"type": "text", "id": "zpTextBuyInValue",
             "text": ""})" + Cells("CounterDigit", 3) + R"(]},
          {"id": "zpCountdownContainer", )" + strBox + R"(, "children": [
            {"type": "text", "id": "zpTextTimeUnits", "text": ""})" + Cells("CountdownDigit", 2) + R"(]},
          {"id": "zpTimeBasedContainer", )" + strBox + R"(, "children": [
            {"type": "text", "id": "zpTextTimeBasedInfo", "text": ""},
            {"type": "framelayout", "id": "zpTimeBasedContainerCountdownHours"})" +
           Cells("TimeBasedCounterDigit", 6) + R"(]},
          {"id": "zpNonMonetaryContainer", )" + strBox + R"(, "children": [
            {"type": "text", "id": "zpNonMonetaryBoostedPrizepool", "text": ""},
            {"type": "text", "id": "zpNonMonetaryBoostedStake", "text": ""},
            {"type": "text", "id": "zpNonMonetaryGameType", "text": ""}]}]}]}})";
}

// Each test starts with one page showing, a frozen clock and no active game. From there the tests
// change only the clock or m_item and then draw and pump; they never call the carousel directly.
class ZentrixBannerCarouselPointerTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The clock, database and fake services are put in place before the carousel exists, because
    // the first showing already has to display a countdown taken from them. When an ASSERT here
    // fails, gtest skips the test body but still runs TearDown.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // Registers the cell type only where the creator does not know it yet, so running several
        // tests in one process does not register it twice.
        if (!pCreator->IsObjectRegisteredByType("digitaldigit"))
            pCreator->Register("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(CAROUSEL_NOW);
        {
            // The inner braces end the database-thread scope once the row is written, before the
            // factory receives the database.
            const ktvpokerlib::CKtvPokerDBThread::CScope scope;
            m_spDatabase->table.Update(
                ktvpokertest::Json(R"({"sngid":41,"rules":{"type":"JPSNG","buyIn":500,"tournamentTags":["zentrix"]}})"),
                "rules");
        }
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // The result travels through a void pointer, so each fake is first cast to the exact
        // interface asked for; without the cast the address could be wrong for a class with
        // several bases. Other ids get false and leave ppService unwritten. The lambda captures
        // this, so it must not be called after the fixture is gone.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerPromoBannersService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerPromoBannersService*>(&m_banners);
                return true;
            }
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_helper);
                return true;
            }
            return false;
        });
        m_item.vecAccepted = {QUEUE};
        m_item.nNextRound = static_cast<uint64_t>(CAROUSEL_NOW + 125);
        // The helper holds the item's address, not a copy, so a test that edits m_item later
        // changes what the helper points to.
        m_helper.pZentrix = &m_item;
        m_banners.Script({{ktvpokerlib::PROMO_BANNERS_PROVIDER_ZENTRIX_PROMO, "zentrix"}});
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(TREE));
        // Kept in a member because Create receives its address; a local would be gone when SetUp
        // returns.
        m_definitions = CViewHarnessModule::Definitions(CarouselDefinitions());
        m_upCarousel = std::make_unique<CKtvPokerLobbyPromoBannersCarousel>();
        m_upCarousel->SetParentContainer(m_upHarness->Find("carOwner"));
        ASSERT_TRUE(m_upCarousel->Create(m_upHarness->Find("car"), &m_definitions));
        // The handler stores a reference to the carousel, so it can be made only now. It is
        // registered before Show so that messages from the first showing have a receiver.
        m_spHandler = std::make_shared<CCarouselHandler>(*m_upCarousel);
        m_upHarness->RegisterMessageHandlerUIElement(m_spHandler);
        ASSERT_TRUE(m_upCarousel->Show(true));
        ASSERT_EQ(m_upCarousel->GetPages().size(), 1u);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    void TearDown() override
    {
        // The harness is null if SetUp stopped before creating it.
        if (m_upHarness)
            m_upHarness->Pump();
        // Release runs against the order of creation: the handler refers to the carousel, and the
        // carousel was built on objects found in the harness.
        m_spHandler.reset();
        m_upCarousel.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
        // The fixed time is static state and would otherwise carry over into the next test.
        ktvpokerlib::CDateTimeUtil::Reset();
    }
    // An object that cannot be found reads as hidden, the same as one that is switched off.
    bool Visible(const std::string& strSuffix)
    {
        const auto spObject = m_upHarness->Find("zp" + strSuffix);
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return spObject && spObject->GetVisible();
    }
    // The cells' characters, '.' for an empty cell.
    std::string Digits(const char* pszName, int nCount)
    {
        std::string strDigits;
        // Held over the whole loop, so that the cells are read together under one lock.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        for (int n = 0; n < nCount; ++n) {
            auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(
                m_upHarness->Find(std::string("zp") + pszName + std::to_string(n)).get());
            // A missing object or one of another type gives '?', so a wrong id shows up in the
            // compared string instead of being dereferenced.
            strDigits += !pCell ? '?' : pCell->GetDigit() ? pCell->GetDigit() : '.';
        }
        return strDigits;
    }
    // Frames drawn and messages handed out until the condition holds (generously).
    template <typename TCondition>
    bool DrawUntil(TCondition condition)
    {
        // The limit runs on the steady clock, which SetFixedTime does not touch; the frozen clock
        // would never reach a deadline.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!ktvpokertest::PresentRootWindow().has_value() || !m_upHarness->Pump())
                return false;
            // Checked after a frame and a pump, so even a condition that already holds costs one
            // round.
            if (condition())
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    static bool PanelDrawn()
    {
        const auto frame = ktvpokertest::PresentRootWindow();
        if (!frame)
            return false;
        const auto rgb = frame->Rgb(CAROUSEL_PANEL_AT.x, CAROUSEL_PANEL_AT.y);
        for (size_t n = 0; n < rgb.size(); ++n) {
            // A channel may be off by up to 8: for red, 0x60 is 96, so 88 to 104 pass.
            if (std::abs(rgb[n] - CAROUSEL_PANEL_RGB[n]) > 8)
                return false;
        }
        return true;
    }
    // A press and release of the window's pointer on the banner, handled on a frame, then its messages handed out.
    void ClickBanner()
    {
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "the window drawn before the click";
        // The middle of the 400 by 120 banner. An ASSERT that fails in this method leaves only the
        // method, not the calling test.
        ktvpokertest::CHeadlessWindows::UserClick(m_upHarness->Window(), libzarn::TPoint<int>(200, 60));
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "the click handled on a frame";
        ASSERT_TRUE(m_upHarness->Pump());
    }
    std::vector<int> PlaysSent(ktvpokertest::CBroadcastWitness& witness)
    {
        std::vector<int> vecQueues;
        // Other broadcasts are skipped, so the result lists the queue ids of the play messages
        // alone, in the order collected.
        for (const auto& message : witness.Collect())
            if (message.id == CZentrixPromoBannerPage::ZRM_KTVPOKERLIB_ZENTRIX_PROMO_BANNER_PLAY)
                vecQueues.push_back(message.payload.AsInt());
        return vecQueues;
    }

    std::shared_ptr<CQueuesDatabase> m_spDatabase = std::make_shared<CQueuesDatabase>();
    // The factory's query hands out the addresses of this fake and of m_helper, so both are plain
    // members that live as long as the fixture.
    ktvpokertest::CFakeBannersService m_banners;
    ktvpokertest::CFakeZentrixPromoItem m_item;
    ktvpokertest::CFakeMultiplierPromotionsHelper m_helper;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<CKtvPokerLobbyPromoBannersCarousel> m_upCarousel;
    std::shared_ptr<CCarouselHandler> m_spHandler;
};

TEST_F(ZentrixBannerCarouselPointerTest, TheCountdownCountsDownOnTheWindowsTimers)
{
    EXPECT_TRUE(Visible("CountdownContainer"));
    EXPECT_FALSE(Visible("ActiveJPGameContainer"));
    // 125 s is two full minutes and 5 s; rounded up that makes 3, padded to two cells.
    EXPECT_EQ(Digits("CountdownDigit", 2), "03") << "125 s is the third minute";
    EXPECT_TRUE(PanelDrawn()) << "the banner's panel drawn in the carousel";

    // 45 s before the round the countdown's timer, due 5 s after the showing, shows the seconds; then it fires
    // every second.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(CAROUSEL_NOW + 80);
    // 125 - 80 leaves 45 s, now shown as seconds. The clock stands still during the polling, so
    // the value cannot run past 45 however late the timer fires.
    EXPECT_TRUE(DrawUntil([this] { return Digits("CountdownDigit", 2) == "45"; })) << Digits("CountdownDigit", 2);
    ktvpokerlib::CDateTimeUtil::SetFixedTime(CAROUSEL_NOW + 90);
    // 125 - 90 leaves 35 s. Reaching it needs another update after the one that showed 45.
    EXPECT_TRUE(DrawUntil([this] { return Digits("CountdownDigit", 2) == "35"; })) << Digits("CountdownDigit", 2);
    EXPECT_TRUE(PanelDrawn());
}

TEST_F(ZentrixBannerCarouselPointerTest, AClickOnTheBannerOpensTheActiveJackpotGameOnlyWhenThereIsOne)
{
    // Created before the first click, so that a message sent by that click would be seen too.
    ktvpokertest::CBroadcastWitness witness;
    ClickBanner();
    EXPECT_TRUE(PlaysSent(witness).empty()) << "no active game: nothing sent";

    auto spActive = std::make_shared<ktvpokerlib::SZentrixLaunchPromoJackpotHitData>();
    spActive->m_iTemplateId = static_cast<int32_t>(QUEUE);
    spActive->m_uMaxRounds = 3;
    spActive->m_bActive = true;
    // Set while the banner is already showing, without showing it again, so the second click has
    // to take the new state into account.
    m_item.spActive = spActive;
    ClickBanner();
    // Comparing the whole list also rules out a second play message from the same click.
    EXPECT_EQ(PlaysSent(witness), (std::vector<int>{static_cast<int>(QUEUE)}));
    EXPECT_TRUE(PanelDrawn());
}

} // namespace
