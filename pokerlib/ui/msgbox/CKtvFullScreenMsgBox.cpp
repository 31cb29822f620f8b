// The full-screen message box's state: one box at a time, the result reported once.

#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

#include <utility>

namespace ktvpokerlib {

bool CKtvFullScreenMsgBox::ShowMsgBox(const TKtvString<char>& strText, int nButtons, const TKtvString<char>& strFooter,
                                      const ResultFunction& fnResult, const CKtvVariant* pUserParam)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_bShown)
        return false;
    m_bShown = true;
    m_strText = strText;
    m_strFooter = strFooter;
    m_nButtons = nButtons;
    m_fnResult = fnResult;
    m_varUserParam = pUserParam ? *pUserParam : CKtvVariant();
    return true;
}

void CKtvFullScreenMsgBox::OnButtonReleased(int nButtonIndex)
{
    ResultFunction fnResult;
    CKtvVariant userParam;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_bShown)
            return;
        m_bShown = false;
        fnResult = std::move(m_fnResult);
        m_fnResult = nullptr;
        userParam = std::move(m_varUserParam);
        m_varUserParam.Clear();
    }
    // Called outside the lock: the result may show the next box at once.
    if (fnResult)
        fnResult(nButtonIndex, userParam);
}

bool CKtvFullScreenMsgBox::IsShown() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bShown;
}

TKtvString<char> CKtvFullScreenMsgBox::GetText() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_strText;
}

TKtvString<char> CKtvFullScreenMsgBox::GetFooter() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_strFooter;
}

int CKtvFullScreenMsgBox::GetButtons() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_nButtons;
}

} // namespace ktvpokerlib
