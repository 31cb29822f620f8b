// The levelled table. BM_Vortan20EquityBarUpdate: the equity bar's update for an unchanged equity (the record of
// the street looked up, the kind's colour taken from the class-wide map, the clip set at once and the fill tinted)
// against setting "clipAreaRight" on the same clip group once (goal 2x). BM_Vortan20StageUpdateAllIn: the stage
// update of one server message while the all-in stage runs (six seat copies of participants, three pot copies)
// against a cash table's own update of the same message (goal 1.5x); BM_Vortan20StageUpdateIdle: the same with
// the stage not running (goal 1.1x: the copy scene costs nothing then). Both tables have nine seats of their own.
// BM_Vortan20AllInSceneDispatch: the running all-in scene's handling of one animation stop whose sender is none of
// its objects (every object of nine seats compared) against a bare loop comparing the same pointers (goal 1.5x).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/stage/CStage.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/table/cash/CCashGameTableLibBase.h"
#include "pokerlib/table/variants/CVortan20CashGameTableLibBase.h"
#include "pokerlib/table/variants/vortan20/CVortan20TableBigAllInPreFlopScene.h"
#include "pokerlib/table/variants/vortan20/player/CVortan20TablePlayerEquityBoxCtrl.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/tests/table/state/support/SeatRecords.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvpokerlib;

// The parser takes a pointer and a length, so strText has to stay alive until ParseJson returns;
// value is filled in place.
CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.data(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// A table module that hands out its own settings and state. Both getters return addresses of
// members, so the table must outlive whatever was built on it, such as the equity box below.
class CBenchTable : public ktvpokertest::CFakeTableModule {
public:
    CBenchTable() : CFakeTableModule("bench-vortan20") {}
    CKtvPokerTableSettingsCache* GetCachedSettings() override { return &m_settings; }
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    CKtvPokerTableSettingsCache m_settings;
    CKtvPokerDataTableState m_state;
};

class CBenchWindow : public ktvpokertest::CPayloadRecordingWindow {
public:
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }
    // Does nothing, so messages posted to display objects through this window end here.
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>&, int, const CKtvVariant&) override {}
    // Mutable because the const GetJuggler has to return a pointer to a non-const juggler.
    mutable libzarn::CJuggler m_juggler;
};

void BM_Vortan20EquityBarUpdate(benchmark::State& state)
{
    {
        // The window and stage are declared before the objects placed on them and so are destroyed
        // after them.
        CBenchWindow window;
        auto spStage = std::make_shared<libzarn::CStage>(&window);
        spStage->SetSize(1000, 600);
        auto spBox = libzarn::CFrameLayout::Create();
        spBox->SetID("vbox");
        auto spClip = libzarn::CFrameLayout::Create();
        spClip->AddChild(libzarn::CImage::Create(), false);
        spBox->AddChild(spClip, false);
        spStage->AddChild(spBox, false);
        CKtvObject definitions;
        // The patterns are paths of child indexes below spBox: "0" is spClip and "0/0" the image
        // inside it. They have to follow the tree built above.
        definitions.SetParameter("defEquityBoxConfig", Json(R"({"childrenPatterns": {"Landscape": {
            "progressClipGroup": "0", "progressFill": "0/0"}}, "colors": {"1": 65280, "2": 255}})"));
        CBenchTable table;
        // The colour map belongs to the class and outlives any one box. It is reset before the box
        // is created, so this bench's colours count, and again at the end, so they do not carry
        // over to a later user of the class.
        CVortan20TablePlayerEquityBoxCtrl::ResetClassWideColorsForTests();
        CVortan20TablePlayerEquityBoxCtrl box(&table);
        if (!box.Create(spBox, &definitions)) {
            state.SkipWithError("the box was not created");
        } else {
            auto spPlayer = std::make_shared<CKtvPokerTableDataPlayerState>(0);
            spPlayer->UpdateAllInEquityData(0, 42.0f, 1);
            box.UpdatePlayerState(spPlayer);
            box.Show(true);
            // One update before the timing takes the first-time work out of the measurement; the
            // timed calls then repeat an unchanged equity.
            box.UpdateLabel();
            // The clip that belongs to the equity of 42 set above: 1 - 42 / 100 = 0.58.
            const CKtvVariant clip(0.58f);
            ktvbench::RunPaired(
                state, [&] { box.UpdateLabel(); }, [&] { spClip->SetPropertyValue("clipAreaRight", clip); });
        }
        CVortan20TablePlayerEquityBoxCtrl::ResetClassWideColorsForTests();
    }
}
// With manual time the benchmark library reports the durations RunPaired hands it, not the wall
// time of the whole loop.
BENCHMARK(BM_Vortan20EquityBarUpdate)->UseManualTime()->Unit(benchmark::kNanosecond);

// Child index paths into SeatTree: "0" is the inner frame layout, "0/0" its image and "0/1" its
// group. Changing the tree means changing these too.
constexpr const char* SEAT_COMMON = R"([{}, {"childrenPatterns": {"fadeableGroup": "0", "playerPlateImage": "0/0",
    "avatar": "0/1"}}])";
// Keyed by the number of seats, with one empty entry per seat; the key matches the 9 passed to
// ReconfigurePlayers.
constexpr const char* SEAT_CONFIGS = R"({"9": [{}, {}, {}, {}, {}, {}, {}, {}, {}]})";

// Replaces the list of participants by seats 0 to 5, whatever the table's state says, so the
// amount of copying is fixed. Build checks for at least as many player copies.
class CSixParticipantsScene : public CVortan20TableBigAllInPreFlopScene {
public:
    using CVortan20TableBigAllInPreFlopScene::CVortan20TableBigAllInPreFlopScene;
    const std::vector<int32_t>& GetParicipatedPlayersIndexesList() const override { return m_vecSix; }
    std::vector<int32_t> m_vecSix{0, 1, 2, 3, 4, 5};
};

// A table of the kind on the bench's stage with a scripted state; the module data the seats read.
template <typename Base>
class TBenchTable : public Base {
public:
    // Fills in by hand the module data that the seats are configured from. The key
    // "benchAllInScene" is the configurationId named in the tag of AllInSceneTree, and the two
    // must stay equal.
    explicit TBenchTable(libzarn::CStage* pStage)
    {
        this->m_pMainStage = pStage;
        this->m_spParameters.Reset();
        CKtvVariant data;
        data.AddToMap("playerCommonConfig", Json(SEAT_COMMON));
        data.AddToMap("playerSeatConfig", Json(SEAT_CONFIGS));
        this->m_varModuleData = data;
        this->m_objModuleDef.SetParameter("benchAllInScene", Json(R"({"playerGlowAnimationFadeInStopFrames": [500, 700]})"));
    }
    // The components are torn down here, not left to Base, because m_state and the
    // GetCurrentTableState override are gone once Base's destructor runs. The stage pointer is
    // cleared only afterwards, so it is still set during the teardown.
    ~TBenchTable() override
    {
        this->DestroyUIComponents();
        this->m_pMainStage = nullptr;
    }
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    // Kept out of the constructor: there, virtual calls would not yet reach the overrides of a
    // class derived from this one.
    void BuildSeats(libzarn::CStage* pStage)
    {
        this->CreatePots(pStage);
        this->CreateSeats(pStage, nullptr);
    }

    // The flop's street: the bench gives the state its messages' records without applying them; every seat is in
    // play.
    class CFlopState : public ktvpokertest::CScriptedTableState {
    public:
        // Fixed at 1, whichever tag the bench sets.
        int32_t GetStreet() const override { return 1; }
        SeatPtr GetPlayerData(int32_t nClientSeat) override
        {
            if (nClientSeat < 0 || nClientSeat >= 9)
                return nullptr;
            // The record is made on the first request and kept, so later calls return the same
            // object and its creation is not paid for on every update. Seats outside 0 to 8 give
            // nullptr.
            auto& spRecord = m_records[static_cast<size_t>(nClientSeat)];
            if (!spRecord) {
                spRecord = std::make_shared<CKtvPokerTableDataPlayerState>(nClientSeat);
                ktvpokertest::UpdateSeatRecord(*spRecord, POKER_TABLE_PLAYER_STATUS_IN_PLAY);
            }
            return spRecord;
        }
        SeatPtr m_records[9];
    };
    CFlopState m_state;
};

// Differs from the plain bench table only in the scene it makes, which always has six
// participants.
class CLevelledBenchTable : public TBenchTable<CVortan20CashGameTableLibBase> {
public:
    using TBenchTable::TBenchTable;
    std::shared_ptr<CVortan20TableBigAllInPreFlopScene> MakeBigAllInScene() override
    {
        return std::make_shared<CSixParticipantsScene>(this);
    }
};

// The all-in scene of nine seats: its five fixed animations, the seats' highlights and their glow, glow-stop and
// winner glow-stop containers of two layers each.
std::string AllInSceneTree()
{
    // Created stopped and hidden, so none of the animations runs before the scene starts it.
    auto anim = [](const std::string& strId) {
        return R"({"type": "tweenanimation", "id": ")" + strId + R"(", "play": false, "visible": false, "repeat": 1,
            "tweens": [{"time": 0, "alpha": 0}, {"time": 100, "alpha": 1}]})";
    };
    // The two layers have empty ids and can be told apart only by their place in the group.
    auto glow = [&](const std::string& strId) {
        return R"({"type": "group", "id": ")" + strId + R"(", "children": [)" + anim("") + ", " + anim("") + "]}";
    };
    std::string strChildren = anim("bigAllInPreFlopSceneAnimationDimIn") + ", " +
                              anim("bigAllInPreFlopSceneAnimationDimHalfOut") + ", " +
                              anim("bigAllInPreFlopSceneAnimationDimFullOut") + ", " +
                              anim("bigAllInPreFlopSceneAnimationLogoIn") + ", " + anim("bigAllInPreFlopSceneAnimationLogoOut");
    for (int d = 0; d < 9; ++d) {
        const std::string n = std::to_string(d);
        strChildren += ", " + anim("bigAllInPreFlopScenePlayerQuickHighlightContainer" + n) + ", " +
                       glow("bigAllInPreFlopScenePlayerGlowContainer" + n) + ", " +
                       glow("bigAllInPreFlopScenePlayerGlowStoppingContainer" + n) + ", " +
                       glow("bigAllInPreFlopScenePlayerWinnerGlowStoppingContainer" + n);
    }
    return R"({"type": "framelayout", "id": "bigAllInPreFlopScene", "tag": {"configurationId": "benchAllInScene"},
               "children": [)" +
           strChildren + "]}";
}

// An outer layout with the given id, holding one inner layout with an image and a group, in the
// order SEAT_COMMON relies on. Seats and their copies share this shape.
std::string SeatTree(const std::string& strId)
{
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "children": [{"type": "framelayout", "children": [
        {"type": "image", "width": 10, "height": 10}, {"type": "group"}]}]})";
}

struct SStageBench {
    // Declared first and so destroyed last: the destructors of both tables take down components
    // that live on this stage.
    ktvpokertest::CDirectTableStage stage{false};
    std::unique_ptr<TBenchTable<CCashGameTableLibBase>> upCash;
    std::unique_ptr<CLevelledBenchTable> upLevelled;

    // Adds the trees before creating the tables, since the seats, pots and copies are built on
    // what the stage already holds. Returns false when the setup would not exercise the intended
    // path, and the callers then skip the run instead of timing something smaller.
    bool Build(bool bAllIn)
    {
        for (int i = 0; i < 9; ++i) {
            stage.Add(SeatTree("tablePlayerPos" + std::to_string(i)).c_str());
            stage.Add(SeatTree("vortan20TablePlayerCopyPos" + std::to_string(i)).c_str());
        }
        for (int i = 0; i < 3; ++i)
            stage.Add((R"({"type": "group", "id": "vortan20TablePotCopy)" + std::to_string(i) + R"("})").c_str());
        stage.Add(AllInSceneTree().c_str());
        upCash = std::make_unique<TBenchTable<CCashGameTableLibBase>>(stage.Stage());
        upLevelled = std::make_unique<CLevelledBenchTable>(stage.Stage());
        upCash->BuildSeats(stage.Stage());
        upLevelled->BuildSeats(stage.Stage());
        upLevelled->CreateAdditionalTypeStageUIElements(stage.Stage());
        // With fewer player or pot copies than this the levelled table would have less to update,
        // and the ratio would look better than it is.
        if (upLevelled->GetPlayersCopiesCount() < 6 || upLevelled->GetTablePotsCopyObjects().size() != 3)
            return false;
        // Both tables get the same pots and tag, so the only difference left is the work each kind
        // of table does with them.
        ktvpokertest::CScriptedTableState* apStates[] = {&upCash->m_state, &upLevelled->m_state};
        for (ktvpokertest::CScriptedTableState* pState : apStates) {
            pState->SetPots(R"([[1200], [300], [40]])");
            pState->SetTag(bAllIn ? "flop" : "act", bAllIn ? R"([[[0, 100], [0]], 2])" : R"([[], 3, 1, 0])");
        }
        upCash->ReconfigurePlayers(9);
        upLevelled->ReconfigurePlayers(9);
        upLevelled->ReconfigurePlayersCopies(9);
        if (bAllIn) {
            // The flop of situation 2 starts the stage.
            upLevelled->UpdateStageState();
            // The all-in run means nothing unless the flop message really started the stage.
            if (!upLevelled->IsAllInStageActive())
                return false;
            // The flop has done its work, so both tables go on to the same "act" message as in the
            // idle run. The timed updates then measure a running stage and not its start.
            upLevelled->m_state.SetTag("act", R"([[], 3, 1, 0])");
            upCash->m_state.SetTag("act", R"([[], 3, 1, 0])");
        }
        return true;
    }
};

// Shared by the running and the idle case, which differ only in bAllIn. The cash table is the bare
// side in both.
void RunStageUpdate(benchmark::State& state, bool bAllIn)
{
    SStageBench bench;
    if (!bench.Build(bAllIn)) {
        state.SkipWithError("the tables were not built");
        return;
    }
    ktvbench::RunPaired(
        state, [&] { bench.upLevelled->UpdateStageState(); }, [&] { bench.upCash->UpdateStageState(); });
    // Checked again after the timing: had the stage ended on the way, the later turns would have
    // measured the idle path.
    if (bAllIn && !bench.upLevelled->IsAllInStageActive())
        state.SkipWithError("the all-in stage ended");
}

void BM_Vortan20StageUpdateAllIn(benchmark::State& state)
{
    RunStageUpdate(state, true);
}
BENCHMARK(BM_Vortan20StageUpdateAllIn)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Vortan20StageUpdateIdle(benchmark::State& state)
{
    RunStageUpdate(state, false);
}
BENCHMARK(BM_Vortan20StageUpdateIdle)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Vortan20AllInSceneDispatch(benchmark::State& state)
{
    SStageBench bench;
    // When Build fails, pScene and then pSet become null, so the single test of pSet below covers
    // both.
    CVortan20TableBigAllInPreFlopScene* pScene = bench.Build(true) ? bench.upLevelled->GetBigAllInScene() : nullptr;
    const auto* pSet = pScene ? pScene->GetCurrentSet() : nullptr;
    if (!pSet || !pScene->GetVisible()) {
        state.SkipWithError("the all-in scene does not run");
        return;
    }
    // The pointers the scene compares a sender with, in its order.
    std::vector<const libzarn::IDisplayObject*> vecObjects{pSet->logoIn.object.get()};
    for (const auto& highlight : pSet->quickHighlights)
        vecObjects.push_back(highlight.object.get());
    vecObjects.push_back(pSet->logoOut.object.get());
    vecObjects.push_back(pSet->dimHalfOut.object.get());
    for (const auto* pGlows : {&pSet->glows, &pSet->winnerGlowStops})
        for (const auto& glow : *pGlows)
            for (const auto& spLayer : glow.layers)
                vecObjects.push_back(spLayer.get());
    vecObjects.push_back(pSet->dimFullOut.object.get());
    // A fresh layout that was never added to the scene matches no entry, so the search cannot end
    // early and the full list is compared.
    auto spSender = libzarn::CFrameLayout::Create();
    const CKtvVariant payload;
    ktvbench::RunPaired(
        state,
        [&] { benchmark::DoNotOptimize(pScene->OnMessage(spSender.get(), libzarn::ZRM_ANIMATION_STOPPED, payload)); },
        [&] {
            // Stays at -1, as nothing matches. The loop has no break and goes through every
            // pointer, and DoNotOptimize keeps the otherwise unused result.
            int nFound = -1;
            for (const libzarn::IDisplayObject* pObject : vecObjects)
                if (pObject == spSender.get())
                    nFound = 0;
            benchmark::DoNotOptimize(nFound);
        });
}
BENCHMARK(BM_Vortan20AllInSceneDispatch)->UseManualTime()->Unit(benchmark::kNanosecond);

} // namespace

// The framework object lives in main so that it is up before the first benchmark and goes down
// after the report. If it fails to start, the program returns 1 without running any of them.
int main(int argc, char** argv)
{
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp()) {
        std::fprintf(stderr, "the framework did not come up\n");
        return 1;
    }
    // Each name must equal that of a benchmark function registered above; the number beside it is
    // the goal for its ratio.
    return ktvbench::RunAndReport(argc, argv,
                                  {{"BM_Vortan20EquityBarUpdate", 2.0}, {"BM_Vortan20StageUpdateAllIn", 1.5},
                                   {"BM_Vortan20StageUpdateIdle", 1.1}, {"BM_Vortan20AllInSceneDispatch", 1.5}});
}
