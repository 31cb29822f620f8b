// The container's framework messages, the orientation calls, the main menu's touch area and the last visited
// main-menu view in the user settings (with the start-up parameter that may name it).

#include <algorithm>

#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/lobby/container/CLobbySDIContainerMainMenuDataProvider.h"
#include "client/lobby/container/ILobbySDIContainerChildView.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/startup/IKtvPokerValidUserStartupService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

using ktvpokerlib::CKtvStageLock;

// Takes each framework message through the container in a fixed order: its own handling, the close
// ids of the current view, the lookup that shows a view, then the created children. The current
// type, the available list and the menu positions are shared by these steps, and the children's
// mutex is taken inside the stage lock. The two orientation calls work as a pair: the first hides
// the tree and detaches the menu's provider, the second binds to the new stage and attaches it
// again. The settings part turns view types into stored text and back.
struct SBuiltInName {
    const char* pszName;
    int32_t nType;
};

// Read in both directions, type to text when storing and text to type when reading back. Changing
// a text here means that a value stored under the former one no longer matches.
constexpr SBuiltInName BUILT_IN_NAMES[] = {
    {"cashGame", CLobbySDIContainer::SDI_CHILD_VIEW_CASH_GAMES},
    {"sng", CLobbySDIContainer::SDI_CHILD_VIEW_SNG_GAMES},
    {"mtt", CLobbySDIContainer::SDI_CHILD_VIEW_MTT_GAMES},
    {"vortan20", CLobbySDIContainer::SDI_CHILD_VIEW_VORTAN20_GAMES},
    {"zentrix", CLobbySDIContainer::SDI_CHILD_VIEW_ZENTRIX_GAMES},
};

const char* BuiltInNameOf(int32_t nType)
{
    for (const SBuiltInName& name : BUILT_IN_NAMES) {
        if (name.nType == nType)
            return name.pszName;
    }
    // Types outside the table get this name, so the result is never null.
    return "zentrix";
}

bool Contains(const std::vector<int32_t>& vec, int nId)
{
    return std::find(vec.begin(), vec.end(), nId) != vec.end();
}

// The start-up parameter as it may be stored: printable ASCII only, at most the given length; empty otherwise.
TKtvString<char> StorableTargetPage(const CKtvVariant* pValue, size_t nMaxBytes)
{
    // A null pointer and a value of another type both give the empty text, which
    // ApplyLaunchParameter takes as nothing to store.
    if (!pValue || pValue->GetType() != CKtvVariant::Type::STRING)
        return {};
    const TKtvString<char>& strValue = pValue->AsString();
    // Accepts space (0x20) to tilde (0x7E). One tab or one byte of a multi-byte UTF-8 character
    // rejects the whole value instead of being dropped from it.
    const bool bPrintable = std::all_of(strValue.begin(), strValue.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f;
    });
    if (!bPrintable)
        return {};
    // Cutting by bytes cannot split a character, as only single-byte ASCII gets this far.
    return strValue.size() > nMaxBytes ? TKtvString<char>(strValue.substr(0, nMaxBytes)) : strValue;
}

} // namespace

// Only a consumed menu selection or a child that consumes the message ends it here. Showing or
// closing a view does not, so the message that triggers it is still offered to the children.
int CLobbySDIContainer::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    const bool bOwn = m_bVisible && m_pObjects;
    if (bOwn) {
        bool bDone = false;
        const int nResult = HandleOwnMessages(pSender, nMessageId, payload, bDone);
        if (bDone)
            return nResult;
    }
    // One stage lock for the current view's close ids, the lookup and the children (the children's own take it
    // again at no cost): every message passes here, and each hold of the stage is an atomic round of its own.
    CKtvStageLock lock(m_pStage);
    // Closing precedes the lookup so that the close ids are those of the view that was current
    // when the message came. In the other order, an id that both closes and shows could close the
    // view it had just opened.
    if (bOwn)
        CloseCurrentChildViewOn(nMessageId);
    if (!m_pStage)
        return MESSAGE_PASSED_ON;
    {
        // While hidden the lists are empty: they are read for the lookup, and emptied again when the id shows
        // nothing, so that the configured show ids open the container as well.
        const bool bReadForLookup = !m_bVisible && m_vecAvailable.empty() &&
                                    (nMessageId == ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW || Contains(m_vecAllShowIds, nMessageId));
        if (bReadForLookup)
            SetupAvailableChildViews();
        // A mapped id passes its payload on to the view. The general show id passes an empty value
        // and picks the last visited or first type.
        if (auto it = m_mapMessageToType.find(nMessageId); it != m_mapMessageToType.end())
            ShowOrSelectChildViewByType(it->second, payload, true);
        else if (nMessageId == ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW)
            ShowOrSelectChildViewByType(LastVisitedOrFirstType(), CKtvVariant(), false);
        // Visibility is tested again because the lookup may have opened the container, and the
        // lists are then in use.
        if (bReadForLookup && !m_bVisible)
            ClearAvailable();
    }
    return OfferToChildren(pSender, nMessageId, payload);
}

// The result counts only when bDone is set, which the menu selection alone does. After a refresh
// or a language change the caller carries on with the close ids and the lookup, which then work on
// the refreshed lists.
int CLobbySDIContainer::HandleOwnMessages(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload,
                                          bool& bDone)
{
    if (pSender && pSender->GetStage() == m_pStage) {
        if (nMessageId == GM_KTVPOKER_SDI_CONTAINER_EVENT) {
            // The current child's main-menu entry, read under the stage lock that changes it; posted after.
            int nEntry = -1;
            {
                CKtvStageLock lock(m_pStage);
                // Finds the position in the menu, not the type. With menu types 3, 7, 5 and
                // current type 7, n = 0 leaves -1, n = 1 gives 1 and the loop stops. A current
                // view outside the menu leaves -1, and nothing is posted.
                for (int n = 0; m_nCurrentType > 0 && nEntry < 0 && n < GetMainMenuCount(); ++n)
                    nEntry = GetMainMenuEntry(n)->nViewType == m_nCurrentType ? n : -1;
            }
            if (nEntry >= 0)
                Post(GM_KTVPOKER_SDI_CONTAINER_CHILD_CHANGED, CKtvVariant(nEntry));
        }
        if (nMessageId == ZRM_ITEM_SELECTED_CLICKED && m_pObjects->spMainMenu && pSender == m_pObjects->spMainMenu.get()) {
            // A selection outside the main menu (or not a number) is ignored, and consumed all the same.
            const CKtvVariant* pSelection = dbread::Find(payload, "selection");
            CKtvStageLock lock(m_pStage);
            if (dbread::IsNumber(pSelection)) {
                const int64_t nSelection = dbread::Int64(pSelection);
                // The range is checked in 64 bits before the cast. 4294967297 is refused here,
                // while a cast to a 32-bit int first would turn it into 1.
                if (nSelection >= 0 && nSelection < GetMainMenuCount())
                    ShowChildView(GetMainMenuEntry(static_cast<int>(nSelection))->nViewType);
            }
            bDone = true;
            return MESSAGE_CONSUMED;
        }
    }
    if (!pSender && nMessageId == ZRM_LANGUAGE_CHANGED && m_spProvider) {
        // The main menu reads its entries while the render thread lays it out: under the stage lock, as every
        // other change of the menu.
        CKtvStageLock lock(m_pStage);
        m_spProvider->NotifyObserversOnChanged();
    }
    if (Contains(m_vecRefreshIds, nMessageId)) {
        CKtvStageLock lock(m_pStage);
        RefreshAvailableChildViews();
    }
    return MESSAGE_PASSED_ON;
}

void CLobbySDIContainer::CloseCurrentChildViewOn(int nMessageId)
{
    const __SChildViewData__* pCurrent = nullptr;
    // The order of the conditions matters: the availability check fills pCurrent before its close
    // ids are read.
    if (m_nCurrentType > 0 && IsAvailableChildViewType(m_nCurrentType, &pCurrent) &&
        Contains(pCurrent->vecMessagesToClose, nMessageId)) {
        CloseCurrentChildView();
    }
}

// Goes back to the last visited or first main-menu view when that one is available, and otherwise
// leaves the container with no current view.
void CLobbySDIContainer::CloseCurrentChildView()
{
    CKtvStageLock lock(m_pStage);
    const int32_t nBack = LastVisitedOrFirstType();
    if (IsAvailableChildViewType(nBack)) {
        ShowOrSelectChildViewByType(nBack, CKtvVariant(), false);
        return;
    }
    // Nowhere to go back to (no main-menu view yet): a close that left the view up would leave the player no way
    // out of it.
    if (m_pCurrentView)
        m_pCurrentView->Show(false);
    // Pointer, type and menu flag are reset together. A type of 0 or less means no current view to
    // the rest of the code, so the banner and avatar queries then return their defaults.
    m_pCurrentView = nullptr;
    m_nCurrentType = -1;
    m_bCurrentInMainMenu = false;
    if (m_spProvider) {
        m_spProvider->SetSelectedViewType(-1);
        NotifyProvider();
    }
    Post(GM_KTVPOKER_SDI_CONTAINER_CHILD_VIEW_SHOWN);
}

int CLobbySDIContainer::OfferToChildren(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // Under the stage lock OnMessage holds, taken before the children's: a child takes it while it handles the
    // message.
    std::lock_guard<std::recursive_mutex> lockChildren(m_mutexChildren);
    // The first child that consumes the message ends the round, and the children after it do not
    // see it.
    for (auto& [nType, upView] : m_mapCreated) {
        if (upView && upView->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
            return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

// Without an available current view the banner counts as wanted. Otherwise the entry's flag for
// the present orientation decides.
bool CLobbySDIContainer::ShouldBannerBeShownForTheCurrentView()
{
    const __SChildViewData__* pEntry = nullptr;
    if (m_nCurrentType <= 0 || !IsAvailableChildViewType(m_nCurrentType, &pEntry))
        return true;
    return pEntry->aBannerVisible[DeviceOrientationIndex()];
}

bool CLobbySDIContainer::ShouldAvatarBeShownForTheCurrentView()
{
    const __SChildViewData__* pEntry = nullptr;
    if (m_nCurrentType <= 0 || !IsAvailableChildViewType(m_nCurrentType, &pEntry))
        return true;
    return pEntry->aAvatarVisible[DeviceOrientationIndex()];
}

// Gives 0 without an available current view. Unlike the banner and avatar flags, the value is one
// for both orientations.
int CLobbySDIContainer::GetAvatarPlacementSetValueForTheCurrentView() const
{
    const __SChildViewData__* pEntry = nullptr;
    if (m_nCurrentType <= 0 || !IsAvailableChildViewType(m_nCurrentType, &pEntry))
        return 0;
    return pEntry->nAvatarPlacementSet;
}

// A missing service counts as inactive, so the settings are then read and written as usual.
bool CLobbySDIContainer::IsValidUserStartupActive() const
{
    return m_pValidUserStartup && m_pValidUserStartup->IsActivated();
}

// Writes the parameter over the stored page, so that the read that follows finds it as if it were
// the last visited view. The caller must have checked m_pUserSettings.
void CLobbySDIContainer::ApplyLaunchParameter()
{
    if (!m_bLaunchParameterPending || IsValidUserStartupActive())
        return;
    // Cleared before the parameter is examined, so an absent or unusable one is not tried again.
    // While the start-up service is active the flag stays set and a later read gets another
    // chance.
    m_bLaunchParameterPending = false;
    ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp();
    if (!pApp || pApp->m_varAppStartupParameters.GetType() != CKtvVariant::Type::MAP)
        return;
    const TKtvString<char> strPage = StorableTargetPage(
        pApp->m_varAppStartupParameters.GetFromMap(STARTUP_PARAM_TARGET_LOBBY_PAGE), MAX_TARGET_LOBBY_PAGE_BYTES);
    if (!strPage.empty() && !m_strSettingsKey.empty())
        m_pUserSettings->SetValue(m_strSettingsKey, CKtvVariant(strPage));
}

int CLobbySDIContainer::GetMainMenuLastVisitedChildViewTypeFromSettings()
{
    if (!m_pUserSettings)
        return -1;
    // Has to come before GetValue, or this read would still return the old page.
    ApplyLaunchParameter();
    CKtvVariant stored;
    if (m_strSettingsKey.empty() || !m_pUserSettings->GetValue(m_strSettingsKey, stored) ||
        stored.GetType() != CKtvVariant::Type::STRING)
        return -1;
    const TKtvString<char>& strStored = stored.AsString();
    // Only entries now in the menu can match. A stored view that has left the menu gives -1, and
    // the caller must choose another.
    for (size_t nPosition : m_vecMainMenu) {
        const __SChildViewData__& entry = m_vecAvailable[nPosition];
        if (!entry.strSettingsStoreValue.empty() && entry.strSettingsStoreValue == strStored)
            return entry.nViewType;
        // The built-in names work even for entries with a stored text of their own. If the MTT
        // entry stores "abc" and the setting holds "mtt", the comparison above fails and this loop
        // still returns the MTT type.
        for (const SBuiltInName& name : BUILT_IN_NAMES) {
            if (strStored == name.pszName && entry.nViewType == name.nType)
                return entry.nViewType;
        }
    }
    return -1;
}

void CLobbySDIContainer::StoreMainMenuLastVisitedChildViewTypeInSettings(int32_t nType)
{
    if (!m_pUserSettings || m_strSettingsKey.empty() || IsValidUserStartupActive())
        return;
    // Kept apart from strValue because an entry without a text of its own is a valid find and gets
    // its built-in name below. A type outside the main menu is not stored.
    bool bFound = false;
    TKtvString<char> strValue;
    for (size_t nPosition : m_vecMainMenu) {
        if (m_vecAvailable[nPosition].nViewType != nType)
            continue;
        bFound = true;
        strValue = m_vecAvailable[nPosition].strSettingsStoreValue;
    }
    if (!bFound)
        return;
    if (strValue.empty())
        strValue = BuiltInNameOf(nType);
    m_pUserSettings->SetValue(m_strSettingsKey, CKtvVariant(strValue));
}

void CLobbySDIContainer::SetupMainMenuExtraTouchArea(const __SChildViewData__& entry)
{
    if (!m_pObjects || !m_pObjects->pMainMenu || !m_spProvider)
        return;
    const int nIndex = DeviceOrientationIndex();
    const STouchArea& area = m_aTouchArea[nIndex];
    const bool bBanner = entry.aBannerVisible[nIndex];
    if (area.bValid) {
        libzarn::CLayoutParams params;
        // Starts from the menu's present parameters, so that only height and top margin change.
        if (const libzarn::CLayoutParams* pCurrent = m_pObjects->pMainMenu->GetLayoutParams())
            params = *pCurrent;
        // The cast drops the fraction: 63.9 becomes 63.
        params.m_nHeight = static_cast<int>(bBanner ? area.fExtendedHeight : area.fOriginalHeight);
        params.m_nMarginTop = static_cast<int>(bBanner ? area.fExtendedTopMargin : area.fOriginalTopMargin);
        m_pObjects->pMainMenu->SetLayoutParams(params);
    }
    // The extra child needs both a valid area and a wanted banner. EnableExtraTouchArea leaves
    // notifying the observers to its caller.
    m_spProvider->EnableExtraTouchArea(area.bValid && bBanner);
}

void CLobbySDIContainer::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    CKtvStageLock lock(m_pStage);
    {
        std::lock_guard<std::recursive_mutex> lockChildren(m_mutexChildren);
        // The children are told even while the container itself is hidden.
        for (auto& [nType, upView] : m_mapCreated)
            upView->OnBeforeOrientationChanged(eOrientation);
    }
    if (!m_bVisible || !m_pObjects)
        return;
    if (m_pObjects->spRoot)
        m_pObjects->spRoot->SetVisible(false);
    // Detached until OnOrientationChanged has given the provider its new orientation, as its item
    // layouts differ between the two.
    if (m_pObjects->pMainMenu)
        m_pObjects->pMainMenu->SetDataProvider(nullptr);
}

void CLobbySDIContainer::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                              libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    m_pStage = pStage;
    if (auto* pCStage = dynamic_cast<libzarn::CStage*>(pStage))
        m_wpStage = pCStage->weak_from_this();
    CKtvStageLock lock(pStage);
    if (m_bVisible) {
        // Comes first because everything below works on the objects of the new stage.
        AssignObjects(pStage);
        const __SChildViewData__* pEntry = nullptr;
        if (m_spProvider && m_pObjects->pMainMenu) {
            // Touch area and orientation are set before the provider is attached, so the menu
            // reads its items with both in place.
            if (m_nCurrentType > 0 && IsAvailableChildViewType(m_nCurrentType, &pEntry))
                SetupMainMenuExtraTouchArea(*pEntry);
            m_spProvider->NotifyOrientationChanged(eOrientation);
            m_pObjects->pMainMenu->SetDataProvider(m_spProvider);
            m_pObjects->spMainMenu->SetVisible(true);
        }
        if (m_pObjects->spMainMenuContainer && !m_vecMainMenu.empty())
            m_pObjects->spMainMenuContainer->SetVisible(true);
        if (m_pObjects->spRoot)
            m_pObjects->spRoot->SetVisible(true);
    }
    // The children follow the container's own objects, since they build their trees inside hosts
    // looked up on the stage. The stage lock is taken first, the same order as in OnMessage.
    std::lock_guard<std::recursive_mutex> lockChildren(m_mutexChildren);
    for (auto& [nType, upView] : m_mapCreated)
        upView->OnOrientationChanged(eOrientation, pStage);
}
