#pragma once
// The contract of a page of a tab pager: a view that takes framework messages and hands the pager the display
// object that holds it and the title of its tab. Pages declare their own set-up operations.

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class IDisplayObject;
}

namespace ktvpokerlib {

class IKtvTabPagerPage : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    ~IKtvTabPagerPage() override = default;

    // The object the pager shows and moves; null before the page is bound to a stage.
    virtual libzarn::IDisplayObject* GetPageContainerDispObject() = 0;
    // The text or language id shown on the page's tab.
    virtual const TKtvString<char>& GetPageTitle() = 0;
};

} // namespace ktvpokerlib
