/*
 * Shows a text badge with a fitted background, and keeps a separate set of display objects and
 * config for portrait and for landscape. Create and OnOrientationChanged pick the current pair
 * through AssignObjects, and the other methods work on it through m_pSet and m_pConfig. The text,
 * the counts and the touchable flag live outside the sets, so they outlast a turn of the device.
 * The container is shown only when there is a text and the cached table settings allow it.
 */
#include "pokerlib/table/handinfo/CKtvPokerTableHandStrengthCtrl.h"

#include <algorithm>
#include <string>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/AppCursor.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

size_t CKtvPokerTableHandStrengthCtrl::IndexOf(eDeviceOrientation eOrientation)
{
    return static_cast<int>(eOrientation) == 1 ? 0 : 1;
}

bool CKtvPokerTableHandStrengthCtrl::Create(const ObjectPtr& spContainer, CKtvObject*)
{
    libzarn::IStage* pStage = spContainer ? spContainer->GetStage() : nullptr;
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    // The id must not be empty, because OnOrientationChanged uses it to look the container up
    // again.
    if (!pStage || !pszId || !*pszId)
        return false;
    m_strContainerId = Str(pszId);
    m_pStage = pStage;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    m_eOrientation = pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    AssignObjects(pStage, spContainer, m_eOrientation);
    return true;
}

void CKtvPokerTableHandStrengthCtrl::AssignObjects(libzarn::IStage* pStage, const ObjectPtr& spContainer,
                                                   eDeviceOrientation eOrientation)
{
    const size_t nIndex = IndexOf(eOrientation);
    // Once made, the set and the config of an index are not replaced, so m_pSet and m_pConfig stay
    // valid while the control lives.
    if (!m_aSets[nIndex])
        m_aSets[nIndex] = std::make_unique<__SCtrlDisplayObjectsSet__>();
    if (!m_aConfigs[nIndex])
        m_aConfigs[nIndex] = std::make_unique<__SCtrlConfigData__>();
    __SCtrlDisplayObjectsSet__& set = *m_aSets[nIndex];
    __SCtrlConfigData__& config = *m_aConfigs[nIndex];
    // The lookups run once per orientation, at the first call that brings a container. Without one
    // the set stays empty and the next call for this orientation tries again.
    if (!set.spContainer && spContainer) {
        set.spContainer = spContainer;
        set.pAnimation = static_cast<libzarn::IAnimation*>(
            spContainer->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
        if (pStage) {
            set.spText = std::dynamic_pointer_cast<libzarn::CTextField>(
                pStage->GetDisplayObjectPtr(std::string("heroPlayerHandStrengthText")));
            set.spBackground = pStage->GetDisplayObjectPtr(std::string("heroPlayerHandStrengthBackground"));
        }
        // The padding is part of the background's definition, so each orientation may have its
        // own.
        if (set.spBackground)
            config.nBackgroundPaddingRight = dbread::Int(dbread::Find(set.spBackground->GetTag(), "paddingRight"));
    }
    m_pSet = &set;
    m_pConfig = &config;
    // Both counts start at 0, so a new set is styled here only after SetNumHandCardsAndPlayers has
    // given real numbers.
    if (m_nHandCards > 0 && m_nPlayers > 0)
        ApplyTextStyle();
}

void CKtvPokerTableHandStrengthCtrl::SetNumHandCardsAndPlayers(int32_t nHandCards, int32_t nPlayers)
{
    m_nHandCards = nHandCards;
    m_nPlayers = nPlayers;
    ApplyTextStyle();
}

void CKtvPokerTableHandStrengthCtrl::ApplyTextStyle()
{
    if (!m_pConfig || !m_pSet || !m_pSet->spText)
        return;
    const CKtvVariant& tag = m_pSet->spText->GetTag();
    // Runs from the most specific key to the least: 6 players with 2 cards try "6p2c", then "6p",
    // then "2c". The first key that holds a map is applied alone, the blocks are not merged, and
    // with no match the text keeps its present style.
    const std::string aKeys[] = {std::to_string(m_nPlayers) + "p" + std::to_string(m_nHandCards) + "c",
                                 std::to_string(m_nPlayers) + "p", std::to_string(m_nHandCards) + "c"};
    for (const std::string& strKey : aKeys) {
        const CKtvVariant* pBlock = dbread::Find(tag, strKey.c_str());
        if (dbread::IsMap(pBlock)) {
            m_pSet->spText->SetPropertiesAsVariant(*pBlock);
            return;
        }
    }
}

bool CKtvPokerTableHandStrengthCtrl::IsShownBySettings() const
{
    // Without a table or cached settings the answer is false, so the badge stays hidden.
    CKtvPokerTableSettingsCache* pSettings = m_pTable ? m_pTable->GetCachedSettings() : nullptr;
    return pSettings && pSettings->GetShowHandStrength();
}

void CKtvPokerTableHandStrengthCtrl::PutText()
{
    if (!m_pSet || !m_pSet->spText)
        return;
    // The text has to be set before the bounds are read, or the background would be fitted to the
    // former text.
    m_pSet->spText->SetText(m_strText);
    if (!m_pSet->spBackground || !m_pConfig)
        return;
    const auto& bounds = m_pSet->spText->GetTextBounds();
    // Bounds from 10 to 120 with a padding of 8 give 118. The sum is made in a wider type and then
    // held between 0 and 1048576, so odd bounds or paddings can't yield a negative or overflowing
    // width.
    const long long llWidth = static_cast<long long>(bounds.right) - bounds.left + m_pConfig->nBackgroundPaddingRight;
    const int nWidth = static_cast<int>(std::max(0LL, std::min<long long>(llWidth, 1 << 20)));
    m_pSet->spBackground->SetWidth(nWidth);
    // The layout parameters are read through a const pointer, so the width is changed in a copy
    // that is then set back.
    if (const libzarn::CLayoutParams* pParams = m_pSet->spBackground->GetLayoutParams()) {
        libzarn::CLayoutParams params(*pParams);
        params.m_nWidth = nWidth;
        m_pSet->spBackground->SetLayoutParams(params);
    }
}

void CKtvPokerTableHandStrengthCtrl::SetText(const Str& strText)
{
    if (strText.empty()) {
        m_strText.clear();
        if (m_pSet && m_pSet->spContainer)
            m_pSet->spContainer->SetVisible(false);
        return;
    }
    // Without a set the text is not stored either, so passing the same text again after Create
    // still shows it.
    if (strText == m_strText || !m_pSet)
        return;
    m_strText = strText;
    PutText();
    // The animation goes back to its first frame, so a new text starts it over even when the last
    // run has not finished.
    if (m_pSet->pAnimation) {
        m_pSet->pAnimation->ShowFrame(0);
        m_pSet->pAnimation->Play(true);
    }
    if (m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(IsShownBySettings());
}

void CKtvPokerTableHandStrengthCtrl::SetAdditionalConfig(const CKtvVariant* pConfig)
{
    // A null config or one without "touchable" leaves the present setting alone; only a given
    // value changes it.
    const CKtvVariant* pTouchable = pConfig ? dbread::Find(*pConfig, "touchable") : nullptr;
    if (pTouchable)
        SetTouchable(dbread::Bool(pTouchable));
}

void CKtvPokerTableHandStrengthCtrl::SetTouchable(bool bTouchable)
{
    m_bTouchable = bTouchable;
    if (m_pSet && m_pSet->spText)
        m_pSet->spText->SetCursorType(bTouchable ? libzarn::APP_CURSOR_HAND : libzarn::APP_CURSOR_ARROW);
}

int CKtvPokerTableHandStrengthCtrl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    if (!m_pStage || !m_pSet)
        return MESSAGE_PASSED_ON;
    if (nId == ZRM_KTVPOKERLIB_TABLE_GAME_READY) {
        // The settings are read again at this point, so a text set earlier can appear or vanish
        // with them. The message is passed on for other receivers.
        if (m_pSet->spContainer)
            m_pSet->spContainer->SetVisible(!m_strText.empty() && IsShownBySettings());
        return MESSAGE_PASSED_ON;
    }
    // Only a click on the current orientation's text counts, and it is used up by returning 0. The
    // null check on pTarget keeps a missing text field from matching a message without a target.
    if (nId == libzarn::ZRM_LCLICK_END && m_bTouchable && pTarget && pTarget == m_pSet->spText.get()) {
        if (libzarn::IStage* pStage = pTarget->GetStage())
            pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_HAND_STRENGTH_TOGGLED, CKtvVariant());
        return 0;
    }
    return MESSAGE_PASSED_ON;
}

void CKtvPokerTableHandStrengthCtrl::OnBeforeOrientationChanged(eDeviceOrientation)
{
    // The old set has to be hidden now: after the turn m_pSet points to the other one, and nothing
    // there touches the former container.
    if (m_pSet && m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(false);
}

void CKtvPokerTableHandStrengthCtrl::OnOrientationChanged(eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (eOrientation != m_eOrientation && pStage) {
        // The orientation is recorded only together with its set, so a call without a stage leaves
        // both as they were.
        m_eOrientation = eOrientation;
        CKtvStageLock lock(pStage);
        AssignObjects(pStage, pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str())), eOrientation);
    }
    if (!m_pSet)
        return;
    CKtvStageLock lock(m_pStage);
    if (m_strText.empty()) {
        if (m_pSet->spContainer)
            m_pSet->spContainer->SetVisible(false);
        return;
    }
    // The new set's field may be blank or hold a text from before the last turn, so the current
    // one is written and measured again.
    PutText();
    if (m_pSet->pAnimation) {
        // Jumps to the last frame, for example 29 of 30, so a text already on show doesn't play
        // its appearance again after a turn.
        m_pSet->pAnimation->ShowFrame(m_pSet->pAnimation->GetFrameCount() - 1);
        m_pSet->pAnimation->Play(false);
    }
    if (m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(IsShownBySettings());
}

} // namespace ktvpokerlib
