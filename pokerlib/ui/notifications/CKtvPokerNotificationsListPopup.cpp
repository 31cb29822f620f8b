// The notifications list popup: binding, the slide state machine under the stage lock, the server requests of an
// opening and the choice of a row.

#include "pokerlib/ui/notifications/CKtvPokerNotificationsListPopup.h"

#include <string>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBNotificationsListTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/notifications/CKtvNotificationClickAction.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsListPopupListDataProvider.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

constexpr const char* kMarginTop = "layout_marginTop";
constexpr float kOpenMargin = 0.0f;
constexpr float kClosedMargin = -1.0f;

// Gives null for a missing object and for one that does not offer the list interface, so callers
// test one pointer.
libzarn::IListView* ListViewOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::IListView*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW))
                    : nullptr;
}

} // namespace

CKtvPokerNotificationsListPopup::CKtvPokerNotificationsListPopup()
    : m_spDatabase(CKtvPokerLibApplicationFactory::GetAppDatabase())
{
    // The completion callback reaches the popup through this shared record instead of a plain
    // this, which could dangle by the time a slide ends.
    m_spLifeline->pPopup = this;
    if (m_spDatabase)
        m_pNotificationsListTable = QueryAppDBTable<IKtvPokerDBNotificationsListTable>(*m_spDatabase);
}

CKtvPokerNotificationsListPopup::~CKtvPokerNotificationsListPopup()
{
    {
        // Cleared first: a completion already holding the mutex finishes before this goes on, and
        // a later one finds null and does nothing. The mutex is released before the stage lock is
        // taken because the callback takes them in the order stage, then mutex; holding both here
        // the other way round could deadlock.
        std::lock_guard<std::mutex> lifelineLock(m_spLifeline->mutex);
        m_spLifeline->pPopup = nullptr;
    }
    CKtvStageLock stageLock(m_pStage);
    // The list of each stage is detached, not just the current one's, because the provider keeps a
    // plain pointer to this popup and other shared pointers may keep the provider alive longer.
    m_sets.ForEach([](SDisplayObjectsSet& set) {
        if (libzarn::IListView* pList = ListViewOf(set.spListView))
            pList->SetDataProvider(nullptr);
    });
    m_spTween.reset();
}

bool CKtvPokerNotificationsListPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                             CKtvObject* pDefinitions)
{
    if (!container || !pDefinitions || pDefinitions->GetParameters().empty())
        return false;
    libzarn::IStage* pStage = container->GetStage();
    if (!pStage)
        return false;
    CKtvStageLock stageLock(pStage);
    const CKtvVariant& tag = container->GetTag();
    const CKtvVariant* pPrefix = dbread::Find(tag, "itemsDefPrefix");
    const char* pszId = container->GetID();
    if (!pPrefix || !pszId || !*pszId)
        return false;
    // The provider is built and initialised before any member is set, so a failed first Create
    // leaves the popup unbound.
    auto spProvider = std::make_shared<CKtvPokerNotificationsListPopupListDataProvider>(this);
    if (!spProvider->Initialize(*pDefinitions, dbread::String(pPrefix)))
        return false;
    m_spListDataProvider = spProvider;
    if (const CKtvVariant* pAmount = dbread::Find(tag, "numberOfMessagesPerRequest"); dbread::IsNumber(pAmount))
        m_nMessagesPerRequest = dbread::Int(pAmount, DEFAULT_MESSAGES_PER_REQUEST);
    if (const CKtvVariant* pRequest = dbread::Find(tag, "requestServerList"))
        m_bRequestServerList = pRequest->AsBool();
    m_strContainerId = pszId;
    m_pStage = pStage;
    AssignObjects(pStage);
    return true;
}

void CKtvPokerNotificationsListPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SDisplayObjectsSet& set = m_sets.Select(pStage);
    m_pSet = &set;
    if (set.spContainer)
        return;
    const std::string strId(m_strContainerId.c_str());
    set.spContainer = pStage->GetDisplayObjectPtr(strId);
    set.spHeaderContainer = pStage->GetDisplayObjectPtr(strId + "HeaderContainer");
    set.spListView = pStage->GetDisplayObjectPtr(strId + "ListView");
    if (!ListViewOf(set.spListView))
        set.spListView.reset();
}

libzarn::IListView* CKtvPokerNotificationsListPopup::ListView() const
{
    return m_pSet ? ListViewOf(m_pSet->spListView) : nullptr;
}

// Locked because the end of a slide resets m_spTween on the render thread.
bool CKtvPokerNotificationsListPopup::IsSliding() const
{
    CKtvStageLock stageLock(m_pStage);
    return m_spTween != nullptr;
}

// Starts a slide and returns true at once; m_bVisible changes only in OnTweenComplete, so until
// then GetVisible still gives the old state. The work runs in three steps: the check under the
// stage lock, then the server request and the building of the tween without it, then the binding
// and the start under it again.
bool CKtvPokerNotificationsListPopup::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage;
    if (!pStage || !m_pSet)
        return false;
    {
        CKtvStageLock stageLock(pStage);
        // A slide already on its way: a toggle during it must not send the opening's requests again.
        if (bShow == m_bVisible || m_spTween || !m_pSet->spContainer)
            return false;
    }
    if (bShow) {
        // Emptied for each opening, so a notification that is still unread is acknowledged again.
        m_setAcknowledged.clear();
        if (m_bRequestServerList)
            pokerapi::GetNotis(m_nMessagesPerRequest);
    }
    // Built before the stage lock: an advancing tween holds its own lock while its layout changes take the stage's.
    const std::shared_ptr<libzarn::CTween> spTween = MakeTween(bShow);
    CKtvStageLock stageLock(pStage);
    if (bShow) {
        AssignObjects(pStage);
        if (libzarn::IListView* pList = ListView(); pList && m_spListDataProvider) {
            // The provider learns the orientation before it is attached, so that rows are created
            // from the matching definition from the start.
            m_spListDataProvider->NotifyOrientationChanged(libzarn::CDevice::GetInstance()->GetDeviceOrientation());
            pList->SetDataProvider(m_spListDataProvider);
            pList->SetSelectedItem(0);
        }
        AcknowledgeUnread();
    }
    // This is the reference that keeps the slide alive while the juggler runs it, and its being
    // set marks a slide in progress.
    m_spTween = spTween;
    libzarn::IWindow* pWindow = pStage->GetWindowDevice();
    if (libzarn::IJuggler* pJuggler = m_spJuggler ? m_spJuggler.get() : pWindow ? pWindow->GetJuggler() : nullptr)
        pJuggler->Add(spTween);
    // Needed for closing as well: the container stays visible until the slide has ended.
    m_pSet->spContainer->SetVisible(true);
    return true;
}

void CKtvPokerNotificationsListPopup::AcknowledgeUnread()
{
    if (!m_pNotificationsListTable)
        return;
    CKtvVariant::VariantVector vecIds;
    for (const std::shared_ptr<CKtvVariant>& spId : m_pNotificationsListTable->GetUnreadNotificationsIDs()) {
        // insert reports true only for an id not yet in the set. With 5 and 7 unread at the
        // opening both are sent; if an update then lists 5, 7 and 9, only 9 is sent.
        if (spId && m_setAcknowledged.insert(spId->AsInt()).second)
            vecIds.push_back(spId);
    }
    if (!vecIds.empty())
        pokerapi::AckNotis(vecIds);
}

// Builds the slide without starting it; m_pSet and its container must be set, which Show checks
// beforehand. The target state travels with the callback as its variant, so OnTweenComplete learns
// from it whether the popup opened or closed.
std::shared_ptr<libzarn::CTween> CKtvPokerNotificationsListPopup::MakeTween(bool bShow)
{
    const std::shared_ptr<libzarn::IDisplayObject> spContainer = m_pSet->spContainer;
    auto spTween = std::make_shared<libzarn::CTween>(spContainer, m_nAnimationTime,
                                                     std::string(libzarn::CTweenTransitions::LINEAR.c_str()));
    libzarn::IStage* pStage = m_pStage;
    // Both are weak: a strong tween pointer inside the tween's own callback would form a cycle
    // that keeps it alive, and the lifeline may be gone when the slide ends.
    std::weak_ptr<SLifeline> wpLifeline = m_spLifeline;
    std::weak_ptr<libzarn::CTween> wpTween = spTween;
    // The stage lock comes first, as everywhere in the views; a slide finished or replaced meanwhile is ignored.
    spTween->RegisterCompleteCallback(
        [wpLifeline, wpTween, pStage](const CKtvVariant& state) {
            const std::shared_ptr<SLifeline> spLifeline = wpLifeline.lock();
            if (!spLifeline)
                return;
            CKtvStageLock stageLock(pStage);
            // Held until OnTweenComplete returns, so the destructor, which needs this mutex to
            // clear pPopup, cannot go on meanwhile.
            std::lock_guard<std::mutex> lock(spLifeline->mutex);
            CKtvPokerNotificationsListPopup* pPopup = spLifeline->pPopup;
            const std::shared_ptr<libzarn::CTween> spCompleted = wpTween.lock();
            // A slide that FinishRunningSlideLocked took out while this callback waited for the
            // stage lock no longer equals m_spTween.
            if (pPopup && spCompleted && pPopup->m_spTween == spCompleted)
                pPopup->OnTweenComplete(state);
        },
        CKtvVariant(bShow));
    spTween->Animate(kMarginTop, CKtvVariant(bShow ? kOpenMargin : kClosedMargin));
    // The steps run on the render thread and move a margin the message thread lays out with the list: they write
    // under the stage lock, taken before the tween's own.
    spTween->SetWriteLock(pStage);
    return spTween;
}

// Settles the popup in the state the slide was heading for. The calls come from the tween's
// callback and from FinishRunningSlideLocked, and both already hold the stage lock, so that lock
// has to be reentrant.
void CKtvPokerNotificationsListPopup::OnTweenComplete(const CKtvVariant& state)
{
    const bool bShow = state.AsBool();
    libzarn::IStage* pStage = m_pStage;
    {
        CKtvStageLock stageLock(pStage);
        m_spTween.reset();
        m_bVisible = bShow;
        if (m_pSet && m_pSet->spContainer)
            m_pSet->spContainer->SetVisible(bShow);
        if (libzarn::IListView* pList = ListView(); pList && !bShow)
            pList->SetDataProvider(nullptr);
    }
    if (pStage)
        pStage->PostFrameworkMessage(
            bShow ? ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_POPUP_SHOWN : ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_POPUP_HIDDEN,
            CKtvVariant());
}

bool CKtvPokerNotificationsListPopup::HandleNotificationAction(const CKtvVariant& tag)
{
    const CKtvVariant* pAction = dbread::Find(tag, CKtvPokerNotificationsListPopupListDataProvider::KEY_NOTIFICATION_ACTION);
    if (!pAction)
        return false;
    CKtvNotificationClickAction::Run(*pAction, m_pStage);
    return true;
}

int CKtvPokerNotificationsListPopup::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    if (!m_pStage || !m_pSet)
        return MESSAGE_PASSED_ON;
    if (pTarget)
        return m_bVisible ? OnTargetedMessage(pTarget, nId, data) : MESSAGE_PASSED_ON;
    // During an opening slide m_bVisible is still false, yet the list is already attached, so
    // IsSliding is asked too.
    if (!m_bVisible && !IsSliding())
        return MESSAGE_PASSED_ON;
    switch (nId) {
    case libzarn::ZRM_LANGUAGE_CHANGED: {
        CKtvStageLock stageLock(m_pStage);
        // Row texts are localised when a row is filled, so the rows have to be asked for again.
        if (m_spListDataProvider)
            m_spListDataProvider->NotifyObserversOnChanged();
        break;
    }
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED: {
        {
            CKtvStageLock stageLock(m_pStage);
            // Show refuses while a slide runs, so the slide is ended first. A popup caught opening
            // thereby becomes open and the Show(false) below slides it away; one caught closing
            // becomes closed and that call does nothing.
            FinishRunningSlideLocked();
            if (libzarn::IListView* pList = ListView())
                pList->SetDataProvider(nullptr);
        }
        Show(false);
        break;
    }
    case ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_UPDATED: {
        {
            CKtvStageLock stageLock(m_pStage);
            if (m_spListDataProvider)
                m_spListDataProvider->NotifyObserversOnChanged();
        }
        AcknowledgeUnread();
        break;
    }
    default:
        break;
    }
    return MESSAGE_PASSED_ON;
}

int CKtvPokerNotificationsListPopup::OnTargetedMessage(libzarn::IDisplayObject* pTarget, int nId,
                                                       const CKtvVariant& data)
{
    libzarn::IDisplayObject* pList = m_pSet->spListView.get();
    if (nId == libzarn::ZRM_ITEM_SELECTED_CLICKED && pList && pTarget == pList) {
        OnItemChosen();
        return MESSAGE_CONSUMED;
    }
    if (nId != libzarn::ZRM_LCLICK_END)
        return MESSAGE_PASSED_ON;
    if (m_pSet->spHeaderContainer && pTarget == m_pSet->spHeaderContainer.get()) {
        Show(false);
        return MESSAGE_CONSUMED;
    }
    if (pList && pTarget->GetParent() == pList) {
        CKtvStageLock stageLock(m_pStage);
        if (auto* pListObject = dynamic_cast<libzarn::CDisplayObject*>(pList))
            pListObject->OnLClickEnd(data);
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

void CKtvPokerNotificationsListPopup::OnItemChosen()
{
    CKtvVariant tag;
    {
        CKtvStageLock stageLock(m_pStage);
        auto* pList = dynamic_cast<libzarn::CListView*>(m_pSet->spListView.get());
        const std::shared_ptr<libzarn::IDisplayObject> spItem = pList ? pList->GetSelectedDisplayObject() : nullptr;
        if (!spItem)
            return;
        // Copied under the lock, since a recycled row can get another notification's tag once the
        // lock is released.
        tag.CopyFrom(spItem->GetTag());
    }
    // Run without the stage lock: a broadcast takes window locks, under which windows take their stages' locks.
    if (HandleNotificationAction(tag))
        Show(false);
}

void CKtvPokerNotificationsListPopup::CloseItemByOneTouchLayer()
{
    Show(false);
}

bool CKtvPokerNotificationsListPopup::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    CKtvStageLock stageLock(m_pStage);
    // Null is refused here because it would otherwise equal a header or list view that was not
    // found.
    if (!pPressed || !m_pSet || !m_bVisible)
        return false;
    return pPressed == m_pSet->spContainer.get() || pPressed == m_pSet->spHeaderContainer.get() ||
           pPressed == m_pSet->spListView.get();
}

void CKtvPokerNotificationsListPopup::SetContainerMargin(float fMargin)
{
    if (!m_pSet || !m_pSet->spContainer)
        return;
    m_pSet->spContainer->SetPropertyValue(kMarginTop, CKtvVariant(fMargin));
    m_pSet->spContainer->RequestLayout();
}

// Jumps a running slide to its end; the caller must already hold the stage lock. Moving m_spTween
// out leaves it empty, so a completion still waiting for the lock is ignored.
void CKtvPokerNotificationsListPopup::FinishRunningSlideLocked()
{
    const std::shared_ptr<libzarn::CTween> spTween = std::move(m_spTween);
    if (!spTween)
        return;
    // The juggler holds slides weakly: released here, it never completes on its own.
    const bool bTarget = !m_bVisible;
    // Show starts a slide only toward the opposite of m_bVisible, so the target is its negation:
    // while opening, m_bVisible is still false, which gives the target true and the margin 0.
    SetContainerMargin(bTarget ? kOpenMargin : kClosedMargin);
    OnTweenComplete(CKtvVariant(bTarget));
}

void CKtvPokerNotificationsListPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    CKtvStageLock stageLock(m_pStage);
    // Ended first, so that m_bVisible holds a settled state for OnOrientationChanged to restore.
    FinishRunningSlideLocked();
    // Read before the provider is detached below, while the list still has its rows.
    if (auto* pList = m_pSet ? dynamic_cast<libzarn::CListView*>(m_pSet->spListView.get()) : nullptr)
        m_nSavedTopItemPosition = pList->GetTopVisibleItemPosition();
    if (libzarn::IListView* pList = ListView())
        pList->SetDataProvider(nullptr);
    // Only the display object is hidden; m_bVisible still tells whether the popup is open.
    if (m_pSet && m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(false);
}

void CKtvPokerNotificationsListPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                           libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    CKtvStageLock stageLock(pStage);
    m_pStage = pStage;
    AssignObjects(pStage);
    if (!m_bVisible || !m_pSet->spContainer)
        return;
    if (libzarn::IListView* pList = ListView(); pList && m_spListDataProvider) {
        m_spListDataProvider->NotifyOrientationChanged(eOrientation);
        pList->SetDataProvider(m_spListDataProvider);
        if (m_nSavedTopItemPosition >= 0)
            pList->SetSelectionFromTop(m_nSavedTopItemPosition, 0);
    }
    // The new stage's container may have taken no part in the slide that opened the popup, so its
    // margin is set directly.
    SetContainerMargin(kOpenMargin);
    m_pSet->spContainer->SetVisible(true);
}

} // namespace ktvpokerlib
