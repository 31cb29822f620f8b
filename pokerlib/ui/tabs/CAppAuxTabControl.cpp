/*
 * Drives a short row of buttons: home first, then one that reopens closed tables or opens a new
 * one, and in a table a possible third for opening. Location and table must be set before Create,
 * which binds the stage objects by id and reads the configured message ids. Show, orientation
 * changes and messages read the table counts first and take the stage lock only to apply them.
 * Objects are kept in one set per stage through weak pointers, so a change of orientation switches
 * to another set. What a button does on a press follows from which of its children is visible.
 */
#include "pokerlib/ui/tabs/CAppAuxTabControl.h"

#include <algorithm>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/TablesManagerMessageIds.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/tiling/CKtvPokerOneWindowTilingManager.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Not every icon has to be an animation, so callers test the result for null.
libzarn::IAnimation* AnimationOf(const Object& spObject)
{
    return spObject ? static_cast<libzarn::IAnimation*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                    : nullptr;
}

// Only a running animation is rewound; one that already stands still keeps its frame.
void StopAnimation(const Object& spIcon)
{
    libzarn::IAnimation* pAnimation = AnimationOf(spIcon);
    if (pAnimation && pAnimation->IsPlaying()) {
        pAnimation->Play(false);
        pAnimation->ShowFrame(0);
    }
}

// The sets hold weak pointers, so an object that no longer exists is passed over without effect.
void SetVisible(const std::weak_ptr<libzarn::IDisplayObject>& wpObject, bool bVisible)
{
    if (const Object spObject = wpObject.lock())
        spObject->SetVisible(bVisible);
}

bool Contains(const std::vector<int>& vecIds, int nId)
{
    return std::find(vecIds.begin(), vecIds.end(), nId) != vecIds.end();
}

// The whole numbers of a list; other kinds of entries are skipped.
std::vector<int> IdList(const CKtvVariant& data, const char* pszKey)
{
    std::vector<int> vecIds;
    const CKtvVariant* pList = dbread::Find(data, pszKey);
    // A missing key or a value that is no list gives an empty result, so Contains matches nothing
    // and that group of messages is switched off.
    if (!dbread::IsVector(pList))
        return vecIds;
    for (const std::shared_ptr<CKtvVariant>& spEntry : pList->AsVector()) {
        if (dbread::IsNumber(spEntry.get()))
            vecIds.push_back(dbread::Int(spEntry.get()));
    }
    return vecIds;
}

std::shared_ptr<IKtvPokerAppOneWindowModeManager> OneWindowModeManager()
{
    return CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager();
}

} // namespace

// The type is fixed once Create has succeeded; later calls are silently ignored. It has to be set
// before SetTableInstance, which accepts a table only for the table location.
void CAppAuxTabControl::SetLocationType(eTabControlLocationType eType)
{
    if (!m_pStage && m_strContainerId.empty() && !m_pDisplayObjectsSet)
        m_eLocationType = eType;
}

// The first table wins: a second call, a call after Create or one for another location changes
// nothing.
void CAppAuxTabControl::SetTableInstance(IKtvPokerTable* pTable)
{
    if (!m_pStage && m_strContainerId.empty() && m_eLocationType == LOCATION_TYPE_TABLE && !m_pTable)
        m_pTable = pTable;
}

// All checks that can fail come before the first member is written, so a refused control can be
// created again later. Missing setup data is no failure: the configured messages are then simply
// absent.
bool CAppAuxTabControl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    if (!container || !pDefinitions)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    if (!pStage || !container->GetID() || !*container->GetID())
        return false;
    // Where a one-window manager exists, the lobby location is refused, and a table gets the
    // control only if tiling is allowed.
    if (const std::shared_ptr<IKtvPokerAppOneWindowModeManager> spManager = OneWindowModeManager()) {
        if (m_eLocationType == LOCATION_TYPE_LOBBY || !spManager->IsTilingAllowed())
            return false;
    }
    void* pService = nullptr;
    // If the service is not found, ReadItemCounts reports the counts as unknown and the trailing
    // buttons are left untouched.
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTablesManager::IID, &pService))
        m_pTablesManager = static_cast<IKtvPokerTablesManager*>(pService);
    // AssignObjects builds the names of the items from this id, so it has to be stored first.
    m_strContainerId = container->GetID();
    CKtvStageLock lock(pStage);
    m_pStage = pStage;
    AssignObjects(pStage);
    TKtvString<char> strSetupId = dbread::String(dbread::Find(container->GetTag(), "setupDataDefId"));
    CKtvVariant setup;
    if (!strSetupId.empty() && pDefinitions->GetParameter(strSetupId, setup))
        ReadSetupData(setup);
    return true;
}

// For the three click messages a value of 0 or less means that nothing is sent, as OnHomePressed
// tests for more than 0.
void CAppAuxTabControl::ReadSetupData(const CKtvVariant& data)
{
    m_vecHomeButtonVisibleMessages = IdList(data, "lobbyLocationHomeButtonVisibleMessages");
    m_vecHomeButtonHideMessages = IdList(data, "lobbyLocationHomeButtonHideMessages");
    m_vecItemsSetupListenMessages = IdList(data, "itemsSetupListenMessages");
    m_nHomeButtonClickBroadcastMessage = dbread::Int(dbread::Find(data, "homeButtonClickBroadcastMessage"));
    m_nHomeButtonClickPostMessage = dbread::Int(dbread::Find(data, "homeButtonClickPostMessage"));
    m_nHomeButtonMttClickBroadcastMessage = dbread::Int(dbread::Find(data, "homeButtonMttClickBroadcastMessage"));
    m_strMttHomeButtonTextureId = dbread::String(dbread::Find(data, "mttHomeButtonTextureId"));
}

// Makes the set of the given stage the current one and fills it on the first visit only. Objects
// added to the stage afterwards are not picked up. m_pDisplayObjectsSet points into the map, so an
// entry must stay in place while it is current.
void CAppAuxTabControl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_mapDisplayObjectsSets.Select(pStage);
    m_pDisplayObjectsSet = &set;
    if (set.m_bBound)
        return;
    set.m_bBound = true;
    const std::string strId(m_strContainerId.c_str());
    set.m_pContainer = pStage->GetDisplayObjectPtr(strId);
    for (int nItem = 0; nItem < MAX_ITEMS; ++nItem) {
        // For a container named "Tabs" the names are "TabsItem0", "TabsItem1" and so on. The first
        // gap ends the search, so without Item1 an existing Item2 is never found.
        libzarn::IDisplayObject* pItem = pStage->GetDisplayObject(strId + "Item" + std::to_string(nItem));
        if (!pItem)
            break;
        __SItemDisplayObjects__ item;
        item.m_pItemObj = pItem->GetSelfDisplayObjectPtr();
        // The children are told apart by position alone: the icon must be the second child, and
        // the third is the one whose visibility later means "open a new table".
        item.m_pFirstChild = pItem->GetChildAt(0);
        item.m_pIcon = pItem->GetChildAt(1);
        item.m_pThirdChild = pItem->GetChildAt(2);
        set.m_vecItems.push_back(std::move(item));
    }
}

// Returns true only if the state changed and a container was there to switch. The new state is
// recorded even without a container.
bool CAppAuxTabControl::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    const std::shared_ptr<IKtvPokerAppOneWindowModeManager> spManager = bShow ? OneWindowModeManager() : nullptr;
    // With a manager present, the control is shown only while tiling is active. Hiding never asks
    // the manager.
    if (spManager && !IsTilingActive(*spManager))
        return false;
    const SItemCounts counts = bShow ? ReadItemCounts() : SItemCounts();
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        // The stage may have changed while the control was hidden, so its set is selected before
        // the items are set up.
        AssignObjects(m_pStage);
        SetupItemsWith(counts);
    }
    const Object spContainer = m_pDisplayObjectsSet ? m_pDisplayObjectsSet->m_pContainer.lock() : nullptr;
    if (spContainer)
        spContainer->SetVisible(bShow);
    m_bVisible = bShow;
    return spContainer != nullptr;
}

// Hides the container but leaves m_bVisible set, which tells OnOrientationChanged to show it
// again.
void CAppAuxTabControl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    const Object spContainer = m_pDisplayObjectsSet ? m_pDisplayObjectsSet->m_pContainer.lock() : nullptr;
    if (!m_bVisible || !spContainer)
        return;
    if (m_eLocationType == LOCATION_TYPE_LOBBY && !m_pDisplayObjectsSet->m_vecItems.empty()) {
        if (const Object spHome = m_pDisplayObjectsSet->m_vecItems[0].m_pItemObj.lock())
            m_bHomeButtonTouchable = spHome->GetTouchable();
    }
    spContainer->SetVisible(false);
}

void CAppAuxTabControl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // Stored even while hidden, so that a later Show binds to the new stage.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    const SItemCounts counts = ReadItemCounts();
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    SetupItemsWith(counts);
    SetLobbyHomeButtonVisiblity(m_bHomeButtonTouchable);
    SetVisible(m_pDisplayObjectsSet->m_pContainer, true);
}

// The item object itself stays visible; its first child, its icon and its touch are switched. For
// a table location this does nothing, so OnOrientationChanged can call it without a test.
void CAppAuxTabControl::SetLobbyHomeButtonVisiblity(bool bVisible)
{
    if (m_eLocationType != LOCATION_TYPE_LOBBY || !m_pDisplayObjectsSet || m_pDisplayObjectsSet->m_vecItems.empty())
        return;
    const __SItemDisplayObjects__& home = m_pDisplayObjectsSet->m_vecItems[0];
    SetVisible(home.m_pFirstChild, bVisible);
    SetVisible(home.m_pIcon, bVisible);
    if (const Object spHome = home.m_pItemObj.lock())
        spHome->SetTouchable(bVisible);
}

bool CAppAuxTabControl::IsTilingActive(const IKtvPokerAppOneWindowModeManager& manager) const
{
    // A negative status means that no tiling message has arrived yet, and the manager is asked.
    // The atomic is read once, so both tests see the same value.
    const int nStatus = m_nTilingStatus.load();
    return nStatus >= 0 ? nStatus == 1 : manager.IsTilingActivated();
}

// Besides answering, this gives the home icon its tournament texture. The caller must have made
// sure that m_pDisplayObjectsSet is set.
bool CAppAuxTabControl::IsOpenNewTableAllowed()
{
    if (m_pDisplayObjectsSet->m_vecItems.empty() || m_eLocationType != LOCATION_TYPE_TABLE || !m_pTable)
        return false;
    const IKtvPokerTable::CPokerTableParameters params = m_pTable->GetTableParameters();
    if (params.m_uTournamentId != 0) {
        const Object spIcon = m_pDisplayObjectsSet->m_vecItems[0].m_pIcon.lock();
        auto* pImage = spIcon ? static_cast<libzarn::IImage*>(
                                    spIcon->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                              : nullptr;
        // An empty name would blank the home icon: the tournament texture is optional.
        if (pImage && !m_strMttHomeButtonTextureId.empty())
            pImage->SetTexture(std::string(m_strMttHomeButtonTextureId.c_str()));
        return false;
    }
    const bool bSpectating = m_pTable->IsSpectatingTable();
    // Spectating always forbids a new table. Without a cash game id the answer is otherwise yes; a
    // cash table also needs its table id.
    if (params.m_nCashGameId <= 0 || bSpectating)
        return !bSpectating;
    // Once an id has been seen the answer stays yes, even if later parameters come without one.
    if (!m_bCashTableHasId)
        m_bCashTableHasId = params.m_uTableId != 0;
    return m_bCashTableHasId;
}

void CAppAuxTabControl::SetupItems()
{
    SetupItemsWith(ReadItemCounts());
}

// Collects the numbers without touching display objects, so it can run before the stage lock is
// taken. bKnown stays false without a tables manager.
CAppAuxTabControl::SItemCounts CAppAuxTabControl::ReadItemCounts() const
{
    SItemCounts counts;
    if (!m_pTablesManager)
        return counts;
    counts.bKnown = true;
    counts.nUnopened = m_pTablesManager->GetUnopenedTablesCount();
    counts.nLimit = m_pTablesManager->GetMaxAllowedOpenedTablesLimit();
    counts.nOpened = m_pTablesManager->GetOpenedTablesCount(false, false);
    // With tiling active, the limit and the number of opened games come from the one-window
    // manager, while the unopened count still comes from the tables manager.
    if (const std::shared_ptr<IKtvPokerAppOneWindowModeManager> spManager = OneWindowModeManager();
        spManager && IsTilingActive(*spManager)) {
        counts.nLimit = spManager->GetMaxAllowedOpenedGamesLimit();
        counts.nOpened = spManager->GetOpenedGamesCount();
    }
    return counts;
}

void CAppAuxTabControl::SetupItemsWith(const SItemCounts& counts)
{
    if (!m_pDisplayObjectsSet || !m_pDisplayObjectsSet->m_bBound)
        return;
    // Called even if the counts are unknown, because it also sets the home icon for a tournament.
    const bool bOpenNewAllowed = IsOpenNewTableAllowed();
    // SetupTrailingItems reads item 1 without a check, so two items are the minimum.
    if (counts.bKnown && m_pDisplayObjectsSet->m_vecItems.size() >= 2)
        SetupTrailingItems(bOpenNewAllowed, counts);
}

// Puts the second button into one of three states. With limit 4: 4 opened hides it; 2 opened and
// none unopened turns it into "open new", if allowed; 2 opened and 1 unopened turns it into
// "reopen" with its icon.
void CAppAuxTabControl::SetupTrailingItems(bool bOpenNewAllowed, const SItemCounts& counts)
{
    const int64_t nUnopened = counts.nUnopened;
    const int64_t nLimit = counts.nLimit;
    const int64_t nOpened = counts.nOpened;
    const __SItemDisplayObjects__& item = m_pDisplayObjectsSet->m_vecItems[1];
    const Object spIcon = item.m_pIcon.lock();
    bool bReopen = false;
    // More opened than allowed is at the limit too.
    if (nOpened >= nLimit) {
        StopAnimation(spIcon);
        SetVisible(item.m_pItemObj, false);
    } else if (nUnopened <= 0) {
        StopAnimation(spIcon);
        if (spIcon)
            spIcon->SetVisible(false);
        // OnItemPressed reads this child's visibility to tell opening from reopening, so each
        // visible state of the button has to set it.
        SetVisible(item.m_pThirdChild, bOpenNewAllowed);
        SetVisible(item.m_pItemObj, bOpenNewAllowed);
    } else {
        // The animation starts only when the icon goes from hidden to visible. Later refreshes in
        // the same state leave it running and do not restart it.
        if (spIcon && !spIcon->GetVisible()) {
            libzarn::IAnimation* pAnimation = AnimationOf(spIcon);
            if (pAnimation && !pAnimation->IsPlaying()) {
                pAnimation->ShowFrame(0);
                pAnimation->Play(true);
            }
            spIcon->SetVisible(true);
        }
        SetVisible(item.m_pThirdChild, false);
        SetVisible(item.m_pItemObj, true);
        bReopen = true;
    }
    // The third button offers a new table only while the second one is taken by reopening, so the
    // two never offer the same thing.
    if (m_pDisplayObjectsSet->m_vecItems.size() >= 3 && m_eLocationType == LOCATION_TYPE_TABLE) {
        const __SItemDisplayObjects__& second = m_pDisplayObjectsSet->m_vecItems[2];
        SetVisible(second.m_pItemObj, bReopen && bOpenNewAllowed);
        SetVisible(second.m_pThirdChild, bReopen && bOpenNewAllowed);
    }
}

// An expired item is skipped and keeps its index, so the result still fits m_vecItems. -1 means
// the target is none of the buttons.
int CAppAuxTabControl::ItemIndexOf(const libzarn::IDisplayObject* pTarget) const
{
    if (!pTarget || !m_pDisplayObjectsSet)
        return -1;
    const std::vector<__SItemDisplayObjects__>& vecItems = m_pDisplayObjectsSet->m_vecItems;
    for (size_t nItem = 0; nItem < vecItems.size(); ++nItem) {
        const Object spItem = vecItems[nItem].m_pItemObj.lock();
        if (spItem && spItem.get() == pTarget)
            return static_cast<int>(nItem);
    }
    return -1;
}

// In a tournament the special broadcast, if configured, replaces the other two messages. Otherwise
// the broadcast and the post are independent, and both may go out.
void CAppAuxTabControl::OnHomePressed()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    const uint64_t uTournamentId = m_pTable ? m_pTable->GetTableParameters().m_uTournamentId : 0;
    if (uTournamentId != 0 && m_nHomeButtonMttClickBroadcastMessage > 0) {
        pBoss->BroadcastFrameworkMessage(m_nHomeButtonMttClickBroadcastMessage, CKtvVariant(uTournamentId));
        return;
    }
    if (m_nHomeButtonClickBroadcastMessage > 0)
        pBoss->BroadcastFrameworkMessage(m_nHomeButtonClickBroadcastMessage, CKtvVariant());
    if (m_nHomeButtonClickPostMessage > 0 && m_pStage)
        m_pStage->PostFrameworkMessage(m_nHomeButtonClickPostMessage, CKtvVariant());
}

// nItem must come from ItemIndexOf, as it indexes the items directly.
void CAppAuxTabControl::OnItemPressed(int nItem)
{
    if (nItem == 0) {
        OnHomePressed();
        return;
    }
    bool bOpenNew = false;
    {
        CKtvStageLock lock(m_pStage);
        const Object spThird = m_pDisplayObjectsSet->m_vecItems[static_cast<size_t>(nItem)].m_pThirdChild.lock();
        if (!spThird)
            return;
        // The visibility is read under the stage lock, while the table itself is opened after the
        // lock is released.
        bOpenNew = spThird->GetVisible();
    }
    if (bOpenNew)
        OpenNewTable();
    else if (m_pTablesManager)
        m_pTablesManager->OpenClosedActiveTables();
}

// Opens another table of the same kind as the current one. The m_nSngId case is tested before the
// cash game; tournaments, and tables with neither id, do nothing.
void CAppAuxTabControl::OpenNewTable()
{
    if (!m_pTable)
        return;
    const IKtvPokerTable::CPokerTableParameters params = m_pTable->GetTableParameters();
    if (params.m_uTournamentId != 0)
        return;
    CKtvVariant payload;
    if (params.m_nSngId > 0) {
        const CKtvPokerDataTableState* pState = m_pTable->GetCurrentTableState();
        // Without a table state the plain SNG message is used.
        const bool bMultiplier = pState && pState->GetTableType() == POKER_TABLE_TYPE_ZENTRIX;
        payload.AddToMap("sngId", params.m_nSngId);
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(
            bMultiplier ? ZRM_KTVPOKERLIB_OPEN_ZENTRIX_TABLE : ZRM_KTVPOKERLIB_OPEN_SNG_TABLE, payload);
    } else if (params.m_nCashGameId > 0) {
        payload.AddToMap("cashGameId", params.m_nCashGameId);
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_OPEN_CASH_TABLE, payload);
    }
}

// A cash table may get its id only after the first setup, when opening a new one was still
// refused. The first non-zero id triggers one new setup; after that the early return applies.
void CAppAuxTabControl::OnTableIdSet()
{
    if (!m_pTable || m_bCashTableHasId)
        return;
    const IKtvPokerTable::CPokerTableParameters params = m_pTable->GetTableParameters();
    if (params.m_nCashGameId <= 0)
        return;
    m_bCashTableHasId = params.m_uTableId != 0;
    if (m_bCashTableHasId) {
        const SItemCounts counts = ReadItemCounts();
        CKtvStageLock lock(m_pStage);
        SetupItemsWith(counts);
    }
}

int CAppAuxTabControl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    // Handled before the visibility test below, because this message is what brings a hidden
    // control up.
    if (nId == CKtvPokerOneWindowTilingManager::ZRM_KTVPOKERLIB_TILING_STATUS) {
        const CKtvVariant* pActive = dbread::Find(data, "IsTilingActive");
        if (!pTarget && pActive && OneWindowModeManager()) {
            const bool bActive = dbread::Bool(pActive);
            // Stored before Show, since Show asks IsTilingActive, and an old status of 0 would
            // make it refuse.
            m_nTilingStatus.store(bActive ? 1 : 0);
            if (bActive != m_bVisible)
                Show(bActive);
        }
        return MESSAGE_PASSED_ON;
    }
    // From here on a hidden control ignores everything, clicks included.
    if (!m_bVisible || !m_pStage)
        return MESSAGE_PASSED_ON;
    if (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        if (!pTarget)
            Show(false);
        return MESSAGE_PASSED_ON;
    }
    if (nId == libzarn::ZRM_LCLICK) {
        const int nItem = ItemIndexOf(pTarget);
        if (nItem < 0)
            return MESSAGE_PASSED_ON;
        OnItemPressed(nItem);
        return MESSAGE_CONSUMED;
    }
    // Processing goes on afterwards, so the same id may also stand in the configured setup list.
    if (nId == ZRM_KTVPOKERLIB_TABLE_ID_SET && pTarget)
        OnTableIdSet();
    if (Contains(m_vecItemsSetupListenMessages, nId)) {
        const SItemCounts counts = ReadItemCounts();
        CKtvStageLock lock(m_pStage);
        SetupItemsWith(counts);
        // An id in the setup list ends here and is not compared with the two home button lists.
        return MESSAGE_PASSED_ON;
    }
    // The home button lists count only in the lobby and only for messages that carry a target.
    if (!pTarget || m_eLocationType != LOCATION_TYPE_LOBBY)
        return MESSAGE_PASSED_ON;
    if (Contains(m_vecHomeButtonVisibleMessages, nId)) {
        CKtvStageLock lock(m_pStage);
        SetLobbyHomeButtonVisiblity(false);
    } else if (Contains(m_vecHomeButtonHideMessages, nId)) {
        CKtvStageLock lock(m_pStage);
        SetLobbyHomeButtonVisiblity(true);
    }
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
