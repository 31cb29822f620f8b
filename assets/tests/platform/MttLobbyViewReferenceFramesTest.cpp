// The tournament lobby view as the bundle builds it, drawn headless over the tournaments page of the logged-in
// lobby: a turbo bounty hold'em tournament of the real tournaments table whose registration opens in half an hour,
// with its name, game type, feature icons, buy-in and its breakdown, status lines, data panel and three players on
// the players tab; and its features legend popup on the modal stage, placed by the stage's layout passes. Each is
// compared with its committed frame; KTV_UPDATE_REFERENCE_FRAMES=1 rewrites them.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/platform/support/LobbyScreenSupport.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "client/factory/CTalvekDisplayObjectFactories.h"
#include "client/lobby/mtt/CLobbyMttSpecificLegendView.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/platform/metal/shaders/PokerLibShaders.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

// This file's helpers in a namespace of their own: the unity build puts other frame tests beside them.
namespace mttlobbyviewreferencetest {

namespace {

namespace lobbyscreen = ktvbundletest::lobbyscreen;
using ktvbundletest::CScreenRun;
using ktvbundletest::definitions::LOBBY;
using libzarn::IStage;

constexpr int64_t FRAME_NOW = 1798459200;
constexpr uint64_t TOURNAMENT = 7301;

class CFrameTournamentsDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID) != 0)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(&m_tournaments);
        return true;
    }
    ktvpokerlib::CKtvPokerDBTournamentsDataTable m_tournaments;
};

// The tournament in the real table, the time, the formatter and the bundle's definitions, kept until the frame is
// read.
struct STournamentRun {
    STournamentRun()
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(FRAME_NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
        const std::string strOpens = std::to_string(FRAME_NOW + 1800);
        const std::string strStarts = std::to_string(FRAME_NOW + 7200);
        auto& tournaments = spDatabase->m_tournaments;
        tournaments.Update(lobbyscreen::Json(R"({"trid": 7301, "rules": {"trid": 7301, "tournamentType": "MTT",
            "tname": "Sandbox Evening", "game": "HoldEm", "type": "NL", "tournamentTags": ["turbo", "bounty"],
            "buyIn": 1100, "rake": 100, "bounty": {"value": 500, "progressive": 0.5}, "seats": 9, "stack": 5000,
            "minimumPlayers": 2, "levelLength": 300, "levelTimeUnits": "seconds", "time": )" + strStarts +
                                             R"(, "registrationOpens": )" + strOpens + R"(,
            "registrationCloses": )" + std::to_string(FRAME_NOW + 9000) + R"(, "durationEstimateSeconds": 14400,
            "rebuyRules": {"lateRegistrationLevels": 6}, "prizePool": 9000, "totalBountyPrizes": 1500,
            "placesPaid": 10, "description": "An evening turbo with a bounty on every player.",
            "levels": [{"sb": 10, "bb": 20, "profile": {"ante": 5}}, {"sb": 20, "bb": 40}],
            "prizes": [{"first": 1, "last": 1, "prize": {"value": 50000, "description": "500.00"}},
                       {"first": 2, "last": 10, "prize": {"value": 5000, "description": "50.00"}}]}})"),
                           "rules", 0);
        tournaments.Update(lobbyscreen::Json(R"({"trid": 7301, "players": [
            [5000, -1, "Alder", 1, {"bounties": 500}], [5000, -1, "Birch", 2, {"bounties": 500}],
            [5000, -1, "Cedar", 3, {"bounties": 500}]]})"),
                           "players", 0);
    }
    ~STournamentRun()
    {
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::Reset();
    }
    STournamentRun(const STournamentRun&) = delete;
    STournamentRun& operator=(const STournamentRun&) = delete;

    std::shared_ptr<CFrameTournamentsDatabase> spDatabase = std::make_shared<CFrameTournamentsDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvObject definitions;
    std::shared_ptr<libzarn::IDisplayObject> spPage;
    std::unique_ptr<CTalvekLobbyMttSpecific> upView;
    std::shared_ptr<CLobbyMttSpecificLegendView> spLegend;
};

// The screen over the bundle's lobby, with the library's display objects (the avatar among them) and their shader
// functions, as the client registers them before it runs.
CScreenRun::SScreen LobbyScreen(std::vector<std::string> vecLayoutKeys)
{
    CTalvekDisplayObjectFactories::RegisterBuiltDisplayObjects();
    ktvpokerlib::metalshaders::RegisterPokerLibShaderLibrary(ktvpokerlib::CKtvPokerLibApp::SHADER_LIBRARY_NAME);
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = std::move(vecLayoutKeys);
    return screen;
}

// The tournaments page in the content area's page view, its lobby view made on it as the page makes it, opened
// for the tournament and refreshed once.
void ShowLobbyView(IStage& stage, STournamentRun& run)
{
    lobbyscreen::PrepareLoggedInLobby(stage);
    run.definitions.Deserialize(LOBBY);
    CKtvVariant page;
    run.definitions.GetParameter("lobbyGamesSelectorMttPageLandscape", page);
    run.spPage = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(page);
    ASSERT_TRUE(run.spPage);
    lobbyscreen::Find(stage, "lobbyMainSDIContainerPageView").AddChild(run.spPage, true);
    run.upView = std::make_unique<CTalvekLobbyMttSpecific>();
    run.upView->SetParentView(run.spPage.get());
    ASSERT_TRUE(run.upView->Create(stage.GetDisplayObjectPtr(std::string("mttSpecificLobbyView"), run.spPage.get()),
                                   &run.definitions));
    EXPECT_FALSE(lobbyscreen::Find(stage, "mttSpecificLobbyView").GetVisible()) << "hidden until opened";
    run.upView->SetTournamentId(TOURNAMENT);
    ASSERT_TRUE(run.upView->Show(true));
    run.upView->OnMessage(nullptr, CTalvekLobbyMttSpecific::GM_KTVPOKER_MTT_LOBBY_DATA_UPDATED, CKtvVariant());
    EXPECT_EQ(lobbyscreen::Text(stage, "mttSpecificLobbyViewTextTourName"), "Sandbox Evening");
    EXPECT_EQ(lobbyscreen::Text(stage, "mttSpecificLobbyViewTextRunningStatusLabel"),
              lobbyscreen::Label("scheduleNew.startTime"));
    EXPECT_EQ(lobbyscreen::Text(stage, "mttSpecificLobbyViewTextTimeStatusLabel"),
              lobbyscreen::Label("scheduleNew.regStartsIn"));
    EXPECT_EQ(lobbyscreen::Text(stage, "mttSpecificLobbyViewTextDataPlayersMinMax"), "2/∞");
}

TEST(MttLobbyViewReferenceFrames, ATurboBountyTournamentOpeningItsRegistrationWithThreePlayers)
{
    static std::unique_ptr<STournamentRun> s_upRun;
    CScreenRun::SScreen screen = LobbyScreen({"layout"});
    screen.fnPrepare = [](IStage& stage) {
        s_upRun = std::make_unique<STournamentRun>();
        ShowLobbyView(stage, *s_upRun);
    };
    screen.fnRelease = [](IStage&) {
        if (s_upRun && s_upRun->upView)
            s_upRun->upView->Show(false);
        if (s_upRun)
            s_upRun->upView.reset();
    };
    lobbyscreen::Check("mtt-lobby-view", screen);
    s_upRun.reset();
}

TEST(MttLobbyViewReferenceFrames, TheLegendOfATurboBountyTournamentPlacedByTheLayout)
{
    static std::unique_ptr<STournamentRun> s_upRun;
    CScreenRun::SScreen screen = LobbyScreen({"layout", "stageModalLandscape"});
    screen.fnPrepare = [](IStage& stage) {
        s_upRun = std::make_unique<STournamentRun>();
        lobbyscreen::PrepareLoggedInLobby(stage);
        s_upRun->definitions.Deserialize(LOBBY);
        s_upRun->spLegend = std::make_shared<CLobbyMttSpecificLegendView>();
        ASSERT_TRUE(s_upRun->spLegend->Create(stage.GetDisplayObjectPtr(std::string("mttSpecificLobbyViewLegendPopup")),
                                              &s_upRun->definitions));
        s_upRun->spLegend->SetTournamentId(TOURNAMENT);
        ASSERT_TRUE(s_upRun->spLegend->Show(true));
    };
    screen.vecSteps.push_back({});
    screen.vecSteps.back().fnThen = [](IStage& stage) {
        libzarn::IDisplayObject& popup = lobbyscreen::Find(stage, "mttSpecificLobbyViewLegendPopup");
        EXPECT_TRUE(popup.GetVisible());
        EXPECT_FLOAT_EQ(popup.GetAlpha(), 1.0f) << "shown once placed";
    };
    screen.fnRelease = [](IStage&) {
        if (s_upRun && s_upRun->spLegend)
            s_upRun->spLegend->Show(false);
        if (s_upRun)
            s_upRun->spLegend.reset();
    };
    lobbyscreen::Check("mtt-lobby-legend-popup", screen);
    s_upRun.reset();
}

} // namespace

} // namespace mttlobbyviewreferencetest
