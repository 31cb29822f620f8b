// The games selector's cash games play sub-page as the bundle builds it, drawn headless in the logged-in lobby's
// content area: three hold'em tables from the real cash-games table, the first selected and the daily special of
// today's event, which starts in an hour, so that the panel shows the countdown "01:00" in its digit cells and no
// leader; compared with its committed frame. KTV_UPDATE_REFERENCE_FRAMES=1 rewrites it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/platform/support/LobbyScreenSupport.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "client/factory/CTalvekLibraryFactory.h"
#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGameSelectorCashGamesPlaySubPage.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvbundletest::lobbyscreen;
using ktvbundletest::CScreenRun;
using libzarn::IStage;
using Page = CLobbyGameSelectorCashGamesPlaySubPage;
using ktvbundletest::definitions::LOBBY;

// 2026-12-28 12:00 UTC.
constexpr int64_t FRAME_NOW = 1798459200;

class CFrameCashGamesDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBCashGamesTable::IID) != 0)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerDBCashGamesTable*>(&m_cashGames);
        return true;
    }
    ktvpokerlib::CKtvPokerDBCashGamesTable m_cashGames;
};

// The games, the promotion and the page, kept from the preparation until the frame is read.
struct SCashPlayRun {
    SCashPlayRun()
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(FRAME_NOW);
        spDatabase->m_cashGames.Update(Json(R"({"cashgames": [
            [301, "Hold'em 0.50/1", "trad", "HoldEm", "NL", 50, 100, 10000, 10000, 0, "", 2],
            [302, "Hold'em 1/2", "trad", "HoldEm", "NL", 100, 200, 4000, 20000, 0, "", 0],
            [303, "Hold'em 2/4", "trad", "HoldEm", "NL", 200, 400, 8000, 40000, 0, "", 0]]})"));
        spDatabase->m_cashGames.UpdatePool(Json(R"([[301, 5, 1, 0, 0], [302, 8, 0, 0, 0], [303, 2, 0, 0, 0]])"));
        daily.spToday = std::make_shared<Page::EventRecord>();
        daily.spToday->nId = 1;
        daily.spToday->nEventTableType = 0;
        daily.spToday->ullStart = static_cast<uint64_t>(FRAME_NOW + 3600);
        daily.spToday->ullEnd = static_cast<uint64_t>(FRAME_NOW + 4 * 3600);
        daily.AddTodayGame(0, 301);
        daily.SetCashFilter("HoldEm", "NL", "trad");
        promotions.pDaily = &daily;
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&promotions);
            return true;
        });
    }
    ~SCashPlayRun()
    {
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::Reset();
    }
    SCashPlayRun(const SCashPlayRun&) = delete;
    SCashPlayRun& operator=(const SCashPlayRun&) = delete;

    std::shared_ptr<CFrameCashGamesDatabase> spDatabase = std::make_shared<CFrameCashGamesDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    ktvpokertest::CFakeDailySpecialsItem daily;
    ktvpokertest::CFakePromotionsHelper promotions;
    CKtvObject definitions;
    std::unique_ptr<Page> upPage;
};

// The sub-page as the cash games page makes it: its layout and the cash games list's rows of the bundle, the
// content area's page view as its container, shown with the hold'em sub-page's theme.
void ShowCashPlaySubPage(IStage& stage, SCashPlayRun& run)
{
    PrepareLoggedInLobby(stage);
    run.definitions.Deserialize(LOBBY);
    run.upPage = std::make_unique<Page>();
    run.upPage->SetCreationParams(Json(R"({"pageContainerDefPrefix": "lobbyCashGamesPlaySubPage",
                                           "pagerStripDataProviderSuffix": "lobbyCashGamesList"})"));
    ASSERT_TRUE(run.upPage->Create(stage.GetDisplayObjectPtr(std::string("lobbyMainSDIContainerPageView")),
                                   &run.definitions));
    run.upPage->SetShowParams(Json(R"({"playButtonMessage": 210256, "themeColor": 4280192060,
        "themeLabelLangId": "cashGamesPlay.themeHoldEm",
        "gameTypeFilter": {"game": "HoldEm", "type": "NL", "variant": "trad"},
        "dailySpecialsPromo": {"gameTypeFilter": {"game": "HoldEm", "type": "NL", "variant": "trad"},
                               "infoBubbleTextLangId": "cashGamesPlay.dailySpecialsInfo"}})"));
    ASSERT_TRUE(run.upPage->Show(true));
    Page::__SCashGamesDisplayObjectsSet__* pSet = run.upPage->GetCashDisplaySet();
    ASSERT_NE(pSet, nullptr);
    ASSERT_EQ(pSet->vecCountdownDigits.size(), 4u);
    std::string strDigits;
    for (const auto& spCell : pSet->vecCountdownDigits)
        strDigits += spCell->GetDigit();
    EXPECT_EQ(strDigits, "0100");
    EXPECT_TRUE(run.upPage->IsCountdownRunning());
    EXPECT_FALSE(run.upPage->IsLeaderShown());
    EXPECT_FALSE(pSet->spContainerDailySpecialsPromoLeaderData->GetVisible());
    EXPECT_FALSE(pSet->spButtonPlay->GetEnabled());
}

TEST(GamesSelectorReferenceFrames, CashPlaySubPageCountingDownToTheDailySpecial)
{
    static std::unique_ptr<SCashPlayRun> s_upRun;
    // The digit cell's type, made as the client makes it.
    CTalvekLibraryFactory::SetDisplayObjectFactory("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout"};
    screen.fnPrepare = [](IStage& stage) {
        s_upRun = std::make_unique<SCashPlayRun>();
        ShowCashPlaySubPage(stage, *s_upRun);
    };
    screen.fnRelease = [](IStage&) {
        if (s_upRun)
            s_upRun->upPage.reset();
    };
    Check("games-selector-cash-play-countdown", screen);
    s_upRun.reset();
}

} // namespace
