/*
 * Carries one error code from the server's text to a visible box. GetPriorityErrorCode turns the
 * text into a number, SetCurrentErrorCode stores it, and only then can Show(true) succeed. Hiding
 * clears the code, so each new showing needs a fresh one. The container, stage and visible flag
 * set by Create are shared by the other methods and moved to the new stage by
 * OnOrientationChanged.
 */
#include "client/lobby/mtt/detached/CPriorityErrorsFrMessageBox.h"

#include <utility>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

int32_t CPriorityErrorsFrMessageBox::GetPriorityErrorCode(const TKtvString<char>& strErrorCode)
{
    static constexpr std::pair<const char*, int32_t> CODES[] = {
        {"FR_TIMELIMIT_NOT_SET", 1}, {"TIMELIMIT_NOT_SET", 1},   {"BETLIMIT_NOT_SET", 2},
        {"PLAYER_SELF_EXCLUDED", 3}, {"LOSS_LIMIT_EXCEEDED", 4}, {"LOSSLIMIT_NOT_SET", 5},
    };
    for (const auto& [pszCode, nCode] : CODES)
        if (strErrorCode == pszCode)
            return nCode;
    return 0;
}

bool CPriorityErrorsFrMessageBox::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!container || !container->GetStage())
        return false;
    const char* pszId = container->GetID();
    if (!pszId || !*pszId)
        return false;
    m_strContainerId = pszId;
    // Held weakly, so the box does not keep its container alive; Show returns false once it is
    // gone.
    m_wpContainer = container;
    m_pStage = container->GetStage();
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    container->SetVisible(false);
    m_bVisible = false;
    return true;
}

bool CPriorityErrorsFrMessageBox::Show(bool bShow)
{
    const std::shared_ptr<libzarn::IDisplayObject> spContainer = m_wpContainer.lock();
    // Asking for the state already in force also returns false, so Show(false) on a hidden box
    // leaves a stored code untouched.
    if (!spContainer || (bShow && m_nCode == 0) || bShow == m_bVisible)
        return false;
    spContainer->SetVisible(bShow);
    m_bVisible = bShow;
    if (!bShow)
        m_nCode = 0;
    return true;
}

void CPriorityErrorsFrMessageBox::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                       libzarn::IStage* pStage)
{
    if (!pStage || pStage == m_pStage)
        return;
    if (std::shared_ptr<libzarn::IDisplayObject> spContainer = pStage->GetDisplayObjectPtr(m_strContainerId)) {
        m_wpContainer = spContainer;
        m_pStage = pStage;
        // The new stage has its own container, so the flag is applied again to keep an open box
        // open.
        spContainer->SetVisible(m_bVisible);
    }
}

bool CPriorityErrorsFrMessageBox::SetCurrentErrorCode(int32_t nCode)
{
    if (nCode == 0)
        return false;
    m_nCode = nCode;
    return true;
}

int CPriorityErrorsFrMessageBox::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    if (!m_bVisible || nId != ZRM_LCLICK_END || !pSender || !m_pStage)
        return -1;
    // Looked up on the current stage for each click: id "box" gives "boxButtonClose".
    const std::shared_ptr<libzarn::IDisplayObject> spClose = m_pStage->GetDisplayObjectPtr(m_strContainerId + "ButtonClose");
    if (pSender != spClose.get())
        return -1;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    Show(false);
    return 0;
}
