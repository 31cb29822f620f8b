// The table's side of an orientation change: the objects of each stage kind are told under the lock of that kind's
// active stage, the overlay objects' visibility and the total pot's text are kept across the change, and the game
// stage's objects are found again on the stage that now shows the table.

#include <chrono>

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/chat/IKtvPokerTableChatService.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPlayer.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPotBase.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace ktvpokerlib {

namespace {

// Below this a timer would fire at once: the object is hidden instead of re-armed.
constexpr long long kMinRearmMs = 16;

using Views = CKtvAppGameModuleBase::ViewRefs;

// Runs fn under the stage's lock; without a stage, not at all.
template <typename Fn>
void UnderLock(libzarn::IStage* pStage, Fn&& fn)
{
    // A null stage is normal here, since an accessor may have nothing for its stage kind. In that
    // case fn is skipped, so whatever it would have told the objects is not told at all.
    if (!pStage)
        return;
    // The lock is held across the whole of fn, so everything a lambda tells or looks up belongs to
    // one locked pass over that stage.
    pStage->Lock();
    fn();
    pStage->Unlock();
}

void TellBefore(const Views& vecViews, CKtvAppGameModuleBase::eDeviceOrientation eOrientation)
{
    // The loop goes by index and asks for the size on each turn, so a view that adds an entry from
    // its callback leaves no stale iterator. The lists hold weak references: a view that is
    // already gone is skipped, and the locked pointer keeps a living one alive during its call.
    for (size_t i = 0; i < vecViews.size(); ++i)
        if (auto spView = vecViews[i].lock())
            spView->OnBeforeOrientationChanged(eOrientation);
}

void TellAfter(const Views& vecViews, CKtvAppGameModuleBase::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // Same walk as in TellBefore, but the views also receive the stage, on which they can find
    // their objects again.
    for (size_t i = 0; i < vecViews.size(); ++i)
        if (auto spView = vecViews[i].lock())
            spView->OnOrientationChanged(eOrientation, pStage);
}

bool IsVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject && spObject->GetVisible();
}

// Milliseconds since the given moment, or -1 when there is none, so callers can tell "never
// started" from "started just now", which gives 0. The steady clock is not moved by changes to the
// system time.
long long ElapsedMs(const std::optional<std::chrono::steady_clock::time_point>& tpSince)
{
    if (!tpSince)
        return -1;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - *tpSince).count();
}

} // namespace

libzarn::IStage* CKtvPokerTableBase::GetActiveAdditionalTypeStageByCurrentOrientation()
{
    // The desktop has no portrait additional-type stage.
    return m_spAdditionalTypeStageLandscape.get();
}

// First half of the change. It must run while the accessors still return the stages being left,
// because the objects are told under those stages' locks. What it stores in m_orientationSave is
// read back by the second half, OnOrientationChanged and its helpers.
void CKtvPokerTableBase::OnBeforeOrientationChanged(eDeviceOrientation eOrientation)
{
    UnderLock(GetActiveGameStageByCurrentOrientation(), [&] {
        CKtvAppGameModuleBase::OnBeforeOrientationChanged(eOrientation);
        OnBeforeOrientationChangedGameStageObjects(eOrientation);
    });
    UnderLock(GetActiveLayoutStageByCurrentOrientation(),
              [&] { OnBeforeOrientationChangedLayoutStageObjects(eOrientation); });
    UnderLock(GetActiveAdditionalTypeStageByCurrentOrientation(),
              [&] { OnBeforeOrientationChangedAdditionalTypeStageObjects(eOrientation); });
    UnderLock(GetActiveModalStageByCurrentOrientation(),
              [&] { OnBeforeOrientationChangedModalStageObjects(eOrientation); });
    // The visibilities are read after all views have been told, so they include whatever those
    // callbacks changed.
    SOrientationSave& save = m_orientationSave;
    save.bGameGroup = IsVisible(m_spGameGroup);
    save.bMainMenuButton = IsVisible(m_spMainMenuButton);
    save.bExitButton = IsVisible(m_spExitButton);
    save.bTotalPotLabel = IsVisible(m_spTotalPotLabel);
    // The text is kept only for a visible label. A hidden label leaves an empty string, which the
    // restore must not write back, and it checks bTotalPotLabel for that reason.
    save.strTotalPotText = save.bTotalPotLabel && m_pTotalPotText ? m_pTotalPotText->GetText() : Str();
    // Visibility is read before the button is hidden on the next lines. In the other order the
    // saved value would be false every time and the button would not come back.
    save.bSitInButton = IsVisible(m_spSitInButton);
    if (m_spSitInButton)
        m_spSitInButton->SetVisible(false);
    save.bRabbitHuntManual = IsVisible(m_spRabbitHuntManualButton);
    if (m_spRabbitHuntManualButton) {
        // The button's running timer is dropped with the old stage. RestoreChatAndRabbitHuntTimers
        // works out the time left from m_tpRabbitHuntStart and arms the button it finds on the new
        // stage.
        m_spRabbitHuntManualButton->SetTimer(0, false);
        m_spRabbitHuntManualButton->SetVisible(false);
    }
    if (m_spRabbitHuntTimer)
        m_spRabbitHuntTimer->SetTimer(0, false);
}

void CKtvPokerTableBase::OnBeforeOrientationChangedGameStageObjects(eDeviceOrientation eOrientation)
{
    // Seats are owned by the table and told directly, not through a list of weak view references;
    // empty places in the list are skipped.
    for (const auto& spSeat : m_vecPlayerContainers)
        if (spSeat)
            spSeat->OnBeforeOrientationChanged(eOrientation);
}

void CKtvPokerTableBase::OnBeforeOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation)
{
    TellBefore(m_vecLayoutViews, eOrientation);
}

void CKtvPokerTableBase::OnBeforeOrientationChangedModalStageObjects(eDeviceOrientation eOrientation)
{
    TellBefore(m_vecModalViews, eOrientation);
}

void CKtvPokerTableBase::OnBeforeOrientationChangedAdditionalTypeStageObjects(eDeviceOrientation eOrientation)
{
    TellBefore(m_vecAdditionalTypeViews, eOrientation);
}

// Second half of the change. The accessors are asked again here, so each call gives the stage for
// the new orientation, and that same pointer is both locked and handed to the objects.
void CKtvPokerTableBase::OnOrientationChanged(eDeviceOrientation eOrientation)
{
    libzarn::IStage* pGame = GetActiveGameStageByCurrentOrientation();
    UnderLock(pGame, [&] {
        // The base class goes first, so its own handling is finished before the table's objects
        // are looked up on the stage.
        CKtvAppGameModuleBase::OnOrientationChanged(eOrientation);
        OnOrientationChangedGameStageObjects(eOrientation, pGame);
    });
    libzarn::IStage* pLayout = GetActiveLayoutStageByCurrentOrientation();
    if (m_spLayoutStageLandscape)
        UnderLock(pLayout, [&] { OnOrientationChangedLayoutStageObjects(eOrientation, pLayout); });
    // This accessor returns the landscape stage in both orientations, so these views are told
    // about the same stage before and after.
    libzarn::IStage* pAdditional = GetActiveAdditionalTypeStageByCurrentOrientation();
    if (m_spAdditionalTypeStageLandscape)
        UnderLock(pAdditional, [&] { OnOrientationChangedAdditionalTypeStageObjects(eOrientation, pAdditional); });
    libzarn::IStage* pModal = GetActiveModalStageByCurrentOrientation();
    if (m_spModalStageLandscape)
        UnderLock(pModal, [&] { OnOrientationChangedModalStageObjects(eOrientation, pModal); });
}

void CKtvPokerTableBase::OnOrientationChangedGameStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    const SOrientationSave& save = m_orientationSave;
    if (m_spGameGroup) {
        const Str strId = m_spGameGroup->GetID();
        // The new stage is searched for an object with the old one's ID. If there is none, the old
        // group is kept, unlike the total-pot label below, which becomes null.
        if (auto spGroup = pStage->GetDisplayObjectPtr(strId.c_str())) {
            m_spGameGroup = spGroup;
            m_spGameGroup->SetVisible(save.bGameGroup);
        }
    }
    // A new vector is made for each change instead of refilling the old one, so anyone still
    // holding the earlier shared list sees no change in it.
    auto spPositions = std::make_shared<std::vector<libzarn::TPoint<int>>>();
    for (const auto& spPot : m_vecPots)
        if (spPot)
            spPositions->push_back(spPot->GetPos());
    m_spPotPositions = spPositions;
    for (const auto& spSeat : m_vecPlayerContainers) {
        if (!spSeat)
            continue;
        // front() on an empty vector is undefined, so without a single pot the seats keep the
        // coordinates they had.
        if (!spPositions->empty()) {
            spSeat->SetPotCoordinatesForOrientation(static_cast<int32_t>(eOrientation), spPositions->front());
            if (CKtvPokerTableChipStackPlayer* pBetStack = spSeat->GetPotStack())
                pBetStack->SetPotCoordinates(*spPositions);
        }
        // The seat is told last, when its pot coordinates for this orientation are already in
        // place for its own handler to use.
        spSeat->OnOrientationChanged(eOrientation, pStage);
    }
    // This still writes to the old total-pot label. The label is swapped only afterwards and then
    // given the saved text and visibility, so those are what the new stage shows until the next
    // update.
    UpdateTablePotsByCurrentState(nullptr);
    if (m_spTotalPotLabel) {
        const Str strId = m_spTotalPotLabel->GetID();
        m_spTotalPotLabel = pStage->GetDisplayObjectPtr(strId.c_str());
        // The text pointer is a raw interface of the label, so both are replaced together. Keeping
        // the old pointer would leave it referring to an object of the former stage.
        m_pTotalPotText = m_spTotalPotLabel ? static_cast<libzarn::ITextField*>(m_spTotalPotLabel->QueryInterface(
                                                  libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                            : nullptr;
        if (m_pTotalPotText && save.bTotalPotLabel)
            m_pTotalPotText->SetText(save.strTotalPotText);
        if (m_spTotalPotLabel)
            m_spTotalPotLabel->SetVisible(save.bTotalPotLabel);
    }
    RestoreChatAndRabbitHuntTimers(pStage);
    SetupPokerTableChatOpenButtonPosition(nullptr);
    SetupPokerTableChatOpenButtonVisibilityState();
}

void CKtvPokerTableBase::RestoreChatAndRabbitHuntTimers(libzarn::IStage* pStage)
{
    m_spChatOpenButton = pStage->GetDisplayObjectPtr("pokerTableChatOpenButton");
    const long long llChatElapsedMs = ElapsedMs(m_tpLastChatItemShown);
    if (m_spChatOpenButton && m_pChatService && llChatElapsedMs >= 0) {
        // The visibility time is multiplied by 1000 to compare it with elapsed milliseconds, and
        // widened first so the product cannot overflow 32 bits. With a time of 5 and 3200 ms
        // elapsed, the timer gets 5000 - 3200 = 1800.
        const long long llVisibleMs = static_cast<long long>(m_pChatService->GetItemVisibilityTime()) * 1000;
        if (llChatElapsedMs < llVisibleMs)
            m_spChatOpenButton->SetTimer(llVisibleMs - llChatElapsedMs, false);
    }
    // Without a rabbit hunt started, its objects count as expired.
    const long long llHuntElapsedMs = ElapsedMs(m_tpRabbitHuntStart);
    m_spRabbitHuntManualButton = pStage->GetDisplayObjectPtr("touchActivateRabbitHuntManual");
    if (m_spRabbitHuntManualButton) {
        m_spRabbitHuntManualButton->SetVisible(m_orientationSave.bRabbitHuntManual);
        // Only a button that was visible before the change gets a timer again. With an activation
        // time of 10000 ms and 4000 ms elapsed, it is armed for the remaining 6000.
        if (m_orientationSave.bRabbitHuntManual) {
            if (llHuntElapsedMs < kMinRearmMs || llHuntElapsedMs >= m_nManualRabbitHuntActivationMs)
                m_spRabbitHuntManualButton->SetVisible(false);
            else
                m_spRabbitHuntManualButton->SetTimer(m_nManualRabbitHuntActivationMs - llHuntElapsedMs, false);
        }
    }
    m_spRabbitHuntTimer = pStage->GetDisplayObjectPtr("rabbitHuntJustATimer");
    // With a display time of 8000 ms, 5000 ms elapsed leaves 3000 and the timer is armed. 7990 ms
    // elapsed leaves 10, which is under kMinRearmMs, so it is not. Past the display time the value
    // is negative and fails the same test.
    const long long llHuntLeftMs = llHuntElapsedMs < 0 ? 0 : m_nRabbitHuntDisplayMs - llHuntElapsedMs;
    if (m_spRabbitHuntTimer && llHuntLeftMs >= kMinRearmMs)
        m_spRabbitHuntTimer->SetTimer(llHuntLeftMs, false);
}

void CKtvPokerTableBase::OnOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    TellAfter(m_vecLayoutViews, eOrientation, pStage);
    if (!pStage)
        return;
    const SOrientationSave& save = m_orientationSave;
    // The assignment inside the condition replaces the member even when nothing is found, so no
    // pointer to the old stage's button survives. Visibility is restored only on a found button.
    if ((m_spExitButton = pStage->GetDisplayObjectPtr("ktvPokerTableExitButton")))
        m_spExitButton->SetVisible(save.bExitButton);
    if ((m_spMainMenuButton = pStage->GetDisplayObjectPtr("tableMainMenuButton")))
        m_spMainMenuButton->SetVisible(save.bMainMenuButton);
    // Looked up only if the table already had this button. It was hidden before the change, so
    // this call is what brings it back.
    if (m_spSitInButton && (m_spSitInButton = pStage->GetDisplayObjectPtr("sit_in_button")))
        m_spSitInButton->SetVisible(save.bSitInButton);
}

void CKtvPokerTableBase::OnOrientationChangedModalStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    TellAfter(m_vecModalViews, eOrientation, pStage);
}

void CKtvPokerTableBase::OnOrientationChangedAdditionalTypeStageObjects(eDeviceOrientation eOrientation,
                                                                       libzarn::IStage* pStage)
{
    TellAfter(m_vecAdditionalTypeViews, eOrientation, pStage);
}

} // namespace ktvpokerlib
