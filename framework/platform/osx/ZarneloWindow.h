#pragma once
// The native window of a framework window: it may always become key and main, leaves the cursor to the framework,
// and turns its mouse, wheel and key events into system messages for the windows manager. Its address is the
// framework window's handle. Main thread.

#include <standin/ui/Window.h>

namespace libzarn {

class ZarneloWindow : public standin::ui::Window {
public:
    ZarneloWindow() = default;

    bool CanBecomeKeyWindow() const override { return true; }
    bool CanBecomeMainWindow() const override { return true; }
    // Deliberately empty: the cursor the framework chose stays.
    void CursorUpdate(const standin::ui::Event&) override {}

    void MouseDown(const standin::ui::Event& event) override;
    void RightMouseDown(const standin::ui::Event& event) override;
    void MouseUp(const standin::ui::Event& event) override;
    void RightMouseUp(const standin::ui::Event& event) override;
    void MouseMoved(const standin::ui::Event& event) override;
    void MouseDragged(const standin::ui::Event& event) override;
    void ScrollWheel(const standin::ui::Event& event) override;
    void KeyDown(const standin::ui::Event& event) override;
    void KeyUp(const standin::ui::Event& event) override;
};

} // namespace libzarn
