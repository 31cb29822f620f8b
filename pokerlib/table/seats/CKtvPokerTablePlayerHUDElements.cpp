/*
 * Shows one seat's opponent figures, note, tag and edit icon on the table stage, and turns clicks
 * and hovering on them into popup messages. Create reads the definitions and must succeed before
 * Show can do anything. Show picks the seat's layout, then runs AssignObjects, ConfigureObjects
 * and UpdateObjects in that order, because each step works on what the one before it stored.
 * OnMessage later reruns only the steps a message calls for, and an orientation change repeats all
 * three on the new stage. Display objects are kept in one set per stage, with m_pCurrentSet
 * pointing at the set in use.
 */
#include "pokerlib/table/seats/CKtvPokerTablePlayerHUDElements.h"

#include <atomic>
#include <cmath>
#include <string>

#include "framework/animation/IJuggler.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/hud/IKtvPokerTableHUDService.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"

namespace ktvpokerlib {

// Guards the texture prefix below, which all rows share, whichever table they belong to.
std::mutex CKtvPokerTablePlayerHUDElements::ms_mutexGuard;
// Set by the first Create whose config has a non-empty prefix. Rows created later keep that value,
// even if their own config names another.
TKtvString<char> CKtvPokerTablePlayerHUDElements::ms_strPrefixTagTexture;

namespace {

using Service = IKtvPokerTableHUDService;

// Gives null for a missing, non-string or empty pattern, so callers can pass the result of a
// config lookup straight in and need only test the object they get back.
std::shared_ptr<libzarn::IDisplayObject> ByPattern(libzarn::IDisplayObject* pFrom, const CKtvVariant* pPattern)
{
    if (!pFrom || !pPattern || pPattern->GetType() != CKtvVariant::Type::STRING || pPattern->AsString().empty())
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pFrom, pPattern->AsString());
}

// The entry of a per-orientation list for the orientation (1 portrait, 2 landscape), the last one when shorter.
const CKtvVariant* ForOrientation(const CKtvVariant& list, int nOrientation)
{
    // A plain map instead of a list serves both orientations.
    if (dbread::IsMap(&list))
        return &list;
    if (!dbread::IsVector(&list) || list.GetSize() == 0)
        return nullptr;
    // With two entries, portrait takes index 0 and landscape index 1. With a single entry,
    // landscape gives min(1, 0) = 0 and so shares the portrait entry. The empty list was turned
    // away above, which keeps the subtraction from wrapping around.
    const size_t nIndex = std::min(static_cast<size_t>(nOrientation > 1 ? 1 : 0), list.GetSize() - 1);
    return dbread::At(list, nIndex);
}

} // namespace

// Only looks up the HUD service. A failed query is not reported here; Create refuses to go on
// without the service.
CKtvPokerTablePlayerHUDElements::CKtvPokerTablePlayerHUDElements(IKtvPokerTable* pTable, int32_t nSeatIndex)
    : m_pTable(pTable), m_nSeatIndex(nSeatIndex)
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(Service::IID, &pService))
        m_pHUDService = static_cast<Service*>(pService);
}

// Drops a hover call still waiting. The call's lambda holds a weak pointer to the container and
// none to this row, so firing late does not touch the destroyed object.
CKtvPokerTablePlayerHUDElements::~CKtvPokerTablePlayerHUDElements() { CancelHover(); }

// Returns a copy made while the lock is held. A reference would let the caller read the string
// while another row's Create is writing it.
TKtvString<char> CKtvPokerTablePlayerHUDElements::GetTagTexturePrefix()
{
    std::lock_guard<std::mutex> lock(ms_mutexGuard);
    return ms_strPrefixTagTexture;
}

// Checks everything it requires before it writes the first member, so a failed call leaves the row
// as it was. Hover delay, colours and texture prefix are optional and cannot make it fail.
bool CKtvPokerTablePlayerHUDElements::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                             CKtvObject* pDefinitions)
{
    if (!spContainer || !m_pTable || !m_pHUDService || m_nSeatIndex < 0 || !pDefinitions || !spContainer->GetStage())
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    // The container's tag names the definitions parameter that holds this row's config, so
    // different containers can use different configs with the same code.
    const CKtvVariant* pConfigId = dbread::Find(spContainer->GetTag(), "configurationId");
    if (!pConfigId || pConfigId->GetType() != CKtvVariant::Type::STRING)
        return false;
    CKtvVariant config;
    if (!pDefinitions->GetParameter(pConfigId->AsString(), config) || !dbread::IsMap(&config))
        return false;
    const CKtvVariant* pConfig = &config;
    // These pointers lead into the local config, which ends with this call; that is why the
    // patterns and the players' layouts are copied into members below.
    const CKtvVariant* pPatterns = dbread::Find(*pConfig, "childrenPatterns");
    const CKtvVariant* pPlayers = dbread::Find(*pConfig, "playersConfig");
    if (!pPatterns || pPatterns->GetSize() == 0 || !dbread::IsMap(pPlayers))
        return false;
    m_strContainerId = pszId;
    m_varChildrenPatterns = *pPatterns;
    m_varPlayersConfig = *pPlayers;
    {
        std::lock_guard<std::mutex> lock(ms_mutexGuard);
        const CKtvVariant* pPrefix = dbread::Find(*pConfig, "prefixTagTexture");
        if (ms_strPrefixTagTexture.empty() && pPrefix && pPrefix->GetType() == CKtvVariant::Type::STRING)
            ms_strPrefixTagTexture = pPrefix->AsString();
    }
    // Only a positive number replaces the delay; a zero, a negative or a missing value leaves the
    // member's present one.
    if (const CKtvVariant* p = dbread::Find(*pConfig, "hoverInfoBoxDelay"); dbread::IsNumber(p) && dbread::Int64(p) > 0)
        m_ullHoverDelayMs = static_cast<uint64_t>(dbread::Int64(p));
    // The order matters: colour i goes to the text of advanced item i, and UpdateObjects fills the
    // items in the same order, VPIP, PFR, 3-bet. A colour missing from the config leaves its array
    // entry unchanged.
    const char* apszColors[3] = {"colorVpip", "colorPfr", "color3bet"};
    for (size_t i = 0; i < 3; ++i)
        if (const CKtvVariant* p = dbread::Find(*pConfig, apszColors[i]))
            m_arrColors[i] = libzarn::CDisplayObject::ParseDefinitionFileColorValue(*p).m_uARGB;
    // Set last, since Show takes a null stage to mean that the row is not ready.
    m_pStage = spContainer->GetStage();
    return true;
}

// On replayer and spectated tables the row needs no subscription and shows no figures mode: Show
// skips the subscription check and UpdateObjects uses mode 0. Notes and tags can then appear
// without any statistics.
bool CKtvPokerTablePlayerHUDElements::IsNotesOnlyTable() const
{
    return m_pTable && (m_pTable->IsReplayerTable() || m_pTable->IsSpectatingTable());
}

// Falls back to landscape when there is no device instance.
int CKtvPokerTablePlayerHUDElements::CurrentOrientation() const
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

// Returns true only when the visible state really changed. Showing can be refused, for an empty
// seat, a table without subscription or a seat without layout; the row then stays hidden and a
// later call may try again.
bool CKtvPokerTablePlayerHUDElements::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    // Held until the new state is complete, so the stage lock covers lookup, layout and content
    // together. Each way out below has to release it.
    m_pStage->Lock();
    if (bShow) {
        CKtvPokerDataTableState* pState = m_pTable->GetCurrentTableState();
        const CKtvPokerDataTableState::SeatPtr spPlayer = pState ? pState->GetPlayerData(m_nSeatIndex) : nullptr;
        const bool bPlayer = spPlayer && spPlayer->GetStatus() != POKER_TABLE_PLAYER_STATUS_NO_PLAYER;
        const bool bSubscribed =
            IsNotesOnlyTable() || m_pHUDService->IsSubscribedToTable(m_pTable->GetTableParameters().m_uTableId);
        // Layouts are keyed by the table's seat count as text, then indexed by seat. Seat 2 of a
        // six-seat table reads entry 2 of the list under "6", and a seat beyond the list's end has
        // no layout to use.
        const CKtvVariant* pSeats =
            pState ? dbread::Find(m_varPlayersConfig, std::to_string(pState->GetSeatsCount()).c_str()) : nullptr;
        const CKtvVariant* pEntry = dbread::IsVector(pSeats) ? dbread::At(*pSeats, static_cast<size_t>(m_nSeatIndex))
                                                             : nullptr;
        if (!bPlayer || !bSubscribed || !pEntry) {
            m_pStage->Unlock();
            return false;
        }
        // Must be stored before ConfigureObjects runs, which returns at once unless the flag is
        // set.
        m_varSeatConfig = *pEntry;
        m_bSeatConfig = true;
        const int nOrientation = CurrentOrientation();
        AssignObjects(m_pStage, nOrientation);
        ConfigureObjects(nOrientation);
        UpdateObjects();
    } else {
        m_varSeatConfig = CKtvVariant();
        m_bSeatConfig = false;
        // Without this, a hover begun before hiding could still be pending when the row is shown
        // again.
        CancelHover();
    }
    if (m_pCurrentSet && m_pCurrentSet->m_spContainer)
        m_pCurrentSet->m_spContainer->SetVisible(bShow);
    m_bVisible = bShow;
    m_pStage->Unlock();
    return true;
}

// Finds the row's objects on a stage once and keeps them under that stage. When the container is
// already known, only m_pCurrentSet changes; when it was not found, the search is repeated on the
// next call.
void CKtvPokerTablePlayerHUDElements::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    // The map owns each set through a unique_ptr, so m_pCurrentSet stays valid while sets for
    // further stages are added.
    std::unique_ptr<__SDisplayObjectsSet__>& spSet = m_mapSets[pStage];
    if (!spSet)
        spSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *spSet;
    m_pCurrentSet = &set;
    if (set.m_spContainer)
        return;
    set.m_spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    const CKtvVariant* pPatterns = ForOrientation(m_varChildrenPatterns, nOrientation);
    libzarn::IDisplayObject* pRoot = set.m_spContainer.get();
    if (!pRoot || !dbread::IsMap(pPatterns))
        return;
    const CKtvVariant& patterns = *pPatterns;
    // Any of these may stay null, if the pattern is absent or the object has another type than the
    // cast expects. Later code therefore tests each one before using it.
    set.m_spStandard = ByPattern(pRoot, dbread::Find(patterns, "containerHUDStandard"));
    set.m_spStandardIndicator =
        std::dynamic_pointer_cast<libzarn::CImage>(ByPattern(pRoot, dbread::Find(patterns, "imageStandardHUDIndicator")));
    set.m_spStandardBackground = ByPattern(pRoot, dbread::Find(patterns, "imageStandardHUDBackground"));
    set.m_spAdvanced = ByPattern(pRoot, dbread::Find(patterns, "containerHUDAdvanced"));
    // This pattern is resolved from each item, not from the container, so one pattern serves all
    // items. Items not found are left out, which is why the first of a stored pair is never null;
    // its text may be.
    const CKtvVariant* pItemText = dbread::Find(patterns, "textAdvancedHudItem");
    if (const CKtvVariant* pItems = dbread::Find(patterns, "itemsAdvancedHUD"); dbread::IsVector(pItems))
        for (size_t i = 0; i < pItems->GetSize(); ++i)
            if (ObjectPtr spItem = ByPattern(pRoot, dbread::At(*pItems, i)))
                set.m_vecAdvancedItems.emplace_back(
                    spItem, std::dynamic_pointer_cast<libzarn::CTextField>(ByPattern(spItem.get(), pItemText)));
    set.m_spNotes = ByPattern(pRoot, dbread::Find(patterns, "imageNotes"));
    set.m_spEdit = ByPattern(pRoot, dbread::Find(patterns, "imageEdit"));
    set.m_spTag = std::dynamic_pointer_cast<libzarn::CImage>(ByPattern(pRoot, dbread::Find(patterns, "imageTag")));
    // Done only when the set is first filled, as the colours do not change after Create.
    for (size_t i = 0; i < set.m_vecAdvancedItems.size() && i < m_arrColors.size(); ++i)
        if (set.m_vecAdvancedItems[i].second)
            set.m_vecAdvancedItems[i].second->SetColor(libzarn::SColor(m_arrColors[i]));
}

// Applies the seat layout's block for one object. Without avatars, a block of the same key under
// "noAvatarMode" replaces the normal one as a whole; the two are not merged, so the special block
// must hold every property it needs. A key missing there falls back to the normal block.
void CKtvPokerTablePlayerHUDElements::ApplyProperties(const CKtvVariant& seatConfig, const char* pszKey,
                                                      libzarn::IDisplayObject* pObject) const
{
    if (!pObject)
        return;
    const CKtvVariant* pProps = dbread::Find(seatConfig, pszKey);
    if (m_pTable && !m_pTable->IsAvatarVisible())
        if (const CKtvVariant* pNoAvatar = dbread::Find(seatConfig, "noAvatarMode"); dbread::IsMap(pNoAvatar))
            if (const CKtvVariant* p = dbread::Find(*pNoAvatar, pszKey))
                pProps = p;
    if (dbread::IsMap(pProps))
        pObject->SetPropertiesAsVariant(*pProps);
}

// Lays the current set out for the orientation. It changes properties but neither texts nor the
// row's own visible flag, and does nothing until Show has stored a seat layout.
void CKtvPokerTablePlayerHUDElements::ConfigureObjects(int nOrientation)
{
    if (!m_pCurrentSet || !m_bSeatConfig || !m_pCurrentSet->m_spContainer)
        return;
    const CKtvVariant* pConfig = ForOrientation(m_varSeatConfig, nOrientation);
    if (!dbread::IsMap(pConfig))
        return;
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
    // The container is first moved to the seat's display group; its own properties come after and
    // so have the last word if they also set a position.
    if (m_pTable->GetPlayerContainer(m_nSeatIndex, spSeat) && spSeat)
        if (ObjectPtr spGroup = spSeat->GetDisplayGroup())
            set.m_spContainer->SetPos(spGroup->GetPosX(), spGroup->GetPosY());
    ApplyProperties(*pConfig, "container", set.m_spContainer.get());
    ApplyProperties(*pConfig, "containerHUDStandard", set.m_spStandard.get());
    ApplyProperties(*pConfig, "imageStandardHUDIndicator", set.m_spStandardIndicator.get());
    ApplyProperties(*pConfig, "imageStandardHUDBackground", set.m_spStandardBackground.get());
    ApplyProperties(*pConfig, "containerHUDAdvanced", set.m_spAdvanced.get());
    // Seat layout keys are not all the same as the child pattern keys: the notes image is
    // "imageNote" here but "imageNotes" in AssignObjects, and the item list's name differs too.
    ApplyProperties(*pConfig, "imageNote", set.m_spNotes.get());
    ApplyProperties(*pConfig, "imageEdit", set.m_spEdit.get());
    ApplyProperties(*pConfig, "imageTag", set.m_spTag.get());
    const bool bNoAvatar = !m_pTable->IsAvatarVisible();
    const CKtvVariant* pNoAvatar = bNoAvatar ? dbread::Find(*pConfig, "noAvatarMode") : nullptr;
    // These two blocks are lists with one entry per item, which ApplyProperties cannot handle, so
    // the choice between normal and no-avatar layout is repeated here for the list as a whole.
    for (const char* pszList : {"itemsHUDAdvanced", "itemsTextsHUDAdvanced"}) {
        const CKtvVariant* pList = dbread::Find(*pConfig, pszList);
        if (dbread::IsMap(pNoAvatar))
            if (const CKtvVariant* p = dbread::Find(*pNoAvatar, pszList))
                pList = p;
        if (!dbread::IsVector(pList))
            continue;
        const bool bTexts = std::string(pszList) == "itemsTextsHUDAdvanced";
        // Stops at the shorter of the two, so surplus entries are ignored and surplus items keep
        // the properties they have.
        for (size_t i = 0; i < pList->GetSize() && i < set.m_vecAdvancedItems.size(); ++i) {
            libzarn::IDisplayObject* pObject = bTexts ? set.m_vecAdvancedItems[i].second.get()
                                                      : set.m_vecAdvancedItems[i].first.get();
            if (const CKtvVariant* pProps = dbread::At(*pList, i); pObject && dbread::IsMap(pProps))
                pObject->SetPropertiesAsVariant(*pProps);
        }
    }
}

void CKtvPokerTablePlayerHUDElements::UpdateTextFieldWithPercentValue(libzarn::CTextField* pText, float fValue)
{
    if (!pText)
        return;
    // Written as a negated comparison so that NaN, for which every comparison is false, gives a
    // dash just like a negative value.
    if (!(fValue >= 0.0f)) {
        pText->SetText("-");
        return;
    }
    // Figures are percentages; anything beyond a whole hundred thousand is not one.
    const double dWhole = std::trunc(std::min(static_cast<double>(fValue), 100000.0));
    // The fraction is cut off, not rounded: 23.9 shows as "23". The cap above keeps the conversion
    // to int in range, even for infinity.
    pText->SetText(TKtvString<char>(std::to_string(static_cast<int>(dWhole))));
}

// Brings texts, colours and visibility in line with the table and the HUD service. Callers hold
// the stage lock. Seat and service are read anew on each call, so no figures of a former player
// need to be reset elsewhere.
void CKtvPokerTablePlayerHUDElements::UpdateObjects()
{
    if (!m_pCurrentSet || !m_pHUDService || !m_pTable)
        return;
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    const bool bNotesOnly = IsNotesOnlyTable();
    const int32_t nMode = bNotesOnly ? 0 : static_cast<int32_t>(m_pHUDService->GetHUDUIMode());
    CKtvPokerDataTableState* pState = m_pTable->GetCurrentTableState();
    const CKtvPokerDataTableState::SeatPtr spPlayer = pState ? pState->GetPlayerData(m_nSeatIndex) : nullptr;
    const TKtvString<char> strAlias = spPlayer ? spPlayer->GetScreenName() : TKtvString<char>();
    const bool bHero = spPlayer && spPlayer->IsLocalPlayer();
    Service::SPlayerStats stats;
    // The seat is tested first, so the service is not asked about an empty one. The stats are read
    // below only when this is true.
    const bool bStats = spPlayer && m_pHUDService->GetPlayerStats(m_pTable->GetTableParameters().m_uTableId, strAlias,
                                                                  false, stats);
    if (bStats) {
        if (set.m_spStandardIndicator)
            set.m_spStandardIndicator->SetColor(libzarn::SColor(m_pHUDService->GetProfileTagColor(stats.nProfileTag)));
        const float arrValues[3] = {stats.fVpip, stats.fPfr, stats.f3bet};
        for (size_t i = 0; i < 3 && i < set.m_vecAdvancedItems.size(); ++i)
            UpdateTextFieldWithPercentValue(set.m_vecAdvancedItems[i].second.get(), arrValues[i]);
    }
    // Both panels depend on bStats, so texts left over from earlier figures are not shown once the
    // service has none for the player.
    if (set.m_spStandard)
        set.m_spStandard->SetVisible(bStats && nMode == Service::HUD_UI_MODE_1);
    if (set.m_spAdvanced)
        set.m_spAdvanced->SetVisible(bStats && nMode == Service::HUD_UI_MODE_2);
    TKtvString<char> strNote;
    int32_t nTag = 0;
    // Clears both results on failure, so that the code below can rely on an empty note and a zero
    // tag whatever the call may have written.
    if (!spPlayer || !m_pHUDService->GetPlayerNoteAndTag(strAlias, true, strNote, nTag)) {
        strNote.clear();
        nTag = 0;
    }
    const TKtvString<char> strPrefix = GetTagTexturePrefix();
    // The texture name is the prefix followed by the tag number, so tag 3 uses the prefix with "3"
    // appended.
    if (set.m_spTag && nTag > 0 && !strPrefix.empty())
        set.m_spTag->SetTexture(std::string(strPrefix.c_str()) + std::to_string(nTag));
    // Notes, tag and edit icon are for opponents only. They also wait for statistics, except on
    // notes-only tables, where there may be none.
    const bool bKnown = (bStats || bNotesOnly) && !bHero && spPlayer;
    if (set.m_spNotes) {
        const bool bNotes = bKnown && !strNote.empty();
        set.m_spNotes->SetVisible(bNotes);
        set.m_spNotes->SetTooltip(bNotes ? std::string(strNote.c_str()) : std::string());
        // The frame registration follows the visibility, so a hidden notes icon does not stay
        // registered.
        if (bNotes)
            m_pStage->RegisterForUpdateFrameCall(set.m_spNotes);
        else
            m_pStage->UnregisterForUpdateFrameCall(set.m_spNotes.get());
    }
    if (set.m_spTag)
        set.m_spTag->SetVisible(bKnown && nTag > 0);
    // The edit icon is the way in when there is nothing else to click for notes: mode 0, no
    // avatar, no tag and no note. As soon as a note or tag exists, its own icon takes over.
    if (set.m_spEdit)
        set.m_spEdit->SetVisible(bKnown && nMode == 0 && !m_pTable->IsAvatarVisible() && nTag <= 0 && strNote.empty());
}

// Filters out pointer messages whose target sits on a stage other than the row's current one.
bool CKtvPokerTablePlayerHUDElements::IsOwnStage(libzarn::IDisplayObject* pTarget) const
{
    return pTarget && m_pStage && pTarget->GetStage() == m_pStage;
}

// Compares with the item objects themselves, not with their text fields, and gives -1 for anything
// else.
int CKtvPokerTablePlayerHUDElements::AdvancedItemOf(libzarn::IDisplayObject* pTarget) const
{
    if (!pTarget || !m_pCurrentSet)
        return -1;
    for (size_t i = 0; i < m_pCurrentSet->m_vecAdvancedItems.size(); ++i)
        if (m_pCurrentSet->m_vecAdvancedItems[i].first.get() == pTarget)
            return static_cast<int>(i);
    return -1;
}

// Asks for the statistics popup of this seat. The last two arguments count only if bWithNotes is
// set; otherwise the payload holds just the seat index. The editor focus is sent on desktop
// devices only.
void CKtvPokerTablePlayerHUDElements::PostPopup(bool bWithNotes, bool bShowNotes, bool bFocusEditor)
{
    CKtvVariant payload;
    payload.Reset(CKtvVariant::Type::MAP);
    payload.AddToMap("idxPlayer", CKtvVariant(m_nSeatIndex));
    if (bWithNotes) {
        payload.AddToMap("showNotes", CKtvVariant(bShowNotes));
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        if (pDevice && pDevice->GetDeviceType() == libzarn::IDevice::DEVICE_TYPE_DESKTOP)
            payload.AddToMap("focusNotesEditor", CKtvVariant(bFocusEditor));
    }
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOW, payload);
}

void CKtvPokerTablePlayerHUDElements::CancelHover()
{
    // Serials are unique across rows, so that a call of a row gone never matches its container's next row.
    static std::atomic<uint64_t> s_uSerials{0};
    // Letting go of the handle cannot take back a message already posted. The new serial does that
    // job, because the old message then no longer matches.
    m_spHoverCall.reset();
    m_uHoverSerial = ++s_uSerials;
}

// Starts the wait before a figure's info box appears. Cancelling first means that moving from one
// item straight to another leaves only the newer wait valid.
void CKtvPokerTablePlayerHUDElements::StartHover(size_t nItem)
{
    CancelHover();
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr;
    if (!pJuggler || !m_pCurrentSet || !m_pCurrentSet->m_spContainer)
        return;
    // A weak pointer, so a waiting call does not keep the container alive; if the container is
    // gone, nothing is posted.
    std::weak_ptr<libzarn::IDisplayObject> wpContainer = m_pCurrentSet->m_spContainer;
    CKtvVariant payload;
    payload.Reset(CKtvVariant::Type::MAP);
    // Taken after CancelHover has drawn a new serial. If the first hover got 5 and the next got 6,
    // a late message carrying 5 is ignored.
    payload.AddToMap("serial", CKtvVariant(static_cast<uint64_t>(m_uHoverSerial)));
    payload.AddToMap("item", CKtvVariant(static_cast<int64_t>(nItem)));
    // The juggler calls from the render thread: only a message to the row's own stage leaves it.
    m_spHoverCall = pJuggler->DelayCall(
        [wpContainer, payload](const CKtvVariant&) {
            if (std::shared_ptr<libzarn::IDisplayObject> spContainer = wpContainer.lock())
                spContainer->PostFrameworkMessage(ZRM_KTVPOKERLIB_SEAT_INTERNAL_HUD_HOVER_DUE, payload);
        },
        static_cast<long long>(m_ullHoverDelayMs), CKtvVariant());
}

// Returns 0 for a due hover, a click on one of the row's objects and the pointer entering or
// leaving an item; everything else gives -1, even when the row has updated itself.
int CKtvPokerTablePlayerHUDElements::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value)
{
    if (nId == Service::ZRM_KTVPOKERLIB_HUD_STATS_UPDATED) {
        const CKtvVariant* pTid = dbread::Find(value, "tid");
        // The message names its table, so figures for another table do not touch this row.
        if (m_pStage && m_pTable && dbread::IsNumber(pTid) &&
            dbread::UInt64(pTid) == m_pTable->GetTableParameters().m_uTableId) {
            if (m_bVisible) {
                m_pStage->Lock();
                UpdateObjects();
                m_pStage->Unlock();
            } else {
                // New figures are also what brings a hidden row up. Show takes the stage lock
                // itself and makes its own checks on seat, subscription and layout.
                Show(true);
            }
        }
        return -1;
    }
    if (!m_bVisible || !m_pCurrentSet || !m_pStage)
        return -1;
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    if (nId == ZRM_KTVPOKERLIB_SEAT_INTERNAL_HUD_HOVER_DUE && pTarget && pTarget == set.m_spContainer.get()) {
        const CKtvVariant* pSerial = dbread::Find(value, "serial");
        const CKtvVariant* pItem = dbread::Find(value, "item");
        // Both tests are needed: the handle shows that a wait is open, the serial that the message
        // belongs to this wait and not to an earlier one.
        if (m_spHoverCall && dbread::IsNumber(pSerial) && dbread::UInt64(pSerial) == m_uHoverSerial &&
            dbread::IsNumber(pItem)) {
            m_pStage->Lock();
            // Cleared before showing, so a second message with the same serial finds no open wait.
            m_spHoverCall.reset();
            ShowStatHoverInfoBox(static_cast<size_t>(dbread::Int64(pItem)));
            m_pStage->Unlock();
        }
        return 0;
    }
    if (nId == libzarn::ZRM_LCLICK_END && IsOwnStage(pTarget)) {
        const bool bTag = set.m_spTag && pTarget == set.m_spTag.get();
        // All three icons open the popup with the notes shown, but only edit and notes ask for the
        // editor's focus; a click on the tag does not.
        if ((set.m_spEdit && pTarget == set.m_spEdit.get()) || (set.m_spNotes && pTarget == set.m_spNotes.get()) ||
            bTag) {
            PostPopup(true, true, !bTag);
        } else if ((set.m_spStandard && pTarget == set.m_spStandard.get()) ||
                   (set.m_spAdvanced && pTarget == set.m_spAdvanced.get())) {
            // A click on a whole panel shows the notes only on notes-only tables, while a single
            // item sends no notes fields at all.
            PostPopup(true, IsNotesOnlyTable(), false);
        } else if (AdvancedItemOf(pTarget) >= 0) {
            PostPopup(false, false, false);
        } else {
            return -1;
        }
        // A click ends the wait, so the info box does not appear after the popup was asked for.
        CancelHover();
        return 0;
    }
    if (nId == libzarn::ZRM_MOUSE_OVER && IsOwnStage(pTarget)) {
        if (const int nItem = AdvancedItemOf(pTarget); nItem >= 0) {
            StartHover(static_cast<size_t>(nItem));
            return 0;
        }
        return -1;
    }
    // Sends the hide message even if the wait had not run out, as the row does not record whether
    // the box was shown.
    if (nId == libzarn::ZRM_MOUSE_LEAVE && IsOwnStage(pTarget) && AdvancedItemOf(pTarget) >= 0) {
        CancelHover();
        HideStatHoverInfoBox();
        return 0;
    }
    if ((nId == ZRM_KTVPOKERLIB_TABLE_GAME_READY && pTarget) || nId == Service::ZRM_KTVPOKERLIB_HUD_MODE_CHANGED ||
        nId == Service::ZRM_KTVPOKERLIB_HUD_NOTES_UPDATED) {
        bool bUpdate = nId != Service::ZRM_KTVPOKERLIB_HUD_NOTES_UPDATED;
        // A notes update lists the aliases it concerns. The row refreshes only if its player's
        // screen name is among them; an empty seat or a payload without the list changes nothing.
        if (!bUpdate) {
            CKtvPokerDataTableState* pState = m_pTable->GetCurrentTableState();
            const CKtvPokerDataTableState::SeatPtr spPlayer = pState ? pState->GetPlayerData(m_nSeatIndex) : nullptr;
            const CKtvVariant* pAliases = dbread::Find(value, "aliases");
            if (spPlayer && dbread::IsVector(pAliases))
                for (size_t i = 0; i < pAliases->GetSize() && !bUpdate; ++i)
                    if (const CKtvVariant* p = dbread::At(*pAliases, i);
                        p && p->GetType() == CKtvVariant::Type::STRING && p->AsString() == spPlayer->GetScreenName())
                        bUpdate = true;
        }
        if (bUpdate) {
            m_pStage->Lock();
            // Only the game-ready message lays the row out again; the other two change content,
            // not positions.
            if (nId == ZRM_KTVPOKERLIB_TABLE_GAME_READY)
                ConfigureObjects(CurrentOrientation());
            UpdateObjects();
            m_pStage->Unlock();
        }
    }
    return -1;
}

// Posts the figure's text and position for the info box. The index is checked again because the
// current set may have changed while the hover was waiting.
void CKtvPokerTablePlayerHUDElements::ShowStatHoverInfoBox(size_t nItem)
{
    if (!m_pCurrentSet || nItem >= m_pCurrentSet->m_vecAdvancedItems.size() || !m_pStage)
        return;
    const auto& [spItem, spText] = m_pCurrentSet->m_vecAdvancedItems[nItem];
    libzarn::TRect<int> bounds;
    spItem->GetBounds(m_pStage, bounds);
    const int nWidth = m_pStage->GetWidth();
    const int nHeight = m_pStage->GetHeight();
    CKtvVariant payload;
    payload.Reset(CKtvVariant::Type::MAP);
    payload.AddToMap("show", CKtvVariant(true));
    // The item's horizontal centre and top edge as fractions of the stage size. An item from 100
    // to 140 on a stage 800 wide gives 120 / 800 = 0.15. A stage without size gives 0 instead of a
    // division by zero.
    payload.AddToMap("normalizedX",
                     CKtvVariant(nWidth > 0 ? static_cast<float>((bounds.left + bounds.right) / 2) / nWidth : 0.0f));
    payload.AddToMap("normalizedY", CKtvVariant(nHeight > 0 ? static_cast<float>(bounds.top) / nHeight : 0.0f));
    // Sends the text as displayed, so the box shows the same cut-off number, or dash, as the row.
    payload.AddToMap("value", CKtvVariant(spText ? spText->GetText() : TKtvString<char>()));
    payload.AddToMap("statIdx", CKtvVariant(static_cast<int32_t>(nItem)));
    payload.AddToMap("clientSeatIdx", CKtvVariant(m_nSeatIndex));
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_HUD_HOVER_INFO, payload);
}

void CKtvPokerTablePlayerHUDElements::HideStatHoverInfoBox()
{
    if (!m_pStage)
        return;
    CKtvVariant payload;
    payload.Reset(CKtvVariant::Type::MAP);
    payload.AddToMap("show", CKtvVariant(false));
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_HUD_HOVER_INFO, payload);
}

// Hides the container but leaves m_bVisible alone, since OnOrientationChanged reads that flag to
// decide whether the row comes back.
void CKtvPokerTablePlayerHUDElements::OnBeforeOrientationChanged(Orientation)
{
    if (m_pCurrentSet && m_pCurrentSet->m_spContainer && m_pCurrentSet->m_spContainer->GetVisible())
        m_pCurrentSet->m_spContainer->SetVisible(false);
}

void CKtvPokerTablePlayerHUDElements::OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Stored even for a hidden row, so that a later Show works on the new stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    m_pStage->Lock();
    // Switches m_pCurrentSet to the new stage's objects first; the two calls after it, and the
    // container made visible below, all act on that set.
    AssignObjects(pStage, static_cast<int>(eOrientation));
    ConfigureObjects(static_cast<int>(eOrientation));
    UpdateObjects();
    if (m_pCurrentSet && m_pCurrentSet->m_spContainer)
        m_pCurrentSet->m_spContainer->SetVisible(true);
    m_pStage->Unlock();
}

} // namespace ktvpokerlib
