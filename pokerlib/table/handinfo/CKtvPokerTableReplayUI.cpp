/*
 * Mirrors the paused flag, the hand number and the navigation flags onto the bar's display
 * objects, and turns button clicks into stage messages. The state is kept in members, so it can be
 * written again to another stage's objects. AssignObjects caches those objects in one set per
 * stage and makes that set current. Create has to succeed first, because it stores the id prefix
 * and the stage used by the other methods. An orientation change hides the old set, then fills and
 * shows the one of the new stage.
 */
#include "pokerlib/table/handinfo/CKtvPokerTableReplayUI.h"

#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/replayer/ReplayerMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// A null object is skipped, because a layout may lack some of the bar's elements.
void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

void SetEnabled(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bEnabled)
{
    if (spObject)
        spObject->SetEnabled(bEnabled);
}

} // namespace

const char* CKtvPokerTableReplayUI::ButtonSuffix(eButton eWhich)
{
    // The enum value is the index, so this order has to match eButton: BUTTON_STOP is 3 and gives
    // "ButtonStop".
    static constexpr const char* SUFFIXES[BUTTON_COUNT] = {
        "ButtonNextStep",  "ButtonPrevStep", "ButtonPlay",      "ButtonStop",     "ButtonGotoStart", "ButtonGotoEnd",
        "ButtonGotoFlop",  "ButtonGotoTurn", "ButtonGotoRiver", "ButtonPrevHand", "ButtonNextHand"};
    return eWhich >= 0 && eWhich < BUTTON_COUNT ? SUFFIXES[eWhich] : "";
}

bool CKtvPokerTableReplayUI::Create(const ObjectPtr& spContainer, CKtvObject*)
{
    libzarn::IStage* pStage = spContainer ? spContainer->GetStage() : nullptr;
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    // The id is the prefix of each later lookup, so a container without one is refused.
    if (!pStage || !pszId || !*pszId)
        return false;
    m_strContainerId = Str(pszId);
    // Taken from the layout, so that Show can tell a real change from a repeated request.
    m_bVisible = spContainer->GetVisible();
    m_pStage = pStage;
    AssignObjects(pStage);
    // Play or stop, never both, from the start: the bar may be laid out visible.
    UpdatePlayButtonState();
    return true;
}

void CKtvPokerTableReplayUI::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Creates an empty slot for a stage seen for the first time. The set itself is on the heap, so
    // m_pSet stays valid as the map grows.
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplaySets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    // A found container marks the set as filled, and its objects are not looked up again. Until
    // then each call tries once more.
    if (!set.spContainer) {
        const std::string strPrefix(m_strContainerId.c_str());
        set.spContainer = pStage->GetDisplayObjectPtr(strPrefix);
        // With the container id "bar" this looks for "barHandIdText". An object of another type
        // gives null, which UpdateHandIdLabel checks.
        set.spHandIdText =
            std::dynamic_pointer_cast<libzarn::CTextField>(pStage->GetDisplayObjectPtr(strPrefix + "HandIdText"));
        for (int i = 0; i < BUTTON_COUNT; ++i)
            set.aButtons[i] = pStage->GetDisplayObjectPtr(strPrefix + ButtonSuffix(static_cast<eButton>(i)));
    }
    m_pSet = &set;
}

bool CKtvPokerTableReplayUI::Show(bool bVisible)
{
    // True is returned only for an actual change of visibility.
    if (bVisible == m_bVisible || !m_pStage || !m_pSet)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bVisible) {
        // An orientation change while hidden only records the stage, so its set has to be selected
        // here before anything is shown.
        AssignObjects(m_pStage);
        UpdateHandIdLabel();
        UpdatePlayButtonState();
    }
    SetVisible(m_pSet->spContainer, bVisible);
    m_bVisible = bVisible;
    return true;
}

void CKtvPokerTableReplayUI::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // m_bVisible stays true on purpose: it tells OnOrientationChanged to show the bar again.
    if (m_bVisible && m_pSet) {
        CKtvStageLock lock(m_pStage);
        SetVisible(m_pSet->spContainer, false);
    }
}

void CKtvPokerTableReplayUI::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    // This set may have missed changes made while another stage was current, so the stored state
    // is written before the container appears.
    UpdateHandIdLabel();
    UpdatePlayButtonState();
    ApplyNavigationStates();
    SetVisible(m_pSet->spContainer, true);
}

void CKtvPokerTableReplayUI::SetPaused(bool bPaused)
{
    // Before a set exists the call has no effect, not even on the flag. No message is posted from
    // here; that happens only for a click in OnMessage.
    if (bPaused == m_bPaused || !m_pSet)
        return;
    m_bPaused = bPaused;
    UpdatePlayButtonState();
}

void CKtvPokerTableReplayUI::SetHandId(uint64_t uHandId)
{
    if (uHandId == m_uHandId)
        return;
    m_uHandId = uHandId;
    UpdateHandIdLabel();
}

void CKtvPokerTableReplayUI::UpdateUINavigationButtons(bool bAtFirstStep, bool bAtLastStep, bool bHasPreviousHand,
                                                       bool bHasNextHand, bool bHasFlop, bool bHasTurn,
                                                       bool bHasRiver)
{
    // The hand buttons are shown or hidden, while the step and street buttons are only enabled or
    // disabled. At the first step, for example, previous step and go to start are disabled.
    m_bPrevHandVisible = bHasPreviousHand;
    m_bNextHandVisible = bHasNextHand;
    m_bPrevStepEnabled = !bAtFirstStep;
    m_bGotoStartEnabled = !bAtFirstStep;
    m_bNextStepEnabled = !bAtLastStep;
    m_bGotoEndEnabled = !bAtLastStep;
    m_bGotoFlopEnabled = bHasFlop;
    m_bGotoTurnEnabled = bHasTurn;
    m_bGotoRiverEnabled = bHasRiver;
    CKtvStageLock lock(m_pStage);
    ApplyNavigationStates();
}

void CKtvPokerTableReplayUI::ApplyNavigationStates()
{
    if (!m_pSet)
        return;
    const auto& aButtons = m_pSet->aButtons;
    SetVisible(aButtons[BUTTON_PREV_HAND], m_bPrevHandVisible);
    SetVisible(aButtons[BUTTON_NEXT_HAND], m_bNextHandVisible);
    SetEnabled(aButtons[BUTTON_PREV_STEP], m_bPrevStepEnabled);
    SetEnabled(aButtons[BUTTON_GOTO_START], m_bGotoStartEnabled);
    SetEnabled(aButtons[BUTTON_NEXT_STEP], m_bNextStepEnabled);
    SetEnabled(aButtons[BUTTON_GOTO_END], m_bGotoEndEnabled);
    SetEnabled(aButtons[BUTTON_GOTO_FLOP], m_bGotoFlopEnabled);
    SetEnabled(aButtons[BUTTON_GOTO_TURN], m_bGotoTurnEnabled);
    SetEnabled(aButtons[BUTTON_GOTO_RIVER], m_bGotoRiverEnabled);
}

void CKtvPokerTableReplayUI::UpdateHandIdLabel()
{
    if (!m_pSet || !m_pSet->spHandIdText)
        return;
    CKtvStageLock lock(m_pStage);
    // Hand 0 means no hand: the old text is left alone and the field hidden. Without a localizer
    // the key itself becomes the label, so hand 123 reads "table.handId.hand 123".
    if (m_uHandId != 0) {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
        const Str strKey("table.handId.hand");
        const Str strLabel = pLocalizer ? pLocalizer->GetText(strKey, true) : strKey;
        m_pSet->spHandIdText->SetText(strLabel + " " + Str(std::to_string(m_uHandId)));
    }
    m_pSet->spHandIdText->SetVisible(m_uHandId != 0);
}

void CKtvPokerTableReplayUI::UpdatePlayButtonState()
{
    if (!m_pSet)
        return;
    CKtvStageLock lock(m_pStage);
    SetVisible(m_pSet->aButtons[BUTTON_PLAY], m_bPaused);
    SetVisible(m_pSet->aButtons[BUTTON_STOP], !m_bPaused);
}

int CKtvPokerTableReplayUI::ButtonOf(const libzarn::IDisplayObject* pTarget) const
{
    if (!pTarget || !m_pSet)
        return -1;
    // The target is not null here, so an empty slot for a missing button cannot match.
    for (int i = 0; i < BUTTON_COUNT; ++i)
        if (m_pSet->aButtons[i].get() == pTarget)
            return i;
    return -1;
}

int CKtvPokerTableReplayUI::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    // A hidden bar also skips language changes; Show builds the label again anyway.
    if (!m_bVisible || !m_pSet)
        return MESSAGE_PASSED_ON;
    if (nId == libzarn::ZRM_LANGUAGE_CHANGED && !pTarget) {
        UpdateHandIdLabel();
        return MESSAGE_PASSED_ON;
    }
    if (nId != libzarn::ZRM_LCLICK_END)
        return MESSAGE_PASSED_ON;
    const int nButton = ButtonOf(pTarget);
    if (nButton < 0)
        return MESSAGE_PASSED_ON;
    // The bar switches between play and stop at once, without waiting for an answer to the message
    // posted below.
    if (nButton == BUTTON_PLAY)
        SetPaused(false);
    else if (nButton == BUTTON_STOP)
        SetPaused(true);
    if (m_pStage)
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_REPLAY_CONTROL_1 + nButton, CKtvVariant());
    return 0;
}

} // namespace ktvpokerlib
