// The Game Lab's two hot paths against bare baselines in the same run. Forwarding: one framework message that no
// one takes, handed by the view through six tiles and 20 cached pages, against a bare loop of 26 virtual calls
// under a recursive mutex (goal 1.5x). Page change: one progress step of a page with five ratio lists of twelve
// channels each, against setting the same twelve alphas directly, each its channel's eased ratio (goal 2x). School
// page: one content update of a school page with ten ranges per part, against setting the same eight texts and two
// marker margins directly (goal 2x). Records: the achievements records list's update of 30 records, against
// formatting the same 30 values and dates directly (goal 1.5x). Royal flushes: the hall of fame level 4 update of
// 8 records of 5 cards, against setting 40 card textures by name directly (goal 1.5x). On a recording window's
// stage.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/playerProfile/gameLab/CGameLabSectionPageBase.h"
#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolSectionPageBase.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel7ListDataProvider.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel7Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel4Page.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabAchievementsDefinitions.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabHoFDefinitions.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabSchoolDefinitions.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabViewDefinitions.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

// Each name is used twice, when the benchmark is registered and in the goal table in main, so both
// places take it from the same constant. A changed name then cannot leave a goal without its
// benchmark.
constexpr const char* FORWARD_NAME = "client_gamelab_forward_6_tiles_20_pages";
constexpr const char* PROGRESS_NAME = "client_gamelab_page_change_step_12_channels";
constexpr const char* SCHOOL_NAME = "client_gamelab_school_update_10_ranges_per_part";
constexpr const char* RECORDS_NAME = "client_gamelab_achievements_records_update_30";
constexpr const char* ROYAL_NAME = "client_gamelab_hof_royal_flush_update_8_records";
// Has to stay an id that no tile or page handles, or the forwarding loop would also time a handler
// or stop early. It must not be 0 either, because CUntaking answers 0 to that id and -1 to the
// others.
constexpr int UNTAKEN_MESSAGE = 399001;

// The parser is given a bare pointer and a length, so strText must live until ParseJson returns. A
// temporary passed by a caller does, as it lasts to the end of the calling expression.
CKtvVariant ParseText(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// A stage with one empty 800x600 container, which the benchmarks look up by its id "host" and use
// as the parent of their view or page. Each benchmark builds its own, so nothing on the stage
// carries over to the next one.
struct SStage {
    ktvtest::CRecordingWindow window{libzarn::TSize<int>(800, 600)};
    // Declared after window because its initializer takes the window's address. Members are built
    // in this order and destroyed in reverse, so this reference to the stage is dropped while the
    // window still exists.
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    SStage()
    {
        // The creator is the one main installs before the benchmarks run. Without it this pointer
        // would be null at the next call.
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                              ParseText(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})")),
                          true);
    }
};

// What the bare loop calls: a message callback that takes nothing.
class CUntaking : public libzarn::IWindowMessageCallback {
public:
    // The answer depends on nId, so the call has a little work to do. For UNTAKEN_MESSAGE it is
    // -1, and the baseline goes through its callbacks without looking at the answer.
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override { return nId == 0 ? 0 : -1; }
};

// For as long as it lives, the section pages of sections 2 to 6 are base pages: the forwarding runs over pages
// the generic page definitions build (the sections' own pages need their own content definitions).
struct SBasePagesForSections {
    using View = CLobbyPlayerProfileGameLabView;
    // Constructor and destructor both walk this one list, so a class added here is registered and
    // also reset.
    static constexpr View::ePageClass CLASSES[] = {
        View::ePageClass::AchievementsLevelPage, View::ePageClass::HoFLevelPage, View::ePageClass::SectionZentrixPage,
        View::ePageClass::SectionMttPage, View::ePageClass::Vortan20Level1Page, View::ePageClass::Vortan20Level2Page};
    // The factories are registered on the view class, not on one view, so this object has to exist
    // before the view makes its first page.
    SBasePagesForSections()
    {
        for (const View::ePageClass eClass : CLASSES)
            View::RegisterPageFactory(eClass, [](int32_t) { return std::make_unique<CGameLabSectionPageBase>(); });
    }
    // A null factory takes the place of the base-page one, so that pages made after this scope no
    // longer come from the lambda above.
    ~SBasePagesForSections()
    {
        for (const View::ePageClass eClass : CLASSES)
            View::RegisterPageFactory(eClass, nullptr);
    }
};

// Builds a view with all its pages cached, checks the counts, then times message rounds. Locals
// are destroyed in reverse order, so the view goes first, while the stage, the page factories and
// the environment it was built with still exist.
void Forward(benchmark::State& state)
{
    ktvclienttest::gamelab::CGameLabEnvironment env;
    const SBasePagesForSections basePages;
    env.m_table.AnswerLevel(7);
    SStage stage;
    // Builds the JSON list of sections 1 to 6. Section 1 gets five school pages and the other five
    // get three pages each, which makes 5 + 5 * 3 = 20.
    std::string strSections = "[";
    for (int n = 1; n <= 6; ++n)
        strSections += std::string(n > 1 ? ", " : "") + R"({"type": )" + std::to_string(n) + R"(, "pages": )" +
                       (n == 1 ? ktvclienttest::gamelab::SchoolPagesList(5) : ktvclienttest::gamelab::PagesList(3)) + "}";
    strSections += "]";
    CKtvVariant definitionsValue = ParseText("{" + ktvclienttest::gamelab::ViewDefinitions(strSections) + "}");
    // The object is built on a pointer to the map inside definitionsValue, so that variant must
    // stay alive and in place while definitions is in use.
    CKtvObject definitions(&definitionsValue.AsMap());
    CLobbyPlayerProfileGameLabView view;
    view.SetCreationParams(ParseText(R"({"pageContainerDefPrefix": "gl"})"));
    if (!view.Create(stage.spStage->GetDisplayObjectPtr("host"), &definitions) || !view.Show(true)) {
        state.SkipWithError("the Game Lab cannot be shown");
        return;
    }
    // Asks for every page once so that it is made and cached before timing starts. The page counts
    // here must match those in strSections above.
    for (int nSection = 1; nSection <= 6; ++nSection) {
        for (int nPage = 0; nPage < (nSection == 1 ? 5 : 3); ++nPage)
            view.GetPageInstance(nSection, 0, nPage);
    }
    // Goes back to the first page of section 1, so the timed rounds start from a known selection
    // whatever the loop above left behind.
    view.ShowOrSelectSpecificSectionAndPage(1, 0, 0);
    // The baseline has a fixed 26 callbacks, one for each of the 6 tiles and 20 pages. With other
    // counts the two sides would not do comparable work, so the run is skipped instead of giving a
    // misleading ratio.
    if (view.GetCachedPages().size() != 20 || view.GetSectionWidgets().size() != 6) {
        state.SkipWithError("not six tiles and 20 pages");
        return;
    }
    std::vector<std::unique_ptr<libzarn::IWindowMessageCallback>> vecBare;
    for (int n = 0; n < 26; ++n)
        vecBare.push_back(std::make_unique<CUntaking>());
    // Local and used by this thread alone, so the baseline pays for locking and unlocking but
    // never for waiting.
    std::recursive_mutex mutex;
    const CKtvVariant payload(1);
    // Both sides run the same number of rounds, so the ratio is that of a single message: 1000
    // forwarded messages against 1000 locks and 26,000 bare calls.
    constexpr int kRounds = 1000;
    // The measured code comes first and the baseline second; swapping them would turn the ratio
    // upside down.
    ktvbench::RunPaired(
        state,
        [&] {
            for (int n = 0; n < kRounds; ++n)
                benchmark::DoNotOptimize(view.OnMessage(nullptr, UNTAKEN_MESSAGE, payload));
        },
        [&] {
            for (int n = 0; n < kRounds; ++n) {
                // Taken once per message and held over all 26 calls. Locking per callback would
                // make the baseline dearer and the ratio look better than it is.
                std::lock_guard<std::recursive_mutex> lock(mutex);
                for (const auto& upCallback : vecBare)
                    benchmark::DoNotOptimize(upCallback->OnMessage(nullptr, UNTAKEN_MESSAGE, payload));
            }
        });
    // Hides the view after the timed rounds, while everything it was created with is still there.
    view.Show(false);
}

// The page is created and its animation started once, outside the timing, so only the progress
// steps are compared with the direct alpha writes.
void PageChangeStep(benchmark::State& state)
{
    ktvclienttest::gamelab::CGameLabEnvironment env;
    SStage stage;
    // Twelve records, for channels 0 to 11, each over the whole range 0 to 1 with the easeInOut
    // transition. The baseline relies on this: with a narrower range or another transition its
    // plain EaseInOut(ratio) would no longer be the same calculation.
    std::string strRecords;
    for (int nChannel = 0; nChannel < 12; ++nChannel)
        strRecords += std::string(nChannel ? ", " : "") + R"({"channel": )" + std::to_string(nChannel) +
                      R"(, "range": [0, 1], "transition": "easeInOut", "value": 0.25})";
    // The same twelve records go under all five list names, so whichever list a page change picks
    // has the same length.
    std::string strLists;
    for (const char* pszList : {"ratioRangesAnimationPageChangeByBookmarkTouchPageBecomesVisible",
                                "ratioRangesAnimationPageChangeByBookmarkTouchPageHides",
                                "ratioRangesAnimationIntermediatePageChangeByBookmarkTouch",
                                "ratioRangesAnimationPageChangeBySwipePageBecomesVisible",
                                "ratioRangesAnimationPageChangeBySwipePageHides"})
        strLists += std::string(strLists.empty() ? "" : ", ") + "\"" + pszList + R"(": {"landscape": [)" + strRecords + "]}";
    CKtvVariant definitionsValue = ParseText("{" + ktvclienttest::gamelab::PageDefinitions(strLists) + "}");
    CKtvObject definitions(&definitionsValue.AsMap());
    CGameLabSectionPageBase page;
    page.SetCreationParams(ParseText(R"({"level": 1, "prefixPageBaseDefId": "gpb", "prefixPageBookmarkDefId": "gbm"})"));
    if (!page.Create(stage.spStage->GetDisplayObjectPtr("host"), &definitions)) {
        state.SkipWithError("the page cannot be made");
        return;
    }
    const CGameLabSectionPageBase::__SDisplayBasePageObjectsSet__& set = *page.GetBaseSet();
    // One target per channel, twelve in all. pMainBackground and pFakeBackground appear twice, so
    // ten different members receive twelve writes; removing the repeats would make the baseline do
    // less than the page.
    const std::array<libzarn::IDisplayObject*, 12> apObjects{
        set.pMainBackground, set.pContainerContentInjection, set.pContainerPageTitle, set.pContainerDecorativePageTitle,
        set.pButtonInfo, set.pContainerLockedStateDefault, set.pContainerDecorationCorners, set.pRoot,
        page.GetBookmarkSet()->pRoot, set.pFakeBackground, set.pFakeBackground, set.pMainBackground};
    // Opens the animation that the progress calls below continue, with the same two flags. It is
    // called once, so its cost is not in the measured time.
    page.OnAnimationStartedPageChangeBySwipe(true, true);
    constexpr int kSteps = 200;

    ktvbench::RunPaired(
        state,
        [&] {
            // Starts at 1 so that the ratio runs from 1/200 = 0.005 to exactly 1. The cast to
            // float comes before the division; in whole numbers every step but the last would give
            // 0.
            for (int n = 1; n <= kSteps; ++n)
                page.OnAnimationProgressPageChangeBySwipe(true, true, static_cast<float>(n) / kSteps);
        },
        [&] {
            // The same alphas written directly: each channel's eased ratio, set on its object.
            for (int n = 1; n <= kSteps; ++n) {
                const double dRatio = static_cast<double>(n) / kSteps;
                // The easing is worked out again for each object, not once per step, because every
                // channel eases its own ratio. That makes 200 * 12 = 2400 easings and alpha writes
                // per turn.
                for (libzarn::IDisplayObject* pObject : apObjects)
                    pObject->SetAlpha(static_cast<float>(libzarn::CTweenTransitions::EaseInOut(dRatio)));
            }
        });
}

// Returns ten ranges as JSON, each starting where the one before ends. With nStep 10, k = 0 gives
// 0 to 10 with entries at 5 and 10, and k = 9 gives 90 to 100 with entries at 95 and 100. The step
// should be even, since nStep / 2 drops the remainder.
std::string TenRanges(int nStep)
{
    std::string str = "[";
    for (int k = 0; k < 10; ++k)
        str += std::string(k ? ", " : "") + "[" + std::to_string(k * nStep) + ", " + std::to_string((k + 1) * nStep) +
               R"(, 4278190335, [1, 2], [[)" + std::to_string(k * nStep + nStep / 2) + R"(, 1, "low"], [)" +
               std::to_string((k + 1) * nStep) + R"(, 2, "high"]], []])";
    return str + "]";
}

// Puts the answer into the table before the page is created and shown, then times repeated content
// updates on that unchanged data.
void SchoolUpdate(benchmark::State& state)
{
    ktvclienttest::gamelab::CGameLabEnvironment env;
    env.m_table.AnswerLevel(5);
    CKtvVariant answer = ParseText(R"({"dataCategory": "schoolCashTexas", "level": 1,
        "data": [[57, 143], [40, 120], [0, 0]]})");
    env.m_table.Update(answer, "labgetdata");
    SStage stage;
    // Steps of 10 and 20 make the left ranges span 0 to 100 and the right ones 0 to 200. The
    // figures of the answer above fit these spans: 57 and 40 in the first, 143 and 120 in the
    // second.
    CKtvVariant definitionsValue = ParseText("{" + ktvclienttest::gamelab::SchoolDefinitions(
        "", "", "", R"("leftPartRanges": )" + TenRanges(10) + R"(, "rightPartRanges": )" + TenRanges(20)) + "}");
    CKtvObject definitions(&definitionsValue.AsMap());
    CGameLabSchoolSectionPageBase page;
    page.SetCreationParams(ParseText(R"({"level": 1, "sectionType": 1, "sectionSubType": 0, "prefixPageBaseDefId": "gpb",
        "prefixPageBookmarkDefId": "gbm", "prefixPageDefId": "sch"})"));
    // The current set is tested as well, because its parts are read through that pointer just
    // below.
    if (!page.Create(stage.spStage->GetDisplayObjectPtr("host"), &definitions) || !page.Show(true) ||
        !page.GetCurrentSet()) {
        state.SkipWithError("the school page cannot be made");
        return;
    }
    // A reference into the page's own set, so the baseline writes to the very objects the page
    // updates. It holds only while the page keeps this set.
    const auto& parts = page.GetCurrentSet()->parts;
    constexpr int kRounds = 100;
    ktvbench::RunPaired(
        state,
        [&] {
            for (int n = 0; n < kRounds; ++n)
                page.UpdatePageContentUI();
        },
        [&] {
            // The same texts and marker margins written directly.
            for (int n = 0; n < kRounds; ++n) {
                for (const auto& part : parts) {
                    // The text is the round number, so each round writes a string that differs
                    // from the one before, from "0" to "99".
                    for (libzarn::ITextField* pField : {part.pBarMin, part.pBarMax, part.pValue, part.pLastMonth})
                        pField->SetText(std::to_string(n).c_str());
                    for (libzarn::IDisplayObject* pMarker : {part.pCurrentMarker, part.pLastMonthMarker}) {
                        // The margin moves from 0 to 0.99 over the 100 rounds; round 57 writes
                        // 0.57. Since the field is written directly, the changed flag and the
                        // layout request have to follow by hand.
                        pMarker->GetLayoutParams()->m_fMarginValueLeft = static_cast<float>(n) / kRounds;
                        pMarker->GetLayoutParams()->m_bRelativeMarginsChanged = true;
                        pMarker->RequestLayout();
                    }
                }
            }
        });
}

// One list of values and times feeds both the table's answer and the baseline, so the two sides
// work on the same 30 records.
void RecordsUpdate(benchmark::State& state)
{
    constexpr int kRecords = 30;
    ktvclienttest::gamelab::CGameLabEnvironment env;
    env.m_table.AnswerLevel(7);
    // The same formatter serves the application factory and the baseline, so a difference in its
    // settings cannot affect the ratio. It is set before the page is created.
    auto spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    std::string strTypes;
    std::string strDays;
    std::vector<std::pair<int, int64_t>> vecEntries;
    for (int n = 0; n < kRecords; ++n) {
        // Values grow by 977 and times by one day of 86400 seconds, so no two records share a
        // text. Record 2, for example, holds 2954 and 1706961600.
        vecEntries.emplace_back(1000 + n * 977, 1706788800 + n * 86400);
        strTypes += std::string(n ? ", " : "") + "[" + std::to_string(n) + R"(, 0, "rec"])";
        strDays += std::string(n ? ", " : "") + "[" + std::to_string(vecEntries.back().first) + ", " +
                   std::to_string(vecEntries.back().second) + "]";
    }
    env.m_table.Update(ParseText(ktvclienttest::gamelab::AchievementsAnswer(7, R"({"maximumDays": [)" + strDays + "]}")),
                       "labgetdata");
    SStage stage;
    CKtvVariant definitionsValue =
        ParseText(ktvclienttest::gamelab::AchievementsDefinitions(7, R"("gameTypesOrderData": [)" + strTypes + "]"));
    CKtvObject definitions(&definitionsValue.AsMap());
    CGameLabAchievementsLevel7Page page;
    page.SetCreationParams(ParseText(ktvclienttest::gamelab::AchievementsCreationParams(7)));
    // Both the provider and its record source must hold all 30 records; a shorter list would make
    // the update look cheaper than it is.
    if (!page.Create(stage.spStage->GetDisplayObjectPtr("host"), &definitions) ||
        page.GetProvider()->GetCount() != kRecords || page.GetRecordSource().size() != kRecords) {
        state.SkipWithError("the records page cannot be made");
        return;
    }
    // Two places per record, made before timing so that the vector never grows inside it. Record n
    // puts its value at 2 * n and its date at 2 * n + 1, so record 3 uses places 6 and 7.
    std::vector<TKtvString<char>> vecTexts(2 * kRecords);
    ktvbench::RunPaired(
        state, [&] { page.GetProvider()->UpdatePageData(); },
        [&] {
            // The same values and dates formatted directly.
            for (size_t n = 0; n < vecEntries.size(); ++n) {
                vecTexts[2 * n] = spFormatter->FormatCredits(vecEntries[n].first, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED);
                vecTexts[2 * n + 1] =
                    ktvpokerlib::CDateTimeUtil::FormatTimestamp(vecEntries[n].second, "%d.%m.%Y", true, false, false);
            }
            benchmark::DoNotOptimize(vecTexts.data());
        });
    // The factory's formatter is shared by the whole process, so it is cleared after the run and
    // does not reach the next benchmark.
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
}

class CBenchDeck : public ktvpokertest::CFakeTextureServices {
public:
    // A fixed deck id, so the texture names built in the baseline are the same in every run.
    TKtvString<char> GetCurrentCardsDeckId() override { return "classic"; }
};

// Fills the table with eight records of the same five cards, creates the page from them and
// compares its update with naming 40 textures directly.
void RoyalFlushUpdate(benchmark::State& state)
{
    constexpr int kRecords = 8;
    // The same cards in the same order as in the records below; change both together, or the
    // baseline names other textures than the data asks for.
    const char* const cards[] = {"Ah", "Kh", "Qh", "Jh", "Th"};
    ktvclienttest::gamelab::CGameLabEnvironment env;
    env.m_table.AnswerLevel(7);
    CBenchDeck deck;
    auto spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    // Only the numbers vary from record to record. Record 1, for instance, has the five cards,
    // 1001, "alias", 1, "Hold'em", the fixed time and 2.
    std::string strRecords;
    for (int n = 0; n < kRecords; ++n)
        strRecords += std::string(n ? ", " : "") + R"([["Ah", "Kh", "Qh", "Jh", "Th"], )" + std::to_string(1000 + n) +
                      R"(, "alias", )" + std::to_string(n % 2) + R"(, "Hold'em", 1706788800, )" + std::to_string(n + 1) +
                      "]";
    env.m_table.Update(ParseText(ktvclienttest::gamelab::HoFAnswer(4, R"({"royalFlush": [)" + strRecords + "]}")),
                       "labgetdata");
    SStage stage;
    CKtvVariant definitionsValue = ParseText(ktvclienttest::gamelab::HoFDefinitions(4));
    CKtvObject definitions(&definitionsValue.AsMap());
    CGameLabHoFLevel4Page page;
    page.SetCreationParams(ParseText(ktvclienttest::gamelab::HoFCreationParams(4)));
    if (!page.Create(stage.spStage->GetDisplayObjectPtr("host"), &definitions) || !page.GetCurrentSet() ||
        page.GetCurrentSet()->vecHeroBestCards.size() != 5) {
        state.SkipWithError("the royal flush page cannot be made");
        return;
    }
    // 8 * 5 = 40 images that are never added to the stage, so the baseline is just the naming and
    // setting of textures. The deck id is asked for again for each image, and the card follows
    // from n % 5: image 7 gets cards[2], "Qh".
    std::vector<std::shared_ptr<libzarn::CImage>> vecImages;
    for (int n = 0; n < kRecords * 5; ++n)
        vecImages.push_back(libzarn::CImage::Create());
    ktvbench::RunPaired(
        state, [&] { page.UpdatePageContentUI(); },
        [&] {
            // The same cards' texture names set directly.
            for (size_t n = 0; n < vecImages.size(); ++n)
                vecImages[n]->SetTexture(CGameLabHoFLevel4Page::CardTextureName(deck.GetCurrentCardsDeckId(), cards[n % 5]));
        });
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
}

} // namespace

// None of the benchmark functions loops over its state itself; RunPaired is handed the state to do
// that. Manual time makes the library use the time reported to it instead of its own clock, which
// would count both sides together.
BENCHMARK(Forward)->Name(FORWARD_NAME)->UseManualTime();
BENCHMARK(PageChangeStep)->Name(PROGRESS_NAME)->UseManualTime();
BENCHMARK(SchoolUpdate)->Name(SCHOOL_NAME)->UseManualTime();
BENCHMARK(RecordsUpdate)->Name(RECORDS_NAME)->UseManualTime();
BENCHMARK(RoyalFlushUpdate)->Name(ROYAL_NAME)->UseManualTime();

// Setup shared by the benchmarks comes first: the creator for SStage, then the achievements and
// hall of fame types, which must be registered before pages are created from their definitions.
int main(int argc, char** argv)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // A creator that is already installed is kept.
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    ktvclienttest::gamelab::RegisterAchievementsTypes();
    ktvclienttest::gamelab::RegisterHoFTypes();
    // Pairs each name with the highest ratio aimed at; a new benchmark needs an entry here as well
    // as its registration above.
    return ktvbench::RunAndReport(argc, argv, {{FORWARD_NAME, 1.5}, {PROGRESS_NAME, 2.0}, {SCHOOL_NAME, 2.0},
                                                 {RECORDS_NAME, 1.5}, {ROYAL_NAME, 1.5}});
}
