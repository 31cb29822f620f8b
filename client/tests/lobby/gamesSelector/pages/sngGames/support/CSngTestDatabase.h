#pragma once
// The games selector's test database with the real sit-and-go queues and tournament tickets tables besides, fed
// as the router feeds them: a queue's "sngupdate" push (with its sub-tag) and the "gettourtickets" answer; the
// queues table can be withheld. Registered with the library's factory while it lives.

#include <cstring>
#include <memory>
#include <string>

#include "client/tests/lobby/gamesSelector/support/CGamesSelectorTestDatabase.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace ktvclienttest {

class CSngTestDatabase {
public:
    // The broadcasts the client's database gives the two tables.
    static constexpr int ZRM_KTVPOKERLIB_SNG_QUEUE_UPDATED = 108696;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED = 108699;
    static constexpr int ZRM_KTVPOKERLIB_GAME_RULES_UPDATED = 108737;
    static constexpr int ZRM_KTVPOKERLIB_GAME_REMOVED = 108738;
    static constexpr int ZRM_KTVPOKERLIB_SNG_QUEUES_BATCH_UPDATED = 108757;

    class CDatabase : public CGamesSelectorTestDatabase::CDatabase {
    public:
        bool QueryAppDBTable(const char* pszIID, void** ppTable) override
        {
            using namespace ktvpokerlib;
            void* pTable = nullptr;
            if (std::strcmp(pszIID, IKtvPokerDBSNGQueuesTable::IID) == 0 && bQueues)
                pTable = static_cast<IKtvPokerDBSNGQueuesTable*>(&m_queues);
            else if (std::strcmp(pszIID, IKtvPokerDBTournamentTicketsTable::IID) == 0)
                pTable = static_cast<IKtvPokerDBTournamentTicketsTable*>(&m_tickets);
            if (!pTable)
                return CGamesSelectorTestDatabase::CDatabase::QueryAppDBTable(pszIID, ppTable);
            *ppTable = pTable;
            return true;
        }
        ktvpokerlib::CKtvPokerDBSNGQueuesTable m_queues;
        ktvpokerlib::CKtvPokerDBTournamentTicketsTable m_tickets;
        bool bQueues = true;
    };

    CSngTestDatabase()
    {
        m_spDatabase->m_queues.SetBroadcastSNGUpdateMessageId(ZRM_KTVPOKERLIB_SNG_QUEUE_UPDATED);
        m_spDatabase->m_queues.SetBroadcastGameRulesUpdatedMessageId(ZRM_KTVPOKERLIB_GAME_RULES_UPDATED);
        m_spDatabase->m_queues.SetBroadcastGameRemovedMessageId(ZRM_KTVPOKERLIB_GAME_REMOVED);
        m_spDatabase->m_queues.SetBroadcastSNGBatchUpdateMessageId(ZRM_KTVPOKERLIB_SNG_QUEUES_BATCH_UPDATED);
        m_spDatabase->m_tickets.SetBroadcastUpdateMessageId(ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
    }
    ~CSngTestDatabase() { CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr); }
    CSngTestDatabase(const CSngTestDatabase&) = delete;
    CSngTestDatabase& operator=(const CSngTestDatabase&) = delete;

    CDatabase& Tables() { return *m_spDatabase; }

    // A queue's push: "sngupdate" with the sub-tag ("players", "rules", "removed") and its payload text.
    void Push(const char* pszSubTag, const std::string& strPayload)
    {
        m_spDatabase->m_queues.Update(ktvpokertest::CViewHarnessModule::DefinitionValue(strPayload), pszSubTag);
    }
    // The "gettourtickets" answer with the ticket arrays given as text.
    void Tickets(const std::string& strTickets)
    {
        m_spDatabase->m_tickets.Update(
            ktvpokertest::CViewHarnessModule::DefinitionValue(R"({"tourtickets": )" + strTickets + "}"), false);
    }
    // The jurisdiction "DK" with the games it excludes, of the table kind given (2: sit-and-go queues).
    void Exclude(const std::string& strIds, const char* pszKind = "2")
    {
        const CKtvVariant rules = ktvpokertest::CViewHarnessModule::DefinitionValue(
            std::string(R"({"DK": {")") + pszKind + R"(": {"ids": )" + strIds + "}}}");
        m_spDatabase->m_exclusion.UpdateExclusionsData(&rules);
        m_spDatabase->m_exclusion.SetCurrentJurisdiction("DK");
    }

private:
    CScratchUserFolders m_folders;
    std::shared_ptr<CDatabase> m_spDatabase = std::make_shared<CDatabase>();
};

// One queue's "rules" push: id, game, buy-in, seats (minimum players), waiting, playing and the rest of the rules
// as text (level length and units, stack, prizes, tags).
inline std::string QueueRules(int nId, const char* pszGame, long long llBuyIn, int nSeats, int nQueued = 0,
                              int nPlaying = 0, const std::string& strMore = "")
{
    return "{\"sngid\": " + std::to_string(nId) + ", \"queued\": " + std::to_string(nQueued) +
           ", \"playing\": " + std::to_string(nPlaying) + ", \"rules\": {\"type\": \"SNG\", \"game\": \"" + pszGame +
           "\", \"buyIn\": " + std::to_string(llBuyIn) + ", \"minimumPlayers\": " + std::to_string(nSeats) +
           (strMore.empty() ? "" : ", " + strMore) + "}}";
}

} // namespace ktvclienttest
