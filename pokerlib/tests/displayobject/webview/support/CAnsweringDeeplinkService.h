#pragma once
// A deep-link service for web view tests: records the views asked for, numbers the requests from 1 and lets the
// test dispatch an answer record of any shape to the listeners, as the service does with every server answer.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "pokerlib/services/deeplink/IKtvDeeplinkService.h"

namespace ktvpokertest {

class CAnsweringDeeplinkService : public ktvpokerlib::IKtvDeeplinkService {
public:
    void AddEventListener(const std::shared_ptr<libzarn::CEventListener>& listener) override
    {
        m_dispatcher.AddEventListener(listener);
    }
    void RemoveEventListener(const std::shared_ptr<libzarn::CEventListener>& listener) override
    {
        m_dispatcher.RemoveEventListener(listener);
    }
    void RemoveEventListeners(const TKtvString<char>& type) override { m_dispatcher.RemoveEventListeners(type); }
    void DispatchEvent(libzarn::IEvent* event) override { m_dispatcher.DispatchEvent(event); }
    void DispatchEventWith(const TKtvString<char>& type, bool bubbles, void* userData) override
    {
        m_dispatcher.DispatchEventWith(type, bubbles, userData);
    }
    bool HasEventListener(const TKtvString<char>& type) override { return m_dispatcher.HasEventListener(type); }
    int64_t RequestDeeplinkData(const TKtvString<char>& strView, const CKtvVariant&) override { return Record(strView); }
    int64_t RequestDeeplinkData(const TKtvString<char>& strView, CKtvVariant&&) override { return Record(strView); }

    // The answer record as the service dispatches it.
    void Answer(CKtvVariant record)
    {
        m_dispatcher.DispatchEventWith(EVENT_DEEPLINK_SERVICE_RESPONSE_RECEIVED, false, &record);
    }
    std::vector<std::string> Views()
    {
        std::lock_guard lock(m_mutex);
        return m_vecViews;
    }
    // Requests are refused (-1) as by a service that is not started.
    bool bRefuse = false;

private:
    int64_t Record(const TKtvString<char>& strView)
    {
        std::lock_guard lock(m_mutex);
        if (bRefuse)
            return -1;
        m_vecViews.push_back(strView.c_str());
        return static_cast<int64_t>(m_vecViews.size());
    }

    libzarn::CEventDispatcher m_dispatcher;
    std::mutex m_mutex;
    std::vector<std::string> m_vecViews;
};

} // namespace ktvpokertest
