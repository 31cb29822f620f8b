#pragma once
// The one browser engine of the process, called on the main thread only: Update pumps the framework once (every
// browser callback arrives inside it), CreateBrowser asks for a browser that exists from a later Update, Destroy
// pumps until every browser closed. The owner never deletes it.

#include "shared/text/TKtvString.h"
#include "webengine/SCEFBrowserInfo.h"

namespace KetraGaming::CEFBrowser {
class IKetraCEFBrowserListener;
} // namespace KetraGaming::CEFBrowser

namespace KetraGaming::CEFEngine {

class IKetraCEFEngine {
public:
    virtual ~IKetraCEFEngine() = default;
    virtual void Update() = 0;
    virtual void Destroy() = 0;
    virtual void CreateBrowser(const CEFBrowser::SCEFBrowserInfo& info, const TKtvString<char>& url,
                               CEFBrowser::IKetraCEFBrowserListener* listener) = 0;
};

} // namespace KetraGaming::CEFEngine
