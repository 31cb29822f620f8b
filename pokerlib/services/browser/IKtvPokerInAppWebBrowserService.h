#pragma once
// The in-app web browser as its neighbours see it: a page shown inside the client, with a title. Looked up by
// interface id through the application factory.

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvPokerInAppWebBrowserService {
public:
    static constexpr const char* IID = "917d6de4-6a2f-412d-beb2-54a9354e8dec";

    virtual ~IKtvPokerInAppWebBrowserService() = default;

    // Opens the page in the in-app browser; an empty title leaves the page's own.
    virtual void ShowWebView(const TKtvString<char>& strUrl, const TKtvString<char>& strTitle) = 0;
};

} // namespace ktvpokerlib
