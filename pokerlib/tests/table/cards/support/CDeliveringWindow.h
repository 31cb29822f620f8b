#pragma once
// A window that queues the framework messages its stages' objects post, with their targets, keeps a record of
// them and hands them to a message callback when the test pumps, as a window's message thread would.

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

class CDeliveringWindow : public libzarn::IWindow, public libzarn::CEventDispatcher {
public:
    struct SPosted {
        std::shared_ptr<libzarn::IDisplayObject> target;
        int id = 0;
        CKtvVariant payload;
    };

    explicit CDeliveringWindow(libzarn::TSize<int> size = {1000, 600}) : m_size(size) {}

    void AddEventListener(const std::shared_ptr<libzarn::CEventListener>& l) override
    {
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
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>& target, int id,
                                  const CKtvVariant& payload) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back({target, id, payload});
        m_record.push_back({target, id, payload});
    }
    void Invalidate() override {}
    void SetStagesNeedSorting() override {}

    // Offers the queued messages, and those posted meanwhile, to the callback; a message the filter refuses is
    // dropped. Answers how many were offered.
    size_t Pump(libzarn::IWindowMessageCallback& callback,
                const std::function<bool(const SPosted&)>& filter = nullptr)
    {
        size_t offered = 0;
        for (;;) {
            SPosted message;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_queue.empty())
                    return offered;
                message = std::move(m_queue.front());
                m_queue.pop_front();
            }
            if (filter && !filter(message))
                continue;
            ++offered;
            callback.OnMessage(message.target.get(), message.id, message.payload);
        }
    }
    // The payloads posted with the id so far, in order.
    std::vector<CKtvVariant> Payloads(int id)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<CKtvVariant> out;
        for (const SPosted& message : m_record)
            if (message.id == id)
                out.push_back(message.payload);
        return out;
    }
    size_t Count(int id) { return Payloads(id).size(); }
    // The ids of the given set posted so far, in order.
    std::vector<int> Sequence(const std::vector<int>& ids)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<int> out;
        for (const SPosted& message : m_record)
            if (std::find(ids.begin(), ids.end(), message.id) != ids.end())
                out.push_back(message.id);
        return out;
    }
    void ClearRecord()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_record.clear();
    }

private:
    libzarn::TSize<int> m_size;
    std::mutex m_mutex;
    std::deque<SPosted> m_queue;
    std::vector<SPosted> m_record;
};

} // namespace ktvpokertest
