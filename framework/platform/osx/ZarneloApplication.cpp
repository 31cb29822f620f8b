/*
 * Keeps a plain flag, not a counter, so nested senders must restore its earlier value.
 */
#include "framework/platform/osx/ZarneloApplication.h"

namespace libzarn {

bool ZarneloApplication::isHandlingSendEvent() const
{
    return m_bHandlingSendEvent;
}

void ZarneloApplication::setHandlingSendEvent(bool handlingSendEvent)
{
    m_bHandlingSendEvent = handlingSendEvent;
}

} // namespace libzarn
