// The reference frames of the lobby's popups built from the bundle's modal stage and filled by their own classes:
// the sit-and-go buy-in popup paying with cash (every table count usable, the stored three chosen) and paying
// with tickets (two tickets, one table already open of a limit of four: two counts usable, one disabled, one
// hidden); the bonus-shop bundle purchase popup of a plain bundle the points buy six of (Buy enabled) and of a
// cash-game ticket bundle dearer than the points (Buy disabled, both notes shown); the custom app rating view
// in each of its three scenes (four stars of five chosen; the store rating; the questionnaire).

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "client/factory/CTalvekDisplayObjectFactories.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CFakeAppRatingService.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/ui/buyin/support/CBundleDatabase.h"
#include "pokerlib/tests/ui/buyin/support/CSngBuyInDatabase.h"
#include "pokerlib/ui/buyin/CKtvPokerBonusShopBuyBundlePopup.h"
#include "pokerlib/ui/buyin/CKtvPokerSngBuyInPopup.h"
#include "pokerlib/ui/rating/CKtvCustomAppRatingView.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using ktvbundletest::CReferenceFrameCheck;
using ktvbundletest::CScreenRun;
using libzarn::IStage;
using Popup = ktvpokerlib::CKtvPokerSngBuyInPopup;

const char* const LOBBY = "app:/assets/lobby/lobby-Desktop.rdf.bin";
constexpr uint32_t QUEUE = 31;

// The lobby's modal stage over its screen, with the client's own controls (check boxes, sliders) given their
// factories as the application gives them before its first window.
CScreenRun::SScreen ModalScreen()
{
    CTalvekDisplayObjectFactories::RegisterBuiltDisplayObjects();
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout", "stageModalLandscape"};
    return screen;
}

// The value of a JSON text as the server reader builds it.
CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

std::string Ticket(uint32_t nId, const char* pszTags)
{
    return "[" + std::to_string(nId) + ",\"T" + std::to_string(nId) + "\",4102444800,1100,{\"tags\":" + pszTags +
           ",\"trnids\":[]},\"active\",1735689600]";
}

// The popup's world for one frame: a queue of nine players, the tickets held, the stored table count and the
// tables manager's limit and open tables. Lives for the process (each frame runs in a process of its own).
struct SSngWorld {
    std::shared_ptr<ktvpokertest::CSngBuyInDatabase> spDatabase = std::make_shared<ktvpokertest::CSngBuyInDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    ktvpokertest::CFakeTablesManager manager;
    std::shared_ptr<Popup> spPopup;

    void Prepare(IStage& stage, const std::vector<std::string>& vecTickets, int nStoredTables)
    {
        spDatabase->m_queues.Update(
            Json(R"({"sngid":31,"rules":{"buyIn":1100,"rake":100,"stack":1500,"levelLength":300,
                "levelTimeUnits":"seconds","minimumPlayers":9,"tournamentType":"sng","type":"NL","game":"HoldEm",
                "tournamentTags":["sng9"],"prizes":[{"first":1,"prize":{"description":"50%"}},
                {"first":2,"prize":{"description":"30%"}},{"first":3,"prize":{"description":"20%"}}]}})"),
            "rules");
        std::string strTickets;
        for (const std::string& strTicket : vecTickets)
            strTickets += (strTickets.empty() ? "" : ",") + strTicket;
        spDatabase->m_tourTickets.Update(Json("{\"tourtickets\":[" + strTickets + "]}"), false);
        spDatabase->m_storingSettings.Set(Popup::SETTING_NUMBER_OF_TABLES, CKtvVariant(nStoredTables));
        spDatabase->m_balance.Update(Json(R"({"balance":{"currency":"EUR","eur":250000}})"));
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&manager);
            return true;
        });
        spPopup = std::make_shared<Popup>();
        ASSERT_TRUE(spPopup->Create(stage.GetDisplayObjectPtr(std::string("sngBuyInPopup")), nullptr));
        spPopup->Open(QUEUE, Popup::POPUP_LAYOUT_LOBBY);
        ASSERT_TRUE(spPopup->GetVisible());
    }
    // The popup goes before the stage it works on.
    void Close()
    {
        spPopup.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
};

TEST(LobbyPopupsReferenceFrames, SngBuyInPopupPayingWithCash)
{
    static SSngWorld s_world;
    CScreenRun::SScreen screen = ModalScreen();
    screen.fnPrepare = [](IStage& stage) {
        // A ticket for another kind of game: the popup pays with cash and offers no payment choice.
        s_world.Prepare(stage, {Ticket(7, R"(["mtt"])")}, 3);
        ASSERT_TRUE(s_world.spPopup->IsPayingWithCash());
        ASSERT_EQ(s_world.spPopup->GetNumberOfTables(), 3);
    };
    screen.fnRelease = [](IStage&) { s_world.Close(); };
    CReferenceFrameCheck::Check("sng-buyin-popup-cash", screen);
}

TEST(LobbyPopupsReferenceFrames, SngBuyInPopupPayingWithTickets)
{
    static SSngWorld s_world;
    CScreenRun::SScreen screen = ModalScreen();
    screen.fnPrepare = [](IStage& stage) {
        s_world.manager.m_nLimit = 4;
        s_world.manager.m_nOpened = 1;
        s_world.Prepare(stage, {Ticket(1, R"(["sng9"])"), Ticket(2, R"(["sng9"])")}, 4);
        ASSERT_FALSE(s_world.spPopup->IsPayingWithCash());
        ASSERT_EQ(s_world.spPopup->GetNumberOfTables(), 2);
        std::string strButtons;
        for (int n = 0; n < 4; ++n) {
            libzarn::IDisplayObject* pButton = stage.GetDisplayObject("sngBuyInPopupSelectGames" + std::to_string(n));
            ASSERT_NE(pButton, nullptr);
            strButtons += !pButton->GetVisible() ? 'H' : pButton->GetEnabled() ? 'U' : 'D';
        }
        EXPECT_EQ(strButtons, "UUDH");
        // The ticket choice is the client's own check box, selected while paying with tickets.
        libzarn::IDisplayObject* pTickets = stage.GetDisplayObject("sngBuyInPopupPaymentMethodTicketButton");
        ASSERT_NE(pTickets, nullptr);
        EXPECT_TRUE(pTickets->GetSelectedState());
    };
    screen.fnRelease = [](IStage&) { s_world.Close(); };
    CReferenceFrameCheck::Check("sng-buyin-popup-tickets", screen);
}

// The bundle popup's world for one frame: the real bundles and balance tables holding two bundles and the points.
struct SBundleWorld {
    std::shared_ptr<ktvpokertest::CBundleDatabase> spDatabase = std::make_shared<ktvpokertest::CBundleDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    std::shared_ptr<ktvpokerlib::CKtvPokerBonusShopBuyBundlePopup> spPopup;

    void Prepare(IStage& stage, long long nPoints, uint32_t nBundle)
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(1'800'000'000);
        // 6: a plain item for 400 points valid two days; 5: a cash-game ticket for 1000 points unlocked after a
        // turnover of 50, staying three days once used.
        spDatabase->m_bundles.Update(Json(R"({"bundles": [
            {"bundleid": 5, "price": 1000, "items": [{"itemtype": "cgticket", "reqturnover": 50,
             "expirytime": 259200}]},
            {"bundleid": 6, "price": 400, "items": [{"itemtype": "ticket", "expirytime": 172800}]}]})"));
        spDatabase->m_balance.UpdateBonusPoints(Json("{\"balance\":" + std::to_string(nPoints) + "}"));
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
        spPopup = std::make_shared<ktvpokerlib::CKtvPokerBonusShopBuyBundlePopup>();
        ASSERT_TRUE(spPopup->Create(stage.GetDisplayObjectPtr(std::string("bonusShopBuyBundlePopup")), nullptr));
        spPopup->Open(nBundle);
        ASSERT_TRUE(spPopup->GetVisible());
    }
    void Close()
    {
        spPopup.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
};

TEST(LobbyPopupsReferenceFrames, BonusShopBuyBundlePopupBuyable)
{
    static SBundleWorld s_world;
    CScreenRun::SScreen screen = ModalScreen();
    screen.fnPrepare = [](IStage& stage) {
        s_world.Prepare(stage, 2500, 6);
        libzarn::IDisplayObject* pSubmit = stage.GetDisplayObject("bonusShopBuyBundlePopupButtonSubmit");
        ASSERT_NE(pSubmit, nullptr);
        EXPECT_TRUE(pSubmit->GetEnabled());
        EXPECT_TRUE(stage.GetDisplayObject("bonusShopBuyBundlePopupTextDescription")->GetVisible());
        EXPECT_FALSE(stage.GetDisplayObject("bonusShopBuyBundlePopupTextCashGameStaticDesc")->GetVisible());
    };
    screen.fnRelease = [](IStage&) { s_world.Close(); };
    CReferenceFrameCheck::Check("bonus-shop-bundle-popup-buyable", screen);
}

TEST(LobbyPopupsReferenceFrames, BonusShopBuyBundlePopupTooDear)
{
    static SBundleWorld s_world;
    CScreenRun::SScreen screen = ModalScreen();
    screen.fnPrepare = [](IStage& stage) {
        s_world.Prepare(stage, 500, 5);
        libzarn::IDisplayObject* pSubmit = stage.GetDisplayObject("bonusShopBuyBundlePopupButtonSubmit");
        ASSERT_NE(pSubmit, nullptr);
        EXPECT_FALSE(pSubmit->GetEnabled());
        EXPECT_TRUE(stage.GetDisplayObject("bonusShopBuyBundlePopupTextDescription")->GetVisible());
        EXPECT_TRUE(stage.GetDisplayObject("bonusShopBuyBundlePopupTextCashGameStaticDesc")->GetVisible());
    };
    screen.fnRelease = [](IStage&) { s_world.Close(); };
    CReferenceFrameCheck::Check("bonus-shop-bundle-popup-too-dear", screen);
}

// The rating view's world for one frame: the rating service with a questionnaire address, the view shown and
// four stars chosen, then the service's verdict when there is one.
struct SRatingWorld {
    ktvpokertest::CFakeAppRatingService service;
    std::shared_ptr<ktvpokerlib::CKtvCustomAppRatingView> spView;

    void Prepare(IStage& stage, const char* pszVerdict)
    {
        service.SetUrl("https://survey.example.test/poker");
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvAppRatingService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvAppRatingService*>(&service);
            return true;
        });
        spView = std::make_shared<ktvpokerlib::CKtvCustomAppRatingView>();
        ASSERT_TRUE(spView->Create(stage.GetDisplayObjectPtr(std::string("appCustomRatingView")), nullptr));
        ASSERT_TRUE(spView->Show(true));
        libzarn::IDisplayObject* pStar = stage.GetDisplayObject("appCustomRatingViewRatingButton3");
        ASSERT_NE(pStar, nullptr);
        spView->OnMessage(pStar, libzarn::ZRM_LCLICK_END, CKtvVariant());
        ASSERT_EQ(spView->GetRating(), 4);
        if (pszVerdict)
            spView->OnMessage(nullptr, ktvpokerlib::IKtvAppRatingService::ZRM_KTVPOKERLIB_APP_RATING_SUBMITTED,
                              Json(pszVerdict));
        ASSERT_TRUE(spView->GetVisible());
    }
    void Close()
    {
        spView.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
};

// The stars selected (S) or not (-), and whether their row and Yes are usable.
std::string RatingState(IStage& stage)
{
    std::string strState;
    for (int n = 0; n < 5; ++n) {
        libzarn::IDisplayObject* pStar = stage.GetDisplayObject("appCustomRatingViewRatingButton" + std::to_string(n));
        strState += pStar && pStar->GetSelectedState() ? 'S' : '-';
    }
    strState += stage.GetDisplayObject("appCustomRatingViewRatingValuesContainer")->GetVisible() ? " row" : " -";
    strState += stage.GetDisplayObject("appCustomRatingViewButtonYes")->GetEnabled() ? " yes" : " -";
    return strState;
}

TEST(LobbyPopupsReferenceFrames, CustomAppRatingViewRating)
{
    static SRatingWorld s_world;
    CScreenRun::SScreen screen = ModalScreen();
    screen.fnPrepare = [](IStage& stage) {
        s_world.Prepare(stage, nullptr);
        EXPECT_EQ(s_world.spView->GetScene(), ktvpokerlib::CKtvCustomAppRatingView::SCENE_RATING);
        EXPECT_EQ(RatingState(stage), "SSSS- row yes");
    };
    screen.fnRelease = [](IStage&) { s_world.Close(); };
    CReferenceFrameCheck::Check("app-rating-view-rating", screen);
}

TEST(LobbyPopupsReferenceFrames, CustomAppRatingViewStoreRating)
{
    static SRatingWorld s_world;
    CScreenRun::SScreen screen = ModalScreen();
    screen.fnPrepare = [](IStage& stage) {
        s_world.Prepare(stage, R"({"isGoodRating": true, "systemRatingAllowed": true})");
        EXPECT_EQ(s_world.spView->GetScene(), ktvpokerlib::CKtvCustomAppRatingView::SCENE_STORE_RATING);
        EXPECT_EQ(RatingState(stage).substr(5), " - yes");
    };
    screen.fnRelease = [](IStage&) { s_world.Close(); };
    CReferenceFrameCheck::Check("app-rating-view-store-rating", screen);
}

TEST(LobbyPopupsReferenceFrames, CustomAppRatingViewQuestionnaire)
{
    static SRatingWorld s_world;
    CScreenRun::SScreen screen = ModalScreen();
    screen.fnPrepare = [](IStage& stage) {
        s_world.Prepare(stage, R"({"isGoodRating": false})");
        EXPECT_EQ(s_world.spView->GetScene(), ktvpokerlib::CKtvCustomAppRatingView::SCENE_QUESTIONNAIRE);
        EXPECT_EQ(RatingState(stage).substr(5), " - yes");
    };
    screen.fnRelease = [](IStage&) { s_world.Close(); };
    CReferenceFrameCheck::Check("app-rating-view-questionnaire", screen);
}

} // namespace
