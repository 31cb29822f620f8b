// The balance popup's slide: frames of a stage whose popup slides in and out (300 ms each, one 16 ms frame at a
// time: the juggler advanced, the layout and the stage drawn), against the same frames made with no tween and no
// juggler: the popup's margin set each frame to the share the slide's step sets then and the popup hidden at the
// end of a slide out, the stage laid out and drawn the same way, in the same run (goal 1.2x; CheckSameFrames makes
// sure both give the same frames). The popup's rows are filled once a showing, never a frame: the requests that
// start a slide are made between the timed turns.
// The baseline was once the same stage with its popup standing still, printed beside with no goal
// (balance_popup_slide_frame_against_still). Its frames lay nothing out again (nothing asks: the root frame is
// neither measured nor placed, the popup never moved) while every sliding frame must measure the root frame and
// move the popup in it, so it did less than any slide must to give the moved frames.
// Measured 1.43-1.60x at load 17-45 (1.69-1.75x in the same runs before a step read its owner, update callback
// and cycle end under the tween's one lock instead of five lock pairs). The margin's set finds its name by a
// binary search (1.62x against 1.64x in alternate runs at load 18-21, while it compared the name with each known
// name in turn). Profiled again with each side in a function of its own (1.55x at load 9-12: the sliding side 52.8 %
// of the samples, the still side 34.0 %): of the slide's extra 18.8 points, the tween's step 11.4 (the write: its
// target's and owner's weak references locked, the stage's write lock and the tween's own, the margin read and set,
// 5.5; the clock and owner read 1.8; the completion once a slide, the juggler's removal and the popup's message,
// 2.6; the step's callbacks and arguments copied and freed 1.5), the juggler's pass over an entry 4.5 (the new
// tween taken in once a slide 1.4, the entry's reference and the step's begin and end under the queue lock 3.1), the
// moved popup's measure and layout 2.5. Each is a lock or reference the step needs to run on the render thread while
// the message thread lays out, or work the slide must do; none is a redraw or relayout of unchanged children.
// The stage's own layout pass made a cross cast to the layout interface of every entry at every measure and layout
// (33 % of all samples, the type comparisons inside the cast 10 %), paid alike by both sides; the stage now keeps
// each class's answer.
// The popup here once had no margin of its own, so the slide's margin set (a share of the parent, as the lobby's
// popup has: "-100%") changed nothing and no frame moved it: the figures above are of a slide that did not slide.
// With the lobby's margin every sliding frame measured and laid out the whole popup again (7.2-7.4x pinned and
// unpinned at load 9, the 19 sliding frames 15.0 us against 2.06 us standing): the margin set asked for a layout
// of the popup itself. A margin moves an object only in its parent, so inside a plain frame the set now asks the
// frame alone, and the popup, whose room is unchanged, is only moved (2.51-2.59x at load 9, 5.27 us).
// The juggler's pass then locked its empty queues every frame and its removal queue twice around each step: each
// queue now keeps an atomic count, the stepping mark is an atomic the pass sets before it reads the removal count,
// and the clock is stored by its only writer (the sliding frames 5.5-5.9 us -> 4.8-5.2 us; against the still
// stage 2.89-2.94x, as the still stage's empty pass lost its locks too). Against the placed frames: 1.58-1.61x
// pinned, 1.58-1.60x unpinned (median of three, load 30-35).
// The slide's intake made, subscribed and detached a leave listener and its completion dispatched an event to
// it: tweens and delayed calls now tell their juggler through a link it binds at intake (1.63-1.65x -> 1.43-1.45x
// unpinned, 1.63-1.65x -> 1.44-1.48x pinned, median of three, load 17-25).
// The placed frames built the margin's name at every set (an allocation: it is longer than a short string) while the
// tween keeps its name: they now keep it too (1.44-1.48x -> 1.46-1.52x pinned and unpinned, load 4.5-5.6).
// What is left (profiled pinned with dwarf call graphs, all samples; the placed frames 27.7 %): the juggler's pass
// 20.3 %, of which the margin set the placed frames pay too 5.2 % (3.8 % on the placed side); the step's write
// besides it 5.4 % (the stage's write lock, which keeps the message thread's layout off the margin; the tween's
// lock, which guards its property vectors against a reset on another thread; the target's weak reference, which
// keeps a target its owner may free; the eased value); the clock and owner read 1.6 % (the tween's lock again and
// the owner's weak reference, which keeps a stage that may go alive while its lock is taken); the completion once a
// slide 1.6 % (the popup's completion and message 0.9 %, the leave 0.2 %); the step's mark 1.2 % (the fenced store
// a removal from another thread needs to see the stepping tween, and the end's fence that keeps the object alive
// while that removal looks at it); the pass's own 3.1 % (the entry's weak-to-strong reference: the juggler holds
// its entries weakly); the intake 0.7 %; and 8.6 % of all samples in the mutexes' lock and unlock that the profile
// cannot give to a caller (the stage's, the tweens' and the entries' locks of both sides). Tried and not kept:
// the step's mark fenced on the removal's side only (the removal asks the kernel for a barrier on every
// running thread of the process; the pass keeps its stores in order for the compiler), a tween keeping its start
// and end values as numbers, and a step copying a callback's argument only with the callback; built and
// measured together in alternate runs (1.50-1.54x -> 1.52-1.58x, against the still stage 2.70-2.86x -> 2.77-2.97x,
// pinned and unpinned, load 4.6-6.4), they made the slide no faster, so none is in. Tried and withdrawn
// before, each slower in alternate runs: one fenced store a pass instead of two a step (1.45x -> 1.50x), and the
// step's write done under the clock's hold of the tween lock with the stage's lock tried (1.44x -> 1.50x).
// Measured again (pinned, alternate runs, medians, load 4-11): 1.52x. The whole step under one hold of the tween lock
// (clock, owner, write and cycle end; the stage's lock tried while it is held, the two holds when it is busy or a
// start callback is due) 1.58x, and 1.54x with the stage's lock taken outright in its place (that order can deadlock:
// measured only): one hold saves nothing, so neither would an owner read without the lock, which only makes the same
// one hold possible. Built only to measure, both unsound: the tween with no lock at all 1.41x; the step's marks stored
// unfenced 1.50x (their samples are the stores before them draining, paid at the next locked instruction anyway).
// Without the step's stage lock the slide is slower, not faster: the margin set's own stage locks inside it are then
// taken afresh instead of again by the same thread. So the goal, which leaves the step 34 ns a frame, is below what
// the step costs even with its tween lock gone (1.41x: about 70 ns): the rest is the stage's lock, the entry's,
// owner's and target's references, the pass, the intake and the completion, each needed while the step runs on the
// render thread beside the message thread's layout and set-ups. That is this case's limit; the goal stays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/account/CKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalancePopup.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

CKtvVariant Json(const std::string& strText)
{
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

class CBalanceDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::string(pszIID) == ktvpokerlib::IKtvPokerDBBalanceTable::IID) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBBalanceTable*>(&balance);
            return true;
        }
        if (std::string(pszIID) == ktvpokerlib::IKtvCommonDBUserSettingsTable::IID) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&settings);
            return true;
        }
        return false;
    }
    ktvpokerlib::CKtvPokerDBBalanceTable balance;
    ktvpokerlib::CKtvCommonDBUserSettingsTable settings;
};

// The popup's slides on a juggler the frames advance.
class CBenchPopup : public ktvpokerlib::CKtvPokerLobbyBalancePopup {
public:
    libzarn::IJuggler* GetSlideJuggler() const override { return spJuggler.get(); }
    std::shared_ptr<libzarn::CJuggler> spJuggler = std::make_shared<libzarn::CJuggler>();
};

// The popup with every object it binds, its texts filled from the tables, inside a lobby-sized stage.
std::string Tree()
{
    const auto group = [](const char* pszSuffix) {
        return std::string(R"({"type": "group", "id": "bp)") + pszSuffix + R"(", "width": 20, "height": 20})";
    };
    const auto text = [](const std::string& strId) {
        return R"({"type": "text", "id": ")" + strId + R"(", "width": 150, "height": 16})";
    };
    std::string strChildren = R"({"type": "quad", "layout_size": [300, 200]},)" +
                              text("lobbyBalanceWidgetPopupBalanceText");
    for (const char* pszSuffix : {"HeaderContainer", "BalanceVisibilityContainer", "ShowBalanceButton",
                                  "BalanceVisibleIndicator", "BalanceHiddenIndicator", "RestrictedBalanceContainer",
                                  "MoneyInPlayContainer", "CashTicketsContainer", "TournamentTicketsContainer",
                                  "ButtonsContainer", "ButtonSetLimits", "ButtonWithdraw", "ButtonDeposit"})
        strChildren += "," + group(pszSuffix);
    for (const char* pszSuffix : {"RestrictedBalanceLabel", "RestrictedBalanceValueText", "MoneyInPlayText",
                                  "CashTicketsBalanceLabel", "CashTicketsBalanceValueText",
                                  "TournamentTicketsBalanceLabel", "TournamentTicketsBalanceValueText"})
        strChildren += "," + text(std::string("bp") + pszSuffix);
    return R"({"type": "framelayout", "id": "root", "layout_size": [640, 480], "children": [
        {"type": "framelayout", "id": "bp", "layout_size": [300, 200], "layout_marginTop": "-100%", "children": [)" +
           strChildren + "]}]}";
}

struct SPopupStage {
    ktvtest::CRecordingWindow window{libzarn::TSize<int>(640, 480)};
    std::shared_ptr<libzarn::CStage> stage = std::make_shared<libzarn::CStage>(&window);
    CBenchPopup popup;

    SPopupStage()
    {
        stage->SetSize(640, 480);
        stage->AddChild(
            libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(Json(Tree())),
            true);
        if (!popup.Create(stage->GetDisplayObjectPtr(std::string("bp")), nullptr))
            std::abort();
        popup.Show(true);
        popup.spJuggler->AdvanceTime(1000);
    }
    void Frame()
    {
        popup.spJuggler->AdvanceTime(16);
        stage->Lock();
        stage->RequestLayout();
        stage->Render(nullptr, 1.0f);
        stage->Unlock();
    }
    // Starts a slide in or out (untimed: the request and the rows' filling are no frame).
    void StartSlide() { popup.Show(!popup.GetVisible()); }
    // 19 frames of 16 ms: a whole slide of 300 ms.
    void Frames()
    {
        for (int n = 0; n < 19; ++n)
            Frame();
    }
    std::shared_ptr<libzarn::IDisplayObject> Root() { return stage->GetDisplayObjectPtr(std::string("bp")); }
};

// The same slide with no tween and no juggler: every frame the popup's margin is set to the share the slide's
// linear step sets at that time, under the stage lock as the step writes it, and a slide out hides the popup at
// its end as the slide's completion does; the stage is laid out and drawn as the sliding stage is.
struct SPlacedStage : SPopupStage {
    static constexpr long long SLIDE_TIME = 300;
    bool bOut = false;
    std::shared_ptr<libzarn::IDisplayObject> spRoot = Root();
    // The name made once, as the tween keeps it: made at each set it cost an allocation the slide never pays.
    const TKtvString<char> strMarginTop = "layout_marginTop";

    // The popup shown before a slide in (untimed, as the slide's start).
    void StartSlide()
    {
        bOut = !bOut;
        if (!bOut)
            spRoot->SetVisible(true);
    }
    // The nth frame of the slide, from 1.
    void Frame(long long n)
    {
        const double start = bOut ? 0.0 : -1.0;
        const double end = bOut ? -1.0 : 0.0;
        const long long time = std::min(n * 16, SLIDE_TIME);
        const double t = static_cast<float>(time) / static_cast<float>(SLIDE_TIME);
        stage->Lock();
        spRoot->SetPropertyValue(strMarginTop, CKtvVariant(t * (end - start) + start));
        if (bOut && time == SLIDE_TIME)
            spRoot->SetVisible(false);
        stage->RequestLayout();
        stage->Render(nullptr, 1.0f);
        stage->Unlock();
    }
    void Frames()
    {
        for (long long n = 1; n <= 19; ++n)
            Frame(n);
    }
};

// Aborts unless the placed stage gives the sliding stage's frames (where the popup stands and whether it shows
// after each frame) over a slide out and a slide in: else the comparison is void. Both end shown, as they began.
void CheckSameFrames(SPopupStage& sliding, SPlacedStage& placed)
{
    for (int nSlide = 0; nSlide < 2; ++nSlide) {
        sliding.StartSlide();
        placed.StartSlide();
        for (long long n = 1; n <= 19; ++n) {
            sliding.Frame();
            placed.Frame(n);
            const auto a = sliding.Root();
            const auto b = placed.Root();
            if (a->GetPosY() != b->GetPosY() || a->GetPosX() != b->GetPosX() || a->GetVisible() != b->GetVisible()) {
                std::fprintf(stderr, "placed popup differs at frame %lld: y %d against %d\n", n, b->GetPosY(),
                             a->GetPosY());
                std::abort();
            }
        }
    }
}

struct SSetUp {
    std::shared_ptr<CBalanceDatabase> spDatabase = std::make_shared<CBalanceDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter;

    SSetUp()
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        if (!pBoss->GetDisplayObjectsCreator())
            pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
        spDatabase->balance.Update(Json(R"({"balance": {"eur": 150000, "odamount": 0}})"));
    }
};

void balance_popup_slide_frame(benchmark::State& state)
{
    SSetUp setUp;
    SPopupStage sliding;
    SPlacedStage placed;
    CheckSameFrames(sliding, placed);
    ktvbench::RunPaired(
        state, [&] { sliding.Frames(); }, [&] { placed.Frames(); }, [] {},
        [&](bool bSubject) { bSubject ? sliding.StartSlide() : placed.StartSlide(); });
}
BENCHMARK(balance_popup_slide_frame)->UseManualTime();

// The comparison this case first made: against a stage whose popup stands still, which lays nothing out again.
void balance_popup_slide_frame_against_still(benchmark::State& state)
{
    SSetUp setUp;
    SPopupStage sliding;
    SPopupStage still;
    sliding.StartSlide();
    ktvbench::RunPaired(state, [&] { sliding.Frames(); }, [&] { still.Frames(); }, [&] { sliding.StartSlide(); });
}
BENCHMARK(balance_popup_slide_frame_against_still)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"balance_popup_slide_frame", 1.2}, {"balance_popup_slide_frame_against_still", 0}});
}
