// Lobby messages into the lobby tables. The first byte selects the table and operation (low three bits), a flag
// (bit 3: incremental tickets, notification bonuses, reset first), a queue sub-tag (bits 4-5); the rest is the JSON
// payload. Every reader runs afterwards. Oracles: nothing aborts or throws; a payload without an array under
// "cashgames" leaves the games as they were; every queue's record answers its own id; the shop filter only picks
// stored bundles.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBBonusShopBundlesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBPlaythroughBonusTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;

// Applies one message per input to five lobby tables that live as long as the process, so each
// input meets the state left by earlier ones and a failure can depend on a whole run of inputs.
// The entry point changes one table from the selector byte and the parsed payload. ReadEverything
// then queries all five, taking many of its filter arguments from that same payload, so that
// stored data and filters have a chance to match. Snapshots of the games, taken before and after
// an update, show whether it changed anything.
const CFuzzCheck Check("lobby");

// Remembers every id a list offered, so a snapshot can ask for each.
class CGamesTable : public CKtvPokerDBCashGamesTable {
public:
    bool IsSupportedCashGame(const __SCashGameDBTableRecord__& record) override
    {
        // The set is never cleared, not even when the tables are reset, so the cap of 4096 ids
        // bounds both its memory and the cost of a snapshot over a long run. Ids met after that
        // still get an answer but are missing from snapshots.
        if (m_setSeen.size() < 4096)
            m_setSeen.insert(record.m_uId);
        // The answer depends on the id alone, so a game is judged the same way each time. Ids such
        // as 13, 110 and 207 leave remainder 13 and are refused, which exercises the refusal path
        // as well.
        return record.m_uId % 97 != 13;
    }
    // Two snapshots are equal when the same games are stored with the same listed fields. The set
    // iterates in id order, so the order in which games arrived does not matter.
    std::string Snapshot()
    {
        std::string str = HasCashGamesRecords() ? "+" : "-";
        for (uint32_t uId : m_setSeen) {
            __SCashGameDBTableRecord__ game;
            // An id can have been offered and then refused or dropped. Skipping it keeps the text
            // a picture of what is stored, not of what was seen.
            if (!GetCashGameRecord(uId, game))
                continue;
            str += std::to_string(game.m_uId) + game.m_strName + game.m_strVariant + game.m_strGame + game.m_strType +
                   std::to_string(game.m_llSmallBlind) + std::to_string(game.m_llMinBuyIn) +
                   std::to_string(game.m_uFlags) + std::to_string(game.m_arrPoolCounts[0]) + "|";
        }
        return str;
    }
    std::set<uint32_t> m_setSeen;
};

struct STables {
    CGamesTable games;
    CKtvPokerDBCashGamesTicketsTable tickets;
    CKtvPokerDBSNGQueuesTable queues;
    CKtvPokerDBPlaythroughBonusTable bonuses;
    CKtvPokerDBBonusShopBundlesTable bundles;
    // The number 1 among the texts gives the configuration an entry of the wrong type from the
    // start.
    STables() { queues.Configure(Json(R"({"zentrixSubVariantsTags":["turbo","hyper",1]})")); }
    static CKtvVariant Json(const char* pszText)
    {
        CKtvVariant value;
        ktvdefparser::CKtvDefinitionParser2 parser(pszText, static_cast<int>(std::char_traits<char>::length(pszText)),
                                                   {}, {});
        parser.ParseJson(value);
        return value;
    }
};

STables& Tables()
{
    // Built on the first call and never deleted, so no table destructor runs at process exit. The
    // first call comes from the entry point, after its thread scope is open.
    static STables* s_pTables = new STables();
    return *s_pTables;
}

// Texts of a payload value for use as filter arguments.
TKtvString<char> Text(const CKtvVariant& payload, const char* pszKey)
{
    return dbread::String(dbread::Find(payload, pszKey));
}

void ReadEverything(STables& t, const CKtvVariant& payload)
{
    const TKtvString<char> strGame = Text(payload, "game");
    const TKtvString<char> strVariant = Text(payload, "variant");
    const int64_t llBuyIn = dbread::Int64(dbread::Find(payload, "buyIn"));
    auto vecGames = t.games.GetFilteredGamesList(payload);
    // Starting at 1 lets an empty or single-entry list pass without a look at index -1. Equal
    // neighbours are allowed.
    for (size_t i = 1; i < vecGames.size(); ++i)
        Check(vecGames[i - 1].m_llSmallBlind <= vecGames[i].m_llSmallBlind, "games by small blind");
    t.games.GetFilteredGamesList(strGame, Text(payload, "type"), strVariant, 0, true);

    std::vector<CCashGameTicketDBTableRecord> vecTickets;
    t.tickets.GetTicketsListByGameFilter(vecTickets, llBuyIn, payload);
    t.tickets.GetValidTicketsCountByFilter(llBuyIn, payload);
    // Emptied so that the size compared below counts this query's tickets only, even if the call
    // appends to the list.
    vecTickets.clear();
    t.tickets.GetTicketsListByGameFilter(vecTickets, llBuyIn, strGame, strVariant, false);
    Check(t.tickets.GetValidTicketsCountByFilter(llBuyIn, strGame, strVariant, false) ==
              static_cast<int>(vecTickets.size()),
          "ticket count and list agree");
    t.tickets.GetTicketsListByGameFilter(vecTickets, 0, "", "", false);
    int nCount = 0;
    int64_t llAmount = 0;
    t.tickets.GetValidTicketsOverallData(nCount, llAmount);
    for (const CCashGameTicketDBTableRecord& ticket : vecTickets) {
        IKtvPokerDBCashGamesTable::RecordList vecCovered;
        t.games.GetFilteredGamesListByCashTicketData(ticket, vecCovered);
        // Bounds the work of tickets times games: the first ticket that covers more than 64 games
        // ends the loop, after its own query has run.
        if (vecCovered.size() > 64)
            break;
    }

    // AsVector is called only when "tags" holds a list; a missing or differently typed value gives
    // an empty tag list.
    const IKtvPokerDBSNGQueuesTable::VariantList vecTags =
        dbread::IsVector(dbread::Find(payload, "tags")) ? dbread::Find(payload, "tags")->AsVector()
                                                        : IKtvPokerDBSNGQueuesTable::VariantList();
    for (int nId : t.queues.GetIds("", "", 0, {}, false)) {
        auto spRecord = t.queues.GetQueueById(static_cast<uint32_t>(nId));
        // The null test comes first in the condition, so a missing record fails the check without
        // being dereferenced there.
        Check(spRecord && spRecord->GetId() == static_cast<uint32_t>(nId), "a record answers its own id");
        spRecord->GetPrizes();
        spRecord->GetTagsNoSubVariant();
        spRecord->GetMaxMultiplier();
        spRecord->IsLevelLengthInSeconds();
        spRecord->GetCtrlJID();
        spRecord->GetRake();
        spRecord->IsZentrixExtraFeatureSupported();
    }
    t.queues.GetIds(Text(payload, "type"), strGame, dbread::Int(dbread::Find(payload, "players")), vecTags, true);
    t.queues.GetFilteredGamesList("JPSNG", strGame, 0);
    t.queues.GetJPSNGCountByFilter(strGame, vecTags);
    t.queues.GetJPSNGGameTypes();
    t.queues.IsQueuesByTagsExist(vecTags, "");
    t.queues.GetQueueByBuyInValue(llBuyIn, strGame);
    std::vector<uint32_t> vecIds;
    t.queues.GetGameIdsByBuyInAndTags(vecIds, "JPSNG", llBuyIn, vecTags);
    std::vector<IKtvPokerDBSNGQueuesTable::RecordPtr> vecRecords;
    t.queues.GetGamesRecordsByBuyInAndTags(vecRecords, "JPSNG", 0, CKtvPokerDBSNGQueuesTable::ToStrings(vecTags));

    IKtvPokerDBPlaythroughBonusTable::SBonusRecord bonus;
    t.bonuses.GetActiveBonus(bonus);
    std::vector<IKtvPokerDBPlaythroughBonusTable::SBonusRecord> vecBonuses;
    t.bonuses.GetUpcomingBonuses(vecBonuses);

    IKtvPokerDBBonusShopBundlesTable::BundleList vecAll;
    // The unfiltered list is the reference for the filtered one, so it must be fetched with no
    // update in between.
    t.bundles.GetBundles("", CKtvVariant(), vecAll);
    const CKtvVariant* pFilter = dbread::Find(payload, "filter");
    IKtvPokerDBBonusShopBundlesTable::BundleList vecPicked;
    t.bundles.GetBundles(Text(payload, "itemtype"), pFilter ? *pFilter : CKtvVariant(), vecPicked);
    for (const auto& spPicked : vecPicked)
        Check(std::find(vecAll.begin(), vecAll.end(), spPicked) != vecAll.end(), "the filter picks stored bundles");
    CKtvVariant found;
    t.bundles.GetBundleById(dbread::UInt(dbread::Find(payload, "bundleid")), found);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // Without a first byte there is no selector to read.
    if (nSize < 1)
        return 0;
    // Opened before the tables are touched and closed on return, so creation, update and reads all
    // happen inside the one scope.
    const CKtvPokerDBThread::CScope dbThread;
    STables& t = Tables();
    const uint8_t nSelector = pData[0];
    const bool bFlag = (nSelector & 8) != 0;
    const CKtvVariant payload = CFuzzJson::Parse(pData + 1, nSize - 1);
    static const char* const s_subTags[] = {"rules", "removed", "players", ""};
    // For example, 0x1B is binary 0001 1011: the low bits give operation 3, bit 3 sets the flag,
    // which that operation ignores, and bits 4-5 give 1, the sub-tag "removed".
    switch (nSelector & 7) {
    case 0: {
        const bool bList = dbread::IsVector(dbread::Find(payload, "cashgames"));
        const std::string strBefore = t.games.Snapshot();
        t.games.Update(payload);
        if (!bList)
            Check(t.games.Snapshot() == strBefore, "a payload without a list leaves the games as they were");
        break;
    }
    case 1:
        t.games.UpdatePool(payload);
        // The first call offers the whole payload as a pool message, this one its inner "pools"
        // value, so either nesting can reach the pool reader from one input.
        t.games.UpdatePool(dbread::Find(payload, "pools") ? *dbread::Find(payload, "pools") : CKtvVariant());
        break;
    case 2:
        t.tickets.Update(payload, bFlag);
        break;
    case 3:
        t.queues.Update(payload, s_subTags[(nSelector >> 4) & 3]);
        break;
    case 4:
        t.queues.UpdateBatch(payload);
        break;
    case 5:
        t.bonuses.Update(payload, bFlag);
        break;
    case 6:
        t.bundles.Update(payload);
        break;
    // Only 7 arrives here, since the mask leaves 0 to 7 and the cases take 0 to 6. The queues are
    // configured with or without the reset, so without the flag a new configuration meets records
    // already stored.
    default:
        if (bFlag) {
            t.games.Reset();
            t.tickets.Reset();
            t.queues.Reset();
            t.bonuses.Reset();
            t.bundles.Reset();
        }
        t.queues.Configure(payload);
        break;
    }
    ReadEverything(t, payload);
    return 0;
}
