// Fuzzes the promotion documents fetched over HTTPS and the launch promotion's payloads. A first byte 'L' or 'D'
// feeds the rest as a leaderboard list or details answer, 'Z' as a "zentrixpromo" payload; any other input is a
// jackpot sit-and-go document. Never an abort; a refused answer leaves the table as it was; delays stay bounded;
// step counts stay ordered and a time-based promotion has none.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBJPSNGAuxiliaryDataTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBZentrixLaunchPromoTable.h"

namespace {

using ktvpokerlib::CKtvPokerDBLeaderboardsTable;
using Data = ktvpokerlib::IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData;

// Sends each input to one of three promotion tables, built fresh each time so that no input
// depends on an earlier one through them. The jackpot and leaderboard tables first take a small
// valid answer, which gives the checks a known state to compare with after the fuzzed answer. The
// launch promotion has no such start; its payload is applied twice and checked after each round.
const CFuzzCheck Check("promotion document");

std::vector<unsigned char> Bytes(const std::string& str) { return {str.begin(), str.end()}; }

void FuzzJackpot(const std::vector<unsigned char>& vecBody)
{
    using Table = ktvpokerlib::CKtvPokerDBJPSNGAuxiliaryDataTable;
    Table table(nullptr);
    table.ApplyAnswer(Bytes(R"({"jpsngs":{"7":{}}})"));
    Check(table.GetGameAuxiliaryData(7) != nullptr, "the first game is stored");
    // The return value is the delay, and it must lie within the bounds, both ends included, for
    // accepted and refused documents alike.
    const long long nDelay = table.ApplyAnswer(vecBody);
    Check(nDelay >= Table::kMinIntervalMs && nDelay <= Table::kMaxIntervalMs, "delay within its bounds");
    // Game 7 must survive whatever the document holds, even a valid one that does not list it.
    const auto spGame = table.GetGameAuxiliaryData(7);
    Check(spGame && spGame->m_iGameId == 7, "a stored game stays readable");
}

void FuzzLeaderboards(const std::vector<unsigned char>& vecBody, bool bList)
{
    CKtvPokerDBLeaderboardsTable table(nullptr);
    Check(table.ApplyAnswer(Bytes(R"({"status":"ok","leaderboards":[{"id":"keep","endVisibility":4102444800}]})"), true),
          "the first list is stored");
    // Both answers name the board "keep", so there is one board with a known player count and
    // update value before the fuzzed answer comes.
    Check(table.ApplyAnswer(Bytes(R"({"status":"ok","leaderboard":{"id":"keep","updated":1,"players":[{}]}})"), false),
          "the first details are stored");
    Data before;
    table.GetLeaderboardRecord("keep", before);
    const bool bStored = table.ApplyAnswer(vecBody, bList);
    Data after;
    const bool bKept = table.GetLeaderboardRecord("keep", after);
    // Only a refusal promises that "keep" is unchanged. An accepted answer may replace or drop it,
    // so nothing is compared then.
    if (!bStored) {
        Check(bKept && after.m_vecPlayers.size() == before.m_vecPlayers.size() && after.m_llUpdated == before.m_llUpdated,
              "a refused answer leaves the board as it was");
    }
    const std::vector<Data> vecActive = table.GetActiveLeaderboardsList(-1);
    for (size_t i = 0; i < vecActive.size(); ++i) {
        Check(!vecActive[i].m_strId.empty(), "every board has an id");
        // The first test stops index -1 from being read. Equal list indices are allowed.
        Check(i == 0 || vecActive[i - 1].m_iListIndex <= vecActive[i].m_iListIndex, "the active list is ordered");
        Check(vecActive[i].m_iSize >= -1, "a size");
    }
    (void)table.GetPromotionExpireDate();
}

void FuzzLaunchPromo(const std::vector<unsigned char>& vecBody)
{
    ktvpokerlib::CKtvPokerDBZentrixLaunchPromoTable table(nullptr);
    CKtvVariant payload;
    // Passing the text through c_str ends it at the first zero byte. The parse result is not
    // looked at, so the table also gets whatever payload a failed parse leaves.
    ktvpokerlib::dbread::ParseJsonText(TKtvString<char>(std::string(vecBody.begin(), vecBody.end()).c_str()), payload);
    // The second round applies the same payload to a table that already holds it, so the rules
    // must hold for a repeated message too.
    for (int i = 0; i < 2; ++i) {
        table.Update(payload);
        const int64_t llProgress = table.GetProgressData();
        const int32_t nDone = ktvpokerlib::IKtvPokerDBPromotionTable::ProgressCompleted(llProgress);
        const int32_t nAll = ktvpokerlib::IKtvPokerDBPromotionTable::ProgressTotal(llProgress);
        // -1 is exempt because it is not read as a pair of counts. A time-based promotion must
        // give exactly 0, so -1 does not pass there.
        if (llProgress != -1)
            Check(nDone >= 0 && nAll >= 0 && nDone <= nAll, "completed steps never exceed the steps in all");
        if (table.IsTimeBased())
            Check(llProgress == 0, "a time-based promotion has no steps");
        std::vector<ktvpokerlib::IKtvPokerDBZentrixLaunchPromoTable::RecordPtr> vecRecords;
        table.GetPromotionRecords(vecRecords);
        for (const auto& spRecord : vecRecords)
            Check(spRecord && spRecord->m_uHitCount <= spRecord->m_uEntryCount, "hits are merged entries");
        (void)table.GetActiveJPGameId();
        (void)table.GetNextRoundStartsTime();
    }
    table.NotifyZentrixGameUpdateReceived(1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The size test guards the read of the first byte. A JSON object or array starts with a
    // bracket, so a jackpot document is never mistaken for a marked input; it is passed on whole,
    // and an empty input becomes an empty jackpot body.
    if (nSize > 0 && (pData[0] == 'L' || pData[0] == 'D' || pData[0] == 'Z')) {
        const std::vector<unsigned char> vecRest(pData + 1, pData + nSize);
        if (pData[0] == 'Z')
            FuzzLaunchPromo(vecRest);
        else
            FuzzLeaderboards(vecRest, pData[0] == 'L');
        return 0;
    }
    FuzzJackpot(std::vector<unsigned char>(pData, pData + nSize));
    return 0;
}
