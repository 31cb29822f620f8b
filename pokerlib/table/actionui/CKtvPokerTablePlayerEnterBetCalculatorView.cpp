/*
 * Runs a keypad on which a bet amount is composed, with m_keys holding the text, value and limits
 * and this class linking it to display objects. Create and SetLimits come before Show, which finds
 * the objects, resets the keys and draws the first state. A click goes through OnMessage and
 * HandleKey to m_keys, after which the value, the text field and the enabled keys are brought up
 * to date together. Submitting posts the amount as a message and hides the view, so the owner
 * learns of the result only through the stage.
 */
#include "pokerlib/table/actionui/CKtvPokerTablePlayerEnterBetCalculatorView.h"

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerBetUI.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

// Keys may be absent from a layout, so a null object is skipped.
void SetEnabled(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bEnabled)
{
    if (spObject)
        spObject->SetEnabled(bEnabled);
}

// A formatted amount without its big-blind suffix, so that it reads back as a number.
std::string WithoutBBSuffix(std::string s)
{
    // "2.5 BB" first becomes "2.5 " and then "2.5"; text without the suffix loses only its
    // trailing spaces.
    if (s.ends_with("BB"))
        s.resize(s.size() - 2);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

CKtvPokerTablePlayerEnterBetCalculatorView::CKtvPokerTablePlayerEnterBetCalculatorView(IKtvPokerTable* pTable)
    : m_pTable(pTable)
{
}

CKtvPokerTablePlayerEnterBetCalculatorView::~CKtvPokerTablePlayerEnterBetCalculatorView() = default;

// Keeps just the container's name and stage; the objects are looked up by AssignObjects on
// showing. An empty name is refused because the name is also the prefix of every child's name.
bool CKtvPokerTablePlayerEnterBetCalculatorView::Create(const ObjectPtr& spContainer, CKtvObject*)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!spContainer || !spContainer->GetStage() || !pszId || !*pszId)
        return false;
    m_strContainerName = pszId;
    m_pStage = spContainer->GetStage();
    return true;
}

void CKtvPokerTablePlayerEnterBetCalculatorView::SetLimits(int64_t llMin, int64_t llMax, int64_t llStep)
{
    m_keys.SetLimits(llMin, llMax, llStep);
}

void CKtvPokerTablePlayerEnterBetCalculatorView::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Each stage has its own set, allocated separately, so m_pSet stays valid when sets for other
    // stages are added.
    auto& upSet = m_mapDisplaySets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    // The lookup runs once per stage after the container is found. Without a container it is
    // repeated next time, and since no digits are added in that case, the list cannot collect
    // duplicates.
    if (!upSet->spContainer) {
        upSet->spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerName.c_str()));
        libzarn::IDisplayObject* pRoot = upSet->spContainer.get();
        auto find = [&](const char* pszSuffix) {
            return pRoot ? pStage->GetDisplayObjectPtr(m_strContainerName + pszSuffix, pRoot) : nullptr;
        };
        upSet->spClose = find("ButtonClose");
        upSet->spDecrease = find("ButtonBetDecrease");
        upSet->spIncrease = find("ButtonBetIncrease");
        upSet->spDecimal = find("ButtonDecimal");
        upSet->spDelete = find("ButtonDelete");
        upSet->spSubmit = find("ButtonSubmit");
        for (int i = 0; pRoot && i <= 9; ++i) {
            ObjectPtr spDigit = pStage->GetDisplayObjectPtr(
                Str(KtvFormatString("%sButtonDigit%d", m_strContainerName.c_str(), i).c_str()), pRoot);
            // HandleKey uses the position in vecDigits as the digit, so the list must have no
            // gaps. If digit 7 is missing, the list ends with 6.
            if (!spDigit)
                break;
            upSet->vecDigits.push_back(std::move(spDigit));
        }
        upSet->spText = find("TextBetValue");
        upSet->pText = upSet->spText ? static_cast<libzarn::ITextField*>(upSet->spText->QueryInterface(
                                           libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                     : nullptr;
    }
    m_pSet = upSet.get();
}

bool CKtvPokerTablePlayerEnterBetCalculatorView::Show(bool bShow)
{
    // Asking for the current state changes nothing and posts no message.
    if (!m_pStage || m_bVisible == bShow)
        return false;
    m_pStage->Lock();
    if (bShow) {
        AssignObjects(m_pStage);
        // The context goes in before Reset, so the keys start over under the current display mode
        // and limits. The redraw follows, since it reads the text and key states that Reset
        // leaves.
        m_keys.SetContext(MakeContext());
        m_keys.Reset();
        m_bSubmitted = false;
        RefreshBetValue();
        UpdateCalculatorButtonsState();
    }
    if (m_pSet && m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(bShow);
    m_bVisible = bShow;
    m_pStage->Unlock();
    // Relies on the shown id being exactly one below the hidden id; the two must stay adjacent. It
    // is posted after m_bVisible has its new value.
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_BET_CALCULATOR_VIEW_HIDDEN - (bShow ? 1 : 0), CKtvVariant());
    return true;
}

// The limits are read back from m_keys, so SetLimits must have run first. Without a table the
// display flags and big blind keep the defaults of the context.
CKtvPokerTableBetAmounts::SInputContext CKtvPokerTablePlayerEnterBetCalculatorView::MakeContext() const
{
    CKtvPokerTableBetAmounts::SInputContext context;
    context.bTournament = CKtvPokerTablePlayerBetUI::IsTournamentTable(m_pTable);
    if (m_pTable) {
        CKtvPokerTableSettingsCache* pCache = m_pTable->GetCachedSettings();
        context.bPlayInCents = pCache && pCache->GetPlayInCentsEnabled();
        context.bShowInBB = m_pTable->IsShowValuesInBBUnits(false);
        context.llBigBlind = m_pTable->GetCachedHandBigBlindValue();
    }
    context.llMin = m_keys.GetMin();
    context.llMax = m_keys.GetMax();
    return context;
}

int64_t CKtvPokerTablePlayerEnterBetCalculatorView::GetBetValueFromInputText() const
{
    return CKtvPokerTableBetCalculatorKeys::ParseText(m_keys.GetText(), MakeContext(), m_keys.GetMin(),
                                                      m_keys.GetMax());
}

// Value first, then text and key states, because both redraws read what m_keys holds after the
// change.
void CKtvPokerTablePlayerEnterBetCalculatorView::UpdateBetValue(int64_t llAmount)
{
    m_keys.SetValue(llAmount);
    RefreshBetValue();
    UpdateCalculatorButtonsState();
}

void CKtvPokerTablePlayerEnterBetCalculatorView::RefreshBetValue()
{
    if (!m_pSet || !m_pSet->pText)
        return;
    Str strText(m_keys.GetText().c_str());
    // The suffix exists on screen only. The text in m_keys stays a bare number, which is what
    // GetBetValueFromInputText parses.
    if (m_pTable && m_pTable->IsShowValuesInBBUnits(false))
        strText += " BB";
    m_pSet->pText->SetText(strText);
}

void CKtvPokerTablePlayerEnterBetCalculatorView::UpdateCalculatorButtonsState()
{
    if (!m_pSet)
        return;
    SetEnabled(m_pSet->spSubmit, m_keys.CanSubmit());
    SetEnabled(m_pSet->spDelete, m_keys.CanDelete());
    SetEnabled(m_pSet->spDecrease, m_keys.CanDecrease());
    SetEnabled(m_pSet->spIncrease, m_keys.CanIncrease());
    SetEnabled(m_pSet->spDecimal, m_keys.CanDecimal());
}

// Gives m_keys the text for an amount reached by a step, in the unit the player sees. Without a
// table 250 is simply "250"; in big-blind mode the exact format is used and its suffix removed, so
// the text can be parsed again when more digits are typed.
std::string CKtvPokerTablePlayerEnterBetCalculatorView::FormatStep(int64_t llAmount) const
{
    if (!m_pTable)
        return std::to_string(llAmount);
    const bool bInBB = m_pTable->IsShowValuesInBBUnits(false);
    const Str strText = m_pTable->FormatMoney(llAmount, MONEY_FORMAT_PLAIN_CREDITS,
                                              bInBB ? IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_EXACT
                                                    : IKtvPokerTable::SPECIAL_CHIPS_FORMAT_NONE);
    return WithoutBBSuffix(std::string(strText.c_str(), strText.size()));
}

// Used after a digit, decimal or delete press, where the text changed and the value must follow
// from it.
void CKtvPokerTablePlayerEnterBetCalculatorView::Recompute()
{
    UpdateBetValue(GetBetValueFromInputText());
}

void CKtvPokerTablePlayerEnterBetCalculatorView::Submit()
{
    // One amount per showing, and none below the minimum (the key is disabled then).
    if (m_bSubmitted || !m_keys.CanSubmit())
        return;
    // Stays set until the next showing, so a second click cannot post another amount.
    m_bSubmitted = true;
    // The amount is posted before Show(false) posts the hidden message. It is a round total, from
    // which the receiver takes off the hero's contribution.
    if (m_pStage)
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_BET_CALC_VALUE_ENTERED,
                                       CKtvVariant(static_cast<long long>(m_keys.GetSubmitValue())));
    Show(false);
}

// Requires a non-null m_pSet, which OnMessage checks. Returns true for any of the keypad's own
// keys, even when m_keys refuses the press, so that the click is not handed on to the bet control.
bool CKtvPokerTablePlayerEnterBetCalculatorView::HandleKey(libzarn::IDisplayObject* pTarget)
{
    const __SDisplayObjectsSet__& set = *m_pSet;
    const auto is = [pTarget](const ObjectPtr& sp) { return sp && sp.get() == pTarget; };
    if (is(set.spClose)) {
        Show(false);
    } else if (is(set.spDelete)) {
        if (m_keys.PressDelete())
            Recompute();
    } else if (is(set.spSubmit)) {
        Submit();
    } else if (is(set.spDecimal)) {
        if (m_keys.PressDecimal())
            Recompute();
    } else if (is(set.spDecrease)) {
        // Steps work the other way round from typing: m_keys changes the value and asks FormatStep
        // for the text, so the value is read back rather than parsed.
        m_keys.PressDecrease([this](int64_t llAmount) { return FormatStep(llAmount); });
        UpdateBetValue(m_keys.GetValue());
    } else if (is(set.spIncrease)) {
        m_keys.PressIncrease([this](int64_t llAmount) { return FormatStep(llAmount); });
        UpdateBetValue(m_keys.GetValue());
    } else {
        for (size_t i = 0; i < set.vecDigits.size(); ++i) {
            if (is(set.vecDigits[i])) {
                if (m_keys.PressDigit(static_cast<int>(i)))
                    Recompute();
                return true;
            }
        }
        return false;
    }
    return true;
}

int CKtvPokerTablePlayerEnterBetCalculatorView::OnMessage(libzarn::IDisplayObject* pTarget, int nId,
                                                          const CKtvVariant&)
{
    if (nId != libzarn::ZRM_LCLICK_END || !pTarget || !m_pSet || !m_bVisible)
        return -1;
    return HandleKey(pTarget) ? 0 : -1;
}

void CKtvPokerTablePlayerEnterBetCalculatorView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // Only the container is hidden. m_bVisible stays set and no message is posted, so
    // OnOrientationChanged can tell that the keypad was open, and the typed amount in m_keys
    // survives.
    if (m_pSet && m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(false);
}

void CKtvPokerTablePlayerEnterBetCalculatorView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                                      libzarn::IStage* pStage)
{
    // Stored even when the keypad is closed, so the next Show works on the new stage.
    m_pStage = pStage;
    if (!pStage || !m_bVisible)
        return;
    // Switches m_pSet to the new stage's objects before the redraw, which would otherwise write to
    // those of the old stage. The keys are not reset here.
    AssignObjects(pStage);
    RefreshBetValue();
    UpdateCalculatorButtonsState();
    if (m_pSet && m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(true);
}

} // namespace ktvpokerlib
