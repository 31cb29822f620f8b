#pragma once
// The description of a browser to create that engine tests ask for: a size, a background, 30 frames a second.

#include "webengine/SCEFBrowserInfo.h"

namespace KetraGaming::CEFBrowser::test {

inline SCEFBrowserInfo MakeBrowserInfo(int nWidth, int nHeight, bool bTransparent)
{
    SCEFBrowserInfo info;
    info.m_nWidth = nWidth;
    info.m_nHeight = nHeight;
    info.m_bTransparent = bTransparent;
    info.m_nFrameRate = 30;
    return info;
}

} // namespace KetraGaming::CEFBrowser::test
