// The general clipboard, kept in memory: the whole of it in the headless form, and the cache a windowing backend
// keeps in step with the system clipboard.
#include "standin/sys.h"

namespace standin::sys {

Pasteboard& Pasteboard::General()
{
    static Pasteboard general;
    return general;
}

void Pasteboard::DeclareStringType()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bHoldsString = true;
    m_text = std::string();
}

void Pasteboard::SetString(std::string_view utf8)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only a clipboard declared to hold text accepts it, as on the platform this layer stands in for.
    if (m_bHoldsString)
        m_text = std::string(utf8);
}

std::optional<std::string> Pasteboard::String() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
}

void Pasteboard::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bHoldsString = false;
    m_text.reset();
}

} // namespace standin::sys
