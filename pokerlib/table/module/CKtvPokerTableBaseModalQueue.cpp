// The table's modal message-box queue: one full-screen box, requests waiting first in, first out while it is
// open, the text localised (the key itself without a translation) with its tags, and an automatic close that
// only posts, with the number of the box it was set for, so that an old timer never closes a later box.

#include <mutex>

#include "framework/animation/IAnimateable.h"
#include "framework/animation/IJuggler.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ktvpokerlib {

void CKtvPokerTableBase::ShowModalMessageBox(const SMessageBoxParameters& params)
{
    if (!m_spFullScreenMsgBox)
        return;
    if (m_spFullScreenMsgBox->GetVisible()) {
        std::lock_guard<std::recursive_mutex> lock(m_mutexMsgBoxes);
        m_dequeMsgBoxes.push_back(params);
        return;
    }
    Str strText = m_pLangLocalizer ? m_pLangLocalizer->GetText(params.m_strText, false) : Str();
    if (strText.empty())
        strText = params.m_strText;
    if (!params.m_vecTextTags.empty())
        strText = FormatStringWithTags(strText.c_str(), params.m_vecTextTags);
    libzarn::IJuggler* pJuggler = WindowJuggler();
    {
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        const uint64_t uNumber = ++m_uMsgBoxShowNumber;
        m_spMsgBoxAutoClose.reset();
        if (params.m_uAutoCloseMs != 0 && pJuggler) {
            CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
            m_spMsgBoxAutoClose = pJuggler->DelayCall(
                [this, wpToken](const CKtvVariant& due) {
                    wpToken.RunIfAlive(
                        [&] { PostToMainStage(ZRM_KTVPOKERLIB_TABLE_INTERNAL_MSGBOX_AUTO_CLOSE, due); });
                },
                params.m_uAutoCloseMs, CKtvVariant(static_cast<unsigned long long>(uNumber)));
        }
    }
    m_spFullScreenMsgBox->ShowMsgBox(strText, params.m_nButtons, params.m_strFooter, params.m_fnResult, nullptr);
}

void CKtvPokerTableBase::ShowModalMessageBox(const Str& strTitle, const Str& strText, int32_t nButtons,
                                             const SMessageBoxParameters::ResultFunction& fnResult,
                                             const CKtvVariant::VariantVector& vecTags, const Str& strFooter,
                                             uint32_t uAutoCloseMs)
{
    SMessageBoxParameters params;
    params.m_strTitle = strTitle;
    params.m_strText = strText;
    params.m_nButtons = nButtons;
    params.m_fnResult = fnResult;
    params.m_vecTextTags = vecTags;
    params.m_strFooter = strFooter;
    params.m_uAutoCloseMs = uAutoCloseMs;
    ShowModalMessageBox(params);
}

void CKtvPokerTableBase::CloseModalMessageBox()
{
    {
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        m_spMsgBoxAutoClose.reset();
    }
    if (m_spFullScreenMsgBox && m_spFullScreenMsgBox->GetVisible())
        m_spFullScreenMsgBox->Show(false);
}

void CKtvPokerTableBase::CheckModalMessageBoxQueue()
{
    if (!m_spFullScreenMsgBox || m_spFullScreenMsgBox->GetVisible())
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutexMsgBoxes);
    if (m_dequeMsgBoxes.empty())
        return;
    SMessageBoxParameters next = std::move(m_dequeMsgBoxes.front());
    m_dequeMsgBoxes.pop_front();
    ShowModalMessageBox(next);
}

void CKtvPokerTableBase::OnMsgBoxAutoCloseDue(const CKtvVariant& payload)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        // A box shown since the call was made is not the one it was set for.
        if (!m_spMsgBoxAutoClose || dbread::UInt64(&payload) != m_uMsgBoxShowNumber)
            return;
    }
    CloseModalMessageBox();
}

libzarn::IJuggler* CKtvPokerTableBase::WindowJuggler() const
{
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

} // namespace ktvpokerlib
