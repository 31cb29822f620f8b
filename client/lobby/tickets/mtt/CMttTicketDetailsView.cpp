/*
 * Fills the ticket's text fields from the tickets table and keeps the list of matching tournaments
 * current through a delayed call that renews itself. Being shown arms the call; when it fires it
 * posts GM_KTVPOKER_MTT_TICKET_DETAILS_EVENT to the stage, OnOwnMessage passes that to
 * OnTournamentUpdateCall, and this has the provider rebuild its rows before arming the next call.
 * Hiding or destroying the view drops the pending call, which ends the chain. Changes of language
 * or time zone redraw the rows already held instead of querying the tournaments again.
 */
#include "client/lobby/tickets/mtt/CMttTicketDetailsView.h"

#include <algorithm>

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/tickets/CTicketsStageLock.h"
#include "client/lobby/tickets/TicketsMessageIds.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/xmpp/CXmppScheduler.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "pokerlib/utils/CKtvPokerTicketHelper.h"

namespace dbread = ktvpokerlib::dbread;
using View = CMttTicketDetailsView;

namespace {

// Minutes of a settings entry as seconds, saturated to 32 bits.
int32_t OffsetSeconds(const CKtvVariant* pMinutes)
{
    // The product is formed in 64 bits because it can exceed 32: -180 minutes gives -10800, while
    // 40000000 minutes gives 2400000000 and is cut to 2147483647.
    const int64_t llSeconds = static_cast<int64_t>(dbread::Int(pMinutes)) * 60;
    return static_cast<int32_t>(std::clamp<int64_t>(llSeconds, INT32_MIN, INT32_MAX));
}

} // namespace

View::CMttTicketDetailsView()
{
    const auto spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pTicketsTable = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBTournamentTicketsTable>(spDatabase);
    m_pTournamentsTable = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBTournamentsDataTable>(spDatabase);
}

// Takes the pending call out of the juggler, which would otherwise still fire it after the view is
// gone.
View::~CMttTicketDetailsView() { DropRefresh(); }

int View::GetShownMessageId() const { return talveklobby::GM_KTVPOKER_MTT_TICKET_DETAILS_VIEW_SHOWN; }

int View::GetHiddenMessageId() const { return talveklobby::GM_KTVPOKER_MTT_TICKET_DETAILS_VIEW_HIDDEN; }

std::vector<const char*> View::GetTicketObjectSuffixes() const
{
    return {"TextTicketBuyInValue", "TextTicketName", "TicketItemExpiredDateLabel", "TextTicketExpireDateValue"};
}

std::shared_ptr<CTicketDetailsGamesListDataProvider> View::CreateProvider()
{
    return std::make_shared<CGamesListDataProvider>(this);
}

// The static cast holds because CreateProvider makes this type and no other; it has to change
// along with that method.
View::CGamesListDataProvider* View::Provider() const { return static_cast<CGamesListDataProvider*>(GetProvider().get()); }

void View::UpdateUIObjects()
{
    ktvpokerlib::CTournamentTicketDBTableRecord ticket;
    // Without a ticket id, a table or a record, the fields keep their earlier texts and no list is
    // attached.
    if (GetTicketId() == 0 || !m_pTicketsTable || !m_pTicketsTable->GetTicketData(GetTicketId(), ticket))
        return;
    ktvpokerlib::CKtvPokerTicketHelper& helper = ktvpokerlib::CKtvPokerLibHelpersCollection::GetPokerTicketHelper();
    if (GetFormatter())
        SetTicketText("TextTicketBuyInValue", GetFormatter()->FormatEuro(ticket.m_llAmount, libzarn::FORMAT_AMOUNT_AUTO));
    SetTicketText("TextTicketName", ticket.m_strName);
    SetTicketText("TicketItemExpiredDateLabel", helper.GetExpirationLabelByTimestamp(ticket.m_nExpires));
    SetTicketText("TextTicketExpireDateValue", helper.GetExpirationValueByTimestamp(ticket.m_nExpires));
    if (!GetCurrentSet() || !GetCurrentSet()->pGamesList || !Provider())
        return;
    // Texts and offset are set before the list is attached, because the rows' dates and state
    // texts are built from both.
    Provider()->NotifyLanguageChanged();
    if (const auto spSettings = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableUserSettings()) {
        CKtvVariant offset;
        if (spSettings->GetValue("timeZoneOffset", offset))
            Provider()->SetTimeZoneOffset(OffsetSeconds(&offset));
    }
    AttachGamesList();
}

bool View::PostPlay(const CKtvVariant& tag)
{
    const CKtvVariant* pGameId = dbread::Find(tag, "gameId");
    // A missing, non-numeric or zero id posts nothing and returns false.
    const uint64_t uTournament = dbread::IsNumber(pGameId) ? dbread::UInt64(pGameId) : 0;
    if (uTournament == 0)
        return false;
    PostToStage(talveklobby::ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY, CKtvVariant(static_cast<unsigned long long>(uTournament)));
    return true;
}

void View::ScheduleNextDataUpdate()
{
    // Dropping the earlier call first keeps at most one pending, and leaves none when there is no
    // juggler or stage.
    DropRefresh();
    const std::shared_ptr<libzarn::IJuggler> spJuggler = ktvpokerlib::CXmppScheduler::GetJuggler();
    if (!spJuggler || !GetStage())
        return;
    // The juggler calls on the render thread: the call touches nothing of the view and only posts to the stage.
    const std::weak_ptr<libzarn::IDisplayObject> wpStage = GetStage()->GetSelfDisplayObjectPtr();
    // The handle stays set after the call has fired, so IsRefreshPending remains true until
    // OnTournamentUpdateCall drops it.
    m_spRefreshCall = spJuggler->DelayCall(
        [wpStage](const CKtvVariant&) {
            if (const auto spStage = wpStage.lock())
                spStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_MTT_TICKET_DETAILS_EVENT, CKtvVariant::ms_varEmpty);
        },
        REFRESH_DELAY_MS, CKtvVariant());
}

void View::DropRefresh()
{
    if (!m_spRefreshCall)
        return;
    if (const std::shared_ptr<libzarn::IJuggler> spJuggler = ktvpokerlib::CXmppScheduler::GetJuggler())
        spJuggler->Remove(m_spRefreshCall);
    // The handle is cleared even when no juggler is left to remove it from.
    m_spRefreshCall.reset();
}

void View::OnTournamentUpdateCall(const CKtvVariant& /*argument*/)
{
    DropRefresh();
    // A view hidden between the post and its arrival stops here without arming again; OnShown
    // restarts the chain.
    if (!GetVisible() || !GetStage())
        return;
    {
        CTicketsStageLock lock(GetStage());
        if (Provider())
            Provider()->UpdateGamesList();
    }
    ScheduleNextDataUpdate();
}

int View::OnOwnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // Tested before the sender check, so the refresh is handled whoever sent it.
    if (nMessageId == talveklobby::GM_KTVPOKER_MTT_TICKET_DETAILS_EVENT) {
        OnTournamentUpdateCall(payload);
        return 0;
    }
    if (pSender)
        return 1;
    if (nMessageId == ktvpokerlib::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) {
        CTicketsStageLock lock(GetStage());
        if (Provider() && dbread::Find(payload, "timeZoneOffset")) {
            Provider()->SetTimeZoneOffset(OffsetSeconds(dbread::Find(payload, "timeZoneOffset")));
            // The offset changes only how dates are written, so a redraw is enough and the rows
            // are not queried again.
            Provider()->NotifyObserversOnChanged();
        }
        return -1;
    }
    if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED) {
        CTicketsStageLock lock(GetStage());
        UpdateUIObjects();
        // UpdateUIObjects can return before it reaches the provider, for instance when the ticket
        // is not found, so the provider's texts are reloaded here as well.
        if (Provider()) {
            Provider()->NotifyLanguageChanged();
            Provider()->NotifyObserversOnChanged();
        }
        return -1;
    }
    return 1;
}
