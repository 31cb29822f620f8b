/*
 * Takes an SNG table from buy-in through the server's queue to its tournament. Loading either
 * resumes an instance, joins the queue at once or leaves the choice to the buy-in popup, whose
 * confirmation arrives in OnMessage and also ends in JoinServerQueue. The server's "sngqueue"
 * answers reach HandleTableEvent, which shows the missing players, reports an error or confirms a
 * cancellation. Once a tournament id is known, a listener posts data changes back to the table,
 * which rebuilds the window title. The steps share m_spParameters, which is changed here through
 * Update.
 */
#include "pokerlib/table/sng/CSngPokerTableLibBase.h"

#include <algorithm>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/events/CEventListener.h"
#include "framework/window/IWindow.h"
#include "framework/stage/CStage.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/ui/buyin/CKtvPokerSngBuyInPopup.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ktvpokerlib {

CSngPokerTableLibBase::CSngPokerTableLibBase()
{
    m_strTableDefPath = m_bDesktop ? "app:/assets/table/sngPokerTable-Desktop.rdf.bin"
                                   : "app:/assets/table/sngPokerTable.rdf.bin";
    // Without an app database the pointer is not looked up, so JoinServerQueue tests it before
    // use.
    if (m_pAppDB)
        m_pTournamentTicketsTable = QueryAppDBTable<IKtvPokerDBTournamentTicketsTable>(*m_pAppDB);
}

CSngPokerTableLibBase::~CSngPokerTableLibBase()
{
    m_spTournamentDataListener.reset();
    m_spSngBuyInPopup.reset();
}

void CSngPokerTableLibBase::DestroyUIComponents()
{
    // Released before the base takes down the UI, since the popup was created on one of its layout
    // objects.
    m_spSngBuyInPopup.reset();
    CKtvPokerTableBase::DestroyUIComponents();
}

void CSngPokerTableLibBase::OnGameLoadedAndReady()
{
    // The buy-in decision belongs to preloading; at other times, or without parameters, only the
    // base's work is done.
    if (!IsPreloading() || !m_spParameters) {
        CKtvPokerTableBase::OnGameLoadedAndReady();
        return;
    }
    const Parameters& params = *m_spParameters;
    // A resumed instance needs no new buy-in.
    if (!params.m_strResumeInstance.empty()) {
        m_bShowBuyInPopup = false;
    } else if (params.m_varSpecific.GetType() != CKtvVariant::Type::NONE) {
        CKtvVariant ticket;
        // Copied out, because the parameters it comes from are cleared a few lines further down.
        if (const CKtvVariant* pTicket = dbread::Find(params.m_varSpecific, "ticket"))
            ticket = *pTicket;
        // Without this key the popup flag keeps its value.
        if (const CKtvVariant* pSkip = dbread::Find(params.m_varSpecific, "skipbuyinpopup"))
            m_bShowBuyInPopup = !dbread::Bool(pSkip);
        // Cleared before joining: this method can run again while preloading, and the same request
        // must not enter the queue twice.
        m_spParameters.Update([](Parameters& changed) { changed.m_varSpecific = CKtvVariant(); });
        if (!m_bShowBuyInPopup)
            JoinServerQueue(ticket);
    }
    SubscribeForTournamentDataUpdate();
    CKtvPokerTableBase::OnGameLoadedAndReady();
}

// Accepts a map with an "id" and a "ticket", a bare ticket number, or neither. A map with id 12
// and ticket 77 switches to queue 12 and pays with ticket 77; a bare 77 pays the same way in the
// current queue; an empty request buys in with "real".
void CSngPokerTableLibBase::JoinServerQueue(const CKtvVariant& request)
{
    if (!m_spParameters)
        return;
    const Parameters& params = *m_spParameters;
    if (const CKtvVariant* pId = dbread::Find(request, "id")) {
        const int32_t nSngId = dbread::Int(pId);
        m_spParameters.Update([nSngId](Parameters& changed) {
            changed.m_nSngId = nSngId;
            // The old tournament does not belong to the new queue, and a leftover id would keep
            // the title and the subscription on it.
            changed.m_uSngTournamentId = 0;
        });
    }
    // A ticket id is read in 64 bits from either form; a chosen ticket never falls back to money.
    uint64_t uTicket = 0;
    // Kept apart from the number, so that a ticket that reads as 0 is still sent as a ticket.
    bool bTicket = false;
    if (const CKtvVariant* pTicket = dbread::Find(request, "ticket")) {
        bTicket = true;
        uTicket = dbread::UInt64(pTicket);
    } else if (dbread::IsNumber(&request)) {
        bTicket = true;
        uTicket = dbread::UInt64(&request);
    }
    Str strBuyInType = "real";
    CKtvVariant ticket;
    if (bTicket) {
        strBuyInType = "ticket";
        ticket = CKtvVariant(static_cast<unsigned long long>(uTicket));
        // Records locally which table instance uses the ticket, before the request goes out.
        if (m_pTournamentTicketsTable)
            m_pTournamentTicketsTable->AddTicketToQueue(uTicket, params.m_strInstance);
        Broadcast(ZRM_KTVPOKERLIB_SNG_QUEUE_JOINED, CKtvVariant());
    }
    // Marked before the first "sngqueue": an exit meanwhile still cancels the entry.
    NoteServerQueueJoined();
    CKtvVariant extra;
    extra.Reset(CKtvVariant::Type::MAP);
    pokerapi::JoinSNGQueues({std::make_shared<CKtvVariant>(params.m_nSngId)}, params.m_strInstance, strBuyInType,
                            ticket, extra);
}

void CSngPokerTableLibBase::ShowSNGBuyInPopup(bool bForce)
{
    // The flag allows one unforced showing; it is lowered below, whether or not the popup could be
    // created.
    if (!bForce && !m_bShowBuyInPopup)
        return;
    // Created on first use and kept, so later calls only open it again.
    if (!m_spSngBuyInPopup) {
        libzarn::IStage* pModal = GetActiveModalStageByCurrentOrientation();
        const auto spContainer = pModal ? FindLayoutObject(pModal, "sngBuyInPopup") : nullptr;
        if (spContainer) {
            auto spPopup = std::make_shared<CKtvPokerSngBuyInPopup>();
            // Only a popup whose creation succeeded is kept and registered. After a failure the
            // member stays empty and the table asks to be closed.
            if (spPopup->Create(spContainer, &m_objModuleDef)) {
                m_spSngBuyInPopup = spPopup;
                RegisterCommonUIView(spPopup, TABLE_STAGE_MODAL);
                RegisterMessageHandlerUIElement(spPopup);
            }
        }
    }
    m_bShowBuyInPopup = false;
    // Without the popup the player has no way to buy in here, so the module is asked to close.
    if (!m_spSngBuyInPopup) {
        PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
        return;
    }
    m_spSngBuyInPopup->Open(static_cast<uint32_t>(m_spParameters ? m_spParameters->m_nSngId : 0),
                            static_cast<CKtvPokerSngBuyInPopup::ePopupLayoutType>(0));
    // Paired with the "cleared" message that OnMessage posts once the buy-in is confirmed.
    PostToMainStage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED, CKtvVariant(GetTableInstance()));
}

void CSngPokerTableLibBase::SubscribeForTournamentDataUpdate()
{
    // An existing listener means the table is already subscribed, so repeated calls are harmless;
    // PreStartNewSNGUIShow drops it to allow the next subscription.
    if (!m_spParameters || m_spParameters->m_uSngTournamentId == 0 || m_spTournamentDataListener)
        return;
    const uint64_t uTournament = m_spParameters->m_uSngTournamentId;
    // Builds the title from data already in the database, without waiting for the first update.
    OnTournamentDataUpdatedEventHandler(nullptr);
    // The tournaments table tells on its own thread: the table only posts to itself.
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    m_spTournamentDataListener = libzarn::CEventListener::Create(
        IKtvPokerDBTournamentsDataTable::EVENT_TOURNAMENT_DATA_UPDATED, [this, wpToken](libzarn::IEvent*) {
            wpToken.RunIfAlive(
                [&] { PostToMainStage(ZRM_KTVPOKERLIB_SNG_INTERNAL_TOURNAMENT_DATA, CKtvVariant()); });
        });
    if (auto* pTournaments = m_pAppDB ? QueryAppDBTable<IKtvPokerDBTournamentsDataTable>(*m_pAppDB) : nullptr)
        pTournaments->ListenTournamentUpdate(uTournament, m_spTournamentDataListener);
    // The server is asked last, when the local listener is in place, so that its first answer is
    // not missed.
    pokerapi::TourDetailsSubscribe(uTournament, "SNG", true, 0);
}

void CSngPokerTableLibBase::OnTournamentDataUpdatedEventHandler(libzarn::IEvent* /*pEvent*/)
{
    if (m_spParameters && m_spParameters->m_uSngTournamentId != 0)
        UpdateWindowTitle();
}

void CSngPokerTableLibBase::UpdateWindowTitle()
{
    // With a one-window manager present the title is left alone.
    if (m_spOneWindowModeManager || !m_spParameters)
        return;
    const Parameters& params = *m_spParameters;
    // Zero stands for "unknown": each part of the title below appears only when its values are
    // above 0.
    int64_t llBuyIn = 0, llSmall = 0, llBig = 0, llAnte = 0;
    int64_t llSeats = 0;
    CKtvVariant tournament;
    auto* pTournaments = m_pAppDB ? QueryAppDBTable<IKtvPokerDBTournamentsDataTable>(*m_pAppDB) : nullptr;
    // Stored tournament data fills all the values. Without it the queue record supplies only the
    // buy-in, so seats, blinds and ante stay out of the title.
    if (params.m_uSngTournamentId != 0 && pTournaments &&
        pTournaments->GetTournamentData(params.m_uSngTournamentId, tournament) && dbread::IsMap(&tournament)) {
        llBuyIn = dbread::Int64(dbread::Find(tournament, "buyIn"));
        llSmall = dbread::Int64(dbread::Find(tournament, "sb"));
        llBig = dbread::Int64(dbread::Find(tournament, "bb"));
        llAnte = dbread::Int64(dbread::Find(tournament, "ante"));
        llSeats = dbread::Int(dbread::Find(tournament, "seats"));
    } else if (auto* pQueues = m_pAppDB ? QueryAppDBTable<IKtvPokerDBSNGQueuesTable>(*m_pAppDB) : nullptr) {
        if (const auto spQueue = pQueues->GetQueueById(static_cast<uint32_t>(params.m_nSngId)))
            llBuyIn = spQueue->GetBuyIn();
    }
    // Server values enter only as formatted amounts and counts, never as a format.
    const Str strSeats = Str(std::to_string(llSeats).c_str());
    const Str strPart1 =
        llBuyIn > 0 ? FormatMoney(llBuyIn, MONEY_FORMAT_MONEY, SPECIAL_CHIPS_FORMAT_NONE) + " " +
                          LeaveText("common.tableType.sng") + " - "
                    : Str();
    const Str strPart2 =
        llSeats > 0 ? FormatStringWithTags(LeaveText("common.tableType.sngSeat").c_str(), strSeats.c_str()) + " - "
                    : Str();
    const Str strPart3 = llSmall > 0 && llBig > 0
                             ? FormatMoney(llSmall, MONEY_FORMAT_LONG, SPECIAL_CHIPS_FORMAT_NONE) + "/" +
                                   FormatMoney(llBig, MONEY_FORMAT_LONG, SPECIAL_CHIPS_FORMAT_NONE)
                             : Str();
    const Str strPart4 =
        llAnte > 0 ? FormatStringWithTags(LeaveText("schedule.ante").c_str(),
                                          FormatMoney(llAnte, MONEY_FORMAT_LONG, SPECIAL_CHIPS_FORMAT_NONE).c_str())
                   : Str();
    // The id is cut to its low 32 bits and shown signed: 4294967301 appears as (5).
    const Str strPart5 =
        params.m_uSngTournamentId != 0
            ? Str(" (") +
                  std::to_string(static_cast<int32_t>(static_cast<uint32_t>(params.m_uSngTournamentId))).c_str() + ")"
            : Str();
    // The first two parts bring their own trailing dash, so leaving one out leaves no stray
    // separator.
    const Str strTitle = strPart1 + strPart2 + strPart3 + " " + strPart4 + " " + strPart5;
    if (libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr)
        pWindow->SetTitle(strTitle.c_str());
}

void CSngPokerTableLibBase::PreStartNewSNGUIShow()
{
    CKtvPokerTableBase::PreStartNewSNGUIShow();
    // Otherwise the next load would take the new game for a resumed one and skip the buy-in popup.
    m_spParameters.Update([](Parameters& changed) { changed.m_strResumeInstance = Str(); });
    // The next tournament subscribes again.
    m_spTournamentDataListener.reset();
    UpdateWindowTitle();
}

int CSngPokerTableLibBase::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (IsClosing())
        return 0;
    // The base goes first, and its 0 means the message is used up. Here too, 0 ends the handling
    // and -1 leaves the message to others.
    if (CKtvPokerTableBase::OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    if (!pSender)
        return -1;
    // Held for the whole switch; being recursive, it lets a handler come back in on the same
    // thread.
    std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
    if (!IsValidStageInFrameworkMessageForHandling(pSender))
        return -1;
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_TABLE_BACKGROUND_TEXTURES_READY:
        // Only the first loading reacts to the textures; either way the message is passed on with
        // -1.
        if (IsPreloading())
            OnGameLoadedAndReady();
        return -1;
    case ZRM_KTVPOKERLIB_TABLE_TOURNAMENT_SUBSCRIBE:
        SubscribeForTournamentDataUpdate();
        UpdateZumbraTableNudgeVisibility();
        return -1;
    case ZRM_KTVPOKERLIB_TOURNAMENT_TABLE_INFO_POPUP_SHOW:
        ToggleTournamentInfoPopup();
        return 0;
    case ZRM_KTVPOKERLIB_SNG_INTERNAL_TOURNAMENT_DATA:
        // Second half of the listener's post: the title is rebuilt here rather than on the
        // database's thread.
        OnTournamentDataUpdatedEventHandler(nullptr);
        return 0;
    case CKtvPokerSngBuyInPopup::ZRM_KTVPOKERLIB_SNG_BUYIN_RESULT_AT_TABLE:
        PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
        return 0;
    case CKtvPokerSngBuyInPopup::ZRM_KTVPOKERLIB_SNG_BUYIN_CONFIRMED:
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED, CKtvVariant(GetTableInstance()));
        // The payload is the popup's choice, read by JoinServerQueue in any of its accepted forms.
        JoinServerQueue(payload);
        return 0;
    default:
        return -1;
    }
}

bool CSngPokerTableLibBase::HandleTableEvent(const CKtvVariant& payload, const Str& strKind, const Str& strSubKind,
                                             const Str& strSenderJid)
{
    if (strKind != "notify" || strSubKind != "sngqueue")
        return CKtvPokerTableBase::HandleTableEvent(payload, strKind, strSubKind, strSenderJid);
    // A notice for another instance changes no queue state here, but it is still consumed and
    // clears m_bActionRequired.
    if (dbread::String(dbread::Find(payload, "instance")) == GetTableInstance()) {
        // The order decides: a filled queue list wins over an error code, and an answer with
        // neither counts as a confirmed cancellation only if a cancel was sent.
        if (dbread::VectorSize(dbread::Find(payload, "queues")) > 0) {
            HandleSngQueueNotify(payload);
        } else if (dbread::Find(payload, "errorcode")) {
            HandleEmptyQueue(payload);
        } else if (m_bQueueCancelSent) {
            OnQueueCancellationConfirmed();
            // Returns early, leaving m_bActionRequired as it is.
            return true;
        }
    }
    m_bActionRequired.store(false, std::memory_order_relaxed);
    return true;
}

// The caller must have found a non-empty "queues" list, since the lookup below is dereferenced
// without a test.
void CSngPokerTableLibBase::HandleSngQueueNotify(const CKtvVariant& payload)
{
    // The server's answer confirms the entry, so the current queue is recorded as the one joined.
    m_spParameters.Update([](Parameters& changed) { changed.m_nQueuedSngId = changed.m_nSngId; });
    const CKtvVariant* pEntry = dbread::At(*dbread::Find(payload, "queues"), 0);
    // Counts of any size or kind: the difference is taken in 64 bits, clamped to what an int can show.
    const int64_t llJoined = pEntry ? std::clamp<int64_t>(dbread::Int64(dbread::At(*pEntry, 1)), -INT32_MAX, INT32_MAX) : 0;
    const int64_t llSeats = pEntry ? std::clamp<int64_t>(dbread::Int64(dbread::At(*pEntry, 2)), -INT32_MAX, INT32_MAX) : 0;
    // Entry fields 1 and 2 are the joined players and the seats: 4 joined of 9 leaves 5 missing.
    // More joined than seats gives 0, and so does a missing entry.
    ShowSngQueueInfo(static_cast<int32_t>(std::clamp<int64_t>(llSeats - llJoined, 0, INT32_MAX)));
    HideCentredNotificationPanel();
}

void CSngPokerTableLibBase::ShowSngQueueInfo(int32_t nStillMissing)
{
    const int32_t nQueueId = m_spParameters ? m_spParameters->m_nSngId : 0;
    ShowPlayersWaitingScreen(static_cast<uint32_t>(nQueueId), POKER_TABLE_TYPE_SNG, nStillMissing);
}

// Runs for an answer that has an error code and no queues.
void CSngPokerTableLibBase::HandleEmptyQueue(const CKtvVariant& payload)
{
    // The error also settles a pending cancellation, so its box closes and the flag falls before
    // another box appears.
    if (m_bQueueCancelSent)
        CloseModalMessageBox();
    m_bQueueCancelSent = false;
    // If the priority box takes the error, the general message with its closing step is skipped.
    if (ShowPriorityErrorsBox(dbread::Find(payload, "errorcode")))
        return;
    CKtvVariant::VariantVector vecTags;
    // The tags fill the message's placeholders; anything other than a vector leaves them empty.
    if (const CKtvVariant* pTags = dbread::Find(payload, "phs"); dbread::IsVector(pTags))
        vecTags = pTags->AsVector();
    // The code only completes a key that is looked up; it never becomes a format.
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    // Dismissing the box closes the table by a posted request, and the token keeps a late answer
    // from reaching a destroyed table.
    ShowModalMessageBox(Str(), Str("message.") + dbread::String(dbread::Find(payload, "errorcode")), 1,
                        [this, wpToken](int, const CKtvVariant&) {
                            wpToken.RunIfAlive(
                                [&] { PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant()); });
                        },
                        vecTags, Str(), 0);
}

} // namespace ktvpokerlib
