#pragma once
// One page of a paged view: it receives framework messages, answers its root object on the current stage (or
// none) and its title, and is built, shown and told of orientation changes as every common view is.

#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvTabPagerPage : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    ~IKtvTabPagerPage() override = default;

    virtual std::shared_ptr<libzarn::IDisplayObject> GetPageContainerDispObject() = 0;
    virtual TKtvString<char> GetPageTitle() = 0;
};

} // namespace ktvpokerlib
