// The balance popup: objects bound per stage by the container's id, the rows filled from the account tables, the
// margin slide whose completion comes from the render thread, the clicks and the account links.

#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalancePopup.h"

#include <string>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/displayobj/controls/CButton.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/settings/IKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/account/LobbyAccountViewParts.h"

namespace ktvpokerlib {

using namespace lobbyaccount;

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Slides the panel in and out by animating the root's top margin, and treats it as shown or hidden
// only when a slide has ended. Show builds a tween, StartSlide hands it to the window's juggler,
// and OnTweenComplete records the new state and posts it to the other views. The stage lock guards
// the bound objects and the running tween, because slides finish on the render thread. Callbacks
// reach the popup through a shared lifeline whose pointer the destructor clears. Create has to
// succeed before Show can do anything.
constexpr const char* MARGIN_TOP = "layout_marginTop";

} // namespace

CKtvPokerLobbyBalancePopup::CKtvPokerLobbyBalancePopup()
{
    // Callbacks hold this lifeline weakly and read the pointer under its mutex, so they can
    // outlive the popup without touching it.
    m_spLifeline->pPopup = this;
    m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pBalanceTable = QueryTable<IKtvPokerDBBalanceTable>(m_spDatabase);
    m_pTournamentTicketsTable = QueryTable<IKtvPokerDBTournamentTicketsTable>(m_spDatabase);
    m_pCashTicketsTable = QueryTable<IKtvPokerDBCashGamesTicketsTable>(m_spDatabase);
    m_pUserSettingsTable = QueryTable<IKtvCommonDBUserSettingsTable>(m_spDatabase);
    m_pExclusionTable = QueryTable<IKtvPokerGamesExclusionByJurisdictionHelperTable>(m_spDatabase);
    m_spCurrencyFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
}

CKtvPokerLobbyBalancePopup::~CKtvPokerLobbyBalancePopup()
{
    {
        // Waits for a callback that is already inside the popup, and makes later ones find null.
        // The block ends before the stage lock is taken because the completion callback locks in
        // the order stage, then lifeline; holding them here the other way round could deadlock.
        std::lock_guard<std::mutex> lifelineLock(m_spLifeline->mutex);
        m_spLifeline->pPopup = nullptr;
    }
    CKtvStageLock lock(m_pStage);
    m_spTween.reset();
    // The listener was added once for each stage's set of buttons, so it is removed from every
    // set, not just the current one.
    m_records.ForEach([this](SObjects& set) {
        for (auto* pButton : {&set.wpButtonDeposit, &set.wpButtonWithdraw, &set.wpButtonSetLimits})
            if (const Object spButton = pButton->lock(); spButton && m_spButtonListener)
                spButton->RemoveEventListener(m_spButtonListener);
    });
}

bool CKtvPokerLobbyBalancePopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!m_pBalanceTable || !container)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    std::weak_ptr<SLifeline> wpLifeline = m_spLifeline;
    // Has to exist before AssignObjects runs: that method attaches the listener only if it is set,
    // and does not bind the same stage twice.
    m_spButtonListener =
        libzarn::CEventListener::Create(libzarn::CButton::TOUCH_ENDED, [wpLifeline](libzarn::IEvent* pEvent) {
            const std::shared_ptr<SLifeline> spLifeline = wpLifeline.lock();
            if (!spLifeline)
                return;
            std::lock_guard<std::mutex> lock(spLifeline->mutex);
            if (spLifeline->pPopup)
                spLifeline->pPopup->OnButtonDepositTouchEnded(pEvent);
        });
    CKtvStageLock lock(pStage);
    m_pStage = pStage;
    m_strPrefix = pszId;
    // Needs both the stage and the id prefix stored above, since all but one of the lookups start
    // from that prefix.
    AssignObjects();
    m_bVisible = false;
    SetVisible(m_records.Current()->wpRoot.lock(), false);
    return true;
}

bool CKtvPokerLobbyBalancePopup::GetVisible() const
{
    return m_bVisible.load();
}

bool CKtvPokerLobbyBalancePopup::IsSliding() const
{
    // The render thread resets the tween when a slide ends, so even a null test needs the lock.
    CKtvStageLock lock(m_pStage);
    return m_spTween != nullptr;
}

libzarn::IJuggler* CKtvPokerLobbyBalancePopup::GetSlideJuggler() const
{
    libzarn::IStage* pStage = m_pStage;
    libzarn::IWindow* pWindow = pStage ? pStage->GetWindowDevice() : nullptr;
    // Without a window there is no juggler, and StartSlide then switches to the final state
    // without moving anything.
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

bool CKtvPokerLobbyBalancePopup::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage;
    if (!pStage)
        return false;
    {
        CKtvStageLock lock(pStage);
        // m_bVisible changes at the end of a slide, not at its start. During a first slide in it
        // is still false, so Show(false) returns false here and the slide runs on.
        if (!m_records.Current() || m_bVisible == bShow)
            return false;
    }
    if (bShow) {
        // Sent outside the stage lock: the answers update the tables, whose messages refresh the popup.
        pokerapi::GetBalance();
        pokerapi::GetMoneyInPlay();
        pokerapi::GetCGTickets();
        pokerapi::GetTourTickets();
    }
    // The tween is made before the stage lock is taken: the render thread takes the stage's locks while it holds
    // a tween's.
    std::shared_ptr<libzarn::CTween> spTween = MakeSlideTween(bShow);
    CKtvStageLock lock(pStage);
    // The slide before may have ended on the render thread meanwhile: then there is nothing left to do.
    if (!m_records.Current() || m_bVisible == bShow)
        return false;
    if (bShow) {
        // Binds and fills the rows before the root becomes visible, so the panel slides in with
        // the values known so far; the answers to the requests refresh it later.
        AssignObjects();
        SetupPopupObjectsWithData();
    }
    StartSlide(bShow, spTween);
    return true;
}

std::shared_ptr<libzarn::CTween> CKtvPokerLobbyBalancePopup::MakeSlideTween(bool bShow)
{
    std::shared_ptr<libzarn::IDisplayObject> spRoot;
    int32_t nSlideTime = 0;
    {
        // Held just long enough to copy the root and the slide time; the tween itself is built
        // after the lock is released.
        CKtvStageLock lock(m_pStage);
        const SObjects* pSet = m_records.Current();
        spRoot = pSet ? pSet->wpRoot.lock() : nullptr;
        nSlideTime = m_nSlideTime;
    }
    if (!spRoot)
        return nullptr;
    auto spTween = std::make_shared<libzarn::CTween>(spRoot, nSlideTime,
                                                     std::string(libzarn::CTweenTransitions::LINEAR.c_str()));
    // A strong pointer here would keep the lifeline alive for as long as the tween holds its
    // callback.
    std::weak_ptr<SLifeline> wpLifeline = m_spLifeline;
    libzarn::IStage* pStage = m_pStage;
    // The stage lock comes first, as everywhere in the views: the message thread holds it while it adds tweens.
    spTween->RegisterCompleteCallback(
        [wpLifeline, pStage](const CKtvVariant& flag) {
            const std::shared_ptr<SLifeline> spLifeline = wpLifeline.lock();
            if (!spLifeline)
                return;
            // Takes the stage lock before the lifeline mutex. OnTweenComplete locks the stage too,
            // so taking the mutex first would reverse the order for that call.
            CKtvStageLock stageLock(pStage);
            std::lock_guard<std::mutex> lock(spLifeline->mutex);
            if (spLifeline->pPopup)
                spLifeline->pPopup->OnTweenComplete(flag.AsBool());
        },
        CKtvVariant(bShow));
    // A margin of 0.0 is the shown position and -1.0 the hidden one; the orientation handlers set
    // the same values directly.
    spTween->Animate(MARGIN_TOP, CKtvVariant(bShow ? 0.0f : -1.0f));
    // The steps run on the render thread and move a margin the message thread lays out: they write under the
    // stage lock, taken before the tween's own.
    spTween->SetWriteLock(pStage);
    return spTween;
}

void CKtvPokerLobbyBalancePopup::StartSlide(bool bShow, const std::shared_ptr<libzarn::CTween>& spTween)
{
    // Show calls this with the stage lock held and a current set already checked.
    const Object spRoot = m_records.Current()->wpRoot.lock();
    libzarn::IJuggler* pJuggler = GetSlideJuggler();
    if (!spRoot || !pJuggler || !spTween) {
        // Nothing to move: the slide ends at once.
        m_spTween.reset();
        // OnTweenComplete takes the stage lock again while Show still holds it, so this path
        // relies on the lock being re-entrant.
        OnTweenComplete(bShow);
        return;
    }
    m_spTween = spTween;
    // Stored together with the tween, so that a refresh arriving during the slide can tell sliding
    // in from sliding out.
    m_bSlidingIn = bShow;
    pJuggler->Add(spTween);
    // A hidden root has to be visible while it slides in; for a slide out it stays visible until
    // OnTweenComplete hides it.
    spRoot->SetVisible(true);
}

// Reached from the tween's callback, from StartSlide when nothing can move, and from a rotation
// that cuts a slide short.
void CKtvPokerLobbyBalancePopup::OnTweenComplete(bool bVisible)
{
    libzarn::IStage* pStage = m_pStage;
    CKtvStageLock lock(pStage);
    m_spTween.reset();
    m_bVisible = bVisible;
    if (const SObjects* pSet = m_records.Current())
        SetVisible(pSet->wpRoot.lock(), bVisible);
    // The balance widget follows these two messages to know whether its next click should open or
    // close the popup.
    if (pStage)
        pStage->PostFrameworkMessage(bVisible ? ZRM_KTVPOKERLIB_BALANCE_POPUP_OPENED : ZRM_KTVPOKERLIB_BALANCE_POPUP_HIDDEN,
                                     CKtvVariant());
}

void CKtvPokerLobbyBalancePopup::SetRootMargin(float fMargin)
{
    const SObjects* pSet = m_records.Current();
    if (const Object spRoot = pSet ? pSet->wpRoot.lock() : nullptr) {
        spRoot->SetPropertyValue(MARGIN_TOP, CKtvVariant(fMargin));
        // Setting the property is followed by a layout request so that the root is placed again
        // with the new margin.
        spRoot->RequestLayout();
    }
}

void CKtvPokerLobbyBalancePopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    CKtvStageLock lock(m_pStage);
    if (m_spTween) {
        m_spTween.reset();
        // Finishes the slide at once. Show starts one only towards the state m_bVisible does not
        // have: for a slide in, m_bVisible is still false, so the margin becomes 0.0 and the popup
        // counts as shown.
        SetRootMargin(m_bVisible ? -1.0f : 0.0f);
        OnTweenComplete(!m_bVisible);
    }
    // Hides the old stage's root but leaves m_bVisible alone, since OnOrientationChanged reads it
    // to decide whether to show the popup again.
    if (const SObjects* pSet = m_records.Current())
        SetVisible(pSet->wpRoot.lock(), false);
}

void CKtvPokerLobbyBalancePopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // Stored even while hidden, so that the next Show binds its objects on the new stage.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects();
    SetupPopupObjectsWithData();
    // The new stage's root took no part in the earlier slide, so it is put straight into the shown
    // position.
    SetRootMargin(0.0f);
    SetVisible(m_records.Current()->wpRoot.lock(), true);
}

void CKtvPokerLobbyBalancePopup::CloseItemByOneTouchLayer()
{
    Show(false);
}

bool CKtvPokerLobbyBalancePopup::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    // While the popup is still sliding in for the first time m_bVisible is false, so no press
    // counts as inside yet.
    if (!pPressed || !m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    const SObjects* pSet = m_records.Current();
    if (!pSet)
        return false;
    for (const auto* pObject : {&pSet->wpButtonDeposit, &pSet->wpButtonWithdraw, &pSet->wpButtonSetLimits,
                                &pSet->wpRoot, &pSet->wpHeader, &pSet->wpVisibilityContainer,
                                &pSet->wpShowBalanceButton})
        if (Is(*pObject, pPressed))
            return true;
    return false;
}

void CKtvPokerLobbyBalancePopup::OnButtonDepositTouchEnded(libzarn::IEvent* pEvent)
{
    auto* pTarget = pEvent ? dynamic_cast<libzarn::IDisplayObject*>(pEvent->GetTarget()) : nullptr;
    if (!pTarget)
        return;
    // The link comes from the pressed button's tag, so one listener serves all three buttons. A
    // missing, non-string or empty "linkId" opens nothing.
    const CKtvVariant* pLink = dbread::Find(pTarget->GetTag(), "linkId");
    if (pLink && pLink->GetType() == CKtvVariant::Type::STRING && !pLink->AsString().empty())
        CKtvPokerLibApplicationFactory::OpenAppLink(pLink->AsString(), false);
}

} // namespace ktvpokerlib
