#pragma once
// A window that only records what its stages and display objects ask of it: posted framework messages (with a
// weak target), redraw requests and stage re-sorting. Safe to use from several threads.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "framework/window/IWindow.h"
#include "framework/displayobj/IDisplayObject.h"

namespace ktvtest {

class CRecordingWindow : public libzarn::IWindow, public libzarn::CEventDispatcher {
public:
    struct SMessage {
        std::weak_ptr<libzarn::IDisplayObject> target;
        libzarn::IDisplayObject* rawTarget = nullptr;
        int id = 0;
    };

    explicit CRecordingWindow(libzarn::TSize<int> size = {800, 600}) : m_size(size) {}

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
                                  const CKtvVariant&) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecMessages.push_back(SMessage{target, target.get(), id});
    }
    void Invalidate() override { ++m_nInvalidations; }
    void SetStagesNeedSorting() override { ++m_nSortRequests; }

    std::vector<SMessage> Messages()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecMessages;
    }
    // How many messages with that id were posted.
    int CountMessages(int id)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (const auto& m : m_vecMessages)
            n += m.id == id ? 1 : 0;
        return n;
    }
    void ClearMessages()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecMessages.clear();
    }

    std::atomic<int> m_nInvalidations{0};
    std::atomic<int> m_nSortRequests{0};

private:
    libzarn::TSize<int> m_size;
    std::mutex m_mutex;
    std::vector<SMessage> m_vecMessages;
};

} // namespace ktvtest
