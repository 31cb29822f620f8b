// The hands list's hot paths against bare baselines in one run: a 500-hand page parsed and filled against parsing
// its bytes alone, a refresh merge of 100 hands into 5,000 against inserting them into a sorted vector by hand, the
// sort of 5,000 hands by pot against std::stable_sort, and a recycled row filled against the same texts and
// textures set on the row's objects directly. The hand-history tab's details answer with a 64 KB hand text, taken
// and shown, against parsing it and setting the text alone; and 50 download-progress messages over a 200-request
// list against a bare walk of the shown items that sets their bars.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/history/CLobbyHistoryPageDownloadRequestsListDataProvider.h"
#include "client/lobby/history/CLobbyHistoryPageHandsListDataProvider.h"
#include "client/lobby/history/CLobbyHistoryViewPageBase.h"
#include "client/lobby/history/CLobbyHistoryViewPageDownloadRequestsTabView.h"
#include "client/lobby/history/CLobbyHistoryViewPageHandHistoryTabView.h"
#include "client/tests/lobby/history/support/CHandHistoryTabDefinitions.h"
#include "client/tests/lobby/history/support/CHandsListTestRig.h"
#include "client/tests/lobby/history/support/CHistoryTabsTestRig.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IProgressBar.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/CEditBox.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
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

// Each name is used twice, once where its benchmark is registered and once in main's table of
// ratios. Sharing one constant keeps the two spellings the same when a name changes.
constexpr const char* PAGE_NAME = "handhistory_page_500";
constexpr const char* MERGE_NAME = "handhistory_refresh_merge_100_into_5000";
constexpr const char* SORT_NAME = "handhistory_sort_5000_by_pot";
constexpr const char* ROW_NAME = "handhistory_recycled_row";
constexpr const char* DETAILS_NAME = "handhistory_details_64k_shown";
constexpr const char* PROGRESS_NAME = "handhistory_downloads_50_progress_over_200";

// The keys start with "hh", the prefix SFixture passes to Initialize. The childrenPatterns values
// are child positions in the landscape row: 0 is the quad, 1 the time text, 2 the group of four
// images, 3 and 4 the pot and winnings texts. RecycledRow reaches the same children by number, so
// reordering them here means changing the numbers there too.
constexpr const char* DEFINITIONS = R"({"hhItemLandscape": {"type": "group", "width": 400, "height": 40, "children": [
    {"type": "quad", "width": 400, "height": 40}, {"type": "text", "width": 80, "height": 40},
    {"type": "group", "width": 120, "height": 40, "children": [{"type": "image", "width": 30, "height": 40},
        {"type": "image", "width": 30, "height": 40}, {"type": "image", "width": 30, "height": 40},
        {"type": "image", "width": 30, "height": 40}]},
    {"type": "text", "width": 80, "height": 40}, {"type": "text", "width": 80, "height": 40}]},
    "hhItemPortrait": {"type": "group"},
    "hhDataProviderConfig": {"childrenPatterns": {"landscape": {"rowSelection": "0", "timeText": "1",
        "cardsContainer": "2", "potText": "3", "winningsText": "4"}}}})";

// Builds one hand as a positional JSON array, so the order of the fields matters. Hand(19996, 919)
// gives [19996,150,1700019996,919,0,7,"bench-table","AhKdQsJc",100]: the time grows with the id,
// and the 7 is the key that Page resolves in its refs map.
std::string Hand(uint64_t uId, int64_t nPot)
{
    return "[" + std::to_string(uId) + ",150," + std::to_string(1700000000 + uId) + "," + std::to_string(nPot) +
           ",0,7,\"bench-table\",\"AhKdQsJc\",100]";
}

// Ids run downwards from uFirst in steps of uStep. They are unsigned, so uFirst must be at least
// (nCount - 1) * uStep or they wrap round; Page(20000, 4, 5000) ends at 20000 - 19996 = 4.
std::string Page(uint64_t uFirst, uint64_t uStep, size_t nCount)
{
    std::string str = R"({"status": "ok", "hands": [)";
    // The pots look scattered but are the same in every run: hands 0, 1 and 2 get 0, 919 and 838.
    // As 7919 shares no factor with 1000, a pot value comes back only after 1000 hands, so a
    // 5,000-hand page holds each of the 1000 values five times.
    for (size_t i = 0; i < nCount; ++i)
        str += (i ? "," : "") + Hand(uFirst - i * uStep, static_cast<int64_t>((i * 7919) % 1000));
    return str + R"(], "refs": {"7": "Holdem"}})";
}

// The parser reads straight from the string's own buffer, so str has to stay alive and unchanged
// until ParseJson returns. The two empty arguments leave it with nothing but the bytes to work on,
// which makes this the bare cost of parsing.
CKtvVariant ParseBytes(const std::string& str)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(str.data(), static_cast<int>(str.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// Member order matters: the provider is constructed with a pointer to the rig's owner, so rig is
// declared first and is destroyed last. The formatter is a member too because RecycledRow formats
// its bare texts with the same object that is installed in the application factory.
struct SFixture {
    SFixture() : provider(&rig.m_owner)
    {
        CKtvObject defs = KtvJsonParse(DEFINITIONS);
        provider.Initialize(&defs, "hh");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    }
    // Feeds a page through the provider's own completion handler, with the answer placed in the
    // rig's listener first and a status of 200 reported after. It all happens within the call,
    // with no network or waiting in the measured time.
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
    // The three callbacks are the subject, the bare work and the reset. The reset drops the held
    // hands, because a second load of the same 500 ids would otherwise meet its own records
    // instead of filling an empty list.
    ktvbench::RunPaired(
        state, [&] { fixture.Load(strPage); }, [&] { benchmark::DoNotOptimize(ParseBytes(strPage)); },
        [&] { fixture.provider.ClearCachedData(); });
}

void RefreshMerge(benchmark::State& state)
{
    SFixture fixture;
    // Held ids are the multiples of 4 from 20000 down to 4. The new ones run from 19998 down to
    // 19206 in steps of 8 and leave a remainder of 2, so no id is in both pages and all 100 hands
    // are real insertions. They land near the front: 199 held ids are greater than 19206.
    const std::string strHeld = Page(20000, 4, 5000);
    const std::string strNew = Page(19998, 8, 100);
    CKtvVariant today;
    today.AddToMap("selectedDate", static_cast<unsigned long long>(Provider::GetTodayStart()));
    std::vector<Record*> vecSorted;
    std::vector<std::unique_ptr<Record>> vecOwned;
    // Puts both sides back to 5,000 held hands. The provider is cleared, asked for today, given
    // the held page and asked for today again, so that the page loaded in the timed part follows a
    // request of its own. The bare side gets deep copies of the records, which keeps its
    // insertions and lifetimes apart from the provider's.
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
    // The first timed load needs the held hands in place already, so the refill is also run once
    // by hand before the pairs start.
    fnRefill();
    ktvbench::RunPaired(
        state, [&] { fixture.Load(strNew); },
        [&] {
            const CKtvVariant answer = ParseBytes(strNew);
            for (const auto& spEntry : answer.GetFromMap("hands")->AsVector()) {
                auto upRecord = std::make_unique<Record>();
                upRecord->Fill(*spEntry);
                // The vector is sorted by id from high to low, so the comparison is turned round
                // and the search stops at the first id that is not greater than the new one. For
                // 19998 that is 19996, at index 1, and the hand goes in between 20000 and 19996.
                const auto it = std::lower_bound(vecSorted.begin(), vecSorted.end(), upRecord->m_uHandId,
                                                 [](const Record* p, uint64_t u) { return p->m_uHandId > u; });
                // A hand whose id is already held is dropped here, and its record is freed with
                // upRecord at the end of the turn.
                if (it != vecSorted.end() && (*it)->m_uHandId == upRecord->m_uHandId)
                    continue;
                // The raw pointer is stored before the move, since upRecord is null afterwards. It
                // stays valid when vecOwned grows, because only the unique_ptr is moved and not
                // the record it points to.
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
    // These parameters have to give the order of the bare comparator below, largest pot first, or
    // the two sides would be sorting by different rules.
    fixture.provider.SetSortParameters(1, false);
    std::vector<Record*> vecBase;
    for (const Record* pRecord : fixture.provider.GetHeldRecords())
        vecBase.push_back(const_cast<Record*>(pRecord));
    // The fixed seed gives the same series of shuffles in each run of the function, so results can
    // be compared between runs.
    std::mt19937 random(156);
    std::vector<Record*> vecSubject, vecBare;
    // Both sides sort in place, so both are handed the same fresh shuffle each time. Without it a
    // later sort would get input that is already in order, which costs a different amount of work.
    auto fnShuffle = [&] {
        std::shuffle(vecBase.begin(), vecBase.end(), random);
        vecSubject = vecBase;
        vecBare = vecBase;
    };
    fnShuffle();
    ktvbench::RunPaired(
        state, [&] { fixture.provider.SortRecords(vecSubject); },
        [&] {
            // Each pot value occurs five times among the 5,000 hands, so ties are common, and the
            // stable sort leaves tied hands in their shuffled order.
            std::stable_sort(vecBare.begin(), vecBare.end(),
                             [](const Record* a, const Record* b) { return a->m_nTotalPot > b->m_nTotalPot; });
        },
        fnShuffle);
}

void RecycledRow(benchmark::State& state)
{
    SFixture fixture;
    fixture.Load(Page(100000, 1, 50));
    // Passing no row makes the provider build one. Two are built so that each side has its own:
    // spRow is handed back for recycling in the timed call, while spBare is filled by hand.
    std::shared_ptr<libzarn::IDisplayObject> spRow = fixture.provider.GetDisplayObject(0, nullptr);
    std::shared_ptr<libzarn::IDisplayObject> spBare = fixture.provider.GetDisplayObject(1, nullptr);
    // The casts are unchecked and rest on the child types in DEFINITIONS: texts at 1, 3 and 4, and
    // images inside the group at 2. A changed type there would still compile here.
    auto* pTime = static_cast<libzarn::CTextField*>(spBare->GetChildAt(1).get());
    auto* pPot = static_cast<libzarn::CTextField*>(spBare->GetChildAt(3).get());
    auto* pWin = static_cast<libzarn::CTextField*>(spBare->GetChildAt(4).get());
    std::vector<libzarn::CImage*> vecCards;
    for (int i = 0; i < 4; ++i)
        vecCards.push_back(static_cast<libzarn::CImage*>(spBare->GetChildAt(2)->GetChildAt(i).get()));
    // Both counters start at 0 and step before use, so they visit 1, 2 and so on up to 49 and then
    // 0, within the 50 hands loaded above. No reset is needed, as each fill overwrites the one
    // before.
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
            // One card is read for each of the four images, so Hand must go on supplying four
            // cards. "AhKdQsJc" holds exactly four, at two characters each.
            for (size_t i = 0; i < vecCards.size(); ++i) {
                vecCards[i]->SetTexture(std::string(Provider::GetCardTextureName("", pRecord->m_vecCards[i]).c_str()));
                vecCards[i]->SetVisible(true);
            }
        });
}

void DetailsShown(benchmark::State& state)
{
    handhistorytest::CHistoryTabsRig rig;
    CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(handhistorytest::HandHistoryTabDefinitions(false, 1));
    ktvpokertest::CViewHarnessModule harness;
    harness.Build(R"({"type": "group", "id": "hh157Host", "width": 400, "height": 400})");
    CLobbyHistoryViewPageBase page;
    CKtvVariant creation;
    // The prefixes tell the page which definitions to use for its parts, so they are set before
    // Create builds it. The ids looked up later, such as hh157TabHandIdInput, start with the tab's
    // prefix given here.
    creation.AddToMap("pageContainerDefPrefix", "hh157Page");
    creation.AddToMap("handHistoryContainerDefPrefix", "hh157Tab");
    creation.AddToMap("handsListDataProviderPrefix", "hh157List");
    page.SetCreationParams(creation);
    page.Create(harness.Find("hh157Host"), &definitions);
    page.Show(true);
    std::string strText;
    for (int nLine = 0; strText.size() < 64 * 1024; ++nLine)
        strText += "Seat " + std::to_string(nLine % 9 + 1) + ": player" + std::to_string(nLine) + " raises 120 to 360\\n";
    const std::string strAnswer = R"({"status": "ok", "hid": 77, "hcards": "AhKd", "stime": 1700000000, "totalpot": 500,
        "startstack": 100, "endstack": 350, "hh": ")" + strText + R"("})";
    auto* pInput = static_cast<libzarn::CEditBox*>(harness.Find("hh157TabHandIdInput").get());
    auto spBareText = std::dynamic_pointer_cast<libzarn::CTextField>(
        harness.Build(R"({"type": "text", "width": 400, "height": 300})"));
    // The answer's bytes are in the listener before it reports, as the worker leaves them.
    auto fnSearch = [&] {
        // Runs a search as a user would, with the id typed first and the search button's message
        // sent after. The id matches the hid in the answer. The timed call takes the completion
        // this leaves pending, so one search is needed before each of them, including the first.
        pInput->SetText("77");
        page.OnMessage(harness.Find("hh157TabFilterButtonHandIdSearch").get(), 514, CKtvVariant());
        rig.Listener().SetResponse(strAnswer);
    };
    fnSearch();
    ktvbench::RunPaired(
        state, [&] { rig.Listener().TakeCompletion()(&rig.Listener(), 200); },
        [&] {
            const CKtvVariant answer = ParseBytes(strAnswer);
            spBareText->SetText(answer.GetFromMap("hh")->AsString());
        },
        fnSearch);
}

void DownloadProgress(benchmark::State& state)
{
    // The service is declared before the rig that gets a pointer to it, and so outlives it. The
    // records and progress entries added below are what the provider and the bare walk both read.
    handhistorytest::CFakeExportService service;
    handhistorytest::CHistoryTabsRig rig(&service);
    ktvpokertest::CViewHarnessModule harness;
    CLobbyHistoryViewPageDownloadRequestsTabView tab(nullptr);
    auto spProvider = std::make_shared<CLobbyHistoryPageDownloadRequestsListDataProvider>(&tab);
    CKtvObject defs = KtvJsonParse(R"({"bnDataProviderConfig": {"childrenPatterns": {"dateText": "0",
        "downloadButton": "1", "downloadProgressBar": "2"}}, "bnItemLandscape": {"type": "group", "width": 400,
        "height": 40, "children": [{"type": "text", "width": 100, "height": 20}, {"type": "group", "width": 20,
        "height": 20}, {"type": "progressbar", "width": 100, "height": 6}]}})");
    spProvider->Initialize(&defs, "bn");
    // Ids run from 1 to 200, with each record's id also the key of its progress entry. The totals
    // are all 1000, so the ratio computed in the bare walk never divides by zero.
    for (int32_t i = 1; i <= 200; ++i) {
        ktvpokerlib::IKtvPokerHandHistoryExportService::SDownloadRequestRecord record;
        record.m_iId = i;
        record.m_strStatus = "ready";
        record.m_strFileUrl = "https://files.test/export.zip";
        service.m_vecRecords.push_back(record);
        service.m_mapProgress[i] = {i, 1000};
    }
    auto spList = std::dynamic_pointer_cast<libzarn::CListView>(
        harness.Build(R"({"type": "listview", "width": 400, "height": 320})"));
    spList->SetDataProvider(spProvider);
    spProvider->SetContainer(spList.get());
    spProvider->OnRequestsListUpdated(service.m_vecRecords);
    using MC = libzarn::CMeasureConstraint;
    // Gives the list its exact size, measured first and then laid out, under the stage's lock. A
    // height of 320 has room for eight of the 40-high items, so the shown items are far fewer than
    // the 200 requests.
    harness.Stage()->Lock();
    spList->Measure(MC::Make(400, MC::EXACTLY), MC::Make(320, MC::EXACTLY));
    spList->Layout(0, 0, 400, 320);
    harness.Stage()->Unlock();
    int64_t nReceived = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            // The ids cycle through eight values, from 200 down to 193. In 50 messages 200 and 199
            // come up seven times each and the other six ids six times each.
            for (int32_t n = 0; n < 50; ++n)
                spProvider->UpdateDownloadProgress(200 - n % 8);
        },
        [&] {
            for (int32_t n = 0; n < 50; ++n) {
                const int32_t iId = 200 - n % 8;
                // Items are matched by their tag, which holds the request's id. The walk has no
                // early exit, so all shown items are looked at for each message, whether or not
                // one has matched.
                for (int i = 0; i < spList->GetChildrenCount(); ++i) {
                    std::shared_ptr<libzarn::IDisplayObject> spItem = spList->GetChildAt(i);
                    if (spItem->GetTag().AsInt() != iId)
                        continue;
                    ktvpokerlib::IKtvPokerHandHistoryExportService::SDownloadProgress progress;
                    service.GetDownloadProgressData(iId, progress);
                    // Children 2 and 1 are the progress bar and the download button named in
                    // childrenPatterns above. Both counts are turned into floats before dividing,
                    // as whole numbers would give 0 for anything below the total: 300 of 1000 must
                    // become 0.3.
                    std::shared_ptr<libzarn::IDisplayObject> spBar = spItem->GetChildAt(2);
                    static_cast<libzarn::IProgressBar*>(spBar->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR))
                        ->SetProgressRatio(static_cast<float>(progress.m_iDownloaded) / static_cast<float>(progress.m_iTotal));
                    spBar->SetVisible(true);
                    spItem->GetChildAt(1)->SetVisible(false);
                }
            }
        },
        [&] {
            // Moves all requests on to a new count, so that the bars are set to a value that
            // differs from the last one. The count wraps at 900 and stays below the total of 1000,
            // so no download ever looks complete.
            nReceived = (nReceived + 1) % 900;
            for (auto& [iId, progress] : service.m_mapProgress)
                progress.m_iDownloaded = nReceived;
        });
    // Undoes both links before the locals are destroyed. The provider was given a raw pointer to
    // the list and one to the tab, and the harness that built the list is destroyed after both the
    // tab and the provider.
    spList->SetDataProvider(nullptr);
    spProvider->SetContainer(nullptr);
}

} // namespace

// With manual time the library reports the times set by the code under test instead of its own
// clock, which leaves it to RunPaired to time the two sides and keep the resets out.
BENCHMARK(PageParsedAndFilled)->Name(PAGE_NAME)->UseManualTime();
BENCHMARK(RefreshMerge)->Name(MERGE_NAME)->UseManualTime();
BENCHMARK(SortByPot)->Name(SORT_NAME)->UseManualTime();
BENCHMARK(RecycledRow)->Name(ROW_NAME)->UseManualTime();
BENCHMARK(DetailsShown)->Name(DETAILS_NAME)->UseManualTime();
BENCHMARK(DownloadProgress)->Name(PROGRESS_NAME)->UseManualTime();

int main(int argc, char** argv)
{
    // The framework has to be up before any benchmark creates display objects, and it lives until
    // the report is done. If it fails to start, the program ends with 1 and nothing is measured.
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    return ktvbench::RunAndReport(argc, argv, {{PAGE_NAME, 1.5}, {MERGE_NAME, 2.0}, {SORT_NAME, 1.1}, {ROW_NAME, 1.3}, {DETAILS_NAME, 1.3},
                                                {PROGRESS_NAME, 1.5}});
}
