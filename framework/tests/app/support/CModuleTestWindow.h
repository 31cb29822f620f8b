/*
 * Keeps a window's state in plain members, so tests need no platform window. The stages, the
 * visible flag, the callbacks and the posted messages share one recursive mutex, which the methods
 * that touch them take for one short step. Events go another way: the event methods forward to the
 * CEventDispatcher base without taking that mutex, so it is not held for a listener's sake. Posted
 * messages are only recorded for the test to read back; nothing here hands them to the registered
 * callbacks.
 */
#pragma once
// A window with what game modules use of one: stages (real CStages), message callbacks, posted messages, the
// visible flag, and the "close" and "destroy" events its platform half would dispatch. Safe across threads.

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/events/CEvent.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvtest {

class CModuleTestWindow : public libzarn::IWindow, public libzarn::CEventDispatcher {
public:
    // The target object of a posted message is not kept, so a test can check only the id and the
    // payload.
    struct SPosted {
        int id = 0;
        CKtvVariant payload;
    };

    // Like a created window: it starts with its primary stage.
    CModuleTestWindow() { CreateWindowStage(); }
    // The stages are moved out and destroyed while this object's members still exist. A stage that
    // calls back into the window as it dies finds a working mutex and an empty stage list.
    ~CModuleTestWindow() override
    {
        // Declared outside the locked block, so the references are dropped after the mutex is
        // released.
        std::vector<std::shared_ptr<libzarn::CStage>> stages;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            stages.swap(m_vecStages);
        }
    }

    // The call must name the base class: unqualified, it would reach this override again and never
    // end. The same holds for the other event methods below.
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

    bool Show(bool visible) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_bVisible = visible;
        return true;
    }
    bool IsVisible()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_bVisible;
    }

    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>&, int id,
                                  const CKtvVariant& payload) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_vecPosted.push_back(SPosted{id, payload});
    }
    // Returns a copy, so the test can walk the messages while another thread goes on posting.
    std::vector<SPosted> Posted()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_vecPosted;
    }

    // A new callback starts enabled. Registering one that is already listed changes nothing, so a
    // disabled callback stays disabled.
    void RegisterWindowMessageCallback(const std::shared_ptr<libzarn::IWindowMessageCallback>& callback) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (FindCallback(callback) == m_vecCallbacks.end())
            m_vecCallbacks.emplace_back(callback, true);
    }
    void UnregisterWindowMessageCallback(const std::shared_ptr<libzarn::IWindowMessageCallback>& callback) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = FindCallback(callback);
        if (it != m_vecCallbacks.end())
            m_vecCallbacks.erase(it);
    }
    // The entry stores the enabled state, the opposite of the argument: disabled = true stores
    // false, and CallbackState then answers 0. An unregistered callback is ignored.
    void SetDisabledWindowMessageCallback(const std::shared_ptr<libzarn::IWindowMessageCallback>& callback,
                                          bool disabled) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = FindCallback(callback);
        if (it != m_vecCallbacks.end())
            it->second = !disabled;
    }
    // -1 when the callback is not registered, else whether it is enabled.
    int CallbackState(const std::shared_ptr<libzarn::IWindowMessageCallback>& callback)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = FindCallback(callback);
        return it == m_vecCallbacks.end() ? -1 : (it->second ? 1 : 0);
    }

    size_t GetStagesCount() const override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_vecStages.size();
    }
    // The stage is built before the lock is taken, so its constructor runs outside it. The window
    // keeps ownership; the returned pointer is good only while the stage stays listed or someone
    // else shares it.
    libzarn::IStage* CreateWindowStage() override
    {
        auto stage = std::make_shared<libzarn::CStage>(this);
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_vecStages.push_back(stage);
        return stage.get();
    }
    // The primary stage is whichever is first in the list, so removing it makes the next one
    // primary.
    libzarn::IStage* GetPrimaryStage() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_vecStages.empty() ? nullptr : m_vecStages.front().get();
    }
    libzarn::IStage* GetStage(size_t index) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return index < m_vecStages.size() ? m_vecStages[index].get() : nullptr;
    }
    void RemoveStage(libzarn::IStage* stage) override
    {
        // Declared before the lock, and so destroyed after it: a stage whose last reference is
        // here dies with the mutex already released. Swapping the two lines would run its
        // destructor under the lock.
        std::shared_ptr<libzarn::CStage> removed;
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = std::find_if(m_vecStages.begin(), m_vecStages.end(),
                               [stage](const auto& entry) { return entry.get() == stage; });
        if (it != m_vecStages.end()) {
            removed = std::move(*it);
            m_vecStages.erase(it);
        }
    }

    // What the platform window does when asked to close: listeners may refuse.
    bool CanClose()
    {
        libzarn::CEvent event(libzarn::CEvent::EVENT_CLOSE, false, nullptr);
        DispatchEvent(&event);
        // A listener refuses the close by stopping the event's propagation.
        return !event.IsPropagationStopped();
    }
    // What the platform window dispatches while it is being destroyed.
    void Destroy() { DispatchEventWith(libzarn::CEvent::EVENT_DESTROY, false, nullptr); }

private:
    using CallbackEntry = std::pair<std::weak_ptr<libzarn::IWindowMessageCallback>, bool>;

    // The caller must hold m_mutex, and may use the iterator only while it does. An entry whose
    // callback has died locks to null, so it matches no living callback.
    std::vector<CallbackEntry>::iterator FindCallback(const std::shared_ptr<libzarn::IWindowMessageCallback>& cb)
    {
        return std::find_if(m_vecCallbacks.begin(), m_vecCallbacks.end(),
                            [&cb](const CallbackEntry& entry) { return entry.first.lock() == cb; });
    }

    libzarn::TSize<int> m_size{800, 600};
    // Mutable so that the const getters can lock it.
    mutable std::recursive_mutex m_mutex;
    bool m_bVisible = true;
    std::vector<std::shared_ptr<libzarn::CStage>> m_vecStages;
    // Weak references, so being registered does not keep a callback alive.
    std::vector<CallbackEntry> m_vecCallbacks;
    std::vector<SPosted> m_vecPosted;
};

} // namespace ktvtest
