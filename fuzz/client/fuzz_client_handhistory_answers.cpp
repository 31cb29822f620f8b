// The hands list fed hand-history answers of any shape: the first byte picks a past day or today (the merge of a
// refresh) and the table type, the rest is up to four answers split at 0x01, each given to the request under way.
// Then every sort column and both directions. Never a crash or undefined behaviour; the held hands are the filled
// slots; the shown hands are held ones; the sort order holds; a continuation that is not a number sends nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "client/lobby/history/CLobbyHistoryPageHandsListDataProvider.h"
#include "client/tests/lobby/history/support/CHandsListTestRig.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using Provider = CLobbyHistoryPageHandsListDataProvider;
namespace dbread = ktvpokerlib::dbread;
constexpr CFuzzCheck Check("fuzz_client_handhistory_answers");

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

int64_t Key(const Provider::SHandHistoryRecord* pRecord, int nColumn)
{
    switch (nColumn) {
    case 1:
        return pRecord->m_nTotalPot;
    case 2:
        return pRecord->m_nWinnings;
    default:
        return static_cast<int64_t>(std::min<uint64_t>(pRecord->m_uTime, INT64_MAX));
    }
}

void CheckLists(Provider& provider, int nColumn, bool bReversed)
{
    const std::vector<const Provider::SHandHistoryRecord*> vecHeld = provider.GetHeldRecords();
    Check(vecHeld.size() == provider.GetHeldCount(), "held count equals the filled slots");
    const std::set<const Provider::SHandHistoryRecord*> setHeld(vecHeld.begin(), vecHeld.end());
    Check(setHeld.size() == vecHeld.size() && !setHeld.count(nullptr), "held slots hold distinct records");
    const int nCount = provider.GetCount();
    const Provider::SHandHistoryRecord* pPrevious = nullptr;
    for (int p = 0; p < nCount; ++p) {
        const Provider::SHandHistoryRecord* pRecord = provider.GetHandRecordData(p);
        if (!pRecord) {
            Check(p == nCount - 1, "only the last row may be the bottom filler");
            continue;
        }
        Check(setHeld.count(pRecord) == 1, "shown records are held records");
        if (pPrevious) {
            const int64_t nBefore = Key(pPrevious, nColumn);
            const int64_t nAfter = Key(pRecord, nColumn);
            Check(bReversed ? nBefore <= nAfter : nBefore >= nAfter, "the sort order holds");
        }
        pPrevious = pRecord;
    }
}

void Run(const uint8_t* pData, size_t nSize)
{
    handhistorytest::CHandsListRig rig;
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1700000000 + 20 * 86400);
    Provider provider(&rig.m_owner);
    CKtvObject defs = KtvJsonParse(R"({"fzDataProviderConfig": {"minRecordsForEmptyItem": {"landscape": 3,
        "portrait": 3}}, "fzItemLandscape": {"type": "group"}, "fzItemPortrait": {"type": "group"},
        "fzEmptyBottomItemLandscape": {"type": "group"}, "fzEmptyBottomItemPortrait": {"type": "group"}})");
    Check(provider.Initialize(&defs, "fz"), "the provider initialises");
    const bool bToday = (pData[0] & 1) != 0;
    CKtvVariant day;
    day.AddToMap("selectedDate", static_cast<unsigned long long>(bToday ? Provider::GetTodayStart() : 1700000000));
    day.AddToMap("tableType", static_cast<int>(pData[0] >> 1) % 4 - 1);
    provider.RequestData(day);
    std::string strRest(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    for (int nAnswer = 0; nAnswer < 4 && !strRest.empty(); ++nAnswer) {
        const size_t nCut = strRest.find('\x01');
        const std::string strAnswer = strRest.substr(0, nCut);
        strRest = nCut == std::string::npos ? std::string() : strRest.substr(nCut + 1);
        const size_t nPosts = rig.Listener().m_vecPosts.size();
        rig.Listener().Answer(strAnswer);
        const CKtvVariant answer = Parse(strAnswer);
        if (!dbread::IsNumber(dbread::Find(answer, "nexthid")))
            Check(rig.Listener().m_vecPosts.size() == nPosts, "no request for a continuation that is not a number");
        CheckLists(provider, 0, false);
        if (bToday && nAnswer == 1)
            provider.RequestData(day);
    }
    for (int nColumn = 0; nColumn < 3; ++nColumn)
        for (bool bReversed : {false, true}) {
            provider.SetSortParameters(nColumn, bReversed);
            CheckLists(provider, nColumn, bReversed);
        }
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 65536)
        return 0;
    Run(pData, nSize);
    return 0;
}
