/*
 * Builds the page under test from JSON text and stands in for what it asks of the application: the
 * promotions service, the labels, the clock, the time zone and the games table. SetUp prepares all
 * of that and a harness stage, but no page; a test sets its event and fakes and then calls Make,
 * which binds and shows one. Set, List, Select and the reading helpers work on the page of the
 * latest Make and need one to exist. Service query, clock and orientation are process-wide, so
 * TearDown puts them back.
 */
#pragma once
// The cash games play sub-page on a harness stage of the headless window, over the real cash-games table fed the
// server's list (three hold'em games, the first a daily special of today's event) and the shared promotions fake
// with the user's zone in UTC and the server clock frozen: the page, its objects and what its tests read back.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGameSelectorCashGamesPlaySubPage.h"
#include "client/tests/lobby/gamesSelector/support/CGamesSelectorTestDatabase.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/CWheelView.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace ktvclienttest::cashplay {

using ktvpokerlib::CDateTimeUtil;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

using Page = CLobbyGameSelectorCashGamesPlaySubPage;
constexpr int64_t NOW = 1798459200; // 2026-12-28 12:00:00 UTC
// The same number as playButtonMessage in SHOW_DATA; the page posts it when play is accepted, and
// PressPlay counts it.
constexpr int PLAY = 210256;
// The themeColor of SHOW_DATA, 4280192060, written in hexadecimal; the two must change together.
constexpr uint32_t THEME = 0xFF1E8C3Cu;
// Used both for the event's table type and for the game added to today's event, so that the two
// belong together.
constexpr int32_t CASH = 0;

constexpr const char* HOST = R"({"type": "group", "id": "cashHost", "width": 640, "height": 400})";

// The sub-page with a list or a wheel; cpThemedObj2 is missing, so cpThemedObj3 is no themed object.
inline std::string SubPage(const char* pszList)
{
    // The ids are put into the JSON unescaped, so they must hold no quotes or backslashes.
    auto text = [](const char* pszId) { return std::string(R"({"type": "text", "id": ")") + pszId + R"(", "text": ""})"; };
    auto digit = [](int n) {
        // Four cells numbered 0 to 3, two for the hours and two for the minutes: one hour reads 0,
        // 1, 0, 0.
        return R"({"type": "digitaldigit", "id": "cpGameStartCountdownDigit)" + std::to_string(n) +
               R"(", "width": 20, "height": 40})";
    };
    return std::string(R"({"type": "group", "id": "cp", "width": 640, "height": 400, "children": [)") + pszList +
           R"(, {"type": "button", "id": "cpButtonPlay", "x": 500, "y": 340, "width": 100, "height": 40},
           )" + text("cpTextGameTypeLogo") + R"(,
           {"type": "quad", "id": "cpThemedObj0", "width": 10, "height": 10},
           {"type": "quad", "id": "cpThemedObj1", "width": 10, "height": 10},
           {"type": "quad", "id": "cpThemedObj3", "width": 10, "height": 10},
           {"type": "quad", "id": "cpPromoBadge", "width": 10, "height": 10},
           {"type": "group", "id": "cpGameInfoLayout", "x": 320, "width": 320, "height": 300, "children": [
             )" + text("cpTextGameTypeTitle") + "," + text("cpGameTypeText") + "," + text("cpPlayingPlayersText") + R"(,
             {"type": "button", "id": "cpButtonDailySpecialsPromoInfo", "width": 40, "height": 40, "touchable": true},
             {"type": "group", "id": "cpContainerStakeBuyInInfo", "children": [
               )" + text("cpTextStakesValue") + "," + text("cpTextBuyInValue") + R"(]},
             {"type": "group", "id": "cpContainerGameInfo2"},
             {"type": "group", "id": "cpGameStartCountdownLayout", "children": [
               )" + digit(0) + "," + digit(1) + "," + digit(2) + "," + digit(3) + R"(]},
             {"type": "group", "id": "cpContainerDailySpecialsPromoLeaderData", "children": [
               )" + text("cpTextDailySpecialsPromoLeaderTitle") + "," + text("cpTextDailySpecialsPromoLeaderAlias") + R"(]}]},
           {"type": "group", "id": "cpInfoBubbleView", "width": 200, "height": 80, "visible": false, "children": [
             {"type": "quad", "id": "cpInfoBubbleViewImageBackground", "width": 200, "height": 80},
             {"type": "text", "id": "cpInfoBubbleViewTextField", "width": 200, "height": 80, "text": ""}]}]})";
}

inline std::string Definitions()
{
    const char* pszList = R"({"type": "listview", "id": "cpGamesListView", "width": 300, "height": 300})";
    // The wheel takes the list's id, so the page finds either under one name and the prefix given
    // to Make decides which it gets. Only the wheel has a selector view, the object that carries
    // the theme colour.
    const char* pszWheel = R"({"type": "wheelview", "id": "cpGamesListView", "width": 300, "height": 300,
        "selectorView": {"type": "quad", "width": 300, "height": 30}})";
    // A row is a group with a single text, which the childrenPatterns address as "0".
    const std::string strRow = R"({"type": "group", "width": 300, "height": 30, "children": [{"type": "text"}]})";
    // Each prefix needs a Landscape and a Portrait entry, because the page is also taken through
    // orientation changes. The row entries start with defCashRows, the suffix Make passes in the
    // creation parameters.
    return R"({"defCashPlayLandscape": )" + SubPage(pszList) + R"(, "defCashPlayPortrait": )" + SubPage(pszList) +
           R"(, "defCashWheelLandscape": )" + SubPage(pszWheel) + R"(, "defCashWheelPortrait": )" + SubPage(pszWheel) +
           R"(, "defCashRowsDataProviderConfig": {"childrenPatterns": {"landscape": {"textGameName": "0"},
              "portrait": {"textGameName": "0"}}},
           "defCashRowsDataProviderItemLandscape": )" +
           strRow + R"(, "defCashRowsDataProviderItemPortrait": )" + strRow + "}";
}

// One server entry: id, name, variant, game, type, blinds, buy-ins, extra value and text, flags.
inline std::string Game(int nId, int nFlags, int nMinBuyIn, int nMaxBuyIn, const char* pszType = "NL")
{
    // Game(201, 2, 1000, 1000) gives [201,"Table
    // 201","trad","HoldEm","NL",50,100,1000,1000,0,"",2]. The position gives each value its
    // meaning, so the order must stay; the flag 2 marks a daily special.
    return "[" + std::to_string(nId) + ",\"Table " + std::to_string(nId) + R"(","trad","HoldEm",")" + pszType +
           "\",50,100," + std::to_string(nMinBuyIn) + "," + std::to_string(nMaxBuyIn) + ",0,\"\"," +
           std::to_string(nFlags) + "]";
}

// The cash games list shows the games of this filter.
constexpr const char* SHOW_DATA = R"({"playButtonMessage": 210256, "themeColor": 4280192060,
    "themeLabelLangId": "cash.theme", "gameTypeFilter": {"game": "HoldEm", "type": "NL", "variant": "trad"},
    "infoBubbleTargets": [{"id": "cpButtonDailySpecialsPromoInfo", "params": {"userDefinedTextId": 1}}],
    "dailySpecialsPromo": {"gameTypeFilter": {"game": "HoldEm", "type": "NL", "variant": "trad"},
      "infoBubbleTextLangId": "cash.info", "infoBubbleTextNonMonetaryLangId": "cash.infoFree",
      "pageThemeLayoutObjects": {"activation": {"landscape": [{"id": "cpPromoBadge", "visible": true}]},
                                 "deactivation": {"landscape": [{"id": "cpPromoBadge", "visible": false}]}}}})";

// Protected members, so that the test classes derived from it use the helpers directly.
class CCashPlaySubPageSuite : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CDateTimeUtil::Reset();
        // The zone comes before any page is built, because the info bubble prints the event's
        // hours in the user's zone.
        UseUtc();
        CDateTimeUtil::SetFixedTime(NOW);
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The creator belongs to the CBoss singleton and can still know the type from an earlier
        // test, so it is registered only when absent.
        if (!pCreator->IsObjectRegisteredByType("digitaldigit"))
            pCreator->Register("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
        // Answers for the promotions helper alone and returns false for any other service. The
        // cast to the interface comes before the pointer is stored as void, since the receiver
        // reads it back as that interface. The lambda holds this fixture, so it must be taken out
        // before the fixture goes.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_promotions);
            return true;
        });
        m_promotions.pDaily = &m_daily;
        // The texts the tests compare with; a label expected by a new test has to be added here.
        m_localizer.Labels({{"cash.theme", "Hold'em tables"},
                            {"cash.info", "From {0} to {1}, {2}"},
                            {"cash.infoFree", "Free play {2}"},
                            {"handHistory.tradHoldEm", "Hold'em"},
                            {"lobby.gameType.typeNL", "No limit"},
                            {"lobby.gameType.typeNLShort", "NL"},
                            {"dailySpecials.labels.leaderTitleEvent7", "Leader of event 7"}});
        Feed({Game(201, 2, 1000, 1000), Game(202, 0, 400, 2000), Game(203, 0, 100, 100)});
        // Game 201 needs both marks to count as a special: the flag 2 in the feed and this entry
        // in today's event.
        m_daily.AddTodayGame(CASH, 201);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(HOST));
        // Parsed once for the test and used by each Make.
        m_definitions = CViewHarnessModule::Definitions(Definitions());
    }
    void TearDown() override
    {
        // The page goes before the harness, whose stage holds the objects the page works on.
        m_spPage.reset();
        m_upHarness.reset();
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
        // Drops the lambda that points to this fixture, so no later service request reaches
        // destroyed fakes.
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        CDateTimeUtil::Reset();
    }
    static void UseUtc()
    {
        // One zone with an offset of 0 and no rules, so that local times equal UTC. The database
        // must be in place before SetTimeZone looks for the name.
        constexpr const char* ZONES = R"({"timezones": {"UTC": [["UTC", "", 0, 253402300799]]}, "rules": {}})";
        CKtvVariant zones;
        ktvdefparser::CKtvDefinitionParser2 parser(ZONES, static_cast<int>(std::strlen(ZONES)), {}, {});
        ASSERT_TRUE(parser.ParseJson(zones));
        ASSERT_TRUE(CDateTimeUtil::InitializeTimeZoneDB(zones));
        CDateTimeUtil::SetTimeZone("UTC", false);
    }
    void Feed(const std::vector<std::string>& vecGames)
    {
        std::string strText = R"({"cashgames":[)";
        for (size_t i = 0; i < vecGames.size(); ++i)
            strText += (i ? "," : "") + vecGames[i];
        m_db.Tables().m_cashGames.Update(Json((strText + "]}").c_str()));
        // Sent with each feed, even when the feed leaves 201 out. Game 203 has no row, which gives
        // the case of a game without player counts.
        m_db.Tables().m_cashGames.UpdatePool(Json(R"([[201, 3, 2, 0, 0], [202, 5, 0, 0, 0]])"));
    }
    // Today's event 7 from the offsets to now (seconds), or none.
    void Event(int64_t llStartIn, int64_t llEndIn = 6 * 3600)
    {
        // A new record at each call, so nothing from an earlier event stays, such as a start
        // written by hand.
        m_daily.spToday = std::make_shared<Page::EventRecord>();
        m_daily.spToday->nId = 7;
        m_daily.spToday->nEventTableType = CASH;
        // The sum is made with signed numbers and then converted, so a start in the past works:
        // -86400 gives NOW less one day, still positive.
        m_daily.spToday->ullStart = static_cast<uint64_t>(NOW + llStartIn);
        m_daily.spToday->ullEnd = static_cast<uint64_t>(NOW + llEndIn);
    }
    void Make(const char* pszShowData = SHOW_DATA, const char* pszPrefix = "defCashPlay")
    {
        m_spPage = std::make_shared<Page>();
        // Creation parameters must be set before Bind, as they name the definitions the page is
        // built from. The orientation is added to the prefix: defCashPlay becomes
        // defCashPlayLandscape or defCashPlayPortrait.
        m_spPage->SetCreationParams(Json((std::string(R"({"pagerStripDataProviderSuffix": "defCashRows",
            "pageContainerDefPrefix": ")") + pszPrefix + "\"}").c_str()));
        ASSERT_TRUE(m_upHarness->Bind(m_spPage, "cashHost", &m_definitions));
        // Show parameters come before Show, which applies them; a page shown again takes new ones
        // in the same way.
        m_spPage->SetShowParams(Json(pszShowData));
        ASSERT_TRUE(m_spPage->Show(true));
    }
    Page::__SCashGamesDisplayObjectsSet__& Set() const { return *m_spPage->GetCashDisplaySet(); }
    libzarn::CListView* List() const
    {
        // A definition holds either a wheel or a list, so one of the two pointers is null. The
        // wheel is also a list view, which lets callers treat both alike.
        return Set().spWheelView ? static_cast<libzarn::CListView*>(Set().spWheelView.get()) : Set().spListView.get();
    }
    // The row of the game selected as a user's selection reports it.
    void Select(int nPosition)
    {
        {
            // The stage lock covers only the change to the list; the inner block ends it before
            // the page handles the message.
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            List()->SetSelectedItem(nPosition);
        }
        m_spPage->OnMessage(List(), Page::ZRM_ITEM_SELECTED, CKtvVariant());
    }
    int Selected() const { return List()->GetSelectedItemPosition(); }
    // An object of this page's tree (earlier pages of a test leave theirs on the stage).
    std::shared_ptr<libzarn::IDisplayObject> Child(const char* pszId) const
    {
        // Searching below the page's own root keeps an object of an earlier page with the same id
        // from being found.
        return m_upHarness->Stage()->GetDisplayObjectPtr(std::string(pszId), Set().spRoot.get());
    }
    static std::string Without(std::string str, const std::string& strPiece)
    {
        // Removes the first occurrence only, and returns the text unchanged when the piece is not
        // in it, so the piece must match the source to the character.
        const size_t nAt = str.find(strPiece);
        return nAt == std::string::npos ? str : str.erase(nAt, strPiece.size());
    }
    static std::string Text(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
    {
        // An object that is no text field gives a marker text, so a comparison fails readably and
        // no null pointer is used.
        auto* pText = static_cast<libzarn::ITextField*>(
            spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pText ? std::string(pText->GetText().c_str()) : "<no text>";
    }
    std::string Digits() const
    {
        std::string str;
        // A cell without a digit returns 0 and is written as an underscore, whereas the digit zero
        // is the character '0'. An hour left reads 0100, a countdown that never ran four
        // underscores.
        for (const auto& spCell : Set().vecCountdownDigits)
            str += spCell->GetDigit() ? spCell->GetDigit() : '_';
        return str;
    }
    bool PlayEnabled() const { return Set().spButtonPlay->GetEnabled(); }
    size_t PressPlay()
    {
        // Hands the click to the page even when the button is disabled, so a result of 0 shows
        // that the page itself refuses to play.
        m_spPage->OnMessage(Set().spButtonPlay.get(), Page::ZRM_LCLICK_END, CKtvVariant());
        m_upHarness->Pump();
        // Counts what the harness has recorded so far, not this press alone, so a test that posted
        // play before must clear first. Clearing afterwards drops messages of other kinds too.
        const size_t nPlays = m_upHarness->Posted(PLAY).size();
        m_upHarness->ClearPosted();
        return nPlays;
    }
    static std::string Money(int64_t llAmount)
    {
        // Uses the application's own formatter, so expected amounts follow its format; without one
        // the plain number is given, 1000 as "1000".
        const auto spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
        return spFormatter ? std::string(spFormatter->FormatEuro(llAmount, libzarn::FORMAT_AMOUNT_AUTO).c_str())
                           : std::to_string(llAmount);
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvclienttest::CGamesSelectorTestDatabase m_db;
    ktvpokertest::CFakeDailySpecialsItem m_daily;
    ktvpokertest::CFakePromotionsHelper m_promotions;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    // Bind receives its address, so it has to live as long as the pages built from it.
    CKtvObject m_definitions;
    // Null until the first Make. Declared after the fakes, so even without TearDown it would be
    // destroyed before them.
    std::shared_ptr<Page> m_spPage;
};

} // namespace ktvclienttest::cashplay
