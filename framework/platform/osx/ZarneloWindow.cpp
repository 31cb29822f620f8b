/*
 * Each override turns one native event into one message number and passes both through
 * SendPointer, while wheel and key events go whole to the input translation functions. Nothing is
 * stored here, so the order of events is left to the caller.
 */
#include "framework/platform/osx/ZarneloWindow.h"

#include "framework/app/FrameworkMessageIds.h"
#include "framework/platform/osx/OSXInputTranslation.h"

namespace libzarn {

namespace {

using standin::ui::EventType;

void SendPointer(const standin::ui::Event& event, int message)
{
    SendOSMessageToWindowsManager(BuildPointerMessage(event, message));
}

} // namespace

// Both buttons may arrive here, so the event type picks the message; any other type sends nothing.
void ZarneloWindow::MouseDown(const standin::ui::Event& event)
{
    if (event.type == EventType::LeftMouseDown)
        SendPointer(event, ZRM_LCLICK);
    else if (event.type == EventType::RightMouseDown)
        SendPointer(event, ZRM_RCLICK);
}

void ZarneloWindow::RightMouseDown(const standin::ui::Event& event)
{
    SendPointer(event, ZRM_RCLICK);
}

void ZarneloWindow::MouseUp(const standin::ui::Event& event)
{
    if (event.type == EventType::LeftMouseUp)
        SendPointer(event, ZRM_LCLICK_END);
    else if (event.type == EventType::RightMouseUp)
        SendPointer(event, ZRM_RCLICK_END);
}

void ZarneloWindow::RightMouseUp(const standin::ui::Event& event)
{
    SendPointer(event, ZRM_RCLICK_END);
}

void ZarneloWindow::MouseMoved(const standin::ui::Event& event)
{
    SendPointer(event, ZRM_MOUSE_MOVE);
}

// Sent as a plain move, so a drag differs from a move only by the button message that came before
// it.
void ZarneloWindow::MouseDragged(const standin::ui::Event& event)
{
    MouseMoved(event);
}

void ZarneloWindow::ScrollWheel(const standin::ui::Event& event)
{
    ProcessOSXScrollWheelEvent(event);
}

void ZarneloWindow::KeyDown(const standin::ui::Event& event)
{
    ProcessOSXKeyBoardEvent(event);
}

// Same call as KeyDown: press and release can be told apart only from the event itself.
void ZarneloWindow::KeyUp(const standin::ui::Event& event)
{
    ProcessOSXKeyBoardEvent(event);
}

} // namespace libzarn
