/*
 * Runs the bet amount control: slider, plus, minus and reset buttons, quick-bet buttons and a text
 * input, all working on one bet value. The slider holds that value and its limits when the stage
 * has one, otherwise the members here do. Button presses and typed text change the value, and the
 * input or the panel's labels are then rewritten from it. The objects found on a stage are kept in
 * a set per stage, and an orientation change switches the current set. Create must succeed before
 * messages are handled.
 */
#include "pokerlib/table/actionui/CKtvPokerTablePlayerBetUI.h"

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/sliders/IKtvBetSlider.h"
#include "pokerlib/displayobject/sliders/IKtvStepsBetSlider.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

using Amounts = CKtvPokerTableBetAmounts;

// Under the stage lock of an object, when it has a stage.
template <typename Fn>
void UnderLock(libzarn::IDisplayObject* pObject, Fn&& fn)
{
    libzarn::IStage* pStage = pObject ? pObject->GetStage() : nullptr;
    if (pStage)
        pStage->Lock();
    fn();
    if (pStage)
        pStage->Unlock();
}

} // namespace

// Without a CBoss instance the localizer stays unset, and SetLabel then writes labels as plain
// text.
CKtvPokerTablePlayerBetUI::CKtvPokerTablePlayerBetUI(IKtvPokerTable* pTable, CKtvPokerTablePlayerActionUI* pPanel)
    : m_pTable(pTable), m_pPanel(pPanel)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(nullptr);
}

CKtvPokerTablePlayerBetUI::~CKtvPokerTablePlayerBetUI() = default;

// One nonzero tournament id or a positive sit-and-go id is enough. No table counts as a cash game,
// so amounts are then not rounded.
bool CKtvPokerTablePlayerBetUI::IsTournamentTable(IKtvPokerTable* pTable)
{
    if (!pTable)
        return false;
    const IKtvPokerTable::CPokerTableParameters params = pTable->GetTableParameters();
    return params.m_uTournamentId != 0 || params.m_nSngId > 0 || params.m_uSngTournamentId != 0;
}

bool CKtvPokerTablePlayerBetUI::Create(const ObjectPtr& spContainer, CKtvObject*)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    // The name is required because the container is looked up by it again on each stage, including
    // one that arrives with an orientation change.
    if (!spContainer || !spContainer->GetStage() || !pszId || !*pszId)
        return false;
    m_strContainerName = spContainer->GetID();
    m_bVisible = spContainer->GetVisible();
    AssignObjects(spContainer->GetStage());
    m_pStage = spContainer->GetStage();
    return true;
}

void CKtvPokerTablePlayerBetUI::SetCreationParams(const CKtvVariant& params)
{
    m_varCreationParams.CopyFrom(params);
}

CKtvPokerTablePlayerBetUI::__SDisplayObjectsSet__* CKtvPokerTablePlayerBetUI::CreateDisplayObjectsSet()
{
    return new __SDisplayObjectsSet__();
}

// Fills the set by name, searching inside the container. Parts that are missing stay null, and the
// other methods test for them. The raw interface pointers point into objects that the same set
// keeps alive.
void CKtvPokerTablePlayerBetUI::FindObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    set.spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerName.c_str()));
    if (!set.spContainer)
        return;
    libzarn::IDisplayObject* pRoot = set.spContainer.get();
    auto find = [&](const char* pszName) { return pStage->GetDisplayObjectPtr(Str(pszName), pRoot); };
    set.spSlider = find("tableBetSlider");
    // One object is viewed through two interfaces, and either cast may give null: a slider need
    // not have steps.
    set.pBetSlider = dynamic_cast<IKtvBetSlider*>(set.spSlider.get());
    set.pStepsSlider = dynamic_cast<IKtvStepsBetSlider*>(set.spSlider.get());
    set.spMinus = find("betButtonMinus");
    set.spPlus = find("betButtonPlus");
    set.spReset = find("betButtonReset");
    // The numbering must start at 0 and have no gaps: with buttons 0, 1 and 3 the search stops at
    // 2, and button 3 is never found.
    for (int i = 0;; ++i) {
        ObjectPtr spButton = find(KtvFormatString("betQuickButton%d", i).c_str());
        if (!spButton)
            break;
        set.vecQuickButtons.push_back(std::move(spButton));
    }
    set.spInput = find("betValueInput");
    set.pInput = dynamic_cast<libzarn::IEditBox*>(set.spInput.get());
    // Keeps spInput and pInput both set or both null, so that code which has tested one may use
    // the other.
    if (!set.pInput)
        set.spInput.reset();
    set.bSupported = dbread::Bool(dbread::Find(set.spContainer->GetTag(), "supported"), true);
}

// The listeners are created once and shared by the sets of all stages, so the callbacks act on the
// current set and not on the one they were attached for.
void CKtvPokerTablePlayerBetUI::AddListeners(__SDisplayObjectsSet__& set)
{
    if (set.pBetSlider) {
        if (!m_spSliderListener)
            m_spSliderListener = libzarn::CEventListener::Create(
                "event_slider_change", [this](libzarn::IEvent* pEvent) { OnSliderChange(pEvent); });
        set.spSlider->AddEventListener(m_spSliderListener);
    }
    if (set.pInput) {
        if (!m_spInputListener)
            m_spInputListener = libzarn::CEventListener::Create(
                libzarn::IEditBox::EVENT_TEXT_CHANGED, [this](libzarn::IEvent* pEvent) { OnInputChange(pEvent); });
        if (!m_spFocusListener)
            m_spFocusListener = libzarn::CEventListener::Create(
                libzarn::IEditBox::EVENT_KILL_FOCUS, [this](libzarn::IEvent* pEvent) { OnBetInputKillFocus(pEvent); });
        set.spInput->AddEventListener(m_spInputListener);
        set.spInput->AddEventListener(m_spFocusListener);
    }
}

void CKtvPokerTablePlayerBetUI::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    auto& upSet = m_mapDisplaySets[pStage];
    if (!upSet)
        upSet.reset(CreateDisplayObjectsSet());
    // A set that already has its container is reused as it is, so returning to a stage does not
    // attach the listeners twice. A set whose container was not found is searched again.
    if (!upSet->spContainer) {
        FindObjects(pStage, *upSet);
        AddListeners(*upSet);
    }
    if (!upSet->vecQuickButtons.empty())
        m_vecQuickValues.resize(upSet->vecQuickButtons.size(), 0);
    AssignAdditionalObjects(pStage, upSet.get());
    m_pSet = upSet.get();
}

// Looks without creating a set, so a stage that was never assigned counts as not supported.
bool CKtvPokerTablePlayerBetUI::IsBetUISupportedOnStage(libzarn::IStage* pStage) const
{
    const auto it = m_mapDisplaySets.find(pStage);
    return it != m_mapDisplaySets.end() && it->second->bSupported;
}

void CKtvPokerTablePlayerBetUI::SetBetLimits(int64_t llMin, int64_t llMax, int64_t llMot, int64_t llStep)
{
    m_llMot = llMot;
    m_llMin = llMin;
    m_llMax = llMax;
    m_llStep = llStep;
    // The slider goes back to its minimum only when SetLimits returns true. Without a slider the
    // value restarts at the minimum on each call.
    if (m_pSet && m_pSet->pBetSlider) {
        if (m_pSet->pBetSlider->SetLimits(llMin, llMax, llStep))
            m_pSet->pBetSlider->GoToMin();
    } else {
        m_llValue = llMin;
    }
    RefreshInputText(false);
}

void CKtvPokerTablePlayerBetUI::SetQuickButtonValue(uint32_t nIndex, int64_t llAmount, const Str& strLabel)
{
    // The step slider gets the amount as given, even when no quick button has this index.
    if (m_pSet && m_pSet->pStepsSlider)
        m_pSet->pStepsSlider->SetStepValue(nIndex, llAmount, strLabel);
    if (!m_pSet || nIndex >= m_pSet->vecQuickButtons.size())
        return;
    // Rounds against the limits in force at this moment, which GetMin and GetMax take from the
    // slider if there is one.
    if (IsTournamentTable(m_pTable))
        llAmount = Amounts::RoundTournamentAmount(llAmount, GetMin(), GetMax());
    if (nIndex >= m_vecQuickValues.size())
        m_vecQuickValues.resize(nIndex + 1, 0);
    m_vecQuickValues[nIndex] = llAmount;
    SetLabel(m_pSet->vecQuickButtons[nIndex].get(), strLabel);
}

// Tries the prefixed key, then the label itself as a key, then shows the label as text. For "half"
// the first key is "table.buttons.quickBet.half".
void CKtvPokerTablePlayerBetUI::SetLabel(libzarn::IDisplayObject* pButton, const Str& strLabel)
{
    auto* pText = pButton ? static_cast<libzarn::ITextField*>(
                                pButton->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                          : nullptr;
    if (!pText)
        return;
    const Str strKey = Str("table.buttons.quickBet.") + strLabel;
    if (m_pLocalizer && m_pLocalizer->IsLabelExists(strKey)) {
        pText->SetTextLangId(strKey);
    } else if (m_pLocalizer && m_pLocalizer->IsLabelExists(strLabel)) {
        pText->SetTextLangId(strLabel);
    } else {
        // Empties the language id first, so that no key from an earlier label stays behind the
        // plain text.
        pText->SetTextLangId(Str());
        pText->SetText(strLabel);
    }
}

int64_t CKtvPokerTablePlayerBetUI::GetBetValue() const
{
    return m_pSet && m_pSet->pBetSlider ? m_pSet->pBetSlider->GetValue() : m_llValue;
}

int64_t CKtvPokerTablePlayerBetUI::GetMax() const
{
    return m_pSet && m_pSet->pBetSlider ? m_pSet->pBetSlider->GetMax() : m_llMax;
}

int64_t CKtvPokerTablePlayerBetUI::GetMin() const
{
    return m_pSet && m_pSet->pBetSlider ? m_pSet->pBetSlider->GetMin() : m_llMin;
}

void CKtvPokerTablePlayerBetUI::SetBetValue(int64_t llAmount)
{
    // With a slider the input is not rewritten here; that follows from the slider's change event,
    // through OnSliderChange and the message it posts.
    if (m_pSet && m_pSet->pBetSlider) {
        m_pSet->pBetSlider->SetValue(llAmount);
        return;
    }
    m_llValue = Amounts::Clamp(llAmount, m_llMin, m_llMax);
    RefreshInputText(false);
}

void CKtvPokerTablePlayerBetUI::ApplyAmount(int64_t llAmount)
{
    if (m_pSet && m_pSet->pBetSlider)
        m_pSet->pBetSlider->SetValue(llAmount);
    else
        SetBetValue(llAmount);
}

void CKtvPokerTablePlayerBetUI::ClearTurn()
{
    if (m_pSet && m_pSet->pBetSlider) {
        m_pSet->pBetSlider->SetValue(0);
    } else {
        m_llValue = 0;
        // The input goes hidden with the group: its text is written when the group shows again (the next turn's
        // limits write it first), not a second time every turn. Without an input the panel's labels follow now.
        if (m_pSet && m_pSet->pInput)
            m_bInputTextDue = true;
        else
            RefreshInputText(false);
    }
    // Enter sends a bet only while this flag is set, so text typed in the finished turn cannot be
    // sent in the next one.
    m_bTyped = false;
    Show(false);
}

// Returns true only when the visibility changed. Without a stage nothing happens.
bool CKtvPokerTablePlayerBetUI::Show(bool bShow)
{
    if (!m_pStage || m_bVisible == bShow)
        return false;
    m_pStage->Lock();
    // Writes the text put off by ClearTurn before the container appears, under the same lock.
    // RefreshInputText locks the input's stage again, so the two locks nest.
    if (bShow && m_bInputTextDue)
        RefreshInputText(false);
    if (m_pSet && m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(bShow);
    m_bVisible = bShow;
    m_pStage->Unlock();
    return true;
}

CKtvPokerTableBetAmounts::SInputContext CKtvPokerTablePlayerBetUI::MakeInputContext() const
{
    CKtvPokerTableBetAmounts::SInputContext context;
    context.bTournament = IsTournamentTable(m_pTable);
    if (m_pTable) {
        CKtvPokerTableSettingsCache* pCache = m_pTable->GetCachedSettings();
        context.bPlayInCents = pCache && pCache->GetPlayInCentsEnabled();
        context.bShowInBB = m_pTable->IsShowValuesInBBUnits(false);
        context.llBigBlind = m_pTable->GetCachedHandBigBlindValue();
    }
    // The input shows the bet plus this amount, so the parser needs it to get back from the typed
    // total to the bet.
    context.llMot = m_llMot;
    context.llMin = GetMin();
    context.llMax = GetMax();
    return context;
}

// Returns true when the typed amount was taken unchanged and the control really holds it. If 250
// was typed but the slider settles at 300, the result is false and HandleEnter does not send the
// bet. Without an input there is nothing to convert, which counts as success.
bool CKtvPokerTablePlayerBetUI::UpdateSliderFromInputText()
{
    if (!m_pTable)
        return false;
    if (!m_pSet || !m_pSet->pInput)
        return true;
    Str strText;
    // Copies the text under the lock and parses the copy outside it, so the stage is not held
    // while the amount is applied.
    UnderLock(m_pSet->spInput.get(), [&] { strText = m_pSet->pInput->GetText(); });
    const CKtvPokerTableBetAmounts::SInputContext context = MakeInputContext();
    const CKtvPokerTableBetAmounts::SParsed parsed =
        CKtvPokerTableBetAmounts::ParseTypedAmount(std::string_view(strText.c_str(), strText.size()), context);
    ApplyAmount(parsed.llAmount);
    int64_t llTaken = 0;
    const bool bTaken = CKtvPokerTableBetAmounts::IsTakenUnchanged(parsed, context, llTaken);
    return bTaken && GetBetValue() == llTaken;
}

void CKtvPokerTablePlayerBetUI::RefreshInputText(bool bForce)
{
    if (m_pSet && m_pSet->pInput) {
        // A focused input is left alone unless forced, otherwise the text would change under the
        // player's typing.
        if (!bForce && m_pSet->spInput->GetFocusedState())
            return;
        if (!m_pTable)
            return;
        // Shows the total and not the amount to add: a value of 150 with 50 already in reads as
        // 200.
        const Str strText = m_pTable->FormatMoney(Amounts::SaturatingAdd(GetBetValue(), m_llMot),
                                                  MONEY_FORMAT_PLAIN_CREDITS,
                                                  IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED);
        UnderLock(m_pSet->spInput.get(), [&] { m_pSet->pInput->SetText(strText); });
        m_bInputTextDue = false;
        return;
    }
    // Without an input the panel's bet button carries the same total instead.
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    if (pState && m_pPanel)
        m_pPanel->UpdateBetButtonLabels(pState->GetTotalMot(), Amounts::SaturatingAdd(GetBetValue(), m_llMot), true);
}

// Needs a current set and a target that is not null, both checked by OnMessage. A missing button
// is a null pointer here and would match a null target.
bool CKtvPokerTablePlayerBetUI::HandleButtonPress(libzarn::IDisplayObject* pTarget)
{
    IKtvBetSlider* pSlider = m_pSet->pBetSlider;
    if (pTarget == m_pSet->spMinus.get()) {
        m_bTyped = false;
        // Without a slider SetBetValue clamps the step: 120 less 50 at a minimum of 100 gives 100.
        pSlider ? pSlider->MoveSteps(-1) : SetBetValue(Amounts::SaturatingSub(m_llValue, m_llStep));
        return true;
    }
    if (pTarget == m_pSet->spPlus.get()) {
        m_bTyped = false;
        pSlider ? pSlider->MoveSteps(1) : SetBetValue(Amounts::SaturatingAdd(m_llValue, m_llStep));
        return true;
    }
    if (pTarget == m_pSet->spReset.get()) {
        m_bTyped = false;
        pSlider ? pSlider->GoToMin() : SetBetValue(m_llMin);
        return true;
    }
    for (size_t i = 0; i < m_pSet->vecQuickButtons.size(); ++i) {
        if (pTarget == m_pSet->vecQuickButtons[i].get()) {
            m_bTyped = false;
            ApplyAmount(GetQuickValue(i));
            return true;
        }
    }
    return false;
}

void CKtvPokerTablePlayerBetUI::HandleEnter()
{
    // Text that was not typed, or was replaced by a button press since, is not sent.
    if (!m_bTyped)
        return;
    if (UpdateSliderFromInputText()) {
        // The amount sent leaves out m_llMot, although the input shows the sum of both.
        int64_t llAmount = GetBetValue();
        if (IsTournamentTable(m_pTable))
            llAmount = Amounts::TournamentBetToSend(llAmount, GetMin(), GetMax(), MakeInputContext().bShowInBB);
        if (m_pPanel)
            m_pPanel->PostDecision(ZRM_KTVPOKERLIB_TABLE_ACTION_BET, CKtvVariant(static_cast<long long>(llAmount)));
        else if (m_pStage)
            m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_ACTION_BET,
                                           CKtvVariant(static_cast<long long>(llAmount)));
        m_pSet->spInput->SetFocusedState(false);
    }
    // Forced, because after a refused entry the input still has the focus and would keep the
    // refused text. The player then sees the amount the control holds and can press Enter again.
    RefreshInputText(true);
}

void CKtvPokerTablePlayerBetUI::HandleSetFocus()
{
    if (m_pTable && m_pTable->IsShowValuesInBBUnits(false)) {
        UnderLock(m_pSet->spInput.get(), [&] {
            const Str strText = m_pSet->pInput->GetText();
            // Cuts the unit so that the number alone is left to edit: "12.5 BB" becomes "12.5".
            // This comes before the selection below, which then covers just the number.
            const size_t nPos = strText.find(" BB");
            if (nPos != Str::npos && nPos != 0)
                m_pSet->pInput->SetText(Str(strText.substr(0, nPos)));
        });
    }
    if (m_pSet->pInput->GetSelectAllOnFocusingClick())
        m_pSet->pInput->SelectAllText();
}

// Returns 0 for a message handled here and -1 otherwise. The wheel and the game-ready message
// return -1 even though they are acted on.
int CKtvPokerTablePlayerBetUI::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload)
{
    if (!pTarget || !m_pStage || !m_pSet || !m_bVisible)
        return -1;
    switch (nId) {
    case libzarn::ZRM_LCLICK:
        return HandleButtonPress(pTarget) ? 0 : -1;
    case libzarn::ZRM_MOUSE_WHEEL:
        // The focus goes first, since RefreshInputText would skip a focused input and the text
        // would not follow the wheel.
        if (m_pSet->spInput)
            m_pSet->spInput->SetFocusedState(false);
        if (m_pSet->pBetSlider)
            m_pSet->pBetSlider->MoveSteps(dbread::Int(dbread::Find(payload, "delta")));
        return -1;
    case libzarn::ZRM_EN_ENTER:
        if (pTarget != m_pSet->spInput.get())
            return -1;
        HandleEnter();
        return 0;
    case libzarn::ZRM_EN_SETFOCUS:
        if (pTarget != m_pSet->spInput.get())
            return -1;
        HandleSetFocus();
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_GAME_READY:
        RefreshInputText(false);
        return -1;
    case ZRM_KTVPOKERLIB_BET_SLIDER_VALUE_CHANGED:
        OnMessageBetSliderValueChanged();
        return 0;
    default:
        return -1;
    }
}

// Only posts a message, so the text is rewritten when OnMessage receives it and not inside the
// slider's own event.
void CKtvPokerTablePlayerBetUI::OnSliderChange(libzarn::IEvent* pEvent)
{
    if (!pEvent || !m_pStage)
        return;
    if (dynamic_cast<IKtvBetSlider*>(pEvent->GetTarget()))
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_BET_SLIDER_VALUE_CHANGED, CKtvVariant());
}

void CKtvPokerTablePlayerBetUI::OnMessageBetSliderValueChanged()
{
    RefreshInputText(false);
    // Typing moves the slider too, so while the input has the focus the change may come from the
    // text and the flag stays. Without the focus the slider's value has replaced the typed one.
    if (m_bTyped && m_pSet && m_pSet->spInput && !m_pSet->spInput->GetFocusedState())
        m_bTyped = false;
}

void CKtvPokerTablePlayerBetUI::OnInputChange(libzarn::IEvent*)
{
    // The result is ignored because the text may be half typed, such as "2" on the way to "250";
    // HandleEnter checks it again before sending.
    m_bTyped = true;
    UpdateSliderFromInputText();
}

void CKtvPokerTablePlayerBetUI::OnBetInputKillFocus(libzarn::IEvent*)
{
    RefreshInputText(false);
}

// Hides the group directly and not through Show, so m_bVisible keeps its value.
void CKtvPokerTablePlayerBetUI::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (m_pSet && m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(false);
}

void CKtvPokerTablePlayerBetUI::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // A null stage leaves the control without one, and Show and OnMessage then do nothing until a
    // stage is given.
    m_pStage = pStage;
    if (!pStage)
        return;
    pStage->Lock();
    AssignObjects(pStage);
    pStage->Unlock();
}

} // namespace ktvpokerlib
