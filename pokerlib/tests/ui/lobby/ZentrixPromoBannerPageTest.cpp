// The multiplier launch-promotion banner page on the headless framework against a fake promotion item and the real
// sit-and-go queues table, formatter and digit cells: the rounds left, the next-round countdown with its re-fire
// times, the time-based countdown, the non-monetary panel, hiding while inactive and the click.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/render/IVideoDriver.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeThemeService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/tests/ui/lobby/support/CQueuesDatabase.h"
#include "pokerlib/ui/lobby/CZentrixPromoBannerPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using ktvpokerlib::CZentrixPromoBannerPage;
using ktvpokertest::CQueuesDatabase;
using ktvpokertest::CViewHarnessModule;
using HitData = ktvpokerlib::SZentrixLaunchPromoJackpotHitData;

namespace {

// The tests put promotion data into a fake item, create the page from JSON and read back what its
// display objects hold. SetUp fixes the clock, stores one queue row and hands the fakes out
// through the application factory, so it has to run before MakePage. MakePage builds the page
// under a parent from the harness, and Show(true) brings the item's current state onto the page.
// The helpers find objects by id in the harness tree and turn them into strings or flags. The
// digit tests keep one page and hide it between cases, while the last test calls a static function
// and needs no fixture.
constexpr int64_t NOW = 1767225600; // 2026-01-01 00:00:00 UTC
// Has to equal the sngid of the row that SetUp writes into the queues table; the page takes the
// buy-in of 500 from that row.
constexpr uint32_t QUEUE = 41;
// The same name stands as "type" in the JSON that Cells writes, so changing one without the other
// leaves the cells without a registered creator.
constexpr const char* CELL_TYPE = "digitaldigitcell";
constexpr const char* ZENTRIX_PAGE_GROUP = "zentrix_page_test";

// Builds the cell objects as a comma-separated run without brackets, to be spliced into a
// "children" array. Cells("CounterDigit", 3) yields the ids zpCounterDigit0 to zpCounterDigit2.
// The definitions put a comma after the run in two places, so there the count must be at least 1
// for the JSON to parse.
std::string Cells(const char* pszPrefix, int nCount)
{
    std::string strCells;
    for (int n = 0; n < nCount; ++n)
        strCells += std::string(n ? "," : "") + R"({"type": "digitaldigitcell", "id": "zp)" + pszPrefix +
                    std::to_string(n) + R"(", "width": 10})";
    return strCells;
}

// The key is the page prefix "zp" followed by the orientation, and the ids inside carry the same
// prefix, which Object adds again on lookup. The hours container is empty and a sibling of the six
// time cells, so its visibility can be checked apart from the digits.
std::string ZentrixPageDefinitions()
{
    return R"({"zpLandscape": {"type": "framelayout", "id": "zp", "width": 300, "height": 100, "children": [
        {"type": "image", "id": "zpImageBackground", "width": 300, "height": 100},
        {"type": "framelayout", "id": "zpPanel", "children": [
          {"type": "framelayout", "id": "zpActiveJPGameContainer", "children": [)" + Cells("CounterDigit", 3) + R"(,
            {"type": "text", "id": "zpTextPrizePoolValue", "width": 100, "height": 20},
            {"type": "text", "id": "zpTextBuyInValue", "width": 100, "height": 20}]},
          {"type": "framelayout", "id": "zpCountdownContainer", "children": [)" + Cells("CountdownDigit", 2) + R"(,
            {"type": "text", "id": "zpTextTimeUnits", "width": 50, "height": 20}]},
          {"type": "framelayout", "id": "zpTimeBasedContainer", "children": [
            {"type": "text", "id": "zpTextTimeBasedInfo", "width": 200, "height": 20},
            {"type": "framelayout", "id": "zpTimeBasedContainerCountdownHours"},
            )" + Cells("TimeBasedCounterDigit", 6) + R"(]},
          {"type": "framelayout", "id": "zpNonMonetaryContainer", "children": [
            {"type": "text", "id": "zpNonMonetaryBoostedPrizepool", "width": 100, "height": 20},
            {"type": "text", "id": "zpNonMonetaryBoostedStake", "width": 100, "height": 20},
            {"type": "text", "id": "zpNonMonetaryGameType", "width": 100, "height": 20}]}]}]}})";
}

// Configuration for the tests that need texts and a game type. The key "zentrix" equals a
// tournament tag of the queue row in SetUp. The second layout entry widens the buy-in text from
// the 100 of the definitions to 120, which lets a test see that it was applied.
constexpr const char* CREATION = R"({"pageContainerDefPrefix": "zp", "configuration": {
    "landIdTimeBasedActivePromo": "promo.active", "langIdTimeBasedIdlePromo": "promo.idle",
    "supportedGames": {"zentrix": {"langIdBuyInGameType": "promo.buyIn",
        "objectsLayoutProps": [{}, {"zpTextBuyInValue": {"width": 120}}]}}}})";

// Makes one round's data with a guaranteed multiplier of 10. With the row's buy-in of 500 the
// expected prize is 10 * 500 = 5000, the amount the tests compare. The starting and ending times
// are not set here; the time-based test fills them in itself.
std::shared_ptr<HitData> Data(int32_t nQueue, uint32_t nPlayed, uint32_t nMax, bool bActive = true)
{
    auto spData = std::make_shared<HitData>();
    spData->m_iTemplateId = nQueue;
    spData->m_uTournamentsPlayed = nPlayed;
    spData->m_uMaxRounds = nMax;
    spData->m_uGuaranteedMultiplier = 10;
    spData->m_bActive = bActive;
    return spData;
}

// Owns the fakes, the harness and the page. The factory's service query hands out raw pointers to
// the fakes, so they have to outlive the page.
class ZentrixPromoBannerPageTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The creator is reached through the CBoss singleton and can still hold the type from an
        // earlier test, hence the check before registering.
        if (!pCreator->IsObjectRegisteredByType(CELL_TYPE))
            pCreator->Register(CELL_TYPE, &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
        // With the clock standing still, the seconds left are exact differences to NOW and the
        // digits and timer values can be compared for equality.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        m_localizer.Labels({{"promo.buyIn", "Buy-in {0}"}, {"promo.active", "Win {0} for {1} in {2}"},
                            {"promo.idle", "Next game soon"}});
        {
            const ktvpokerlib::CKtvPokerDBThread::CScope scope;
            // The tags list "x" ahead of "zentrix", and only the second is a key of supportedGames
            // in CREATION, so the game type's buy-in text and layout depend on looking past the
            // first tag.
            m_spDatabase->table.Update(
                ktvpokertest::Json(R"({"sngid":41,"rules":{"type":"JPSNG","buyIn":500,"tournamentTags":["x","zentrix"]}})"),
                "rules");
        }
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        // Each service is cast to its interface before it goes into the void pointer, because the
        // receiver can only cast back to that interface type and its address may differ from the
        // object's. Any other id is answered with false. The lambda captures the fixture, so
        // TearDown has to reset the factory.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvAppGlobalThemeService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvAppGlobalThemeService*>(&m_theme);
                return true;
            }
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_helper);
            return true;
        });
        m_helper.pZentrix = &m_item;
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        ASSERT_TRUE(pDriver);
        // A 4 x 4 texture at 4 bytes per pixel needs 64 bytes; 0xFF throughout gives opaque white
        // in A8R8G8B8.
        std::vector<unsigned char> pixels(4 * 4 * 4, 0xFF);
        for (const char* pszId : {"bgPortrait", "bgLandscape", "bgThemePortrait", "bgThemeLandscape"})
            libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->AddTexture(
                pszId, pDriver->AddTexture(pixels.data(), 4, 4, libzarn::ECF_A8R8G8B8, false, false, false, false),
                ZENTRIX_PAGE_GROUP);
        m_item.vecAccepted = {QUEUE};
        m_upHarness = std::make_unique<CViewHarnessModule>();
        // A fatal failure in SetUp makes gtest skip the test body, but TearDown still runs, so
        // TearDown has to cope with members that were never filled.
        ASSERT_TRUE(m_upHarness->IsUp());
        m_spParent = m_upHarness->Build(R"({"type": "framelayout", "id": "parent", "width": 300, "height": 100})");
        ASSERT_TRUE(m_spParent);
        m_definitions = CViewHarnessModule::Definitions(ZentrixPageDefinitions());
    }
    void TearDown() override
    {
        // The page goes first because its objects hang below a parent from the harness. The assets
        // check is an EXPECT, so a failure there still lets the factory and the clock be reset for
        // the next test.
        m_upPage.reset();
        m_upHarness.reset();
        EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(ZENTRIX_PAGE_GROUP, false));
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::Reset();
    }

    // Returns the result of Create, so a refusal can be tested as well. On a repeated call the
    // assignment destroys the earlier page before the new one is given its parameters and created.
    // The definitions are passed by address, which is why they are a member and not a local.
    bool MakePage(const std::string& strCreation = CREATION)
    {
        m_upPage = std::make_unique<CZentrixPromoBannerPage>();
        m_upPage->SetCreationParams(ktvpokertest::Json(strCreation.c_str()));
        m_upPage->SetParentContainer(m_spParent);
        return m_upPage->Create(m_spParent, &m_definitions);
    }
    // An empty suffix gives the page's root "zp". The result is a raw pointer that owns nothing
    // and is good only while the tree keeps the object; Visible and Text also accept a null one.
    libzarn::IDisplayObject* Object(const std::string& strSuffix) const
    {
        return m_upHarness->Find("zp" + strSuffix).get();
    }
    bool Visible(const std::string& strSuffix) const
    {
        libzarn::IDisplayObject* pObject = Object(strSuffix);
        return pObject && pObject->GetVisible();
    }
    std::string Text(const std::string& strSuffix) const
    {
        libzarn::IDisplayObject* pObject = Object(strSuffix);
        auto* pField = pObject ? static_cast<libzarn::ITextField*>(
                                     pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                               : nullptr;
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    // Compares the language id and not the text, since the test localizer gets no labels for the
    // units.
    std::string UnitsLangId() const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Object("TextTimeUnits")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField->GetTextLangId().c_str();
    }
    // The cells' characters, '.' for an empty cell.
    std::string Digits(const char* pszPrefix, int nCount) const
    {
        std::string strDigits;
        for (int n = 0; n < nCount; ++n) {
            auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(Object(pszPrefix + std::to_string(n)));
            // A missing cell becomes '?' and a cell whose character is zero becomes '.', so "..5"
            // means two empty cells and a 5, while a wrong id shows up as a question mark.
            strDigits += !pCell ? '?' : pCell->GetDigit() ? pCell->GetDigit() : '.';
        }
        return strDigits;
    }
    // Uses the formatter instance the page receives from the factory, so the expectations don't
    // depend on how a euro amount is written.
    std::string Euro(int64_t nAmount) const
    {
        return m_spFormatter->FormatEuro(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED).c_str();
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<CQueuesDatabase> m_spDatabase = std::make_shared<CQueuesDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    std::string Background() const
    {
        std::string strName;
        static_cast<libzarn::IImage*>(Object("ImageBackground")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
            ->GetTextureName(strName);
        return strName;
    }

    ktvpokertest::CFakeThemeService m_theme;
    ktvpokertest::CFakeZentrixPromoItem m_item;
    ktvpokertest::CFakeMultiplierPromotionsHelper m_helper;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<libzarn::IDisplayObject> m_spParent;
    CKtvObject m_definitions;
    // Declared last and therefore destroyed first, ahead of the harness, the definitions and the
    // fakes it works with.
    std::unique_ptr<CZentrixPromoBannerPage> m_upPage;
};

TEST_F(ZentrixPromoBannerPageTest, CreateNeedsAConfigurationWithSupportedGames)
{
    // An empty supportedGames object is enough. A missing one, an array in its place, a
    // configuration that is only a string, or a missing container prefix each make Create fail.
    struct SCase {
        const char* pszCreation;
        bool bExpected;
    } const cases[] = {
        {R"({"pageContainerDefPrefix": "zp", "configuration": {"supportedGames": {}}})", true},
        {R"({"pageContainerDefPrefix": "zp", "configuration": {}})", false},
        {R"({"pageContainerDefPrefix": "zp", "configuration": {"supportedGames": [1]}})", false},
        {R"({"pageContainerDefPrefix": "zp", "configuration": "named"})", false},
        {R"({"configuration": {"supportedGames": {}}})", false},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(MakePage(test.pszCreation), test.bExpected) << test.pszCreation;
    // Cleared before the page is made, so neither Create nor Show finds an item; the page is still
    // shown and reports an inactive promotion.
    m_helper.pZentrix = nullptr;
    EXPECT_TRUE(MakePage()) << "a missing promotion item does not refuse the page";
    EXPECT_TRUE(m_upPage->Show(true));
    EXPECT_FALSE(m_upPage->IsPromoActive());
}

TEST_F(ZentrixPromoBannerPageTest, TheRoundsLeftFillTheCounterCellsRightAligned)
{
    // The digits are the maximum minus the rounds played: 8 - 3 = 5. For 9 played of 4, plain
    // 32-bit unsigned subtraction would give 4294967291, which the cell limit would turn into 999
    // instead of 0.
    struct SCase {
        uint32_t nPlayed, nMax;
        const char* pszDigits;
    } const cases[] = {
        {3, 8, "..5"},
        {9, 4, "..0"},     // more played than the maximum: none left, not a wrapped count
        {0, 1234, "999"},  // what three cells can hold
        {0, 40, ".40"},
    };
    ASSERT_TRUE(MakePage());
    for (const SCase& test : cases) {
        m_item.spActive = Data(QUEUE, test.nPlayed, test.nMax);
        // Hiding first makes every case a new showing and not a repeated Show(true) on a page that
        // is already up.
        m_upPage->Show(false);
        ASSERT_TRUE(m_upPage->Show(true));
        EXPECT_EQ(Digits("CounterDigit", 3), test.pszDigits) << test.nPlayed << " of " << test.nMax;
        EXPECT_TRUE(Visible("ActiveJPGameContainer"));
        EXPECT_FALSE(Visible("CountdownContainer"));
        EXPECT_FALSE(Visible("TimeBasedContainer"));
        EXPECT_FALSE(Visible("NonMonetaryContainer"));
    }
    // The amounts are the same in all cases, so one check after the loop is enough: 500 from the
    // queue row, times the multiplier of 10 from Data for the prize.
    EXPECT_EQ(Text("TextPrizePoolValue"), Euro(5000));
    EXPECT_EQ(Text("TextBuyInValue"), "Buy-in " + Euro(500));
    EXPECT_EQ(Object("TextBuyInValue")->GetWidth(), 120) << "the game type's landscape layout applied";
}

TEST_F(ZentrixPromoBannerPageTest, TheNextRoundCountdownShowsItsUnitAndFiresWhenTheValueChanges)
{
    // Above 60 seconds the value is in minutes, rounded up, and the timer runs until the rounded
    // value changes. 125 seconds show 03 and fire after 5 seconds, when 120 are left; 120 show 02
    // and run a full minute. From 60 seconds down the unit is seconds with a tick each second. At
    // zero or below the timer is off.
    struct SCase {
        int64_t nSecondsAway;
        const char* pszDigits;
        const char* pszUnit;
        long long nTimerMs;
    } const cases[] = {
        {125, "03", "units.minutes", 5000},
        {45, "45", "units.seconds", 1000},
        {60, "60", "units.seconds", 1000},
        {120, "02", "units.minutes", 60000},
        {0, "00", "units.minutes", 0},
        {-30, "00", "units.minutes", 0},
        {100 * 60, "99", "units.minutes", 60000}, // wider than two cells
    };
    ASSERT_TRUE(MakePage());
    for (const SCase& test : cases) {
        m_item.nNextRound = static_cast<uint64_t>(NOW + test.nSecondsAway);
        m_upPage->Show(false);
        ASSERT_TRUE(m_upPage->Show(true));
        EXPECT_TRUE(Visible("CountdownContainer")) << test.nSecondsAway;
        EXPECT_FALSE(Visible("ActiveJPGameContainer")) << test.nSecondsAway;
        EXPECT_EQ(Digits("CountdownDigit", 2), test.pszDigits) << test.nSecondsAway;
        EXPECT_EQ(UnitsLangId(), test.pszUnit) << test.nSecondsAway;
        EXPECT_EQ(Object("CountdownContainer")->GetTimerSetValue(), test.nTimerMs) << test.nSecondsAway;
    }
    // Zero means that no next round is known, unlike a time already past, which still shows the
    // container with 00.
    m_item.nNextRound = 0;
    m_upPage->Show(false);
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_FALSE(Visible("CountdownContainer")) << "an unknown next round shows no countdown";
}

TEST_F(ZentrixPromoBannerPageTest, TheCountdownTimerRefreshesTheValue)
{
    m_item.nNextRound = static_cast<uint64_t>(NOW + 125);
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    // Five seconds later 120 of the 125 seconds are left. The clock is moved by hand and the
    // message is passed in directly, so the test waits for no real timer; the handler has to
    // compute the new value and set the next interval itself.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + 5);
    EXPECT_EQ(m_upPage->OnMessage(Object("CountdownContainer"), 275, CKtvVariant()),
              libzarn::IWindowMessageCallback::MESSAGE_CONSUMED);
    EXPECT_EQ(Digits("CountdownDigit", 2), "02");
    EXPECT_EQ(Object("CountdownContainer")->GetTimerSetValue(), 60000);
}

TEST_F(ZentrixPromoBannerPageTest, TheTimeBasedCountdownFillsItsCellsFromTheHoursOrTheMinutes)
{
    // Up to 99:59 the time fits into minutes and seconds: 5999 seconds are 99 * 60 + 59. For 7384
    // the hours join in as 2 * 3600 + 3 * 60 + 4, giving 020304. A time already past counts as
    // zero, and the two leading sevens are the mark set below.
    struct SCase {
        int64_t nSecondsLeft;
        bool bActive;
        const char* pszDigits;
        bool bHours;
    } const cases[] = {
        {5999, true, "779959", false}, // the hour cells are left as they were
        {7384, true, "020304", true},
        {400LL * 3600, false, "995959", true}, // clamped to 99:59:59
        {-20, true, "770000", false},
    };
    m_item.bTimeBased = true;
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true)) << "the first showing builds the cells";
    for (const SCase& test : cases) {
        auto spData = Data(QUEUE, 0, 0, test.bActive);
        // Both times get the same value, so the expected digits hold whether the page counts
        // towards the end of an active promotion or the start of an idle one.
        spData->m_ullEndingTime = static_cast<uint64_t>(NOW + test.nSecondsLeft);
        spData->m_ullStartingTime = static_cast<uint64_t>(NOW + test.nSecondsLeft);
        m_item.spTimeBased = spData;
        m_upPage->Show(false);
        for (int n = 0; n < 2; ++n) {
            auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(Object("TimeBasedCounterDigit" + std::to_string(n)));
            ASSERT_TRUE(pCell);
            // Marks the two hour cells while the page is hidden. If the sevens are still there
            // after the showing, the page did not write these cells; empty cells could not tell
            // that from being cleared.
            pCell->SetDigit('7', false);
        }
        ASSERT_TRUE(m_upPage->Show(true));
        EXPECT_EQ(Digits("TimeBasedCounterDigit", 6), test.pszDigits) << test.nSecondsLeft;
        EXPECT_EQ(Visible("TimeBasedContainerCountdownHours"), test.bHours) << test.nSecondsLeft;
        EXPECT_TRUE(Visible("TimeBasedContainer"));
        EXPECT_FALSE(Visible("ActiveJPGameContainer"));
        // This countdown refreshes at a fixed interval whatever the time left, unlike the
        // next-round countdown, whose interval depends on the value.
        EXPECT_EQ(Object("TimeBasedContainer")->GetTimerSetValue(), 250);
        const std::string strInfo = Text("TextTimeBasedInfo");
        // Only the part before the last " in " is compared, which leaves the wording of the
        // remaining time out of the check.
        if (test.bActive)
            EXPECT_EQ(strInfo.substr(0, strInfo.rfind(" in ")), "Win " + Euro(5000) + " for " + Euro(500));
        else
            EXPECT_EQ(strInfo, "Next game soon");
    }
    m_upPage->Show(false);
    EXPECT_EQ(Object("TimeBasedContainer")->GetTimerSetValue(), 0) << "hiding stops the refresh";
}

TEST_F(ZentrixPromoBannerPageTest, OutsideMonetaryJurisdictionsTheNonMonetaryPanelShows)
{
    m_helper.bMonetary = false;
    // A round with 4 of 5 left is active, so the monetary panel would have something to show; it
    // is the jurisdiction flag alone that switches the panels.
    m_item.spActive = Data(QUEUE, 1, 5);
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_TRUE(Visible("NonMonetaryContainer"));
    EXPECT_EQ(Text("NonMonetaryBoostedPrizepool"), Euro(5000));
    EXPECT_EQ(Text("NonMonetaryBoostedStake"), Euro(500));
    EXPECT_FALSE(Visible("ActiveJPGameContainer"));
    EXPECT_FALSE(Visible("CountdownContainer"));
    EXPECT_FALSE(Visible("TimeBasedContainer"));
    EXPECT_EQ(Digits("CounterDigit", 3), "...") << "the monetary counter is not touched";
}

TEST_F(ZentrixPromoBannerPageTest, AnInactivePromotionHidesThePageOrItsPanel)
{
    // The flags are spliced in behind a comma, so the case without any flag still needs a member
    // to keep the JSON valid; "x" is that filler.
    struct SCase {
        const char* pszWhat;
        const char* pszFlags;
        bool bActive;
        bool bShown;
        bool bPanel;
    } const cases[] = {
        {"active", R"("hideWhenNotActive": true)", true, true, true},
        {"inactive, page hidden", R"("hideWhenNotActive": true)", false, false, false},
        {"inactive, panel hidden", R"("hidePanelWhenNotActive": true)", false, true, false},
        {"inactive, both shown", R"("x": 0)", false, true, true},
    };
    for (const SCase& test : cases) {
        SetUp();
        m_item.bActive = test.bActive;
        ASSERT_TRUE(MakePage(std::string(R"({"pageContainerDefPrefix": "zp", "configuration": {"supportedGames": {},)") +
                             test.pszFlags + "}}"));
        EXPECT_EQ(m_upPage->Show(true), test.bShown) << test.pszWhat;
        EXPECT_EQ(m_upPage->GetVisible(), test.bShown) << test.pszWhat;
        // The panel counts as shown only if the root is visible too, since a hidden page may leave
        // the panel's own flag set.
        EXPECT_EQ(Visible("Panel") && Visible(""), test.bPanel) << test.pszWhat;
        TearDown();
    }
}

TEST_F(ZentrixPromoBannerPageTest, AClickOpensTheActiveJackpotGameOnlyWhenThereIsOne)
{
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    ktvpokertest::CBroadcastWitness witness;
    // Collects the queue ids of the play messages and skips other broadcasts. Keeping them in a
    // list means that a message sent twice fails the comparison as well.
    auto fnPlays = [&witness] {
        std::vector<int> vecQueues;
        for (const auto& message : witness.Collect())
            if (message.id == CZentrixPromoBannerPage::ZRM_KTVPOKERLIB_ZENTRIX_PROMO_BANNER_PLAY)
                vecQueues.push_back(message.payload.AsInt());
        return vecQueues;
    };
    EXPECT_EQ(m_upPage->OnMessage(Object(""), 514, CKtvVariant()), libzarn::IWindowMessageCallback::MESSAGE_CONSUMED);
    EXPECT_TRUE(fnPlays().empty()) << "no active game: consumed, nothing sent";
    // Set after the showing and with no refresh in between, so the click has to ask the item for
    // its current state.
    m_item.spActive = Data(QUEUE, 0, 3);
    EXPECT_EQ(m_upPage->OnMessage(Object(""), 514, CKtvVariant()), libzarn::IWindowMessageCallback::MESSAGE_CONSUMED);
    EXPECT_EQ(fnPlays(), (std::vector<int>{static_cast<int>(QUEUE)}));
}

// Without a file service nothing arrives and the loader says so on the message thread; the carousel may have
// hidden the page meanwhile: its loading ends all the same, and the next showing asks again.
TEST_F(ZentrixPromoBannerPageTest, ALoadingEndsAlsoWhileThePageIsHidden)
{
    // The harness takes a shared handler while the fixture owns the page uniquely, so this adapter
    // passes the messages on through a reference and has no part in the page's lifetime.
    class CHandler : public libzarn::IWindowMessageCallback {
    public:
        explicit CHandler(CZentrixPromoBannerPage& page) : m_page(page) {}
        int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override
        {
            return m_page.OnMessage(pSender, nMessageId, payload);
        }

    private:
        CZentrixPromoBannerPage& m_page;
    };
    ASSERT_TRUE(MakePage(R"({"pageContainerDefPrefix": "zp", "configuration": {"supportedGames": {},
        "backgroundTexture": [{"id": "zpNotLoadedPortrait", "file": "app:/assets/tests/none.png"},
                              {"id": "zpNotLoadedLandscape", "file": "app:/assets/tests/none.png"}]}})"));
    auto spHandler = std::make_shared<CHandler>(*m_upPage);
    m_upHarness->RegisterMessageHandlerUIElement(spHandler);
    ASSERT_TRUE(m_upPage->Show(true));
    ASSERT_TRUE(m_upPage->IsLoadingInProgress());
    // Hidden before the first Pump, so the loader's notice is handled only when the page is
    // already out of sight.
    ASSERT_TRUE(m_upPage->Show(false));
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(m_upPage->IsLoadingInProgress()) << "the notice reached the hidden page";
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_TRUE(m_upPage->IsLoadingInProgress()) << "the next showing asks again";
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(m_upPage->IsLoadingInProgress()) << "all attempts spent";
    ASSERT_TRUE(m_upPage->Show(false));
}

// Padding is spaces or, on request, zeros. A value too wide for its cells becomes all nines and a
// negative one zero. The width stops at 18 digits even for 30 cells: eighteen nines fit into an
// int64_t, nineteen don't.
TEST(ZentrixPromoBannerTextsTest, CellTextsFitTheirCells)
{
    struct SCase {
        int64_t nValue;
        size_t nCells;
        bool bZero;
        const char* pszText;
    } const cases[] = {
        {5, 3, false, "  5"}, {5, 3, true, "005"}, {1234, 3, false, "999"}, {-4, 2, true, "00"},
        {7, 0, false, ""},    {INT64_MAX, 30, false, "999999999999999999"},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(CZentrixPromoBannerPage::CellText(test.nValue, test.nCells, test.bZero), test.pszText) << test.nValue;
}

} // namespace
