#pragma once
// What one off-screen browser is created with: its view size, background, context menu and frame rate. Two
// fields are carried for the creators and not read by the engine.

#include <cstdint>

namespace KetraGaming::CEFBrowser {

struct SCEFBrowserInfo {
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    // Where the page paints nothing the view stays transparent.
    bool m_bTransparent = false;
    bool m_bAllowSystemContextMenu = false;
    // Not read by the engine; creators set -1.
    int32_t m_nReserved1 = -1;
    // Paints per second the framework may deliver.
    int32_t m_nFrameRate = 0;
    // Not read by the engine; creators set 0.
    int32_t m_nReserved2 = 0;
};

} // namespace KetraGaming::CEFBrowser
