#pragma once
// Asks a framework window for a frame, found by its native window: a window whose picture did not change presents
// none, so a test that waits for a fresh present asks for one first. Nothing happens for a window not registered.

#include "framework/platform/osx/CWindow.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindowsHost.h"

namespace ktvtest {

class CFrameRequest {
public:
    static void Ask(void* pNativeWindow)
    {
        libzarn::IWindowsHost* pHost = libzarn::IWindowsHost::Get();
        auto* pManager = pHost ? dynamic_cast<libzarn::CWindowsManager*>(pHost->GetWindowsManager()) : nullptr;
        if (libzarn::CWindow* pWindow = pManager ? pManager->FindWindowByNativeHandle(pNativeWindow) : nullptr)
            pWindow->Invalidate();
    }
};

} // namespace ktvtest
