// The tournament registration popup against a bare baseline in the same run:
// - the 500 ms tick of an open popup (times, registration state, buy-in controls, the record read afresh from the
//   tournaments table) on a tournament of 5,000 players, against reading the same record from the table
//   (goal 1.5x: the record is copied shallowly, never its players).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/tests/ui/buyin/support/CMttBuyInDatabase.h"
#include "pokerlib/tests/ui/buyin/support/MttBuyInDefinition.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopup.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using ktvpokerlib::CKtvPokerMttBuyInPopup;

// The clock is pinned to this value and the tournament's times are derived from it: it starts at
// 1,799,999,400 (600 earlier) and closes registration at 1,800,003,600 (3,600 later). The popup's
// state thus does not depend on the day the benchmark runs.
constexpr int64_t NOW = 1'800'000'000;
constexpr int PLAYERS = 5000;

CKtvVariant Json(const std::string& text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

// A window that drops what the popup posts, so that long runs do not grow a record.
class CQuietWindow : public ktvtest::CRecordingWindow {
public:
    CQuietWindow() : CRecordingWindow(libzarn::TSize<int>(320, 240)) {}
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>&, int, const CKtvVariant&) override {}
};

// An open popup of a running tournament of 5,000 players, registration still open.
struct SPopup {
    // Declaration order matters: the stage is constructed with the window's address, so the window
    // comes first. Destruction runs in reverse, which takes the stage down before the window.
    std::shared_ptr<ktvpokertest::CMttBuyInDatabase> spDatabase = std::make_shared<ktvpokertest::CMttBuyInDatabase>();
    CQuietWindow window;
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    std::unique_ptr<CKtvPokerMttBuyInPopup> upPopup;
    // Not owned. It stays null when the stage has no object of that id, which the benchmark tests
    // before timing.
    libzarn::IDisplayObject* pTimed = nullptr;

    SPopup()
    {
        // The time is fixed before the popup exists, so that creating and opening it already see
        // the same moment as the ticks.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        if (!pBoss->GetDisplayObjectsCreator())
            pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        libzarn::CDisplayObjectsCreator* pCreator = pBoss->GetDisplayObjectsCreator();
        // The creator outlives this struct, and the library may call a benchmark function several
        // times, so a type may already be registered from an earlier run.
        if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CCheckBox2::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CCheckBox2::TYPE_NAME, ktvpokerlib::CCheckBox2::CreateWithInit);
        if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CSlider::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CSlider::TYPE_NAME, ktvpokerlib::CSlider::CreateWithInit);
        std::string strPlayers;
        // Builds one row per player, with a comma before all but the first: n = 0 gives
        // [15000,-1,"player0",1] and n = 4999 ends in 5000.
        for (int n = 0; n < PLAYERS; ++n)
            strPlayers += (n ? "," : "") + std::string("[15000,-1,\"player") + std::to_string(n) + "\"," +
                          std::to_string(n + 1) + "]";
        spDatabase->m_tournaments.Update(
            Json(R"({"trid":12,"rules":{"tname":"Sunday Cup","game":"HoldEm","type":"NL","time":)" +
                 std::to_string(NOW - 600) + R"(,"registrationCloses":)" + std::to_string(NOW + 3600) +
                 R"(,"buyIn":1100,"rake":100,"tournamentTags":["mtt"],"wildwestMultiplier":3,"players":[)" +
                 strPlayers + "]}}"),
            "rules", 0);
        // The database is filled and registered before the popup is made and opened, so the popup
        // finds tournament 12 at once.
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        spStage->SetSize(320, 240);
        auto spContainer =
            pCreator->CreateDisplayObjectFromDefWithChildren(Json(ktvpokertest::MttBuyInDefinition("mtt")));
        spStage->AddChild(spContainer, true);
        upPopup = std::make_unique<CKtvPokerMttBuyInPopup>();
        CKtvObject definitions;
        definitions.SetParameter("mttTicketsItemObjLandscape", Json(R"({"type": "group"})"));
        upPopup->Create(spContainer, &definitions);
        upPopup->Open(12, 0);
        pTimed = spStage->GetDisplayObject(std::string("mttTimeRunningContainer"));
    }
    // The popup is destroyed explicitly because members would otherwise go only after this body,
    // when the factory has been reset. The fixed time is put back to 0 last, so the popup is torn
    // down under the same clock it ran with.
    ~SPopup()
    {
        upPopup.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // Delivers the message directly with the timed container as its sender, so no real timer or
    // waiting enters the measurement.
    void Ticks()
    {
        for (int i = 0; i < 100; ++i)
            upPopup->OnMessage(pTimed, 275, CKtvVariant());
    }
    // Makes as many reads as Ticks makes ticks, so the ratio is one tick against one read. Each
    // read fills a fresh variant, and DoNotOptimize keeps the otherwise unused result from being
    // dropped.
    void Reads()
    {
        for (int i = 0; i < 100; ++i) {
            CKtvVariant record;
            spDatabase->m_tournaments.GetTournamentData(12, record);
            benchmark::DoNotOptimize(record);
        }
    }
};

void BM_RegistrationTickOnLargeTournament(benchmark::State& state)
{
    SPopup popup;
    // A popup that stayed closed, or a tick without its sender, could skip the work under test and
    // give a meaninglessly low ratio, so the run is reported as an error instead.
    if (!popup.upPopup->GetVisible() || !popup.pTimed) {
        state.SkipWithError("the popup did not open");
        return;
    }
    ktvbench::RunPaired(state, [&] { popup.Ticks(); }, [&] { popup.Reads(); });
}
BENCHMARK(BM_RegistrationTickOnLargeTournament)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // At 1.5, everything a tick does besides reading the record may cost at most half as much as
    // the read itself.
    return ktvbench::RunAndReport(argc, argv, {{"BM_RegistrationTickOnLargeTournament", 1.5}});
}
