/*
 * Posted messages land as id and payload pairs in one list behind a mutex, and the readers filter
 * that list by id and hand back copies, so a test can look while other threads go on posting.
 * Posting ends at the list: no display object is called from here. Event calls go on to the
 * dispatcher base, while redraw and stage sorting requests are dropped.
 */
#pragma once
// A window that records the framework messages its stages' display objects post, with their payloads, and
// nothing else. Safe to use from several threads.

#include <mutex>
#include <utility>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "framework/window/IWindow.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

class CPayloadRecordingWindow : public libzarn::IWindow, public libzarn::CEventDispatcher {
public:
    explicit CPayloadRecordingWindow(libzarn::TSize<int> size = {1000, 600}) : m_size(size) {}

    void AddEventListener(const std::shared_ptr<libzarn::CEventListener>& l) override
    {
        // The qualified name picks the base's implementation; an unqualified call would find this
        // override again and recurse without end. The other event methods do the same.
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
    // The display object is ignored, so messages with the same id from different objects cannot be
    // told apart later.
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>&, int id,
                                  const CKtvVariant& payload) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecMessages.emplace_back(id, payload);
    }
    void Invalidate() override {}
    void SetStagesNeedSorting() override {}

    // The payloads posted with the id, in order.
    std::vector<CKtvVariant> Payloads(int id)
    {
        // Held for the whole scan, because a post from another thread may reallocate the vector.
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<CKtvVariant> out;
        for (const auto& message : m_vecMessages)
            if (message.first == id)
                out.push_back(message.second);
        return out;
    }
    // The int payloads posted with the id, in order.
    std::vector<int> Ints(int id)
    {
        // Takes no lock itself: Payloads locks m_mutex, which is not recursive, so locking here
        // too would deadlock. After posts (5, 1), (7, 2), (5, 3), Ints(5) gives 1, 3.
        std::vector<int> out;
        for (const CKtvVariant& payload : Payloads(id))
            out.push_back(payload.AsInt());
        return out;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecMessages.clear();
    }

private:
    // Set once by the constructor and never changed here, so GetSize reads it without the lock.
    libzarn::TSize<int> m_size;
    std::mutex m_mutex;
    std::vector<std::pair<int, CKtvVariant>> m_vecMessages;
};

} // namespace ktvpokertest
