#pragma once
// Support for the native window tests: a headless application on the test thread (which is also the framework's
// main thread), a windows host whose "next_frame" the test fires by hand, a windows manager that records the
// system messages it is given, and one main-loop pass.

#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/CEventDispatcher.h"
#include "framework/window/IWindowsHost.h"
#include "framework/window/IWindowsManager.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn::osxtest {

class CTestWindowsHost : public IWindowsHost {
public:
    IEventDispatcher* GetFrameEventDispatcher() override { return &m_frameDispatcher; }
    IVideoDriver* GetSharedVideoDriver() override { return m_pSharedDriver; }
    void SetSharedVideoDriver(IVideoDriver* driver) override { m_pSharedDriver = driver; }
    bool BroadcastFrameworkMessage(int id, const CKtvVariant& payload) override;
    // Kept as the single messages are, and counted as one post.
    bool BroadcastFrameworkMessages(std::span<const std::pair<int, CKtvVariant>> messages) override;
    IWindowsManager* GetWindowsManager() override { return m_pManager; }
    void* GetSystemForegroundWindow() override { return m_pForeground; }
    void SetQuitFlag() override { ++m_nQuitRequests; }

    // Dispatches "next_frame" as the main loop does once per pass.
    void NextFrame();
    std::vector<std::pair<int, CKtvVariant>> TakeBroadcasts();
    // The broadcasts kept since the last call, each post's messages together.
    std::vector<std::vector<std::pair<int, CKtvVariant>>> TakeBroadcastPosts();

    CEventDispatcher m_frameDispatcher;
    IVideoDriver* m_pSharedDriver = nullptr;
    IWindowsManager* m_pManager = nullptr;
    void* m_pForeground = nullptr;
    int m_nQuitRequests = 0;

private:
    std::mutex m_mutex;
    std::vector<std::pair<int, CKtvVariant>> m_vecBroadcasts;
    std::vector<std::vector<std::pair<int, CKtvVariant>>> m_vecPosts;
};

// Keeps every message; answers m_nAnswer.
class CRecordingWindowsManager : public IWindowsManager {
public:
    IWindow* CreateNewWindow() override { return nullptr; }
    bool DestroyWindow(IWindow*) override { return false; }
    IWindow* GetRootWindow() override { return nullptr; }
    size_t GetWindowsCount() override { return 0; }
    IWindow* GetWindow(size_t) override { return nullptr; }
    bool IsWindowRegistered(void*) override { return false; }
    int HandleOSMessage(const CKtvVariant& message) override
    {
        CKtvVariant copy;
        copy.CopyFrom(message);
        m_vecMessages.push_back(std::move(copy));
        return m_nAnswer;
    }

    std::vector<CKtvVariant> m_vecMessages;
    int m_nAnswer = 0;
};

// A headless application, the test thread as the framework's main thread and the host installed, for the test.
class OsxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Hands every pending native event to its window or delegate, then presents: one pump of a main-loop pass.
    static void PumpEvents();

    CTestWindowsHost m_host;
};

// Reads an int, bool, double or pointer field of a system message (0 / false / null when absent).
int IntField(const CKtvVariant& message, const char* key);
bool BoolField(const CKtvVariant& message, const char* key);
double DoubleField(const CKtvVariant& message, const char* key);
void* PointerField(const CKtvVariant& message, const char* key);

} // namespace libzarn::osxtest
