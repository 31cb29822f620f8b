#pragma once
// A window message callback that keeps every message it is offered and lets a test wait for them.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

class CMessageRecorder : public libzarn::IWindowMessageCallback {
public:
    struct SMessage {
        int id = 0;
        CKtvVariant payload;
    };

    int OnMessage(libzarn::IDisplayObject*, int id, const CKtvVariant& data) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecMessages.push_back({id, data});
        m_cv.notify_all();
        return MESSAGE_PASSED_ON;
    }
    // The messages of the id once at least nCount arrived, or what arrived within the time.
    std::vector<SMessage> WaitFor(int id, size_t nCount, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, timeout, [&] { return Count(id) >= nCount; });
        std::vector<SMessage> vec;
        for (const SMessage& message : m_vecMessages) {
            if (message.id == id)
                vec.push_back(message);
        }
        return vec;
    }
    // Every message once one satisfies the predicate, or what arrived within the time.
    template <typename Predicate>
    std::vector<SMessage> WaitUntil(Predicate predicate, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, timeout, [&] {
            for (const SMessage& message : m_vecMessages) {
                if (predicate(message))
                    return true;
            }
            return false;
        });
        return m_vecMessages;
    }
    // Every message once the list as a whole satisfies the predicate, or what arrived within the time.
    template <typename Predicate>
    std::vector<SMessage> WaitUntilAll(Predicate predicate, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, timeout, [&] { return predicate(m_vecMessages); });
        return m_vecMessages;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecMessages.clear();
    }

private:
    size_t Count(int id) const
    {
        size_t n = 0;
        for (const SMessage& message : m_vecMessages)
            n += message.id == id ? 1 : 0;
        return n;
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<SMessage> m_vecMessages;
};

} // namespace ktvpokertest
