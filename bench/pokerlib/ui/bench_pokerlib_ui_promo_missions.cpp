// The missions pages refilled from the real missions table: the phase list of a 10-phase mission (progress, the
// next step's text with its arguments, the phase's title and prize, colours and indicators) and the details page
// of a phase of 8 steps (step texts, progress counts, indicators, prize and expiry), each against a bare loop that
// makes the same record and language look-ups, formats with snprintf and sets the same objects (goal 2x each).

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CAchievementsTestDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/missions/support/MissionsViewsWorld.h"
#include "pokerlib/ui/promotions/missions/CGenericMissionsPromoViewContextPage.h"
#include "pokerlib/ui/promotions/missions/CGenericMissionsPromoViewDetailsPage.h"
#include "pokerlib/ui/promotions/missions/MissionsViewTools.h"
#include "shared/text/KtvStringUtils.h"

namespace {

// Each name is used both to register its benchmark and to look up its goal in main, so the two
// cannot drift apart.
constexpr const char* LIST_NAME = "missions_phase_list_of_10_refilled";
constexpr const char* DETAILS_NAME = "missions_details_of_8_steps_refilled";
constexpr int PHASES = 10;
constexpr int STEPS = 8;
// Mission gives this phase STEPS steps and the others 3, so the details page has to be pointed at
// this one.
constexpr int DETAILS_PHASE = 5;
constexpr uint32_t MISSION = 1;

// Writes steps as [id, done, argument, argument], with ids cycling through 7, 8 and 9 and the
// first nDone marked as done. Steps(3, 2) gives 7 done, 8 done and 9 open, each with the arguments
// "5" and "Paris".
std::string Steps(int nSteps, int nDone)
{
    std::string str = "[";
    for (int n = 0; n < nSteps; ++n)
        str += std::string(n ? "," : "") + "[" + std::to_string(7 + n % 3) + "," + (n < nDone ? "1" : "0") + R"(,"5","Paris"])";
    return str + "]";
}

// Phases 1 to 3 are complete and every later one has exactly two steps done. BareList and
// BareDetails count on that: both treat index 2 as the next step to do.
std::string Mission()
{
    std::string strPhases;
    for (int n = 1; n <= PHASES; ++n) {
        const int nSteps = n == DETAILS_PHASE ? STEPS : 3;
        // One progress entry per step, numbered by "index" from 0, each at 1 of 4.
        std::string strProgress = "[";
        for (int k = 0; k < nSteps; ++k)
            strProgress += std::string(k ? "," : "") + R"({"step":)" + std::to_string(7 + k % 3) + R"(,"index":)" +
                           std::to_string(k) + R"(,"current":1,"max":4})";
        strPhases += std::string(n > 1 ? "," : "") + ktvpokertest::Phase(n, n < 4 ? 1 : 0, Steps(nSteps, n < 4 ? nSteps : 2), strProgress + "]");
    }
    return R"({"missions": [{"missionid": 1, "phases": [)" + strPhases + "]}]}";
}

// Gives null both for a null object and for one without a text field, so SetText and SetColour
// simply skip such children.
libzarn::ITextField* Field(libzarn::IDisplayObject* p)
{
    return p ? static_cast<libzarn::ITextField*>(p->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD)) : nullptr;
}

void SetText(libzarn::IDisplayObject* p, const char* pszText)
{
    if (libzarn::ITextField* pField = Field(p))
        pField->SetText(pszText);
}

void SetColour(libzarn::IDisplayObject* p, uint32_t uColour)
{
    if (libzarn::ITextField* pField = Field(p))
        pField->SetFontColor(libzarn::SColor(uColour));
}

// Holds both pages, built and shown on one stage, along with the record and item pointers the bare
// versions need, so that finding these is not part of the measured time.
struct SBench {
    // The order matters: the database, texts and mission are in place before the pages are
    // created, each page gets its ids before it is shown, and the items can only be collected once
    // showing has filled the containers.
    SBench()
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        localizer.Labels({{"srv.mission.step.name.7", "Play {0} hands at {1}"}, {"srv.mission.step.name.8", "Win a pot"},
                          {"srv.mission.step.name.9", "Fold {0}"}, {"srv.mission.step.desc.7", "Details of {0}"},
                          {"srv.mission.step.desc.8", "Any pot"}, {"srv.mission.step.desc.9", "Any fold"},
                          {"promotionsView.text.phaseWithNo", "Phase {0}"},
                          {"promotionsView.text.missionPhaseCompleted", "Completed"}});
        // Prize texts are needed for 101 to 110; the bare versions build the same keys from the
        // phase id in the record.
        for (int n = 1; n <= PHASES; ++n)
            localizer.Labels({{("srv.mission.phase.prize." + std::to_string(100 + n)).c_str(), "A prize"}});
        spDatabase->m_missions.Update(ktvpokertest::Json(Mission().c_str()));
        definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::MissionsDefinitions());
        configuration = ktvpokertest::CViewHarnessModule::DefinitionValue(ktvpokertest::MISSIONS_CONFIGURATION);
        const auto spContainer =
            harness.Build(R"({"type": "framelayout", "id": "promoPages", "width": 400, "height": 300})");
        bUp = spContainer && context.Create(spContainer, &definitions, &configuration) &&
              details.Create(spContainer, &definitions, &configuration);
        // Leaves bUp false and the item lists empty, and the benchmark functions then skip with an
        // error.
        if (!bUp)
            return;
        context.SetMissionId(MISSION);
        context.Show(true);
        details.SetMissionIdAndPhaseNo(MISSION, DETAILS_PHASE);
        details.Show(true);
        spRecord = spDatabase->m_missions.GetMissionRecordById(MISSION);
        const auto spPhases = harness.Find("mscItemsContainer");
        const auto spSteps = harness.Find("msdItemsContainer");
        // The bare loops index the items without further checks, so the counts have to match
        // exactly before anything is timed.
        bUp = spRecord && spPhases && spPhases->GetChildrenCount() == PHASES && spSteps &&
              spSteps->GetChildrenCount() == STEPS && harness.Find("msdTextRewardValue");
        // bUp in the condition also keeps the loop from touching a container that was not found.
        for (int n = 0; bUp && n < PHASES; ++n)
            vecPhaseItems.push_back(spPhases->GetChildAt(n));
        for (int n = 0; bUp && n < STEPS; ++n)
            vecStepItems.push_back(spSteps->GetChildAt(n));
    }
    // Runs before the members are destroyed, so the factory lets go of the database while it still
    // exists.
    ~SBench() { CKtvPokerLibApplicationFactory::Reset(); }

    // The stage stays locked for the whole refresh, as in BareList, so both sides pay for the lock
    // equally.
    void List()
    {
        harness.Stage()->Lock();
        context.UpdatePhasesData();
        harness.Stage()->Unlock();
    }
    void Details()
    {
        harness.Stage()->Lock();
        details.UpdateStepsData();
        harness.Stage()->Unlock();
    }
    // Returns a plain pointer that owns nothing; it is good only as long as the item keeps its
    // child n.
    static libzarn::IDisplayObject* Child(const std::shared_ptr<libzarn::IDisplayObject>& spItem, int n)
    {
        return spItem->GetChildAt(n).get();
    }
    // The phase list's work done directly: the record's phase, the texts looked up and formatted, set on the items.
    void BareList()
    {
        harness.Stage()->Lock();
        const libzarn::CLangLocalizer* pLocalizer = localizer.Get();
        // With phases 1 to 3 complete this is phase 4, so the item at index 3 gets the active
        // colours.
        const int nCurrent = spRecord->GetFirstNotCompletedPhaseNo();
        char szText[64];
        for (int n = 0; n < PHASES; ++n) {
            ktvpokerlib::SKtvPokerMissionPhaseRecord phase;
            // Phase numbers start at 1 and items at 0.
            spRecord->GetPhase(n + 1, phase);
            const bool bActive = n + 1 == nCurrent;
            const std::shared_ptr<libzarn::IDisplayObject>& spItem = vecPhaseItems[n];
            // The count is done over total, so phase 5 shows "2/8" and the other open phases
            // "2/3".
            std::snprintf(szText, sizeof(szText), "%d/%d", phase.m_nDoneSteps, phase.m_nTotalSteps);
            SetText(Child(spItem, 0), szText);
            SetColour(Child(spItem, 0), bActive ? 0xFF000002 : 0xFF000001);
            if (phase.m_nDone) {
                SetText(Child(spItem, 2), pLocalizer->GetText("promotionsView.text.missionPhaseCompleted", false).c_str());
            } else {
                // The index is fixed because every open phase made by Mission has two steps done,
                // which makes the third the next one. Changing the number of done steps there
                // means changing it here.
                const ktvpokerlib::missions::SMissionStep step = ktvpokerlib::missions::ReadStep(phase.m_vecSteps[2].get());
                SetText(Child(spItem, 2),
                        ktvpokerlib::missions::StepText(pLocalizer, "srv.mission.step.name.", step).c_str());
            }
            SetColour(Child(spItem, 2), bActive ? 0xFF000004 : 0xFF000003);
            // szText serves first as the argument for the title, "Phase 4" for n of 3, and is then
            // overwritten with the prize key, so the title has to be set before that.
            std::snprintf(szText, sizeof(szText), "%d", n + 1);
            SetText(Child(spItem, 1),
                    FormatStringWithTags(pLocalizer->GetText("promotionsView.text.phaseWithNo", false).c_str(), szText).c_str());
            SetColour(Child(spItem, 1), 0xFFFFFFFF);
            SetColour(Child(spItem, 3), 0xFFFFFFFF);
            std::snprintf(szText, sizeof(szText), "srv.mission.phase.prize.%d", phase.m_nPhaseId);
            SetText(Child(spItem, 4), pLocalizer->GetText(szText, false).c_str());
            SetColour(Child(spItem, 4), 0xFFFFFFFF);
            // Children 6 and 5 are the two indicators, of which exactly one is visible: 6 for a
            // completed phase, 5 for an open one.
            Child(spItem, 6)->SetVisible(phase.m_nDone != 0);
            Child(spItem, 5)->SetVisible(phase.m_nDone == 0);
            spItem->SetVisible(true);
        }
        SetText(harness.Find("mscTextExpiredValue").get(), ktvpokerlib::missions::ExpiryText(1'900'000'000).c_str());
        harness.Stage()->Unlock();
    }
    // The details page's work done directly: each step's texts and progress count, then prize and expiry.
    void BareDetails()
    {
        harness.Stage()->Lock();
        const libzarn::CLangLocalizer* pLocalizer = localizer.Get();
        ktvpokerlib::SKtvPokerMissionPhaseRecord phase;
        spRecord->GetPhase(DETAILS_PHASE, phase);
        char szText[64];
        for (int n = 0; n < STEPS; ++n) {
            const std::shared_ptr<libzarn::IDisplayObject>& spItem = vecStepItems[n];
            // Steps and items share the index, which works because this phase has STEPS steps and
            // the constructor checked for as many items.
            const ktvpokerlib::missions::SMissionStep step = ktvpokerlib::missions::ReadStep(phase.m_vecSteps[n].get());
            SetText(Child(spItem, 1), ktvpokerlib::missions::StepText(pLocalizer, "srv.mission.step.name.", step).c_str());
            SetColour(Child(spItem, 1), step.bDone ? 0xFF00000B : 0xFF00000C);
            SetText(Child(spItem, 2), ktvpokerlib::missions::StepText(pLocalizer, "srv.mission.step.desc.", step).c_str());
            // Only the item at index 2, the first open step, shows its description, and its child
            // 3 is turned by 90 degrees; the other items stay closed at 0.
            Child(spItem, 2)->SetVisible(n == 2);
            Child(spItem, 4)->SetVisible(step.bDone);
            Child(spItem, 3)->SetRotation(n == 2 ? 90.0f : 0.0f);
            Child(spItem, 3)->SetVisible(!step.bDone);
            // Entries are matched by their "index" value rather than by position, and the search
            // stops at the first match. Mission writes them in order, so item n looks at n + 1
            // entries, 36 for all eight items. The text depends on a match being found, which
            // holds as there is one entry for each index; it comes out as "1/4".
            for (const auto& spEntry : phase.m_vecStepProgress) {
                if (ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(*spEntry, "index")) != n)
                    continue;
                std::snprintf(szText, sizeof(szText), "%d/%d", ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(*spEntry, "current")),
                              ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(*spEntry, "max")));
                break;
            }
            // The progress text sits one level deeper than the others, as the first child of the
            // item's child 0.
            libzarn::IDisplayObject* pProgress = Child(spItem, 0)->GetChildAt(0).get();
            SetText(pProgress, szText);
            SetColour(pProgress, 0xFFFFFFFF);
            spItem->SetVisible(true);
        }
        for (int n = 0; n < STEPS; ++n)
            Child(vecStepItems[n], 0)->SetVisible(true);
        // The buffer is free again here because the last progress text has already been set.
        std::snprintf(szText, sizeof(szText), "srv.mission.phase.prize.%d", phase.m_nPhaseId);
        SetText(harness.Find("msdTextRewardValue").get(), pLocalizer->GetText(szText, false).c_str());
        SetText(harness.Find("msdTextExpiredValue").get(), ktvpokerlib::missions::ExpiryText(phase.m_ullExpires).c_str());
        harness.Stage()->Unlock();
    }

    // Members are destroyed in reverse order, so the item pointers, the record and both pages go
    // before the harness, the database and the localizer that they work with.
    ktvpokertest::CScopedDefaultLocalizer localizer;
    std::shared_ptr<ktvpokertest::CAchievementsDatabase> spDatabase = std::make_shared<ktvpokertest::CAchievementsDatabase>();
    ktvpokertest::CViewHarnessModule harness;
    CKtvObject definitions;
    CKtvVariant configuration;
    ktvpokerlib::CGenericMissionsPromoViewContextPage context;
    ktvpokerlib::CGenericMissionsPromoViewDetailsPage details;
    std::shared_ptr<ktvpokerlib::CKtvPokerMissionRecord> spRecord;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecPhaseItems;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecStepItems;
    bool bUp = false;
};

// The benchmark functions take only a state, so they reach the bench through this pointer. It is
// set just while main runs them, and they use it without a null check.
SBench* g_pBench = nullptr;

void PhaseList(benchmark::State& state)
{
    SBench& s = *g_pBench;
    if (!s.bUp) {
        state.SkipWithError("the phase list could not be built");
        return;
    }
    // One measured call is a complete refresh of the page on either side, not of a single item.
    ktvbench::RunPaired(state, [&] { s.List(); }, [&] { s.BareList(); });
}

void PhaseDetails(benchmark::State& state)
{
    SBench& s = *g_pBench;
    if (!s.bUp) {
        state.SkipWithError("the details page could not be built");
        return;
    }
    ktvbench::RunPaired(state, [&] { s.Details(); }, [&] { s.BareDetails(); });
}

} // namespace

BENCHMARK(PhaseList)->Name(LIST_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PhaseDetails)->Name(DETAILS_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Has to be up before SBench is constructed, because that builds real pages on a stage;
    // without it the program ends with 1 and measures nothing.
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    int nResult = 0;
    {
        // The block destroys the bench while the framework is still up, and nResult is declared
        // outside so that it survives.
        SBench bench;
        g_pBench = &bench;
        nResult = ktvbench::RunAndReport(argc, argv, {{LIST_NAME, 2.0}, {DETAILS_NAME, 2.0}});
        // Cleared before the bench goes out of scope so that the pointer never refers to a
        // destroyed object.
        g_pBench = nullptr;
    }
    return nResult;
}
