/*
 * Drives a panel that shows one ticket's details and the games it can be used for. Create binds it
 * to a stage and prepares the games provider; after that a ticket id must be set before Show can
 * open it. Hiding forgets the ticket, so each opening needs its id anew. Display objects are
 * looked up once per stage and kept, which lets the view switch sets when an orientation change
 * brings another stage. Derived classes supply the provider, the object names, the texts and the
 * play action.
 */
#include "client/lobby/tickets/CTicketDetailsView.h"

#include "client/lobby/tickets/CTicketDetailsGamesListDataProvider.h"
#include "client/lobby/tickets/CTicketsStageLock.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"

using View = CTicketDetailsView;
using Jurisdiction = ktvpokerlib::IKtvPokerJurisdictionService;

namespace {

libzarn::IDevice::eDeviceOrientation DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

} // namespace

View::CTicketDetailsView() : m_spFormatter(CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter())
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

View::~CTicketDetailsView()
{
    // Hiding already detaches the list, so only a view destroyed while shown has to do it here.
    if (m_spProvider && m_bVisible && m_pCurrentSet && m_pCurrentSet->pGamesList) {
        CTicketsStageLock lock(m_pStage);
        m_pCurrentSet->pGamesList->SetDataProvider(nullptr);
    }
}

bool View::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = spContainer ? spContainer->GetStage() : nullptr;
    if (!pStage)
        return false;
    // The id is the prefix of the other object names: a view "X" looks for "XButtonClose" and
    // "XGamesListView". Without an id nothing could be found.
    m_strViewId = spContainer->GetID() ? spContainer->GetID() : "";
    if (m_strViewId.empty())
        return false;
    spContainer->SetVisible(false);
    m_bVisible = false;
    m_spProvider = CreateProvider();
    if (!m_spProvider || !m_spProvider->Initialize(pDefinitions, GetRowLayoutKey())) {
        m_spProvider.reset();
        return false;
    }
    m_strPlayButtonId = m_strViewId + "ButtonPlay";
    CTicketsStageLock lock(pStage);
    AssignObjects(pStage);
    // Set last, so a first Create that fails leaves the view without this stage, and Show refuses
    // to work without one.
    m_pStage = pStage;
    return true;
}

void View::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // The sets are held by pointer, so m_pCurrentSet stays valid when another stage adds an entry
    // to the map.
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    m_pCurrentSet = upSet.get();
    // A set whose root was found is reused as it is. One without a root is searched again on the
    // next call, for instance from Show.
    if (upSet->pRoot)
        return;
    libzarn::IDisplayObject* pRoot = pStage->GetDisplayObject(m_strViewId, m_pParentView);
    if (!pRoot)
        return;
    upSet->pRoot = pRoot;
    upSet->pButtonClose = pStage->GetDisplayObject(m_strViewId + "ButtonClose", pRoot);
    upSet->pGamesList = dynamic_cast<libzarn::CListView*>(pStage->GetDisplayObject(m_strViewId + "GamesListView", pRoot));
    upSet->pTicketItemContainer = pStage->GetDisplayObject(m_strViewId + "TicketItemContainer", pRoot);
    for (const char* pszSuffix : GetTicketObjectSuffixes()) {
        libzarn::IDisplayObject* pObject = pStage->GetDisplayObject(m_strViewId + pszSuffix, pRoot);
        // An object under a text suffix that is not a text field is stored as null, so it counts
        // as absent. Suffixes accepted by IsAnyObject may name an object of any type.
        if (pObject && !IsAnyObject(pszSuffix) && !dynamic_cast<libzarn::CTextField*>(pObject))
            pObject = nullptr;
        upSet->mapTicketObjects[pszSuffix] = pObject;
    }
}

bool View::Show(bool bShow)
{
    // Returns true only when the visibility really changes. After SetTicketId(7), Show(true) and
    // Show(false), another Show(true) returns false because hiding reset the id to 0.
    if (bShow == m_bVisible || !m_pStage || (bShow && m_uTicketId == 0))
        return false;
    {
        CTicketsStageLock lock(m_pStage);
        if (bShow) {
            AssignObjects(m_pStage);
            // The contents are filled before the root becomes visible, so the previous ticket does
            // not appear first.
            UpdateUIObjects();
        }
        if (m_pCurrentSet && m_pCurrentSet->pRoot)
            m_pCurrentSet->pRoot->SetVisible(bShow);
        if (!bShow) {
            // Called before the id is reset, so the hook can still tell which ticket was shown.
            OnHiding();
            m_uTicketId = 0;
            // The list lets go of the provider before SetTicketId(0) empties the rows and notifies
            // the observers.
            if (m_pCurrentSet && m_pCurrentSet->pGamesList)
                m_pCurrentSet->pGamesList->SetDataProvider(nullptr);
            if (m_spProvider)
                m_spProvider->SetTicketId(0);
        }
        m_bVisible = bShow;
        if (bShow)
            OnShown();
    }
    // Posted after the lock's scope has ended and m_bVisible has been updated.
    PostToStage(bShow ? GetShownMessageId() : GetHiddenMessageId(), CKtvVariant::ms_varEmpty);
    return true;
}

void View::SetTicketId(uint64_t uTicketId)
{
    if (uTicketId == m_uTicketId)
        return;
    m_uTicketId = uTicketId;
    // A hidden view only stores the id; Show fills the objects later.
    if (!m_bVisible)
        return;
    CTicketsStageLock lock(m_pStage);
    UpdateUIObjects();
}

int View::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (!m_bVisible || !m_pStage || !m_pCurrentSet)
        return -1;
    // The hook answers 1 to let the handling below go on. Any other value is final and is returned
    // unchanged.
    if (const int nOwn = OnOwnMessage(pSender, nMessageId, payload); nOwn != 1)
        return nOwn;
    if (!pSender) {
        if (nMessageId == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
            // This also forgets the ticket. Like the other messages without a sender, it is
            // answered with -1 and so stays available to others.
            Show(false);
        } else if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED) {
            CTicketsStageLock lock(m_pStage);
            UpdateUIObjects();
        } else if (nMessageId == Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED ||
                   nMessageId == Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED ||
                   nMessageId == Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED) {
            // The allowance may have changed: the rows take the play buttons' state afresh.
            CTicketsStageLock lock(m_pStage);
            if (m_spProvider)
                m_spProvider->NotifyObserversOnChanged();
        }
        return -1;
    }
    if (nMessageId != libzarn::ZRM_LCLICK_END)
        return -1;
    if (pSender == m_pCurrentSet->pButtonClose) {
        Show(false);
        return 0;
    }
    // The play button is matched by id rather than by pointer because each game row can have its
    // own. Its tag carries the "gameId" that the provider put there.
    if (pSender->GetID() && m_strPlayButtonId == pSender->GetID()) {
        // If PostPlay reports failure the view stays open, but the click still counts as handled.
        if (PostPlay(pSender->GetTag()))
            Show(false);
        return 0;
    }
    return -1;
}

void View::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/)
{
    if (!m_bVisible || !m_pCurrentSet)
        return;
    // Show(false) is not used here because it would lose the ticket. Only the root is hidden,
    // while m_bVisible and m_uTicketId survive for OnOrientationChanged to restore the view.
    OnHiding();
    if (DetachesBeforeOrientation() && m_pCurrentSet->pGamesList)
        m_pCurrentSet->pGamesList->SetDataProvider(nullptr);
    if (m_pCurrentSet->pRoot)
        m_pCurrentSet->pRoot->SetVisible(false);
}

void View::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/, libzarn::IStage* pStage)
{
    // Taken over even while hidden, so that a later Show works on the new stage.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    CTicketsStageLock lock(pStage);
    AssignObjects(pStage);
    UpdateUIObjects();
    OnShown();
    // The root appears only after the new set is filled. No shown message is posted, since the
    // view counted as visible throughout.
    if (m_pCurrentSet && m_pCurrentSet->pRoot)
        m_pCurrentSet->pRoot->SetVisible(true);
}

libzarn::IDisplayObject* View::TicketObject(const char* pszSuffix) const
{
    if (!m_pCurrentSet)
        return nullptr;
    auto it = m_pCurrentSet->mapTicketObjects.find(pszSuffix);
    return it == m_pCurrentSet->mapTicketObjects.end() ? nullptr : it->second;
}

void View::SetTicketText(const char* pszSuffix, const TKtvString<char>& strText) const
{
    // A missing object or one that is not a text field is skipped silently, so layouts may leave
    // texts out.
    if (auto* pText = dynamic_cast<libzarn::CTextField*>(TicketObject(pszSuffix)))
        pText->SetText(strText);
}

void View::AttachGamesList()
{
    if (!m_pCurrentSet || !m_pCurrentSet->pGamesList || !m_spProvider)
        return;
    // Orientation and ticket are set before the list is attached, so it starts with the right
    // layout and ticket. Attaching again for the same ticket, as after a rotation, does not fetch
    // the games again.
    m_spProvider->NotifyOrientationChanged(DeviceOrientation());
    m_spProvider->SetTicketId(m_uTicketId);
    m_pCurrentSet->pGamesList->SetDataProvider(m_spProvider);
}

void View::PostToStage(int nId, const CKtvVariant& payload) const
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, payload);
}
