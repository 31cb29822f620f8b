/*
 * Shows a message in the middle of the table and animates a progress text beneath a timer. Display
 * objects are cached in one set per stage, and m_pSet points at the set in use. ShowText displays
 * the current text and starts the timer of the progress object; OnMessage answers each tick by
 * writing the next text and setting the timer again. Create has to succeed first, because ShowText
 * does nothing without a stage.
 */
#include "pokerlib/table/widgets/CKtvPokerTableCentredNotificationPanel.h"

#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"

namespace ktvpokerlib {

bool CKtvPokerTableCentredNotificationPanel::Create(const ObjectPtr& spContainer, CKtvObject*)
{
    libzarn::IStage* pStage = spContainer ? spContainer->GetStage() : nullptr;
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!pStage || !pszId || !*pszId)
        return false;
    m_strContainerId = Str(pszId);
    spContainer->SetVisible(false);
    m_bVisible = false;
    m_pStage = pStage;
    AssignObjects(pStage);
    return true;
}

// Looks the objects up on the first use of a stage and reuses them afterwards. The child ids are
// the container id plus a suffix, so a container "note" needs "noteTextMessage" and
// "noteTextProgress".
void CKtvPokerTableCentredNotificationPanel::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplaySets[pStage];
    if (!upSet) {
        upSet = std::make_unique<__SDisplayObjectsSet__>();
        const std::string strBase(m_strContainerId.c_str());
        upSet->spContainer = pStage->GetDisplayObjectPtr(strBase);
        upSet->spMessage = pStage->GetDisplayObjectPtr(strBase + "TextMessage");
        upSet->pMessageText = viewlookups::AsText(upSet->spMessage.get());
        upSet->spProgress = pStage->GetDisplayObjectPtr(strBase + "TextProgress");
        upSet->pProgressText = viewlookups::AsText(upSet->spProgress.get());
    }
    m_pSet = upSet.get();
}

void CKtvPokerTableCentredNotificationPanel::ShowText(const Str& strText)
{
    // Repeating the shown text returns here, so the running dots are not restarted.
    if (strText == m_strText || !m_pStage)
        return;
    m_strText = strText;
    CKtvStageLock lock(m_pStage);
    if (!m_bVisible)
        AssignObjects(m_pStage);
    ShowObjects();
    m_bVisible = true;
}

void CKtvPokerTableCentredNotificationPanel::ShowObjects()
{
    if (!m_pSet)
        return;
    if (m_pSet->pMessageText)
        m_pSet->pMessageText->SetText(m_strText);
    SetProgressTimer(FIRST_DOT_DELAY_MS);
    viewlookups::SetVisible(m_pSet->spContainer.get(), true);
}

void CKtvPokerTableCentredNotificationPanel::SetProgressTimer(long long llMs)
{
    if (m_pSet && m_pSet->spProgress)
        m_pSet->spProgress->SetTimer(llMs, false);
}

bool CKtvPokerTableCentredNotificationPanel::Show(bool bVisible)
{
    if (bVisible || !m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    SetProgressTimer(0);
    if (m_pSet)
        viewlookups::SetVisible(m_pSet->spContainer.get(), false);
    // Without this, ShowText would take the same message as already shown and leave the panel
    // hidden.
    m_strText.clear();
    m_bVisible = false;
    return true;
}

CKtvPokerTableCentredNotificationPanel::Str CKtvPokerTableCentredNotificationPanel::NextProgressText(
    const Str& strCurrent)
{
    const size_t nDots = strCurrent.size();
    // Only the length counts: "" gives ".", ".." gives "...", and three or more characters start
    // again at ".".
    return nDots == 0 || nDots >= 3 ? Str(".") : Str(std::string(nDots + 1, '.'));
}

int CKtvPokerTableCentredNotificationPanel::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    // A tick that arrives after hiding, or from the set of another stage, must not set the timer
    // again.
    if (nId != libzarn::ZRM_STAGE_TIMER || !pSender || !m_bVisible || !m_pSet ||
        pSender != m_pSet->spProgress.get())
        return MESSAGE_PASSED_ON;
    CKtvStageLock lock(m_pStage);
    if (m_pSet->pProgressText)
        m_pSet->pProgressText->SetText(NextProgressText(m_pSet->pProgressText->GetText()));
    SetProgressTimer(DOT_DELAY_MS);
    return 0;
}

void CKtvPokerTableCentredNotificationPanel::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pSet)
        return;
    // m_bVisible and the text stay as they are, so OnOrientationChanged knows what to bring back
    // on the new stage.
    SetProgressTimer(0);
    viewlookups::SetVisible(m_pSet->spContainer.get(), false);
}

void CKtvPokerTableCentredNotificationPanel::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                                  libzarn::IStage* pStage)
{
    // The stage is stored even while hidden, since the next ShowText assigns its objects from it.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    ShowObjects();
}

} // namespace ktvpokerlib
