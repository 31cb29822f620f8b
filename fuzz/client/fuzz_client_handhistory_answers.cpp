// The hands list fed hand-history answers of any shape: the first byte picks a past day or today (the merge of a
// refresh) and the table type, the rest is up to four answers split at 0x01, each given to the request under way.
// Then every sort column and both directions. Never a crash or undefined behaviour; the held hands are the filled
// slots; the shown hands are held ones; the sort order holds; a continuation that is not a number sends nothing.
// A first byte of 0xFD gives the rest to the hand details as a gethanddetails answer: only an "ok" answer with
// "hh" shows the hand, with that text, and cards of at most two characters. A first byte of 0xFE reads the rest
// as export requests ({"records": [...], "progress": {id: [received, total]}, "messages": [id...]}) listed in the
// download-requests list, whose items are filled and whose progress messages are applied: a shown bar holds a
// ratio from 0 to 1, and the list is rebuilt at most once per request.

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "client/lobby/history/CLobbyHistoryPageDownloadRequestsListDataProvider.h"
#include "client/lobby/history/CLobbyHistoryPageHandsListDataProvider.h"
#include "client/lobby/history/CLobbyHistoryViewPageDownloadRequestsTabView.h"
#include "client/lobby/history/CLobbyHistoryViewPageHandHistoryTabView.h"
#include "client/tests/lobby/history/support/CHandsListTestRig.h"
#include "client/tests/lobby/history/support/CHistoryTabsTestRig.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/base/IDataObserver.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IProgressBar.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using Provider = CLobbyHistoryPageHandsListDataProvider;
namespace dbread = ktvpokerlib::dbread;
// A single stateless checker is shared by all the modes below; each call passes the condition that
// must hold and the text that describes it.
constexpr CFuzzCheck Check("fuzz_client_handhistory_answers");

// Gives the harness its own reading of the input, so expected results don't come from the code
// under test. Text that makes the parser throw yields an empty variant instead of ending the run,
// and whatever was filled in before the throw is dropped with it.
CKtvVariant Parse(const std::string& strText)
{
    CKtvVariant value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.data(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        return CKtvVariant();
    }
    return value;
}

// Maps a sort column to the number it orders by: 1 is the pot, 2 the winnings, and anything else,
// including column 0, the time.
int64_t Key(const Provider::SHandHistoryRecord* pRecord, int nColumn)
{
    switch (nColumn) {
    case 1:
        return pRecord->m_nTotalPot;
    case 2:
        return pRecord->m_nWinnings;
    default:
        // The time is unsigned, so it is capped before the cast; a value of 2^63 or more would
        // otherwise turn negative and seem to break the order. All such times compare as equal
        // here.
        return static_cast<int64_t>(std::min<uint64_t>(pRecord->m_uTime, INT64_MAX));
    }
}

// Checks what the provider holds first, then what it shows, because the rows are tested for
// membership in the held set. The column and direction must be those the provider is sorted by at
// the time of the call.
void CheckLists(Provider& provider, int nColumn, bool bReversed)
{
    const std::vector<const Provider::SHandHistoryRecord*> vecHeld = provider.GetHeldRecords();
    Check(vecHeld.size() == provider.GetHeldCount(), "held count equals the filled slots");
    const std::set<const Provider::SHandHistoryRecord*> setHeld(vecHeld.begin(), vecHeld.end());
    Check(setHeld.size() == vecHeld.size() && !setHeld.count(nullptr), "held slots hold distinct records");
    // The conditional yields a temporary vector that lives as long as the loop, so a null record
    // simply contributes no cards.
    for (const Provider::SHandHistoryRecord* pRecord : vecHeld)
        for (const auto& strCard : pRecord ? pRecord->m_vecCards : std::vector<TKtvString<char>>())
            Check(!strCard.empty() && strCard.size() <= 2, "held cards are one or two characters");
    const int nCount = provider.GetCount();
    const Provider::SHandHistoryRecord* pPrevious = nullptr;
    for (int p = 0; p < nCount; ++p) {
        const Provider::SHandHistoryRecord* pRecord = provider.GetHandRecordData(p);
        // A row without a record is accepted only at the end, and skipping it leaves pPrevious
        // alone.
        if (!pRecord) {
            Check(p == nCount - 1, "only the last row may be the bottom filler");
            continue;
        }
        Check(setHeld.count(pRecord) == 1, "shown records are held records");
        if (pPrevious) {
            const int64_t nBefore = Key(pPrevious, nColumn);
            const int64_t nAfter = Key(pRecord, nColumn);
            // Not reversed means descending, and equal neighbours pass either way: pots of 500,
            // 300, 300 hold for false, and 300, 300, 500 for true.
            Check(bReversed ? nBefore <= nAfter : nBefore >= nAfter, "the sort order holds");
        }
        pPrevious = pRecord;
    }
}

// Needs at least one byte, since pData[0] is read and nSize - 1 is taken as a length.
void Run(const uint8_t* pData, size_t nSize)
{
    // Declared before the provider, which keeps a pointer to the rig's owner, so that the rig is
    // destroyed after it.
    handhistorytest::CHandsListRig rig;
    // Pins the clock to 1701728000, so that the same input runs the same way on any day. The past
    // day used below, 1700000000, then lies exactly 20 days back.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1700000000 + 20 * 86400);
    Provider provider(&rig.m_owner);
    CKtvObject defs = KtvJsonParse(R"({"fzDataProviderConfig": {"minRecordsForEmptyItem": {"landscape": 3,
        "portrait": 3}}, "fzItemLandscape": {"type": "group"}, "fzItemPortrait": {"type": "group"},
        "fzEmptyBottomItemLandscape": {"type": "group"}, "fzEmptyBottomItemPortrait": {"type": "group"}})");
    Check(provider.Initialize(&defs, "fz"), "the provider initialises");
    const bool bToday = (pData[0] & 1) != 0;
    CKtvVariant day;
    day.AddToMap("selectedDate", static_cast<unsigned long long>(bToday ? Provider::GetTodayStart() : 1700000000));
    // The lowest bit is already spent on the day; the next two give a table type from -1 to 2. A
    // first byte of 0x07 means today and 3 % 4 - 1 = 2, while 0x00 means the past day and -1.
    day.AddToMap("tableType", static_cast<int>(pData[0] >> 1) % 4 - 1);
    provider.RequestData(day);
    std::string strRest(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    // Splitting stops when nothing is left, so a trailing 0x01 adds no empty answer, but two in a
    // row do: A, 0x01, 0x01, B gives "A", "" and "B".
    for (int nAnswer = 0; nAnswer < 4 && !strRest.empty(); ++nAnswer) {
        const size_t nCut = strRest.find('\x01');
        const std::string strAnswer = strRest.substr(0, nCut);
        strRest = nCut == std::string::npos ? std::string() : strRest.substr(nCut + 1);
        // Counted before the answer is delivered, so that a request sent in reaction to it shows
        // up as a difference.
        const size_t nPosts = rig.Listener().m_vecPosts.size();
        rig.Listener().Answer(strAnswer);
        const CKtvVariant answer = Parse(strAnswer);
        if (!dbread::IsNumber(dbread::Find(answer, "nexthid")))
            Check(rig.Listener().m_vecPosts.size() == nPosts, "no request for a continuation that is not a number");
        // No sort has been set yet, so this expects the provider to start out ordered by time,
        // newest first.
        CheckLists(provider, 0, false);
        // After the second answer the same day is requested again, so the third and fourth answers
        // reach a provider that may already hold hands.
        if (bToday && nAnswer == 1)
            provider.RequestData(day);
    }
    for (int nColumn = 0; nColumn < 3; ++nColumn)
        for (bool bReversed : {false, true}) {
            provider.SetSortParameters(nColumn, bReversed);
            CheckLists(provider, nColumn, bReversed);
        }
    // The fixed time is static state that outlives this call, so it is reset before the next input
    // runs.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}

// Compares the outcome of ApplyDetailsAnswer with one worked out from a separate parse of the same
// bytes. An empty body is allowed.
void RunDetails(const uint8_t* pData, size_t nSize)
{
    using Tab = CLobbyHistoryViewPageHandHistoryTabView;
    const std::vector<unsigned char> vecBody(pData, pData + nSize);
    Tab::SHandHistoryRecord record;
    // A marker value: if it has changed although the result is not Show, the text was written when
    // it should not have been.
    TKtvString<char> strText("before");
    const Tab::eDetailsAnswer eAnswer = Tab::ApplyDetailsAnswer(vecBody, record, strText);
    const CKtvVariant answer = Parse(std::string(vecBody.begin(), vecBody.end()));
    const CKtvVariant* pStatus = dbread::Find(answer, "status");
    // The type is tested as well as the text, so a status that is not a string never counts as ok.
    const bool bOk = pStatus && pStatus->GetType() == CKtvVariant::Type::STRING && dbread::String(pStatus) == "ok";
    // Comparing the two truth values checks both directions: showing without an ok text fails, and
    // so does not showing with one.
    Check((eAnswer == Tab::eDetailsAnswer::Show) == (bOk && dbread::Find(answer, "hh")), "only an ok answer with a text shows");
    if (eAnswer == Tab::eDetailsAnswer::Show)
        Check(strText == dbread::String(dbread::Find(answer, "hh")), "the shown text is the answer's");
    else
        Check(strText == "before", "the text stays unless the hand is shown");
    // Runs whatever the result was, so cards left in the record by an answer that isn't shown must
    // obey the limit too.
    for (const auto& strCard : record.m_vecCards)
        Check(!strCard.empty() && strCard.size() <= 2, "cards are one or two characters");
}

// Counts only OnChanged, the figure later held against the number of distinct request ids;
// invalidations are ignored.
struct SCountingObserver : libzarn::IDataObserver {
    void OnChanged() override { ++nChanged; }
    void OnInvalidated() override {}
    size_t nChanged = 0;
};

// Hands each looked-up field straight to its dbread reader without checking type or presence here,
// so odd entries still become records.
ktvpokerlib::IKtvPokerHandHistoryExportService::SDownloadRequestRecord ReadRecord(const CKtvVariant& entry)
{
    ktvpokerlib::IKtvPokerHandHistoryExportService::SDownloadRequestRecord record;
    record.m_iId = dbread::Int(dbread::Find(entry, "id"));
    record.m_uCreated = dbread::UInt64(dbread::Find(entry, "created"));
    record.m_uPeriodStart = dbread::UInt64(dbread::Find(entry, "start"));
    record.m_uPeriodEnd = dbread::UInt64(dbread::Find(entry, "end"));
    record.m_strGameType = dbread::String(dbread::Find(entry, "game"));
    record.m_strFileUrl = dbread::String(dbread::Find(entry, "url"));
    record.m_strStatus = dbread::String(dbread::Find(entry, "status"));
    return record;
}

// Fills the fake service first, then builds a real list on a stage, applies the messages one by
// one with a layout after each, and finally inspects the bars.
void RunExportRecords(const uint8_t* pData, size_t nSize)
{
    const CKtvVariant input = Parse(std::string(reinterpret_cast<const char*>(pData), nSize));
    handhistorytest::CFakeExportService service;
    handhistorytest::CHistoryTabsRig rig(&service);
    // At most the first 64 entries are used, which bounds the layout work for one input.
    if (const CKtvVariant* pRecords = dbread::Find(input, "records"); dbread::IsVector(pRecords))
        for (size_t i = 0; i < std::min<size_t>(pRecords->AsVector().size(), 64); ++i)
            if (const CKtvVariant* pEntry = dbread::At(*pRecords, i))
                service.m_vecRecords.push_back(ReadRecord(*pEntry));
    if (const CKtvVariant* pProgress = dbread::Find(input, "progress"); dbread::IsMap(pProgress))
        for (const auto& [strKey, spValue] : pProgress->AsMap()) {
            if (!spValue || service.m_mapProgress.size() >= 64)
                continue;
            // A key without leading digits becomes id 0, and keys such as "7" and "07" share one
            // id, where the later one wins. Received and total are taken as they come, so pairs
            // like [5, 0] or [-1, 10] get through.
            service.m_mapProgress[std::atoi(strKey.c_str())] = {dbread::Int64(dbread::At(*spValue, 0)),
                                                                 dbread::Int64(dbread::At(*spValue, 1))};
        }
    CLobbyHistoryViewPageDownloadRequestsTabView tab(nullptr);
    auto spProvider = std::make_shared<CLobbyHistoryPageDownloadRequestsListDataProvider>(&tab);
    // The patterns name children by position, so their numbers must match the order of the
    // children array. The progress bar is the eighth child, index 7, and the check at the end
    // fetches it by that same index.
    CKtvObject defs = KtvJsonParse(R"({"fzDataProviderConfig": {"childrenPatterns": {"dateText": "0",
        "formatText": "1", "statusText": "2", "retryButton": "3", "copyUrlButton": "4", "downloadButton": "5",
        "textNoResults": "6", "downloadProgressBar": "7"}}, "fzItemLandscape": {"type": "group", "width": 400,
        "height": 20, "children": [{"type": "text"}, {"type": "text"}, {"type": "text"}, {"type": "group"},
        {"type": "group"}, {"type": "group"}, {"type": "text"}, {"type": "progressbar", "width": 40, "height": 4}]}})");
    Check(spProvider->Initialize(&defs, "fz"), "the list initialises");
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(400, 300));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    auto spList = std::dynamic_pointer_cast<libzarn::CListView>(
        pCreator->CreateDisplayObjectFromDefWithChildren(Parse(R"({"type": "listview", "width": 400, "height": 300})")));
    Check(spList != nullptr, "the list view is made");
    spStage->AddChild(spList, true);
    spList->SetDataProvider(spProvider);
    spProvider->SetContainer(spList.get());
    auto spObserver = std::make_shared<SCountingObserver>();
    spProvider->OnRequestsListUpdated(service.m_vecRecords);
    // Registered after the records are delivered, so that the first fill is not counted as a
    // rebuild.
    spProvider->RegisterDataSetObserver(spObserver);
    using MC = libzarn::CMeasureConstraint;
    const auto fnLayOut = [&] {
        spList->Measure(MC::Make(400, MC::EXACTLY), MC::Make(300, MC::EXACTLY));
        spList->Layout(0, 0, 400, 300);
    };
    // Lays the list out once before any message, so progress is applied to a list that has already
    // been through a layout.
    fnLayOut();
    // A set, because records may repeat an id: ids 5, 5 and 9 allow two rebuilds, not three.
    std::set<int32_t> setIds;
    for (const auto& record : service.m_vecRecords)
        setIds.insert(record.m_iId);
    const CKtvVariant* pMessages = dbread::Find(input, "messages");
    // The pointer is dereferenced only inside the loop, so input without messages never reaches
    // that step.
    for (size_t i = 0; i < std::min<size_t>(dbread::VectorSize(pMessages), 64); ++i) {
        spProvider->UpdateDownloadProgress(dbread::Int(dbread::At(*pMessages, i)));
        fnLayOut();
    }
    Check(spObserver->nChanged <= setIds.size(), "the list is rebuilt at most once per request");
    for (int i = 0; i < spList->GetChildrenCount(); ++i) {
        std::shared_ptr<libzarn::IDisplayObject> spItem = spList->GetChildAt(i);
        std::shared_ptr<libzarn::IDisplayObject> spBar = spItem ? spItem->GetChildAt(7) : nullptr;
        auto* pBar = spBar ? static_cast<libzarn::IProgressBar*>(
                                 spBar->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR))
                           : nullptr;
        // Items without a bar and hidden bars are passed over; the ratio matters only where it is
        // shown.
        if (pBar && spBar->GetVisible())
            Check(std::isfinite(pBar->GetProgressRatio()) && pBar->GetProgressRatio() >= 0.0f &&
                      pBar->GetProgressRatio() <= 1.0f,
                  "a shown bar holds a ratio from 0 to 1");
    }
    // Undoes the links before the locals go away: the list lets go of the provider, and the
    // provider drops its raw pointer to the list, before the list leaves the stage.
    spList->SetDataProvider(nullptr);
    spProvider->SetContainer(nullptr);
    spStage->RemoveChild(spList.get(), false);
}

} // namespace

// Runs once before the inputs. The export mode builds its list view through this creator, so it
// must be in place by then; one that is already set is kept.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    return 0;
}

// The size is tested before the first byte is read, so empty input does nothing. Details answers
// may be up to 2 MiB (2097152 bytes), the other modes up to 65536. A longer 0xFE input is ignored
// and doesn't fall through to Run, which has the same limit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize >= 1 && nSize <= (1u << 21) && pData[0] == 0xFD)
        RunDetails(pData + 1, nSize - 1);
    else if (nSize >= 1 && nSize <= 65536 && pData[0] == 0xFE)
        RunExportRecords(pData + 1, nSize - 1);
    else if (nSize >= 1 && nSize <= 65536)
        Run(pData, nSize);
    return 0;
}
