/*
 * Sets up a complete world for one play sub-page and gives tests short calls to drive and read it.
 * SetUp fixes the clock and zone, installs the currency formatter and a service query that hands
 * out the fakes, feeds the games and builds a stage; a test then changes the data it needs and
 * calls Make, which binds a new page and shows it. Message and Click go straight into the page's
 * OnMessage, and Text, Digits, GameIds and Set read back what it did. Fakes, formatter and clock
 * are reached through process-wide state, so TearDown has to undo what SetUp installed.
 */
#pragma once
// The levelled cash play sub-page on a harness stage of the headless window, over the real cash-games, cash-game
// tickets, user-settings and games-exclusion tables fed as the server feeds them (three levelled hold'em games and
// one traditional), the shared promotions fake, a tables manager with high scores and the recording sounds manager,
// with the user's zone in UTC and the server clock frozen.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/pages/vortan20Games/CLobbyGameSelectorVortan20PlaySubPage.h"
#include "client/tests/lobby/gamesSelector/support/CGamesSelectorTestDatabase.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/pages/CPageIndicator.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace ktvclienttest::vortan20 {

using ktvpokerlib::CDateTimeUtil;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

using Page = CLobbyGameSelectorVortan20PlaySubPage;
constexpr int64_t NOW = 1798459200; // 2026-12-28 12:00:00 UTC
// The same number stands as "playButtonMessage" in the show data texts, so the two have to change
// together; tests look up posted messages by it.
constexpr int PLAY = 210200;
constexpr int32_t CASH = 0;
// Has to equal "settingsStoreKey" in SHOW_DATA, or StoreLastGame would write a key that the page
// does not read.
constexpr const char* SETTINGS_KEY = "lastVortan20Game";

constexpr const char* HOST = R"({"type": "group", "id": "v20Host", "width": 640, "height": 400})";

// A tables manager that keeps high scores by game and records the top-score subscriptions.
class CScoresTablesManager : public ktvpokertest::CFakeTablesManager {
public:
    bool SubscribeCashGamesTopScoresUpdate(const TKtvString<char>& strName) override
    {
        vecSubscribed.push_back(strName.c_str());
        // A missing name starts at 0 in the map, so the balance is the number of subscriptions
        // less the number of removals: 0 when they are even and below 0 if a name is removed more
        // often than added.
        ++mapBalance[strName.c_str()];
        return true;
    }
    bool UnsubscribeCashGamesTopScoresUpdate(const TKtvString<char>& strName) override
    {
        --mapBalance[strName.c_str()];
        return true;
    }
    bool GetCashGameTopScores(uint32_t uKey, std::vector<int64_t>& vecScores) override
    {
        auto it = mapScores.find(uKey);
        // A game without an entry gives false and leaves the caller's vector as it was, so the
        // caller must not use it then. A game with an empty list gives true.
        if (it == mapScores.end())
            return false;
        // The scores are copied out, so a test can change the map later and the page sees the
        // change when it asks again.
        vecScores = it->second;
        return true;
    }
    std::map<uint32_t, std::vector<int64_t>> mapScores;
    std::vector<std::string> vecSubscribed;
    std::map<std::string, int> mapBalance;
};

// The sub-page's tree: two step buttons with their extended areas, texts, indicators, four countdown digits and
// three high-score texts.
inline std::string SubPage()
{
    // Texts start empty, so any content a test reads was put there by the page.
    auto text = [](const std::string& strId, int nY = 0) {
        return R"({"type": "text", "id": ")" + strId + R"(", "y": )" + std::to_string(nY) +
               R"(, "width": 200, "height": 24, "text": ""})";
    };
    auto button = [](const char* pszId, int nX) {
        return std::string(R"({"type": "button", "id": ")") + pszId + R"(", "x": )" + std::to_string(nX) +
               R"(, "y": 150, "width": 40, "height": 40})";
    };
    // The number becomes the end of the cell's id, 0 to 3 from left to right, which is the order
    // in which Digits reads the cells.
    auto digit = [](int n) {
        return R"({"type": "digitaldigit", "id": "v20GameStartCountdownDigit)" + std::to_string(n) +
               R"(", "width": 20, "height": 40})";
    };
    // The ids below begin with the root's own id, "v20", as those of the frame test's tree begin
    // with "v20f"; renaming the root means renaming them all. The badge is the exception in use:
    // it is known to the page just through the themed data. It and the info bubble start hidden.
    return std::string(R"({"type": "group", "id": "v20", "width": 640, "height": 400,
        "tag": {"pageThumbnail": "thumbs/vortan20"}, "children": [)") +
           button("v20ButtonStakePrev", 10) + "," + button("v20ButtonExtendedAreaStakePrev", 60) + "," +
           button("v20ButtonStakeNext", 540) + "," + button("v20ButtonExtendedAreaStakeNext", 590) + "," +
           text("v20TextGameData", 10) + "," + text("v20TextBuyInValue", 40) + "," + text("v20TextPlayersCount", 70) +
           R"(, {"type": "pageindicator", "id": "v20PageIndicator", "y": 360, "width": 120, "height": 20,
             "item_normal": {"type": "quad", "width": 10, "height": 10, "color": 2157950379},
             "item_selected": {"type": "quad", "width": 10, "height": 10, "color": 4294099278}},
           {"type": "quad", "id": "v20TicketIndicator", "width": 10, "height": 10},
           {"type": "quad", "id": "v20BingoPromoIndicator", "width": 10, "height": 10},
           {"type": "quad", "id": "v20StakeBadge", "width": 10, "height": 10, "visible": false},
           {"type": "button", "id": "v20ContainerGameLab", "width": 40, "height": 40},
           {"type": "button", "id": "v20ButtonPlay", "x": 500, "y": 340, "width": 100, "height": 40},
           {"type": "button", "id": "v20ButtonInfo", "x": 600, "width": 20, "height": 20, "touchable": true},
           {"type": "group", "id": "v20InfoBubbleView", "width": 200, "height": 80, "visible": false, "children": [
             {"type": "quad", "id": "v20InfoBubbleViewImageBackground", "width": 200, "height": 80},
             {"type": "text", "id": "v20InfoBubbleViewTextField", "width": 200, "height": 80, "text": ""}]},
           {"type": "group", "id": "v20ContainerHighScores", "y": 200, "children": [)" +
           text("v20TextHighScoreValue0", 0) + "," + text("v20TextHighScoreValue1", 30) + "," +
           text("v20TextHighScoreValue2", 60) + R"(]},
           {"type": "group", "id": "v20GameStartCountdownLayout", "children": [)" +
           digit(0) + "," + digit(1) + "," + digit(2) + "," + digit(3) + R"(]}]})";
}

inline std::string Definitions()
{
    // Both orientations get the same tree, so a page with the prefix "defV20Play" finds its
    // objects whichever way the device is turned.
    return R"({"defV20PlayLandscape": )" + SubPage() + R"(, "defV20PlayPortrait": )" + SubPage() + "}";
}

// One server entry: id, name, variant, game, type, blinds, buy-ins, extra value and text, flags.
inline std::string Game(int nId, int nFlags, int nSmall, int nBuyIn, const char* pszVariant = "vortan")
{
    // Game(302, 4 | 2, 25, 500) gives [302,"Table
    // 302","vortan","HoldEm","NL",25,50,500,500,0,"",6]: the big blind is twice the small one and
    // both ends of the buy-in are the same.
    return "[" + std::to_string(nId) + ",\"Table " + std::to_string(nId) + "\",\"" + pszVariant +
           R"(","HoldEm","NL",)" + std::to_string(nSmall) + "," + std::to_string(nSmall * 2) + "," +
           std::to_string(nBuyIn) + "," + std::to_string(nBuyIn) + ",0,\"\"," + std::to_string(nFlags) + "]";
}

// There is no game filter here, so the page uses its default list. In the themed data 100 shows
// the badge and 1000 hides it, the latter given by orientation and not as a plain list. The key
// "abc" asks for the opposite of 100 and is no number, so it has to be skipped.
constexpr const char* SHOW_DATA = R"({"playButtonMessage": 210200, "settingsStoreKey": "lastVortan20Game",
    "playButtonMessageParam": {"tableKind": "vortan20"},
    "infoBubbleTargets": [{"id": "v20ButtonInfo", "params": {"userDefinedTextId": 1, "userDefinedTextParams": {
      "textLangId": "v20.info",
      "dailySpecialsPromo": {"textLangId": "v20.promo", "textNonMonetaryLangId": "v20.promoFree"}}}}],
    "stakesThemedData": {"100": {"objectsProperties": [{"id": "v20StakeBadge", "visible": true}]},
                         "abc": {"objectsProperties": [{"id": "v20StakeBadge", "visible": false}]},
                         "1000": {"objectsProperties": {"landscape": [{"id": "v20StakeBadge", "visible": false}]}}}})";

// The helpers work on m_spPage, so they need a page that was made before. Tests change the tables
// and fakes through the members directly.
class CVortan20PlaySubPageSuite : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Clears what an earlier test may have left in the clock and zone before this one sets its
        // own.
        CDateTimeUtil::Reset();
        UseUtc();
        CDateTimeUtil::SetFixedTime(NOW);
        m_spFormatter->Setup("en_US");
        // The factory holds the formatter for the whole process, so TearDown takes it out again.
        // Money reads the same one.
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The creator belongs to the CBoss singleton and outlives a test, so the type is
        // registered by the first test that needs it and found by the next.
        if (!pCreator->IsObjectRegisteredByType("digitaldigit"))
            pCreator->Register("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
        m_tables.m_nSpecificFits = 1;
        m_promotions.pDaily = &m_daily;
        m_promotions.pBingo = &m_bingo;
        // The lambda captures this fixture and looks at its members when asked, so a test can
        // still change a fake or m_bSounds after SetUp.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            using namespace ktvpokerlib;
            // Each fake is cast to the interface before it becomes a void*. The interface part of
            // an object need not start at the object's own address, and the caller gets just the
            // bare pointer to turn back.
            void* pService = nullptr;
            if (std::strcmp(pszIID, IPromotionsHelperService::IID) == 0)
                pService = static_cast<IPromotionsHelperService*>(&m_promotions);
            else if (std::strcmp(pszIID, IKtvPokerTablesManager::IID) == 0)
                pService = static_cast<IKtvPokerTablesManager*>(&m_tables);
            else if (std::strcmp(pszIID, IKtvPokerSoundsManager::IID) == 0 && m_bSounds)
                pService = static_cast<IKtvPokerSoundsManager*>(&m_sounds);
            // For an unknown service the caller's pointer is left untouched and the result is
            // false.
            if (!pService)
                return false;
            *ppService = pService;
            return true;
        });
        // In the promotion labels {0} is the event's start, {1} its end and {2} the range of both.
        m_localizer.Labels({{"common.gameType.texas", "Texas"},
                            {"common.tableType.cash", "Cash"},
                            {"v20.info", "Levelled cash"},
                            {"v20.promo", "From {0} to {1}, {2}"},
                            {"v20.promoFree", "Free play {2}"}});
        // The levelled stakes are fed by rising buy-in, which makes 301, 302 and 303 the indexes
        // 0, 1 and 2. Game 302 also has the flag 2 for the daily specials, and 304 has no flags
        // and the lowest buy-in.
        Feed({Game(301, 4, 5, 100), Game(302, 4 | 2, 25, 500), Game(303, 4, 100, 2000), Game(304, 0, 1, 40, "trad")});
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(HOST));
        m_definitions = CViewHarnessModule::Definitions(Definitions());
    }
    void TearDown() override
    {
        // The page goes before the stage it is bound to. The globals come after both, so the page
        // still has its services and clock while it is destroyed.
        m_spPage.reset();
        m_upHarness.reset();
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
        // The query's lambda points into this fixture, so it must not outlive it.
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
        CDateTimeUtil::Reset();
    }
    static void UseUtc()
    {
        // The database holds the one zone, with offset 0 and no rules, so the expected times do
        // not depend on the machine that runs the tests.
        constexpr const char* ZONES =
            R"({"timezones": {"UTC": [["UTC", "UTC", 0, 253402300799]]}, "rules": {}})";
        CKtvVariant zones;
        ktvdefparser::CKtvDefinitionParser2 parser(ZONES, static_cast<int>(std::strlen(ZONES)), {}, {});
        // A failed ASSERT ends this function and not SetUp, but it marks the test as failed.
        ASSERT_TRUE(parser.ParseJson(zones));
        ASSERT_TRUE(CDateTimeUtil::InitializeTimeZoneDB(zones));
        CDateTimeUtil::SetTimeZone("UTC", false);
    }
    void Feed(const std::vector<std::string>& vecGames)
    {
        std::string strText = R"({"cashgames":[)";
        // The comma comes before each entry but the first, so an empty list still gives valid
        // JSON.
        for (size_t i = 0; i < vecGames.size(); ++i)
            strText += (i ? "," : "") + vecGames[i];
        m_db.Tables().m_cashGames.Update(Json((strText + "]}").c_str()));
        // The pool rows are sent with each feed, whatever the games are. The page shows the sum of
        // the second and third number as the players: 5 for 301 and 7 for 302. Game 303 has no row
        // and shows 0.
        m_db.Tables().m_cashGames.UpdatePool(Json(R"([[301, 3, 2, 0, 0], [302, 6, 1, 0, 0]])"));
    }
    // Today's event 7 from the offsets to now (seconds).
    void Event(int64_t llStartIn, int64_t llEndIn = 6 * 3600)
    {
        // A new record replaces the old one on each call, so nothing of an earlier event remains.
        m_daily.spToday = std::make_shared<ktvpokertest::CFakeDailySpecialsItem::EventRecord>();
        m_daily.spToday->nId = 7;
        m_daily.spToday->nEventTableType = CASH;
        // The sum is formed as a signed number before the cast, so a negative offset is fine: -10
        // gives a start ten seconds before NOW.
        m_daily.spToday->ullStart = static_cast<uint64_t>(NOW + llStartIn);
        m_daily.spToday->ullEnd = static_cast<uint64_t>(NOW + llEndIn);
    }
    void Make(const std::string& strShowData = SHOW_DATA)
    {
        // The order matters: the creation parameters name the tree that Bind builds, and the show
        // parameters have to be there when Show reads them. Tables and fakes are best filled
        // before this call, as later changes reach the page just through a message or another
        // Show.
        m_spPage = std::make_shared<Page>();
        m_spPage->SetCreationParams(Json(R"({"pageContainerDefPrefix": "defV20Play"})"));
        ASSERT_TRUE(m_upHarness->Bind(m_spPage, "v20Host", &m_definitions));
        m_spPage->SetShowParams(Json(strShowData.c_str()));
        ASSERT_TRUE(m_spPage->Show(true));
        ASSERT_TRUE(m_spPage->GetCurrentDisplaySet());
    }
    // Needs a page with a tree, which the last check in Make establishes. The reference points
    // into the page, so it must not be used after m_spPage is reset.
    Page::__SDisplayObjectsSet__& Set() const { return *m_spPage->GetCurrentDisplaySet(); }
    std::shared_ptr<libzarn::IDisplayObject> Child(const char* pszId) const
    {
        // Looks an object up by id below the page's root, for those without a member in the
        // display set, such as the badge and the info button.
        return m_upHarness->Stage()->GetDisplayObjectPtr(std::string(pszId), Set().spRoot.get());
    }
    void Message(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        // The call is direct, so the page has handled the message when this returns. A null sender
        // is used for messages that come from no display object.
        m_spPage->OnMessage(pSender, nId, payload);
    }
    void Click(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
    {
        // The object's enabled state is not looked at, so a click also reaches the page from a
        // disabled button; tests use this to check that the page refuses by itself.
        Message(spObject.get(), Page::ZRM_LCLICK_END);
    }
    static std::string Text(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
    {
        // An object that is null or has no text interface gives "<no text>", so a comparison fails
        // with a readable value and not with a crash.
        auto* pText = spObject ? static_cast<libzarn::ITextField*>(
                                     spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                               : nullptr;
        return pText ? std::string(pText->GetText().c_str()) : "<no text>";
    }
    std::string Digits() const
    {
        std::string str;
        // A cell without a digit holds the character 0, which would end up invisibly in the
        // string, so it is written as '_'. Four reset cells give "____".
        for (const auto& spCell : Set().vecCountdownDigits)
            str += spCell->GetDigit() ? spCell->GetDigit() : '_';
        return str;
    }
    std::vector<uint32_t> GameIds() const
    {
        // The ids keep the page's order, so the position in the result is the stake's index.
        std::vector<uint32_t> vecIds;
        for (const auto& game : m_spPage->GetGames())
            vecIds.push_back(game.m_uId);
        return vecIds;
    }
    static std::string Money(int64_t llAmount)
    {
        // Uses the formatter the factory gives out, so expected texts follow its format. Without
        // one the plain number is returned.
        const auto spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
        return spFormatter ? std::string(spFormatter->FormatEuro(llAmount, libzarn::FORMAT_AMOUNT_AUTO).c_str())
                           : std::to_string(llAmount);
    }
    // Has to be called before Make, since the page picks its first stake from the setting as it is
    // shown.
    void StoreLastGame(const CKtvVariant& value) { m_db.Tables().m_settings.SetValue(SETTINGS_KEY, value); }
    // Cash-game tickets as "getcashtickets" lists them: valid, for buy-ins 50 to 3000, with these restrictions.
    void FeedTickets(const std::vector<std::string>& vecRestrictions)
    {
        std::string strList;
        // Ids count from 1, and the time NOW + 86400 is a day after the fixed clock. Each
        // restriction is put in as raw JSON and must be an object: {"variant": "trad"} alone gives
        // [1,"T",50,3000,1798545600,100,0,10,{"variant": "trad"},"active",1735689600,0].
        for (size_t n = 0; n < vecRestrictions.size(); ++n)
            strList += (n ? "," : "") + std::string("[") + std::to_string(n + 1) + R"(,"T",50,3000,)" +
                       std::to_string(NOW + 86400) + ",100,0,10," + vecRestrictions[n] + R"(,"active",1735689600,0])";
        m_db.Tables().m_tickets.Update(Json((R"({"cgtickets":[)" + strList + "]}").c_str()), false);
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvclienttest::CGamesSelectorTestDatabase m_db;
    ktvpokertest::CFakeDailySpecialsItem m_daily;
    ktvpokertest::CFakeBingoItem m_bingo;
    ktvpokertest::CFakePromotionsHelper m_promotions;
    CScoresTablesManager m_tables;
    ktvpokertest::CFakePokerSoundsManager m_sounds;
    // Cleared by a test that wants no sounds manager; the query reads it at each request.
    bool m_bSounds = true;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(
            Json(R"({"euro": {"default": {"currency": "EUR{amount}"}}})"));
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    // Bind gets this object's address, so it has to stay alive as long as the page does.
    CKtvObject m_definitions;
    // Declared last and so destroyed first, before the harness, the definitions and the fakes it
    // uses, even if TearDown has not reset it.
    std::shared_ptr<Page> m_spPage;
};

} // namespace ktvclienttest::vortan20
