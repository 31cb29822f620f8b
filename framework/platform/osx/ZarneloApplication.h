#pragma once
// The desktop application class of the framework's programs. It carries the one flag that an embedded browser
// engine expects its host application to keep while an event is being sent; nothing in the framework reads it.

#include <standin/ui/Application.h>

namespace libzarn {

class ZarneloApplication : public standin::ui::Application {
public:
    ZarneloApplication() = default;

    bool isHandlingSendEvent() const;
    void setHandlingSendEvent(bool handlingSendEvent);

private:
    bool m_bHandlingSendEvent = false;
};

} // namespace libzarn
