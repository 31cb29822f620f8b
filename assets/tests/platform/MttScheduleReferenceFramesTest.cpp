// The tournament schedule page as the bundle builds it, drawn headless in the logged-in lobby's content area: three
// tournaments of the real tournaments table at a fixed time, sorted by their start (one whose late registration
// counts down its last four minutes, one starting in half an hour with its details open, one tomorrow), under the
// filter bar and the sortable header; compared with its committed frame. KTV_UPDATE_REFERENCE_FRAMES=1 rewrites it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/platform/support/LobbyScreenSupport.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "client/factory/CTalvekDisplayObjectFactories.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttListDataProvider.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttSchedulePage.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/events/CEvent.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

// This file's helpers in a namespace of their own: the unity build puts other frame tests beside them.
namespace mttschedulereferencetest {

namespace {

namespace lobbyscreen = ktvbundletest::lobbyscreen;
using ktvbundletest::CScreenRun;
using libzarn::IStage;
using Page = CLobbyGamesSelectorMttSchedulePage;
using ktvbundletest::definitions::LOBBY;

// 2026-12-28 12:00 UTC.
constexpr int64_t FRAME_NOW = 1798459200;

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

std::string At(int64_t nSeconds)
{
    return std::to_string(FRAME_NOW + nSeconds);
}

// The tournaments, the formatter and the page, kept from the preparation until the frame is read.
struct SScheduleRun {
    SScheduleRun()
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(FRAME_NOW);
        Push(7401, R"("tname": "Warm-up Bounty", "time": )" + At(-1200) + R"(, "registrationOpens": )" + At(-86400) +
                       R"(, "registrationCloses": )" + At(239) + R"(, "tournamentStatus": "RUNNING", "running": true,
                       "buyIn": 2200, "prizePool": 396000, "count": 180, "playersleft": 164, "seats": 9,
                       "tournamentTags": ["turbo"], "rebuyRules": {"rebuys": {"chips": 5000, "cost": 2200}})");
        Push(7301, R"("tname": "Sandbox Evening", "time": )" + At(1800) + R"(, "registrationOpens": )" + At(-86400) +
                       R"(, "registrationCloses": )" + At(1800) + R"(, "unregistrationCloses": )" + At(1800) +
                       R"(, "tournamentStatus": "NOT_STARTED", "buyIn": 1000, "prizePool": 9000, "count": 9,
                       "placesPaid": 3, "stack": 5000, "seats": 6, "game": "HoldEm", "type": "NL", "levelLength": 300,
                       "templateId": 301, "durationEstimateSeconds": 5400, "tournamentTags": ["hyper"],
                       "rebuyRules": {"rebuys": {"chips": 5000, "cost": 1000, "levels": 4, "rebuyLimit": 2},
                                      "addon": {"chips": 10000, "cost": 1000, "levels": 4}})");
        Push(7501, R"("tname": "Monday Freeroll", "time": )" + At(90000) + R"(, "registrationOpens": )" + At(3600) +
                       R"(, "tournamentStatus": "NOT_STARTED", "buyIn": 0, "prizePool": 10000, "count": 1250,
                       "seats": 9, "tournamentTags": ["flip", "slow"])");
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    }
    ~SScheduleRun()
    {
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::Reset();
    }
    SScheduleRun(const SScheduleRun&) = delete;
    SScheduleRun& operator=(const SScheduleRun&) = delete;

    void Push(uint64_t nId, const std::string& strRules)
    {
        const std::string strTrid = std::to_string(nId);
        spDatabase->m_tournaments.Update(lobbyscreen::Json(R"({"trid": )" + strTrid + R"(, "rules": {"trid": )" + strTrid +
                                              R"(, "tournamentType": "MTT", )" + strRules + "}}"),
                                         "rules", 0);
    }

    std::shared_ptr<CFrameTournamentsDatabase> spDatabase = std::make_shared<CFrameTournamentsDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvObject definitions;
    std::unique_ptr<Page> upPage;
};

// The page as the tournaments page makes it for its schedule tab, the content area's page view as its container.
void ShowSchedulePage(IStage& stage, SScheduleRun& run)
{
    lobbyscreen::PrepareLoggedInLobby(stage);
    run.definitions.Deserialize(LOBBY);
    run.upPage = std::make_unique<Page>();
    run.upPage->SetCreationParams(lobbyscreen::Json(R"({"pageContainerDefPrefix": "lobbyMttSchedulePage",
        "listViewDataProviderPrefix": "lobbyMttSchedule", "filterViewObjId": "lobbyMttScheduleFilterView"})"));
    ASSERT_TRUE(run.upPage->Create(stage.GetDisplayObjectPtr(std::string("lobbyMainSDIContainerPageView")),
                                   &run.definitions));
    ASSERT_TRUE(run.upPage->Show(true));
    CLobbyGamesSelectorMttListDataProvider& rows = *run.upPage->GetListDataProvider();
    ASSERT_TRUE(rows.RunDataUpdatePass());
    ASSERT_EQ(rows.GetCount(), 4) << "three rows and the closing empty one";
    EXPECT_EQ(rows.GetTournamentId(0), 7401u) << "the started one first";
    EXPECT_EQ(rows.GetTournamentId(1), 7301u);
    EXPECT_EQ(rows.GetTournamentId(2), 7501u);
    ASSERT_TRUE(rows.ExpandTournamentByItemPos(1));
    ASSERT_EQ(rows.GetCount(), 5);
    EXPECT_EQ(rows.GetItemViewType(2), CLobbyGamesSelectorMttListDataProvider::VIEW_TYPE_EXPANDED);
    EXPECT_EQ(rows.GetDynamicTimeForLateReg(FRAME_NOW + 239), 239) << "the first row counts down";
}

// One tick of every running timer below the object: the late-registration countdown rewrites its cell as it does
// every half second, so the frame shows the cell as a player sees it after the first tick, however soon the frame
// is read.
void TickTimers(libzarn::IDisplayObject& object)
{
    if (object.GetTimerSetValue() != 0)
        object.DispatchEventWith(libzarn::CEvent::EVENT_TIMER, false, nullptr);
    for (int i = 0; i < object.GetChildrenCount(); ++i)
        if (const std::shared_ptr<libzarn::IDisplayObject> spChild = object.GetChildAt(i))
            TickTimers(*spChild);
}

TEST(MttScheduleReferenceFrames, ThreeRowsOneExpandedAndALateRegistrationCountdown)
{
    static std::unique_ptr<SScheduleRun> s_upRun;
    // The filter view's check boxes and toggle, made as the client makes them.
    CTalvekDisplayObjectFactories::RegisterBuiltDisplayObjects();
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout"};
    screen.fnPrepare = [](IStage& stage) {
        s_upRun = std::make_unique<SScheduleRun>();
        ShowSchedulePage(stage, *s_upRun);
    };
    screen.vecSteps.push_back({});
    screen.vecSteps.back().fnThen = [](IStage& stage) { TickTimers(stage); };
    screen.fnRelease = [](IStage&) {
        if (s_upRun)
            s_upRun->upPage.reset();
    };
    lobbyscreen::Check("mtt-schedule-rows", screen);
    s_upRun.reset();
}

} // namespace

} // namespace mttschedulereferencetest
