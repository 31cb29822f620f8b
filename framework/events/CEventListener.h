#pragma once
// A subscription to one event name: the subscriber owns it through a shared pointer, dispatchers hold it weakly,
// so dropping the object ends the subscription. Two objects are different listeners even with equal contents.

#include <functional>
#include <memory>

#include "shared/text/TKtvString.h"

namespace libzarn {

class IEvent;

class CEventListener {
public:
    using ListenerFunction = std::function<void(IEvent*)>;

    // The only way to make a listener; nothing is validated here (dispatchers ignore empty names or functions).
    static std::shared_ptr<CEventListener> Create(const TKtvString<char>& eventName, const ListenerFunction& function);

    virtual ~CEventListener() = default;

    CEventListener(const CEventListener&) = delete;
    CEventListener& operator=(const CEventListener&) = delete;

    const TKtvString<char>& GetEventName() const { return m_strEventName; }
    const ListenerFunction& GetListenerFunction() const { return m_fnListener; }

private:
    CEventListener(const TKtvString<char>& eventName, const ListenerFunction& function);

    TKtvString<char> m_strEventName;
    ListenerFunction m_fnListener;
};

} // namespace libzarn
