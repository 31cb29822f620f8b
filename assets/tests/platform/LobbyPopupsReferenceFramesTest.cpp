// The reference frames of the lobby's popups built from the bundle's modal stage and filled by their own classes:
// the sit-and-go buy-in popup paying with cash (every table count usable, the stored three chosen) and paying
// with tickets (two tickets, one table already open of a limit of four: two counts usable, one disabled, one
// hidden).

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/ui/buyin/support/CSngBuyInDatabase.h"
#include "pokerlib/ui/buyin/CKtvPokerSngBuyInPopup.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using ktvbundletest::CReferenceFrameCheck;
using ktvbundletest::CScreenRun;
using libzarn::IStage;
using Popup = ktvpokerlib::CKtvPokerSngBuyInPopup;

const char* const LOBBY = "app:/assets/lobby/lobby-Desktop.rdf.bin";
constexpr uint32_t QUEUE = 31;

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
};

TEST(LobbyPopupsReferenceFrames, SngBuyInPopupPayingWithCash)
{
    static SSngWorld s_world;
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout", "stageModalLandscape"};
    screen.fnPrepare = [](IStage& stage) {
        // A ticket for another kind of game: the popup pays with cash and offers no payment choice.
        s_world.Prepare(stage, {Ticket(7, R"(["mtt"])")}, 3);
        ASSERT_TRUE(s_world.spPopup->IsPayingWithCash());
        ASSERT_EQ(s_world.spPopup->GetNumberOfTables(), 3);
    };
    CReferenceFrameCheck::Check("sng-buyin-popup-cash", screen);
    s_world.spPopup.reset();
    CKtvPokerLibApplicationFactory::Reset();
}

TEST(LobbyPopupsReferenceFrames, SngBuyInPopupPayingWithTickets)
{
    static SSngWorld s_world;
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout", "stageModalLandscape"};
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
    };
    CReferenceFrameCheck::Check("sng-buyin-popup-tickets", screen);
    s_world.spPopup.reset();
    CKtvPokerLibApplicationFactory::Reset();
}

} // namespace
