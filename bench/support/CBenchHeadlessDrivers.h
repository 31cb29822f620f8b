/*
 * Builds a headless drawing set-up whose parts depend on one another in order: GPU program
 * definitions, a reset headless platform, the shared application, a window, and then two Metal
 * drivers, the second initialised with the first. The window adapter passes its event calls on to
 * the event dispatcher and gives the drivers its native window as a raw handle. A failed driver
 * start is not thrown, so a caller has to test bReady before drawing.
 */
#pragma once
// A headless application with one window of a given size and its two Metal drivers (shared and main), made at
// construction and taken down in the right order at destruction; bReady says whether both drivers started.

#include <memory>

#include <standin/app.h>
#include <standin/headless.h>
#include <standin/ui/Application.h>
#include <standin/ui/Window.h>

#include "framework/events/CEventDispatcher.h"
#include "framework/platform/metal/CVideoDriverMetal.h"
#include "framework/platform/metal/INativeWindowHandle.h"
#include "framework/render/BuiltInGPUPrograms.h"
#include "framework/window/IWindow.h"

namespace ktvbench {

// A window the drivers can draw into: a buffered headless native window and the events of IWindow.
class CBenchWindow : public libzarn::IWindow, public libzarn::CEventDispatcher, public libzarn::INativeWindowHandle {
public:
    CBenchWindow(int width, int height) : m_size{width, height}
    {
        m_spNative = standin::ui::Window::Create(standin::Rect{{0, 0}, {double(width), double(height)}},
                                                 standin::ui::StyleMask::Titled, standin::ui::Backing::Buffered, false);
    }
    void AddEventListener(const std::shared_ptr<libzarn::CEventListener>& l) override
    {
        // The qualified name reaches the dispatcher's own version; unqualified, the call would
        // come straight back to this override.
        CEventDispatcher::AddEventListener(l);
    }
    void RemoveEventListener(const std::shared_ptr<libzarn::CEventListener>& l) override
    {
        CEventDispatcher::RemoveEventListener(l);
    }
    void RemoveEventListeners(const TKtvString<char>& t) override { CEventDispatcher::RemoveEventListeners(t); }
    void DispatchEvent(libzarn::IEvent* e) override { CEventDispatcher::DispatchEvent(e); }
    void DispatchEventWith(const TKtvString<char>& t, bool b, void* d) override
    {
        CEventDispatcher::DispatchEventWith(t, b, d);
    }
    bool HasEventListener(const TKtvString<char>& t) override { return CEventDispatcher::HasEventListener(t); }
    libzarn::TSize<int> GetSize() const override { return m_size; }
    // Ownership stays with m_spNative, so the handle is guaranteed only while this object lives.
    void* GetNativeWindowHandle() const override { return m_spNative.get(); }

private:
    libzarn::TSize<int> m_size;
    std::shared_ptr<standin::ui::Window> m_spNative;
};

class CBenchHeadlessDrivers {
public:
    CBenchHeadlessDrivers(int width, int height)
    {
        libzarn::RegisterBuiltInGPUProgramDefinitions();
        standin::headless::Reset();
        standin::ui::Application::CreateShared(standin::Backend::Headless);
        window = std::make_unique<CBenchWindow>(width, height);
        shared = std::make_unique<libzarn::CVideoDriverMetal>();
        driver = std::make_unique<libzarn::CVideoDriverMetal>();
        // The && stops at the first failure: if shared does not start, driver is not initialised.
        // Both pointers are set either way and say nothing about success.
        bReady = shared->Initialize(window.get(), nullptr) && driver->Initialize(window.get(), shared.get());
    }
    ~CBenchHeadlessDrivers()
    {
        // Reverse order of construction: driver was initialised with shared, and both with the
        // window. The resets are written out because members are otherwise destroyed after this
        // body, which would be after DestroyShared.
        driver.reset();
        shared.reset();
        window.reset();
        standin::ui::Application::DestroyShared();
    }
    CBenchHeadlessDrivers(const CBenchHeadlessDrivers&) = delete;
    CBenchHeadlessDrivers& operator=(const CBenchHeadlessDrivers&) = delete;

    std::unique_ptr<CBenchWindow> window;
    std::unique_ptr<libzarn::CVideoDriverMetal> shared;
    std::unique_ptr<libzarn::CVideoDriverMetal> driver;
    bool bReady = false;
};

} // namespace ktvbench
