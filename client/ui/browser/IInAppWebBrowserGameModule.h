#pragma once
// The in-app browser's window as its service drives it: the page to show and the window's title.

#include "shared/text/TKtvString.h"

class IInAppWebBrowserGameModule {
public:
    static constexpr const char* IID = "0b64ba0f-3674-4e17-9a99-566f9525a01a";

    virtual ~IInAppWebBrowserGameModule() = default;

    virtual void SetUrl(const TKtvString<char>& strUrl) = 0;
    virtual void SetTitle(const TKtvString<char>& strTitle) = 0;
};
