// The reference frames of the lobby's popups built from the bundle's modal stage and filled by their own classes:
// the sit-and-go buy-in popup paying with cash (every table count usable, the stored three chosen) and paying
// with tickets (two tickets, one table already open of a limit of four: two counts usable, one disabled, one
// hidden); the bonus-shop bundle purchase popup of a plain bundle the points buy six of (Buy enabled) and of a
// cash-game ticket bundle dearer than the points (Buy disabled, both notes shown); the custom app rating view
// in each of its three scenes (four stars of five chosen; the store rating; the questionnaire); the tournament
// registration popup paying with cash before the start (three entries offered), paying with a ticket during late
// registration with the ticket list open, of a password tournament refused for want of money (Deposit shown) and
// after its registration closed; the multiplier sit-and-go popup opened on its middle Hold'em buy-in and at the tables
// limit (Play disabled). Then the same popups driven by the pointer at the centres of their buttons (and
// the keyboard in the password box), as the window's hit test routes the input: the states reached match their
// frames (the most bundles the points buy has a frame of its own), clicks on disabled or hidden parts change
// nothing, and what the input sends (table confirmations, bundle purchases, one registration, the rating, the
// links opened) is checked; the multiplier popup is stepped to both ends, changed to another game type in its
// selector and played.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/platform/support/LobbyScreenSupport.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "client/factory/CTalvekDisplayObjectFactories.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/platform/metal/shaders/PokerLibShaders.h"
#include "pokerlib/tests/support/CFakeAppRatingService.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CRequestRecorder.h"
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/ui/buyin/support/CBundleDatabase.h"
#include "pokerlib/tests/ui/buyin/support/CMttBuyInDatabase.h"
#include "pokerlib/tests/ui/buyin/support/CSngBuyInDatabase.h"
#include "pokerlib/ui/buyin/CKtvPokerBonusShopBuyBundlePopup.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopup.h"
#include "pokerlib/ui/buyin/CKtvPokerSngBuyInPopup.h"
#include "pokerlib/ui/buyin/CZentrixBuyInPopup.h"
#include "pokerlib/ui/rating/CKtvCustomAppRatingView.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvbundletest::lobbyscreen;
using ktvbundletest::CReferenceFrameCheck;
using ktvbundletest::CScreenRun;
using ktvbundletest::SRgbaFrame;
using libzarn::IStage;
using Popup = ktvpokerlib::CKtvPokerSngBuyInPopup;
using BundlePopup = ktvpokerlib::CKtvPokerBonusShopBuyBundlePopup;
using Tournaments = ktvpokerlib::IKtvPokerDBTournamentsDataTable;

using ktvbundletest::definitions::LOBBY;
constexpr uint32_t QUEUE = 31;

// The lobby's modal stage over its screen, with the client's own controls (check boxes, sliders) given their
// factories as the application gives them before its first window.
// The avatars of the identities the registration popup's picker shows (the player's 3, the second identity's 7).
constexpr int SHOWN_AVATARS[] = {3, 7};
// The middle of the registration popup's identity plate's avatar in the frame.
constexpr int AVATAR_X = 312;
constexpr int AVATAR_Y = 380;

std::string AvatarTextureId(int nAvatarId) { return "avatar_" + std::to_string(nAvatarId); }

// The bundle's pictures of the shown avatars, loaded as the client's texture services load them.
CKtvVariant AvatarTextures()
{
    CKtvVariant list;
    list.Reset(CKtvVariant::Type::VECTOR);
    for (int nId : SHOWN_AVATARS) {
        CKtvVariant record;
        record.Reset(CKtvVariant::Type::MAP);
        record.AddToMap("id", CKtvVariant(AvatarTextureId(nId)));
        record.AddToMap("file", CKtvVariant("app:/assets/avatars/avatar_" + std::to_string(nId) + ".png"));
        record.AddToMap("smoothing", CKtvVariant(true));
        list.AddToVector(record);
    }
    return list;
}

// Texture services that hand out the pictures of the shown avatars the screen loaded, at once.
std::unique_ptr<ktvpokertest::CFakeTextureServices> ShownAvatarsServices()
{
    auto upServices = std::make_unique<ktvpokertest::CFakeTextureServices>();
    libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
    for (int nId : SHOWN_AVATARS) {
        std::shared_ptr<libzarn::ITexture> spTexture = pAssets ? pAssets->GetTexture(AvatarTextureId(nId)) : nullptr;
        EXPECT_NE(spTexture, nullptr) << "the bundle's avatar " << nId;
        if (spTexture)
            upServices->SetLoaded(nId, spTexture);
    }
    return upServices;
}

CScreenRun::SScreen ModalScreen()
{
    // As the client's application does before it runs: the library's display objects (the avatar among them) with
    // their programs, and the library's shader functions those programs are made of.
    CTalvekDisplayObjectFactories::RegisterBuiltDisplayObjects();
    ktvpokerlib::metalshaders::RegisterPokerLibShaderLibrary(ktvpokerlib::CKtvPokerLibApp::SHADER_LIBRARY_NAME);
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout", "stageModalLandscape"};
    screen.varMoreTextures = AvatarTextures();
    return screen;
}

std::string Ticket(uint32_t nId, const char* pszTags)
{
    return "[" + std::to_string(nId) + ",\"T" + std::to_string(nId) + "\",4102444800,1100,{\"tags\":" + pszTags +
           ",\"trnids\":[]},\"active\",1735689600]";
}

// The library's service lookups find the tables manager, and nothing else.
void OfferTablesManager(ktvpokertest::CFakeTablesManager& manager)
{
    CKtvPokerLibApplicationFactory::SetServiceQuery([&manager](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&manager);
        return true;
    });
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
        OfferTablesManager(manager);
        spPopup = std::make_shared<Popup>();
        ASSERT_TRUE(spPopup->Create(stage.GetDisplayObjectPtr(std::string("sngBuyInPopup")), nullptr));
        spPopup->Open(QUEUE, Popup::POPUP_LAYOUT_LOBBY);
        ASSERT_TRUE(spPopup->GetVisible());
    }
    // Two tickets for the queue, one table open of a limit of four, four tables stored: paying with tickets, two
    // tables.
    void PrepareTwoTickets(IStage& stage)
    {
        manager.m_nLimit = 4;
        manager.m_nOpened = 1;
        Prepare(stage, {Ticket(1, R"(["sng9"])"), Ticket(2, R"(["sng9"])")}, 4);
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

// The popup of the frame being drawn, for the checks of its steps.
const BundlePopup* s_pBundlePopup = nullptr;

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
    std::string strUrl = "https://survey.example.test/poker";
    std::shared_ptr<ktvpokerlib::CKtvCustomAppRatingView> spView;

    // The view shown, no star chosen yet.
    void Open(IStage& stage)
    {
        service.SetUrl(strUrl);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvAppRatingService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvAppRatingService*>(&service);
            return true;
        });
        spView = std::make_shared<ktvpokerlib::CKtvCustomAppRatingView>();
        ASSERT_TRUE(spView->Create(stage.GetDisplayObjectPtr(std::string("appCustomRatingView")), nullptr));
        ASSERT_TRUE(spView->Show(true));
    }
    void Prepare(IStage& stage, const char* pszVerdict)
    {
        Open(stage);
        ASSERT_TRUE(spView);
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
    // For a world that several tests run in turn: what the service was asked in an earlier run is forgotten.
    void Clear()
    {
        Close();
        service.Clear();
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

// The registration popup's world for one frame: tournament 12 in the real tournaments table, the tickets held,
// the balance, and the player's profile with a second identity for the identity picker; the popup is made with
// the lobby's own definitions (its ticket rows and phase texts).
class CMttFramesDatabase : public ktvpokertest::CMttBuyInDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBPlayerProfileTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBPlayerProfileTable*>(&m_profile);
            return true;
        }
        return CMttBuyInDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    ktvpokerlib::CKtvPokerDBPlayerProfileTable m_profile;
};

constexpr int64_t MTT_NOW = 1'800'000'000;
constexpr uint64_t TOURNAMENT = 12;

std::string MttTicket(uint32_t nId, const char* pszName)
{
    return "[" + std::to_string(nId) + ",\"" + pszName + "\"," + std::to_string(MTT_NOW + 5 * 86400) +
           ",1100,{\"tags\":[\"mtt\"],\"trnids\":[12]},\"active\",1735689600]";
}

struct SMttWorld {
    std::shared_ptr<CMttFramesDatabase> spDatabase = std::make_shared<CMttFramesDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    // The popup keeps pointers into its definitions: they live as long as it does.
    CKtvObject definitions = ktvbundletest::CBundleDefinitions::Load(LOBBY);
    std::shared_ptr<ktvpokerlib::CKtvPokerMttBuyInPopup> spPopup;
    std::unique_ptr<ktvpokertest::CFakeTextureServices> upTextures;

    // The tournament starts the given seconds from now and closes its registration two hours after its start.
    void Prepare(IStage& stage, int64_t nStartsIn, const std::string& strExtraTags, const std::string& strExtraRules,
                 const std::vector<std::string>& vecTickets, uint64_t nPreferredTicket)
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(MTT_NOW);
        spDatabase->m_tournaments.Update(
            Json("{\"trid\":12,\"rules\":{\"tname\":\"Sunday Cup\",\"game\":\"HoldEm\",\"type\":\"NL\","
                 "\"time\":" + std::to_string(MTT_NOW + nStartsIn) + ",\"registrationCloses\":" +
                 std::to_string(MTT_NOW + nStartsIn + 7200) +
                 ",\"buyIn\":1100,\"rake\":100,\"tournamentTags\":[\"mtt\"" + strExtraTags + "]" +
                 strExtraRules + "}}"),
            "rules", 0);
        std::string strTickets;
        for (const std::string& strTicket : vecTickets)
            strTickets += (strTickets.empty() ? "" : ",") + strTicket;
        spDatabase->m_tourTickets.Update(Json("{\"tourtickets\":[" + strTickets + "]}"), false);
        spDatabase->m_balance.Update(Json(R"({"balance":{"currency":"EUR","eur":250000}})"));
        spDatabase->m_profile.Update(
            Json(R"({"profile":[["RiverRat",3],[["RiverRat",3],["NightOwl",7]],0,14,[[],[],[]],[[],[],[],[]],
                 [[],[],[]],[3,0]]})"),
            "getplayerprofile");
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
        upTextures = ShownAvatarsServices();
        spPopup = std::make_shared<ktvpokerlib::CKtvPokerMttBuyInPopup>();
        ASSERT_TRUE(spPopup->Create(stage.GetDisplayObjectPtr(std::string("mttBuyInPopup")), &definitions));
        spPopup->Open(TOURNAMENT, nPreferredTicket);
        ASSERT_TRUE(spPopup->GetVisible());
    }
    void Close()
    {
        spPopup.reset();
        upTextures.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
};

libzarn::IDisplayObject* MttChild(IStage& stage, const char* pszSuffix)
{
    libzarn::IDisplayObject* pObject = stage.GetDisplayObject(std::string("mttBuyInPopup") + pszSuffix);
    EXPECT_NE(pObject, nullptr) << pszSuffix;
    return pObject;
}

std::string MttText(IStage& stage, const char* pszSuffix)
{
    libzarn::IDisplayObject* pObject = MttChild(stage, pszSuffix);
    auto* pText = pObject ? static_cast<libzarn::ITextField*>(
                                pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                          : nullptr;
    return pText ? std::string(pText->GetText().c_str()) : "<none>";
}

// Which of the popup's parts show: starts (S), late registration (L), closed (C), payment choice (P), no-ticket
// note (N), ticket choice (T), password (W), entries (E), error (R), total (V) and deposit (D), or '-' each.
std::string MttParts(IStage& stage)
{
    const std::pair<const char*, char> parts[] = {
        {"TimeStartsContainer", 'S'}, {"TimeLateRegEndsContainer", 'L'}, {"TextRegistrationClosed", 'C'},
        {"PaymentMethodSubLayout", 'P'}, {"NoTicketsInfoContainer", 'N'}, {"TicketSelectionContainer", 'T'},
        {"PasswordContainer", 'W'}, {"SliderContainer", 'E'}, {"TextErrorMessage", 'R'}, {"ValueContainer", 'V'},
        {"ButtonDeposit", 'D'}};
    std::string strParts;
    for (const auto& [pszSuffix, cPart] : parts) {
        libzarn::IDisplayObject* pObject = MttChild(stage, pszSuffix);
        strParts += pObject && pObject->GetVisible() ? cPart : '-';
    }
    return strParts;
}

TEST(LobbyPopupsReferenceFrames, MttBuyInPopupPayingWithCash)
{
    static SMttWorld s_world;
    CScreenRun::SScreen screen = ModalScreen();
    screen.fnPrepare = [](IStage& stage) {
        // No ticket held: cash only, up to three entries, an hour before the start.
        s_world.Prepare(stage, 3600, "", ",\"wildwestMultiplier\":3", {}, 0);
        EXPECT_TRUE(s_world.spPopup->IsPayingWithCash());
        EXPECT_EQ(MttParts(stage), "S------E-V-");
        EXPECT_EQ(MttText(stage, "TextTournamentName"), "Sunday Cup");
        EXPECT_EQ(MttText(stage, "TextMinCounterValue"), "1x");
        EXPECT_EQ(MttText(stage, "TextMaxCounterValue"), "3x");
        EXPECT_TRUE(MttChild(stage, "ButtonBuyIn")->GetEnabled());
    };
    screen.fnRelease = [](IStage&) { s_world.Close(); };
    SRgbaFrame frame;
    CReferenceFrameCheck::Check("mtt-buyin-popup-cash", screen, frame);
    if (frame.rgba.empty())
        return;
    // The player's avatar is drawn on the identity plate, beside the nickname (the plate alone is 0x0B2A20).
    const uint8_t* pPixel = &frame.rgba[(static_cast<size_t>(AVATAR_Y) * frame.width + AVATAR_X) * 4];
    EXPECT_NE(std::vector<int>(pPixel, pPixel + 3), (std::vector<int>{0x0B, 0x2A, 0x20}));
}

TEST(LobbyPopupsReferenceFrames, MttBuyInPopupPayingWithTicketListOpen)
{
    static SMttWorld s_world;
    CScreenRun::SScreen screen = ModalScreen();
    screen.fnPrepare = [](IStage& stage) {
        // Half an hour after the start, two tickets held and the second one asked for: paying with it, up to two
        // entries (one per ticket), and its list opened from the combo box.
        s_world.Prepare(stage, -1800, "", ",\"wildwestMultiplier\":3",
                        {MttTicket(41, "Sunday Cup seat"), MttTicket(42, "Weekly freeroll seat")}, 42);
        EXPECT_FALSE(s_world.spPopup->IsPayingWithCash());
        EXPECT_EQ(s_world.spPopup->GetSelectedTicketId(), 42u);
        EXPECT_EQ(MttParts(stage), "-L-P-T-E-V-");
        EXPECT_EQ(MttText(stage, "TextMaxCounterValue"), "2x");
        EXPECT_TRUE(MttChild(stage, "PaymentMethodTicketButton")->GetSelectedState());
        libzarn::IDisplayObject* pSelector = MttChild(stage, "TicketSelector");
        ASSERT_NE(pSelector, nullptr);
        // The combo box shows the ticket asked for, not the first one.
        const std::shared_ptr<libzarn::IDisplayObject> spLabel = pSelector->GetChildAt(0);
        auto* pLabel = spLabel ? static_cast<libzarn::ITextField*>(
                                     spLabel->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                               : nullptr;
        ASSERT_NE(pLabel, nullptr);
        EXPECT_EQ(std::string(pLabel->GetText().c_str()).rfind("Weekly freeroll seat", 0), 0u);
        s_world.spPopup->OnMessage(pSelector, libzarn::ZRM_LCLICK_END, CKtvVariant());
        EXPECT_TRUE(MttChild(stage, "TicketDropDown")->GetVisible());
    };
    screen.fnRelease = [](IStage&) { s_world.Close(); };
    CReferenceFrameCheck::Check("mtt-buyin-popup-ticket-list", screen);
}

TEST(LobbyPopupsReferenceFrames, MttBuyInPopupPasswordRefusedForFunds)
{
    static SMttWorld s_world;
    CScreenRun::SScreen screen = ModalScreen();
    screen.fnPrepare = [](IStage& stage) {
        // A password tournament: Register waits for four characters; the server then refuses for want of money.
        s_world.Prepare(stage, 3600, ",\"password\"", "", {}, 0);
        EXPECT_EQ(MttParts(stage), "S-----W--V-");
        EXPECT_FALSE(MttChild(stage, "ButtonBuyIn")->GetEnabled());
        libzarn::IDisplayObject* pInput = MttChild(stage, "PasswordInput");
        ASSERT_NE(pInput, nullptr);
        auto* pEdit =
            static_cast<libzarn::IEditBox*>(pInput->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX));
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetText("joker");
        s_world.spPopup->OnMessage(pInput, ktvpokerlib::CKtvPokerMttBuyInPopup::ZRM_EN_CHANGE, CKtvVariant());
        EXPECT_TRUE(MttChild(stage, "ButtonBuyIn")->GetEnabled());
        s_world.spPopup->OnMessage(nullptr, Tournaments::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADD_FAILED,
                                   Json(R"({"trid": 12, "instance": "tt12", "errorcode": "INSUFFICIENT_FUNDS"})"));
        EXPECT_EQ(MttParts(stage), "S-----W-R-D");
        EXPECT_EQ(MttText(stage, "TextErrorMessage"), "Your balance is too low. Make a deposit now?");
    };
    screen.fnRelease = [](IStage&) { s_world.Close(); };
    CReferenceFrameCheck::Check("mtt-buyin-popup-password-funds-error", screen);
}

TEST(LobbyPopupsReferenceFrames, MttBuyInPopupRegistrationClosed)
{
    static SMttWorld s_world;
    CScreenRun::SScreen screen = ModalScreen();
    screen.fnPrepare = [](IStage& stage) {
        // Three hours after the start the late registration is over: no clock, the closed note, Register disabled.
        s_world.Prepare(stage, -3 * 3600, "", "", {}, 0);
        EXPECT_EQ(MttParts(stage), "--C------V-");
        EXPECT_FALSE(MttChild(stage, "ButtonBuyIn")->GetEnabled());
        EXPECT_FALSE(s_world.spPopup->IsTimerRunning());
    };
    screen.fnRelease = [](IStage&) { s_world.Close(); };
    CReferenceFrameCheck::Check("mtt-buyin-popup-registration-closed", screen);
}

// The window's messages handed to the view the test made, as the lobby's module hands them to its popups.
template <typename TView>
std::function<void(libzarn::IDisplayObject*, int, const CKtvVariant&)> HandTo(const std::shared_ptr<TView>& spView)
{
    return [&spView](libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) {
        if (spView)
            spView->OnMessage(pTarget, nId, data);
    };
}

// The modal screen over a world that lives for the process: fnPrepare sets it up, its view gets the window's
// messages, and it lets go of the view while the stage is still there.
template <typename TWorld, typename TView>
CScreenRun::SScreen WorldScreen(TWorld& world, const std::shared_ptr<TView>& spView,
                                std::function<void(IStage&)> fnPrepare)
{
    CScreenRun::SScreen screen = ModalScreen();
    screen.fnPrepare = std::move(fnPrepare);
    screen.fnMessage = HandTo(spView);
    screen.fnRelease = [&world](IStage&) { world.Close(); };
    return screen;
}

// Runs a screen whose frame is not compared: what it is for are the checks of its steps and what it sent.
void RunScreen(const CScreenRun::SScreen& screen)
{
    SRgbaFrame frame;
    std::string strError;
    ASSERT_TRUE(CScreenRun::Run(screen, frame, strError)) << strError;
}

// The framework messages of one id that reached the window, as they came.
class CPostedLog {
public:
    explicit CPostedLog(int nId) : m_nId(nId) {}
    void Note(int nId, const CKtvVariant& data)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (nId == m_nId)
            m_vecPayloads.push_back(data);
    }
    std::vector<CKtvVariant> Payloads() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecPayloads;
    }

private:
    const int m_nId;
    mutable std::mutex m_mutex;
    std::vector<CKtvVariant> m_vecPayloads;
};

// A click at the centre of the object of that id, then the checks.
CScreenRun::SScreen::SStep ClickOn(const std::string& strId, std::function<void(IStage&)> fnThen = {})
{
    CScreenRun::SScreen::SStep step;
    step.strClick = strId;
    step.fnThen = std::move(fnThen);
    return step;
}

// A step of no input: its checks once what earlier steps posted was handled.
CScreenRun::SScreen::SStep Then(std::function<void(IStage&)> fnThen)
{
    CScreenRun::SScreen::SStep step;
    step.fnThen = std::move(fnThen);
    return step;
}

// A broadcast (a message without target) on the root window, as services and tables post them: the view takes it
// on its message thread.
void Broadcast(int nId, const CKtvVariant& payload)
{
    libzarn::CBoss::GetInstance()->GetWindowsManager()->GetRootWindow()->PostDisplayObjectMessage(nullptr, nId,
                                                                                                  payload);
}

// The rating service's verdict.
void PostVerdict(IStage&, const char* pszVerdict)
{
    Broadcast(ktvpokerlib::IKtvAppRatingService::ZRM_KTVPOKERLIB_APP_RATING_SUBMITTED, Json(pszVerdict));
}

// The tournaments table's notice that tournament 12 refused the registration for want of money.
void PostFundsRefusal(IStage&)
{
    Broadcast(Tournaments::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADD_FAILED,
              Json(R"({"trid": 12, "instance": "tt12", "errorcode": "INSUFFICIENT_FUNDS"})"));
}

// The count buttons of the sit-and-go popup: usable (U), visible and disabled (D) or hidden (H).
std::string SngCountButtons(IStage& stage)
{
    std::string strButtons;
    for (int n = 0; n < 4; ++n) {
        libzarn::IDisplayObject* pButton = stage.GetDisplayObject("sngBuyInPopupSelectGames" + std::to_string(n));
        strButtons += !pButton ? '?' : !pButton->GetVisible() ? 'H' : pButton->GetEnabled() ? 'U' : 'D';
    }
    return strButtons;
}

int StoredTables(const SSngWorld& world)
{
    CKtvVariant stored;
    return world.spDatabase->m_storingSettings.GetValue(Popup::SETTING_NUMBER_OF_TABLES, stored) ? stored.AsInt()
                                                                                                  : -1;
}

// The count of three chosen with the pointer from a stored one: the same frame as the popup opened with three.
TEST(LobbyPopupsReferenceFrames, SngBuyInPopupCountChosenWithThePointer)
{
    static SSngWorld s_world;
    CScreenRun::SScreen screen = WorldScreen(s_world, s_world.spPopup, [](IStage& stage) {
        s_world.Prepare(stage, {Ticket(7, R"(["mtt"])")}, 1);
        ASSERT_EQ(s_world.spPopup->GetNumberOfTables(), 1);
    });
    screen.vecSteps = {ClickOn("sngBuyInPopupSelectGames2", [](IStage& stage) {
        EXPECT_EQ(s_world.spPopup->GetNumberOfTables(), 3);
        EXPECT_EQ(StoredTables(s_world), 3) << "the choice is kept for the next opening";
        EXPECT_TRUE(stage.GetDisplayObject("sngBuyInPopupSelectGames2")->GetSelectedState());
        EXPECT_FALSE(stage.GetDisplayObject("sngBuyInPopupSelectGames0")->GetSelectedState());
    })};
    CReferenceFrameCheck::Check("sng-buyin-popup-cash", screen);
}

// Clicks on the disabled count button and where the hidden one would be (a button further on: a hidden object has
// no place of its own in the layout) change nothing: the frame stays that of the opening.
TEST(LobbyPopupsReferenceFrames, SngBuyInPopupDisabledAndHiddenCountsIgnoreThePointer)
{
    static SSngWorld s_world;
    CScreenRun::SScreen screen = WorldScreen(s_world, s_world.spPopup, [](IStage& stage) {
        s_world.PrepareTwoTickets(stage);
        ASSERT_EQ(SngCountButtons(stage), "UUDH");
    });
    const auto unchanged = [](IStage& stage) {
        EXPECT_EQ(s_world.spPopup->GetNumberOfTables(), 2);
        EXPECT_EQ(StoredTables(s_world), 4);
        EXPECT_FALSE(s_world.spPopup->IsPayingWithCash());
        EXPECT_EQ(SngCountButtons(stage), "UUDH");
    };
    CScreenRun::SScreen::SStep hidden = ClickOn("sngBuyInPopupSelectGames2", unchanged);
    hidden.nOffsetX = 68;
    screen.vecSteps = {ClickOn("sngBuyInPopupSelectGames2", unchanged), hidden};
    CReferenceFrameCheck::Check("sng-buyin-popup-tickets", screen);
}

// Paying with tickets, then with cash, three tables and Play, all with the pointer: one confirmation per table,
// none naming a ticket, and the popup closes.
TEST(LobbyPopupsReferenceFrames, SngBuyInPopupPlayWithThePointer)
{
    static SSngWorld s_world;
    static CPostedLog s_confirmed(Popup::ZRM_KTVPOKERLIB_SNG_BUYIN_CONFIRMED);
    CScreenRun::SScreen screen = WorldScreen(s_world, s_world.spPopup, [](IStage& stage) {
        s_world.PrepareTwoTickets(stage);
    });
    screen.fnMessage = [](libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) {
        s_confirmed.Note(nId, data);
        HandTo(s_world.spPopup)(pTarget, nId, data);
    };
    screen.vecSteps = {
        ClickOn("sngBuyInPopupSelectGames0", [](IStage&) { EXPECT_EQ(s_world.spPopup->GetNumberOfTables(), 1); }),
        ClickOn("sngBuyInPopupPaymentMethodCashButton",
                [](IStage& stage) {
                    EXPECT_TRUE(s_world.spPopup->IsPayingWithCash());
                    EXPECT_FALSE(stage.GetDisplayObject("sngBuyInPopupPaymentMethodTicketButton")->GetSelectedState());
                    EXPECT_EQ(SngCountButtons(stage), "UUUH") << "cash is not held back by the tickets";
                }),
        ClickOn("sngBuyInPopupSelectGames2", [](IStage&) { EXPECT_EQ(s_world.spPopup->GetNumberOfTables(), 3); }),
        ClickOn("sngBuyInPopupButtonPlay", [](IStage&) { EXPECT_FALSE(s_world.spPopup->GetVisible()); }),
    };
    RunScreen(screen);
    const std::vector<CKtvVariant> vecConfirmed = s_confirmed.Payloads();
    ASSERT_EQ(vecConfirmed.size(), 3u);
    for (const CKtvVariant& confirmed : vecConfirmed) {
        EXPECT_EQ(ktvpokerlib::dbread::UInt(ktvpokerlib::dbread::Find(confirmed, "id")), QUEUE);
        EXPECT_EQ(ktvpokerlib::dbread::Find(confirmed, "ticket"), nullptr);
    }
}

// The bundle popup's state after the pointer's clicks: the count, the total and whether Buy is usable.
std::string BundleState(IStage& stage)
{
    const auto* pPopup = s_pBundlePopup;
    libzarn::IDisplayObject* pSubmit = stage.GetDisplayObject("bonusShopBuyBundlePopupButtonSubmit");
    return "x" + std::to_string(pPopup->GetCount()) + " " + std::to_string(pPopup->GetTotal()) +
           (pSubmit && pSubmit->GetEnabled() ? " buy" : " -");
}

// The greatest count chosen with the pointer on its end of the counter: six bundles for 2,400 of 2,500 points,
// the thumb at the right.
TEST(LobbyPopupsReferenceFrames, BonusShopBuyBundlePopupMostWithThePointer)
{
    static SBundleWorld s_world;
    CScreenRun::SScreen screen = WorldScreen(s_world, s_world.spPopup, [](IStage& stage) {
        s_world.Prepare(stage, 2500, 6);
        s_pBundlePopup = s_world.spPopup.get();
        ASSERT_EQ(BundleState(stage), "x1 400 buy");
    });
    screen.vecSteps = {
        ClickOn("bonusShopBuyBundlePopupTextMaxCounterValue",
                [](IStage& stage) { EXPECT_EQ(BundleState(stage), "x6 2400 buy"); }),
        ClickOn("bonusShopBuyBundlePopupTextMinCounterValue",
                [](IStage& stage) { EXPECT_EQ(BundleState(stage), "x1 400 buy"); }),
        ClickOn("bonusShopBuyBundlePopupTextMaxCounterValue",
                [](IStage& stage) { EXPECT_EQ(BundleState(stage), "x6 2400 buy"); }),
    };
    CReferenceFrameCheck::Check("bonus-shop-bundle-popup-most", screen);
}

// Buy clicked after the greatest count: one purchase per bundle, and the popup closes.
TEST(LobbyPopupsReferenceFrames, BonusShopBuyBundlePopupBuyWithThePointer)
{
    static SBundleWorld s_world;
    static ktvpokertest::CRequestRecorder s_requests;
    CScreenRun::SScreen screen = WorldScreen(s_world, s_world.spPopup, [](IStage& stage) {
        s_world.Prepare(stage, 2500, 6);
        s_pBundlePopup = s_world.spPopup.get();
    });
    screen.vecSteps = {
        ClickOn("bonusShopBuyBundlePopupTextMaxCounterValue"),
        ClickOn("bonusShopBuyBundlePopupButtonSubmit", [](IStage&) { EXPECT_FALSE(s_world.spPopup->GetVisible()); }),
    };
    RunScreen(screen);
    EXPECT_EQ(s_requests.Params("buybundle"), std::vector<std::string>(6, R"({"bundleid":6})"));
}

// A greyed Buy clicked buys nothing and changes nothing; Cancel and a click on the dim each close the popup and
// tell the lobby once.
TEST(LobbyPopupsReferenceFrames, BonusShopBuyBundlePopupTooDearIgnoresBuyAndClosesWithThePointer)
{
    static SBundleWorld s_world;
    static ktvpokertest::CRequestRecorder s_requests;
    static CPostedLog s_results(BundlePopup::ZRM_KTVPOKERLIB_BONUS_SHOP_BUY_BUNDLE_RESULT);
    CScreenRun::SScreen screen = WorldScreen(s_world, s_world.spPopup, [](IStage& stage) {
        s_world.Prepare(stage, 500, 5);
        s_pBundlePopup = s_world.spPopup.get();
    });
    screen.fnMessage = [](libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) {
        s_results.Note(nId, data);
        HandTo(s_world.spPopup)(pTarget, nId, data);
        // The lobby opens the popup again after the first closing, on its message thread.
        if (nId == BundlePopup::ZRM_KTVPOKERLIB_BONUS_SHOP_BUY_BUNDLE_RESULT && s_results.Payloads().size() == 1)
            s_world.spPopup->Open(5);
    };
    CScreenRun::SScreen::SStep dim;
    dim.nX = 20;
    dim.nY = 20;
    dim.fnThen = [](IStage&) {
        EXPECT_FALSE(s_world.spPopup->GetVisible()) << "the dim";
        EXPECT_EQ(s_results.Payloads().size(), 2u);
    };
    screen.vecSteps = {
        ClickOn("bonusShopBuyBundlePopupButtonSubmit",
                [](IStage& stage) {
                    EXPECT_TRUE(s_world.spPopup->GetVisible());
                    EXPECT_EQ(BundleState(stage), "x1 1000 -");
                    EXPECT_TRUE(s_requests.Params("buybundle").empty());
                }),
        ClickOn("bonusShopBuyBundlePopupButtonCancel",
                [](IStage&) {
                    EXPECT_EQ(s_results.Payloads().size(), 1u) << "Cancel";
                    EXPECT_TRUE(s_world.spPopup->GetVisible()) << "opened again";
                }),
        dim,
    };
    RunScreen(screen);
    EXPECT_TRUE(s_requests.Params("buybundle").empty());
}

// The rating chosen with the pointer: a first star, then the fourth; the frame of four stars lit.
TEST(LobbyPopupsReferenceFrames, CustomAppRatingViewRatedWithThePointer)
{
    static SRatingWorld s_world;
    CScreenRun::SScreen screen =
        WorldScreen(s_world, s_world.spView, [](IStage& stage) { s_world.Open(stage); });
    screen.vecSteps = {
        ClickOn("appCustomRatingViewRatingButton0",
                [](IStage& stage) { EXPECT_EQ(RatingState(stage), "S---- row yes"); }),
        ClickOn("appCustomRatingViewRatingButton3",
                [](IStage& stage) { EXPECT_EQ(RatingState(stage), "SSSS- row yes"); }),
    };
    CReferenceFrameCheck::Check("app-rating-view-rating", screen);
    EXPECT_TRUE(s_world.service.Submitted().empty()) << "only Yes submits";
}

// Yes with the pointer through the scenes the verdict leads to: the rating submitted once, then the store's
// rating or the questionnaire opened; a questionnaire address that is not https is never offered, so a poor
// rating then closes the view; "Not now" dismisses the rating.
struct SRatingFlow {
    const char* pszUrl;
    const char* pszVerdict; // null: "Not now" instead of Yes
    bool bSecondScene;
    std::vector<int> vecSubmitted;
    int nSystemRatings;
    int nDismissed;
    std::vector<std::string> vecOpened;
};

void RunRatingFlow(const SRatingFlow& flow)
{
    static SRatingWorld s_world;
    static std::vector<std::string> s_vecOpened;
    static const SRatingFlow* s_pFlow = nullptr;
    s_pFlow = &flow;
    s_world.Clear();
    s_vecOpened.clear();
    s_world.strUrl = flow.pszUrl;
    CScreenRun::SScreen screen =
        WorldScreen(s_world, s_world.spView, [](IStage& stage) { s_world.Open(stage); });
    screen.fnOpenUrl = [](const std::string& strUrl) { s_vecOpened.push_back(strUrl); };
    screen.vecSteps = {ClickOn("appCustomRatingViewRatingButton1")};
    if (!flow.pszVerdict) {
        screen.vecSteps.push_back(ClickOn("appCustomRatingViewButtonNo",
                                          [](IStage&) { EXPECT_FALSE(s_world.spView->GetVisible()); }));
    } else {
        screen.vecSteps.push_back(ClickOn("appCustomRatingViewButtonYes", [](IStage& stage) {
            EXPECT_FALSE(stage.GetDisplayObject("appCustomRatingViewButtonYes")->GetEnabled()) << "sent once";
            PostVerdict(stage, s_pFlow->pszVerdict);
        }));
        screen.vecSteps.push_back(Then([](IStage& stage) {
            EXPECT_EQ(s_world.spView->GetVisible(), s_pFlow->bSecondScene);
            if (s_pFlow->bSecondScene) {
                EXPECT_NE(s_world.spView->GetScene(), ktvpokerlib::CKtvCustomAppRatingView::SCENE_RATING);
                EXPECT_TRUE(stage.GetDisplayObject("appCustomRatingViewButtonYes")->GetEnabled());
            }
        }));
        if (flow.bSecondScene)
            screen.vecSteps.push_back(ClickOn("appCustomRatingViewButtonYes",
                                              [](IStage&) { EXPECT_FALSE(s_world.spView->GetVisible()); }));
    }
    RunScreen(screen);
    EXPECT_EQ(s_world.service.Submitted(), flow.vecSubmitted);
    EXPECT_EQ(s_world.service.SystemRatings(), flow.nSystemRatings);
    EXPECT_EQ(s_world.service.Dismissed(), flow.nDismissed);
    EXPECT_EQ(s_vecOpened, flow.vecOpened);
}

TEST(LobbyPopupsReferenceFrames, CustomAppRatingViewStoreRatingWithThePointer)
{
    RunRatingFlow({"https://survey.example.test/poker", R"({"isGoodRating": true, "systemRatingAllowed": true})", true,
                   {2}, 1, 0, {}});
}

TEST(LobbyPopupsReferenceFrames, CustomAppRatingViewQuestionnaireWithThePointer)
{
    RunRatingFlow({"https://survey.example.test/poker", R"({"isGoodRating": false})", true, {2}, 0, 0,
                   {"https://survey.example.test/poker"}});
}

TEST(LobbyPopupsReferenceFrames, CustomAppRatingViewPlainHttpQuestionnaireIsNotOpened)
{
    RunRatingFlow({"http://survey.example.test/poker", R"({"isGoodRating": false})", false, {2}, 0, 0, {}});
}

TEST(LobbyPopupsReferenceFrames, CustomAppRatingViewNotNowWithThePointer)
{
    RunRatingFlow({"https://survey.example.test/poker", nullptr, false, {}, 0, 1, {}});
}

// The ticket list opened with the pointer on the combo box: the same frame as the list opened by the popup.
TEST(LobbyPopupsReferenceFrames, MttBuyInPopupTicketListOpenedWithThePointer)
{
    static SMttWorld s_world;
    CScreenRun::SScreen screen = WorldScreen(s_world, s_world.spPopup, [](IStage& stage) {
        s_world.Prepare(stage, -1800, "", ",\"wildwestMultiplier\":3",
                    {MttTicket(41, "Sunday Cup seat"), MttTicket(42, "Weekly freeroll seat")}, 42);
        EXPECT_FALSE(MttChild(stage, "TicketDropDown")->GetVisible());
    });
    screen.vecSteps = {ClickOn("mttBuyInPopupTicketSelector", [](IStage& stage) {
        EXPECT_TRUE(MttChild(stage, "TicketDropDown")->GetVisible());
        EXPECT_EQ(s_world.spPopup->GetSelectedTicketId(), 42u);
        EXPECT_EQ(MttParts(stage), "-L-P-T-E-V-");
    })};
    CReferenceFrameCheck::Check("mtt-buyin-popup-ticket-list", screen);
}

// Three entries, Register twice, the Deposit the refusal brings and the close button, all with the pointer: one
// registration with three entries, the deposit link opened and the total back, the lobby told of the closing.
TEST(LobbyPopupsReferenceFrames, MttBuyInPopupRegisterWithThePointer)
{
    static SMttWorld s_world;
    static ktvpokertest::CRequestRecorder s_requests;
    static CPostedLog s_results(ktvpokerlib::CKtvPokerMttBuyInPopup::ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_RESULT);
    static std::mutex s_mutex;
    static std::vector<std::string> s_vecLinks;
    CScreenRun::SScreen screen = WorldScreen(s_world, s_world.spPopup, [](IStage& stage) {
        s_world.Prepare(stage, 3600, "", ",\"wildwestMultiplier\":3", {}, 0);
        CKtvPokerLibApplicationFactory::SetAppLinkOpener([](const TKtvString<char>& strLink, bool) {
            std::lock_guard<std::mutex> lock(s_mutex);
            s_vecLinks.emplace_back(strLink.c_str());
        });
        EXPECT_EQ(s_world.spPopup->GetEntriesCount(), 1);
    });
    screen.fnMessage = [](libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) {
        s_results.Note(nId, data);
        HandTo(s_world.spPopup)(pTarget, nId, data);
    };
    const auto registered = [](IStage& stage) {
        EXPECT_TRUE(s_world.spPopup->IsRequestPending());
        EXPECT_FALSE(MttChild(stage, "ButtonBuyIn")->GetEnabled()) << "disabled until the answer";
        const std::vector<std::string> vecSent = s_requests.Params("addPlayer");
        ASSERT_EQ(vecSent.size(), 1u) << "one registration however often Register is clicked";
        EXPECT_NE(vecSent[0].find(R"("buyInType":"real")"), std::string::npos) << vecSent[0];
        EXPECT_NE(vecSent[0].find(R"("multiplier":3)"), std::string::npos) << vecSent[0];
        EXPECT_NE(vecSent[0].find(R"("trid":12)"), std::string::npos) << vecSent[0];
    };
    screen.vecSteps = {
        ClickOn("mttBuyInPopupTextMaxCounterValue",
                [](IStage& stage) {
                    EXPECT_EQ(s_world.spPopup->GetEntriesCount(), 3);
                    EXPECT_EQ(MttText(stage, "TextMaxCounterValue"), "3x");
                }),
        ClickOn("mttBuyInPopupButtonBuyIn", registered),
        ClickOn("mttBuyInPopupButtonBuyIn",
                [registered](IStage& stage) {
                    registered(stage);
                    PostFundsRefusal(stage);
                }),
        Then([](IStage& stage) {
            EXPECT_FALSE(s_world.spPopup->IsRequestPending());
            EXPECT_EQ(MttParts(stage), "S------ER-D");
        }),
        ClickOn("mttBuyInPopupButtonDeposit",
                [](IStage& stage) {
                    std::lock_guard<std::mutex> lock(s_mutex);
                    EXPECT_EQ(s_vecLinks, std::vector<std::string>{"deposit"});
                    EXPECT_EQ(MttParts(stage).substr(9), "V-") << "the total is back";
                }),
        ClickOn("mttBuyInPopupButtonClose",
                [](IStage&) {
                    EXPECT_FALSE(s_world.spPopup->GetVisible());
                    EXPECT_EQ(s_results.Payloads().size(), 1u);
                }),
    };
    RunScreen(screen);
    EXPECT_EQ(s_requests.Params("addPlayer").size(), 1u);
}

// Cash chosen with the pointer and then the tickets again: the frame of the opening that paid with tickets.
TEST(LobbyPopupsReferenceFrames, SngBuyInPopupTicketsChosenAgainWithThePointer)
{
    static SSngWorld s_world;
    CScreenRun::SScreen screen = WorldScreen(s_world, s_world.spPopup, [](IStage& stage) {
        s_world.PrepareTwoTickets(stage);
    });
    screen.vecSteps = {
        ClickOn("sngBuyInPopupPaymentMethodCashButton",
                [](IStage& stage) {
                    EXPECT_TRUE(s_world.spPopup->IsPayingWithCash());
                    EXPECT_EQ(SngCountButtons(stage), "UUUH");
                }),
        ClickOn("sngBuyInPopupPaymentMethodTicketButton",
                [](IStage& stage) {
                    EXPECT_FALSE(s_world.spPopup->IsPayingWithCash());
                    EXPECT_TRUE(stage.GetDisplayObject("sngBuyInPopupPaymentMethodTicketButton")->GetSelectedState());
                    EXPECT_EQ(SngCountButtons(stage), "UUDH") << "no more tables than tickets";
                    EXPECT_EQ(s_world.spPopup->GetNumberOfTables(), 2);
                }),
    };
    CReferenceFrameCheck::Check("sng-buyin-popup-tickets", screen);
}

// The second scene reached with the pointer (the fourth star, Yes) and the service's verdict: the same frames as
// the scenes the view was put in.
void CheckRatingSceneReached(const char* pszReference, const char* pszVerdict)
{
    static SRatingWorld s_world;
    static const char* s_pszVerdict = nullptr;
    s_pszVerdict = pszVerdict;
    s_world.Clear();
    CScreenRun::SScreen screen =
        WorldScreen(s_world, s_world.spView, [](IStage& stage) { s_world.Open(stage); });
    screen.vecSteps = {
        ClickOn("appCustomRatingViewRatingButton3"),
        ClickOn("appCustomRatingViewButtonYes",
                [](IStage& stage) {
                    EXPECT_EQ(s_world.service.Submitted(), std::vector<int>{4});
                    PostVerdict(stage, s_pszVerdict);
                }),
        Then([](IStage& stage) { EXPECT_EQ(RatingState(stage).substr(5), " - yes"); }),
    };
    CReferenceFrameCheck::Check(pszReference, screen);
}

TEST(LobbyPopupsReferenceFrames, CustomAppRatingViewStoreRatingReachedWithThePointer)
{
    CheckRatingSceneReached("app-rating-view-store-rating", R"({"isGoodRating": true, "systemRatingAllowed": true})");
}

TEST(LobbyPopupsReferenceFrames, CustomAppRatingViewQuestionnaireReachedWithThePointer)
{
    CheckRatingSceneReached("app-rating-view-questionnaire", R"({"isGoodRating": false})");
}

// The password typed into its box after a click on it, with Return as the confirmation: too short, Return
// registers nothing, as Register would not; long enough, Return registers once with it. The refusal for want of
// money then gives the frame of the popup refused with the password.
TEST(LobbyPopupsReferenceFrames, MttBuyInPopupPasswordTypedAndConfirmedWithTheKeyboard)
{
    static SMttWorld s_world;
    static ktvpokertest::CRequestRecorder s_requests;
    CScreenRun::SScreen screen = WorldScreen(s_world, s_world.spPopup, [](IStage& stage) {
        s_world.Prepare(stage, 3600, ",\"password\"", "", {}, 0);
        EXPECT_FALSE(MttChild(stage, "ButtonBuyIn")->GetEnabled());
    });
    CScreenRun::SScreen::SStep shortPassword = ClickOn("mttBuyInPopupPasswordInput", [](IStage& stage) {
        EXPECT_FALSE(MttChild(stage, "ButtonBuyIn")->GetEnabled()) << "three characters";
        EXPECT_FALSE(s_world.spPopup->IsRequestPending());
        EXPECT_TRUE(s_requests.Params("addPlayer").empty());
    });
    shortPassword.strType = u"jok\r";
    CScreenRun::SScreen::SStep password = ClickOn("mttBuyInPopupPasswordInput", [](IStage& stage) {
        EXPECT_TRUE(s_world.spPopup->IsRequestPending());
        EXPECT_FALSE(MttChild(stage, "ButtonBuyIn")->GetEnabled()) << "disabled until the answer";
        const std::vector<std::string> vecSent = s_requests.Params("addPlayer");
        ASSERT_EQ(vecSent.size(), 1u);
        EXPECT_NE(vecSent[0].find(R"("password":"joker")"), std::string::npos) << vecSent[0];
        PostFundsRefusal(stage);
    });
    password.strType = u"er\r";
    screen.vecSteps = {shortPassword, password,
                       Then([](IStage& stage) { EXPECT_EQ(MttParts(stage), "S-----W-R-D"); })};
    CReferenceFrameCheck::Check("mtt-buyin-popup-password-funds-error", screen);
    EXPECT_EQ(s_requests.Params("addPlayer").size(), 1u);
}

// The counter's thumb dragged with the pointer from the left end to the fourth count and on past the right end:
// the count follows the thumb, and at the right end the frame is that of the greatest count chosen on the
// counter's end.
TEST(LobbyPopupsReferenceFrames, BonusShopBuyBundlePopupThumbDraggedWithThePointer)
{
    static SBundleWorld s_world;
    CScreenRun::SScreen screen = WorldScreen(s_world, s_world.spPopup, [](IStage& stage) {
        s_world.Prepare(stage, 2500, 6);
        s_pBundlePopup = s_world.spPopup.get();
    });
    // The slider is 400 wide with a thumb of 24 at its left end: 376 pixels of travel for counts 1 to 6, the
    // fourth 225 pixels on.
    CScreenRun::SScreen::SStep toFourth =
        ClickOn("bonusShopBuyBundlePopupSlider", [](IStage& stage) { EXPECT_EQ(BundleState(stage), "x4 1600 buy"); });
    toFourth.nOffsetX = -188;
    toFourth.nDragX = 225;
    CScreenRun::SScreen::SStep pastTheEnd =
        ClickOn("bonusShopBuyBundlePopupSlider", [](IStage& stage) { EXPECT_EQ(BundleState(stage), "x6 2400 buy"); });
    pastTheEnd.nOffsetX = -188 + 225;
    pastTheEnd.nDragX = 240;
    screen.vecSteps = {toFourth, pastTheEnd};
    CReferenceFrameCheck::Check("bonus-shop-bundle-popup-most", screen);
}

// The multiplier popup's world for one frame: Hold'em queues of buy-ins 1, 2 and 5 euros and an Omaha one of 3, all
// of the largest multiplier 1000, the balance and the tables manager's limit, with the bundle's configuration.
struct SZentrixWorld {
    std::shared_ptr<ktvpokertest::CSngBuyInDatabase> spDatabase = std::make_shared<ktvpokertest::CSngBuyInDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    ktvpokertest::CFakeTablesManager manager;
    CKtvObject definitions = ktvbundletest::CBundleDefinitions::Load(LOBBY);
    std::shared_ptr<ktvpokerlib::CZentrixBuyInPopup> spPopup;

    void AddQueue(uint32_t nId, int64_t nBuyIn, const char* pszGame, const char* pszTag)
    {
        spDatabase->m_queues.Update(Json("{\"sngid\":" + std::to_string(nId) + ",\"rules\":{\"buyIn\":" +
                                         std::to_string(nBuyIn) + R"(,"type":"JPSNG","tournamentType":"JPSNG","game":")" +
                                         pszGame + R"(","minimumPlayers":3,"stack":500,"maxMultiplier":1000,)"
                                                   R"("tournamentTags":["zx",")" +
                                         pszTag + "\"]}}"),
                                    "rules");
    }
    void Prepare(IStage& stage, uint32_t nQueue)
    {
        // No sub-variant tags are configured, as in the client: the selector finds a queue's row by all its tags.
        AddQueue(11, 100, "HoldEm", "holdem");
        AddQueue(12, 200, "HoldEm", "holdem");
        AddQueue(13, 500, "HoldEm", "holdem");
        AddQueue(21, 300, "Omaha", "omaha");
        spDatabase->m_balance.Update(Json(R"({"balance":{"currency":"EUR","eur":250000}})"));
        spDatabase->m_storingSettings.Set(ktvpokerlib::CZentrixBuyInPopup::SETTING_NUMBER_OF_TABLES, CKtvVariant(2));
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
        OfferTablesManager(manager);
        spPopup = std::make_shared<ktvpokerlib::CZentrixBuyInPopup>();
        ASSERT_TRUE(spPopup->Create(stage.GetDisplayObjectPtr(std::string("zentrixBuyInPopup")), &definitions));
        spPopup->Open(nQueue, ktvpokerlib::CZentrixBuyInPopup::POPUP_LAYOUT_LOBBY);
        ASSERT_TRUE(spPopup->GetVisible());
    }
    void Close()
    {
        spPopup.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
};

// The multiplier popup's state: the queue shown, the stepping buttons shown (< and >), Play usable (P) or not (-).
std::string ZentrixState(IStage& stage, const SZentrixWorld& world)
{
    const auto shown = [&](const char* pszId) {
        libzarn::IDisplayObject* pObject = stage.GetDisplayObject(pszId);
        return pObject && pObject->GetVisible();
    };
    libzarn::IDisplayObject* pPlay = stage.GetDisplayObject("zentrixBuyInPopupButtonPlay");
    return std::to_string(world.spPopup->GetQueueId()) + " " + (shown("zentrixBuyInPopupSelectPrevBuyIn") ? "<" : "") +
           (shown("zentrixBuyInPopupSelectNextBuyIn") ? ">" : "") + " " +
           (pPlay && pPlay->GetEnabled() ? "P" : "-");
}

// The multiplier popup's modal screen: the world opened on that queue, with that many of four tables open, the
// popup given the window's messages and the confirmations it posts noted when a log is given.
CScreenRun::SScreen ZentrixScreen(SZentrixWorld& world, uint32_t nQueue, uint32_t nOpened = 0,
                                  CPostedLog* pConfirmed = nullptr)
{
    CScreenRun::SScreen screen = WorldScreen(world, world.spPopup, [&world, nQueue, nOpened](IStage& stage) {
        world.manager.m_nLimit = 4;
        world.manager.m_nOpened = nOpened;
        world.manager.m_nSpecificFits = nOpened < 4 ? 99 : 0;
        world.Prepare(stage, nQueue);
    });
    screen.fnMessage = [&world, pConfirmed](libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) {
        if (pConfirmed)
            pConfirmed->Note(nId, data);
        HandTo(world.spPopup)(pTarget, nId, data);
    };
    return screen;
}

// Opened on the middle Hold'em buy-in: both stepping buttons, the prize a thousand times the buy-in, two tables.
TEST(LobbyPopupsReferenceFrames, ZentrixBuyInPopupInTheMiddle)
{
    static SZentrixWorld s_world;
    CScreenRun::SScreen screen = ZentrixScreen(s_world, 12);
    screen.vecSteps = {Then([](IStage& stage) {
        EXPECT_EQ(ZentrixState(stage, s_world), "12 <> P");
        EXPECT_EQ(s_world.spPopup->GetNumberOfTables(), 2);
    })};
    CReferenceFrameCheck::Check("zentrix-buyin-popup-middle", screen);
}

// The stepping buttons with the pointer: up to the dearest buy-in (no higher step), back, and down to the cheapest
// (no lower step).
TEST(LobbyPopupsReferenceFrames, ZentrixBuyInPopupSteppedWithThePointer)
{
    static SZentrixWorld s_world;
    CScreenRun::SScreen screen = ZentrixScreen(s_world, 12);
    const auto shows = [](const char* pszState) {
        return [pszState](IStage& stage) { EXPECT_EQ(ZentrixState(stage, s_world), pszState); };
    };
    screen.vecSteps = {ClickOn("zentrixBuyInPopupSelectNextBuyIn", shows("13 < P")),
                       ClickOn("zentrixBuyInPopupSelectPrevBuyIn", shows("12 <> P")),
                       ClickOn("zentrixBuyInPopupSelectPrevBuyIn", shows("11 > P"))};
    CReferenceFrameCheck::Check("zentrix-buyin-popup-cheapest", screen);
}

// The Omaha row of the game-type selector clicked with the pointer: the popup shows that game's only queue (no
// buy-in of it is at or below the shown one, so the closest above), without stepping buttons, and lights the row.
TEST(LobbyPopupsReferenceFrames, ZentrixBuyInPopupGameTypeChosenWithThePointer)
{
    static SZentrixWorld s_world;
    CScreenRun::SScreen screen = ZentrixScreen(s_world, 12);
    // The selector's second row: the panel is centred (its corner at 270, 130), the list 24 and 86 into it, rows 64
    // high.
    CScreenRun::SScreen::SStep omaha = Then([](IStage& stage) { EXPECT_EQ(ZentrixState(stage, s_world), "21  P"); });
    omaha.nX = 270 + 24 + 76;
    omaha.nY = 130 + 86 + 64 + 32;
    screen.vecSteps = {omaha};
    CReferenceFrameCheck::Check("zentrix-buyin-popup-omaha", screen);
}

// Play with the pointer: one confirmation a table (the stored two), each for the shown queue, and the popup closes.
TEST(LobbyPopupsReferenceFrames, ZentrixBuyInPopupPlayWithThePointer)
{
    static SZentrixWorld s_world;
    static CPostedLog s_confirmed(ktvpokerlib::CZentrixBuyInPopup::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_CONFIRMED);
    CScreenRun::SScreen screen = ZentrixScreen(s_world, 11, 0, &s_confirmed);
    screen.vecSteps = {
        ClickOn("zentrixBuyInPopupButtonPlay", [](IStage&) { EXPECT_FALSE(s_world.spPopup->GetVisible()); })};
    RunScreen(screen);
    const std::vector<CKtvVariant> vecConfirmed = s_confirmed.Payloads();
    ASSERT_EQ(vecConfirmed.size(), 2u);
    for (const CKtvVariant& confirmed : vecConfirmed)
        EXPECT_EQ(ktvpokerlib::dbread::UInt(ktvpokerlib::dbread::Find(confirmed, "id")), 11u);
}

// At the tables limit Play is disabled and a click on it joins nothing; the popup stays open.
TEST(LobbyPopupsReferenceFrames, ZentrixBuyInPopupAtTheTablesLimitIgnoresPlay)
{
    static SZentrixWorld s_world;
    static CPostedLog s_confirmed(ktvpokerlib::CZentrixBuyInPopup::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_CONFIRMED);
    CScreenRun::SScreen screen = ZentrixScreen(s_world, 13, 4, &s_confirmed);
    screen.vecSteps = {Then([](IStage& stage) { EXPECT_EQ(ZentrixState(stage, s_world), "13 < -"); }),
                       ClickOn("zentrixBuyInPopupButtonPlay",
                               [](IStage&) { EXPECT_TRUE(s_world.spPopup->GetVisible()); })};
    CReferenceFrameCheck::Check("zentrix-buyin-popup-play-disabled", screen);
    EXPECT_TRUE(s_confirmed.Payloads().empty());
}

} // namespace
