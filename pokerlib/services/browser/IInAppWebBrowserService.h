#pragma once
// The in-app web browser as its neighbours see it: a page shown inside the client, in a window of its own, with a
// title. Looked up by interface id through the application factory.

#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class IEvent;
} // namespace libzarn

class IInAppWebBrowserService : public ktvpokerlib::IKtvPokerLibService {
public:
    static constexpr const char* IID = "917d6de4-6a2f-412d-beb2-54a9354e8dec";

    ~IInAppWebBrowserService() override = default;

    // Opens the page in the browser window (the open one when there is one); an empty title leaves the page's own.
    virtual void ShowWebView(const TKtvString<char>& strUrl, const TKtvString<char>& strTitle) = 0;
    virtual void OnGameModuleDestroyed(libzarn::IEvent* pEvent) = 0;
    virtual void OnGameModuleReady(libzarn::IEvent* pEvent) = 0;
    virtual void CloseOpenedGameModule() = 0;
};
