// The hands list's hot paths against bare baselines in one run: a 500-hand page parsed and filled against parsing
// its bytes alone, a refresh merge of 100 hands into 5,000 against inserting them into a sorted vector by hand, the
// sort of 5,000 hands by pot against std::stable_sort, and a recycled row filled against the same texts and
// textures set on the row's objects directly.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/history/CLobbyHistoryPageHandsListDataProvider.h"
#include "client/tests/lobby/history/support/CHandsListTestRig.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using Provider = CLobbyHistoryPageHandsListDataProvider;
using Record = Provider::SHandHistoryRecord;

constexpr const char* PAGE_NAME = "handhistory_page_500";
constexpr const char* MERGE_NAME = "handhistory_refresh_merge_100_into_5000";
constexpr const char* SORT_NAME = "handhistory_sort_5000_by_pot";
constexpr const char* ROW_NAME = "handhistory_recycled_row";

constexpr const char* DEFINITIONS = R"({"hhItemLandscape": {"type": "group", "width": 400, "height": 40, "children": [
    {"type": "quad", "width": 400, "height": 40}, {"type": "text", "width": 80, "height": 40},
    {"type": "group", "width": 120, "height": 40, "children": [{"type": "image", "width": 30, "height": 40},
        {"type": "image", "width": 30, "height": 40}, {"type": "image", "width": 30, "height": 40},
        {"type": "image", "width": 30, "height": 40}]},
    {"type": "text", "width": 80, "height": 40}, {"type": "text", "width": 80, "height": 40}]},
    "hhItemPortrait": {"type": "group"},
    "hhDataProviderConfig": {"childrenPatterns": {"landscape": {"rowSelection": "0", "timeText": "1",
        "cardsContainer": "2", "potText": "3", "winningsText": "4"}}}})";

std::string Hand(uint64_t uId, int64_t nPot)
{
    return "[" + std::to_string(uId) + ",150," + std::to_string(1700000000 + uId) + "," + std::to_string(nPot) +
           ",0,7,\"bench-table\",\"AhKdQsJc\",100]";
}

std::string Page(uint64_t uFirst, uint64_t uStep, size_t nCount)
{
    std::string str = R"({"status": "ok", "hands": [)";
    for (size_t i = 0; i < nCount; ++i)
        str += (i ? "," : "") + Hand(uFirst - i * uStep, static_cast<int64_t>((i * 7919) % 1000));
    return str + R"(], "refs": {"7": "Holdem"}})";
}

CKtvVariant ParseBytes(const std::string& str)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(str.data(), static_cast<int>(str.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

struct SFixture {
    SFixture() : provider(&rig.m_owner)
    {
        CKtvObject defs = KtvJsonParse(DEFINITIONS);
        provider.Initialize(&defs, "hh");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    }
    void Load(const std::string& strPage)
    {
        rig.Listener().SetResponse(strPage);
        provider.OnHttpOperationCompleted(&rig.Listener(), 200);
    }
    handhistorytest::CHandsListRig rig;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    Provider provider;
};

void PageParsedAndFilled(benchmark::State& state)
{
    SFixture fixture;
    const std::string strPage = Page(100000, 1, 500);
    ktvbench::RunPaired(
        state, [&] { fixture.Load(strPage); }, [&] { benchmark::DoNotOptimize(ParseBytes(strPage)); },
        [&] { fixture.provider.ClearCachedData(); });
}

void RefreshMerge(benchmark::State& state)
{
    SFixture fixture;
    const std::string strHeld = Page(20000, 4, 5000);
    const std::string strNew = Page(19998, 8, 100);
    CKtvVariant today;
    today.AddToMap("selectedDate", static_cast<unsigned long long>(Provider::GetTodayStart()));
    std::vector<Record*> vecSorted;
    std::vector<std::unique_ptr<Record>> vecOwned;
    auto fnRefill = [&] {
        fixture.provider.ClearCachedData();
        fixture.provider.RequestData(today);
        fixture.Load(strHeld);
        fixture.provider.RequestData(today);
        vecOwned.clear();
        vecSorted.clear();
        for (const Record* pRecord : fixture.provider.GetHeldRecords()) {
            vecOwned.push_back(std::make_unique<Record>(*pRecord));
            vecSorted.push_back(vecOwned.back().get());
        }
    };
    fnRefill();
    ktvbench::RunPaired(
        state, [&] { fixture.Load(strNew); },
        [&] {
            const CKtvVariant answer = ParseBytes(strNew);
            for (const auto& spEntry : answer.GetFromMap("hands")->AsVector()) {
                auto upRecord = std::make_unique<Record>();
                upRecord->Fill(*spEntry);
                const auto it = std::lower_bound(vecSorted.begin(), vecSorted.end(), upRecord->m_uHandId,
                                                 [](const Record* p, uint64_t u) { return p->m_uHandId > u; });
                if (it != vecSorted.end() && (*it)->m_uHandId == upRecord->m_uHandId)
                    continue;
                vecSorted.insert(it, upRecord.get());
                vecOwned.push_back(std::move(upRecord));
            }
        },
        fnRefill);
}

void SortByPot(benchmark::State& state)
{
    SFixture fixture;
    fixture.Load(Page(100000, 1, 5000));
    fixture.provider.SetSortParameters(1, false);
    std::vector<Record*> vecBase;
    for (const Record* pRecord : fixture.provider.GetHeldRecords())
        vecBase.push_back(const_cast<Record*>(pRecord));
    std::mt19937 random(156);
    std::vector<Record*> vecSubject, vecBare;
    auto fnShuffle = [&] {
        std::shuffle(vecBase.begin(), vecBase.end(), random);
        vecSubject = vecBase;
        vecBare = vecBase;
    };
    fnShuffle();
    ktvbench::RunPaired(
        state, [&] { fixture.provider.SortRecords(vecSubject); },
        [&] {
            std::stable_sort(vecBare.begin(), vecBare.end(),
                             [](const Record* a, const Record* b) { return a->m_nTotalPot > b->m_nTotalPot; });
        },
        fnShuffle);
}

void RecycledRow(benchmark::State& state)
{
    SFixture fixture;
    fixture.Load(Page(100000, 1, 50));
    std::shared_ptr<libzarn::IDisplayObject> spRow = fixture.provider.GetDisplayObject(0, nullptr);
    std::shared_ptr<libzarn::IDisplayObject> spBare = fixture.provider.GetDisplayObject(1, nullptr);
    auto* pTime = static_cast<libzarn::CTextField*>(spBare->GetChildAt(1).get());
    auto* pPot = static_cast<libzarn::CTextField*>(spBare->GetChildAt(3).get());
    auto* pWin = static_cast<libzarn::CTextField*>(spBare->GetChildAt(4).get());
    std::vector<libzarn::CImage*> vecCards;
    for (int i = 0; i < 4; ++i)
        vecCards.push_back(static_cast<libzarn::CImage*>(spBare->GetChildAt(2)->GetChildAt(i).get()));
    int nPosition = 0;
    int nBarePosition = 0;
    ktvbench::RunPaired(
        state, [&] { fixture.provider.GetDisplayObject(nPosition = (nPosition + 1) % 50, spRow); },
        [&] {
            // The same hands in the same turn, so that both set texts that change.
            const Record* pRecord = fixture.provider.GetHandRecordData(nBarePosition = (nBarePosition + 1) % 50);
            spBare->GetChildAt(0)->SetColor(libzarn::SColor(0xFF222222u));
            pTime->SetText(ktvpokerlib::CDateTimeUtil::FormatTimestamp(static_cast<int64_t>(pRecord->m_uTime),
                                                                       "%H:%M:%S", true, false, true));
            pPot->SetText(fixture.spFormatter->FormatCredits(pRecord->m_nTotalPot, libzarn::ELIBZARNELOFORMATAMOUNT(1)));
            pWin->SetText(fixture.spFormatter->FormatCredits(pRecord->m_nWinnings, libzarn::ELIBZARNELOFORMATAMOUNT(1)));
            for (size_t i = 0; i < vecCards.size(); ++i) {
                vecCards[i]->SetTexture(std::string(Provider::GetCardTextureName("", pRecord->m_vecCards[i]).c_str()));
                vecCards[i]->SetVisible(true);
            }
        });
}

} // namespace

BENCHMARK(PageParsedAndFilled)->Name(PAGE_NAME)->UseManualTime();
BENCHMARK(RefreshMerge)->Name(MERGE_NAME)->UseManualTime();
BENCHMARK(SortByPot)->Name(SORT_NAME)->UseManualTime();
BENCHMARK(RecycledRow)->Name(ROW_NAME)->UseManualTime();

int main(int argc, char** argv)
{
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    return ktvbench::RunAndReport(argc, argv, {{PAGE_NAME, 1.5}, {MERGE_NAME, 2.0}, {SORT_NAME, 1.1}, {ROW_NAME, 1.3}});
}
