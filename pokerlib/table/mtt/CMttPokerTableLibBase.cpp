// The tournament table's life: construction and configuration, loading (a break already running, the money state
// and the spectator's subscription), the 3-second refresh of the tournament's data with the title, the rail
// request, the background, the hand history's tournament data, the refused open reports and the exit.

#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"

#include <algorithm>
#include <string>

#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBHandHistoryTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

// A missing key and a value that is not a number both give 0, so callers that test "> 0" treat an
// absent amount like a zero one.
int64_t Int64Of(const CKtvVariant& map, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return dbread::IsNumber(pValue) ? dbread::Int64(pValue) : 0;
}

} // namespace

// Besides NONE, only containers and strings can be empty: a number 0 falls to the default and
// counts as content. AddToHandHistory uses this to tell whether bounties are stored.
bool CMttPokerTableLibBase::IsEmptyPayload(const CKtvVariant& value)
{
    switch (value.GetType()) {
    case CKtvVariant::Type::NONE:
        return true;
    case CKtvVariant::Type::MAP:
        return value.AsMap().empty();
    case CKtvVariant::Type::VECTOR:
        return value.AsVector().empty();
    case CKtvVariant::Type::STRING:
        return value.AsString().empty();
    default:
        return false;
    }
}

CMttPokerTableLibBase::CMttPokerTableLibBase()
{
    m_strTableDefPath = m_bDesktop ? "app:/assets/table/mttPokerTable-Desktop.rdf.bin"
                                   : "app:/assets/table/mttPokerTable.rdf.bin";
    // Without an app database m_pTournamentsTable stays null, and ReadTournament then reports no
    // record instead of dereferencing it.
    if (m_pAppDB) {
        m_pTournamentsTable = QueryAppDBTable<IKtvPokerDBTournamentsDataTable>(*m_pAppDB);
        m_pTournamentTicketsTable = QueryAppDBTable<IKtvPokerDBTournamentTicketsTable>(*m_pAppDB);
    }
}

CMttPokerTableLibBase::~CMttPokerTableLibBase()
{
    // The life token ends first, so that a juggler call still in flight posts nothing to a table
    // being torn down. DestroyUIComponents ends it again, so End has to bear a second call. The
    // qualified name spells out that this class's version runs, since virtual dispatch does not
    // reach a derived class from a destructor.
    m_mttLifeToken.End();
    CMttPokerTableLibBase::DestroyUIComponents();
}

std::shared_ptr<libzarn::IGameModule> CMttPokerTableLibBase::CreateMttPokerTableLibBaseGameModule()
{
    return std::make_shared<CMttPokerTableLibBase>();
}

uint64_t CMttPokerTableLibBase::TournamentId() const
{
    return m_spParameters ? m_spParameters->m_uTournamentId : 0;
}

// The checks run left to right, so the table is never asked about id 0, which stands for no
// tournament. A record that is not a map also gives false although out may already hold it: use
// out only after true.
bool CMttPokerTableLibBase::ReadTournament(CKtvVariant& out) const
{
    return m_pTournamentsTable && TournamentId() != 0 && m_pTournamentsTable->GetTournamentData(TournamentId(), out) &&
           dbread::IsMap(&out);
}

void CMttPokerTableLibBase::OnStartTableDataLoading()
{
    // A flag that is already set is kept. Otherwise the tournaments table decides, and without a
    // table or an id the flag stays false. This happens before the base call, so the base starts
    // loading with the value in place.
    if (m_spParameters && !m_spParameters->m_bMysteryProgressive) {
        const bool bJpPko =
            m_pTournamentsTable && TournamentId() != 0 && m_pTournamentsTable->IsJPPKOTournament(TournamentId());
        m_spParameters.Update([bJpPko](Parameters& changed) { changed.m_bMysteryProgressive = bJpPko; });
    }
    CKtvPokerTableBase::OnStartTableDataLoading();
    ReadMttVariables();
}

void CMttPokerTableLibBase::ReadMttVariables()
{
    const CKtvVariant& vars = m_varModuleData;
    m_llAdvancedBreakDelayMs = std::max<int64_t>(0, Int64Of(vars, "advancedBreakPopupDelayTime"));
    const int64_t llBeforeEnd = Int64Of(vars, "dontOpenAdvancedBreakPopupBeforeBreakEndsTime");
    // The sign is checked before the cast because the target is unsigned: -5 cast directly would
    // become an enormous number of seconds, while here it becomes 0.
    m_uNoAdvancedBreakBeforeEndSeconds = llBeforeEnd > 0 ? static_cast<uint64_t>(llBeforeEnd) : 0;
    m_bAdvancedPopupOnLoadDuringBreak = dbread::Bool(dbread::Find(vars, "openAdvancedPopupWhenTableLoadedDuringBreak"));
    // The value is clamped before it is narrowed: 3000000000 becomes 2147483647 instead of
    // wrapping to a negative id.
    m_nDefaultJpPkoBackgroundId = static_cast<int32_t>(
        std::clamp<int64_t>(Int64Of(vars, "defaultJPPKOBackgroundId"), INT32_MIN, INT32_MAX));
    // A spectator's table stops here, so its coin rain delay keeps the 1000 ms default. The money
    // bubble and the coin rain are made only at a seated table.
    if (IsSpectatingTable())
        return;
    m_strItmAssetsGroup = dbread::String(dbread::Find(vars, "itmBubbleAndCoinRainAssetsGroupId"));
    // Int64Of would not do here, because it cannot tell a missing delay from a zero one. A missing
    // value keeps the default of 1000, a stored 0 means no delay, and -200 is raised to 0.
    if (const CKtvVariant* pDelay = dbread::Find(vars, "executeCoinRainAnimationDelayTime"); dbread::IsNumber(pDelay))
        m_llCoinRainDelayMs = std::max<int64_t>(0, dbread::Int64(pDelay));
}

void CMttPokerTableLibBase::OnGameLoadedAndReady()
{
    // The tournament's setup runs only while preloading and with parameters; otherwise the base's
    // part is all that happens. When it does run, the base call comes last, after the money flags,
    // the subscription and the break state are in place.
    if (!IsPreloading() || !m_spParameters) {
        CKtvPokerTableBase::OnGameLoadedAndReady();
        return;
    }
    const Parameters& params = *m_spParameters;
    // Table-specific data is kept only when there is an instance to resume.
    if (params.m_strResumeInstance.empty() && params.m_varSpecific.GetType() != CKtvVariant::Type::NONE)
        m_spParameters.Update([](Parameters& changed) { changed.m_varSpecific = CKtvVariant(); });
    CKtvVariant tournament;
    const bool bKnown = ReadTournament(tournament);
    if (!IsSpectatingTable() && bKnown) {
        const CKtvVariant* pItm = dbread::Find(tournament, "inTheMoney");
        const CKtvVariant* pBubble = dbread::Find(tournament, "onTheBubble");
        // Both keys must be present, so a partial record leaves both flags as they were instead of
        // changing just one.
        if (pItm && pBubble) {
            m_bInTheMoney = dbread::Bool(pItm);
            m_bOnTheBubble = dbread::Bool(pBubble);
        }
    }
    SubscribeForTournamentDataUpdate();
    if (IsSpectatingTable())
        ConvertHeroPlayerLayoutToMttSpectatorMode();
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    // A missing state or hand id 0 means there is no hand to show yet, so the seated player gets a
    // notice instead. It depends on "running": true announces the seat for when the current hand
    // ends, false the coming start. Without that key no notice appears.
    if (!IsSpectatingTable() && bKnown && (!pState || pState->GetHandID() == 0)) {
        if (const CKtvVariant* pRunning = dbread::Find(tournament, "running"))
            ShowCentredNotificationPanel(LocalText(dbread::Bool(pRunning) ? "table.seatedWhenHandEnds"
                                                                          : "table.tournamentWillStartShortly"));
    }
    UpdateZumbraTableNudgeVisibility();
    MarkFirstBreakOfSession();
    // The check is for a simple popup that exists at all, visible or not. The popup itself is only
    // requested by message here, while the break flags are set directly, so they already hold when
    // the base call below runs.
    if (bKnown && !m_spBreakSimplePopup && !IsRebuyAddonPopupShown() &&
        dbread::String(dbread::Find(tournament, "tournamentStatus")) == "ON_BREAK") {
        PostToMainStage(m_bAdvancedPopupOnLoadDuringBreak ? ZRM_KTVPOKERLIB_MTT_BREAK_POPUP_SHOW
                                                           : ZRM_KTVPOKERLIB_MTT_BREAK_SIMPLE_POPUP,
                        CKtvVariant());
        m_break.bOnBreak = true;
        m_break.bOpenedOnLoad = true;
    }
    CKtvPokerTableBase::OnGameLoadedAndReady();
}

CMttPokerTableLibBase::Str CMttPokerTableLibBase::LocalText(const char* pszKey) const
{
    // Without a localizer the key itself is returned, so callers always get some text to show.
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(pszKey, true) : Str(pszKey);
}

void CMttPokerTableLibBase::SubscribeForTournamentDataUpdate()
{
    if (!m_spParameters)
        return;
    if (TournamentId() != 0) {
        // The first refresh is called directly so that the title is built now and not one period
        // (3000 ms) later. The repeating refresh starts only after it.
        OnTournamentDataUpdatedTimerFunc(CKtvVariant());
        StartTournamentRefresh();
        CKtvVariant tournament;
        if (ReadTournament(tournament)) {
            // "tname" becomes the tournament name and the stake text only with the table info control, which
            // comes with the table widgets: until then the name stays empty (the title reads "tname" itself).
            const CKtvVariant* pGame = dbread::Find(tournament, "game");
            // Any game other than "Omaha" is reported as "mttTexas". A free tournament, or a
            // record without "game", leaves the type as it was, which is empty at first.
            if (Int64Of(tournament, "buyIn") > 0 && pGame)
                m_strHudGameType = dbread::String(pGame) == "Omaha" ? "mttOmaha" : "mttTexas";
        }
    }
    // The rail request stands outside the id test, so it is sent even when the tournament id is 0.
    if (m_spParameters->m_bRailing)
        pokerapi::Rail(m_spParameters->m_uTableId, m_spParameters->m_strInstance, m_spParameters->m_strTableJid);
}

void CMttPokerTableLibBase::OnTournamentDataUpdatedTimerFunc(const CKtvVariant& /*payload*/)
{
    if (IsClosing() || TournamentId() == 0)
        return;
    // The info popup is refreshed on each pass and has to come before the title comparison, whose
    // early return would otherwise skip it.
    RefreshTournamentInfoPopup();
    // The title is built again only when what it shows changed since the last refresh: the record is read once, and
    // "players" is never copied again.
    CKtvVariant tournament;
    STitleInputs inputs;
    if (ReadTournament(tournament)) {
        inputs.llBuyIn = Int64Of(tournament, "buyIn");
        inputs.llSmall = Int64Of(tournament, "sb");
        inputs.llBig = Int64Of(tournament, "bb");
        inputs.llAnte = Int64Of(tournament, "ante");
        inputs.strName = dbread::String(dbread::Find(tournament, "tname"));
    }
    // The flag matters on the first pass: when no record can be read, the inputs are all zero or
    // empty and equal the initial m_lastTitleInputs, yet the title still has to be built once.
    if (m_bTitleInputsKnown && inputs == m_lastTitleInputs)
        return;
    m_lastTitleInputs = inputs;
    m_bTitleInputsKnown = true;
    UpdateWindowTitle();
}

// The title is joined from optional parts, each carrying its own separators. At a seat, a buy-in
// B, the name "Sunday", blinds S and L, ante text A and id 1234 give "B - Sunday - S/L - A
// (1234)". The record is read afresh rather than taken from m_lastTitleInputs, so a call from
// outside the refresh shows current data too. With a one-window manager the title is left alone.
void CMttPokerTableLibBase::UpdateWindowTitle()
{
    if (m_spOneWindowModeManager)
        return;
    int64_t llBuyIn = 0, llSmall = 0, llBig = 0, llAnte = 0;
    Str strName;
    CKtvVariant tournament;
    if (ReadTournament(tournament)) {
        llBuyIn = Int64Of(tournament, "buyIn");
        llSmall = Int64Of(tournament, "sb");
        llBig = Int64Of(tournament, "bb");
        llAnte = Int64Of(tournament, "ante");
        strName = dbread::String(dbread::Find(tournament, "tname"));
    }
    const bool bRail = IsSpectatingTable();
    std::string strBuyIn, strName2, strBlinds, strAnte, strTail;
    if (!bRail && llBuyIn > 0)
        strBuyIn = std::string(FormatMoney(llBuyIn, static_cast<eMoneyFormat>(2), SPECIAL_CHIPS_FORMAT_NONE).c_str()) +
                   " - ";
    if (!strName.empty())
        strName2 = std::string(strName.c_str()) + " -";
    // Both blinds must be positive, so half a pair is never shown.
    if (!bRail && llSmall > 0 && llBig > 0)
        strBlinds = std::string(FormatMoney(llSmall, static_cast<eMoneyFormat>(0), SPECIAL_CHIPS_FORMAT_NONE).c_str()) +
                    "/" + FormatMoney(llBig, static_cast<eMoneyFormat>(0), SPECIAL_CHIPS_FORMAT_NONE).c_str();
    if (!bRail && llAnte > 0)
        strAnte = std::string(" - ") +
                  FormatStringWithTags(LocalText("schedule.ante").c_str(),
                                       {std::make_shared<CKtvVariant>(
                                           FormatMoney(llAnte, static_cast<eMoneyFormat>(0), SPECIAL_CHIPS_FORMAT_NONE))})
                      .c_str();
    // A railing table shows the rail text in place of the id. Together with the bRail tests above,
    // this leaves a spectator's title without money amounts.
    if (bRail)
        strTail = std::string(" ") + LocalText("common.tableTitle.rail").c_str();
    else if (TournamentId() != 0)
        strTail = " (" + std::to_string(static_cast<int32_t>(static_cast<uint32_t>(TournamentId()))) + ")";
    const std::string strTitle = strBuyIn + strName2 + " " + strBlinds + strAnte + strTail;
    if (libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr)
        pWindow->SetTitle(strTitle.c_str());
}

int32_t CMttPokerTableLibBase::GetTableBackgroundId(const CKtvVariant& data)
{
    CKtvVariant tournament;
    if (IsMttJpPkoTable() && ReadTournament(tournament)) {
        const CKtvVariant* pThemed = dbread::Find(tournament, "themedBackground");
        const int64_t llThemed = dbread::IsNumber(pThemed) ? dbread::Int64(pThemed) : 0;
        // A themed id other than 0 wins over the default, even when it is unusable: -1 is not
        // replaced by the default but fails the range test below and leaves the choice to the
        // base. With themed 0 and default 12 the result is 12.
        const int64_t llId = llThemed != 0 ? llThemed : m_nDefaultJpPkoBackgroundId;
        if (llId > 0 && llId <= INT32_MAX) {
            // m_spParameters needs no check here: ReadTournament succeeds only with a tournament
            // id other than 0, and TournamentId gives 0 without parameters. The chosen id is also
            // stored there, so asking for the background changes state.
            m_spParameters.Update(
                [llId](Parameters& changed) { changed.m_nTournamentBackgroundId = static_cast<int32_t>(llId); });
            return static_cast<int32_t>(llId);
        }
    }
    return CKtvPokerTableBase::GetTableBackgroundId(data);
}

void CMttPokerTableLibBase::AddToHandHistory(const CKtvObject& message)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    CKtvVariant tags, payload;
    // The tournament's data is attached only while the history has no record of the current hand,
    // and only if bounties are stored and the message has a tag list and a payload with "hid" and
    // "p". The conditions short-circuit, so pState is tested before its hand id is read, and tags
    // and payload are filled only when the chain gets that far.
    const bool bFirstOfHand = m_pHandHistoryTable && pState && !IsEmptyPayload(m_varStoredBounties) &&
                              !m_pHandHistoryTable->IsHandRecordExist(pState->GetHandID(), false) &&
                              message.GetParameter("tags", tags) && dbread::IsVector(&tags) &&
                              message.GetParameter("payLoad", payload) && dbread::Find(payload, "hid") &&
                              dbread::Find(payload, "p");
    if (!bFirstOfHand) {
        CKtvPokerTableBase::AddToHandHistory(message);
        return;
    }
    CKtvVariant::VariantMap data;
    // The empty argument is used only if the choice falls through to the base; a tournament
    // background is found without it.
    data["background"] = std::make_shared<CKtvVariant>(static_cast<int>(GetTableBackgroundId(CKtvVariant())));
    data["mysteryProgressive"] = std::make_shared<CKtvVariant>(IsMttJpPkoTable());
    data["bounties"] = std::make_shared<CKtvVariant>(m_varStoredBounties);
    // The caller's message is const, so the extra parameter goes into a copy and the original
    // stays without it.
    CKtvObject withData = message;
    withData.SetParameter("__mttData", CKtvVariant(std::move(data)));
    CKtvPokerTableBase::AddToHandHistory(withData);
}

CMttPokerTableLibBase::Str CMttPokerTableLibBase::SubstituteCounts(const Str& strLabel, int nFirst, int nSecond)
{
    const std::string strIn = strLabel.c_str();
    std::string strOut;
    strOut.reserve(strIn.size() + 16);
    int nDone = 0;
    // One pass over the input copies inserted numbers straight to the output, so they are never
    // scanned again. "%d of %d, %d" with 3 and 4 becomes "3 of 4, %d". A label with a single "%d"
    // uses only nFirst, and a "%" at the very end is copied as it is.
    for (size_t i = 0; i < strIn.size(); ++i) {
        if (nDone < 2 && strIn[i] == '%' && i + 1 < strIn.size() && strIn[i + 1] == 'd') {
            strOut += std::to_string(nDone == 0 ? nFirst : nSecond);
            ++nDone;
            // This steps over the "d"; the loop's own increment then moves past it.
            ++i;
            continue;
        }
        strOut += strIn[i];
    }
    return Str(strOut.c_str());
}

void CMttPokerTableLibBase::HandleOpenNewTableRequestReturnCode(int nCode, ePokerTableTypes eKind)
{
    // Codes 0, 3 and those above 4 end here without a message. Negative codes pass and are
    // reported as a system error below.
    if (nCode == 0 || nCode == 3 || nCode > 4 || !m_pTablesManager)
        return;
    // The count is unsigned, so it is capped before the cast; a value above INT32_MAX would
    // otherwise turn negative in the text.
    const int nOpened = static_cast<int>(std::min<uint32_t>(m_pTablesManager->GetOpenedTablesCount(false, false),
                                                            INT32_MAX));
    Str strText;
    // Code 1 puts the number of open tables in both places of the label, while code 4 for other
    // kinds of table fills the second place with the configured limit: with 4 open and a limit of
    // 6 they show 4 and 4, or 4 and 6.
    if (nCode == 1) {
        strText = SubstituteCounts(LocalText("commom.notification.max_table_reached"), nOpened, nOpened);
    } else if (nCode == 4 && eKind == POKER_TABLE_TYPE_MTT) {
        // This label is filled through tag arguments and not through SubstituteCounts, so the
        // limit is passed as a string.
        strText = FormatStringWithTags(
            LocalText("common.notification.cannotStartMttByTableLimit").c_str(),
            {std::make_shared<CKtvVariant>(std::to_string(m_pTablesManager->GetSpecificTablesLimitValue()).c_str())});
    } else if (nCode == 4) {
        strText = SubstituteCounts(LocalText("commom.notification.max_table_reached"), nOpened,
                                   m_pTablesManager->GetSpecificTablesLimitValue());
    } else if (nCode < 0) {
        strText = LocalText("cip.preloader.system_error");
    }
    ShowRefusedOpen(strText);
}

void CMttPokerTableLibBase::ShowRefusedOpen(const Str& strText)
{
    SModalMessageBoxShowData data;
    data.strText = strText;
    data.nButtons = 1;
    ShowAppModalMessageBox(data);
}

void CMttPokerTableLibBase::OpenMultiplierSng(const CKtvVariant& payload)
{
    if (!m_pTablesManager)
        return;
    CKtvVariant::VariantMap request;
    // The payload goes in whole as the id, with no check of its kind. Without an app database the
    // instance is an empty string. The result code goes to the common handler, so a refusal is
    // reported as for other tables.
    request["sngId"] = std::make_shared<CKtvVariant>(payload);
    request["instance"] = std::make_shared<CKtvVariant>(m_pAppDB ? m_pAppDB->GetNextUniqueInstance(true) : Str());
    const int nCode = m_pTablesManager->OpenNewTable(IKtvPokerTablesManager::TABLE_TYPE_ZENTRIX_SNG,
                                                     CKtvVariant(std::move(request)));
    HandleOpenNewTableRequestReturnCode(nCode, POKER_TABLE_TYPE_ZENTRIX);
}

void CMttPokerTableLibBase::OnConfirmedGameExitRequest(bool bExiting)
{
    StopTournamentRefresh();
    // A delayed unload is cancelled first, because the decision is taken here at once. The assets
    // are released only if this table reached the bubble or the money and at most one tournament
    // table is counted as open; with two open, the other may still need them.
    CancelAssetUnload();
    if ((m_bInTheMoney || m_bOnTheBubble) && m_pTablesManager &&
        m_pTablesManager->GetOpenedTablesCountByTableType(POKER_TABLE_TYPE_MTT) <= 1)
        UnloadItmBubbleAndCoinRainAssets();
    CKtvPokerTableBase::OnConfirmedGameExitRequest(bExiting);
}

void CMttPokerTableLibBase::OnMttEndedConfirmBoxResult(int nResult, const CKtvVariant& userValue)
{
    // Only result 1 ends the refresh; after other results it keeps running. The base is told the
    // result in either case.
    if (nResult == 1)
        StopTournamentRefresh();
    CKtvPokerTableBase::OnMttEndedConfirmBoxResult(nResult, userValue);
}

void CMttPokerTableLibBase::DestroyUIComponents()
{
    // A juggler call running now finishes its post before this returns; later ones post nothing.
    m_mttLifeToken.End();
    // With the token ended, the pending calls are dropped next, then the popups and animations
    // they could have asked for, and the base's objects last. Keep this order when adding a new
    // delayed call or popup.
    StopTournamentRefresh();
    CancelAssetUnload();
    CancelAdvancedBreak();
    DropBreakLayoutListener();
    {
        // The lock covers only the generation and the pointer, and is released before the popups
        // are destroyed. Raising the generation makes a coin rain message that is already queued
        // stale: one sent under 4 no longer matches once the counter is 5.
        std::lock_guard<std::mutex> lock(m_mutexMttDelays);
        ++m_uCoinRainGeneration;
        m_spCoinRainDelay.reset();
    }
    DestroyTournamentPopups();
    DestroyItmAnimations();
    CKtvPokerTableBase::DestroyUIComponents();
}

// The result is true even when no offer is open or ppOut is null, so it says nothing about
// availability; IsMttRebuyAvailable does. The pointer leads to a member of the table: the caller
// must not free it or keep it beyond the table's life, and writes through it change the table's
// own record.
bool CMttPokerTableLibBase::GetMttRebuyData(SMttTableRebuyAddonData** ppOut)
{
    if (ppOut)
        *ppOut = &m_rebuy;
    return true;
}

// The same contract as GetMttRebuyData, with a separate record, so a change to one offer never
// touches the other.
bool CMttPokerTableLibBase::GetMttAddonData(SMttTableRebuyAddonData** ppOut)
{
    if (ppOut)
        *ppOut = &m_addon;
    return true;
}

} // namespace ktvpokerlib
