// The identity badge's popup: the slide on the popup's bottom margin, whose end comes from the render thread,
// the controls that follow the popup and the creation view, the avatar's placement sets and scale, and the
// orientation change that ends a running slide at once.

#include <string>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/window/IWindow.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityQuickSelector.h"
#include "pokerlib/ui/lobby/account/LobbyAccountViewParts.h"

namespace ktvpokerlib {

using namespace lobbyaccount;

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// The slide and SetPopupMargin both write this property: 0 is the open position, -1 the closed
// one.
constexpr const char* MARGIN_BOTTOM = "layout_marginBottom";

// A gone object, or properties that are no map or an empty one, change nothing, so the object
// keeps the look it has.
void ApplyProperties(const std::weak_ptr<libzarn::IDisplayObject>& wpObject, const CKtvVariant& properties)
{
    const Object spObject = wpObject.lock();
    if (spObject && properties.GetType() == CKtvVariant::Type::MAP && !properties.AsMap().empty())
        spObject->SetPropertiesAsVariant(properties);
}

} // namespace

// Null without a stage or window; ShowPopup then switches the state without a slide.
libzarn::IJuggler* CKtvPokerLobbyIdentityQuickSelector::GetSlideJuggler() const
{
    // The atomic is read once, so the null test and the use see the same stage.
    libzarn::IStage* pStage = m_pStage;
    libzarn::IWindow* pWindow = pStage ? pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

// A slide counts as running exactly while m_spTween is set. The render thread resets it, hence the
// lock even for this test.
bool CKtvPokerLobbyIdentityQuickSelector::IsSliding() const
{
    CKtvStageLock lock(m_pStage);
    return m_spTween != nullptr;
}

// Builds the slide without starting it: nothing moves until ShowPopup gives the tween to the
// juggler. Null when the popup object is gone.
std::shared_ptr<libzarn::CTween> CKtvPokerLobbyIdentityQuickSelector::MakeSlideTween(bool bOpen)
{
    Object spPopup;
    int32_t nSlideTime = 0;
    {
        // The lock covers only the copying of what the tween needs and is released before the
        // tween is built.
        CKtvStageLock lock(m_pStage);
        const __SDisplayObjectsSet__* pSet = m_records.Current();
        spPopup = pSet ? pSet->wpPopup.lock() : nullptr;
        nSlideTime = m_nSlideTime;
    }
    if (!spPopup)
        return nullptr;
    auto spTween = std::make_shared<libzarn::CTween>(spPopup, nSlideTime,
                                                     std::string(libzarn::CTweenTransitions::LINEAR.c_str()));
    // The selector may be gone when the slide ends, so the callback holds the lifeline weakly and
    // reads the selector's pointer from it under its mutex.
    std::weak_ptr<SLifeline> wpLifeline = m_spLifeline;
    libzarn::IStage* pStage = m_pStage;
    // Used for comparison only, never dereferenced. Capturing the shared pointer instead would let
    // the tween keep itself alive through its own callback.
    const libzarn::CTween* pTween = spTween.get();
    // The stage lock comes first, as everywhere in the views; a slide that was dropped meanwhile ends nothing.
    spTween->RegisterCompleteCallback(
        [wpLifeline, pStage, pTween](const CKtvVariant& flag) {
            const std::shared_ptr<SLifeline> spLifeline = wpLifeline.lock();
            if (!spLifeline)
                return;
            CKtvStageLock stageLock(pStage);
            std::lock_guard<std::mutex> lock(spLifeline->mutex);
            CKtvPokerLobbyIdentityQuickSelector* pSelector = spLifeline->pSelector;
            // After an orientation change has reset m_spTween, a late end of the old slide
            // compares its address with null and leaves the state alone.
            if (pSelector && pSelector->m_spTween.get() == pTween)
                pSelector->OnTweenComplete(flag.AsBool());
        },
        CKtvVariant(bOpen));
    spTween->Animate(MARGIN_BOTTOM, CKtvVariant(bOpen ? 0.0f : -1.0f));
    // The steps run on the render thread and move a margin the message thread lays out: they write under the
    // stage lock, taken before the tween's own.
    spTween->SetWriteLock(pStage);
    return spTween;
}

// Checks the state, builds the tween without the lock, then checks again and starts it.
// m_bPopupOpen keeps its old value until OnTweenComplete.
void CKtvPokerLobbyIdentityQuickSelector::ShowPopup(bool bOpen)
{
    libzarn::IStage* pStage = m_pStage;
    if (!pStage)
        return;
    {
        // A running slide finishes first: two slides would move the same margin.
        CKtvStageLock lock(pStage);
        // Such a request is dropped, not queued: ShowPopup(false) during the opening slide does
        // nothing, and the popup still ends open.
        if (!m_records.Current() || m_bPopupOpen == bOpen || m_spTween)
            return;
    }
    // Made before the stage lock is taken: the render thread takes the stage's lock while it holds a tween's.
    const std::shared_ptr<libzarn::CTween> spTween = MakeSlideTween(bOpen);
    CKtvStageLock lock(pStage);
    // The lock was free while the tween was made, so another thread may have started a slide or
    // changed the state since the first check.
    if (m_bPopupOpen == bOpen || m_spTween)
        return;
    // The items are filled before the popup becomes visible; a closing popup keeps what it shows.
    if (bOpen)
        SetupPopupObjectsWithData();
    const __SDisplayObjectsSet__& set = *m_records.Current();
    // During a slide the controls are hidden and the cover is shown;
    // UpdateControlsByPopupVisibility undoes this at the end. The popup itself is visible in both
    // directions, since a closing one must be seen moving.
    SetVisible(set.wpAliasHighlight.lock(), false);
    SetVisible(set.wpEditButton.lock(), false);
    SetVisible(set.wpOpenedIndicator.lock(), false);
    SetVisible(set.wpAnimationCover.lock(), true);
    SetVisible(set.wpPopup.lock(), true);
    libzarn::IJuggler* pJuggler = GetSlideJuggler();
    if (!spTween || !pJuggler) {
        // Nothing to move: the slide ends at once.
        OnTweenComplete(bOpen);
        return;
    }
    // Stored before the juggler gets the tween: the completion callback ignores a tween that is
    // not the one in m_spTween.
    m_spTween = spTween;
    pJuggler->Add(spTween);
}

// Ends a slide whether it ran to its end, had nothing to move or was cut short by an orientation
// change. Nothing else here writes m_bPopupOpen.
void CKtvPokerLobbyIdentityQuickSelector::OnTweenComplete(bool bOpen)
{
    libzarn::IStage* pStage = m_pStage;
    // Callers already hold this lock, so it has to be reentrant.
    CKtvStageLock lock(pStage);
    m_spTween.reset();
    // Set before the controls are updated, because they are derived from it.
    m_bPopupOpen = bOpen;
    UpdateControlsByPopupVisibility();
    if (pStage)
        pStage->PostFrameworkMessage(bOpen ? ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_POPUP_OPENED
                                           : ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_POPUP_CLOSED,
                                     CKtvVariant());
}

// Derives the controls from m_bPopupOpen alone, so it can be repeated at will;
// OnOrientationChanged uses it to bring newly bound objects into the current state.
void CKtvPokerLobbyIdentityQuickSelector::UpdateControlsByPopupVisibility()
{
    CKtvStageLock lock(m_pStage);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet)
        return;
    const bool bOpen = m_bPopupOpen;
    SetVisible(pSet->wpAliasHighlight.lock(), bOpen);
    SetVisible(pSet->wpEditButton.lock(), bOpen);
    SetVisible(pSet->wpPopup.lock(), bOpen);
    SetVisible(pSet->wpAnimationCover.lock(), false);
    // The opened indicator depends on the creation view as well, so it is set there.
    UpdateControlsByCreateIdentityViewVisibility();
    if (bOpen) {
        // Forced, because the popup is visible by now and an unforced call would skip the avatar.
        // m_nActivePlacementSet stays untouched: with 2 active, opening applies set 0 and closing
        // returns to set 2.
        ActivatePlacementSetInt(0, true);
        ApplyProperties(pSet->wpCurrentAvatar, pSet->avatarOpened);
        ApplyProperties(pSet->wpExtraTouch, pSet->touchOpened);
        return;
    }
    if (!pSet->wpCurrentAvatar.expired()) {
        ApplyProperties(pSet->wpCurrentAvatar, pSet->avatarClosed);
        // Applied after avatarClosed, so the placement set wins where both carry the same
        // property. In the open branch the order is reversed and avatarOpened wins.
        ActivatePlacementSetInt(m_nActivePlacementSet, true);
    }
    ApplyProperties(pSet->wpExtraTouch, pSet->touchClosed);
}

// While the creation view is shown, the avatar and the extra touch area take no touches. The
// indicator needs both the view and the popup to be closed.
void CKtvPokerLobbyIdentityQuickSelector::UpdateControlsByCreateIdentityViewVisibility()
{
    CKtvStageLock lock(m_pStage);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet)
        return;
    for (const auto* pObject : {&pSet->wpCurrentAvatar, &pSet->wpExtraTouch})
        if (const Object spObject = pObject->lock())
            spObject->SetTouchable(!m_bCreateViewShown);
    SetVisible(pSet->wpOpenedIndicator.lock(), !m_bCreateViewShown && !m_bPopupOpen);
}

void CKtvPokerLobbyIdentityQuickSelector::ScaleAvatarTo(float fScale)
{
    CKtvStageLock lock(m_pStage);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (const Object spAvatar = pSet ? pSet->wpCurrentAvatar.lock() : nullptr)
        spAvatar->SetScale(fScale);
}

// The index is remembered even if the visible popup keeps the avatar from taking it now; it is
// then applied when the popup closes.
void CKtvPokerLobbyIdentityQuickSelector::ActivatePlacementSet(int nIndex)
{
    // Read by a slide's end on the render thread: changed under the stage lock.
    CKtvStageLock lock(m_pStage);
    ActivatePlacementSetInt(nIndex, false);
    m_nActivePlacementSet = nIndex;
}

// False means there is no such set: with three sets, -1 and 3 fail while 0 to 2 pass. True does
// not promise that the avatar was changed.
bool CKtvPokerLobbyIdentityQuickSelector::ActivatePlacementSetInt(int nIndex, bool bForce)
{
    CKtvStageLock lock(m_pStage);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet || nIndex < 0 || static_cast<size_t>(nIndex) >= pSet->vecPlacementSets.size())
        return false;
    const Object spAvatar = pSet->wpCurrentAvatar.lock();
    const Object spPopup = pSet->wpPopup.lock();
    // Visibility is tested rather than m_bPopupOpen, so an unforced change is also held back
    // during the opening slide, when the flag is still false.
    if (!spAvatar || (!bForce && spPopup && spPopup->GetVisible()))
        return true;
    spAvatar->SetPropertiesAsVariant(pSet->vecPlacementSets[static_cast<size_t>(nIndex)]);
    return true;
}

// Takes no lock itself; the callers hold the stage lock.
void CKtvPokerLobbyIdentityQuickSelector::SetPopupMargin(float fMargin)
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (const Object spPopup = pSet ? pSet->wpPopup.lock() : nullptr) {
        spPopup->SetPropertyValue(MARGIN_BOTTOM, CKtvVariant(fMargin));
        spPopup->RequestLayout();
    }
}

void CKtvPokerLobbyIdentityQuickSelector::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    CKtvStageLock lock(m_pStage);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet)
        return;
    if (m_spTween) {
        // The slide ends in its target state: a closed popup was opening, an open one closing.
        const bool bTargetOpen = !m_bPopupOpen;
        // Resetting the pointer also disarms the tween's callback, which no longer finds its own
        // tween here.
        m_spTween.reset();
        SetPopupMargin(bTargetOpen ? 0.0f : -1.0f);
        OnTweenComplete(bTargetOpen);
        SetVisible(pSet->wpPopup.lock(), m_bPopupOpen);
    }
    SetVisible(pSet->wpMain.lock(), false);
    // Kept for OnOrientationChanged, which puts it on the avatar bound for the new stage. One axis
    // is enough, as SetScale takes a single factor.
    if (const Object spAvatar = pSet->wpCurrentAvatar.lock())
        m_fAvatarScale = spAvatar->GetScaleX();
}

// The new stage is stored even while the badge is hidden; objects are bound and filled here only
// when it is visible.
void CKtvPokerLobbyIdentityQuickSelector::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                               libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    // Must come first: the calls below work on the record of the current stage.
    AssignObjects(pStage);
    SetMainIdentityObjectsWithData();
    SetupPopupObjectsWithData();
    // The open state outlives the rotation, so the margin is set outright, without a slide.
    SetPopupMargin(m_bPopupOpen ? 0.0f : -1.0f);
    UpdateControlsByPopupVisibility();
    // Comes after the avatar's property maps, so the remembered scale is the last one written.
    ScaleAvatarTo(m_fAvatarScale);
    const __SDisplayObjectsSet__& set = *m_records.Current();
    SetVisible(set.wpPopup.lock(), m_bPopupOpen);
    SetVisible(set.wpMain.lock(), true);
}

} // namespace ktvpokerlib
