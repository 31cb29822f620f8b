// The promotions window's jackpot pages on their hot paths against bare baselines in the same run: the launch
// promotion's time-based update and the high hand page's clock tick (each every 250 ms while shown) against one
// snprintf of "%02d%02d%02d" and six SetDigit calls on the same cells (goal 1.5x each); the launch promotion's list
// of 30 jackpot games against a bare sort of 30 (queue, buy-in) pairs and 30 FormatStringWithTags (goal 3x).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBHighHandPromoTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/ui/promotions/pages/CHighHandPromoViewPages.h"
#include "pokerlib/ui/promotions/zentrixpromo/CZentrixLaunchPromoViewPages.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/text/KtvStringUtils.h"

namespace {

// The fixed clock reading that the periods in these benchmarks are built around; the high hand
// JSON spells out its period end as 1800007384, which is NOW + 7384, so changing this means
// changing that text too.
constexpr int64_t NOW = 1'800'000'000;
// Sets the number of queues, of rounds and of zlItem rows in the layout, which have to agree.
constexpr int GAMES = 30;

CKtvVariant Json(const std::string& strText)
{
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

// The creator hangs on the CBoss singleton and so outlives each benchmark. It is made and the cell
// type registered only when missing, which lets every SBench call this again. The registration has
// to come before any layout with a "digitaldigitcell" is built.
libzarn::CDisplayObjectsCreator* Creator()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    libzarn::CDisplayObjectsCreator* pCreator = pBoss->GetDisplayObjectsCreator();
    if (!pCreator->IsObjectRegisteredByType("digitaldigitcell"))
        pCreator->Register("digitaldigitcell", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    return pCreator;
}

// The fragment starts with a comma, so it can only follow an earlier child in a JSON array. The
// ids run from prefix0 to prefix5, the same ones FindCells asks for.
std::string Cells(const std::string& strPrefix)
{
    std::string strCells;
    for (int n = 0; n < 6; ++n)
        strCells += R"(, {"type": "digitaldigitcell", "id": ")" + strPrefix + std::to_string(n) + R"("})";
    return strCells;
}

// Call this only once the page has put its layout on the stage. The result keeps the order of the
// ids, so entry n is the cell for character n; an object that is absent or of another type leaves
// a null pointer in its place.
std::vector<std::shared_ptr<ktvpokerlib::CDigitalDigitCell>> FindCells(libzarn::CStage& stage, const std::string& strPrefix)
{
    std::vector<std::shared_ptr<ktvpokerlib::CDigitalDigitCell>> vecCells;
    for (int n = 0; n < 6; ++n)
        vecCells.push_back(std::dynamic_pointer_cast<ktvpokerlib::CDigitalDigitCell>(
            stage.GetDisplayObjectPtr(strPrefix + std::to_string(n))));
    return vecCells;
}

// The bare clock: one text for the seconds left, one character per cell.
void BareClock(int64_t nLeft, const std::vector<std::shared_ptr<ktvpokerlib::CDigitalDigitCell>>& vecCells)
{
    // With 7384 seconds left this gives 2 hours, 3 minutes and 4 seconds, so "020304". The loop
    // below relies on exactly six digits, which holds as long as the hours stay below 100 and the
    // time left is not negative.
    char szText[16];
    std::snprintf(szText, sizeof(szText), "%02d%02d%02d", static_cast<int>(nLeft / 3600),
                  static_cast<int>(nLeft % 3600 / 60), static_cast<int>(nLeft % 60));
    // SetDigit receives the character itself, '0' to '9', not its numeric value.
    for (int n = 0; n < 6; ++n)
        vecCells[static_cast<size_t>(n)]->SetDigit(szText[n], false);
}

// Answers round look-ups by using the queue id as an index into vecRounds, so rounds must be
// pushed in the order of their queue ids, starting from 0.
class CLaunchItem : public ktvpokertest::CFakeZentrixPromoItem {
public:
    DataPtr GetPromotionDataBySngId(uint32_t nQueueId) override
    {
        // An id beyond the last round gives null, as does every id while the vector is empty.
        return nQueueId < vecRounds.size() ? vecRounds[nQueueId] : nullptr;
    }
    std::vector<std::shared_ptr<ktvpokerlib::SZentrixLaunchPromoJackpotHitData>> vecRounds;
};

// Serves two real tables, which the benchmarks fill through Update, so the pages read their
// records through the same interface query as any other database user.
class CBenchDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // Each table is cast to its interface before it goes into the void pointer, because the caller
    // can only turn it back into that interface type. For any other id the result is false and
    // ppTable stays untouched.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBSNGQueuesTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBSNGQueuesTable*>(&queues);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBHighHandPromoTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBHighHandPromoTable*>(&highHand);
            return true;
        }
        return false;
    }
    ktvpokerlib::CKtvPokerDBSNGQueuesTable queues;
    // The table is given the database that owns it, so it must not be used apart from this object.
    ktvpokerlib::CKtvPokerDBHighHandPromoTable highHand{this};
};

// A stage with the pages' container, the launch item, its helper and the database, for one benchmark.
struct SBench {
    SBench()
    {
        // The cell type has to be known before a page builds its digits, so this comes first; the
        // same creator then builds the "pages" group that each page is created in.
        Creator();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        spStage->AddChild(Creator()->CreateDisplayObjectFromDefWithChildren(Json(R"({"type": "group", "id": "pages"})")),
                          true);
        helper.pZentrix = &item;
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
        // The query captures this and hands out the address of helper, so it may only be used
        // while the bench lives; the destructor resets the factory for that reason.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&helper);
            return true;
        });
    }
    ~SBench()
    {
        // The destructor's body runs before the members are destroyed, so the factory is reset
        // while the database, formatter and helper still exist. Putting the clock back to 0 keeps
        // NOW from carrying over into whatever runs next.
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }

    // Declared before the stage because the stage is constructed with its address; members are
    // destroyed in reverse order, so the window also goes after spStage.
    ktvtest::CRecordingWindow window{libzarn::TSize<int>(320, 240)};
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    std::shared_ptr<CBenchDatabase> spDatabase = std::make_shared<CBenchDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    ktvpokertest::CFakeMultiplierPromotionsHelper helper;
    CLaunchItem item;
    ktvpokertest::CStubPromotionProviderItem stub;
};

// Builds the definition with nRows list rows: 0 leaves just the timer parts, 30 adds zlItem0 to
// zlItem29. The indices in itemChildrenPatterns must match the order of the five children in each
// row, so "textDesc" at 2 is the first text and "selectIndicator" at 4 the group. Rows and cells
// both begin with a comma and therefore come after the fixed children.
std::string LaunchLayout(int nRows)
{
    std::string strRows;
    for (int n = 0; n < nRows; ++n)
        strRows += R"(, {"type": "group", "id": "zlItem)" + std::to_string(n) +
                   R"(", "children": [{"type": "quad"}, {"type": "quad"}, {"type": "text"}, {"type": "text"},
                   {"type": "group"}]})";
    return R"({"type": "group", "id": "zl", "tag": {"itemChildrenPatterns": {"touchItem": "0", "widget": "1",
        "textDesc": "2", "textValue": "3", "selectIndicator": "4"}}, "children": [
        {"type": "group", "id": "zlTimeBasedContainer"}, {"type": "group", "id": "zlTimeBasedHourDigitsContainer"},
        {"type": "group", "id": "zlTimeBasedPhaseInfoContainer"}, {"type": "text", "id": "zlTimeBasedTimerText"})" +
           Cells("zlTimeBasedDigit") + strRows + "]}";
}

void BM_LaunchTimeBasedUpdate(benchmark::State& state)
{
    SBench bench;
    bench.item.bTimeBased = true;
    bench.item.spTimeBased = std::make_shared<ktvpokerlib::SZentrixLaunchPromoJackpotHitData>();
    bench.item.spTimeBased->m_bActive = true;
    // The clock below moves at most 6999 seconds past NOW, so the time left stays between 385 and
    // 7384 and the round never runs out during the measurement.
    bench.item.spTimeBased->m_ullEndingTime = NOW + 7384;
    CKtvVariant definitions;
    definitions.AddToMap("defZentrixPromoViewLandscape", Json(LaunchLayout(0)));
    CKtvObject object(&definitions.AsMap());
    ktvpokerlib::CZentrixLaunchPromoViewPages page;
    // Show is only tried when Create succeeded. Either failure ends the benchmark here, since
    // timing a page that is not shown would say nothing about its update.
    if (!page.Create(&bench.stub, bench.spStage->GetDisplayObjectPtr("pages"), &object) || !page.Show(true)) {
        state.SkipWithError("the page does not show");
        return;
    }
    // Taken after Show, so the baseline writes to the very cells that the page updates.
    const auto vecCells = FindCells(*bench.spStage, "zlTimeBasedDigit");
    int64_t nTick = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            // Both sides advance the same counter, so each call sees another second than the call
            // before it, whichever side made that one, and the digits really change.
            ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + (++nTick % 7000));
            page.UpdateViewDataForTimeBasedJP(false);
        },
        [&] {
            ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + (++nTick % 7000));
            // nTick was already advanced on the line above, so the text matches the clock just
            // set: a tick of 1 leaves 7383 seconds and gives "020303".
            BareClock(7384 - nTick % 7000, vecCells);
        });
    page.Show(false);
}
// With manual time the library reports the durations handed to it for each iteration instead of
// timing the whole loop, which here runs both sides.
BENCHMARK(BM_LaunchTimeBasedUpdate)->UseManualTime();

void BM_HighHandTick(benchmark::State& state)
{
    SBench bench;
    // The period starts 10000 seconds before NOW and ends 7384 after it, so the clock stays inside
    // it for every tick, with the same range of time left as in the launch benchmark.
    bench.spDatabase->highHand.Update(
        Json(R"({"campaignType":"texasHighHand","periodStart":1799990000,"periodEnd":1800007384})"));
    CKtvVariant definitions;
    // The two groups come first so that the leading comma from Cells falls between children.
    definitions.AddToMap("defHighHandPromoViewLandscape",
                         Json(R"({"type": "group", "id": "hh", "children": [{"type": "group", "id": "hhContainerPhaseActive"},
                             {"type": "group", "id": "hhTimeToFinishHourDigitsContainer"})" +
                              Cells("hhTimeToFinishDigit") + "]}"));
    CKtvObject object(&definitions.AsMap());
    ktvpokerlib::CHighHandPromoViewPages page;
    if (!page.Create(&bench.stub, bench.spStage->GetDisplayObjectPtr("pages"), &object) || !page.Show(true)) {
        state.SkipWithError("the page does not show");
        return;
    }
    const auto vecCells = FindCells(*bench.spStage, "hhTimeToFinishDigit");
    int64_t nTick = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            // The counter wraps at 7000, before the period's end, and is shared with the baseline
            // just as in BM_LaunchTimeBasedUpdate.
            ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + (++nTick % 7000));
            page.UpdateTimeDigits(true);
        },
        [&] {
            ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + (++nTick % 7000));
            BareClock(7384 - nTick % 7000, vecCells);
        });
    page.Show(false);
}
BENCHMARK(BM_HighHandTick)->UseManualTime();

void BM_LaunchNormalList(benchmark::State& state)
{
    SBench bench;
    // n serves as queue id, template id and position in vecRounds at once; CLaunchItem's look-up
    // depends on the three being equal.
    for (int n = 0; n < GAMES; ++n) {
        // Buy-ins cycle through 100 to 500, so six games share each value and ordering by buy-in
        // alone would leave ties.
        const std::string strQueue = R"({"sngid":)" + std::to_string(n) + R"(,"rules":{"type":"JPSNG","game":"HoldEm",
            "buyIn":)" + std::to_string(100 * (1 + n % 5)) + R"(,"tournamentTags":["zentrix"]}})";
        {
            // The table is updated inside a database thread scope, and the inner block ends that
            // scope before the round data is built.
            const ktvpokerlib::CKtvPokerDBThread::CScope scope;
            bench.spDatabase->queues.Update(Json(strQueue), "rules");
        }
        auto spRound = std::make_shared<ktvpokerlib::SZentrixLaunchPromoJackpotHitData>();
        spRound->m_iTemplateId = n;
        spRound->m_uEntryCount = 3;
        // Every third game, ten in all, has as many hits as entries (3 of 3); the other twenty
        // have 1 of 3. Together with the single active round at n of 7 this gives the list a mix
        // of states.
        spRound->m_uHitCount = n % 3 == 0 ? 3 : 1;
        spRound->m_uMaxRounds = 10;
        spRound->m_uGuaranteedMultiplier = 10;
        spRound->m_bActive = n == 7;
        bench.item.vecRounds.push_back(spRound);
        bench.item.vecAccepted.push_back(static_cast<uint32_t>(n));
    }
    CKtvVariant definitions;
    definitions.AddToMap("defZentrixPromoViewLandscape", Json(LaunchLayout(GAMES)));
    CKtvObject object(&definitions.AsMap());
    ktvpokerlib::CZentrixLaunchPromoViewPages page;
    if (!page.Create(&bench.stub, bench.spStage->GetDisplayObjectPtr("pages"), &object) || !page.Show(true)) {
        state.SkipWithError("the page does not show");
        return;
    }
    // The ids run down from 30 to 1, so within one buy-in the pairs start in the wrong order and
    // the sort has to move them: (30, 100) comes first here, but (5, 100) comes first once sorted.
    std::vector<std::pair<int32_t, int64_t>> vecPairs;
    for (int n = 0; n < GAMES; ++n)
        vecPairs.emplace_back(GAMES - n, 100 * (1 + n % 5));
    ktvbench::RunPaired(
        state, [&] { page.UpdateViewData(); },
        [&] {
            // Sorting works on a fresh copy each time; sorting vecPairs itself would leave an
            // already ordered input for every later run.
            std::vector<std::pair<int32_t, int64_t>> vecSorted = vecPairs;
            std::sort(vecSorted.begin(), vecSorted.end(),
                      [](const auto& a, const auto& b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
            // The lengths are summed and passed to DoNotOptimize so that the compiler cannot drop
            // the formatting as unused.
            size_t nLength = 0;
            for (const auto& [nId, nBuyIn] : vecSorted) {
                const std::string strBuyIn = std::to_string(nBuyIn);
                const std::string strId = std::to_string(nId);
                nLength += FormatStringWithTags("Jackpot {0} now: {1} games left", strBuyIn.c_str(), strId.c_str()).size();
            }
            benchmark::DoNotOptimize(nLength);
        });
    page.Show(false);
}
BENCHMARK(BM_LaunchNormalList)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // The names must equal those of the functions registered with BENCHMARK, because that is what
    // the results are listed under; the numbers are the highest ratios aimed for.
    return ktvbench::RunAndReport(argc, argv,
                                  {{"BM_LaunchTimeBasedUpdate", 1.5}, {"BM_HighHandTick", 1.5}, {"BM_LaunchNormalList", 3.0}});
}
