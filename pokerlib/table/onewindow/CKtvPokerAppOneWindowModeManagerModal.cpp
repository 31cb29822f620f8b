// The one-window mode manager's modal boxes: requests from any module wait in one queue and are shown one at a
// time in the full-screen message box, each result function called once and then freed; and the texts that tell
// the user why a table was not opened.

#include <algorithm>
#include <string>

#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/onewindow/CKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

bool CKtvPokerAppOneWindowModeManager::ShowModalMessageBox(const SModalMessageBoxShowData& data)
{
    if (!GetFullScreenMsgBox()) {
        // Nothing could ever answer it: the caller's result function is freed now.
        delete data.pResultFunc;
        return false;
    }
    {
        Lock lock(m_mutexModalQueue);
        // A box that answers nobody, the same as one already waiting or shown, tells the player nothing new.
        const auto itSame =
            std::find_if(m_queueModal.begin(), m_queueModal.end(), [&](const SModalMessageBoxShowData& queued) {
                return !data.pResultFunc && !queued.pResultFunc && queued.strText == data.strText &&
                       queued.strTextFooter == data.strTextFooter && queued.nButtons == data.nButtons &&
                       queued.varUserParam == data.varUserParam;
            });
        if (itSame != m_queueModal.end())
            return true;
        if (m_queueModal.size() >= MAX_QUEUED_MODAL_BOXES) {
            delete data.pResultFunc;
            return false;
        }
        m_queueModal.push_back(data);
    }
    CheckShowMessageBoxQueue();
    return true;
}

void CKtvPokerAppOneWindowModeManager::CheckShowMessageBoxQueue()
{
    std::shared_ptr<CKtvFullScreenMsgBox> spBox = GetFullScreenMsgBox();
    Lock lock(m_mutexModalQueue);
    if (m_queueModal.empty() || !spBox)
        return;
    const SModalMessageBoxShowData& front = m_queueModal.front();
    // Refused while a box is open: the request waits for the one shown to close.
    spBox->ShowMsgBox(
        front.strText, front.nButtons, front.strTextFooter,
        [this](int nResult, const CKtvVariant& userParam) { OnModalMessageBoxClosedCallback(nResult, userParam); },
        &front.varUserParam);
}

void CKtvPokerAppOneWindowModeManager::OnModalMessageBoxClosedCallback(int32_t nResult, const CKtvVariant& userParam)
{
    {
        Lock lock(m_mutexModalQueue);
        if (m_queueModal.empty())
            return;
        ModalResultFunction* pResult = m_queueModal.front().pResultFunc;
        // Out of the queue before it runs: a callback that queues a request sees a consistent queue.
        m_queueModal.pop_front();
        if (pResult && *pResult)
            (*pResult)(nResult, userParam);
        delete pResult;
    }
    CheckShowMessageBoxQueue();
}

size_t CKtvPokerAppOneWindowModeManager::GetQueuedModalMessageBoxCount() const
{
    Lock lock(m_mutexModalQueue);
    return m_queueModal.size();
}

TKtvString<char> CKtvPokerAppOneWindowModeManager::FormatCountsIntoText(const TKtvString<char>& strText,
                                                                        int64_t nFirst, int64_t nSecond)
{
    const std::string strIn(strText.c_str());
    std::string strOut;
    int nFilled = 0;
    for (size_t i = 0; i < strIn.size(); ++i) {
        const bool bNumber = strIn[i] == '%' && i + 1 < strIn.size() && (strIn[i + 1] == 'd' || strIn[i + 1] == 'i');
        if (bNumber && nFilled < 2) {
            strOut += std::to_string(nFilled++ == 0 ? nFirst : nSecond);
            ++i;
        } else {
            strOut += strIn[i];
        }
    }
    return TKtvString<char>(strOut.c_str());
}

void CKtvPokerAppOneWindowModeManager::HandleOpenNewTableRequestReturnCode(int32_t nCode, ePokerTableTypes eTableType)
{
    auto text = [this](const char* pszKey) {
        return m_pLocalizer ? m_pLocalizer->GetText(pszKey, true) : TKtvString<char>(pszKey);
    };
    const int64_t nOpened = GetOpenedGamesCount();
    TKtvString<char> strMessage;
    if (nCode == IKtvPokerTablesManager::OPEN_TABLE_SPECIFIC_LIMIT && eTableType == POKER_TABLE_TYPE_MTT) {
        const std::string strCount = std::to_string(nOpened);
        strMessage = FormatStringWithTags(text("common.notification.cannotStartMttByTableLimit").c_str(),
                                          strCount.c_str());
    } else if (nCode == IKtvPokerTablesManager::OPEN_TABLE_SPECIFIC_LIMIT) {
        const int64_t nLimit = m_pTablesManager ? m_pTablesManager->GetSpecificTablesLimitValue() : 4;
        strMessage = FormatCountsIntoText(text("commom.notification.max_table_reached"), nOpened, nLimit);
    } else if (nCode == IKtvPokerTablesManager::OPEN_TABLE_LIMIT_REACHED) {
        // The one window's games limit: the count stands for both numbers.
        strMessage = FormatCountsIntoText(text("commom.notification.max_table_reached"), nOpened, nOpened);
    } else if (nCode < 0) {
        strMessage = text("cip.preloader.system_error");
    } else {
        return;
    }
    SModalMessageBoxShowData request;
    request.strText = strMessage;
    request.nButtons = 1;
    ShowModalMessageBox(request);
}

} // namespace ktvpokerlib
