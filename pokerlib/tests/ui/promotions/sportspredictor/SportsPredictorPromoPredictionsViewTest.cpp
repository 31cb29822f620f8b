// The sports predictor predictions view on the headless framework against a campaign item the test sets up: team
// property blocks by result, the cancelled rule, option marks, picks in both modes, event slots per definition,
// the confirmation flows, showing and hiding with the delayed unloading of the team textures, and the logout.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/sportspredictor/support/CFakeSportsPredictorItem.h"
#include "pokerlib/tests/ui/promotions/sportspredictor/support/SportsPredictorDefinitions.h"
#include "pokerlib/ui/promotions/sportspredictor/CSportsPredictorPromoPredictionsView.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using ktvpokerlib::CSportsPredictorPromoPredictionsView;
using ktvpokertest::CFakeSportsPredictorItem;
using ktvpokertest::CViewHarnessModule;
namespace spdef = ktvpokertest::sportspredictor;

namespace {

using Prediction = ktvpokerlib::ISportsPredictorPromotionProviderItem::SPredictionData;
using Slot = CSportsPredictorPromoPredictionsView::__SEventItemDisplayObjectsSet__;
// The fixed time at which all tests here run, in Unix seconds, so open and started events do not
// depend on when the test runs.
constexpr int64_t NOW = 1'800'000'000;
// Two hours ahead of the fixed time: the event has not started, so its options can be picked
// unless a prediction is stored. PAST lies as far behind and means the event has started.
constexpr uint64_t FUTURE = NOW + 7200;
constexpr uint64_t PAST = NOW - 7200;
constexpr int CONSUMED = libzarn::IWindowMessageCallback::MESSAGE_CONSUMED;

// A view whose delayed unloading runs on a juggler the test advances, and which counts its unloadings.
class CTestPredictionsView : public CSportsPredictorPromoPredictionsView {
public:
    using CSportsPredictorPromoPredictionsView::CSportsPredictorPromoPredictionsView;
    // The delayed unloading is scheduled on this juggler, which moves only through Advance(). Real
    // time passing during a test can therefore not trigger it.
    libzarn::IJuggler* GetUnloadJuggler() const override { return m_spJuggler.get(); }
    // Counts and then does the real unloading, so the view's state afterwards is the genuine one.
    void RemoveAssetsGroup() override
    {
        ++nUnloads;
        CSportsPredictorPromoPredictionsView::RemoveAssetsGroup();
    }
    // Takes milliseconds while the layout's delay is in seconds: a delay of 30 is due after
    // Advance(30'000).
    void Advance(long long nMs) { m_spJuggler->AdvanceTime(nMs); }
    int nUnloads = 0;

private:
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
};

// Result -1 means undecided and selection -1 means nothing stored. All events share id 100; the
// picks and confirmations these tests check go by position, not by id.
Prediction Event(int32_t nResult, int32_t nSelection, bool bConfirmed, uint64_t ullTime, std::vector<int32_t> teams = {7, 9})
{
    Prediction event;
    event.id = 100;
    event.result = nResult;
    event.selection = nSelection;
    event.confirmed = bConfirmed;
    event.eventTime = ullTime;
    event.teams = std::move(teams);
    return event;
}

// An absent object counts as not shown, so parts a layout may lack can be asked about without a
// check first.
bool Shown(const std::shared_ptr<libzarn::IDisplayObject>& spObject) { return spObject && spObject->GetVisible(); }

std::string TextOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    auto* pText = spObject ? static_cast<libzarn::ITextField*>(
                                 spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pText ? pText->GetText().c_str() : "<none>";
}

// The view reads a fake item that the tests change directly. Changing the item draws nothing by
// itself: a test either does it before Start() or follows it with a Notice().
class SportsPredictorPromoPredictionsViewTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Three legs without events; a test fills those it needs. The time is fixed before any view
    // exists, since openness depends on it.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        for (int n = 0; n < 3; ++n)
            m_item.vecLegs.push_back({});
    }
    // The view goes before the harness that holds its display objects, and the fixed time is taken
    // back so that it does not carry over into other tests.
    void TearDown() override
    {
        m_spView.reset();
        m_upHarness.reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }

    // A fresh harness and view for the layout, shown; the item's legs as the test set them.
    void Start(const spdef::SViewLayout& layout = {}, bool bShow = true)
    {
        // Tests with a table of cases call this once per case, so the previous view has to go
        // before its harness, just as in TearDown().
        m_spView.reset();
        m_upHarness.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(spdef::Host()));
        m_definitions = CViewHarnessModule::Definitions(spdef::Definitions(layout));
        // The view gets a pointer to the fixture's item, so changes to legs and events made after
        // this point are visible to it.
        m_spView = std::make_shared<CTestPredictionsView>(&m_item);
        ASSERT_TRUE(m_upHarness->Bind(m_spView, spdef::VIEW_ID, &m_definitions));
        // Tests that only read the configuration pass false, which leaves out the loading of
        // textures and the request for a leg.
        if (bShow) {
            ASSERT_TRUE(m_spView->Show(true));
            FinishLoading();
        }
    }
    // The team textures are asked for on showing; without a cached-files service the loader reports that nothing
    // arrived, on the window's message thread.
    void FinishLoading()
    {
        // At most 2000 rounds of 5 ms, about ten seconds. The loader is asked again after the pump
        // so that the last round does not sleep for nothing.
        for (int n = 0; n < 2000 && m_spView->HasAssetsLoader(); ++n) {
            ASSERT_TRUE(m_upHarness->Pump());
            if (m_spView->HasAssetsLoader())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Fails when the limit was reached. A loader still running could change the view in the
        // middle of a test.
        ASSERT_FALSE(m_spView->HasAssetsLoader());
    }
    // Looks the slot up in the current set each time, with bounds checked.
    const Slot& SlotAt(size_t n) const { return m_spView->GetCurrentSet()->vecEventItems.at(n); }
    // Calls the view directly, so even a disabled button receives the click and the view must turn
    // it down. The result tells whether the view consumed it.
    int Click(const std::shared_ptr<libzarn::IDisplayObject>& spTarget)
    {
        return m_spView->OnMessage(spTarget.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    }
    void Pick(size_t nEvent, size_t nOption) { Click(SlotAt(nEvent).vecPredictionItems.at(nOption).spRoot); }
    // Sends a notice without a source object; the payload is empty unless the notice carries a
    // value such as a leg number.
    int Notice(int nId, const CKtvVariant& payload = CKtvVariant())
    {
        return m_spView->OnMessage(nullptr, nId, payload);
    }
    bool ConfirmEnabled() const { return m_spView->GetCurrentSet()->spButtonConfirm->GetEnabled(); }

    // The item is declared before the view and so outlives it, as the view only holds a pointer to
    // it.
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    CFakeSportsPredictorItem m_item;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CTestPredictionsView> m_spView;
};

// With three options result 1 is the draw, so both teams get the winning look, and result 2 is a
// win for the second team. With two options there is no draw and result 1 already means the second
// team won: alphas 0.25 and 0.75.
TEST_F(SportsPredictorPromoPredictionsViewTest, TeamBlocksFollowResultAndDrawOption)
{
    struct SCase {
        int nOptions;
        int32_t nResult;
        float fTeam0;
        float fTeam1;
    };
    // Alphas of the layout's blocks: normal 1, winning 0.75, defeated 0.25.
    const SCase aCases[] = {
        {3, -1, 1.0f, 1.0f}, {3, 1, 0.75f, 0.75f}, {3, 0, 0.75f, 0.25f}, {3, 2, 0.25f, 0.75f},
        {2, 0, 0.75f, 0.25f}, {2, 1, 0.25f, 0.75f}, {2, -1, 1.0f, 1.0f},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE("options " + std::to_string(c.nOptions) + " result " + std::to_string(c.nResult));
        // The selection is -1 throughout, so the look of the teams follows from the result alone
        // and not from the player's prediction.
        m_item.vecLegs[0].events = {Event(c.nResult, -1, false, PAST)};
        spdef::SViewLayout layout;
        layout.nOptions = c.nOptions;
        Start(layout);
        const Slot& slot = SlotAt(0);
        ASSERT_EQ(slot.vecTeamImages.size(), 2u);
        EXPECT_FLOAT_EQ(slot.vecTeamImages[0]->GetAlpha(), c.fTeam0);
        EXPECT_FLOAT_EQ(slot.vecTeamImages[1]->GetAlpha(), c.fTeam1);
        // Image and text of a team have separate property blocks and must agree.
        EXPECT_FLOAT_EQ(slot.vecTeamTexts[0]->GetAlpha(), c.fTeam0);
        EXPECT_FLOAT_EQ(slot.vecTeamTexts[1]->GetAlpha(), c.fTeam1);
    }
}

// Only team 7 has a name in the item's strings. Team 9 has none and falls back to "Team 9", while
// its texture name is formed from the number alone.
TEST_F(SportsPredictorPromoPredictionsViewTest, TeamsShowTextureAndNameOrFallback)
{
    m_item.mapStrings["sportspredictor.teams.team7"] = "Lions";
    m_item.vecLegs[0].events = {Event(-1, -1, false, FUTURE, {7, 9}), Event(-1, -1, false, FUTURE, {4})};
    Start();
    const Slot& first = SlotAt(0);
    std::string strTexture;
    static_cast<libzarn::IImage*>(first.vecTeamImages[1]->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
        ->GetTextureName(strTexture);
    EXPECT_EQ(strTexture, "spvTeam9");
    EXPECT_EQ(TextOf(first.vecTeamTexts[0]), "Lions");
    EXPECT_EQ(TextOf(first.vecTeamTexts[1]), "Team 9");
    // An event with one team hides the second team slot.
    EXPECT_TRUE(Shown(SlotAt(1).vecTeamImages[0]));
    // Slots are built for two teams whatever the event holds, so the spare one has to be hidden,
    // image and text alike.
    EXPECT_FALSE(Shown(SlotAt(1).vecTeamImages[1]));
    EXPECT_FALSE(Shown(SlotAt(1).vecTeamTexts[1]));
}

// The format comes from the layout and is filled with one number. "%s" would read that number as
// an address, "%d%d" would read a value that was not passed, "%n" would write to memory, and a
// lone "%" is incomplete. The view must refuse all four and leave the texture name empty.
TEST_F(SportsPredictorPromoPredictionsViewTest, TextureFormatReadingOtherValuesLeavesTeamsWithoutTexture)
{
    for (const char* pszFormat : {"team%s", "team%d%d", "team%n", "team%"}) {
        SCOPED_TRACE(pszFormat);
        m_item.vecLegs[0].events = {Event(-1, -1, false, FUTURE)};
        spdef::SViewLayout layout;
        layout.strTextureFormat = pszFormat;
        Start(layout);
        std::string strTexture;
        static_cast<libzarn::IImage*>(SlotAt(0).vecTeamImages[0]->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
            ->GetTextureName(strTexture);
        EXPECT_EQ(strTexture, "");
        // The image object stays visible: only its texture is missing, the team itself exists.
        EXPECT_TRUE(Shown(SlotAt(0).vecTeamImages[0]));
    }
}

// The limit is the number of options: with three, results 0 to 2 are real outcomes, while 3 and 7
// both cancel the event.
TEST_F(SportsPredictorPromoPredictionsViewTest, CancelledEventHidesTimeAndConfirmedMark)
{
    struct SCase {
        int32_t nResult;
        uint64_t ullTime;
        bool bCancelled;
        std::string strTime;
    };
    // Three options: a result of 3 or more cancels the event.
    const SCase aCases[] = {
        {3, PAST, true, ""}, {7, PAST, true, ""}, {2, PAST, false, ""}, {-1, PAST, false, ""},
        {-1, FUTURE, false, "future"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE("result " + std::to_string(c.nResult));
        // A confirmed prediction on option 0 is stored in each case, so the confirmed mark would
        // be shown if the event were not cancelled.
        m_item.vecLegs[0].events = {Event(c.nResult, 0, true, c.ullTime)};
        Start();
        const Slot& slot = SlotAt(0);
        EXPECT_EQ(Shown(slot.spCancelledContainer), c.bCancelled);
        // For a started event that is not cancelled the time object stays visible but holds no
        // text, so visibility and text are checked apart.
        EXPECT_EQ(Shown(slot.spEventTime), !c.bCancelled);
        // Only whether there is a text is compared; "future" in the table merely stands for a text
        // that is not empty.
        EXPECT_EQ(TextOf(slot.spEventTime).empty(), c.strTime.empty());
        EXPECT_EQ(Shown(slot.vecPredictionItems[0].spConfirmed), !c.bCancelled);
        // A cancelled event is neither won nor lost, although a prediction on option 0 is stored.
        EXPECT_FALSE(Shown(slot.vecPredictionItems[0].spWin) && c.bCancelled);
        EXPECT_FALSE(Shown(slot.vecPredictionItems[0].spLoose) && c.bCancelled);
    }
}

// The marks exclude one another in part: a decided prediction shows win or loss in place of the
// selection mark. An event that started without a prediction still shows the confirmed mark,
// because its options are closed.
TEST_F(SportsPredictorPromoPredictionsViewTest, OptionMarksFollowOpennessServerSelectionAndPick)
{
    struct SCase {
        const char* pszName;
        Prediction event;
        bool bPickOption0;
        bool bTouchable, bReady, bConfirmed, bSelection, bWin, bLoose;
        float fMarkAlpha;
    };
    // The last column is the selection mark's alpha: 0.5 where the server holds a confirmed
    // prediction and 0.9 otherwise, including a pick the player has not sent yet.
    const SCase aCases[] = {
        {"open", Event(-1, -1, false, FUTURE), false, true, true, false, false, false, false, 0.9f},
        {"open and picked", Event(-1, -1, false, FUTURE), true, true, true, false, true, false, false, 0.9f},
        {"stored, not started", Event(-1, 0, true, FUTURE), false, false, false, true, true, false, false, 0.5f},
        {"started, never predicted", Event(-1, -1, false, PAST), false, false, false, true, false, false, false, 0.9f},
        {"won", Event(0, 0, true, PAST), false, false, false, true, false, true, false, 0.5f},
        {"lost", Event(2, 0, true, PAST), false, false, false, true, false, false, true, 0.5f},
        {"cancelled", Event(3, 0, true, PAST), false, false, false, false, false, false, false, 0.5f},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_item.vecLegs[0].events = {c.event};
        Start();
        // Picked after Start(), because a pick belongs to the view and not to the item; a new view
        // begins without any.
        if (c.bPickOption0)
            Pick(0, 0);
        const auto& option = SlotAt(0).vecPredictionItems[0];
        EXPECT_EQ(option.spRoot->GetTouchable(), c.bTouchable);
        EXPECT_EQ(Shown(option.spReadyForSelection), c.bReady);
        EXPECT_EQ(Shown(option.spConfirmed), c.bConfirmed);
        EXPECT_EQ(Shown(option.spSelection), c.bSelection);
        EXPECT_EQ(Shown(option.spWin), c.bWin);
        EXPECT_EQ(Shown(option.spLoose), c.bLoose);
        // The alpha is set even while the mark is hidden, so it is checked in each case, the won
        // and lost ones included.
        EXPECT_FLOAT_EQ(option.spSelection->GetAlpha(), c.fMarkAlpha);
        // The confirmation row is there only while an option is open.
        EXPECT_EQ(Shown(m_spView->GetCurrentSet()->spConfirmation), c.bTouchable);
    }
}

// In type 1 the leg has a single pick and a picked event is stored as 0 whatever option was
// clicked: clicking event 2, option 2 gives {-1, -1, 0, -1}. In type 0 each event stores its own
// option, and clicking that option again returns it to -1.
TEST_F(SportsPredictorPromoPredictionsViewTest, PickSequencesInBothModes)
{
    struct SCase {
        const char* pszName;
        int32_t nType;
        std::vector<std::pair<size_t, size_t>> vecClicks;
        std::vector<int32_t> vecPicks;
        bool bConfirmEnabled;
    };
    const SCase aCases[] = {
        {"one per leg: the last event clicked", 1, {{1, 0}, {3, 0}}, {-1, -1, -1, 0}, true},
        {"one per leg: the option is not used", 1, {{2, 2}}, {-1, -1, 0, -1}, true},
        {"one per leg: clicking the picked event unpicks", 1, {{1, 0}, {3, 0}, {3, 0}}, {-1, -1, -1, -1}, false},
        {"per event: another option replaces", 0, {{0, 2}, {0, 0}}, {0, -1, -1, -1}, true},
        {"per event: the same option unpicks", 0, {{0, 2}, {0, 2}}, {-1, -1, -1, -1}, false},
        {"per event: events keep their own picks", 0, {{0, 1}, {2, 2}}, {1, -1, 2, -1}, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Set before Start(), so the view is built and drawn in the mode under test.
        m_item.nType = c.nType;
        m_item.vecLegs[0].events.assign(4, Event(-1, -1, false, FUTURE));
        Start();
        // With no pick there is nothing to send, so the button starts disabled. It must also be
        // disabled again after the last pick is taken back.
        EXPECT_FALSE(ConfirmEnabled());
        for (const auto& [nEvent, nOption] : c.vecClicks)
            Pick(nEvent, nOption);
        EXPECT_EQ(m_spView->GetPicks()[0], c.vecPicks);
        EXPECT_EQ(ConfirmEnabled(), c.bConfirmEnabled);
        for (size_t e = 0; e < c.vecPicks.size(); ++e) {
            // The highlight follows the event and not the option, so it is on for each event with
            // a pick in either mode.
            EXPECT_EQ(Shown(SlotAt(e).spConfirmHighlight), c.vecPicks[e] >= 0) << "event " << e;
            // 99 matches none of the three options, so an event without a pick expects no
            // selection mark at all.
            const size_t nMarked = c.vecPicks[e] >= 0 ? static_cast<size_t>(c.vecPicks[e]) : 99;
            for (size_t o = 0; o < 3; ++o)
                EXPECT_EQ(Shown(SlotAt(e).vecPredictionItems[o].spSelection), o == nMarked) << e << "/" << o;
        }
    }
}

// Seven events with two slots per definition need four instances, which make eight slot records,
// one of them spare. With one slot, or an empty list that counts as one, there are seven of each.
TEST_F(SportsPredictorPromoPredictionsViewTest, EventSlotsPerDefinition)
{
    struct SCase {
        const char* pszName;
        int nSlots;
        bool bEmptyList;
        int nInstances;
        size_t nSlotRecords;
    };
    const SCase aCases[] = {
        {"two slots per definition", 2, false, 4, 8},
        {"one slot, no list", 1, false, 7, 7},
        {"an empty list counts as one slot", 1, true, 7, 7},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_item.vecLegs[0].events.assign(7, Event(-1, -1, false, FUTURE));
        spdef::SViewLayout layout;
        layout.nSlots = c.nSlots;
        layout.bEmptyContainerList = c.bEmptyList;
        Start(layout);
        EXPECT_EQ(m_spView->GetCurrentSet()->spEventItems->GetChildrenCount(), c.nInstances);
        ASSERT_EQ(m_spView->GetCurrentSet()->vecEventItems.size(), c.nSlotRecords);
        // Record 7 exists only because instances come in pairs. It has no event and must be
        // hidden.
        for (size_t e = 0; e < c.nSlotRecords; ++e)
            EXPECT_EQ(Shown(SlotAt(e).spRoot), e < 7) << "slot " << e;
    }
}

// Events 0 and 2 are picked and event 1 is not. The request holds pairs of event position and
// option, {0, 2} and {2, 1}, and leaves event 1 out.
TEST_F(SportsPredictorPromoPredictionsViewTest, ConfirmedAnswerClearsPicksAndRedrawsFromServer)
{
    m_item.vecLegs[0].events.assign(3, Event(-1, -1, false, FUTURE));
    Start();
    Pick(0, 2);
    Pick(2, 1);
    const auto& set = *m_spView->GetCurrentSet();
    EXPECT_EQ(Click(set.spButtonConfirm), CONSUMED);
    ASSERT_EQ(m_item.vecConfirms.size(), 1u);
    // The first member is the leg that the request is for.
    EXPECT_EQ(m_item.vecConfirms[0].first, 0);
    EXPECT_EQ(m_item.vecConfirms[0].second, (CFakeSportsPredictorItem::Face::LegPicks{{0, 2}, {2, 1}}));
    EXPECT_TRUE(Shown(set.spWaiting));
    // Disabled while waiting, although the picks are still there.
    EXPECT_FALSE(ConfirmEnabled());
    // A second click while the answer is awaited sends nothing.
    Click(set.spButtonConfirm);
    EXPECT_EQ(m_item.vecConfirms.size(), 1u);

    // The item is changed before the notice, since the view redraws from the item while handling
    // it.
    m_item.vecLegs[0].events[0] = Event(-1, 2, true, FUTURE);
    m_item.vecLegs[0].events[2] = Event(-1, 1, true, FUTURE);
    Notice(CFakeSportsPredictorItem::Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_SET_LEG_OK);
    // Back to one -1 for each event: the picks are spent, and from here on the marks come from the
    // stored predictions.
    EXPECT_EQ(m_spView->GetPicks()[0], (std::vector<int32_t>{-1, -1, -1}));
    EXPECT_FALSE(Shown(set.spWaiting));
    EXPECT_FALSE(m_spView->IsWaitingForConfirmation());
    const auto& stored = SlotAt(0).vecPredictionItems[2];
    EXPECT_TRUE(Shown(stored.spConfirmed));
    EXPECT_TRUE(Shown(stored.spSelection));
    // The dimmed look shows that the mark comes from the server and is no longer a pick.
    EXPECT_FLOAT_EQ(stored.spSelection->GetAlpha(), 0.5f);
    // The highlight belongs to picks waiting to be confirmed, so it goes when they are cleared.
    EXPECT_FALSE(Shown(SlotAt(0).spConfirmHighlight));
}

// After a refusal nothing is stored on the server, so the picks must survive and the button must
// work again; otherwise the player would have to choose everything anew.
TEST_F(SportsPredictorPromoPredictionsViewTest, RefusedAnswerShowsErrorAndKeepsPicks)
{
    m_item.vecLegs[0].events.assign(2, Event(-1, -1, false, FUTURE));
    Start();
    Pick(1, 0);
    const auto& set = *m_spView->GetCurrentSet();
    Click(set.spButtonConfirm);
    Notice(CFakeSportsPredictorItem::Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_SET_LEG_FAILED);
    EXPECT_TRUE(Shown(set.spError));
    EXPECT_FALSE(Shown(set.spWaiting));
    EXPECT_EQ(m_spView->GetPicks()[0], (std::vector<int32_t>{-1, 0}));
    EXPECT_TRUE(ConfirmEnabled());
    // A click on the error panel closes it and is consumed there.
    EXPECT_EQ(Click(set.spError), CONSUMED);
    EXPECT_FALSE(Shown(set.spError));
    // The player can confirm again.
    Click(set.spButtonConfirm);
    EXPECT_EQ(m_item.vecConfirms.size(), 2u);
}

// When the request cannot be sent no answer will come, so a view that waited would stay blocked.
// It has to show the error at once instead.
TEST_F(SportsPredictorPromoPredictionsViewTest, RequestNotSentShowsErrorAndDoesNotWait)
{
    m_item.bConfirmSends = false;
    m_item.vecLegs[0].events.assign(2, Event(-1, -1, false, FUTURE));
    Start();
    Pick(0, 0);
    Click(m_spView->GetCurrentSet()->spButtonConfirm);
    EXPECT_FALSE(m_spView->IsWaitingForConfirmation());
    EXPECT_FALSE(Shown(m_spView->GetCurrentSet()->spWaiting));
    EXPECT_TRUE(Shown(m_spView->GetCurrentSet()->spError));
}

// The OK notice carries no leg number, so the view must remember which leg it confirmed. Clearing
// the selected leg instead would lose the picks on leg 1 and leave the sent ones on leg 0.
TEST_F(SportsPredictorPromoPredictionsViewTest, LegSwitchWhileWaitingClearsTheConfirmedLeg)
{
    for (auto& leg : m_item.vecLegs)
        leg.events.assign(2, Event(-1, -1, false, FUTURE));
    Start();
    const auto& set = *m_spView->GetCurrentSet();
    Pick(0, 1);
    Click(set.spButtonConfirm);
    Click(set.vecLegButtons[1]);
    EXPECT_EQ(m_spView->GetSelectedLeg(), 1);
    // Choosing a leg asks the server for it again, even though the item already holds its events.
    EXPECT_EQ(m_item.vecLegRequests.back(), 1);
    Pick(1, 2);
    // Still waiting: the other leg's picks cannot be confirmed meanwhile.
    EXPECT_FALSE(ConfirmEnabled());
    Notice(CFakeSportsPredictorItem::Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_SET_LEG_OK);
    EXPECT_EQ(m_spView->GetPicks()[0], (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(m_spView->GetPicks()[1], (std::vector<int32_t>{-1, 2}));
    // The wait is over and leg 1 still has a pick, so it can now be confirmed.
    EXPECT_TRUE(ConfirmEnabled());
}

// The payload is the number of the leg that arrived. Leg 0 already has new data when the notice
// for leg 1 comes in, so a redraw at that moment would show the selection too early.
TEST_F(SportsPredictorPromoPredictionsViewTest, LegReceivedRedrawsOnlyTheSelectedLeg)
{
    m_item.vecLegs[0].events = {Event(-1, -1, false, FUTURE)};
    m_item.vecLegs[1].events = {Event(-1, -1, false, FUTURE)};
    Start();
    m_item.vecLegs[0].events[0] = Event(-1, 1, true, FUTURE);
    Notice(CFakeSportsPredictorItem::Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_LEG_RECEIVED, CKtvVariant(1));
    EXPECT_FALSE(Shown(SlotAt(0).vecPredictionItems[1].spSelection));
    // The same data is drawn once the notice names the selected leg.
    Notice(CFakeSportsPredictorItem::Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_LEG_RECEIVED, CKtvVariant(0));
    EXPECT_TRUE(Shown(SlotAt(0).vecPredictionItems[1].spSelection));
}

// With a single leg there is nothing to choose, so the selector is hidden. The layout still has
// three leg containers, and those without a leg are hidden one by one.
TEST_F(SportsPredictorPromoPredictionsViewTest, ShowingRequestsTheLegAndPostsItsNotices)
{
    m_item.vecLegs.resize(1);
    m_item.vecLegs[0].events = {Event(-1, -1, false, FUTURE)};
    Start();
    EXPECT_EQ(m_item.vecLegRequests, std::vector<int32_t>{0});
    const auto& set = *m_spView->GetCurrentSet();
    EXPECT_FALSE(Shown(set.spLegSelector));
    ASSERT_EQ(set.vecLegContainers.size(), 3u);
    EXPECT_TRUE(Shown(set.vecLegContainers[0]));
    EXPECT_FALSE(Shown(set.vecLegContainers[1]));
    EXPECT_FALSE(Shown(set.vecLegContainers[2]));
    EXPECT_TRUE(Shown(set.spRoot));
    EXPECT_EQ(Click(set.spButtonClose), CONSUMED);
    EXPECT_FALSE(m_spView->GetVisible());
    // The layout's root object has to go along with the view's own visibility.
    EXPECT_FALSE(Shown(set.spRoot));
    // The notices are posted rather than sent, so they can be counted only after the pump has
    // delivered them.
    ASSERT_TRUE(m_upHarness->Pump());
    // One notice each for a single opening and closing; more would mean that the view announces a
    // state it already had.
    EXPECT_EQ(m_upHarness->Posted(CSportsPredictorPromoPredictionsView::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_PREDICTIONS_VIEW_SHOWN).size(), 1u);
    EXPECT_EQ(m_upHarness->Posted(CSportsPredictorPromoPredictionsView::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_PREDICTIONS_VIEW_HIDDEN).size(), 1u);
}

// The header offers the view before the campaign's answer has brought its legs: the view opened then asks for
// the first leg and draws it once the campaign's update brings the legs.
TEST_F(SportsPredictorPromoPredictionsViewTest, LegsArrivingAfterTheViewOpenedAreAskedForAndDrawn)
{
    // Removes the legs from SetUp(), so that the view opens without any.
    m_item.vecLegs.clear();
    Start();
    EXPECT_TRUE(m_item.vecLegRequests.empty()) << "no leg to ask for yet";
    // Two legs against three containers in the layout: the selector appears, and the third
    // container stays hidden.
    m_item.vecLegs.resize(2);
    m_item.vecLegs[0].events = {Event(-1, -1, false, FUTURE), Event(-1, -1, false, FUTURE)};
    Notice(CFakeSportsPredictorItem::Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED);
    EXPECT_EQ(m_item.vecLegRequests, std::vector<int32_t>{0});
    EXPECT_TRUE(Shown(SlotAt(0).spRoot));
    EXPECT_TRUE(Shown(SlotAt(1).spRoot));
    const auto& set = *m_spView->GetCurrentSet();
    EXPECT_TRUE(Shown(set.spLegSelector));
    EXPECT_TRUE(Shown(set.vecLegContainers[1]));
    EXPECT_FALSE(Shown(set.vecLegContainers[2]));
    // A pick shows that the slots created after opening work, and gives the second update
    // something it could wrongly wipe out.
    Pick(1, 2);
    EXPECT_EQ(m_spView->GetPicks()[0], (std::vector<int32_t>{-1, 2}));
    // A later update with the same legs asks for nothing more and keeps the pick.
    Notice(CFakeSportsPredictorItem::Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED);
    // The request list still has its single entry: an update asks for a leg only when the selected
    // one is new to the view.
    EXPECT_EQ(m_item.vecLegRequests, std::vector<int32_t>{0});
    EXPECT_EQ(m_spView->GetPicks()[0], (std::vector<int32_t>{-1, 2}));
}

// An update with fewer legs than the selected one goes back to the first leg and asks for it.
TEST_F(SportsPredictorPromoPredictionsViewTest, FewerLegsAfterAnUpdateGoBackToTheFirstLeg)
{
    // Legs 0 and 2 get an event each, so there is something to draw before and after the fall
    // back.
    m_item.vecLegs[0].events = {Event(-1, -1, false, FUTURE)};
    m_item.vecLegs[2].events = {Event(-1, -1, false, FUTURE)};
    Start();
    const auto& set = *m_spView->GetCurrentSet();
    Click(set.vecLegButtons[2]);
    ASSERT_EQ(m_spView->GetSelectedLeg(), 2);
    // The selected leg 2 no longer exists after this. Keeping the number would make the view index
    // past the end of the legs.
    m_item.vecLegs.resize(1);
    // Forgets the requests from opening and from the switch, so the list below shows only what the
    // update caused.
    m_item.vecLegRequests.clear();
    Notice(CFakeSportsPredictorItem::Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED);
    EXPECT_EQ(m_spView->GetSelectedLeg(), 0);
    EXPECT_EQ(m_item.vecLegRequests, std::vector<int32_t>{0});
    // The picks are kept per leg and have to shrink with the legs.
    EXPECT_EQ(m_spView->GetPicks().size(), 1u);
    // The buttons must follow the fall back too, or the selector would still mark the leg that is
    // gone.
    EXPECT_TRUE(set.vecLegButtons[0]->GetSelectedState());
    EXPECT_FALSE(set.vecLegButtons[2]->GetSelectedState());
    EXPECT_FALSE(Shown(set.vecLegContainers[2]));
    EXPECT_FALSE(Shown(set.spLegSelector));
    EXPECT_TRUE(Shown(SlotAt(0).spRoot));
}

// Values above 3600 seconds are cut to 3600, 2 is the smallest value seen to be kept, and 1 or
// less becomes 0, which means no delay. Textures are kept over a logout only when there is a
// delay.
TEST_F(SportsPredictorPromoPredictionsViewTest, UnloadDelayIsHeldToAnHour)
{
    struct SCase {
        int nConfigured;
        int64_t llStored;
        bool bKeep;
    };
    const SCase aCases[] = {{INT_MAX, 3600, true}, {30, 30, true}, {2, 2, true}, {1, 0, false}, {INT_MIN, 0, false}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nConfigured);
        spdef::SViewLayout layout;
        layout.nUnloadDelay = c.nConfigured;
        // Not shown, as the configuration is read when the view is bound.
        Start(layout, false);
        EXPECT_EQ(m_spView->GetUnloadDelaySeconds(), c.llStored);
        EXPECT_EQ(m_spView->GetKeepAssetsOnLogout(), c.bKeep);
    }
}

// The layout's default delay is 30 seconds: 29 leave the unloading pending and 30 bring it.
TEST_F(SportsPredictorPromoPredictionsViewTest, DelayedUnloadWaitsAndShowingAgainKeepsTheTextures)
{
    m_item.vecLegs[0].events = {Event(-1, -1, false, FUTURE)};
    Start();
    ASSERT_TRUE(m_spView->Show(false));
    EXPECT_TRUE(m_spView->HasPendingUnload());
    // One second short of the delay. The pump would deliver an unload message if one had been
    // posted.
    m_spView->Advance(29'000);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_spView->nUnloads, 0);
    // Shown again within the delay: nothing is unloaded, and the old call's message is ignored.
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_FALSE(m_spView->HasPendingUnload());
    // The textures were never dropped, so showing again starts no new loading.
    EXPECT_FALSE(m_spView->HasAssetsLoader());
    // Together 34 seconds since the first hiding, past its delay: a call that had not been
    // cancelled would have fired by now.
    m_spView->Advance(5'000);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_spView->nUnloads, 0);

    ASSERT_TRUE(m_spView->Show(false));
    // Hiding again starts a full delay; the time that passed before does not count towards it.
    m_spView->Advance(30'000);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_spView->nUnloads, 1);
    EXPECT_FALSE(m_spView->HasPendingUnload());
}

// The unloading takes two steps: the juggler posts a message, and the message unloads. Showing the
// view can no longer stop the first step here, so the second has to notice that it is out of date.
TEST_F(SportsPredictorPromoPredictionsViewTest, UnloadPostedBeforeShowingAgainIsIgnored)
{
    m_item.vecLegs[0].events = {Event(-1, -1, false, FUTURE)};
    Start();
    ASSERT_TRUE(m_spView->Show(false));
    // The juggler fires, then the view is shown before its message arrives.
    m_spView->Advance(30'000);
    ASSERT_TRUE(m_spView->Show(true));
    // Delivers the late message to a view that is visible again. Acting on it would take the
    // textures away from a view in use.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_spView->nUnloads, 0);
    EXPECT_TRUE(m_spView->GetVisible());
}

// A delay of 1 is stored as 0, so the unloading happens inside Show(false). Neither the juggler
// nor the message queue is moved before the count is checked.
TEST_F(SportsPredictorPromoPredictionsViewTest, ShortDelayUnloadsAtOnce)
{
    m_item.vecLegs[0].events = {Event(-1, -1, false, FUTURE)};
    spdef::SViewLayout layout;
    layout.nUnloadDelay = 1;
    Start(layout);
    ASSERT_TRUE(m_spView->Show(false));
    EXPECT_EQ(m_spView->nUnloads, 1);
    EXPECT_FALSE(m_spView->HasPendingUnload());
}

// A logout cancels the pending unloading instead of carrying it out, because the default delay
// keeps the textures for the next login. The selection is reset, as leg 2 was the choice of the
// player who left.
TEST_F(SportsPredictorPromoPredictionsViewTest, LogoutKeepsTexturesAndGoesBackToTheFirstLeg)
{
    for (auto& leg : m_item.vecLegs)
        leg.events = {Event(-1, -1, false, FUTURE)};
    Start();
    Click(m_spView->GetCurrentSet()->vecLegButtons[2]);
    ASSERT_TRUE(m_spView->Show(false));
    // Checks that an unloading is pending, without which its cancelling would prove nothing.
    ASSERT_TRUE(m_spView->HasPendingUnload());
    Notice(CSportsPredictorPromoPredictionsView::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    EXPECT_FALSE(m_spView->HasPendingUnload());
    EXPECT_EQ(m_spView->GetSelectedLeg(), 0);
    // Twice the delay: a call still on the juggler would have fired.
    m_spView->Advance(60'000);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_spView->nUnloads, 0);
}

// The layout is chosen by the item's category, and the definitions have none for "tennis". The
// views are created directly and not through Start(), which expects the binding to succeed.
TEST_F(SportsPredictorPromoPredictionsViewTest, CreateNeedsTheCategoryLayout)
{
    m_item.strCategory = "tennis";
    m_upHarness = std::make_unique<CViewHarnessModule>();
    ASSERT_TRUE(m_upHarness->Build(spdef::Host()));
    m_definitions = CViewHarnessModule::Definitions(spdef::Definitions());
    auto spView = std::make_shared<CSportsPredictorPromoPredictionsView>(&m_item);
    EXPECT_FALSE(spView->Create(m_upHarness->Find(spdef::VIEW_ID), &m_definitions));
    m_item.strCategory = "football";
    // A new view for the valid category, so the result does not depend on what the failed call
    // left behind.
    auto spOther = std::make_shared<CSportsPredictorPromoPredictionsView>(&m_item);
    EXPECT_TRUE(spOther->Create(m_upHarness->Find(spdef::VIEW_ID), &m_definitions));
    // A view is created once; a second call is refused even with the same arguments.
    EXPECT_FALSE(spOther->Create(m_upHarness->Find(spdef::VIEW_ID), &m_definitions));
}

} // namespace
