/*
 * Keeps the tabs of open poker tables and promotion games as logical items and shows them in the
 * tab slots of the current stage. The first m_nUsedItems entries of m_vecItems are in use, and
 * item 0 is the home button. AssignObjects binds slots and configuration once per stage, so after
 * an orientation change the same items are drawn into another stage's slots. The owner's calls
 * change items under ItemsLock and then redraw through SetupItems or RefreshItemObjects. Create
 * has to come first, as it supplies the stage and the container id on which the lookups are built.
 */
#include "pokerlib/ui/tabs/CAdvTablesTabControl.h"

#include <algorithm>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/game/IKtvPokerPromotionGame.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

using Object = libzarn::IDisplayObject;

// The position in this table is the index in m_arrArrows, so the order must match the code that
// picks an arrow by index.
const char* const ARROW_SUFFIXES[CAdvTablesTabControl::ARROWS_COUNT] = {
    "DragIndicatorArrowLeftTop",  "DragIndicatorArrowLeftBottom",  "DragIndicatorArrowTopLeft",
    "DragIndicatorArrowTopRight", "DragIndicatorArrowRightTop",    "DragIndicatorArrowRightBottom",
    "DragIndicatorArrowBottomLeft", "DragIndicatorArrowBottomRight"};

void SetVisible(Object* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

// The cast is unchecked: T must be the very interface that eId stands for.
template <typename T>
T* InterfaceOf(Object* pObject, libzarn::eDisplayObjectInterfaces eId)
{
    return pObject ? static_cast<T*>(pObject->QueryInterface(eId)) : nullptr;
}

// A missing or non-numeric value leaves uOut alone, so the default or the color read from an
// earlier stage stays in force.
void ReadColor(const CKtvVariant& tag, const char* pszKey, uint32_t& uOut)
{
    const CKtvVariant* pValue = dbread::Find(tag, pszKey);
    if (dbread::IsNumber(pValue))
        uOut = static_cast<uint32_t>(dbread::UInt64(pValue));
}

// The first stage that names a text wins: a value already present is not replaced by a later
// stage's tag. Colors behave the other way round, the latest tag overriding them.
void ReadFirstText(const CKtvVariant& tag, const char* pszKey, TKtvString<char>& strOut)
{
    if (strOut.empty())
        strOut = dbread::String(dbread::Find(tag, pszKey));
}

CKtvVariant ReadProperties(const CKtvVariant& tag, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(tag, pszKey);
    return dbread::IsMap(pValue) ? *pValue : CKtvVariant();
}

// The vector is copied but its elements are shared pointers, so the configuration and the tag
// refer to the same values.
std::vector<std::shared_ptr<CKtvVariant>> ReadList(const CKtvVariant& tag, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(tag, pszKey);
    return dbread::IsVector(pValue) ? pValue->AsVector() : std::vector<std::shared_ptr<CKtvVariant>>();
}

float ReadFloat(const CKtvVariant& tag, const char* pszKey, float fDefault)
{
    const CKtvVariant* pValue = dbread::Find(tag, pszKey);
    return dbread::IsNumber(pValue) ? static_cast<float>(dbread::Double(pValue)) : fDefault;
}

// T::IID selects the service and T is also the type of the cast, so the two cannot diverge. A
// failed query gives null, and members filled from here are tested before use.
template <typename T>
T* QueryService()
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(T::IID, &pService) ? static_cast<T*>(pService)
                                                                                       : nullptr;
}

IKtvCommonDBUserSettingsTable* QueryUserSettings()
{
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    void* pTable = nullptr;
    if (!spDatabase || !spDatabase->QueryAppDBTable(IKtvCommonDBUserSettingsTable::IID, &pTable))
        return nullptr;
    return static_cast<IKtvCommonDBUserSettingsTable*>(pTable);
}

} // namespace

// The lifeline is a separately owned block with a pointer back to this control. Code that may run
// after the control's end can hold the block and ask it whether the control still exists.
CAdvTablesTabControl::CAdvTablesTabControl() : m_spLifeline(std::make_shared<SLifeline>())
{
    m_spLifeline->pControl = this;
    m_pUserSettings = QueryUserSettings();
    m_pTextureServices = QueryService<IKtvPokerTextureServices>();
    m_pTablesManager = QueryService<IKtvPokerTablesManager>();
}

CAdvTablesTabControl::~CAdvTablesTabControl()
{
    // The pointer is cleared under the lifeline's mutex, so a holder that keeps this mutex while
    // using pControl delays the destruction until it is done, and a later one finds null.
    std::lock_guard<std::mutex> lock(m_spLifeline->mutex);
    m_spLifeline->pControl = nullptr;
}

bool CAdvTablesTabControl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!container)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    if (!pStage || !container->GetID() || !*container->GetID())
        return false;
    if (m_pTextureServices)
        m_strCardsDeckId = m_pTextureServices->GetCurrentCardsDeckId();
    ItemsLock items(pStage, m_mtxItems);
    // The id has to be set before AssignObjects, which builds the names of the slots and the other
    // children from it.
    m_strContainerId = container->GetID();
    m_strCardBackName = "back";
    m_pStage = pStage;
    AssignObjects(pStage);
    OnStageResizedNotify();
    // The container's own visibility becomes the starting state, so that Show with the same value
    // is recognized as no change.
    m_bVisible = container->GetVisible();
    return true;
}

void CAdvTablesTabControl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // One pair of objects and configuration is kept per stage. Both are held by unique_ptr, so the
    // raw pointers taken below stay valid when the map grows.
    auto& pair = m_mapDisplayObjectsSets[pStage];
    if (!pair.first) {
        pair.first = std::make_unique<__SDisplayObjectsSet__>();
        pair.second = std::make_unique<__SConfigSet__>();
    }
    m_pDisplayObjectsSet = pair.first.get();
    m_pConfigSet = pair.second.get();
    __SDisplayObjectsSet__& set = *pair.first;
    // A stage already bound is only selected. If its container was not found, the set stays empty
    // and the lookup is tried again on the next call.
    if (set.m_spContainer)
        return;
    const std::string strId(m_strContainerId.c_str());
    set.m_spContainer = pStage->GetDisplayObjectPtr(strId);
    if (!set.m_spContainer)
        return;
    set.m_pMainLayout = pStage->GetDisplayObject(strId + "MainLayout");
    // Slots are numbered without gaps: with "Item0", "Item1" and "Item3" on the stage, the search
    // ends at 2 and two slots are bound.
    for (int n = 0;; ++n) {
        Object* pSlot = pStage->GetDisplayObject(strId + "Item" + std::to_string(n));
        if (!pSlot)
            break;
        BindSlot(pSlot, set);
    }
    BindNamedObjects(pStage, set);
    if (set.m_spContainer->GetTag().GetType() == CKtvVariant::Type::MAP)
        ReadConfiguration(set.m_spContainer->GetTag(), *pair.second);
}

void CAdvTablesTabControl::BindSlot(libzarn::IDisplayObject* pSlotObj, __SDisplayObjectsSet__& set)
{
    // The very first slot bound creates the home item. On later stages m_nUsedItems is already
    // above 0, so the existing items are kept and no second home appears.
    if (set.m_vecSlots.empty() && m_nUsedItems == 0) {
        if (__SItemRelatedData__* pHome = GetNextAvailablePhysicalItemData())
            pHome->m_bHome = true;
    }
    pSlotObj->SetVisible(set.m_vecSlots.empty());
    __SItemDisplayObjects__ slot;
    slot.m_pItemObj = pSlotObj;
    const int nChildren = pSlotObj->GetChildrenCount();
    // The children are known by position: 0 background or animation, 1 icon, 2 card layout, 3
    // label. A slot with fewer children just lacks the later parts, so changing their order in a
    // layout breaks the binding.
    if (nChildren >= 1) {
        slot.m_pFirstChild = pSlotObj->GetChildAt(0).get();
        auto* pAnimation =
            InterfaceOf<libzarn::IAnimation>(slot.m_pFirstChild, libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION);
        // An animation that has children wraps the background, which is then its first child.
        // Otherwise the first child is itself the background, even if it is an animation.
        if (pAnimation && slot.m_pFirstChild->GetChildrenCount() > 0) {
            slot.m_pTabAnimation = pAnimation;
            slot.m_pTabBackground = slot.m_pFirstChild->GetChildAt(0).get();
        } else {
            slot.m_pTabBackground = slot.m_pFirstChild;
        }
    }
    if (nChildren >= 2) {
        slot.m_pIcon = pSlotObj->GetChildAt(1).get();
        slot.m_pIconImage = InterfaceOf<libzarn::IImage>(slot.m_pIcon, libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE);
    }
    if (nChildren >= 3) {
        slot.m_pCardsLayout = pSlotObj->GetChildAt(2).get();
        const int nCards = slot.m_pCardsLayout->GetChildrenCount();
        for (int p = 0; p < nCards; ++p) {
            const std::shared_ptr<Object> spCard = slot.m_pCardsLayout->GetChildAt(p);
            // A child that is not an image is stored as null instead of being skipped, so that
            // index p still means card p; users of the list must test each entry.
            slot.m_vecCardImages.push_back(dynamic_cast<libzarn::CImage*>(spCard.get()));
            // The z-order falls from left to right: four cards get 4, 3, 2 and 1.
            if (spCard)
                spCard->SetLocalZOrder(nCards - p);
        }
    }
    if (nChildren >= 4) {
        slot.m_pLabel = pSlotObj->GetChildAt(3).get();
        slot.m_pLabelText =
            InterfaceOf<libzarn::ITextField>(slot.m_pLabel, libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD);
    }
    set.m_vecSlots.push_back(std::move(slot));
}

void CAdvTablesTabControl::BindNamedObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const std::string strId(m_strContainerId.c_str());
    set.m_pTipView = pStage->GetDisplayObject(strId + "TipView");
    set.m_pDragIndicator = pStage->GetDisplayObject(strId + "DragIndicator");
    for (int n = 0; n < ARROWS_COUNT; ++n)
        set.m_arrArrows[n] = pStage->GetDisplayObject(strId + ARROW_SUFFIXES[n]);
}

// Values written to m_ members are shared by the stages, whereas those in config belong to the one
// stage whose tag is read. Sizes and margins therefore differ by orientation, while textures and
// colors do not.
void CAdvTablesTabControl::ReadConfiguration(const CKtvVariant& tag, __SConfigSet__& config)
{
    ReadColor(tag, "tabColorNormal", m_uTabColorNormal);
    ReadColor(tag, "tabColorActive", m_uTabColorActive);
    ReadColor(tag, "tabColorTurnToAct", m_uTabColorTurnToAct);
    ReadColor(tag, "homeItemIconNormalColor", m_uHomeItemIconNormalColor);
    ReadColor(tag, "homeItemIconActiveColor", m_uHomeItemIconActiveColor);
    ReadColor(tag, "textureColorReplayerTable", m_uTextureColorReplayerTable);
    ReadColor(tag, "textureColorRestoreTables", m_uTextureColorRestoreTables);
    ReadColor(tag, "textureColorNormalMttSpectatorTable", m_uTextureColorNormalMttSpectatorTable);
    ReadColor(tag, "textureColorActiveMttSpectatorTable", m_uTextureColorActiveMttSpectatorTable);
    ReadColor(tag, "textureColorNormalPromotionGame", m_uTextureColorNormalPromotionGame);
    ReadColor(tag, "textureColorActivePromotionGame", m_uTextureColorActivePromotionGame);
    ReadFirstText(tag, "textureZentrixWaiting", m_strTextureZentrixWaiting);
    ReadFirstText(tag, "textureZentrixActive", m_strTextureZentrixActive);
    ReadFirstText(tag, "textureHomeButtonGeneric", m_strTextureHomeButtonGeneric);
    ReadFirstText(tag, "textureHomeButtonTableType1", m_strTextureHomeButtonTableType1);
    ReadFirstText(tag, "textureReplayerTable", m_strTextureReplayerTable);
    ReadFirstText(tag, "textureRestoreTables", m_strTextureRestoreTables);
    ReadFirstText(tag, "textureMttSpectatorTable", m_strTextureMttSpectatorTable);
    ReadFirstText(tag, "texturePromotionGameIconPrefix", m_strTexturePromotionGameIconPrefix);
    ReadFirstText(tag, "textureDefaultPromotionGameIcon", m_strTextureDefaultPromotionGameIcon);
    m_bAllowTablesRestore = dbread::Bool(dbread::Find(tag, "allowTablesRestore"));
    config.m_varTabSizeNormal = ReadProperties(tag, "tabSizeNormal");
    config.m_varTabSizeOmaha = ReadProperties(tag, "tabSizeOmaha");
    config.m_varIconSizeZentrix = ReadProperties(tag, "layoutSizeZentrixIcon");
    config.m_varIconSizeReplayer = ReadProperties(tag, "layoutSizeReplayerIcon");
    config.m_varIconSizeRestoreTables = ReadProperties(tag, "layoutSizeRestoreTablesIcon");
    config.m_varIconSizeMttSpectator = ReadProperties(tag, "layoutSizeMttSpectatorIcon");
    config.m_varIconSizePromotionGame = ReadProperties(tag, "layoutSizePromotionGameIcon");
    config.m_vecCardsMarginsNormal = ReadList(tag, "cardsLeftMarginsNormal");
    config.m_vecCardsMarginsOmaha = ReadList(tag, "cardsLeftMarginsOmaha");
    config.m_bHomeTabUseActiveHighlightColor = dbread::Bool(dbread::Find(tag, "homeTabUseActiveHighlightColor"));
    ReadDraggingConfiguration(tag, config);
}

void CAdvTablesTabControl::ReadDraggingConfiguration(const CKtvVariant& tag, __SConfigSet__& config)
{
    config.m_bAllowDragging = dbread::Bool(dbread::Find(tag, "allowDragging"));
    // Limits and touch settings are read only when dragging is allowed; the edge margins below are
    // read in either case.
    if (config.m_bAllowDragging) {
        if (const CKtvVariant* pLimits = dbread::Find(tag, "dragLimits"); dbread::IsMap(pLimits)) {
            config.m_fMinTop = ReadFloat(*pLimits, "minTop", 0.0f);
            config.m_fMaxTopCenter = ReadFloat(*pLimits, "maxTopCenter", 0.0f);
        }
        config.m_nActivateDraggingTouchTime = dbread::Int(dbread::Find(tag, "activateDraggingTouchTime"), 3000);
        config.m_bActivateDraggingByLongTouch = dbread::Bool(dbread::Find(tag, "activateDraggingByLongTouch"), true);
        config.m_fDraggingStartSpotPointSize = ReadFloat(tag, "draggingStartSpotPointSize", 0.0167f);
    }
    config.m_fLeftEdgeAttachMargin = ReadFloat(tag, "leftEdgeAttachOriginalLeftMargin", 0.0f);
    config.m_fRightEdgeAttachMargin = ReadFloat(tag, "rightEdgeAttachOriginalRightMargin", 0.0f);
    // The gravity key also stands for the other two: the three are built together, once, from the
    // first configuration read. Later stages cannot change the prefix, so the settings stay under
    // the same keys in each orientation.
    if (m_strSettingKeyGravity.empty()) {
        Str strPrefix = dbread::String(dbread::Find(tag, "settingsKeyPrefix"), "zentTabControl");
        m_strSettingKeyGravity = strPrefix + SETTING_KEY_HORIZONTAL_GRAVITY_PORTRAIT_SUFFIX;
        m_strSettingKeyTopMargin = strPrefix + SETTING_KEY_TOP_MARGIN_PORTRAIT_SUFFIX;
        m_strSettingKeyShowTip = strPrefix + SETTING_KEY_SHOW_TIP_PORTRAIT_SUFFIX;
    }
}

libzarn::IDisplayObject* CAdvTablesTabControl::Container() const
{
    return m_pDisplayObjectsSet ? m_pDisplayObjectsSet->m_spContainer.get() : nullptr;
}

void CAdvTablesTabControl::SetTipVisible(bool bVisible)
{
    if (m_pDisplayObjectsSet)
        SetVisible(m_pDisplayObjectsSet->m_pTipView, bVisible);
}

bool CAdvTablesTabControl::Show(bool bShow)
{
    // A repeated call gives false without taking the locks or redrawing.
    if (!m_pStage || bShow == m_bVisible)
        return false;
    ItemsLock items(m_pStage, m_mtxItems);
    if (bShow) {
        // The objects are bound again because the stage may have changed while the control was
        // hidden; OnOrientationChanged then stores only the stage. The items are laid out before
        // the container becomes visible.
        AssignObjects(m_pStage);
        SetupItems();
        OnStageResizedNotify();
        SetTipVisible(IsRequiredShowTip());
    } else {
        SetTipVisible(false);
    }
    SetVisible(Container(), bShow);
    m_bVisible = bShow;
    return Container() != nullptr;
}

void CAdvTablesTabControl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    ItemsLock items(m_pStage, m_mtxItems);
    // m_bVisible is not cleared here although the container is hidden: it tells
    // OnOrientationChanged to show the control again on the new stage.
    if (!m_bVisible || !Container())
        return;
    // A press or drag belongs to objects of the stage being left, so it is ended before they are
    // hidden.
    EndPress();
    SetTipVisible(false);
    SetVisible(m_pDisplayObjectsSet->m_pDragIndicator, false);
    SetVisible(Container(), false);
    PlayTurnToActAnimation(false, -1);
    for (__SItemDisplayObjects__& slot : m_pDisplayObjectsSet->m_vecSlots) {
        for (libzarn::CImage* pCard : slot.m_vecCardImages) {
            if (pCard)
                pCard->SetTexture(std::string());
        }
    }
}

void CAdvTablesTabControl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    ItemsLock items(pStage, m_mtxItems);
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    AssignObjects(pStage);
    SetupItems();
    OnStageResizedNotify();
    SetTipVisible(IsRequiredShowTip());
    SetVisible(Container(), true);
}

// The smallest slot count among the bound stages is the limit, so that each item has a slot in
// either orientation: 6 slots on one stage and 8 on another allow 6 items. Without a bound
// container the result is 0.
size_t CAdvTablesTabControl::GetMaxPossibleItemsCount()
{
    size_t nMin = 0;
    bool bAny = false;
    for (const auto& entry : m_mapDisplayObjectsSets) {
        if (!entry.second.first || !entry.second.first->m_spContainer)
            continue;
        const size_t nSlots = entry.second.first->m_vecSlots.size();
        // bAny marks the first stage counted. Testing nMin for 0 instead would let a later stage
        // overwrite the count of one that has no slots.
        nMin = bAny ? std::min(nMin, nSlots) : nSlots;
        bAny = true;
    }
    return nMin;
}

size_t CAdvTablesTabControl::GetCurrentSlotsCount()
{
    CKtvStageLock lock(m_pStage);
    return m_pDisplayObjectsSet ? m_pDisplayObjectsSet->m_vecSlots.size() : 0;
}

std::vector<CAdvTablesTabControl::__SItemRelatedData__> CAdvTablesTabControl::GetItemsInUse()
{
    ItemsLock items(m_pStage, m_mtxItems);
    std::vector<__SItemRelatedData__> vecOut;
    // The items are copied, so the caller can read them after the lock is released; changes to the
    // copies do not reach the tabs.
    for (size_t i = 0; i < m_nUsedItems; ++i)
        vecOut.push_back(*m_vecItems[i]);
    return vecOut;
}

void CAdvTablesTabControl::ResetToDefaultState()
{
    ItemsLock items(m_pStage, m_mtxItems);
    // Item 0, the home button, survives. The other item objects remain in m_vecItems for reuse and
    // only the count shrinks; nothing is redrawn here.
    for (size_t i = 1; i < m_nUsedItems; ++i)
        m_vecItems[i]->Reset();
    m_nUsedItems = m_vecItems.empty() ? 0 : 1;
    m_bRestoreIndicator = false;
    m_nActiveItem = 0;
    m_bDragging = false;
    m_pPressedItem = nullptr;
}

bool CAdvTablesTabControl::SetCardsBackId(const Str& strId)
{
    ItemsLock items(m_pStage, m_mtxItems);
    if (strId == m_strCardsBackId)
        return false;
    m_strCardsBackId = strId;
    // An id "red" gives the name "back-red". Items whose cards were already built keep the old
    // name until BuildCards runs for them again, which the result, true on a change, lets the
    // caller arrange.
    m_strCardBackName = strId.empty() ? Str("back") : Str("back-") + strId;
    return true;
}

// Logical items.

CAdvTablesTabControl::__SItemRelatedData__* CAdvTablesTabControl::GetNextAvailablePhysicalItemData()
{
    ItemsLock items(m_pStage, m_mtxItems);
    // The home item is created without asking for the limit. BindSlot requests it before the first
    // slot is in the list, when GetMaxPossibleItemsCount still gives 0.
    if (m_vecItems.empty()) {
        m_vecItems.push_back(std::make_unique<__SItemRelatedData__>());
        m_nUsedItems = 1;
        return m_vecItems.back().get();
    }
    if (m_nUsedItems >= GetMaxPossibleItemsCount())
        return nullptr;
    // A new object is made only when none is left over from earlier use: with 5 objects and 3 in
    // use, the one at index 3 is handed out again.
    if (m_nUsedItems >= m_vecItems.size())
        m_vecItems.push_back(std::make_unique<__SItemRelatedData__>());
    return m_vecItems[m_nUsedItems++].get();
}

CAdvTablesTabControl::__SItemRelatedData__* CAdvTablesTabControl::GetNextFreeItemForPokerTable()
{
    ItemsLock items(m_pStage, m_mtxItems);
    // A table takes over the place of the open-table or restore item instead of going behind it.
    // With home, a table and the restore item, the new table gets index 2 and the count stays 3,
    // so it fits even when the slots are full.
    for (size_t i = 1; i < m_nUsedItems; ++i) {
        __SItemRelatedData__& item = *m_vecItems[i];
        if (item.m_bOpenNewTable || item.m_bRestoreTables) {
            item.Reset();
            m_nUsedItems = i + 1;
            return &item;
        }
    }
    return GetNextAvailablePhysicalItemData();
}

void CAdvTablesTabControl::ShiftItemsUpToIndex(size_t nIndex)
{
    ItemsLock items(m_pStage, m_mtxItems);
    // The home item cannot be removed, and since 0 also means "not found" in the lookups, a failed
    // lookup passed here does no harm.
    if (nIndex == 0 || nIndex >= m_nUsedItems)
        return;
    m_vecItems[nIndex]->Reset();
    // Rotating keeps the order of the rest and saves the object: removing index 1 from home, A, B,
    // C gives home, B, C, A, and with the count down to 3 the reset A lies ready for reuse.
    // Pointers to the other items remain valid, as only their owners move.
    std::rotate(m_vecItems.begin() + static_cast<std::ptrdiff_t>(nIndex),
                m_vecItems.begin() + static_cast<std::ptrdiff_t>(nIndex) + 1,
                m_vecItems.begin() + static_cast<std::ptrdiff_t>(m_nUsedItems));
    --m_nUsedItems;
}

size_t CAdvTablesTabControl::GetItemVisualIndexByPokerTableInstance(const Str& strInstance)
{
    ItemsLock items(m_pStage, m_mtxItems);
    // An empty instance has to be refused because items that are not tables have an empty one too
    // and would match. The search starts at 1, which leaves 0 free to mean "not found".
    if (strInstance.empty())
        return 0;
    for (size_t i = 1; i < m_nUsedItems; ++i) {
        if (m_vecItems[i]->m_strInstance == strInstance)
            return i;
    }
    return 0;
}

size_t CAdvTablesTabControl::GetItemVisualIndexByGameModuleId(int64_t nGameModuleId)
{
    ItemsLock items(m_pStage, m_mtxItems);
    if (nGameModuleId <= 0)
        return 0;
    for (size_t i = 1; i < m_nUsedItems; ++i) {
        const __SItemRelatedData__& item = *m_vecItems[i];
        // An item counts as a promotion game only with its game id set; the module id alone is not
        // enough.
        if (!item.IsTable() && !item.m_strPromotionGameId.empty() && item.m_llGameModuleId == nGameModuleId)
            return i;
    }
    return 0;
}

CAdvTablesTabControl::__SItemRelatedData__* CAdvTablesTabControl::GetItemDataByPokerTableInstance(
    const Str& strInstance)
{
    __SItemRelatedData__* pItem = nullptr;
    size_t nIndex = 0;
    GetItemDataAndIndexByPokerTableInstance(strInstance, pItem, nIndex);
    return pItem;
}

// The bool tells success, since nIndex is 0 on failure too. The item pointer leads into the shared
// list, so a caller should hold ItemsLock for as long as it uses it.
bool CAdvTablesTabControl::GetItemDataAndIndexByPokerTableInstance(const Str& strInstance,
                                                                   __SItemRelatedData__*& pItem, size_t& nIndex)
{
    ItemsLock items(m_pStage, m_mtxItems);
    pItem = nullptr;
    nIndex = 0;
    if (strInstance.empty())
        return false;
    for (size_t i = 0; i < m_nUsedItems; ++i) {
        if (m_vecItems[i]->m_strInstance == strInstance) {
            pItem = m_vecItems[i].get();
            nIndex = i;
            return true;
        }
    }
    return false;
}

void CAdvTablesTabControl::SwitchActiveItem(size_t nIndex)
{
    ItemsLock items(m_pStage, m_mtxItems);
    // One pass sets and clears the flags, so at most one item is active. An index beyond the used
    // items deactivates them all and leaves m_nActiveItem unchanged.
    for (size_t i = 0; i < m_nUsedItems; ++i)
        m_vecItems[i]->m_bActive = i == nIndex;
    if (nIndex < m_nUsedItems) {
        m_vecItems[nIndex]->m_bTurnToActAnimation = false;
        m_nActiveItem = nIndex;
        // Whether the open-table item is offered depends on the tab just activated, so it appears
        // and vanishes with the switch.
        ShowOpenNewTableItem(m_vecItems[nIndex]->m_bAllowOpenNewTable);
    }
    SetupItems();
}

void CAdvTablesTabControl::ShowOpenNewTableItem(bool bShow)
{
    if (!m_bAllowTablesRestore)
        return;
    ItemsLock items(m_pStage, m_mtxItems);
    __SItemRelatedData__* pFound = nullptr;
    size_t nFound = 0;
    for (size_t i = 1; i < m_nUsedItems && !pFound; ++i) {
        // One item can carry both flags, so an existing restore item is given the open-table role
        // too instead of a second slot being used.
        if (m_vecItems[i]->m_bOpenNewTable || m_vecItems[i]->m_bRestoreTables) {
            pFound = m_vecItems[i].get();
            nFound = i;
        }
    }
    if (bShow) {
        if (!pFound)
            pFound = GetNextAvailablePhysicalItemData();
        if (!pFound)
            return;
        pFound->m_bOpenNewTable = true;
        pFound->m_nSizeMode = 0;
    } else if (pFound && pFound->m_bOpenNewTable) {
        ShiftItemsUpToIndex(nFound);
    } else {
        return;
    }
    SetupItems();
}

void CAdvTablesTabControl::UpdateRestoreTablesIndicatorVisibility(bool bVisible)
{
    ItemsLock items(m_pStage, m_mtxItems);
    // The wish is recorded even if the configuration forbids the item, and SetItemActiveStatus
    // passes it in again after each switch.
    m_bRestoreIndicator = bVisible;
    if (!m_bAllowTablesRestore)
        return;
    __SItemRelatedData__* pFound = nullptr;
    for (size_t i = 1; i < m_nUsedItems && !pFound; ++i) {
        if (m_vecItems[i]->m_bRestoreTables)
            pFound = m_vecItems[i].get();
    }
    if (bVisible) {
        if (!pFound) {
            pFound = GetNextAvailablePhysicalItemData();
            if (!pFound)
                return;
            pFound->m_bRestoreTables = true;
        }
        pFound->m_nSizeMode = 0;
    } else {
        // Nothing to take away: a careless decrement would drop the last table tab.
        if (!pFound)
            return;
        // Lowering the count releases the last used item, which is this one: tables take over the
        // restore item's place rather than being appended behind it.
        pFound->Reset();
        --m_nUsedItems;
    }
    SetupItems();
}

// Owner operations.

bool CAdvTablesTabControl::AddPokerTableItem(IKtvPokerTable* pTable, bool bActivate, bool bAllowOpenNewTable)
{
    if (!pTable)
        return false;
    const Str strInstance = pTable->GetTableInstance();
    ItemsLock items(m_pStage, m_mtxItems);
    // A table gets one tab at most. The check and the insertion happen under the same lock, so two
    // calls for one table cannot both pass.
    if (strInstance.empty() || GetItemDataByPokerTableInstance(strInstance))
        return false;
    __SItemRelatedData__* pItem = GetNextFreeItemForPokerTable();
    if (!pItem)
        return false;
    const IKtvPokerTable::CPokerTableParameters params = pTable->GetTableParameters();
    // The instance must be set before the activation below, which finds the item by it.
    pItem->m_strInstance = strInstance;
    pItem->m_bReplayer = pTable->IsReplayerTable();
    pItem->m_bSpectating = pTable->IsSpectatingTable();
    pItem->m_uTournamentId = params.m_uTournamentId;
    pItem->m_nSngId = params.m_nSngId;
    pItem->m_bAllowOpenNewTable = bAllowOpenNewTable;
    // Activation runs several steps that would each redraw. They are held back here, and the
    // SetupItems after the flag is cleared draws the finished result once.
    m_bSuppressSetupItems = true;
    if (bActivate)
        SetPokerTableItemActiveStatus(strInstance, true);
    m_bSuppressSetupItems = false;
    SetupItems();
    return true;
}

bool CAdvTablesTabControl::RemovePokerTableItem(const Str& strInstance)
{
    ItemsLock items(m_pStage, m_mtxItems);
    // Index 0 means that no tab has this instance, so the home button cannot be removed this way.
    const size_t nIndex = GetItemVisualIndexByPokerTableInstance(strInstance);
    if (nIndex == 0)
        return false;
    ShiftItemsUpToIndex(nIndex);
    SetupItems();
    return true;
}

bool CAdvTablesTabControl::AddNonPokerTableGameModuleItem(int64_t nGameModuleId, bool bActivate)
{
    if (nGameModuleId <= 0)
        return false;
    // A module that already has a tab only gets its active state updated, and false says that no
    // tab was added.
    if (GetItemVisualIndexByGameModuleId(nGameModuleId) != 0) {
        SetGameModuleActiveStatus(nGameModuleId, bActivate);
        return false;
    }
    libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager();
    const std::shared_ptr<libzarn::IGameModule> spModule =
        pModules ? pModules->GetGameModuleInstance(nGameModuleId) : nullptr;
    void* pInterface = nullptr;
    // The module must offer the promotion game interface. This is settled before an item is taken,
    // so a refused module does not cost the restore item its place.
    if (!spModule || !spModule->QueryInterface(IKtvPokerPromotionGame::IID, &pInterface) || !pInterface)
        return false;
    ItemsLock items(m_pStage, m_mtxItems);
    __SItemRelatedData__* pItem = GetNextFreeItemForPokerTable();
    if (!pItem)
        return false;
    // The game id and the module id are both needed by GetItemVisualIndexByGameModuleId, so they
    // are set before the activation.
    pItem->m_strPromotionGameId = static_cast<IKtvPokerPromotionGame*>(pInterface)->GetPromotionGameId();
    pItem->m_pGameModule = spModule.get();
    pItem->m_llGameModuleId = nGameModuleId;
    m_bSuppressSetupItems = true;
    if (bActivate)
        SetGameModuleActiveStatus(nGameModuleId, true);
    m_bSuppressSetupItems = false;
    SetupItems();
    return true;
}

bool CAdvTablesTabControl::RemoveNonPokerTableGameModuleItem(int64_t nGameModuleId)
{
    ItemsLock items(m_pStage, m_mtxItems);
    const size_t nIndex = GetItemVisualIndexByGameModuleId(nGameModuleId);
    if (nIndex == 0)
        return false;
    ShiftItemsUpToIndex(nIndex);
    SetupItems();
    return true;
}

void CAdvTablesTabControl::SetPokerTableItemActiveStatus(const Str& strInstance, bool bActive)
{
    ItemsLock items(m_pStage, m_mtxItems);
    SetItemActiveStatus(GetItemVisualIndexByPokerTableInstance(strInstance), bActive);
}

void CAdvTablesTabControl::SetGameModuleActiveStatus(int64_t nGameModuleId, bool bActive)
{
    ItemsLock items(m_pStage, m_mtxItems);
    SetItemActiveStatus(GetItemVisualIndexByGameModuleId(nGameModuleId), bActive);
}

void CAdvTablesTabControl::SetItemActiveStatus(size_t nIndex, bool bActive)
{
    // Index 0 comes from a failed lookup, so an unknown table or module changes nothing. The home
    // button has SetHomeButtonActiveStatus instead.
    if (nIndex == 0)
        return;
    CKtvStageLock lock(m_pStage);
    // The earlier value is put back rather than false: when AddPokerTableItem has suppressed
    // redrawing, it must remain suppressed after this call.
    const bool bSuppressed = m_bSuppressSetupItems;
    m_bSuppressSetupItems = true;
    if (bActive)
        SwitchActiveItem(nIndex);
    else
        m_vecItems[nIndex]->m_bActive = false;
    // A new table may have taken over the restore item, or the switch may have removed it along
    // with the open-table role. Passing in the recorded wish puts it back at the end.
    UpdateRestoreTablesIndicatorVisibility(m_bRestoreIndicator);
    m_bSuppressSetupItems = bSuppressed;
    SetupItems();
}

void CAdvTablesTabControl::SetHomeButtonActiveStatus(bool bActive)
{
    ItemsLock items(m_pStage, m_mtxItems);
    if (m_vecItems.empty())
        return;
    // Activating home affects the other tabs as well and redraws the strip; deactivating touches
    // only item 0, so refreshing that one is enough.
    if (bActive) {
        const bool bSuppressed = m_bSuppressSetupItems;
        m_bSuppressSetupItems = true;
        SwitchActiveItem(0);
        m_bSuppressSetupItems = bSuppressed;
        SetupItems();
    } else {
        m_vecItems[0]->m_bActive = false;
        RefreshItemObjects(0);
    }
}

void CAdvTablesTabControl::SetHomeButtonVisibleStatus(bool bVisible)
{
    ItemsLock items(m_pStage, m_mtxItems);
    if (m_vecItems.empty())
        return;
    m_vecItems[0]->m_bItemVisible = bVisible;
    RefreshItemObjects(0);
    // The tip is shown only together with the home button, and then only if it is still required.
    SetTipVisible(bVisible && IsRequiredShowTip());
}

void CAdvTablesTabControl::SetUserTurnToActStatus(const Str& strInstance, bool bTurnToAct, bool bAnimate)
{
    ItemsLock items(m_pStage, m_mtxItems);
    __SItemRelatedData__* pItem = nullptr;
    size_t nIndex = 0;
    // A replayer tab takes no turn status, so such calls leave it unchanged.
    if (!GetItemDataAndIndexByPokerTableInstance(strInstance, pItem, nIndex) || pItem->m_bReplayer)
        return;
    pItem->m_bTurnToAct = bTurnToAct;
    pItem->m_bTurnToActAnimation = bAnimate;
    RefreshItemObjects(nIndex);
}

bool CAdvTablesTabControl::SetZenTrixLotteryStatus(const Str& strInstance, enumZenTrixTableLotteryStatus eStatus)
{
    ItemsLock items(m_pStage, m_mtxItems);
    __SItemRelatedData__* pItem = nullptr;
    size_t nIndex = 0;
    // False means that no tab has this instance; the status is not kept for a tab added later.
    if (!GetItemDataAndIndexByPokerTableInstance(strInstance, pItem, nIndex))
        return false;
    pItem->m_eLotteryStatus = eStatus;
    RefreshItemObjects(nIndex);
    return true;
}

void CAdvTablesTabControl::NotifyItemTableStateChanged(const Str& strInstance)
{
    ItemsLock items(m_pStage, m_mtxItems);
    __SItemRelatedData__* pItem = nullptr;
    size_t nIndex = 0;
    if (!GetItemDataAndIndexByPokerTableInstance(strInstance, pItem, nIndex))
        return;
    // The table is reached through the tables manager: a tab outlives a table closed before its removal.
    const std::shared_ptr<IKtvPokerTable> spTable = m_pTablesManager ? m_pTablesManager->GetTable(strInstance) : nullptr;
    // A table the manager no longer knows is passed as null, and BuildCards then gives the tab two
    // dimmed card backs.
    BuildCards(*pItem, spTable.get());
    RefreshItemObjects(nIndex);
}

void CAdvTablesTabControl::BuildCards(__SItemRelatedData__& item, IKtvPokerTable* pTable)
{
    CKtvPokerDataTableState* pState = pTable ? pTable->GetCurrentTableState() : nullptr;
    size_t nCards = 2;
    // At least two cards are drawn: a hand count of 0 gives 2, and 4 stays 4. A spectated table
    // keeps 2, as there is no local hand to show.
    if (pState && !item.m_bSpectating)
        nCards = static_cast<size_t>(std::max(pState->GetHandCardsCount(), 2));
    // The size mode is touched only when the number of cards changes: going from 2 to 4 sets 1,
    // and going back sets 0.
    if (item.m_vecCards.size() != nCards)
        item.m_nSizeMode = nCards == 4 ? 1 : 0;
    // Everything starts as a dimmed black-and-white back. The steps below replace only what is
    // known, so an early return leaves a complete picture and no card of an earlier hand.
    item.m_vecCards.assign(nCards, m_strCardBackName);
    item.m_fCardsAlpha = 0.5f;
    item.m_bCardsBlackWhite = true;
    const CKtvPokerDataTableState::SeatPtr spHero =
        pState && !item.m_bSpectating ? pState->GetLocalPlayerData() : nullptr;
    if (!spHero)
        return;
    if (spHero->IsInPlay()) {
        std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
        const bool bSeat = pTable->GetPlayerContainer(0, spSeat) && spSeat;
        for (size_t i = 0; i < nCards; ++i) {
            const Str strCard = spHero->GetHandCardAt(i);
            // A card is revealed only when its value is known and the seat reports the pre-flop
            // cards as dealt, so the tab does not show a card ahead of the table. Otherwise the
            // back stays.
            if (strCard.empty() || strCard == CKtvPokerTableDataPlayerState::CARD_UNKNOWN ||
                strCard == CKtvPokerTableDataPlayerState::CARD_NONE || !bSeat || !spSeat->IsPreFlopCardsDealt())
                continue;
            // While the hand counts as dealt face down, the second card stays a back even if its
            // value is known; the other cards are not affected by this.
            if (i == 1 && spSeat->IsPlayerHandCardDealtFaceDown())
                continue;
            item.m_vecCards[i] = strCard;
        }
    }
    const int32_t nStatus = spHero->GetStatus();
    // Status 1 to 3 gives full opacity in color, and 4 gives color at the half opacity set above.
    // Other values keep the dimmed black-and-white look.
    if (nStatus >= 1 && nStatus <= 3) {
        item.m_fCardsAlpha = 1.0f;
        item.m_bCardsBlackWhite = false;
    } else if (nStatus == 4) {
        item.m_bCardsBlackWhite = false;
    }
}

} // namespace ktvpokerlib
