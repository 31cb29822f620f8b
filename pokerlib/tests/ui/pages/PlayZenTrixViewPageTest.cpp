// The multiplier play page in the view harness over the real queues and tickets tables: the listed games and
// the selection, the selected game's labels, queue updates that change nothing, Play and its warning, daily
// specials, the launch-promotion counter and banner, boost and theme properties, and frames read back.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/TPoint.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeJurisdictionService.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFakeThemeService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/pages/support/CPlayPageDatabase.h"
#include "pokerlib/tests/ui/pages/support/PlayPageDefinition.h"
#include "pokerlib/tests/ui/pages/support/PlayPageHarness.h"
#include "pokerlib/ui/pages/CKtvPokerPlayZenTrixViewPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using ktvpokertest::Json;
using Page = ktvpokerlib::CKtvPokerPlayZenTrixViewPage;
using Jurisdiction = ktvpokerlib::IKtvPokerJurisdictionService;
using Aux = ktvpokerlib::IKtvPokerDBJPSNGAuxiliaryDataTable;

namespace {

// Base instant for the tests: event times and ticket expiry are written as offsets from it, so an
// expected countdown such as "0131" does not depend on when the tests run.
constexpr int64_t NOW = 1'800'000'000;
// Settings key that Open passes to the page as settingsStoreKey and that StoredBuyIn reads back.
// Both sides must use the same key, or the checks on the remembered buy-in would look at a setting
// the page does not touch.
constexpr const char* STORE_KEY = "zxPlayLastBuyIn";

// Checks the page's static text helpers directly, with no fixture, database or window. Each table
// row is an input and the exact text expected for it, and the input is streamed into the failure
// message to tell which row broke.
TEST(PlayZenTrixViewPageRulesTest, CountdownCounterPlayersAndWarningTexts)
{
    // The text is hours then minutes, at least two digits each, with a started minute counted as
    // whole: 7501 seconds is 125 minutes and 1 second, so 126 minutes, "0206". Hours may grow past
    // two digits, and zero or negative time gives "0000". The INT64_MAX row needs a rounding that
    // does not add to the seconds before dividing, as that would overflow; it ends in
    // 2562047788015215 hours and 31 minutes.
    struct SCountdown {
        int64_t nSeconds;
        const char* pszText;
    } const countdowns[] = {{2 * 3600 + 5 * 60 + 1, "0206"}, {59, "0001"}, {3600, "0100"}, {3599, "0100"},
                            {90 * 60 + 30, "0131"},           {0, "0000"}, {-5, "0000"},  {100 * 3600, "10000"},
                            {INT64_MAX, "256204778801521531"}};
    for (const SCountdown& c : countdowns)
        EXPECT_EQ(std::string(Page::CountdownText(c.nSeconds).c_str()), c.pszText) << c.nSeconds;
    // The count is padded with spaces on the left to the number of cells. One that is too long
    // keeps its leading characters, so 1234 in three cells reads "123", and zero cells give an
    // empty text. A minus sign takes a cell like a digit.
    struct SCounter {
        int32_t nCount;
        size_t nCells;
        const char* pszText;
    } const counters[] = {{7, 3, "  7"}, {1234, 3, "123"}, {0, 2, " 0"}, {42, 0, ""}, {-3, 3, " -3"}};
    for (const SCounter& c : counters)
        EXPECT_EQ(Page::CounterText(c.nCount, c.nCells), c.pszText) << c.nCount;
    // The rows sit on the edges of the ranges: 4 is still "<5" while 5 opens "5-10", 10 closes it
    // and 11 opens the next, and 100 is the last count before ">100".
    struct SPlayers {
        uint32_t nPlaying;
        const char* pszLabel;
    } const players[] = {{0, "<5"}, {4, "<5"}, {5, "5-10"}, {10, "5-10"}, {11, "11-25"}, {26, "26-50"},
                         {100, "51-100"}, {101, ">100"}};
    for (const SPlayers& c : players)
        EXPECT_STREQ(Page::PlayersLabel(c.nPlaying), c.pszLabel) << c.nPlaying;
    // A downloaded text is never a printf format: only two counts are put in, nothing else is read.
    EXPECT_EQ(std::string(Page::FormatTwoCounts("%d of %i, %s %n %d %x", 4, 3).c_str()), "4 of 3, %s %n %d %x");
    // A text without placeholders comes back unchanged and the counts are dropped.
    EXPECT_EQ(std::string(Page::FormatTwoCounts("none", 4, 3).c_str()), "none");
}

// Fixture that opens the page in the view harness over a test database and fake services. A test
// fills the queues, tickets, promotions and flags first, calls Open, drives the page with Deliver,
// DeliverToStage or real clicks, and reads the result from the display objects, the posted
// messages and the stored setting. Tests that loop over cases call Close after each one, because
// the database and the fakes live on between cases.
class PlayZenTrixViewPageTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        // The base suite is set up first; the clock, database, formatter and service query are in
        // place before the harness is made, and so before a page is created.
        CFrameworkSuite::SetUp();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        // Answers service requests by interface id. Each fake is cast to the requested interface
        // before it goes into the void pointer, since the receiver can only cast back to that
        // exact type. The lambda captures the fixture, so it must be gone before the fixture is;
        // TearDown resets the factory for that.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&m_manager);
                return true;
            }
            // The flag is read at each request, not when the lambda is installed, so a test can
            // switch the service on in its body as long as it does so before Open. With the flag
            // off the request falls through to false, as for an unknown interface.
            if (m_bWithJurisdiction && std::strcmp(pszIID, Jurisdiction::IID) == 0) {
                *ppService = static_cast<Jurisdiction*>(&m_jurisdiction);
                return true;
            }
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_promotions);
                return true;
            }
            if (m_bWithTheme && std::strcmp(pszIID, ktvpokerlib::IKtvAppGlobalThemeService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvAppGlobalThemeService*>(&m_theme);
                return true;
            }
            return false;
        });
        // The label has two number placeholders and a trailing %s. The warning test expects the
        // numbers filled in and the %s left as it stands, so this text also checks that the label
        // is not handed to printf.
        m_localizer.Labels({{"commom.notification.max_table_reached", "%d open, at most %d tables %s"}});
        // The defaults leave room for another table: a limit of 4 and 99 for the specific limit.
        // Tests that need a warning raise the opened count to 4 or set the specific value to 0.
        m_manager.m_nLimit = 4;
        m_manager.m_nSpecificFits = 99;
        m_promotions.pDaily = &m_daily;
        m_promotions.pLaunch = &m_launch;
        m_promotions.pBoost = &m_boost;
        m_promotions.pBingo = &m_bingo;
        // No boost by default, so that only the boost test sees its objects and properties.
        m_boost.m_bByDates = false;
        m_upHarness = ktvpokertest::PlayPageHarness();
        ASSERT_NE(m_upHarness, nullptr);
    }
    // The page goes before the harness that shows it, and both before the factory is reset, so
    // that neither outlives the database and services set up for it. The fixed time is put back to
    // 0 to keep NOW out of later tests.
    void TearDown() override
    {
        m_spPage.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // Adds a queue with 7 playing and none queued, or updates the one that has this id. The extra
    // text goes inside the rules object after maxMultiplier and must start with a comma. It may
    // repeat a key, as with "game":"Omaha" or "maxMultiplier":12, and the tests then count on the
    // later value winning.
    void AddQueue(uint32_t nId, int64_t nBuyIn, const std::string& strExtra = "", const char* pszTag = "zx")
    {
        const std::string str = "{\"sngid\":" + std::to_string(nId) + ",\"playing\":7,\"queued\":0,\"rules\":{\"buyIn\":" +
                                std::to_string(nBuyIn) + R"(,"type":"JPSNG","tournamentType":"JPSNG","game":"HoldEm",
            "minimumPlayers":3,"tournamentTags":[")" + std::string(pszTag) + R"("],"maxMultiplier":0)" + strExtra + "}}";
        m_spDatabase->m_queues.Update(Json(str.c_str()), "rules");
    }
    // Puts in one active ticket of the given amount for the tag "zx", dated a day after the fixed
    // time. The tests offer it for a game by giving it the same amount as the buy-in.
    void SetTickets(int64_t nAmount)
    {
        const std::string str = "{\"tourtickets\":[[1,\"T\"," + std::to_string(NOW + 86400) + "," +
                                std::to_string(nAmount) + R"(,{"tags":["zx"],"trnids":[]},"active",1735689600]]})";
        m_spDatabase->m_tourTickets.Update(Json(str.c_str()), false);
    }
    // Builds, creates and opens the page with the show parameters (a map's members without braces).
    void Open(const std::string& strShowMembers = "")
    {
        m_spPage = std::make_shared<Page>();
        m_spPage->SetCreationParams(Json(R"({"pageContainerDefPrefix": "ppPage"})"));
        // The definitions are built anew for each page, so visibility or text changed by an
        // earlier case does not carry over. They are kept in a member because Bind takes their
        // address and a local would end with this function.
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::PlayPageDefinitions());
        ASSERT_TRUE(m_upHarness->Bind(m_spPage, "pageHolder", &m_definitions));
        std::string strShow = std::string(R"({"settingsStoreKey": ")") + STORE_KEY +
                              R"(", "gameTypeFilter": {"gameType": "HoldEm", "tags": ["zx"]})";
        // The members are appended after a comma and the closing brace is added last.
        // Open("\"dailySpecialsPromoPage\": true") thus sends one map with the store key, the
        // filter and that flag; a caller that passed its own braces would break the JSON.
        if (!strShowMembers.empty())
            strShow += ", " + strShowMembers;
        m_spPage->SetShowParams(Json((strShow + "}").c_str()));
        ASSERT_TRUE(m_spPage->Show(true));
        // Handles the messages that opening has queued, so that a test sees the page settled.
        // Messages the page posted meanwhile stay recorded; a test that counts later ones calls
        // ClearPosted first.
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Closes and drops the page and takes its root off the stage (the page leaves it there), so that the next
    // page's children are the only ones of their ids.
    void Close()
    {
        if (m_spPage) {
            m_spPage->Show(false);
            m_upHarness->Stage()->Lock();
            // The root is fetched while the page still exists, and taken out under the stage lock.
            // If it stayed, Find could return an object of the closed page in the next case.
            if (libzarn::IDisplayObject* pRoot = m_spPage->GetPageContainerDispObject())
                pRoot->RemoveFromParent(false);
            m_upHarness->Stage()->Unlock();
        }
        m_spPage.reset();
        // Pumping comes before clearing, so that messages left over from closing are handled and
        // forgotten too. The next case can then compare the posted ids with an exact list.
        ASSERT_TRUE(m_upHarness->Pump());
        m_upHarness->ClearPosted();
    }
    // Looks an object up by its id without the "pp" prefix, so "ButtonPlay" finds "ppButtonPlay".
    // The result is null when there is none; Visible and Text allow for that, while tests that
    // dereference it rely on the object being in the page's definitions.
    libzarn::IDisplayObject* Object(const std::string& strSuffix) const
    {
        return m_upHarness->Find("pp" + strSuffix).get();
    }
    bool Visible(const std::string& strSuffix) const { return Object(strSuffix) && Object(strSuffix)->GetVisible(); }
    std::string Text(const std::string& strSuffix) const
    {
        libzarn::IDisplayObject* pObject = Object(strSuffix);
        auto* pField = pObject ? static_cast<libzarn::ITextField*>(
                                     pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                               : nullptr;
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    // Reads a row of digit cells named by the prefix and an index from 0. A cell whose digit is
    // the zero character shows as '_', and a missing cell or one of another type as '?'. "__7" is
    // therefore two blank cells and a 7.
    std::string Digits(const char* pszName, int nCount) const
    {
        std::string str;
        for (int n = 0; n < nCount; ++n) {
            auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(Object(pszName + std::to_string(n)));
            const char c = pCell ? pCell->GetDigit() : '?';
            str += c == 0 ? '_' : c;
        }
        return str;
    }
    // The object must exist, as it is used without a null check. The cast is tied to the interface
    // asked for, so both have to be changed together.
    libzarn::IAnimation* Animation(const char* pszSuffix) const
    {
        return static_cast<libzarn::IAnimation*>(
            Object(pszSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    }
    ktvpokerlib::CSlider* Slider() const { return dynamic_cast<ktvpokerlib::CSlider*>(Object("BuyInSlider")); }
    // Posts a message to one object, or with an empty target to none in particular, and pumps so
    // that its effects are there on return. Only a named target gets the "pp" prefix.
    void Deliver(const std::string& strTarget, int nId, const CKtvVariant& data = CKtvVariant())
    {
        m_upHarness->Post(strTarget.empty() ? "" : "pp" + strTarget, nId, data);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // As the page's slider listener posts: to the stage itself.
    void DeliverToStage(int nId, const CKtvVariant& data)
    {
        m_upHarness->Stage()->PostFrameworkMessage(nId, data);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Returns the payloads of the recorded messages with this id as numbers. Comparing the whole
    // list checks the number of posts as well as the ids, so a message sent twice makes the test
    // fail.
    std::vector<uint32_t> PostedIds(int nId) const
    {
        std::vector<uint32_t> vec;
        for (const auto& posted : m_upHarness->Posted(nId))
            vec.push_back(ktvpokerlib::dbread::UInt(&posted.payload));
        return vec;
    }
    std::vector<uint32_t> ListedIds() const
    {
        std::vector<uint32_t> vec;
        for (const Page::Game& game : m_spPage->GetGames())
            vec.push_back(game.first);
        return vec;
    }
    std::string Euro(int64_t nAmount) const
    {
        return m_spFormatter->FormatEuro(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED).c_str();
    }
    // The fallback -999 is no value that a test stores, so a missing setting cannot be mistaken
    // for a remembered buy-in or for the -1 used as a marker.
    int64_t StoredBuyIn() const
    {
        CKtvVariant value;
        m_spDatabase->m_storingSettings.GetValue(STORE_KEY, value);
        return ktvpokerlib::dbread::Int64(&value, -999);
    }
    // Start and end are offsets in seconds from NOW: -60 and 3600 make an event that began a
    // minute ago and has an hour to run. Table type 3 and the tag "zx" make it one of the page's
    // events. Each call builds a new record instead of changing the one a page may have seen.
    void SetDailyEvent(int64_t nStartIn, int64_t nEndIn, std::vector<int32_t> vecGames, int32_t nTableType = 3,
                       const char* pszTag = "zx")
    {
        auto spEvent = std::make_shared<ktvpokerlib::IDailySpecialsPromotionProviderItem::EventRecord>();
        spEvent->nId = 5;
        spEvent->ullStart = static_cast<uint64_t>(NOW + nStartIn);
        spEvent->ullEnd = static_cast<uint64_t>(NOW + nEndIn);
        spEvent->nEventTableType = nTableType;
        spEvent->vecGameIds = std::move(vecGames);
        spEvent->vecTags = {pszTag};
        m_daily.spToday = spEvent;
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CPlayPageDatabase> m_spDatabase = std::make_shared<ktvpokertest::CPlayPageDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    ktvpokertest::CFakeTablesManager m_manager;
    ktvpokertest::CFakeJurisdictionService m_jurisdiction;
    ktvpokertest::CFakePromotionsHelper m_promotions;
    ktvpokertest::CFakeDailySpecialsItem m_daily;
    ktvpokertest::CFakeLaunchItem m_launch;
    ktvpokertest::CFakeBoostItem m_boost;
    ktvpokertest::CFakeBingoItem m_bingo;
    ktvpokertest::CFakeThemeService m_theme;
    // These two flags decide whether the service query offers the jurisdiction and theme services
    // at all. With them off the page has to work without these services, which is how most tests
    // here run it.
    bool m_bWithJurisdiction = false;
    bool m_bWithTheme = false;
    CKtvObject m_definitions;
    // The harness and the page are declared last, so C++ destroys the page first, then the
    // harness, and only then the definitions, fakes and database above them.
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<Page> m_spPage;
};

TEST_F(PlayZenTrixViewPageTest, TheListIsSortedByBuyInAndTheStoredBuyInIsSelected)
{
    // The list runs by buy-in and then by id: 14 is added before 12 at the same 200, yet 12 comes
    // first and is the one selected for a stored 200. A stored value that no listed game has, such
    // as 300, falls back to the cheapest game. The slider and end labels need at least two games,
    // Play at least one.
    struct SCase {
        const char* pszName;
        std::vector<std::pair<uint32_t, int64_t>> vecQueues;
        std::vector<uint64_t> vecExcluded;
        int64_t nStored;
        std::vector<uint32_t> vecListed;
        uint32_t nSelected;
        bool bSlider, bMinMax, bPlay;
    } const cases[] = {
        {"three, stored listed", {{13, 500}, {11, 100}, {12, 200}}, {}, 200, {11, 12, 13}, 12, true, true, true},
        {"stored not listed", {{13, 500}, {11, 100}, {12, 200}}, {}, 300, {11, 12, 13}, 11, true, true, true},
        {"one game", {{12, 200}}, {}, 0, {12}, 12, false, false, true},
        {"none", {}, {}, 0, {}, Page::NO_GAME, false, false, false},
        {"equal buy-ins side by side", {{14, 200}, {11, 100}, {12, 200}}, {}, 200, {11, 12, 14}, 12, true, true, true},
        {"excluded", {{13, 500}, {11, 100}, {12, 200}}, {11}, 0, {12, 13}, 12, true, true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The database outlives each case, so the queues of the case before must go first.
        m_spDatabase->m_queues.Reset();
        for (const auto& queue : c.vecQueues)
            AddQueue(queue.first, queue.second);
        // Two queues that must stay off the list, one by its game and one by its tag. Their
        // buy-ins of 50 and 60 are below the others, so if the filter let one through it would
        // come first in the list.
        AddQueue(21, 50, R"(,"game":"Omaha")");
        AddQueue(22, 60, "", "other");
        m_spDatabase->m_exclusions.m_setExcluded = {c.vecExcluded.begin(), c.vecExcluded.end()};
        m_spDatabase->m_storingSettings.Set(STORE_KEY, CKtvVariant(static_cast<int64_t>(c.nStored)));
        Open();
        EXPECT_EQ(ListedIds(), c.vecListed);
        EXPECT_EQ(m_spPage->GetSelectedGameId(), c.nSelected);
        EXPECT_EQ(Visible("BuyInSlider"), c.bSlider);
        // With no game listed the test makes no claim about the end labels.
        if (!c.vecListed.empty()) {
            EXPECT_EQ(Visible("MinBuyInValueText"), c.bMinMax);
            EXPECT_EQ(Visible("MaxBuyInValueText"), c.bMinMax);
        }
        EXPECT_EQ(Visible("ButtonPlay"), c.bPlay);
        EXPECT_EQ(Visible("SelectorContainer"), c.bPlay);
        EXPECT_EQ(Visible("GameDataContainer"), c.bPlay);
        if (c.bSlider) {
            // The slider holds a position in the list, not an amount, so three games give the
            // range 0 to 2.
            EXPECT_EQ(Slider()->GetMax(), static_cast<int64_t>(c.vecListed.size()) - 1);
        }
        if (c.bMinMax) {
            EXPECT_EQ(Text("MinBuyInValueText"), Euro(c.vecQueues.empty() ? 0 : m_spPage->GetGames().front().second));
            EXPECT_EQ(Text("MaxBuyInValueText"), Euro(m_spPage->GetGames().back().second));
        }
        // Opening stores nothing: only the player's choice is remembered.
        EXPECT_EQ(StoredBuyIn(), c.nStored);
        Close();
    }
}

TEST_F(PlayZenTrixViewPageTest, TheSelectedGameShowsItsTextsWinnersTicketsAndStartingLabel)
{
    // The cheaper game 11 would be selected by default; the stored 200 below is what brings up
    // game 12, which has the multiplier, the leaderboard and the bingo promotion.
    AddQueue(11, 100);
    AddQueue(12, 200, R"(,"maxMultiplier":12)");
    auto spAux = std::make_shared<Aux::SJPSNGGameAuxiliaryData>();
    spAux->m_vecLeaderboard = {{1, "Ann", 50000, 0}, {2, "Bo", 7000, 0}};
    m_spDatabase->m_aux.m_mapData[12] = spAux;
    m_bingo.m_vecEligible = {12};
    // The three panels share the space. Winners show only when there is neither a ticket nor the
    // starting label; big wins give way only when both are there. The starting label needs two
    // queued of the minimum of three, and the buy-in on the active list: with "[100]" the 200 game
    // stays plain although two are queued.
    struct SCase {
        const char* pszName;
        int64_t nTicket;
        uint32_t nQueued;
        const char* pszStartingBuyIns;
        bool bStarting, bTickets, bBigWins, bWinners;
    } const cases[] = {
        {"plain", 0, 0, "[200]", false, false, true, true},
        {"one more starts it", 0, 2, "[200]", true, false, true, false},
        {"not an active buy-in", 0, 2, "[100]", false, false, true, true},
        {"tickets", 200, 0, "[200]", false, true, true, false},
        {"tickets and starting", 200, 2, "[200]", true, true, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A case without a ticket still gets one, of 999999, which fits no buy-in here. This
        // replaces the ticket of an earlier case and checks that the amount is compared.
        SetTickets(c.nTicket ? c.nTicket : 999999);
        // The update carries only the counts; the rules set by AddQueue stay, as the buy-in and
        // prize pool checks below confirm. 26 playing is the lowest count of the "26-50" label.
        m_spDatabase->m_queues.Update(
            Json(("{\"sngid\":12,\"playing\":26,\"queued\":" + std::to_string(c.nQueued) + "}").c_str()), "");
        m_spDatabase->m_storingSettings.Set(STORE_KEY, CKtvVariant(static_cast<int64_t>(200)));
        Open(std::string(R"("startingLabelActiveBuyIns": )") + c.pszStartingBuyIns);
        ASSERT_EQ(m_spPage->GetSelectedGameId(), 12u);
        EXPECT_EQ(Text("BuyInValueText"), Euro(200));
        // The prize pool is the buy-in times the highest multiplier: 200 * 12 = 2400.
        EXPECT_EQ(Text("PrizePoolValueText"), Euro(2400));
        EXPECT_EQ(Text("PlayingPlayersText"), "26-50");
        EXPECT_TRUE(Visible("BingoPromoIndicator"));
        EXPECT_EQ(Text("WinnerDataText0"), Euro(50000) + " - Ann");
        EXPECT_EQ(Text("WinnerDataText1"), Euro(7000) + " - Bo");
        EXPECT_TRUE(Visible("WinnerDataText1"));
        // The leaderboard has two entries, so the remaining rows must be hidden and not left blank
        // on show.
        EXPECT_FALSE(Visible("WinnerDataText2"));
        EXPECT_FALSE(Visible("WinnerDataText3"));
        EXPECT_EQ(Visible("StartingLabelLayout"), c.bStarting);
        EXPECT_EQ(Animation("StartingTween")->IsPlaying(), c.bStarting);
        EXPECT_EQ(Visible("TicketsDataSublayout"), c.bTickets);
        EXPECT_EQ(Visible("BigWinsLayout"), c.bBigWins);
        EXPECT_EQ(Visible("WinnersDataSublayout"), c.bWinners);
        // Opening the page announces its selection too, not just a later choice by the player.
        EXPECT_FALSE(m_upHarness->Posted(Page::ZRM_KTVPOKERLIB_ZENTRIX21_SELECTED_GAME).empty());
        Close();
    }
}

TEST_F(PlayZenTrixViewPageTest, ThePlayersChoiceSelectsStoresAndAnimatesOnce)
{
    // Positions 0, 1 and 2 of the slider stand for games 11, 12 and 13 at 100, 200 and 500.
    AddQueue(11, 100);
    AddQueue(12, 200);
    AddQueue(13, 500);
    Open();
    ASSERT_EQ(m_spPage->GetSelectedGameId(), 11u);
    // Drops the announcement made by opening, so that the list compared below holds only what the
    // slider change posts.
    m_upHarness->ClearPosted();
    DeliverToStage(Page::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_SLIDER_CHANGED, CKtvVariant(2));
    EXPECT_EQ(m_spPage->GetSelectedGameId(), 13u);
    EXPECT_EQ(StoredBuyIn(), 500);
    EXPECT_TRUE(Animation("BuyInChangedAnimation")->IsPlaying());
    // Exactly one announcement is allowed, although choosing a game also moves the slider, stores
    // the buy-in and starts the animation.
    EXPECT_EQ(PostedIds(Page::ZRM_KTVPOKERLIB_ZENTRIX21_SELECTED_GAME), std::vector<uint32_t>{13});
    // Out of range and the game already selected change nothing.
    m_upHarness->ClearPosted();
    DeliverToStage(Page::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_SLIDER_CHANGED, CKtvVariant(7));
    DeliverToStage(Page::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_SLIDER_CHANGED, CKtvVariant(-1));
    DeliverToStage(Page::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_SLIDER_CHANGED, CKtvVariant(2));
    EXPECT_EQ(m_spPage->GetSelectedGameId(), 13u);
    EXPECT_TRUE(m_upHarness->Posted(Page::ZRM_KTVPOKERLIB_ZENTRIX21_SELECTED_GAME).empty());
    // A press on the cheapest label goes to the first game.
    Deliver("MinBuyInValueText", Page::ZRM_LCLICK);
    // The label press has to bring the selection, the slider and the stored buy-in to the same
    // game; if the slider kept its old position, it would no longer match the labels.
    EXPECT_EQ(m_spPage->GetSelectedGameId(), 11u);
    EXPECT_EQ(Slider()->GetValue(), 0);
    EXPECT_EQ(StoredBuyIn(), 100);
}

// Queue updates arrive by the hundred in a busy lobby; those that leave the listed games as they are must not
// reset the slider, replay the animation, write the setting or announce a selection.
TEST_F(PlayZenTrixViewPageTest, QueueUpdatesThatChangeNoListedGameChangeNothing)
{
    // Game n costs 100 * n, so ids and buy-ins sort alike. Without 3 and 7 the list starts 1, 2,
    // 4, 5, 6, which is why slider position 4 below means game 6 with a buy-in of 600.
    for (uint32_t nId = 1; nId <= 30; ++nId)
        AddQueue(nId, 100 * nId);
    m_spDatabase->m_exclusions.m_setExcluded = {3, 7};
    Open();
    // The player moves the slider: its listener posts the position.
    m_upHarness->Stage()->Lock();
    // The slider is changed under the stage lock. Its listener only posts the new position, so the
    // selection follows at the next pump.
    Slider()->SetValue(4);
    m_upHarness->Stage()->Unlock();
    ASSERT_TRUE(m_upHarness->Pump());
    ASSERT_EQ(m_spPage->GetSelectedGameId(), 6u);
    // Stops the animation started by the slider move; only then does a running animation at the
    // end prove that an update replayed it.
    Animation("BuyInChangedAnimation")->Play(false);
    // A marker that is no buy-in. Had the page written the setting during the updates, even with
    // the same 600, the -1 would be gone.
    m_spDatabase->m_storingSettings.Set(STORE_KEY, CKtvVariant(static_cast<int64_t>(-1)));
    m_upHarness->ClearPosted();
    for (int nRound = 0; nRound < 3; ++nRound) {
        for (uint32_t nId = 1; nId <= 30; ++nId) {
            // The selected game gets no update, so what is tested is the traffic of the others,
            // including the excluded 3 and 7. Three rounds of 29 games make 87 single updates and
            // 3 batch messages.
            if (nId == 6)
                continue;
            m_spDatabase->m_queues.Update(
                Json(("{\"sngid\":" + std::to_string(nId) + ",\"playing\":" + std::to_string(nRound) + "}").c_str()), "");
            m_upHarness->Post("", Page::ZRM_KTVPOKERLIB_JPSNG_QUEUE_UPDATED, CKtvVariant(nId));
        }
        // The batch message carries an id that no queue has, so the page has to compare its list
        // and cannot rely on the payload naming a listed game.
        m_upHarness->Post("", Page::ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED, CKtvVariant(99u));
        ASSERT_TRUE(m_upHarness->Pump());
    }
    EXPECT_EQ(m_spPage->GetSelectedGameId(), 6u);
    EXPECT_EQ(Slider()->GetValue(), 4);
    EXPECT_FALSE(Animation("BuyInChangedAnimation")->IsPlaying());
    EXPECT_EQ(StoredBuyIn(), -1);
    EXPECT_TRUE(m_upHarness->Posted(Page::ZRM_KTVPOKERLIB_ZENTRIX21_SELECTED_GAME).empty());
    EXPECT_TRUE(m_upHarness->Posted(Page::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_SLIDER_CHANGED).empty());

    // A buy-in change of a listed game rebuilds the list and keeps the selection by the stored buy-in.
    m_spDatabase->m_storingSettings.Set(STORE_KEY, CKtvVariant(static_cast<int64_t>(600)));
    // Game 2 drops from 200 to 50 and moves ahead of game 1. The list now starts 2, 1, 4, 5, 6, so
    // game 6 stays selected and also keeps position 4.
    AddQueue(2, 50);
    Deliver("", Page::ZRM_KTVPOKERLIB_JPSNG_QUEUE_UPDATED, CKtvVariant(2u));
    EXPECT_EQ(m_spPage->GetGames().front().first, 2u);
    EXPECT_EQ(m_spPage->GetSelectedGameId(), 6u);
    EXPECT_EQ(StoredBuyIn(), 600);
    EXPECT_FALSE(Animation("BuyInChangedAnimation")->IsPlaying());
}

TEST_F(PlayZenTrixViewPageTest, PlayPostsTheSelectedQueueOrShowsWhyItCannot)
{
    AddQueue(11, 100);
    AddQueue(12, 200);
    // The warning belongs to the table limits only: 4 open of 4, or a specific limit with no room
    // left. A jurisdiction service that is not ready disables Play without a warning, and an
    // allowance that is still needed leaves Play enabled.
    struct SCase {
        const char* pszName;
        uint32_t nOpened;
        int nSpecificFits;
        int nAllowance;
        bool bEnabled, bWarning;
    } const cases[] = {
        {"free", 1, 99, Jurisdiction::BUYIN_ALLOWED, true, false},
        {"at the limit", 4, 99, Jurisdiction::BUYIN_ALLOWED, false, true},
        {"specific limit", 1, 0, Jurisdiction::BUYIN_ALLOWED, false, true},
        {"allowance not ready", 1, 99, Jurisdiction::BUYIN_SERVICE_NOT_READY, false, false},
        {"allowance needed", 1, 99, Jurisdiction::BUYIN_ALLOWANCE_NEEDED, true, false},
    };
    // Has to be set before the first Open so that the page is given the service.
    m_bWithJurisdiction = true;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_manager.m_nOpened = c.nOpened;
        m_manager.m_nSpecificFits = c.nSpecificFits;
        m_jurisdiction.m_nAnswer = c.nAllowance;
        Open();
        EXPECT_EQ(Object("ButtonPlay")->GetEnabled(), c.bEnabled);
        EXPECT_EQ(Visible("PageSelectGameWarningTextAnimation"), c.bWarning);
        if (c.bWarning) {
            EXPECT_EQ(Text("PageSelectGameWarningText"), std::to_string(c.nOpened) + " open, at most 4 tables %s");
        }
        // The click message goes straight to the page's handler, past the button's enabled state,
        // so the queue is posted in the disabled cases as well. It is game 11 because nothing is
        // stored and the cheapest is selected.
        Deliver("ButtonPlay", Page::ZRM_LCLICK_END);
        EXPECT_EQ(PostedIds(Page::ZRM_KTVPOKERLIB_ZENTRIX_PLAY), std::vector<uint32_t>{11});
        // A table that closes frees a place.
        m_manager.m_nOpened = 0;
        m_manager.m_nSpecificFits = 99;
        Deliver("", Page::ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED);
        // Once the tables are closed only the missing jurisdiction answer still holds Play back;
        // the destroyed message makes the page check again without being reopened.
        EXPECT_EQ(Object("ButtonPlay")->GetEnabled(), c.nAllowance != Jurisdiction::BUYIN_SERVICE_NOT_READY);
        Close();
    }
}

TEST_F(PlayZenTrixViewPageTest, TheInfoBubbleFollowsTheInfoButton)
{
    AddQueue(11, 100);
    Open();
    // The bubble opens on pointer over or on a click, and closes on leaving the button or on a
    // click elsewhere, here on the logo. Event 1 is counted after the first opening only.
    Deliver("ButtonInfo", Page::ZRM_MOUSE_OVER);
    EXPECT_TRUE(Visible("InfoBubbleView"));
    EXPECT_EQ(m_upHarness->Posted(Page::ZRM_KTVPOKERLIB_ZENTRIX_PLAY_PAGE_EVENT_1).size(), 1u);
    Deliver("Logotype", Page::ZRM_LCLICK);
    EXPECT_FALSE(Visible("InfoBubbleView"));
    Deliver("ButtonInfo", Page::ZRM_LCLICK);
    EXPECT_TRUE(Visible("InfoBubbleView"));
    Deliver("ButtonInfo", Page::ZRM_MOUSE_LEAVE);
    EXPECT_FALSE(Visible("InfoBubbleView"));
    Deliver("ZentrixCounterBubbleButton", Page::ZRM_LCLICK_END);
    EXPECT_EQ(m_upHarness->Posted(Page::ZRM_KTVPOKERLIB_ZENTRIX_PLAY_PAGE_EVENT_2).size(), 1u);
    // A banner that has just appeared asks for its content, and the page answers with the id of
    // the selected game.
    Deliver("Logotype", Page::ZRM_KTVPOKERLIB_ZENTRIX21_BANNER_SHOWN);
    EXPECT_EQ(PostedIds(Page::ZRM_KTVPOKERLIB_ZENTRIX21_BANNER_UPDATE), std::vector<uint32_t>{11});
    EXPECT_EQ(std::string(m_spPage->GetPageTitle().c_str()), "play.title");
}

TEST_F(PlayZenTrixViewPageTest, ADailySpecialsGameCountsDownAndPlaysOnlyDuringTheEvent)
{
    AddQueue(11, 100);
    AddQueue(12, 200);
    // The event covers game 12 only, starts in 5430 seconds and ends four hours after NOW. 5430
    // seconds are 90 and a half minutes, rounded up to 91, hence the digits "0131".
    SetDailyEvent(90 * 60 + 30, 4 * 3600, {12});
    m_spDatabase->m_storingSettings.Set(STORE_KEY, CKtvVariant(static_cast<int64_t>(200)));
    Open(R"("dailySpecialsPromoPage": true)");
    ASSERT_EQ(m_spPage->GetSelectedGameId(), 12u);
    EXPECT_EQ(Digits("GameStartCountdownDigit", 4), "0131");
    EXPECT_TRUE(Visible("GameStartCountdownLayout"));
    EXPECT_FALSE(Object("ButtonPlay")->GetEnabled());
    EXPECT_TRUE(Visible("PageSelectGameWarningTextAnimation"));
    EXPECT_FALSE(Visible("BigWinsLayout"));

    // The fixed clock does not run by itself, so each step sets the time and then sends the timer
    // message by hand. 30 seconds before the start still count as one minute, "0001".
    ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + 90 * 60);
    Deliver("GameStartCountdownLayout", Page::ZRM_TIMER);
    EXPECT_EQ(Digits("GameStartCountdownDigit", 4), "0001");
    // The very second of the start already belongs to the event: the countdown and the warning go
    // and Play is enabled.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + 90 * 60 + 30);
    Deliver("GameStartCountdownLayout", Page::ZRM_TIMER);
    EXPECT_FALSE(Visible("GameStartCountdownLayout"));
    EXPECT_TRUE(Object("ButtonPlay")->GetEnabled());
    EXPECT_FALSE(Visible("PageSelectGameWarningTextAnimation"));

    // One second past the end Play is off again. The countdown is hidden by now, so a table
    // message is used to make the page look at the time.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + 4 * 3600 + 1);
    Deliver("", Page::ZRM_KTVPOKERLIB_TABLE_MODULE_READY);
    EXPECT_FALSE(Object("ButtonPlay")->GetEnabled());
    // Another game of the page is not bound to the event's window.
    DeliverToStage(Page::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_SLIDER_CHANGED, CKtvVariant(0));
    EXPECT_TRUE(Object("ButtonPlay")->GetEnabled());
}

TEST_F(PlayZenTrixViewPageTest, TheDailySpecialsSwitchAndTheEventsThatBelongToThePage)
{
    AddQueue(11, 100);
    AddQueue(12, 200);
    // The extra text repeats tournamentTags, so game 13 has both tags and is the only one that
    // passes a filter asking for "zx" and "b".
    AddQueue(13, 500, R"(,"tournamentTags":["zx","b"])");
    // The switch comes from the configuration entry of the first filter tag that has one, and
    // otherwise from the show parameter. With the filter ["b", "zx"] the entry of "b" wins; with
    // ["zx", "b"] and only "b" configured it is "b" again. In the second case the filter leaves
    // game 13 and the event game 12, so nothing is listed. An event with no games, or of another
    // table type, removes nothing even with the switch on.
    struct SCase {
        const char* pszName;
        const char* pszFilterTags;
        const char* pszConfig; // null: none
        const char* pszShown;
        std::vector<int32_t> vecEventGames;
        int32_t nTableType;
        bool bSwitch;
        std::vector<uint32_t> vecListed;
    } const cases[] = {
        {"shown switch", R"(["zx"])", nullptr, "true", {12}, 3, true, {12}},
        {"configuration of the first filter tag", R"(["b", "zx"])", R"({"zx": false, "b": true})", "false", {12}, 3,
         true, {}},
        {"configuration over the shown switch", R"(["zx", "b"])", R"({"b": false})", "true", {12}, 3, false, {13}},
        {"no filter tag configured", R"(["zx"])", R"({"q": false})", "true", {12}, 3, true, {12}},
        {"the event lists no games", R"(["zx"])", nullptr, "true", {}, 3, true, {11, 12, 13}},
        {"an event of another table type", R"(["zx"])", nullptr, "true", {12}, 2, true, {11, 12, 13}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Clears the entry of the case before; a case with a null configuration must fall back to
        // the show parameter.
        m_spDatabase->m_config.m_mapValues.clear();
        if (c.pszConfig)
            m_spDatabase->m_config.m_mapValues[Page::APP_CONFIG_EXCLUDE_NON_DAILY] = Json(c.pszConfig);
        SetDailyEvent(-60, 3600, c.vecEventGames, c.nTableType);
        // The page is built here and not by Open, because Open writes its own gameTypeFilter and
        // these cases each need their own tags.
        m_spPage = std::make_shared<Page>();
        m_spPage->SetCreationParams(Json(R"({"pageContainerDefPrefix": "ppPage"})"));
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::PlayPageDefinitions());
        ASSERT_TRUE(m_upHarness->Bind(m_spPage, "pageHolder", &m_definitions));
        m_spPage->SetShowParams(Json((std::string(R"({"gameTypeFilter": {"tags": )") + c.pszFilterTags +
                                      R"(}, "dailySpecialsPromoPage": true, "excludeNonDailySpecialsGamesOnPromoDays": )" +
                                      c.pszShown + "}")
                                         .c_str()));
        ASSERT_TRUE(m_spPage->Show(true));
        // Read right after Show without a pump: the switch and the list must be ready when Show
        // returns.
        EXPECT_EQ(m_spPage->IsExcludingNonDailySpecialsGames(), c.bSwitch);
        EXPECT_EQ(ListedIds(), c.vecListed);
        Close();
    }
}

TEST_F(PlayZenTrixViewPageTest, TheLaunchPromotionCountsTheGamesLeftAndPicksTheBanner)
{
    AddQueue(11, 100);
    // The queue carries the tag "hot" in all cases, but only the last one has a banner under that
    // key. The others name theirs "promo", the key used for the launch promotion.
    auto spAux = std::make_shared<Aux::SJPSNGGameAuxiliaryData>();
    spAux->m_vecPromoTags = {"hot"};
    m_spDatabase->m_aux.m_mapData[11] = spAux;
    // Games left are rounds minus games played, held at zero: 10 - 3 gives 7, while 10 - 12 in
    // unsigned numbers would wrap to 4294967294. The area is given as left, top, width and height,
    // so [1, 2, 3, 4] becomes the rectangle 1, 2, 4, 6. A list of three numbers is ignored, but
    // the banner still shows.
    struct SCase {
        const char* pszName;
        bool bPromo;
        uint32_t nMaxRounds, nPlayed;
        int nDynamic;
        const char* pszDigits;
        bool bBanner;
        const char* pszArea;
        std::array<int, 4> area;
    } const cases[] = {
        {"seven left", true, 10, 3, 0, "__7", true, "[1, 2, 3, 4]", {1, 2, 4, 6}},
        {"more played than rounds", true, 10, 12, 0, "__0", true, "[1, 2, 3]", {0, 0, 0, 0}},
        {"dynamic activation off", true, 10, 3, 2, "__7", false, "[1, 2, 3, 4]", {0, 0, 0, 0}},
        {"promo tag of the queue", false, 0, 0, 0, "___", true, "[5, 5, 5, 5]", {5, 5, 10, 10}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_launch.m_mapData.clear();
        if (c.bPromo) {
            auto spData = std::make_shared<ktvpokerlib::SZentrixLaunchPromoJackpotHitData>();
            spData->m_bActive = true;
            spData->m_uMaxRounds = c.nMaxRounds;
            spData->m_uTournamentsPlayed = c.nPlayed;
            m_launch.m_mapData[11] = spData;
        }
        // Dynamic status 2 takes away the banner only; the counter and its digits stay.
        m_promotions.nDynamicStatus = c.nDynamic;
        const std::string strBanners = std::string(R"("promoBannersData": {")") + (c.bPromo ? "promo" : "hot") +
                                       R"(": {"color": 4278190335, "textureActiveArea": )" + c.pszArea + "}}";
        Open(strBanners);
        EXPECT_EQ(Digits("ZentrixPromoDigit", 3), c.pszDigits);
        EXPECT_EQ(Visible("ZentrixCounterLayout"), c.bPromo);
        // The counter and the game information take turns: one is shown exactly when the other is
        // hidden.
        EXPECT_EQ(Visible("GameInfoLayout"), !c.bPromo);
        EXPECT_EQ(Visible("MiniPromoContainer"), c.bBanner);
        EXPECT_EQ(Animation("MiniPromoTween")->IsPlaying(), c.bBanner);
        const auto& rect = dynamic_cast<libzarn::CImage*>(Object("MiniPromoImage"))->GetActiveArea();
        EXPECT_EQ((std::array<int, 4>{rect.left, rect.top, rect.right, rect.bottom}), c.area);
        Close();
    }
}

TEST_F(PlayZenTrixViewPageTest, BoostAndThemePropertiesApplyToTheirObjects)
{
    AddQueue(11, 100);
    // Each section hides a different object, so the test can tell which was applied: a hidden logo
    // means "nopromo", a hidden info button means "gold".
    const std::string strBoost =
        R"("zentrixBoostPromoObjectsProperties": {"nopromo": {"landscape": [{"id": "ppLogotype", "visible": false}]},
           "gold": {"landscape": [{"id": "ppButtonInfo", "visible": false}]}})";
    // The theme id counts only while the boost is active, so "gold" without a boost still applies
    // "nopromo". An active boost without a theme id applies "nopromo" as well, yet shows the boost
    // elements.
    struct SCase {
        const char* pszName;
        bool bBoost;
        const char* pszTheme;
        bool bLogo, bInfo, bElements;
    } const cases[] = {
        {"no boost", false, "gold", false, true, false},
        {"boost without a theme id", true, "", false, true, true},
        {"boost theme", true, "gold", true, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_boost.m_bByDates = c.bBoost;
        m_boost.m_strTheme = c.pszTheme;
        Open(strBoost);
        EXPECT_EQ(m_spPage->IsBoostPromoActive(), c.bBoost);
        EXPECT_EQ(Visible("Logotype"), c.bLogo);
        EXPECT_EQ(Visible("ButtonInfo"), c.bInfo);
        EXPECT_EQ(Visible("BoostPromoElement0"), c.bElements);
        EXPECT_EQ(Visible("BoostPromoElement1"), c.bElements);
        Close();
    }
    // The boost ends while the page is open.
    m_boost.m_bByDates = true;
    m_boost.m_strTheme = "gold";
    Open(strBoost);
    // The fake is changed before the message, since the page is expected to ask again when told of
    // the status change. It must then hide the boost elements and apply the "nopromo" section to
    // the open page.
    m_boost.m_bByDates = false;
    Deliver("", Page::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED, Json(R"({"id": "zentboost"})"));
    EXPECT_FALSE(Visible("BoostPromoElement0"));
    EXPECT_FALSE(Visible("Logotype"));
}

TEST_F(PlayZenTrixViewPageTest, TheThemeSectionAppliesToThePagesItNames)
{
    AddQueue(11, 100);
    m_bWithTheme = true;
    // A section that names the page's tag hides the logo and brings its own banner area; one that
    // names other pages applies the no-theme properties, which hide the info button, and leaves
    // the banner from the show parameters. The areas ending in 7 and in 1 tell the two banner
    // sources apart.
    struct SCase {
        const char* pszPages;
        bool bLogo, bInfo;
        const char* pszBannerKey;
        std::array<int, 4> area;
    } const cases[] = {
        {R"(["zx"])", false, true, "hot", {0, 0, 7, 7}},
        {R"(["other"])", true, false, "hot", {0, 0, 1, 1}},
    };
    auto spAux = std::make_shared<Aux::SJPSNGGameAuxiliaryData>();
    // Without this promo tag on the queue no banner would be chosen and its area could not show
    // which source was used.
    spAux->m_vecPromoTags = {"hot"};
    m_spDatabase->m_aux.m_mapData[11] = spAux;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszPages);
        m_theme.m_properties = Json((std::string(R"({"playSection": {"availablePages": )") + c.pszPages + R"(,
            "objectsProperties": {"landscape": [{"id": "ppLogotype", "visible": false}]},
            "objectsPropertiesNoTheme": {"landscape": [{"id": "ppButtonInfo", "visible": false}]},
            "promoBannersData": {"hot": {"textureActiveArea": [0, 0, 7, 7]}}}})")
                                         .c_str());
        Open(R"("appThemeDataSectionId": "playSection", "promoBannersData": {"hot": {"textureActiveArea": [0, 0, 1, 1]}})");
        EXPECT_EQ(Visible("Logotype"), c.bLogo);
        EXPECT_EQ(Visible("ButtonInfo"), c.bInfo);
        const auto& rect = dynamic_cast<libzarn::CImage*>(Object("MiniPromoImage"))->GetActiveArea();
        EXPECT_EQ((std::array<int, 4>{rect.left, rect.top, rect.right, rect.bottom}), c.area);
        Close();
    }
}

// The window draws Play and both buy-in labels; real pointer presses on the labels and on Play choose the game
// and post it.
TEST_F(PlayZenTrixViewPageTest, TheWindowDrawsThePageAndPointerPressesChooseAndPlay)
{
    // Colours expected at fixed points of the frame: red where Play is, green for the cheapest
    // label and blue for the dearest. The same points are clicked further down, so moving an
    // object in the definitions means changing both.
    const std::array<uint8_t, 3> red{200, 0, 0};
    const std::array<uint8_t, 3> green{0, 200, 0};
    const std::array<uint8_t, 3> blue{0, 0, 200};
    AddQueue(11, 100);
    AddQueue(12, 200);
    AddQueue(13, 500);
    Open();
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    // The frame is optional and is dereferenced right after, so the test has to stop here when
    // nothing was presented.
    ASSERT_TRUE(frame.has_value()) << "no frame was presented";
    EXPECT_EQ(frame->Rgb(260, 220), red);
    EXPECT_EQ(frame->Rgb(10, 10), green);
    EXPECT_EQ(frame->Rgb(310, 10), blue);

    // A real press on the window, unlike the posted messages of the other tests, so it also covers
    // finding the object under the pointer. A frame is presented and the messages are pumped
    // before the result is read.
    ktvpokertest::CHeadlessWindows::UserClick(m_upHarness->Window(), libzarn::TPoint<int>(260, 220));
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(PostedIds(Page::ZRM_KTVPOKERLIB_ZENTRIX_PLAY), std::vector<uint32_t>{11});
    // The max label, then the min label, then the max again: each press goes to that end of the list.
    const struct {
        libzarn::TPoint<int> point;
        uint32_t nSelected;
    } presses[] = {{{310, 10}, 13u}, {{10, 10}, 11u}, {{310, 10}, 13u}};
    for (const auto& press : presses) {
        ktvpokertest::CHeadlessWindows::UserClick(m_upHarness->Window(), press.point);
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_EQ(m_spPage->GetSelectedGameId(), press.nSelected) << press.point.x;
    }

    // With one game left the labels go; closing hides the page.
    m_spDatabase->m_queues.Update(Json(R"({"sngid": 11})"), "removed");
    m_spDatabase->m_queues.Update(Json(R"({"sngid": 13})"), "removed");
    Deliver("", Page::ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED, CKtvVariant(0u));
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    // Only the labels must be gone from their places; Play stays red, since one game is enough to
    // play.
    EXPECT_NE(frame->Rgb(10, 10), green);
    EXPECT_NE(frame->Rgb(310, 10), blue);
    EXPECT_EQ(frame->Rgb(260, 220), red);
    // The page object is still alive here, so the missing red comes from hiding the page and not
    // from destroying it.
    ASSERT_TRUE(m_spPage->Show(false));
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_NE(frame->Rgb(260, 220), red);
}

} // namespace
