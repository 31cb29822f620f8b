// A real table module at a scripted table of the sandbox's table engine: the player's click on a seat's plate (a
// pointer press and release on the drawn window) opens that seat's hand-history popup, which reads the hand the
// engine played for that player, street by street.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/hud/CKtvPokerTableHUDService.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/hud/support/CHudServiceFixture.h"
#include "pokerlib/tests/table/seatpopups/support/HUDStatsPopupLayout.h"
#include "pokerlib/tests/table/support/CTableSandboxSuite.h"

namespace seatpopupssandboxtest {

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using ktvpokertest::CTestPokerTable;

constexpr int SEATS = 9;
constexpr int HERO_SEAT = 4;
// The hero sits at the table's first position; the touched player (engine seat 5) one position after him.
constexpr int TOUCHED_POSITION = 1;
const std::map<int, std::string> PLAYERS = {{0, "Alva"}, {1, "Brisk"}, {2, "Corvin"}, {3, "Dagny"},
                                            {4, ""},     {5, "Elke"},  {6, "Fenna"}};

// Seat n: a backdrop (drawn only under the touched seat's plate, so that the pointer finds the plate in a frame),
// then the fadeable group holding the plate, the alias, the balance and the sit-out icon.
std::string Seat(int n)
{
    const bool bTouched = n == TOUCHED_POSITION;
    const std::string strBackdrop =
        bTouched ? R"({"type": "quad", "width": 300, "height": 120, "color": [40, 200, 120]})" : R"({"type": "group"})";
    const std::string strPlate = bTouched ? R"({"type": "image", "width": 300, "height": 120, "touchable": true})"
                                          : R"({"type": "image"})";
    return R"({"type": "group", "id": "tablePlayerPos)" + std::to_string(n) + R"(", "x": )" +
           (bTouched ? "600" : "0") + R"(, "y": )" + (bTouched ? "300" : "0") + R"(, "children": [)" + strBackdrop +
           R"(, {"type": "group", "children": [)" + strPlate + R"(, {"type": "text"}, {"type": "text"},
                {"type": "image", "visible": false}]}]},)";
}

std::string SeatPopupsTable()
{
    std::string strSeats;
    for (int n = 0; n < SEATS; ++n)
        strSeats += Seat(n);
    return R"({
        "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
        "variables": {"playerCommonConfig": {"avatar": true, "childrenPatterns": {"fadeableGroup": "1",
                          "playerPlateImage": "1/0", "aliasText": "1/1", "balanceText": "1/2",
                          "sitoutIndicatorImage": "1/3"}},
                      "playerSeatConfig": {"9": []}},
        "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [)" +
           strSeats + R"({"type": "group", "id": "pokerTableGameStageMainContainer", "visible": false}]}],
        "defTableHUDElementsConfiguration": {"colorVpip": 4283215696, "colorPfr": 4280391411,
            "color3bet": 4294099278, "langIdDescriptionVpip": "hud.vpip", "langIdDescriptionPfr": "hud.pfr",
            "langIdDescription3bet": "hud.3bet", "hoverInfoBoxOffsetX": 0, "hoverInfoBoxOffsetY": -5},
        "defTableHudElementsStatHoverInfoBoxLandscape": {"type": "framelayout", "id": "hoverBox",
            "layout_gravity": "bottom|left", "layout_size": [200, 60], "children": [
                {"type": "quad", "id": "hoverBoxImage", "layout_size": [10, 10]},
                {"type": "text", "id": "hoverBoxValueText", "layout_size": [100, 20]},
                {"type": "text", "id": "hoverBoxDescriptionText", "layout_size": [100, 20]}]},
        "hudCfg": {"tagImagesOrderMapping": [0, 3, 5], "prefixTagTexture": "hudTag", "noteMaxLength": 40},
        "stageUILayoutLandscape": [{"type": "framelayout", "id": "layoutRoot",
            "layout_size": ["match_parent", "match_parent"], "children": [)" +
           ktvpokertest::HUDStatsPopupView("tableHUDStatsPopup") + R"(,
                {"type": "framelayout", "id": "tableLayoutStageContainerDynamicPopups",
                 "layout_size": ["match_parent", "match_parent"]},
                {"type": "framelayout", "id": "playerHandHistoryPopup", "layout_size": [300, 200], "children": [
                    {"type": "button", "id": "playerHandHistoryPopupToggleButton"},
                    {"type": "text", "id": "playerHandHistoryPopupTextHistory", "layout_size": [280, 140]}]}]}]})";
}

class SeatPopupsSandboxTest : public ktvpokertest::CTableSandboxSuite {
protected:
    SeatPopupsSandboxTest() : CTableSandboxSuite(SeatPopupsTable()) {}
    void SetUp() override
    {
        // The window shown and drawn once before the table comes, so that later frames come at the usual pace.
        ASSERT_TRUE(ktvpokertest::PresentRootWindow(30000).has_value());
        // Each test plays a table of its own: tests run side by side on one sandbox.
        static const std::map<std::string, int> s_mapTables = {
            {"AClickOnASeatsPlateOpensTheHandTheEnginePlayedForThatPlayer", 11311},
            {"TheHUDRequestOpensThePopupWithThePlayersFiguresFromTheHUDService", 11312}};
        m_nTable = s_mapTables.at(TestName());
        StartSession("seat-popups-" + TestName());
    }
    void TearDown() override
    {
        CTableSandboxSuite::TearDown();
        if (!m_bHud)
            return;
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spHud);
        m_spHud->DestroyService();
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    }
    // The HUD service over the session's connection, found by the table from now on.
    void StartHudService()
    {
        m_spDatabase = std::make_shared<ktvpokertest::CHudTestDatabase>(m_session.m_db.Shared(), false);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        ASSERT_TRUE(m_spHud->InitializeService(ktvpokertest::HudConfiguration()));
        ASSERT_TRUE(m_spHud->StartService());
        m_bHud = true;
        IKtvPokerTableHUDService* pHud = m_spHud.get();
        CKtvPokerLibApplicationFactory::SetServiceQuery([pHud](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvPokerTableHUDService::IID) != 0)
                return false;
            *ppService = pHud;
            return true;
        });
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spHud);
    }
    // The engine's table opened, loaded, played to its end and the touched seat showing its player.
    void PlayToTheEnd()
    {
        const std::string strId = m_session.m_control.StartTable(Script());
        ASSERT_FALSE(strId.empty());
        ASSERT_EQ(m_harness.Open(CashTable(m_nTable)), 0);
        m_spBridge->Attach(m_harness.Table(), Instance(m_nTable));
        ASSERT_TRUE(m_harness.WaitLoaded());
        const ktvsandbox::SSandboxTableState atEnd = m_session.m_control.TableState(strId, "pause:end", 40s);
        ASSERT_EQ(atEnd.waiting, "pause:end") << atEnd.json;
        std::string strWhy;
        ASSERT_TRUE(WaitForTable(
            [](CTestPokerTable& table, libzarn::CStage&, std::string& why) {
                std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
                if (!table.GetPlayerContainer(TOUCHED_POSITION, spSeat) || !spSeat ||
                    spSeat->GetPlayerAlias() != "Elke") {
                    why = "the touched seat does not show Elke";
                    return false;
                }
                return true;
            },
            strWhy))
            << strWhy;
    }
    // The text of the layout stage's object; "<none>" without one.
    std::string LayoutText(const char* pszId)
    {
        return OnStageObject(true, pszId, [](const auto& sp) {
            auto* pText = sp ? static_cast<libzarn::ITextField*>(
                                   sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                             : nullptr;
            return pText ? std::string(pText->GetText().c_str()) : std::string("<none>");
        });
    }
    bool LayoutShown(const char* pszId)
    {
        return OnStageObject(true, pszId, [](const auto& sp) { return sp && sp->GetVisible(); });
    }
    // Dealer at seat 0, the blinds at 1 and 2; the hero's turn runs out (the engine folds him), the touched seat
    // calls and checks down with the big blind.
    std::string Script() const
    {
        SCashScript script;
        script.nTable = m_nTable;
        script.nHeroSeat = HERO_SEAT;
        script.strPlayers = PlainPlayers(PLAYERS, HERO_SEAT);
        // The HUD's figures of the touched player, answered to the table's subscription.
        const std::string strElke = R"("name":"Elke"})";
        script.strPlayers.replace(script.strPlayers.find(strElke), strElke.size(),
                                  R"("name":"Elke","hud":{"vpip":23.5,"pfr":18,"3bet":4.2}})");
        script.llHeroTimeoutMs = 300;
        script.strHands = R"({"dealer":0,"pre":["3:fold","4:hero","5:call","6:fold","0:fold","1:fold","2:check"],)"
                          R"("flop":["2:check","5:check"],"turn":["2:check","5:check"],)"
                          R"("river":["2:check","5:check"],"pause":["end"]})";
        return CashScript(script);
    }
    // The centre of the touched seat's plate as the window draws it (its backdrop's colour in a presented frame);
    // (-1, -1) when no frame shows it.
    static libzarn::TPoint<int> DrawnPlateCentre()
    {
        const auto frame = ktvpokertest::PresentRootWindow();
        int nLeft = -1, nTop = -1, nRight = -1, nBottom = -1;
        for (int y = 0; frame && y < frame->height; ++y)
            for (int x = 0; x < frame->width; ++x) {
                const auto rgb = frame->Rgb(x, y);
                if (std::abs(rgb[0] - 40) > 8 || std::abs(rgb[1] - 200) > 8 || std::abs(rgb[2] - 120) > 8)
                    continue;
                nLeft = nLeft < 0 ? x : std::min(nLeft, x);
                nTop = nTop < 0 ? y : nTop;
                nRight = std::max(nRight, x);
                nBottom = y;
            }
        return nLeft < 0 ? libzarn::TPoint<int>(-1, -1) : libzarn::TPoint<int>((nLeft + nRight) / 2, (nTop + nBottom) / 2);
    }
    // The popup's text while it shows; empty while it is hidden.
    std::string ShownHistory()
    {
        return LayoutShown("playerHandHistoryPopup") ? LayoutText("playerHandHistoryPopupTextHistory") : std::string();
    }

    int m_nTable = 0;
    std::shared_ptr<ktvpokertest::CHudTestDatabase> m_spDatabase;
    std::shared_ptr<CKtvPokerTableHUDService> m_spHud = std::make_shared<CKtvPokerTableHUDService>();
    bool m_bHud = false;
};

TEST_F(SeatPopupsSandboxTest, AClickOnASeatsPlateOpensTheHandTheEnginePlayedForThatPlayer)
{
    PlayToTheEnd();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(ShownHistory(), "") << "hidden until a seat is touched";
    libzarn::TPoint<int> ptPlate = DrawnPlateCentre();
    for (const auto tpDrawn = std::chrono::steady_clock::now() + 30s;
         ptPlate.x < 0 && std::chrono::steady_clock::now() < tpDrawn;)
        ptPlate = DrawnPlateCentre();
    ASSERT_GE(ptPlate.x, 0) << "the plate is not drawn";
    ktvpokertest::CHeadlessWindows::UserClick(ktvpokertest::CHeadlessFramework::RootWindow(), ptPlate);
    // The texts are the language keys (no language is loaded); the call's amount is the table's money format, which
    // a table without a currency formatter leaves empty. Elke's call before the flop and her checks after it.
    const std::string strExpected = "{d}table.player.actions.streets.preflop: {c2}table.player.actions.call \n"
                                    "{d}table.player.actions.streets.flop: {c2}table.player.actions.check\n"
                                    "{d}table.player.actions.streets.turn: {c2}table.player.actions.check\n"
                                    "{d}table.player.actions.streets.river: {c2}table.player.actions.check";
    // The server paused at the hand's end may be ahead of the table, which can still be applying the hand's last
    // messages on a busy machine: the open popup follows the seat's record, so its text is waited for.
    std::string strText;
    const auto tpEnd = std::chrono::steady_clock::now() + 30s;
    while ((strText = ShownHistory()) != strExpected && std::chrono::steady_clock::now() < tpEnd) {
        ktvpokertest::PresentRootWindow();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(strText, strExpected);

    // The popup sits by the plate: its top left corner where the plate's is, as a share of each stage's size.
    struct SShare {
        double dLeft = -1.0, dTop = -1.0;
    };
    auto share = [](libzarn::IStage* pStage, const char* pszId) {
        SShare result;
        if (!pStage)
            return result;
        pStage->Lock();
        libzarn::TRect<int> rc;
        auto spObject = pStage->GetDisplayObjectPtr(std::string(pszId));
        if (spObject && pStage->GetWidth() > 0 && pStage->GetHeight() > 0) {
            spObject->GetBounds(pStage, rc);
            result = {static_cast<double>(rc.left) / pStage->GetWidth(), static_cast<double>(rc.top) / pStage->GetHeight()};
        }
        pStage->Unlock();
        return result;
    };
    const std::shared_ptr<CTestPokerTable> spTable = m_harness.Table();
    ASSERT_TRUE(spTable);
    const std::string strPlate = "tablePlayerPos" + std::to_string(TOUCHED_POSITION);
    // The placement reaches the popup's bounds with a layout pass of a later frame: frames are drawn until it shows.
    SShare popup, plate;
    auto placed = [&] {
        popup = share(spTable->GetLayoutStage(), "playerHandHistoryPopup");
        plate = share(spTable->MainStage(), strPlate.c_str());
        return std::abs(popup.dLeft - plate.dLeft) <= 0.01 && std::abs(popup.dTop - plate.dTop) <= 0.01;
    };
    for (const auto tpPlaced = std::chrono::steady_clock::now() + 30s;
         !placed() && std::chrono::steady_clock::now() < tpPlaced;)
        ktvpokertest::PresentRootWindow();
    EXPECT_NEAR(plate.dLeft, 600.0 / 2048, 0.01);
    EXPECT_NEAR(popup.dLeft, plate.dLeft, 0.01);
    EXPECT_NEAR(popup.dTop, plate.dTop, 0.01);
}

// The table subscribes itself to the HUD service the test runs; the seat's HUD request (as the seat posts it on a
// touch of its avatar) opens the popup with the figures the sandbox answered for that player.
TEST_F(SeatPopupsSandboxTest, TheHUDRequestOpensThePopupWithThePlayersFiguresFromTheHUDService)
{
    StartHudService();
    PlayToTheEnd();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(m_spHud->IsSubscribedToTable(m_nTable));
    EXPECT_EQ(LayoutText("tableHUDStatsPopupTextPlayerAlias"), "") << "made only on the request";
    CKtvVariant request;
    request.Reset(CKtvVariant::Type::MAP);
    request.AddToMap("idxPlayer", CKtvVariant(TOUCHED_POSITION));
    request.AddToMap("showNotes", CKtvVariant(false));
    request.AddToMap("focusNotesEditor", CKtvVariant(false));
    m_harness.Post(ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOW, request);
    std::string strWhy;
    EXPECT_TRUE(WaitForTable(
        [&](CTestPokerTable&, libzarn::CStage&, std::string& why) {
            why = "shown " + std::to_string(LayoutShown("tableHUDStatsPopup")) + ", alias " +
                  LayoutText("tableHUDStatsPopupTextPlayerAlias") + ", VPIP " +
                  LayoutText("tableHUDStatsPopupHUDPageTextVPIPValue");
            return LayoutShown("tableHUDStatsPopup") && LayoutText("tableHUDStatsPopupTextPlayerAlias") == "Elke" &&
                   LayoutText("tableHUDStatsPopupHUDPageTextVPIPValue") == "23%";
        },
        strWhy))
        << strWhy;
    EXPECT_EQ(LayoutText("tableHUDStatsPopupHUDPageTextHandsCount"), "1") << "the hands dealt at the table so far";

    // A hover over the player's PFR figure: the box comes up at the anchor (a fifth of the stage above it, as the
    // configuration's offset says), opaque once its second layout pass placed it.
    CKtvVariant hover;
    hover.Reset(CKtvVariant::Type::MAP);
    hover.AddToMap("show", CKtvVariant(true));
    hover.AddToMap("value", CKtvVariant(TKtvString<char>("18%")));
    hover.AddToMap("statIdx", CKtvVariant(1));
    hover.AddToMap("clientSeatIdx", CKtvVariant(TOUCHED_POSITION));
    hover.AddToMap("normalizedX", CKtvVariant(0.25));
    hover.AddToMap("normalizedY", CKtvVariant(0.25));
    m_harness.Post(ZRM_KTVPOKERLIB_TABLE_HUD_HOVER_INFO, hover);
    struct SPlaced {
        bool bShown = false;
        float fAlpha = 0.0f;
        int nLeft = -1, nBottom = -1, nWidth = 0, nHeight = 0;
    };
    auto placed = [&] {
        const std::shared_ptr<CTestPokerTable> spTable = m_harness.Table();
        libzarn::IStage* pStage = spTable ? spTable->GetLayoutStage() : nullptr;
        SPlaced result;
        if (!pStage)
            return result;
        pStage->Lock();
        if (auto spBox = pStage->GetDisplayObjectPtr(std::string("hoverBox")); spBox && spBox->GetLayoutParams()) {
            result.bShown = spBox->GetVisible();
            result.fAlpha = spBox->GetAlpha();
            result.nLeft = spBox->GetLayoutParams()->m_nMarginLeft;
            result.nBottom = spBox->GetLayoutParams()->m_nMarginBottom;
        }
        result.nWidth = static_cast<int>(pStage->GetWidth());
        result.nHeight = static_cast<int>(pStage->GetHeight());
        pStage->Unlock();
        return result;
    };
    SPlaced box;
    const auto tpEnd = std::chrono::steady_clock::now() + 30s;
    while (!((box = placed()).bShown && box.fAlpha == 1.0f) && std::chrono::steady_clock::now() < tpEnd) {
        ktvpokertest::PresentRootWindow();
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(box.bShown && box.fAlpha == 1.0f) << "the box is not shown";
    ASSERT_GT(box.nWidth, 400) << "the layout stage has no width";
    EXPECT_NEAR(box.nLeft, box.nWidth * 0.25, 1.0);
    EXPECT_NEAR(box.nBottom, box.nHeight * 0.8, 1.0);
    EXPECT_EQ(LayoutText("hoverBoxValueText"), "18%");
}

} // namespace seatpopupssandboxtest
