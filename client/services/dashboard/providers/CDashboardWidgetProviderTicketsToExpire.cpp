// The tickets-to-expire provider: the window, the choice of the first expiring ticket and the table's data.

#include "client/services/dashboard/providers/CDashboardWidgetProviderTicketsToExpire.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "client/services/dashboard/providers/DashboardValueReaders.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CCashGameTicketDBTableRecord;
using ktvpokerlib::CTournamentTicketDBTableRecord;

namespace {

// Expiry first, then the larger amount.
template <typename TRecord>
bool ExpiresBefore(uint64_t ullExpiresA, const TRecord& a, uint64_t ullExpiresB, const TRecord& b)
{
    // Used as the ordering for min_element: of tickets expiring at 500, 300 and 300 with amounts
    // 90, 10 and 20, the one with amount 20 is chosen.
    if (ullExpiresA != ullExpiresB)
        return ullExpiresA < ullExpiresB;
    // The comparison is strict, so full equals give false both ways, as min_element requires, and
    // the first of them in the list is taken.
    return a.m_llAmount > b.m_llAmount;
}

} // namespace

CDashboardWidgetProviderTicketsToExpire::CDashboardWidgetProviderTicketsToExpire()
{
    const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    // Without a database all three table pointers stay null. The provider can still be started,
    // but it never becomes ready.
    if (!spDb)
        return;
    m_pTournamentTickets = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBTournamentTicketsTable>(*spDb);
    m_pCashTickets = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBCashGamesTicketsTable>(*spDb);
    m_pCashGames = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBCashGamesTable>(*spDb);
}

bool CDashboardWidgetProviderTicketsToExpire::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, IDashboardWidgetProviderTicketsToExpire::IID) == 0) {
        *ppOut = static_cast<IDashboardWidgetProviderTicketsToExpire*>(this);
        return true;
    }
    return CDashboardWidgetProviderBase::QueryInterface(pszIID, ppOut);
}

bool CDashboardWidgetProviderTicketsToExpire::OnInitializatingProvider(const CKtvVariant& entry)
{
    // The mode is settled here and decides which table, message and stored ticket the other
    // methods use.
    m_bCashMode = dbread::Bool(dbread::Find(entry, "cashGamesTickets"), false);
    m_bRequestOnStart = dbread::Bool(dbread::Find(entry, "requestDataOnStartup"), false);
    // The hours are capped before the multiplication below, which bounds the product; 48 hours
    // become 172800 seconds.
    const uint64_t ullHours =
        std::min(dashboard::UnsignedOf(dbread::Find(entry, "hoursToExpire")), MAX_HOURS_TO_EXPIRE);
    m_ullWindowSeconds = ullHours * 3600u;
    // Both lists are emptied first so that a second setup does not keep old tags. They are filled
    // in tournament mode only, as the cash query takes no tags.
    m_vecIncludeTags.clear();
    m_vecExcludeTags.clear();
    if (!m_bCashMode) {
        if (const CKtvVariant* pInclude = dbread::Find(entry, "tagsToInclude"); dbread::IsVector(pInclude))
            m_vecIncludeTags = pInclude->AsVector();
        if (const CKtvVariant* pExclude = dbread::Find(entry, "tagsToExclude"); dbread::IsVector(pExclude))
            m_vecExcludeTags = pExclude->AsVector();
    }
    return true;
}

bool CDashboardWidgetProviderTicketsToExpire::IsTableDataReceived() const
{
    // Only the table of the configured mode is asked; data received for the other kind does not
    // count.
    if (m_bCashMode)
        return m_pCashTickets && m_pCashTickets->IsTicketsDataReceived();
    return m_pTournamentTickets && m_pTournamentTickets->IsTicketsDataReceived();
}

bool CDashboardWidgetProviderTicketsToExpire::OnStartingProvider()
{
    m_bWaitingForFirstData = true;
    // A missing table does not fail the start. The provider stays waiting, and IsTableDataReceived
    // keeps IsReady false.
    if (m_bCashMode ? !m_pCashTickets : !m_pTournamentTickets)
        return true;
    if (!IsTableDataReceived()) {
        // The request is sent only if the entry asks for it. Either way the start succeeds, and
        // OnMessage reports readiness on the first ticket update.
        if (m_bRequestOnStart) {
            if (m_bCashMode)
                pokerapi::GetCGTickets();
            else
                pokerapi::GetTourTickets();
        }
        return true;
    }
    // The table already holds data, so the wait ends here. The ticket is chosen before readiness
    // is reported, so a listener finds it in place.
    m_bWaitingForFirstData = false;
    UpdateData();
    ReportWidgetProviderReadiness();
    return true;
}

void CDashboardWidgetProviderTicketsToExpire::OnStoppingProvider()
{
    // Both records are replaced by default ones whatever the mode, so no ticket of an earlier run
    // remains after a restart.
    std::lock_guard<std::mutex> lock(m_mutexChosen);
    m_cashTicket = CCashGameTicketDBTableRecord();
    m_tournamentTicket = CTournamentTicketDBTableRecord();
}

int CDashboardWidgetProviderTicketsToExpire::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&)
{
    // Only the update message of the configured ticket kind is followed; the other kind's message
    // is ignored.
    const int nFollowed = m_bCashMode ? ktvpokerlib::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED
                                      : ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED;
    if (!m_bActive || nId != nFollowed)
        return -1;
    // Readiness is reported once per start, on the first update that arrives while the provider is
    // active.
    if (m_bWaitingForFirstData) {
        m_bWaitingForFirstData = false;
        ReportWidgetProviderReadiness();
    }
    UpdateData();
    return -1;
}

bool CDashboardWidgetProviderTicketsToExpire::IsReady()
{
    // A table with data is enough here; whether a ticket was chosen is the business of IsActive.
    return IsTableDataReceived() && CDashboardWidgetProviderBase::IsReady();
}

bool CDashboardWidgetProviderTicketsToExpire::IsActive()
{
    uint32_t uChosen = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutexChosen);
        // An id of 0 stands for no ticket, which is also how the two getters below read it.
        uChosen = m_bCashMode ? m_cashTicket.m_uId : m_tournamentTicket.m_uId;
    }
    return uChosen != 0 && CDashboardWidgetProviderBase::IsActive();
}

int CDashboardWidgetProviderTicketsToExpire::GetCashTicketToExpireData(CCashGameTicketDBTableRecord& out)
{
    // A provider set up for tournament tickets, or one without the cash table, answers OTHER_KIND
    // before any lock is taken. The output is written only together with TICKET_COPIED.
    if (!m_bCashMode || !m_pCashTickets)
        return OTHER_KIND;
    std::lock_guard<std::mutex> lock(m_mutexChosen);
    if (m_cashTicket.m_uId == 0)
        return NO_TICKET;
    out = m_cashTicket;
    return TICKET_COPIED;
}

int CDashboardWidgetProviderTicketsToExpire::GetTournamentTicketToExpireData(CTournamentTicketDBTableRecord& out)
{
    // The mirror of the cash getter: in cash mode the answer is OTHER_KIND, so a caller can tell a
    // wrong mode from having no ticket.
    if (m_bCashMode || !m_pTournamentTickets)
        return OTHER_KIND;
    std::lock_guard<std::mutex> lock(m_mutexChosen);
    if (m_tournamentTicket.m_uId == 0)
        return NO_TICKET;
    out = m_tournamentTicket;
    return TICKET_COPIED;
}

uint64_t CDashboardWidgetProviderTicketsToExpire::WindowEnd() const
{
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    // A negative clock value is taken as 0, since the cast alone would turn it into a huge moment.
    const uint64_t ullNow = llNow > 0 ? static_cast<uint64_t>(llNow) : 0;
    // The sum is tested before it is formed and held at the maximum; a wrapped sum would be a
    // small number and shut out nearly all tickets. At 1000 with a window of 3600 the end is 4600.
    return ullNow > UINT64_MAX - m_ullWindowSeconds ? UINT64_MAX : ullNow + m_ullWindowSeconds;
}

void CDashboardWidgetProviderTicketsToExpire::UpdateCashTicket()
{
    // Stays a default record unless a ticket falls into the window, so storing it below also
    // clears an earlier choice.
    CCashGameTicketDBTableRecord chosen;
    std::vector<CCashGameTicketDBTableRecord> vecTickets;
    // The list is tested for emptiness because min_element would return the end iterator, which
    // must not be dereferenced.
    if (m_pCashTickets->GetTicketsListByGameFilter(vecTickets, 0, TKtvString<char>(), TKtvString<char>(), true) &&
        !vecTickets.empty()) {
        const auto it = std::min_element(vecTickets.begin(), vecTickets.end(), [](const auto& a, const auto& b) {
            return ExpiresBefore(a.m_ullExpires, a, b.m_ullExpires, b);
        });
        // Testing the earliest ticket is enough: if it expires after the window, the others do
        // too. A ticket expiring exactly at the end still counts.
        if (it->m_ullExpires <= WindowEnd()) {
            chosen = *it;
            if (m_pCashGames) {
                ktvpokerlib::IKtvPokerDBCashGamesTable::RecordList vecGames;
                m_pCashGames->GetFilteredGamesListByCashTicketData(chosen, vecGames);
                // The ticket takes the name of the first game it fits; with no matching game, or
                // no games table, it keeps its own.
                if (!vecGames.empty())
                    chosen.m_strName = vecGames.front().m_strName;
            }
        }
    }
    uint32_t uRemembered = 0;
    {
        // The table queries are finished by now, so the lock covers only the exchange of the
        // remembered ticket.
        std::lock_guard<std::mutex> lock(m_mutexChosen);
        uRemembered = m_cashTicket.m_uId;
        m_cashTicket = std::move(chosen);
    }
    // Only a different id is reported. Going from ticket 7 to none counts as a change, while new
    // details of the same ticket are stored silently.
    if (m_cashTicket.m_uId != uRemembered)
        ReportWidgetProviderDataUpdate();
}

void CDashboardWidgetProviderTicketsToExpire::UpdateTournamentTicket()
{
    CTournamentTicketDBTableRecord chosen;
    ktvpokerlib::IKtvPokerDBTournamentTicketsTable::RecordList vecTickets;
    // The tags read from the entry narrow the list here, so the choice below is made among the
    // matching tickets only.
    m_pTournamentTickets->GetTicketsByTags(vecTickets, m_vecIncludeTags, m_vecExcludeTags, true);
    if (!vecTickets.empty()) {
        const auto it = std::min_element(vecTickets.begin(), vecTickets.end(), [](const auto& a, const auto& b) {
            return ExpiresBefore(a.m_nExpires, a, b.m_nExpires, b);
        });
        // The same inclusive window test as for cash tickets; when the earliest ticket lies beyond
        // it, the default record clears the previous choice.
        if (it->m_nExpires <= WindowEnd())
            chosen = *it;
    }
    uint32_t uRemembered = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutexChosen);
        uRemembered = m_tournamentTicket.m_uId;
        m_tournamentTicket = std::move(chosen);
    }
    // The report follows the release of the mutex, since a listener calling
    // GetTournamentTicketToExpireData takes the same lock.
    if (m_tournamentTicket.m_uId != uRemembered)
        ReportWidgetProviderDataUpdate();
}

void CDashboardWidgetProviderTicketsToExpire::UpdateData()
{
    // The two update methods use their table pointer without a test, so the check here is what
    // makes calling them valid.
    if (m_bCashMode) {
        if (m_pCashTickets)
            UpdateCashTicket();
    } else if (m_pTournamentTickets) {
        UpdateTournamentTicket();
    }
}
