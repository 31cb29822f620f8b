// The multiplier launch-promotion page hosted in a view harness as the promotions window drives it, against the
// real sit-and-go queues table, currency formatter and digit cells: the jackpot list's rows and clicks, the mystery
// list, the time-based clock and its timer text, the non-monetary panel and hiding when the promotion ends.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/render/IVideoDriver.h"
#include "framework/render/ITexture.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeThemeService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"
#include "pokerlib/tests/ui/promotions/support/CPromotionPageReader.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/tests/ui/lobby/support/CQueuesDatabase.h"
#include "pokerlib/ui/promotions/zentrixpromo/CZentrixLaunchPromoViewPages.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using ktvpokerlib::CZentrixLaunchPromoViewPages;
using ktvpokertest::CViewHarnessModule;
using HitData = ktvpokerlib::SZentrixLaunchPromoJackpotHitData;
using RowKind = CZentrixLaunchPromoViewPages::eRowKind;

namespace {

constexpr int64_t LAUNCH_NOW = 1767225600; // 2026-01-01 00:00:00 UTC
constexpr int kLaunchFrameTolerance = 2;

// Builds one round with fixed figures the expected texts rely on. Max rounds 10 less 4 played
// gives the "6" games left, and guaranteed multiplier 10 turns a buy-in of 100 into Euro(1000).
// Entries less hits is the value of an open row, so Round(9, 4, 1) shows "3"; equal entries and
// hits make the round completed. The start and end times are not set here, so a time-based test
// sets those it depends on.
std::shared_ptr<HitData> Round(int32_t nQueue, uint32_t nEntries, uint32_t nHits, bool bActive = false)
{
    auto spData = std::make_shared<HitData>();
    spData->m_iTemplateId = nQueue;
    spData->m_uEntryCount = nEntries;
    spData->m_uHitCount = nHits;
    spData->m_uMaxRounds = 10;
    spData->m_uTournamentsPlayed = 4;
    spData->m_uGuaranteedMultiplier = 10;
    spData->m_bActive = bActive;
    return spData;
}

// The launch promotion item with rounds per queue, mystery and time-based kinds the tests set.
class CLaunchPromoItem : public ktvpokertest::CFakeZentrixPromoItem {
public:
    bool IsMystery() override { return bMystery; }
    // Looks the queue up without inserting it. A queue that has no round yields null, which is how
    // a test gives the page a game without promotion data.
    DataPtr GetPromotionDataBySngId(uint32_t nQueueId) override
    {
        auto it = mapRounds.find(static_cast<int32_t>(nQueueId));
        return it == mapRounds.end() ? nullptr : it->second;
    }
    // Appends to the caller's vector without clearing it. The map hands the rounds out by
    // ascending queue id, whatever order the test listed them in.
    void GetPromotionRecords(std::vector<DataPtr>& vecRecords) override
    {
        for (const auto& [nId, spRound] : mapRounds)
            vecRecords.push_back(spRound);
    }

    bool bMystery = false;
    // Keyed by queue id. Keep the key equal to the round's m_iTemplateId, as the tests do, because
    // the lookup goes by the key while the page can also read the id from the round itself.
    std::map<int32_t, std::shared_ptr<HitData>> mapRounds;
};

// One row of the list. The order of the children matters: the page's "itemChildrenPatterns" name
// them by index, so touch area, widget, description, value and select indicator must stay at 0 to
// 4. A child inserted in between would shift the meaning of all that follow.
std::string RowDefinition(int n)
{
    const std::string strId = "zl" + std::string("Item") + std::to_string(n);
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "width": 300, "height": 40, "children": [
        {"type": "quad", "id": ")" + strId + R"(Touch", "width": 300, "height": 40, "touchable": true},
        {"type": "quad", "id": ")" + strId + R"(Widget", "width": 10, "height": 10},
        {"type": "text", "id": ")" + strId + R"(Desc", "width": 200, "height": 20},
        {"type": "text", "id": ")" + strId + R"(Value", "width": 50, "height": 20},
        {"type": "framelayout", "id": ")" + strId + R"(Select"}]})";
}

// The whole landscape page with nRows rows and six digit cells. The ids and nesting are what the
// tests look up, and "itemChildrenPatterns" must agree with the child order in RowDefinition. The
// widget colour for buy-in 100 is the decimal form of 0xFF0000FF; other buy-ins have no entry,
// which the test of the white widget needs.
std::string LaunchPageDefinitions(int nRows)
{
    // The rows fill an array of their own, so the first has no leading comma and nRows = 0 leaves
    // a valid empty array.
    std::string strRows;
    for (int n = 0; n < nRows; ++n)
        strRows += (n ? "," : "") + RowDefinition(n);
    // Each cell starts with a comma, unlike the rows, because the cells follow the hour digits
    // container in the same array.
    std::string strDigits;
    for (int n = 0; n < 6; ++n)
        strDigits += R"(,{"type": "digitaldigitcell", "id": "zlTimeBasedDigit)" + std::to_string(n) + R"(", "width": 10})";
    return R"({"defZentrixPromoViewLandscape": {"type": "framelayout", "id": "zl", "width": 400, "height": 300,
        "tag": {"itemChildrenPatterns": {"touchItem": "0", "widget": "1", "textDesc": "2", "textValue": "3",
                                         "selectIndicator": "4"}},
        "children": [
          {"type": "framelayout", "id": "zlMysteryJPInfoContainer", "children": [
            {"type": "text", "id": "zlMysteryJPInfoText", "width": 200, "height": 20}]},
          {"type": "framelayout", "id": "zlReadMoreLayout"},
          {"type": "scrolllayout", "id": "zlScrollLayout", "width": 400, "height": 120, "children": [
            {"type": "linearlayout", "id": "zlRows", "orientation": "vertical", "children": [)" + strRows + R"(]}]},
          {"type": "framelayout", "id": "zlTimeBasedContainer", "children": [
            {"type": "framelayout", "id": "zlTimeBasedPhaseInfoContainer"},
            {"type": "text", "id": "zlTimeBasedTimerText", "width": 300, "height": 20},
            {"type": "framelayout", "id": "zlTimeBasedHourDigitsContainer"})" + strDigits + R"(]},
          {"type": "framelayout", "id": "zlNonMonetaryContainer", "children": [
            {"type": "framelayout", "id": "zlNonMonetaryActiveContainer", "children": [
              {"type": "text", "id": "zlNonMonetaryBoostedPrizepool", "width": 100, "height": 20},
              {"type": "text", "id": "zlNonMonetaryBoostedStake", "width": 100, "height": 20},
              {"type": "text", "id": "zlNonMonetaryGameType", "width": 100, "height": 20}]},
            {"type": "framelayout", "id": "zlNonMonetaryNotActiveObj"}]}]},
      "variablesZentrixPromoView": {"itemWidgetColorsPerBuyIn": {"100": 4278190335},
        "mysteryJPActiveTextLangId": "mystery.active", "mysteryJPWaitingTextLangId": "mystery.waiting"}})";
}

// Reads the queue id out of a selection message. A payload that is not a map, or a map without the
// key, gives -1, so a message that names no game can't be mistaken for one of the tests' queues.
int SelectedGame(const CKtvVariant& payload)
{
    const CKtvVariant* pId = payload.GetType() == CKtvVariant::Type::MAP ? payload.GetFromMap("selectGameId") : nullptr;
    return pId ? pId->AsInt() : -1;
}

// The theme service with a theme that ends when the test says so.
class CEndingThemeService : public ktvpokertest::CFakeThemeService {
public:
    // The flag is tested first, so an ended theme reports no active id and the base class is not
    // asked.
    bool GetActiveThemeId(TKtvString<char>& strId) override { return bActive && CFakeThemeService::GetActiveThemeId(strId); }
    bool GetActiveThemeCustomProperty(const TKtvString<char>& strKey, CKtvVariant*& pValue) override
    {
        return bActive && CFakeThemeService::GetActiveThemeCustomProperty(strKey, pValue);
    }
    // A theme's own properties stay readable after it ended.
    bool GetThemeCustomProperty(const TKtvString<char>& strThemeId, const TKtvString<char>& strKey,
                                CKtvVariant*& pValue) override
    {
        // Does not look at bActive on purpose: the page can still fetch the "no theme" properties
        // by id once the theme is over. Any id but "winter" finds nothing.
        return strThemeId == "winter" && m_properties.GetExistingValueRaw(strKey, pValue);
    }
    using CFakeThemeService::GetThemeCustomProperty;
    // Cleared by a test to end the theme. The page learns of it only through the message the test
    // sends afterwards.
    bool bActive = true;
};

// ---- The list plan and the clock, as data ----

struct SPlanCase {
    // Printed with each failed check, since all cases run in one test.
    const char* pszName;
    // Queue id and buy-in, deliberately not always in sorted order, so that the plan's own
    // ordering is tested.
    CZentrixLaunchPromoViewPages::QueueBuyIns vecPairs;
    std::map<int32_t, std::shared_ptr<HitData>> mapRounds;
    // The most rows the plan may return; games beyond it are dropped from the end.
    size_t nRows;
    // Queue id, kind and total rounds per expected row. The total is compared for completed rows
    // only; the 0 given for the others is just a filler.
    std::vector<std::tuple<int32_t, RowKind, uint64_t>> vecExpected;
};

// Feeds PlanNormalList plain data, without a page or a database. Rows come by buy-in and then by
// queue id, and completed games of one buy-in merge into a single row under the lowest id.
TEST(ZentrixLaunchPromoViewPagesPlan, RowsGroupCompletedGamesPerBuyInInAStableOrder)
{
    // In the first case queues 3 and 7 are both completed at buy-in 100, so they become one row
    // for queue 3 with 3 + 2 = 5 rounds, while the pending queue 9 at buy-in 200 keeps its own
    // row. The input lists 7 before 3 to show that the row's id does not depend on the input
    // order.
    const std::vector<SPlanCase> cases = {
        {"two completed of one buy-in and a pending one",
         {{7, 100}, {3, 100}, {9, 200}},
         {{3, Round(3, 3, 3)}, {7, Round(7, 2, 2)}, {9, Round(9, 4, 1)}},
         5,
         {{3, RowKind::COMPLETED, 5}, {9, RowKind::PENDING, 0}}},
        {"a single completed game", {{5, 300}}, {{5, Round(5, 2, 2)}}, 5, {{5, RowKind::COMPLETED, 2}}},
        {"equal buy-ins by queue id", {{30, 100}, {10, 100}, {20, 100}},
         {{10, Round(10, 3, 1)}, {20, Round(20, 3, 1, true)}, {30, Round(30, 3, 0)}},
         5,
         {{10, RowKind::PENDING, 0}, {20, RowKind::ACTIVE, 0}, {30, RowKind::PENDING, 0}}},
        {"more games than rows", {{1, 100}, {2, 200}, {3, 300}},
         {{1, Round(1, 2, 0)}, {2, Round(2, 2, 0)}, {3, Round(3, 2, 0)}},
         2,
         {{1, RowKind::PENDING, 0}, {2, RowKind::PENDING, 0}}},
        {"a game without round or not offered is skipped", {{1, 100}, {2, 100}, {99, 100}},
         {{2, Round(2, 2, 0)}, {99, Round(99, 2, 0)}},
         5,
         {{2, RowKind::PENDING, 0}}},
        {"completed games of another buy-in are not grouped", {{1, 100}, {2, 200}},
         {{1, Round(1, 1, 1)}, {2, Round(2, 4, 4)}},
         5,
         {{1, RowKind::COMPLETED, 1}, {2, RowKind::COMPLETED, 4}}},
        {"negative and huge buy-ins sort as numbers", {{4, INT64_MAX}, {5, -50}},
         {{4, Round(4, 1, 0)}, {5, Round(5, 1, 0)}},
         5,
         {{5, RowKind::PENDING, 0}, {4, RowKind::PENDING, 0}}},
    };
    for (const SPlanCase& c : cases) {
        // Null for an unknown queue stands for a game that has no round; the plan has to skip it
        // rather than read from it.
        auto fnData = [&](int32_t nId) -> CZentrixLaunchPromoViewPages::HitDataPtr {
            auto it = c.mapRounds.find(nId);
            return it == c.mapRounds.end() ? nullptr : it->second;
        };
        // Queue 99 plays the game that is not offered. Its case gives it a round as well, so only
        // this answer can be the reason it is left out.
        auto fnAvailable = [](int32_t nId) { return nId != 99; };
        const auto vecPlan = CZentrixLaunchPromoViewPages::PlanNormalList(c.vecPairs, c.nRows, fnData, fnAvailable);
        // Must be an ASSERT: the loop below indexes vecExpected by the plan's size and would read
        // past its end if the plan were longer.
        ASSERT_EQ(vecPlan.size(), c.vecExpected.size()) << c.pszName;
        for (size_t n = 0; n < vecPlan.size(); ++n) {
            EXPECT_EQ(vecPlan[n].nQueueId, std::get<0>(c.vecExpected[n])) << c.pszName << " row " << n;
            EXPECT_EQ(vecPlan[n].eKind, std::get<1>(c.vecExpected[n])) << c.pszName << " row " << n;
            if (vecPlan[n].eKind == RowKind::COMPLETED) {
                EXPECT_EQ(vecPlan[n].nTotalRounds, std::get<2>(c.vecExpected[n])) << c.pszName << " row " << n;
            }
        }
    }
}

// Checks the pure conversion from seconds to cells. 7507 seconds is 2:05:07 and fills all six
// cells, while 90 minutes stays in the minute cells as "9000". Before the start the hours show
// even for 59:30. Negative time counts as zero, and anything too long for six cells stops at
// 99:59:59.
TEST(ZentrixLaunchPromoViewPagesPlan, TheClockShowsHoursOnlyFromAHundredMinutesOrBeforeTheStart)
{
    struct SClockCase {
        // Seconds left; may be negative once the phase is over.
        int64_t nLeft;
        bool bStarted;
        // Always six characters, also when only the last four are meant for the cells.
        const char* pszText;
        // The first cell to write: 0 for all six, 2 when the two hour cells are to be left alone.
        size_t nStartCell;
        bool bHours;
    };
    const SClockCase cases[] = {
        {2 * 3600 + 5 * 60 + 7, true, "020507", 0, true},
        {90 * 60, true, "009000", 2, false},
        {59 * 60 + 30, true, "005930", 2, false},
        {59 * 60 + 30, false, "005930", 0, true},
        {0, true, "000000", 2, false},
        {-5, true, "000000", 2, false},
        {150 * 3600, true, "995959", 0, true},
        {INT64_MAX, false, "995959", 0, true},
    };
    for (const SClockCase& c : cases) {
        const auto clock = CZentrixLaunchPromoViewPages::ClockFor(c.nLeft, c.bStarted);
        EXPECT_EQ(clock.strText, c.pszText) << c.nLeft;
        EXPECT_EQ(clock.nStartCell, c.nStartCell) << c.nLeft;
        EXPECT_EQ(clock.bHoursShown, c.bHours) << c.nLeft;
    }
}

// ---- The page in a harness ----

class ZentrixLaunchPromoViewPagesTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Sets up everything the page asks for before any page exists. A fatal failure in here makes
    // the test framework skip the test body but still run TearDown, which therefore has to cope
    // with a harness or page that was never made.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The creator belongs to the shared CBoss instance and may already know the type, for
        // example from an earlier test, so it is registered only when absent.
        if (!pCreator->IsObjectRegisteredByType("digitaldigitcell"))
            pCreator->Register("digitaldigitcell", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
        // The clock stands still, so a countdown gives exact digits; tests move time on by setting
        // another fixed value.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(LAUNCH_NOW);
        // Short labels that expose the arguments the page passes. "A {0}|{1}|{2}" shows all three
        // of an active row, and "Hit {1}" shows only the second, so a swapped argument changes the
        // text.
        m_localizer.Labels({{"zentrixPromoPopup.text.activeItem", "A {0}|{1}|{2}"},
                            {"zentrixPromoPopup.text.pendingItem", "P {0}"},
                            {"zentrixPromoPopup.text.completedItem", "C {0}"},
                            {"zentrixPromoPopup.text.completedItemWithGameName", "CG {0}"},
                            {"zentrixPromo.text.timeBased.jackpotHitWithin", "Hit {1}"},
                            {"zentrixPromo.text.timeBased.nextJackpot", "Next"}});
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        // The lambda captures this fixture, so it must not be called once the fixture is gone;
        // TearDown resets the factory for that reason. It reads m_bTheme at each query, which lets
        // a test turn the theme on after SetUp has run.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (m_bTheme && std::strcmp(pszIID, ktvpokerlib::IKtvAppGlobalThemeService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvAppGlobalThemeService*>(&m_theme);
                return true;
            }
            // Other interfaces are answered with false and ppService stays untouched. In the
            // answered cases the cast to the interface comes before the pointer is stored as
            // void*, because the address of the base part can differ from that of the whole
            // object.
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_helper);
            return true;
        });
        // A plain pointer to a fixture member: the helper owns nothing, and the item outlives the
        // page that reaches it through the helper.
        m_helper.pZentrix = &m_item;
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        // The empty container that the page is created in; MakePage finds it by this id.
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "pages", "width": 400, "height": 300})"));
    }
    // Goes backwards through SetUp: the page is hosted in the harness's tree and has to go first,
    // then the harness, and only then the services and the fixed time they may still use.
    void TearDown() override
    {
        m_upPage.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::Reset();
    }

    // Makes a queue known on both sides: the table gets its rules with the buy-in, and the item
    // accepts the id as part of the promotion. A queue present on one side only would not be a
    // game of this promotion. Call it before MakePage, as the tests do, so that the first display
    // already has the queue.
    void AddQueue(int32_t nId, int64_t nBuyIn)
    {
        // Lives until the method returns, so the table update runs inside the scope.
        const ktvpokerlib::CKtvPokerDBThread::CScope scope;
        const std::string strJson = R"({"sngid":)" + std::to_string(nId) + R"(,"rules":{"type":"JPSNG","game":"HoldEm","buyIn":)" +
                                    std::to_string(nBuyIn) + R"(,"tournamentTags":["zentrix"]}})";
        m_spDatabase->table.Update(ktvpokertest::Json(strJson.c_str()), "rules");
        m_item.vecAccepted.push_back(static_cast<uint32_t>(nId));
    }
    // Creates, connects and shows the page, in that order. The page is handed the plain stub as
    // its provider item; the rounds and flags it displays come from m_item, which it reaches
    // through the helper service. An ASSERT that fails here returns only from this method, not
    // from the calling test.
    void MakePage(int nRows = 4)
    {
        // Kept in a member because Create receives a pointer to it, and a local would be gone
        // while the page is still in use.
        m_definitions = CViewHarnessModule::Definitions(LaunchPageDefinitions(nRows));
        m_upPage = std::make_unique<CZentrixLaunchPromoViewPages>();
        ASSERT_TRUE(m_upPage->Create(&m_stubItem, m_upHarness->Find("pages"), &m_definitions));
        m_upPage->SetPromotionProviderItem(&m_stubItem);
        ASSERT_TRUE(m_upPage->Show(true));
    }
    libzarn::IDisplayObject* Object(const std::string& strId) const { return Reader().Object(strId); }
    bool Visible(const std::string& strId) const { return Reader().Visible(strId); }
    std::string Text(const std::string& strId) const { return Reader().Text(strId); }
    // Made anew on each call, so the reads go through the harness as it is now and nothing is held
    // over from before a refresh.
    ktvpokertest::CPromotionPageReader Reader() const { return ktvpokertest::CPromotionPageReader(m_upHarness.get()); }
    std::string Digits() const { return Reader().Digits("zlTimeBasedDigit"); }
    // Formats with the very formatter the page uses, so the expected texts don't spell out
    // separators or the currency sign.
    std::string Euro(int64_t nAmount) const
    {
        return m_spFormatter->FormatEuro(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED).c_str();
    }
    // Calls the page directly instead of sending input through the stage, so the object's
    // touchable flag doesn't stop it. The result tells whether the page took the click: 0 if it
    // did, -1 if not.
    int Click(const std::string& strId) { return m_upPage->OnMessage(Object(strId), libzarn::ZRM_LCLICK_END, CKtvVariant()); }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CQueuesDatabase> m_spDatabase = std::make_shared<ktvpokertest::CQueuesDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    ktvpokertest::CFakeMultiplierPromotionsHelper m_helper;
    CLaunchPromoItem m_item;
    // Only the item handed to Create and SetPromotionProviderItem; to change the promotion itself,
    // change m_item.
    ktvpokertest::CStubPromotionProviderItem m_stubItem;
    CEndingThemeService m_theme;
    // Off by default, so the page finds no theme service. Set it before MakePage to have the theme
    // apply at the first display.
    bool m_bTheme = false;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    // Declared before m_upPage, so it is destroyed after it even when TearDown did not get to
    // release the page.
    CKtvObject m_definitions;
    std::unique_ptr<CZentrixLaunchPromoViewPages> m_upPage;
};

// Queues 3 and 7 share row 0 with 3 + 2 = 5 rounds. Queue 9 follows as a pending row with 200 x 10
// = 2000 as its prize and 4 - 1 = 3 as its value. Four rows are defined, so the last two must be
// hidden.
TEST_F(ZentrixLaunchPromoViewPagesTest, CompletedGamesOfABuyInShareOneRowThatPostsNothing)
{
    AddQueue(3, 100);
    AddQueue(7, 100);
    AddQueue(9, 200);
    m_item.mapRounds = {{3, Round(3, 3, 3)}, {7, Round(7, 2, 2)}, {9, Round(9, 4, 1)}};
    MakePage();
    EXPECT_EQ(Text("zlItem0Desc"), "C 5");
    EXPECT_FALSE(Visible("zlItem0Value"));
    // The row is closed to touch, yet the click sent to it below still returns 0: it is taken by
    // the page but names no game.
    EXPECT_FALSE(Object("zlItem0Touch")->GetTouchable());
    EXPECT_EQ(Object("zlItem0Widget")->GetColor().m_uARGB, 0xff0000ffu) << "the colour of buy-in 100";
    EXPECT_EQ(Text("zlItem1Desc"), "P " + Euro(2000));
    EXPECT_EQ(Text("zlItem1Value"), "3");
    EXPECT_EQ(Object("zlItem1Widget")->GetColor().m_uARGB, 0xffffffffu) << "no colour for buy-in 200";
    EXPECT_TRUE(Visible("zlItem1"));
    EXPECT_FALSE(Visible("zlItem2"));
    EXPECT_FALSE(Visible("zlItem3"));
    EXPECT_FALSE(Visible("zlMysteryJPInfoContainer"));

    ktvpokertest::CBroadcastWitness witness;
    // Messages posted while the page was being built and shown are dropped, so the count below
    // covers the clicks alone.
    m_upHarness->ClearPosted();
    EXPECT_EQ(Click("zlItem0Touch"), 0) << "a completed row's click is still the page's";
    EXPECT_EQ(Click("zlItem1Touch"), 0);
    EXPECT_EQ(Click("zlItem2Touch"), -1) << "a row without game";
    // The posted messages are read only after the harness has been pumped.
    ASSERT_TRUE(m_upHarness->Pump());
    const auto vecPosted = m_upHarness->Posted(CZentrixLaunchPromoViewPages::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_TABLE_EVENT);
    ASSERT_EQ(vecPosted.size(), 1u) << "the completed row names no game";
    EXPECT_EQ(SelectedGame(vecPosted[0].payload), 9);
    // The selection goes out twice: posted as the page's own table event and broadcast as a
    // general message. Both must carry queue 9, and the broadcast must occur just once.
    std::vector<int> vecBroadcast;
    for (const auto& message : witness.Collect()) {
        // Other broadcasts may turn up as well and are ignored.
        if (message.id == ktvpokerlib::ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME)
            vecBroadcast.push_back(SelectedGame(message.payload));
    }
    EXPECT_EQ(vecBroadcast, (std::vector<int>{9}));
}

// For queue 3 the text holds 100 x 10 = 1000 as the prize, 10 - 4 = 6 games left and the 100 of
// the buy-in. Queue 5 is the only completed game of its buy-in, so its row uses the label with the
// game name instead of the grouped one.
TEST_F(ZentrixLaunchPromoViewPagesTest, TheActiveGameIsShownAndASingleCompletedGameNamesItsGame)
{
    AddQueue(3, 100);
    AddQueue(5, 300);
    m_item.mapRounds = {{3, Round(3, 4, 1, true)}, {5, Round(5, 2, 2)}};
    MakePage();
    EXPECT_EQ(Text("zlItem0Desc"), "A " + Euro(1000) + "|6|" + Euro(100)) << "games left = max rounds - played";
    EXPECT_EQ(Text("zlItem0Value"), "3");
    EXPECT_TRUE(Visible("zlItem0Select"));
    EXPECT_EQ(Text("zlItem1Desc"), "CG 2");
    EXPECT_FALSE(Visible("zlItem1Select"));
}

// The candidates sort as 6 and 8 at 200, then 4 at 500. With two rows only the first two fit,
// which is why both texts start with Euro(200).
TEST_F(ZentrixLaunchPromoViewPagesTest, TheMysteryListShowsCandidatesByBuyInAndQueueWithoutClicks)
{
    AddQueue(8, 200);
    AddQueue(6, 200);
    AddQueue(4, 500);
    m_item.bMystery = true;
    m_item.mapRounds = {{4, Round(4, 1, 0)}, {6, Round(6, 1, 0)}, {8, Round(8, 1, 0)}};
    MakePage(2);
    EXPECT_TRUE(Visible("zlMysteryJPInfoContainer"));
    // This pointer is read again after the update below, so a refresh has to reuse the text object
    // rather than replace it.
    auto* pInfo = static_cast<libzarn::ITextField*>(
        Object("zlMysteryJPInfoText")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    EXPECT_STREQ(pInfo->GetTextLangId().c_str(), "mystery.waiting");
    // A search limited to position 0 is a test for the start of the text; what follows the buy-in
    // is left open.
    EXPECT_EQ(Text("zlItem0Desc").rfind(Euro(200), 0), 0u);
    EXPECT_EQ(Text("zlItem1Desc").rfind(Euro(200), 0), 0u);
    EXPECT_FALSE(Object("zlItem0Touch")->GetTouchable());
    // Unlike a completed row of the normal list, a candidate's click is not taken at all.
    EXPECT_EQ(Click("zlItem0Touch"), -1) << "no candidate is playable";

    // Queue 4 becomes the active game though it had no row before. The update message makes the
    // page read the item again, after which the active game takes row 0 alone and can be clicked.
    m_item.spActive = Round(4, 1, 0, true);
    m_upPage->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED, CKtvVariant());
    EXPECT_STREQ(pInfo->GetTextLangId().c_str(), "mystery.active");
    EXPECT_EQ(Text("zlItem0Desc").rfind("A ", 0), 0u);
    EXPECT_FALSE(Visible("zlItem0Value"));
    EXPECT_FALSE(Visible("zlItem1"));
    m_upHarness->ClearPosted();
    EXPECT_EQ(Click("zlItem0Touch"), 0);
    ASSERT_TRUE(m_upHarness->Pump());
    const auto vecPosted = m_upHarness->Posted(CZentrixLaunchPromoViewPages::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_TABLE_EVENT);
    ASSERT_EQ(vecPosted.size(), 1u);
    EXPECT_EQ(SelectedGame(vecPosted[0].payload), 4);
}

// Follows one phase through its ticks, then a change of phase, then no phase at all. The phase
// starts out with 2:05:07 left, which gives the digits "020507".
TEST_F(ZentrixLaunchPromoViewPagesTest, TheTimeBasedClockCountsDownAndANewPhaseRewritesTheText)
{
    AddQueue(3, 100);
    m_item.bTimeBased = true;
    auto spPhase = Round(3, 1, 0, true);
    spPhase->m_ullStartingTime = LAUNCH_NOW - 60;
    spPhase->m_ullEndingTime = LAUNCH_NOW + 2 * 3600 + 5 * 60 + 7;
    m_item.spTimeBased = spPhase;
    MakePage();
    EXPECT_FALSE(Visible("zlScrollLayout"));
    EXPECT_TRUE(Visible("zlTimeBasedContainer"));
    EXPECT_TRUE(Visible("zlTimeBasedPhaseInfoContainer"));
    EXPECT_EQ(Digits(), "020507");
    EXPECT_TRUE(Visible("zlTimeBasedHourDigitsContainer"));
    EXPECT_EQ(Text("zlTimeBasedTimerText"), "Hit " + Euro(100));
    // The page drives its clock with a timer on this container; the tests play the ticks
    // themselves by sending the timer message.
    EXPECT_EQ(Object("zlTimeBasedContainer")->GetTimerSetValue(), 250);

    // 1 h 30 min left: minutes run up to 99 in the last four cells, the first two keep their digits.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(LAUNCH_NOW + 35 * 60 + 7);
    // 2:05:07 less 35:07 is 1:30:00, or 90 minutes. Only "9000" is written, so the "02" of the
    // earlier hours is still there when all six cells are read.
    m_upPage->OnMessage(Object("zlTimeBasedContainer"), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_EQ(Digits(), "029000");
    EXPECT_FALSE(Visible("zlTimeBasedHourDigitsContainer"));

    // A tick within the phase leaves the text; a jump up (a new phase) rewrites it even on a tick.
    static_cast<libzarn::ITextField*>(Object("zlTimeBasedTimerText")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
        ->SetText("stale");
    ktvpokerlib::CDateTimeUtil::SetFixedTime(LAUNCH_NOW + 35 * 60 + 8);
    // One second on leaves 1:29:59, less than before, so the page takes it as the same phase. The
    // planted "stale" text would be gone if each tick rewrote it.
    m_upPage->OnMessage(Object("zlTimeBasedContainer"), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_EQ(Text("zlTimeBasedTimerText"), "stale");
    // Its start and end both lie about 39 hours or more ahead, so the time left jumps up from
    // 1:29:59. That rise is the sign of a new phase. It is not active yet, hence the "Next" label.
    auto spNext = Round(3, 1, 0, false);
    spNext->m_ullStartingTime = LAUNCH_NOW + 40 * 3600;
    spNext->m_ullEndingTime = LAUNCH_NOW + 41 * 3600;
    m_item.spTimeBased = spNext;
    m_upPage->OnMessage(Object("zlTimeBasedContainer"), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_EQ(Text("zlTimeBasedTimerText"), "Next");
    EXPECT_TRUE(Visible("zlTimeBasedHourDigitsContainer")) << "before the start the hours show";

    // Without a phase the clock stays and the timer is not armed again.
    m_item.spTimeBased.reset();
    // The timer is cleared by hand first, so that the 0 read at the end proves the tick did not
    // set it again.
    Object("zlTimeBasedContainer")->SetTimer(0, false);
    const std::string strBefore = Digits();
    m_upPage->OnMessage(Object("zlTimeBasedContainer"), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_EQ(Digits(), strBefore);
    EXPECT_FALSE(Visible("zlTimeBasedPhaseInfoContainer"));
    EXPECT_EQ(Object("zlTimeBasedContainer")->GetTimerSetValue(), 0);
}

// Covers both ends of the range on the page itself. UINT64_MAX is a fitting extreme because a
// plain conversion to a signed 64-bit number would make it -1, and the clock would show zero
// instead of its maximum.
TEST_F(ZentrixLaunchPromoViewPagesTest, TheTimeBasedClockHoldsAtTheMostSixCellsShowAndNeverGoesBelowZero)
{
    AddQueue(3, 100);
    m_item.bTimeBased = true;
    auto spPhase = Round(3, 1, 0, true);
    spPhase->m_ullStartingTime = LAUNCH_NOW - 60;
    spPhase->m_ullEndingTime = UINT64_MAX;
    m_item.spTimeBased = spPhase;
    MakePage();
    EXPECT_EQ(Digits(), "995959");
    // The item shares this object, so the changed end reaches the page at the next tick without a
    // new phase being set.
    spPhase->m_ullEndingTime = LAUNCH_NOW - 5;
    m_upPage->OnMessage(Object("zlTimeBasedContainer"), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    // Only the last four cells are compared: with no time left the two hour cells are not
    // rewritten and keep what the long countdown put there.
    EXPECT_EQ(Digits().substr(2), "0000");
}

// Runs the same checks for both kinds with one page. In each pass only the data source of that
// kind is filled, so the panel can't draw its figures from the other one.
TEST_F(ZentrixLaunchPromoViewPagesTest, ANonMonetaryMarketShowsOnlyThePanelWhateverTheKind)
{
    AddQueue(3, 100);
    m_helper.bMonetary = false;
    for (bool bTimeBased : {false, true}) {
        m_item.bTimeBased = bTimeBased;
        m_item.spActive = bTimeBased ? nullptr : Round(3, 1, 0, true);
        m_item.spTimeBased = bTimeBased ? Round(3, 1, 0, true) : nullptr;
        // The first pass shows a new page; the second switches the kind under the existing page
        // and uses the language message to make it refresh.
        if (!m_upPage)
            MakePage();
        else
            m_upPage->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant());
        EXPECT_TRUE(Visible("zlNonMonetaryContainer")) << bTimeBased;
        EXPECT_FALSE(Visible("zlScrollLayout")) << bTimeBased;
        EXPECT_FALSE(Visible("zlTimeBasedContainer")) << bTimeBased;
        EXPECT_TRUE(Visible("zlNonMonetaryActiveContainer")) << bTimeBased;
        EXPECT_FALSE(Visible("zlNonMonetaryNotActiveObj")) << bTimeBased;
        // Buy-in 100 times the guaranteed multiplier 10, next to the plain stake of 100.
        EXPECT_EQ(Text("zlNonMonetaryBoostedPrizepool"), Euro(1000)) << bTimeBased;
        EXPECT_EQ(Text("zlNonMonetaryBoostedStake"), Euro(100)) << bTimeBased;
    }
    // The last pass left the kind time-based and spActive null, so no round is active any more and
    // the panel has to switch to its other half.
    m_item.spTimeBased.reset();
    m_upPage->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED, CKtvVariant());
    EXPECT_FALSE(Visible("zlNonMonetaryActiveContainer"));
    EXPECT_TRUE(Visible("zlNonMonetaryNotActiveObj"));
}

// The first update comes while the promotion still runs and must change nothing visible; it shows
// that the later hiding is due to the end of the promotion and not to the message itself.
TEST_F(ZentrixLaunchPromoViewPagesTest, TheEndOfThePromotionHidesThePageAndStopsTheClock)
{
    AddQueue(3, 100);
    m_item.bTimeBased = true;
    auto spPhase = Round(3, 1, 0, true);
    spPhase->m_ullEndingTime = LAUNCH_NOW + 600;
    m_item.spTimeBased = spPhase;
    MakePage();
    ASSERT_TRUE(m_upPage->GetVisible());
    m_upPage->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED, CKtvVariant());
    EXPECT_TRUE(m_upPage->GetVisible()) << "still running";
    m_item.bActive = false;
    m_upPage->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED, CKtvVariant());
    EXPECT_FALSE(m_upPage->GetVisible());
    EXPECT_FALSE(Visible("zl"));
    // A timer left running would keep sending ticks to a page that is hidden.
    EXPECT_EQ(Object("zlTimeBasedContainer")->GetTimerSetValue(), 0);
}

// Taken messages return 0, as clicks do. The last part hides the page while the row is still
// hovered: no leave message arrives then, so the page itself has to restore the normal colour.
TEST_F(ZentrixLaunchPromoViewPagesTest, HoverColoursTheRowsTouchBackgroundAndShowingResetsIt)
{
    AddQueue(3, 100);
    m_item.mapRounds = {{3, Round(3, 4, 1)}};
    MakePage();
    EXPECT_EQ(Object("zlItem0Touch")->GetColor().m_uARGB, 0xff333333u);
    EXPECT_EQ(m_upPage->OnMessage(Object("zlItem0Touch"), libzarn::ZRM_MOUSE_OVER, CKtvVariant()), 0);
    EXPECT_EQ(Object("zlItem0Touch")->GetColor().m_uARGB, 0xff222222u);
    EXPECT_EQ(m_upPage->OnMessage(Object("zlItem0Touch"), libzarn::ZRM_MOUSE_LEAVE, CKtvVariant()), 0);
    EXPECT_EQ(Object("zlItem0Touch")->GetColor().m_uARGB, 0xff333333u);
    m_upPage->OnMessage(Object("zlItem0Touch"), libzarn::ZRM_MOUSE_OVER, CKtvVariant());
    m_upPage->Show(false);
    EXPECT_EQ(Object("zlItem0Touch")->GetColor().m_uARGB, 0xff333333u);
}

// While the theme runs, its "objectsProperties" hide the layout. After it has ended,
// "objectsPropertiesNoTheme" bring it back a single time. The banner comes from the theme too,
// chosen by the item's kind.
TEST_F(ZentrixLaunchPromoViewPagesTest, AThemesPropertiesApplyWhileItRunsAndItsNoThemePropertiesOnceAfter)
{
    m_bTheme = true;
    m_theme.m_properties = ktvpokertest::Json(R"({"cpViewPageZentrixPromo": {
        "objectsProperties": {"Landscape": [{"id": "zlReadMoreLayout", "visible": false}, {"visible": false}]},
        "objectsPropertiesNoTheme": {"Landscape": [{"id": "zlReadMoreLayout", "visible": true}]}},
        "cpViewBannerTextures": {"zentpromoBanners": {"mystery": [{"id": "mysteryBanner"}], "default": [{"id": "d"}]}}})");
    AddQueue(3, 100);
    m_item.mapRounds = {{3, Round(3, 4, 1)}};
    MakePage();
    EXPECT_FALSE(Visible("zlReadMoreLayout")) << "the running theme's properties";
    EXPECT_TRUE(Visible("zlItem0")) << "a record without id changes nothing";
    CKtvVariant banner;
    ASSERT_TRUE(m_upPage->GetPageBannerDefinition(banner));
    EXPECT_STREQ(banner.AsVector().front()->GetFromMap("id")->AsString().c_str(), "d");
    // The banner is looked up at each call, so the change of kind shows without any update
    // message.
    m_item.bMystery = true;
    ASSERT_TRUE(m_upPage->GetPageBannerDefinition(banner));
    EXPECT_STREQ(banner.AsVector().front()->GetFromMap("id")->AsString().c_str(), "mysteryBanner");

    m_theme.bActive = false;
    m_upPage->OnMessage(nullptr, ktvpokerlib::IKtvAppGlobalThemeService::ZRM_KTVPOKERLIB_APP_THEME_RESTARTED, CKtvVariant());
    EXPECT_TRUE(Visible("zlReadMoreLayout")) << "the properties for no theme, once";
    // Hidden by hand as a marker: if the second message applied the properties again, the layout
    // would become visible.
    Object("zlReadMoreLayout")->SetVisible(false);
    m_upPage->OnMessage(nullptr, ktvpokerlib::IKtvAppGlobalThemeService::ZRM_KTVPOKERLIB_APP_THEME_RESTARTED, CKtvVariant());
    EXPECT_FALSE(Visible("zlReadMoreLayout")) << "not applied again";
    EXPECT_FALSE(m_upPage->GetPageBannerDefinition(banner)) << "no theme and no banner in the item's data";
}

// ---- The time-based clock read back ----

std::string FrameBlock(const char* pszType, int nLeft, int nTop, int nWidth, int nHeight, const std::string& strExtra = "")
{
    return std::string(R"({"type": ")") + pszType + R"(", "layout_gravity": "left|top", "layout_size": [)" +
           std::to_string(nWidth) + ", " + std::to_string(nHeight) + R"(], "layout_marginLeft": )" +
           std::to_string(nLeft) + R"(, "layout_marginTop": )" + std::to_string(nTop) + strExtra + "}";
}

// The time-based content alone: six cells with a plain stick over a dark panel, the lists and panels too small to
// draw.
std::string TimeBasedFrameDefinitions()
{
    std::string strCells;
    // The integer division n / 2 adds 10 after every second cell and so sets hours, minutes and
    // seconds apart: the left edges are 20, 50, 90, 120, 160 and 190. With a width of 24 the gap
    // is 6 within a pair and 16 between pairs.
    for (int n = 0; n < 6; ++n)
        strCells += "," + FrameBlock("digitaldigitcell", 20 + 30 * n + (n / 2) * 10, 20, 24, 44,
                                     R"(, "id": "zlTimeBasedDigit)" + std::to_string(n) +
                                         R"(", "stickTexture": "zlFrameStick", "color": [60, 60, 70], "colorStickHighlight": [80, 220, 240])");
    // The closing part of each object the frame should not show: a single pixel in the corner.
    const std::string strTiny = R"(, "layout_size": [1, 1], "layout_gravity": "left|top")";
    return R"({"defZentrixPromoViewLandscape": )" +
           FrameBlock("framelayout", 0, 0, 320, 240,
                      R"(, "id": "zl", "tag": {"itemChildrenPatterns": {"touchItem": "0"}}, "children": [)" +
                          FrameBlock("quad", 0, 0, 320, 240, R"(, "color": [20, 30, 40])") +
                          R"(, {"type": "framelayout", "id": "zlMysteryJPInfoContainer")" + strTiny + R"(},
                          {"type": "framelayout", "id": "zlReadMoreLayout")" + strTiny + R"(},
                          {"type": "framelayout", "id": "zlScrollLayout")" + strTiny + R"(},
                          {"type": "framelayout", "id": "zlNonMonetaryContainer")" + strTiny + "}," +
                          FrameBlock("framelayout", 0, 60, 320, 100,
                                     R"(, "id": "zlTimeBasedContainer", "children": [)" +
                                         FrameBlock("quad", 10, 10, 300, 80, R"(, "id": "zlTimeBasedPhaseInfoContainer", "color": [40, 50, 70])") +
                                         "," + FrameBlock("text", 0, 0, 1, 1, R"(, "id": "zlTimeBasedTimerText")") + "," +
                                         FrameBlock("framelayout", 0, 0, 1, 1, R"(, "id": "zlTimeBasedHourDigitsContainer")") +
                                         strCells + "]") +
                          "]") +
           "}";
}

class ZentrixLaunchPromoViewPagesFramesTest : public ZentrixLaunchPromoViewPagesTest {
protected:
    // The page is dropped before the texture its cells draw with is removed. The base class then
    // resets the already empty page pointer, which does nothing, and takes down the rest.
    void TearDown() override
    {
        m_upPage.reset();
        if (!m_strStick.empty())
            libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->RemoveTexture(m_strStick.c_str(), true);
        ZentrixLaunchPromoViewPagesTest::TearDown();
    }
    // Adds the stick texture under the name the cells' "stickTexture" refers to. Call it before
    // the page is created.
    void AddStick()
    {
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        ASSERT_NE(pDriver, nullptr);
        // 8 x 32 opaque white pixels. The size given to AddTexture has to match the vector, as the
        // driver gets only a bare pointer.
        std::vector<uint32_t> vecPixels(8 * 32, 0xFFFFFFFF);
        auto spTexture = pDriver->AddTexture(reinterpret_cast<unsigned char*>(vecPixels.data()), 8, 32,
                                             libzarn::ECF_A8R8G8B8, false, false, false, false);
        ASSERT_TRUE(spTexture);
        ASSERT_TRUE(libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->AddTexture("zlFrameStick", spTexture,
                                                                                        "launchPromoFrames"));
        // Set last, so the name stands for a texture that was really added; if a step above fails,
        // TearDown has nothing to remove.
        m_strStick = "zlFrameStick";
    }
    std::string m_strStick;
};

// Uses the same phase as the countdown test but builds the page by hand, because MakePage would
// load the other definitions.
TEST_F(ZentrixLaunchPromoViewPagesFramesTest, TheTimeBasedCountdownMatchesItsFrame)
{
    AddQueue(3, 100);
    m_item.bTimeBased = true;
    auto spPhase = Round(3, 1, 0, true);
    spPhase->m_ullStartingTime = LAUNCH_NOW - 60;
    spPhase->m_ullEndingTime = LAUNCH_NOW + 2 * 3600 + 5 * 60 + 7;
    m_item.spTimeBased = spPhase;
    AddStick();
    m_definitions = CViewHarnessModule::Definitions(TimeBasedFrameDefinitions());
    m_upPage = std::make_unique<CZentrixLaunchPromoViewPages>();
    ASSERT_TRUE(m_upPage->Create(&m_stubItem, m_upHarness->Find("pages"), &m_definitions));
    m_upPage->SetPromotionProviderItem(&m_stubItem);
    ASSERT_TRUE(m_upPage->Show(true));
    // Checks the digits before the picture, so a wrong time is reported as such and not as a
    // difference between images.
    ASSERT_EQ(Digits(), "020507");
    // Lets the harness run once with the page shown before the stage is compared.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(ktvpokertest::CViewStageFrame::Check("launch-time-based-countdown", "zentrixpromo", kLaunchFrameTolerance), "");
}

} // namespace
