// The backgrounds page: its list of owned backgrounds, the check boxes of the lobby and of a table's popup, the
// choice of a background and where it is announced, and the release of the thumbnails.

#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBackgrounds.h"

#include <algorithm>

#include "client/ui/settings/tabbed/CSettingsTabbedViewGridClick.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/settings/IKtvPokerSettingsPopup.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using Page = CSettingsTabbedViewPageBackgrounds;
using Set = CSettingsTabbedViewPageBackgrounds::__SBackgroundsPageDisplayObjectsSet__;

namespace {

// The GetPopupLayoutType() value that selects the table's check box and makes Announce post to the
// popup's own stage.
constexpr int LAYOUT_TABLE_POPUP = 0;

// Null as soon as one link from the application to the root window is missing; Announce then skips
// that post.
libzarn::IStage* RootPrimaryStage()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
    libzarn::IWindow* pRoot = pWindows ? pWindows->GetRootWindow() : nullptr;
    return pRoot ? pRoot->GetPrimaryStage() : nullptr;
}

libzarn::IDevice::eDeviceOrientation CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

bool Contains(const std::vector<int32_t>& vec, int32_t nId)
{
    return std::find(vec.begin(), vec.end(), nId) != vec.end();
}

} // namespace

Page::CSettingsTabbedViewPageBackgrounds() : m_spAppDB(CKtvPokerLibApplicationFactory::GetAppDatabase())
{
    if (m_spAppDB)
        m_pProfile = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBPlayerProfileTable>(*m_spAppDB);
}

// Covers a page destroyed without the popup's hidden message, the other point where the assets are
// released.
Page::~CSettingsTabbedViewPageBackgrounds()
{
    if (m_spProvider)
        m_spProvider->ReleaseAssets();
}

// Making the derived set here is what lets BackgroundsSet downcast the current set; the caller
// takes over the raw pointer.
CSettingsTabbedViewPageBase::__SDisplayObjectsSet__* Page::CreateDisplayObjectsSet()
{
    return new Set();
}

// Null when there is no current set or it has another type. OnMessage checks this before calling
// OnListClick, which relies on it.
Set* Page::BackgroundsSet() const
{
    return dynamic_cast<Set*>(GetCurrentSet());
}

// Fails when the base fails, when the provider's prefix is absent or not a string, or when the
// provider cannot initialize from it.
bool Page::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    if (!CSettingsTabbedViewPageBase::Create(spContainer, pDefinitions))
        return false;
    m_strContainerId = spContainer->GetID() ? spContainer->GetID() : "";
    const CKtvVariant* pPrefix = dbread::Find(GetCreationParams(), "defPrefixDataProvider");
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING)
        return false;
    m_spProvider = std::make_shared<CSettingsTabbedViewPageBackgroundsListDataProvider>();
    if (!m_spProvider->Initialize(GetDefinitions(), pPrefix->AsString())) {
        m_spProvider.reset();
        return false;
    }
    // The provider gets the address of the page's own vector, so PrepareBackgroundsList refills it
    // in place and the observers are notified afterwards.
    m_spProvider->SetBackgroundsList(&m_vecBackgrounds);
    // Only a real boolean replaces a default; a number or a string leaves the member's initial
    // value.
    const CKtvVariant* pAll = dbread::Find(GetCreationParams(), "applyToAllTablesEnabledByDefault");
    if (pAll && pAll->GetType() == CKtvVariant::Type::BOOL)
        m_bApplyToAllDefault = dbread::Bool(pAll);
    const CKtvVariant* pOnly = dbread::Find(GetCreationParams(), "applyToOnlyThisTableEnabledByDefault");
    if (pOnly && pOnly->GetType() == CKtvVariant::Type::BOOL)
        m_bOnlyThisTableDefault = dbread::Bool(pOnly);
    // The saved ticks start as the defaults, so reapplying them before any were captured shows the
    // configured state.
    m_bSavedApplyToAll = m_bApplyToAllDefault;
    m_bSavedOnlyThisTable = m_bOnlyThisTableDefault;
    return true;
}

// Finds the objects by container id plus suffix. Only the check box of the current layout is
// fetched, and OnListClick later tells the two cases apart by which member is filled.
void Page::AssignExtraObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pBaseSet)
{
    auto* pSet = dynamic_cast<Set*>(pBaseSet);
    if (!pStage || !pSet)
        return;
    pSet->spListObject = pStage->GetDisplayObjectPtr(TKtvString<char>(m_strContainerId + "ListView"));
    // A raw view of the object that spListObject keeps alive in the same set; null when that
    // object is not a list view.
    pSet->pList = dynamic_cast<libzarn::CListView*>(pSet->spListObject.get());
    const bool bTablePopup = GetPopupLayoutType() == LAYOUT_TABLE_POPUP;
    auto& spCheck = bTablePopup ? pSet->spCheckApplyToOnlyThisTable : pSet->spCheckApplyToAll;
    spCheck = pStage->GetDisplayObjectPtr(
        TKtvString<char>(m_strContainerId + (bTablePopup ? "CheckApplyToOnlyThisTable" : "CheckApplyToAll")));
    if (spCheck)
        spCheck->SetVisible(true);
}

// Reads the ids allowed in the current orientation from a vector of id vectors. Missing or
// malformed data leaves bHasFilter false, which lets every background through.
std::vector<int32_t> Page::OrientationFilter(bool& bHasFilter) const
{
    bHasFilter = false;
    std::vector<int32_t> vecFilter;
    const Set* pSet = BackgroundsSet();
    const CKtvVariant* pAvailable = dbread::Find(GetCreationParams(), "availableBackgrounds");
    if (!pSet || !pSet->spRoot || !dbread::IsVector(pAvailable))
        return vecFilter;
    // Orientation value 1 reads element 0. A value of 0 would wrap to the largest size_t and be
    // stopped by the bounds check below.
    const size_t nElement = static_cast<size_t>(CurrentOrientation()) - 1;
    const CKtvVariant::VariantVector& vec = pAvailable->AsVector();
    if (nElement >= vec.size() || !vec[nElement] || !dbread::IsVector(vec[nElement].get()))
        return vecFilter;
    for (const auto& spId : vec[nElement]->AsVector())
        if (dbread::IsNumber(spId.get()))
            vecFilter.push_back(static_cast<int32_t>(dbread::Int(spId.get())));
    // An empty entry allows every background.
    bHasFilter = !vecFilter.empty();
    return vecFilter;
}

// Rebuilds the list in the profile's order without locked or filtered-out ids. With ids 1 to 4, 2
// locked and a filter of 1, 2 and 3, the ids 1 and 3 remain.
void Page::PrepareBackgroundsList()
{
    if (!m_pProfile)
        return;
    const std::vector<int32_t> vecAll = m_pProfile->GetAllBackgrounds();
    const std::vector<int32_t> vecLocked = m_pProfile->GetLockedBackgrounds();
    const std::vector<int32_t> vecNew = m_pProfile->GetNewBackgrounds();
    bool bHasFilter = false;
    const std::vector<int32_t> vecFilter = OrientationFilter(bHasFilter);
    m_vecBackgrounds.clear();
    for (const int32_t nId : vecAll) {
        if (Contains(vecLocked, nId) || (bHasFilter && !Contains(vecFilter, nId)))
            continue;
        m_vecBackgrounds.push_back({nId, Contains(vecNew, nId), false});
    }
}

// Returns 0 for no usable choice: no settings, no stored value, a non-number, or a number outside
// int32 such as 3000000000, which a plain cast would distort.
int32_t Page::StoredBackgroundId() const
{
    CKtvVariant value;
    if (!GetUserSettings() || !GetUserSettings()->GetValue(BACKGROUND_KEY, value) || !dbread::IsNumber(&value))
        return 0;
    const int64_t llId = dbread::Int64(&value);
    return llId < INT32_MIN || llId > INT32_MAX ? 0 : static_cast<int32_t>(llId);
}

void Page::PrepareUIBeforeBecomingVisible()
{
    Set* pSet = BackgroundsSet();
    if (!m_spProvider || !pSet)
        return;
    // During an orientation change the ticks captured by OnBeforeOrientationChanged come back; on
    // an ordinary opening the configured defaults are applied instead.
    const bool bReapplying = IsOrientationChangeInProgress();
    if (pSet->spCheckApplyToAll)
        pSet->spCheckApplyToAll->SetSelectedState(bReapplying ? m_bSavedApplyToAll : m_bApplyToAllDefault);
    if (pSet->spCheckApplyToOnlyThisTable)
        pSet->spCheckApplyToOnlyThisTable->SetSelectedState(bReapplying ? m_bSavedOnlyThisTable
                                                                         : m_bOnlyThisTableDefault);
    if (!pSet->pList)
        return;
    PrepareBackgroundsList();
    // The vector was just rebuilt, so the observers are notified here when
    // NotifyOrientationChanged returns false.
    if (!m_spProvider->NotifyOrientationChanged(CurrentOrientation()))
        m_spProvider->NotifyObserversOnChanged();
    const int32_t nCurrent = StoredBackgroundId();
    // Asks whether a value exists at all, which a 0 from StoredBackgroundId cannot tell. Without
    // one the provider's current id is not overwritten, so a click that was not stored can still
    // be marked.
    CKtvVariant stored;
    if (GetUserSettings() && GetUserSettings()->GetValue(BACKGROUND_KEY, stored))
        m_spProvider->SetCurrentBackgroundId(nCurrent);
    pSet->pList->SetDataProvider(m_spProvider);
    size_t nIndex = 0;
    // Id 0 keeps index 0 and so selects the first row. Otherwise the index found is divided into a
    // row: index 7 with three images per row is row 2.
    if (nCurrent != 0) {
        nIndex = m_vecBackgrounds.size();
        for (size_t i = 0; i < m_vecBackgrounds.size(); ++i)
            if (m_vecBackgrounds[i].id == nCurrent) {
                nIndex = i;
                break;
            }
    }
    const size_t nRow = nIndex / static_cast<size_t>(m_spProvider->GetImagesPerRow());
    pSet->pList->SetSelectedItem(nRow > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(nRow));
}

// Detaches the provider from the list; PrepareUIBeforeBecomingVisible attaches it again.
void Page::PageBecomingInvisible()
{
    if (Set* pSet = BackgroundsSet(); pSet && pSet->pList)
        pSet->pList->SetDataProvider(nullptr);
}

// Captures the ticks and detaches the list while the page is visible, so that
// PrepareUIBeforeBecomingVisible can restore both. A hidden page has nothing to carry over.
void Page::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    CSettingsTabbedViewPageBase::OnBeforeOrientationChanged(eOrientation);
    Set* pSet = BackgroundsSet();
    if (!GetVisible() || !pSet)
        return;
    if (pSet->pList)
        pSet->pList->SetDataProvider(nullptr);
    if (pSet->spCheckApplyToAll)
        m_bSavedApplyToAll = pSet->spCheckApplyToAll->GetSelectedState();
    if (pSet->spCheckApplyToOnlyThisTable)
        m_bSavedOnlyThisTable = pSet->spCheckApplyToOnlyThisTable->GetSelectedState();
}

// The base sees each message first and may consume it. A click counts only when it comes from the
// current set's list on a visible page; the hidden message releases the assets and is still passed
// on.
int Page::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (CSettingsTabbedViewPageBase::OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    Set* pSet = BackgroundsSet();
    if (nMessageId == libzarn::ZRM_ITEM_SELECTED_CLICKED && pSender && pSet && pSet->pList &&
        pSender == pSet->spListObject.get() && GetVisible())
        return OnListClick(payload);
    if (nMessageId == ktvpokerlib::IKtvPokerSettingsPopup::ZRM_KTVPOKERLIB_SETTINGS_TABBED_VIEW_HIDDEN && m_spProvider)
        m_spProvider->ReleaseAssets();
    return MESSAGE_PASSED_ON;
}

// Resolves the click to a background, then stores and announces it. A click that hits no item, or
// a locked one, is consumed without effect.
int Page::OnListClick(const CKtvVariant& payload)
{
    Set* pSet = BackgroundsSet();
    if (!m_spProvider)
        return MESSAGE_CONSUMED;
    int32_t nId = 0;
    bool bAllTables = false;
    bool bWrite = false;
    {
        // The lock ends with this block, so it covers reading the display objects and updating the
        // provider, but not the settings writes or the messages sent afterwards.
        CKtvStageLock lock(GetStage());
        size_t nIndex = 0;
        if (!CSettingsTabbedViewGridClick::ItemIndexOf(pSet->pList, GetStage(), payload,
                                                       m_spProvider->GetImagesPerRow(),
                                                       m_spProvider->GetItemRowsCount(), nIndex) ||
            nIndex >= m_vecBackgrounds.size() || m_vecBackgrounds[nIndex].locked)
            return MESSAGE_CONSUMED;
        nId = m_vecBackgrounds[nIndex].id;
        // With the first box the choice is always stored, and the tick decides whether it is
        // broadcast. With the second, a tick means this table only, so the id is not stored;
        // unticked, it is stored and broadcast. With neither box, it is not stored and is
        // announced as a single-table choice.
        if (pSet->spCheckApplyToAll) {
            bAllTables = pSet->spCheckApplyToAll->GetSelectedState();
            bWrite = true;
        } else if (pSet->spCheckApplyToOnlyThisTable) {
            bAllTables = !pSet->spCheckApplyToOnlyThisTable->GetSelectedState();
            bWrite = bAllTables;
        }
        m_spProvider->SetCurrentBackgroundId(nId);
    }
    if (ktvpokerlib::IKtvCommonDBUserSettingsTable* pUser = GetUserSettings()) {
        if (bWrite)
            pUser->SetValue(BACKGROUND_KEY, CKtvVariant(nId));
        // The time is written even when the id is not; a negative timestamp becomes 0 instead of
        // wrapping to a huge unsigned value.
        const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
        pUser->SetValue(BACKGROUND_CHANGED_AT_KEY, CKtvVariant(static_cast<uint64_t>(llNow < 0 ? 0 : llNow)));
    }
    Announce(nId, bAllTables);
    return MESSAGE_CONSUMED;
}

// A broadcast replaces the targeted posts. Otherwise the popup's own stage is told in the table
// layout, and the root window's primary stage is told in every layout.
void Page::Announce(int32_t nId, bool bAllTables) const
{
    CKtvVariant payload;
    payload.AddToMap("id", nId);
    if (bAllTables) {
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_BACKGROUND_SELECTED, payload);
        return;
    }
    if (GetPopupLayoutType() == LAYOUT_TABLE_POPUP && GetStage())
        GetStage()->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_BACKGROUND_SELECTED, payload);
    if (libzarn::IStage* pLobby = RootPrimaryStage())
        pLobby->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_BACKGROUND_SELECTED, payload);
}
