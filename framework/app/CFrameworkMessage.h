#pragma once
// One queued framework message: a weak reference to the display object that sent it (empty for none), the id and
// a payload owned by the record. A moved-from record has id 0, no target and an empty payload.

#include <memory>

#include "shared/variant/CKtvVariant.h"

namespace libzarn {

class IDisplayObject;

class CFrameworkMessage {
public:
    CFrameworkMessage(const std::shared_ptr<IDisplayObject>& target, int id, const CKtvVariant& data);
    CFrameworkMessage(const std::shared_ptr<IDisplayObject>& target, int id, CKtvVariant&& data);
    CFrameworkMessage(CFrameworkMessage&& other) noexcept;
    CFrameworkMessage& operator=(CFrameworkMessage&& other) noexcept;
    CFrameworkMessage(const CFrameworkMessage&) = delete;
    CFrameworkMessage& operator=(const CFrameworkMessage&) = delete;
    ~CFrameworkMessage() = default;

    // The target while it still exists, else empty.
    std::shared_ptr<IDisplayObject> LockTarget() const { return m_wpTarget.lock(); }
    int GetID() const { return m_nID; }
    const CKtvVariant& GetData() const { return m_varData; }

private:
    std::weak_ptr<IDisplayObject> m_wpTarget;
    int m_nID;
    CKtvVariant m_varData;
};

} // namespace libzarn
