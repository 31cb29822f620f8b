#pragma once
// A window message callback that records what it receives (target, id, payload, thread, the references to a
// shared payload record as it arrived), can run an action
// inside OnMessage and lets a test wait, with a generous bound, until it has received a number of messages.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvwindowtest {

// Messages received by several callbacks, in the order they were received: (callback name, id).
struct SDeliveryLog {
    std::mutex mutex;
    std::vector<std::pair<std::string, int>> entries;

    std::vector<std::pair<std::string, int>> Entries()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return entries;
    }
};

class CRecordingCallback : public libzarn::IWindowMessageCallback {
public:
    struct SMessage {
        libzarn::IDisplayObject* target = nullptr;
        int id = 0;
        CKtvVariant data;
        std::thread::id thread;
        // References to the payload's shared record as it was delivered (0 for a payload without one).
        long references = 0;
    };

    explicit CRecordingCallback(std::string name = "", std::shared_ptr<SDeliveryLog> spLog = {})
        : m_strName(std::move(name)), m_spLog(std::move(spLog))
    {
    }

    int OnMessage(libzarn::IDisplayObject* target, int id, const CKtvVariant& data) override
    {
        if (m_spLog) {
            std::lock_guard<std::mutex> lock(m_spLog->mutex);
            m_spLog->entries.emplace_back(m_strName, id);
        }
        std::function<void(int)> action;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const long references = data.AsVariantPtr().use_count();
            m_vecMessages.push_back(SMessage{target, id, data, std::this_thread::get_id(), references});
            action = m_fnAction;
        }
        if (action)
            action(id);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_nDone;
        }
        m_cv.notify_all();
        return m_nResult;
    }

    // Runs inside OnMessage, after the message was recorded.
    void SetAction(std::function<void(int)> action)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fnAction = std::move(action);
    }
    // True once count messages were received and their actions have returned; false when that did not happen
    // within the bound (which catches a hang, not a slow machine).
    bool WaitForCount(size_t count, std::chrono::milliseconds bound = std::chrono::seconds(20))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, bound, [&] { return m_nDone >= count; });
    }
    std::vector<SMessage> Messages()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecMessages;
    }
    std::vector<int> Ids()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<int> ids;
        for (const SMessage& m : m_vecMessages)
            ids.push_back(m.id);
        return ids;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecMessages.size();
    }

    // What OnMessage answers; the window must deliver to the others whatever it is.
    int m_nResult = MESSAGE_PASSED_ON;

private:
    std::string m_strName;
    std::shared_ptr<SDeliveryLog> m_spLog;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<SMessage> m_vecMessages;
    size_t m_nDone = 0;
    std::function<void(int)> m_fnAction;
};

} // namespace ktvwindowtest
