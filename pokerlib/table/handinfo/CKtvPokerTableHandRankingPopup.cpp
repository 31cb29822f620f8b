/*
 * Shows and hides a popup whose list is filled by one data provider. Create sets up the provider
 * and binds it to the list of the current layout; after a rotation the same provider is moved to
 * the new layout's list. A visible popup is moved during the rotation callbacks, a hidden one only
 * at its next Show. m_eOrientation records the layout the popup was last bound to, and both paths
 * compare against it.
 */
#include "pokerlib/table/handinfo/CKtvPokerTableHandRankingPopup.h"

#include <string>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandRankingPopupListDataProvider.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"

namespace ktvpokerlib {

namespace {

libzarn::IDevice::eDeviceOrientation DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

} // namespace

// The list view owns its share of the provider: nothing to detach, and the stage may already be gone.
CKtvPokerTableHandRankingPopup::~CKtvPokerTableHandRankingPopup() = default;

// The provider gets the current card deck before SetupObjects attaches it to the list. The
// container's ID is kept because the container has to be found again by name after a rotation.
bool CKtvPokerTableHandRankingPopup::Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = spContainer ? spContainer->GetStage() : nullptr;
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!pStage || !pDefinitions || pDefinitions->GetParameters().empty() || !pszId || !*pszId)
        return false;
    m_strContainerId = Str(pszId);
    m_spDataProvider = std::make_shared<CKtvPokerTableHandRankingPopupListDataProvider>();
    if (!m_spDataProvider->Initialize(*pDefinitions)) {
        m_spDataProvider.reset();
        return false;
    }
    if (auto* pTextures = viewlookups::QueryService<IKtvPokerTextureServices>())
        m_spDataProvider->SetCardDeck(pTextures->GetCurrentCardsDeckId());
    m_pStage = pStage;
    m_eOrientation = DeviceOrientation();
    return SetupObjects(pStage, spContainer);
}

// Binds the popup to the objects of one layout; it runs again after a rotation. Without the list
// it returns false, with the container references already replaced.
bool CKtvPokerTableHandRankingPopup::SetupObjects(libzarn::IStage* pStage, const ObjectPtr& spContainer)
{
    m_wpContainer = spContainer;
    m_pContainer = spContainer.get();
    // The tag is read only while no message is known, so a later layout does not replace the first
    // one's list. Entries that are not numbers are skipped.
    if (m_mapCloseMessages.empty() && spContainer) {
        const CKtvVariant* pIds = dbread::Find(spContainer->GetTag(), "listenCloseMessages");
        for (size_t i = 0; i < dbread::VectorSize(pIds); ++i)
            if (dbread::IsNumber(dbread::At(*pIds, i)))
                m_mapCloseMessages[dbread::Int(dbread::At(*pIds, i))] = true;
    }
    auto spList = pStage ? std::dynamic_pointer_cast<libzarn::CListView>(
                               pStage->GetDisplayObjectPtr(std::string("tableHandRankingPopupList")))
                         : nullptr;
    m_wpListView = spList;
    m_pListView = spList.get();
    if (!spList)
        return false;
    m_spCloseButton = pStage->GetDisplayObjectPtr(std::string("tableHandRankingPopupCloseButton"));
    m_spInfoButton = pStage->GetDisplayObjectPtr(std::string("tableHandRankingPopupInfoButton"));
    spList->SetDataProvider(m_spDataProvider);
    return true;
}

// The list is cleared only if it still shows this popup's provider, so one set by others stays.
void CKtvPokerTableHandRankingPopup::DetachProvider()
{
    if (auto spList = m_wpListView.lock(); spList && spList->GetDataProvider() == m_spDataProvider)
        spList->SetDataProvider(nullptr);
}

// Works as a toggle: Show(true) on a visible popup hides it.
bool CKtvPokerTableHandRankingPopup::Show(bool bVisible)
{
    if (!m_wpContainer.lock())
        return false;
    if (!bVisible || m_bVisible) {
        Hide();
        return true;
    }
    CKtvStageLock lock(m_pStage);
    const eDeviceOrientation eOrientation = DeviceOrientation();
    // The device was turned while the popup was hidden. The provider leaves the old list before it
    // is told of the new orientation, and SetupObjects then attaches it to the new list.
    if (eOrientation != m_eOrientation) {
        DetachProvider();
        if (m_spDataProvider)
            m_spDataProvider->NotifyOrientationChanged(static_cast<int32_t>(eOrientation));
        m_eOrientation = eOrientation;
        if (!m_pStage ||
            !SetupObjects(m_pStage, m_pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()))))
            return false;
    }
    // Locked again because SetupObjects may have replaced the container.
    ObjectPtr spContainer = m_wpContainer.lock();
    if (!spContainer)
        return false;
    spContainer->SetVisible(true);
    m_bVisible = true;
    if (m_pStage)
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_HAND_RANKING_POPUP_SHOWN, CKtvVariant());
    return true;
}

// The hidden message is posted on every call that has a stage, even if the popup was not visible.
void CKtvPokerTableHandRankingPopup::Hide()
{
    CKtvStageLock lock(m_pStage);
    if (ObjectPtr spContainer = m_wpContainer.lock())
        spContainer->SetVisible(false);
    m_bVisible = false;
    if (m_pStage)
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_HAND_RANKING_POPUP_HIDDEN, CKtvVariant());
}

int CKtvPokerTableHandRankingPopup::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload)
{
    if (!m_pStage)
        return MESSAGE_PASSED_ON;
    if (nId == libzarn::ZRM_LCLICK_END && m_bVisible && pTarget) {
        if (pTarget == m_spCloseButton.get()) {
            Hide();
            return 0;
        }
        // The click is consumed without further action, so it does not reach the test for closing
        // messages below.
        if (pTarget == m_spInfoButton.get())
            return 0;
    }
    if (nId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED && !pTarget && m_spDataProvider &&
        payload.GetType() == CKtvVariant::Type::STRING) {
        CKtvStageLock lock(m_pStage);
        m_spDataProvider->SetCardDeck(payload.AsString());
    }
    // The message that closes the popup is still passed on, so other listeners get it too.
    if (m_bVisible && IsCloseMessage(nId))
        Hide();
    return MESSAGE_PASSED_ON;
}

// Acts only if the given orientation is the one the popup is bound to. m_bVisible stays true, so
// that OnOrientationChanged knows to show the popup again.
void CKtvPokerTableHandRankingPopup::OnBeforeOrientationChanged(eDeviceOrientation eOrientation)
{
    if (eOrientation != m_eOrientation || !m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    if (ObjectPtr spContainer = m_wpContainer.lock())
        spContainer->SetVisible(false);
    DetachProvider();
}

void CKtvPokerTableHandRankingPopup::OnOrientationChanged(eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    if (pStage && eOrientation != m_eOrientation && m_bVisible) {
        CKtvStageLock lock(pStage);
        if (m_spDataProvider)
            m_spDataProvider->NotifyOrientationChanged(static_cast<int32_t>(eOrientation));
        // The new orientation is recorded only once the layout was found. Until then
        // m_eOrientation keeps the old value, so a later Show that opens the popup tries the
        // binding again.
        if (SetupObjects(pStage, pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str())))) {
            m_eOrientation = eOrientation;
            if (ObjectPtr spContainer = m_wpContainer.lock())
                spContainer->SetVisible(true);
        }
    }
    // Stored in every case, also for a hidden popup or a null stage; with null, OnMessage passes
    // everything on.
    m_pStage = pStage;
}

} // namespace ktvpokerlib
