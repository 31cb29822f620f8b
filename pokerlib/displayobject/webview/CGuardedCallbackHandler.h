#pragma once
// A page call of a web view, guarded: the bound handler runs only while the view lives and its main frame shows a
// page whose origin may call the view's functions; otherwise the call is answered with no result and logged.

#include <memory>
#include <string>

#include "webengine/bindings/ICallbackHandler.h"

namespace libzarn {
class IDisplayObject;
} // namespace libzarn

namespace ktvpokerlib {

class CPokerWebView;

class CGuardedCallbackHandler : public KetraGaming::CEFBrowser::ICallbackHandler {
public:
    // Takes ownership of pInner.
    CGuardedCallbackHandler(CPokerWebView& view, std::string strName,
                            KetraGaming::CEFBrowser::ICallbackHandler* pInner);
    ~CGuardedCallbackHandler() override;

    void Invoke(KetraGaming::CEFBrowser::CKetraCEFResponseBuilder* pBuilder) override;
    void* GetTarget() const override;

private:
    std::weak_ptr<libzarn::IDisplayObject> m_wpView;
    CPokerWebView* m_pView;
    std::string m_strName;
    std::unique_ptr<KetraGaming::CEFBrowser::ICallbackHandler> m_spInner;
};

} // namespace ktvpokerlib
