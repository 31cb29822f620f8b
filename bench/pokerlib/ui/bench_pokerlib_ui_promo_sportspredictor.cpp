// The sports predictor predictions view redrawing a leg of 12 decided and open events (two teams, three options
// each: the team property blocks by result, the team textures and names, the option marks with their blocks, the
// event times), against a bare loop that applies the same property blocks, textures, texts and visibilities to the
// same objects, with the texture names and texts formatted as it goes (goal 2x).

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/sportspredictor/support/CFakeSportsPredictorItem.h"
#include "pokerlib/tests/ui/promotions/sportspredictor/support/SportsPredictorDefinitions.h"
#include "pokerlib/ui/promotions/sportspredictor/CSportsPredictorPromoPredictionsView.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

namespace spdef = ktvpokertest::sportspredictor;
using View = ktvpokerlib::CSportsPredictorPromoPredictionsView;
// Times a view's leg redraw against a hand-written loop over the same display objects. One bench
// object owns the fake item with its 12 events, the built view and the property blocks read from
// the view's configuration, and both sides work on it. The order in main matters: the headless
// framework comes up first, then the bench is built and published through a global pointer, and
// only then does the run start. A bench that failed to build makes the run skip with an error.
constexpr const char* LEG_NAME = "leg_of_12_events_redrawn";
// The clock is pinned to this value, so an event 3600 seconds earlier stays in the past and one
// 3600 seconds later stays ahead, however long the run takes.
constexpr int64_t BENCH_NOW = 1'800'000'000;
constexpr size_t EVENTS = 12;

struct SBench {
    SBench()
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(BENCH_NOW);
        item.vecLegs.resize(1);
        for (size_t e = 0; e < EVENTS; ++e) {
            ktvpokerlib::ISportsPredictorPromotionProviderItem::SPredictionData event;
            event.id = e + 1;
            // Team ids are not shared between events: event 3 gets 6 and 7, for which the bare
            // loop sets the textures spvTeam6 and spvTeam7.
            event.teams = {static_cast<int32_t>(2 * e), static_cast<int32_t>(2 * e + 1)};
            // Half decided with a stored prediction, half open.
            event.result = e % 2 == 0 ? static_cast<int32_t>(e % 3) : -1;
            event.selection = e % 2 == 0 ? 0 : -1;
            event.confirmed = e % 2 == 0;
            event.eventTime = e % 2 == 0 ? BENCH_NOW - 3600 : BENCH_NOW + 3600;
            item.vecLegs[0].events.push_back(event);
        }
        harness.Build(spdef::Host());
        spdef::SViewLayout layout;
        layout.nLegs = 1;
        layout.nSlots = 1;
        definitions = ktvpokertest::CViewHarnessModule::Definitions(spdef::Definitions(layout));
        configuration = ktvpokertest::CViewHarnessModule::DefinitionValue(spdef::ViewConfiguration(layout));
        const CKtvVariant& football = *configuration.AsMap().at("viewLayoutCreateData")->AsMap().at("football");
        for (const char* pszKey : {"normalTeamObjProps", "winningTeamObjProps", "defeatedTeamObjProps",
                                   "normalItemSelectionProps", "confirmedItemSelectionProps"})
            blocks.push_back(*football.AsMap().at(pszKey));
        // The view is given the address of the item, so the events must be filled in before this
        // and the item must stay in place while the view is in use.
        view = std::make_shared<View>(&item);
        // The order of the checks guards the later ones: the current set is read only once it is
        // known to exist. The size has to match because Bare indexes the event slots from 0 to 11
        // without a check of its own.
        bUp = harness.Bind(view, spdef::VIEW_ID, &definitions) && view->Show(true) && view->GetCurrentSet() &&
              view->GetCurrentSet()->vecEventItems.size() == EVENTS;
    }
    // The fixed time is static state that would outlast this object, so it is set back to 0 here.
    ~SBench() { ktvpokerlib::CDateTimeUtil::SetFixedTime(0); }

    void Redraw()
    {
        // Redraw and Bare both make their changes between Lock and Unlock, so the cost of the lock
        // falls on each side alike.
        harness.Stage()->Lock();
        view->UpdateLegData(0);
        harness.Stage()->Unlock();
    }
    // What the redraw changes on screen, done directly.
    void Bare()
    {
        harness.Stage()->Lock();
        const auto& events = item.vecLegs[0].events;
        for (size_t e = 0; e < EVENTS; ++e) {
            const auto& slot = view->GetCurrentSet()->vecEventItems[e];
            const auto& event = events[e];
            for (size_t t = 0; t < 2; ++t) {
                // A negative result means undecided and gives both teams block 0. Event 4 has
                // result 1, so team 0 takes block 2 and team 1 takes block 1. Event 2 has result
                // 2, which matches neither team index, so both take block 2.
                const CKtvVariant& block = event.result < 0 ? blocks[0] : (event.result == static_cast<int32_t>(t) ? blocks[1] : blocks[2]);
                slot.vecTeamImages[t]->SetPropertiesAsVariant(block);
                slot.vecTeamTexts[t]->SetPropertiesAsVariant(block);
                static_cast<libzarn::IImage*>(slot.vecTeamImages[t]->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                    ->SetTexture("spvTeam" + std::to_string(event.teams[t]));
                slot.vecTeamImages[t]->SetVisible(true);
                static_cast<libzarn::ITextField*>(slot.vecTeamTexts[t]->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    ->SetText(("Team " + std::to_string(event.teams[t])).c_str());
                slot.vecTeamTexts[t]->SetVisible(true);
            }
            // The option blocks follow the three team blocks, hence 3 for an open event and 4 for
            // a confirmed one.
            const CKtvVariant& marks = event.confirmed ? blocks[4] : blocks[3];
            for (const auto& option : slot.vecPredictionItems) {
                option.spRoot->SetTouchable(!event.confirmed);
                option.spReadyForSelection->SetVisible(!event.confirmed);
                option.spConfirmed->SetPropertiesAsVariant(marks);
                option.spConfirmed->SetVisible(event.confirmed);
                option.spSelection->SetPropertiesAsVariant(marks);
                option.spSelection->SetVisible(false);
                option.spWin->SetVisible(false);
                option.spLoose->SetVisible(false);
            }
            slot.spEventTime->SetVisible(true);
            slot.spRoot->SetVisible(true);
        }
        harness.Stage()->Unlock();
    }

    // Declared ahead of the harness and the view, so it is destroyed after them.
    ktvpokertest::CFakeSportsPredictorItem item;
    ktvpokertest::CViewHarnessModule harness;
    CKtvObject definitions;
    CKtvVariant configuration;
    // Filled in the order of the key list in the constructor; Bare picks blocks by index, so a
    // change to that list must be carried over there.
    std::vector<CKtvVariant> blocks;
    std::shared_ptr<View> view;
    bool bUp = false;
};

// A benchmark function receives only its state, so the bench reaches it through this pointer,
// which main sets for the length of the run.
SBench* g_pBench = nullptr;

void LegRedraw(benchmark::State& state)
{
    SBench& s = *g_pBench;
    if (!s.bUp) {
        state.SkipWithError("the view could not be built");
        return;
    }
    ktvbench::RunPaired(state, [&] { s.Redraw(); }, [&] { s.Bare(); });
}

} // namespace

// The same constant keys the goal in main, which keeps the two names equal. With manual time the
// library takes the durations reported to it instead of its own clock.
BENCHMARK(LegRedraw)->Name(LEG_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    int nResult = 0;
    {
        // The inner scope destroys the bench while the framework is still up.
        SBench bench;
        g_pBench = &bench;
        nResult = ktvbench::RunAndReport(argc, argv, {{LEG_NAME, 2.0}});
        g_pBench = nullptr;
    }
    return nResult;
}
