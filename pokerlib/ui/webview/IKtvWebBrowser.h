#pragma once
// The embedded browser a web view drives: page calls bound by name, scripts run in the page, cookies read by name
// and addresses loaded. Engines implement it; without an engine a web view has no browser at all.

#include <functional>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvWebBrowser {
public:
    // A page call with its first argument as text.
    using PageCall = std::function<void(const TKtvString<char>& strArgument)>;

    virtual ~IKtvWebBrowser() = default;

    virtual void BindCall(const TKtvString<char>& strName, PageCall fnCall) = 0;
    virtual void ExecuteScript(const TKtvString<char>& strScript) = 0;
    // False when the page holds no cookie of that name.
    virtual bool GetCookie(const TKtvString<char>& strName, TKtvString<char>& strValue) = 0;
    virtual void LoadUrl(const TKtvString<char>& strUrl) = 0;
};

} // namespace ktvpokerlib
