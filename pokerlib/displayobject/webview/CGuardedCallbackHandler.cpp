// A web view's page call, run only for a live view showing an allowed page.

#include "pokerlib/displayobject/webview/CGuardedCallbackHandler.h"

#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "webengine/bindings/CKetraCEFResponseBuilder.h"

namespace ktvpokerlib {

CGuardedCallbackHandler::CGuardedCallbackHandler(CPokerWebView& view, std::string strName,
                                                 KetraGaming::CEFBrowser::ICallbackHandler* pInner)
    : m_wpView(view.GetSelfDisplayObjectPtr()), m_pView(&view), m_strName(std::move(strName)), m_spInner(pInner)
{
}

CGuardedCallbackHandler::~CGuardedCallbackHandler() = default;

void CGuardedCallbackHandler::Invoke(KetraGaming::CEFBrowser::CKetraCEFResponseBuilder* pBuilder)
{
    if (!pBuilder)
        return;
    // The view may be gone while its browser waits for the pump that closes it.
    const std::shared_ptr<libzarn::IDisplayObject> spView = m_wpView.lock();
    if (spView && m_spInner && m_pView->IsBridgeCallAllowed(m_strName.c_str())) {
        m_spInner->Invoke(pBuilder);
        return;
    }
    pBuilder->SetResultVoid();
}

void* CGuardedCallbackHandler::GetTarget() const
{
    return m_pView;
}

} // namespace ktvpokerlib
