/*
 * Answers size queries from one stored value and passes the event calls of the window interface on
 * to the dispatcher it also inherits from.
 */
#pragma once
// A window with nothing but a client size, for driver code that asks its window how large it is.

#include "framework/events/CEventDispatcher.h"
#include "framework/window/IWindow.h"

namespace libzarn::test {

class CTestWindow : public IWindow, public CEventDispatcher {
public:
    explicit CTestWindow(TSize<int> size) : m_size(size) {}

    // The base class is named in each forwarding call because an unqualified call would find this
    // override again and recurse without end.
    void AddEventListener(const std::shared_ptr<CEventListener>& l) override { CEventDispatcher::AddEventListener(l); }
    void RemoveEventListener(const std::shared_ptr<CEventListener>& l) override
    {
        CEventDispatcher::RemoveEventListener(l);
    }
    void RemoveEventListeners(const TKtvString<char>& t) override { CEventDispatcher::RemoveEventListeners(t); }
    void DispatchEvent(IEvent* e) override { CEventDispatcher::DispatchEvent(e); }
    void DispatchEventWith(const TKtvString<char>& t, bool b, void* d) override
    {
        CEventDispatcher::DispatchEventWith(t, b, d);
    }
    bool HasEventListener(const TKtvString<char>& t) override { return CEventDispatcher::HasEventListener(t); }

    TSize<int> GetSize() const override { return m_size; }
    using IWindow::SetSize;
    // No event is dispatched, so listeners do not hear of the new size from here. Zero and
    // negative sizes are accepted as they are.
    bool SetSize(const TSize<int>& size) override
    {
        m_size = size;
        return true;
    }

private:
    TSize<int> m_size;
};

} // namespace libzarn::test
