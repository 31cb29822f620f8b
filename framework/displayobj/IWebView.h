#pragma once
// What an owner asks of a display object that shows a web page: whether its browser exists, the address it shows,
// its transparency and a reload. Answered through QueryInterface with DISPLAY_OBJECT_INTERFACE_WEB_VIEW.

#include "shared/text/TKtvString.h"

namespace libzarn {

class IWebView {
public:
    virtual ~IWebView() = default;
    virtual bool IsViewCreated() const = 0;
    virtual void SetUrl(const TKtvString<char>& url) = 0;
    virtual void SetTransparent(bool transparent) = 0;
    virtual void Reload(bool ignoreCache) = 0;
};

} // namespace libzarn
