/*
 * Fills a message record from a target, an id and a payload that is copied or moved in, and passes
 * all three on when the record is moved.
 */
#include "framework/app/CFrameworkMessage.h"

#include <utility>

namespace libzarn {

CFrameworkMessage::CFrameworkMessage(const std::shared_ptr<IDisplayObject>& target, int id, const CKtvVariant& data)
    : m_wpTarget(target), m_nID(id), m_varData(data)
{
}

CFrameworkMessage::CFrameworkMessage(const std::shared_ptr<IDisplayObject>& target, int id, CKtvVariant&& data)
    : m_wpTarget(target), m_nID(id), m_varData(std::move(data))
{
}

// Moving an int does not clear it, hence the exchange: moving a record with id 12 leaves 0 behind.
CFrameworkMessage::CFrameworkMessage(CFrameworkMessage&& other) noexcept
    : m_wpTarget(std::move(other.m_wpTarget)), m_nID(std::exchange(other.m_nID, 0)),
      m_varData(std::move(other.m_varData))
{
}

CFrameworkMessage& CFrameworkMessage::operator=(CFrameworkMessage&& other) noexcept
{
    if (this != &other) {
        m_wpTarget = std::move(other.m_wpTarget);
        m_nID = std::exchange(other.m_nID, 0);
        m_varData = std::move(other.m_varData);
    }
    return *this;
}

} // namespace libzarn
