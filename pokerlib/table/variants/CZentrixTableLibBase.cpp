/*
 * Runs the multiplier sit-and-go table on top of the sit-and-go base, with a waiting screen and a
 * prize draw before play. The layout is chosen at construction, and Initialize settles the label
 * and the boost promotion before assets and stages depend on them. Once loaded, the table joins
 * the server queue directly or leaves that to its buy-in popup. The queue record supplies the
 * buy-in and the variant's tag; after a tournament id is known, tournament data feeds the blinds
 * panel and window title. The lottery object is shared by most of these steps, so they test it for
 * null.
 */
#include "pokerlib/table/variants/CZentrixTableLibBase.h"

#include <algorithm>
#include <string>

#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBHandHistoryTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/promotions/IBonusTimePromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/table/handinfo/CKtvPokerTableInfoCtrl.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/variants/zentrix/CZentrixBlindsPanel.h"
#include "pokerlib/table/variants/zentrix/CZentrixLottery.h"
#include "pokerlib/table/variants/zentrix/CZentrixTablePromoViews.h"
#include "pokerlib/ui/buyin/CZentrixBuyInPopup.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/files/KtvPathFunctions.h"

namespace ktvpokerlib {

namespace {

// The number includes the newest game, so at most four older entries survive a store.
constexpr size_t kLastPlayedKept = 5;

// The presence of the key decides and its value is not read. Without an app object or a config map
// the answer is false.
bool BrandUsesMorvane()
{
    CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp();
    return pApp && pApp->GetConfigValues().GetType() == CKtvVariant::Type::MAP &&
           pApp->GetConfigValues().GetFromMap("BRAND_USES_MORVANE") != nullptr;
}

} // namespace

CZentrixTableLibBase::CZentrixTableLibBase()
{
    // The prefix becomes part of the file name: "morvane" on a desktop gives
    // "app:/assets/table/morvaneTable-Desktop.rdf.bin".
    m_strDefPrefix = BrandUsesMorvane() ? "morvane" : "zentrix";
    // A bundle without the multiplier table's own layout plays the queue on the sit-and-go table's layout, without
    // the draw, rather than closing every multiplier table as it opens.
    const Str strOwnPath = Str("app:/assets/table/") + m_strDefPrefix +
                           (m_bDesktop ? "Table-Desktop.rdf.bin" : "Table.rdf.bin");
    m_bOwnLayout = KtvFileExists(strOwnPath);
    // Without the file the path set by the base class stays in force.
    if (m_bOwnLayout)
        m_strTableDefPath = strOwnPath;
    // Without a database both table pointers stay as they were, so their users test them for null.
    if (m_pAppDB) {
        m_pQueuesTable = QueryAppDBTable<IKtvPokerDBSNGQueuesTable>(*m_pAppDB);
        m_pTournamentsTable = QueryAppDBTable<IKtvPokerDBTournamentsDataTable>(*m_pAppDB);
    }
}

// The cleanup has to be called here: once a base destructor runs, a virtual call no longer reaches
// this class's override.
CZentrixTableLibBase::~CZentrixTableLibBase()
{
    DestroyUIComponents();
}

// The caller receives the only pointer to the new module and with it the duty to delete it.
libzarn::IGameModule* CZentrixTableLibBase::CreateZentrixTableLibBaseGameModule()
{
    return new CZentrixTableLibBase();
}

// A failed base initialization ends here, before the label or the promotion is touched.
// m_bBoostPromotion decides later whether extra assets and stages are made.
bool CZentrixTableLibBase::Initialize(libzarn::CStage* pStage, void* pData)
{
    if (!CSngPokerTableLibBase::Initialize(pStage, pData))
        return false;
    m_strGameTypeLabel = BuildGameTypeLabel();
    if (m_pPromotionsService)
        m_bBoostPromotion = m_pPromotionsService->GetPromotionProviderById("zentboost", true) != nullptr;
    return true;
}

// Computed from m_bFlashVariant as it stands, so the label has to be built again when that flag
// changes; UpdateTableGameTypeConfigurations does this.
CZentrixTableLibBase::Str CZentrixTableLibBase::BuildGameTypeLabel() const
{
    Str strLabel = LeaveText("common.tableType.jpsng");
    if (m_bFlashVariant)
        strLabel = strLabel + " " + LeaveText("common.variant.vortan");
    return strLabel;
}

// Reads one number from the layout's variables. A missing map, a missing key and a value that is
// not a number all give nDefault.
int32_t CZentrixTableLibBase::ReadDesignedInt(const char* pszKey, int32_t nDefault) const
{
    CKtvVariant vars;
    if (!m_objModuleDef.GetParameter("designedViewportVars", vars))
        return nDefault;
    const CKtvVariant* pValue = dbread::Find(vars, pszKey);
    return dbread::IsNumber(pValue) ? dbread::Int(pValue) : nDefault;
}

void CZentrixTableLibBase::OnCreateTableLayout()
{
    CSngPokerTableLibBase::OnCreateTableLayout();
    const int32_t nFactor = ReadDesignedInt("zentrixBuyInFactorForCelebrationPopup", DEFAULT_CELEBRATION_FACTOR);
    // A factor below 1 is replaced by the default, so 0 or -3 from the layout does not get
    // through.
    m_nCelebrationFactor = nFactor < 1 ? DEFAULT_CELEBRATION_FACTOR : nFactor;
    // Posted last, so a receiver finds the base's layout and the celebration factor in place.
    PostToMainStage(ZRM_KTVPOKERLIB_ZENTRIX_TABLE_LAYOUT_CREATED, CKtvVariant());
}

void CZentrixTableLibBase::EnqueueAdditionalAssets()
{
    if (!m_bBoostPromotion)
        return;
    // Each key is paired with the address of the list it fills, so one loop serves textures,
    // sounds and memory files. A key missing from the layout is passed over.
    const std::pair<const char*, std::vector<std::shared_ptr<CKtvVariant>>*> aLists[] = {
        {"zentrixBoostPromoTextures", &m_vecTextures},
        {"zentrixBoostPromoSounds", &m_vecSounds},
        {"zentrixBoostPromoMemoryFiles", &m_vecMemoryFiles}};
    for (const auto& [pszKey, pList] : aLists) {
        CKtvVariant list;
        if (m_objModuleDef.GetParameter(pszKey, list))
            AddAssetsForEnqueueWithFiltering(list, *pList);
    }
}

// The additional stages exist here only for the boost promotion; without it the base is not called
// at all.
void CZentrixTableLibBase::CreateTableAdditionalTypeStages()
{
    if (m_bBoostPromotion)
        CSngPokerTableLibBase::CreateTableAdditionalTypeStages();
}

void CZentrixTableLibBase::OnStageResize(libzarn::IEvent* pEvent)
{
    CSngPokerTableLibBase::OnStageResize(pEvent);
    if (m_spZentrixLottery)
        m_spZentrixLottery->OnStageResizedNotify();
}

// The returned pointer is valid while spKeep holds the record, so the caller must keep both
// together. Null means no queues table or no record under this id.
const CKtvPokerSNGQueueRecord* CZentrixTableLibBase::FindQueueRecord(int32_t nQueueId,
                                                                    std::shared_ptr<CKtvPokerSNGQueueRecord>& spKeep)
{
    spKeep = m_pQueuesTable ? m_pQueuesTable->GetQueueById(static_cast<uint32_t>(nQueueId)) : nullptr;
    return spKeep.get();
}

// Starts the waiting screen and settles how the player enters: a resumed game needs no entry, a
// request to skip the popup joins at once, and otherwise the popup opens.
void CZentrixTableLibBase::OnGameLoadedAndReady()
{
    // A repeated call, or one without parameters, goes to the table base and so passes over the
    // sit-and-go base.
    if (!m_spParameters || m_bGameLoadedAndReady) {
        CKtvPokerTableBase::OnGameLoadedAndReady();
        return;
    }
    const Parameters& params = *m_spParameters;
    std::shared_ptr<CKtvPokerSNGQueueRecord> spRecord;
    const CKtvPokerSNGQueueRecord* pRecord = FindQueueRecord(params.m_nSngId, spRecord);
    // When the waiting screen cannot start, closing is requested and the base's ready step does
    // not run.
    if (!m_spZentrixLottery || !m_spZentrixLottery->StartWaitingScreen(params.m_strInstance, pRecord)) {
        PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
        return;
    }
    if (!params.m_strResumeInstance.empty()) {
        m_bShowZentrixBuyInPopup = false;
    } else if (params.m_varSpecific.GetType() != CKtvVariant::Type::NONE) {
        // The ticket is copied because pTicket points into m_varSpecific, which is emptied a few
        // lines further down.
        CKtvVariant ticket;
        if (const CKtvVariant* pTicket = dbread::Find(params.m_varSpecific, "ticket"))
            ticket = *pTicket;
        if (const CKtvVariant* pSkip = dbread::Find(params.m_varSpecific, "skipbuyinpopup"))
            m_bShowZentrixBuyInPopup = !dbread::Bool(pSkip);
        // Emptied so that the start options are used once.
        m_spParameters.Update([](Parameters& changed) { changed.m_varSpecific = CKtvVariant(); });
        // With no ticket found, the empty variant leads JoinServerQueue to a real money entry.
        if (!m_bShowZentrixBuyInPopup)
            JoinServerQueue(ticket);
    }
    // The sit-and-go base's own buy-in popup and queue join are not this table's; the table base's game-type
    // update opens this table's popup for a queue.
    m_bShowBuyInPopup = false;
    CKtvPokerTableBase::OnGameLoadedAndReady();
}

// An unforced call opens the popup only while m_bShowZentrixBuyInPopup is set; bForce opens it
// regardless.
void CZentrixTableLibBase::ShowSNGBuyInPopup(bool bForce)
{
    if (!bForce && !m_bShowZentrixBuyInPopup)
        return;
    const Str strInstance = GetTableInstance();
    if (m_spZentrixLottery)
        m_spZentrixLottery->SetTableInstance(strInstance);
    // The popup is built on first use and then reused. It is stored and registered only after
    // Create has succeeded.
    if (!m_spBuyInPopup) {
        libzarn::IStage* pModal = GetActiveModalStageByCurrentOrientation();
        CKtvStageLock lock(pModal);
        const auto spContainer = pModal ? FindLayoutObject(pModal, "zentrixBuyInPopup") : nullptr;
        auto spPopup = std::make_shared<CZentrixBuyInPopup>();
        if (spContainer && spPopup->Create(spContainer, &m_objModuleDef)) {
            m_spBuyInPopup = spPopup;
            RegisterCommonUIView(spPopup, TABLE_STAGE_MODAL);
            RegisterMessageHandlerUIElement(spPopup);
        }
    }
    // Cleared even if the popup could not be built, so a later unforced call does not try again.
    m_bShowZentrixBuyInPopup = false;
    // Without a popup the player has no way to enter from here, so the table asks to be closed.
    if (!m_spBuyInPopup) {
        PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
        return;
    }
    m_bJoinConfirmationTaken = false;
    PostToMainStage(ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOWN, CKtvVariant(strInstance));
    m_spBuyInPopup->Open(static_cast<uint32_t>(m_spParameters ? m_spParameters->m_nSngId : 0),
                         CZentrixBuyInPopup::POPUP_LAYOUT_TABLE);
    PostToMainStage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED, CKtvVariant(strInstance));
}

// Accepts a map with "id", "ticket" or both, a bare number, which is taken as a ticket, or
// anything else, which joins with real money.
void CZentrixTableLibBase::JoinServerQueue(const CKtvVariant& request)
{
    if (!m_spParameters)
        return;
    const Parameters& params = *m_spParameters;
    // An id moves the table to another queue. The tournament id is reset to 0 because it belongs
    // to the former game, and then buy-in, labels and waiting screen are renewed in that order.
    if (const CKtvVariant* pId = dbread::Find(request, "id")) {
        const int32_t nSngId = dbread::Int(pId);
        m_spParameters.Update([nSngId](Parameters& changed) {
            changed.m_nSngId = nSngId;
            changed.m_uSngTournamentId = 0;
        });
        std::shared_ptr<CKtvPokerSNGQueueRecord> spRecord;
        const CKtvPokerSNGQueueRecord* pRecord = FindQueueRecord(params.m_nSngId, spRecord);
        if (pRecord)
            m_llQueueBuyIn = pRecord->GetBuyIn();
        UpdateUILabels();
        if (m_spZentrixLottery)
            m_spZentrixLottery->StartWaitingScreen(params.m_strInstance, pRecord);
    }
    // Kept apart from the number, so a ticket numbered 0 still counts as a ticket. A bare 42 gives
    // ticket 42 and the buy-in type "ticket".
    bool bTicket = false;
    uint64_t uTicket = 0;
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
        // The ticket is noted against this table's instance before the join request goes out.
        if (m_pTournamentTicketsTable)
            m_pTournamentTicketsTable->AddTicketToQueue(uTicket, params.m_strInstance);
        Broadcast(ZRM_KTVPOKERLIB_SNG_QUEUE_JOINED, CKtvVariant());
    }
    UpdateTableGameTypeConfigurations();
    CKtvVariant extra;
    extra.Reset(CKtvVariant::Type::MAP);
    if (const auto spSettings = CKtvPokerLibHelpersCollection::GetDBTableUserSettings()) {
        CKtvVariant disabled;
        const auto spConfig = CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
        // If the app config switches the extra off, the user's own setting is not read and no flag
        // is sent.
        const bool bExtraOff = spConfig && spConfig->GetValue("disableJPSNGExtra", disabled) && dbread::Bool(&disabled);
        CKtvVariant enabled;
        // A setting that was never stored is NONE and counts as on; "disableExtra" is sent only
        // for a stored value that reads as false.
        if (!bExtraOff && spSettings->GetValue("enableZentrixExtraFeature", enabled) &&
            enabled.GetType() != CKtvVariant::Type::NONE && !dbread::Bool(&enabled))
            extra.AddToMap("disableExtra", true);
    }
    // Marked before the first "sngqueue": an exit meanwhile still cancels the entry.
    NoteServerQueueJoined();
    pokerapi::JoinSNGQueues({std::make_shared<CKtvVariant>(params.m_nSngId)}, params.m_strInstance, strBuyInType,
                            ticket, extra);
}

// Takes buy-in and variant from the queue record. Without a record the earlier values stay.
void CZentrixTableLibBase::UpdateTableGameTypeConfigurations()
{
    CSngPokerTableLibBase::UpdateTableGameTypeConfigurations();
    std::shared_ptr<CKtvPokerSNGQueueRecord> spRecord;
    const CKtvPokerSNGQueueRecord* pRecord = FindQueueRecord(m_spParameters ? m_spParameters->m_nSngId : 0, spRecord);
    if (!pRecord)
        return;
    m_llQueueBuyIn = pRecord->GetBuyIn();
    // The tag is read from the layout until a non-empty one was found, then reused. While it is
    // empty no queue can match.
    if (m_strFlashTag.empty()) {
        CKtvVariant vars;
        if (m_objModuleDef.GetParameter("designedViewportVars", vars))
            m_strFlashTag = dbread::String(dbread::Find(vars, "jpsngFlashTag"));
    }
    if (!m_strFlashTag.empty()) {
        for (const std::shared_ptr<CKtvVariant>& spTag : pRecord->GetTags()) {
            if (spTag && dbread::String(spTag.get()) == m_strFlashTag) {
                m_bFlashVariant = true;
                // The label depends on the flag just set, so it is built again at once.
                m_strGameTypeLabel = BuildGameTypeLabel();
                break;
            }
        }
    }
    // Comes after the tag search, so the state receives the flag as this queue has it. Without a
    // current state there is nothing to set.
    if (m_bPlayVortanAllInSound)
        if (CKtvPokerDataTableState* pState = GetCurrentTableState())
            pState->SetPlayVortanSoundOnAllIn(m_bFlashVariant);
}

// The answer follows m_bFlashVariant, so until the queue's tag has been matched the plain type is
// reported.
CZentrixTableLibBase::Str CZentrixTableLibBase::GetHUDGameType()
{
    static const Str kFlash = "flashJpSng";
    static const Str kPlain = "jpSng";
    return m_bFlashVariant ? kFlash : kPlain;
}

// Without a formatter the bare number is returned as digits, with no currency sign or grouping.
CZentrixTableLibBase::Str CZentrixTableLibBase::FormatAmount(int64_t llAmount)
{
    return m_spCurrencyFormatter ? m_spCurrencyFormatter->FormatEuro(llAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED)
                                 : Str(std::to_string(llAmount).c_str());
}

void CZentrixTableLibBase::UpdateUILabels()
{
    if (!m_spInfoCtrl)
        return;
    const Str strName = m_strGameTypeLabel.empty() ? Str("ZenTrix") : m_strGameTypeLabel;
    // A buy-in of zero or less counts as unknown and clears the text instead of showing a zero
    // amount.
    m_spInfoCtrl->SetGameStakeText(m_llQueueBuyIn > 0 ? FormatAmount(m_llQueueBuyIn) + " " + strName : Str());
}

// Returns an untouched variant when there is no table, no parameters or no tournament id; callers
// then find none of their keys in it.
CKtvVariant CZentrixTableLibBase::ReadTournamentData() const
{
    CKtvVariant data;
    if (m_pTournamentsTable && m_spParameters && m_spParameters->m_uSngTournamentId != 0)
        m_pTournamentsTable->GetTournamentData(m_spParameters->m_uSngTournamentId, data);
    return data;
}

// The title is set only if the main stage has a window device.
void CZentrixTableLibBase::UpdateWindowTitle()
{
    if (!m_spParameters)
        return;
    const Str strTitle = BuildWindowTitle();
    if (libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr)
        pWindow->SetTitle(strTitle.c_str());
}

// Produces one of three titles: with a tournament id the full one with blinds, ante and prize
// pool; before that the buy-in and name, with the prize pool added once a prize was drawn.
CZentrixTableLibBase::Str CZentrixTableLibBase::BuildWindowTitle()
{
    if (!m_spParameters)
        return Str();
    const Str strName = m_strGameTypeLabel.empty() ? Str("Zentrix") : m_strGameTypeLabel;
    Str strTitle;
    if (m_spParameters->m_uSngTournamentId != 0) {
        const CKtvVariant data = ReadTournamentData();
        const CKtvVariant* pBuyIn = dbread::Find(data, "buyIn");
        // The tournament's own buy-in comes first; the queue's stands in when the data has none.
        const int64_t llBuyIn = pBuyIn ? dbread::Int64(pBuyIn) : m_llQueueBuyIn;
        const int64_t llBig = dbread::Int64(dbread::Find(data, "bb"));
        const int64_t llSmall = dbread::Int64(dbread::Find(data, "sb"));
        const int64_t llAnte = dbread::Int64(dbread::Find(data, "ante"));
        // Both blinds must be above zero, otherwise this part stays empty; the ante is tested on
        // its own.
        const Str strBlinds = llSmall > 0 && llBig > 0
                                  ? FormatMoney(llSmall, MONEY_FORMAT_MONEY, SPECIAL_CHIPS_FORMAT_NONE) + "/" +
                                        FormatMoney(llBig, MONEY_FORMAT_MONEY, SPECIAL_CHIPS_FORMAT_NONE)
                                  : Str();
        const Str strAnte =
            llAnte > 0 ? FormatStringWithTags(LeaveText("schedule.ante").c_str(),
                                              FormatMoney(llAnte, MONEY_FORMAT_MONEY, SPECIAL_CHIPS_FORMAT_NONE).c_str())
                       : Str();
        // The tournament id is shown as a signed 32-bit number, as the sit-and-go tables do.
        const std::string strId =
            std::to_string(static_cast<int32_t>(static_cast<uint32_t>(m_spParameters->m_uSngTournamentId)));
        // The id keeps its low 32 bits read as signed, so 3000000000 appears as -1294967296.
        strTitle = FormatAmount(llBuyIn) + " " + strName + " - " + strBlinds + " " + strAnte + " - " +
                   LeaveText("tournamentDetails.prizePool") + " " + FormatAmount(m_drawPrize.llTotalValue) + " (" +
                   strId.c_str() + ")";
    } else if (m_drawPrize.llValuePerWinner <= 0) {
        // No draw yet, so there is no prize pool to name.
        strTitle = FormatAmount(m_llQueueBuyIn) + " " + strName;
    } else {
        strTitle = FormatAmount(m_llQueueBuyIn) + " " + strName + " - " + LeaveText("tournamentDetails.prizePool") +
                   " " + FormatAmount(m_drawPrize.llTotalValue);
    }
    return strTitle;
}

// Reads the data once for both the blinds panel and the cached big blind. The blind is divided by
// 100 as an integer, so a "bb" of 2000 seeds 20.
void CZentrixTableLibBase::OnTournamentDataUpdatedEventHandler(libzarn::IEvent* /*pEvent*/)
{
    if (m_spParameters && m_spParameters->m_uSngTournamentId != 0) {
        const CKtvVariant data = ReadTournamentData();
        if (m_spBlindsPanel)
            m_spBlindsPanel->Update(data);
        // Before the first hand the blinds of the tournament's data stand for the hand's.
        if (const CKtvVariant* pBig = dbread::Find(data, "bb"); pBig && dbread::IsNumber(pBig))
            m_stateFeed.SeedCachedBigBlind(dbread::Int64(pBig) / 100);
    }
    // Runs without a tournament id as well, in which case the title comes from the queue.
    UpdateWindowTitle();
}

// Both the base's rule and the one for tables opened but not queued must agree; the second is not
// asked if the first refuses.
bool CZentrixTableLibBase::CanCloseQueuedTable()
{
    return CSngPokerTableLibBase::CanCloseQueuedTable() && CanCloseOpenedNotInQueueTable();
}

void CZentrixTableLibBase::CreateGameStageUIElements(libzarn::CStage* pStage)
{
    CSngPokerTableLibBase::CreateGameStageUIElements(pStage);
    CreatePromoViews();
    CreateBackgroundLabels(pStage);
    // A second call keeps the existing lottery, so it is not registered twice.
    if (!pStage || m_spZentrixLottery)
        return;
    auto spLottery = std::make_shared<CZentrixLottery>(this);
    if (!spLottery->Create(FindLayoutObject(pStage, "ktvpokerJPSNGLotteryGameGroup"), &m_objModuleDef)) {
        // Here only a table with its own layout file asks to be closed when the lottery's
        // container is missing.
        if (m_bOwnLayout)
            PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
        return;
    }
    m_spZentrixLottery = spLottery;
    RegisterCommonUIView(m_spZentrixLottery);
    RegisterMessageHandlerUIElement(m_spZentrixLottery);
}

void CZentrixTableLibBase::CreateLayoutStageUIElements(libzarn::CStage* pStage)
{
    CSngPokerTableLibBase::CreateLayoutStageUIElements(pStage);
    if (!pStage)
        return;
    CreateWaitingScreen(pStage);
    // Built once, and kept only if the layout has the panel's container.
    if (!m_spBlindsPanel) {
        auto spPanel = std::make_shared<CZentrixBlindsPanel>(this);
        if (spPanel->Create(FindLayoutObject(pStage, "jpsngBlindsPanel"), &m_objModuleDef)) {
            m_spBlindsPanel = spPanel;
            RegisterCommonUIView(spPanel, TABLE_STAGE_LAYOUT);
            RegisterMessageHandlerUIElement(spPanel);
        }
    }
    m_spTableUILayout = FindLayoutObject(pStage, "tableUILayout");
    // Starts hidden. Later visibility is carried over an orientation change by
    // m_bSavedLayoutVisibility.
    if (m_spTableUILayout)
        m_spTableUILayout->SetVisible(false);
}

// The lottery learns of the change after the base has switched the stages.
void CZentrixTableLibBase::ShowGameModuleStages(bool bShow)
{
    CSngPokerTableLibBase::ShowGameModuleStages(bShow);
    if (m_spZentrixLottery)
        m_spZentrixLottery->OnStageVisibilityChangedNotify(bShow);
}

void CZentrixTableLibBase::ShowStagesByDeviceOrientation(eDeviceOrientation eOrientation)
{
    // An orientation change before the stages were first shown must not bring them up. Past this
    // test they are visible, hence the fixed true for the lottery.
    if (!m_bStagesShown)
        return;
    CSngPokerTableLibBase::ShowStagesByDeviceOrientation(eOrientation);
    if (m_spZentrixLottery)
        m_spZentrixLottery->OnStageVisibilityChangedNotify(true);
}

void CZentrixTableLibBase::CreateCurrentTableState()
{
    CSngPokerTableLibBase::CreateCurrentTableState();
    // The type is set on the state that the base has just created; the base may have left none.
    if (CKtvPokerDataTableState* pState = m_stateFeed.GetState())
        pState->UpdateTableType(POKER_TABLE_TYPE_ZENTRIX);
}

// The draw goes back to its waiting screen on pause. The flag set on resume then lets it jump to
// the table.
void CZentrixTableLibBase::OnAppPauseEventHandler(libzarn::IEvent* pEvent)
{
    CSngPokerTableLibBase::OnAppPauseEventHandler(pEvent);
    if (m_spZentrixLottery)
        m_spZentrixLottery->ResetToWaitingScreen();
}

void CZentrixTableLibBase::OnAppResumeEventHandler(libzarn::IEvent* pEvent)
{
    // The next hello waits for the background and jumps the draw to the table.
    m_bReturnedFromPause = true;
    // A play-again popup held for the bonus-time check lost its delay with the pause: the game is told again and
    // the delay starts anew.
    if (IsPlayAgainHeld()) {
        // The larger of id and 0 is taken, since a queue id of -1 would become 4294967295 in the
        // unsigned type.
        if (IBonusTimePromotionProviderItem* pBonus = FindBonusTimeItem(); pBonus && m_spParameters)
            pBonus->NotifyZentrixGameFinished(m_spParameters->m_strInstance,
                                              static_cast<uint32_t>(std::max(m_spParameters->m_nSngId, 0)),
                                              m_uSavedTournamentId);
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        // Tested again under the mutex, because the hold may have ended since IsPlayAgainHeld was
        // asked. A delay is not armed for a popup that is no longer held.
        if (m_bPlayAgainHeld)
            ArmPlayAgainDelay();
    }
    CSngPokerTableLibBase::OnAppResumeEventHandler(pEvent);
}

void CZentrixTableLibBase::OnBeforeOrientationChanged(eDeviceOrientation eOrientation)
{
    CSngPokerTableLibBase::OnBeforeOrientationChanged(eOrientation);
    // The layout object is replaced with the stage, so its visibility is stored here and applied
    // in OnOrientationChangedLayoutStageObjects.
    m_bSavedLayoutVisibility = m_spTableUILayout && m_spTableUILayout->GetVisible();
}

void CZentrixTableLibBase::OnOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation,
                                                                  libzarn::IStage* pStage)
{
    CSngPokerTableLibBase::OnOrientationChangedLayoutStageObjects(eOrientation, pStage);
    // Looked up again even if the result is null, so no object of the former stage is kept.
    m_spTableUILayout = pStage ? FindLayoutObject(pStage, "tableUILayout") : nullptr;
    if (m_spTableUILayout)
        m_spTableUILayout->SetVisible(m_bSavedLayoutVisibility);
}

// Takes down this class's parts before the base's. It can run more than once, as the destructor
// calls it too, so each pointer is tested or simply reset.
void CZentrixTableLibBase::DestroyUIComponents()
{
    // The listener goes first, before the blinds panel that its event would update.
    m_spTournamentDataListener.reset();
    if (m_spZentrixLottery)
        m_spZentrixLottery->Stop();
    m_spZentrixLottery.reset();
    m_spBlindsPanel.reset();
    m_spBuyInPopup.reset();
    ReleaseDrawScreens();
    if (m_spPromoViews)
        m_spPromoViews->Reset();
    CSngPokerTableLibBase::DestroyUIComponents();
}

// Adds the stored draw data to the first message of a hand; other messages go to the base
// unchanged.
void CZentrixTableLibBase::AddToHandHistory(const CKtvObject& message)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    CKtvVariant tags, payload;
    // The order matters, as each GetParameter fills the variant tested right after it. A hand
    // message has a vector of tags and a map payload with both "hid" and "p".
    const bool bHandMessage = message.GetParameter("tags", tags) && dbread::IsVector(&tags) &&
                              message.GetParameter("payLoad", payload) && dbread::IsMap(&payload) &&
                              dbread::Find(payload, "hid") && dbread::Find(payload, "p");
    // An existing record means this is not the hand's first message. The hand is looked up by the
    // state's id, not by the payload's "hid".
    if (!bHandMessage || !m_pHandHistoryTable || !pState ||
        m_pHandHistoryTable->IsHandRecordExist(pState->GetHandID(), false)) {
        CSngPokerTableLibBase::AddToHandHistory(message);
        return;
    }
    // The first message of a hand carries the draw that chose the prize.
    CKtvObject withDraw = message;
    // Set on a copy, since the caller's message is const and must stay as received.
    withDraw.SetParameter("__zentrixData", m_varHandHistoryDrawData);
    CSngPokerTableLibBase::AddToHandHistory(withDraw);
}

// Puts a game at the head of a short list in the user's settings. Keys of five characters or fewer
// and ids below 1 are refused with false.
bool CZentrixTableLibBase::StoreLastPlayedGameInformationInt(const Str& strKey, int64_t llGameId)
{
    if (strKey.size() <= 5 || llGameId <= 0)
        return false;
    std::shared_ptr<IKtvCommonDBUserSettingsTable> spSettings = CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    if (!spSettings)
        return false;
    CKtvVariant stored;
    spSettings->GetValue(strKey, stored);
    CKtvVariant list;
    list.Reset(CKtvVariant::Type::VECTOR);
    CKtvVariant entry;
    entry.AddToMap("gameId", static_cast<long long>(llGameId));
    entry.AddToMap("time", static_cast<long long>(CDateTimeUtil::GetTimestamp()));
    list.AddToVector(entry);
    bool bDropped = false;
    // A stored value of another type is ignored, and the list then starts anew with this one game.
    if (stored.GetType() == CKtvVariant::Type::VECTOR) {
        for (const std::shared_ptr<CKtvVariant>& spOld : stored.AsVector()) {
            // With 5, 4, 3, 2, 1 stored, game 6 gives 6, 5, 4, 3, 2 and the oldest falls out,
            // while game 3 gives 3, 5, 4, 2, 1.
            if (list.GetSize() >= kLastPlayedKept)
                break;
            if (!spOld)
                continue;
            // Only the first old entry of the same game is dropped, so it moves to the front with
            // a new time.
            if (!bDropped && dbread::Int64(dbread::Find(*spOld, "gameId")) == llGameId) {
                bDropped = true;
                continue;
            }
            list.AddToVector(spOld);
        }
    }
    spSettings->SetValue(strKey, list);
    return true;
}

} // namespace ktvpokerlib
