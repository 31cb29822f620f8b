/*
 * Sets up and tears down the headless environment of the native window tests and records what the
 * framework broadcasts through the test host. Broadcasts go into two records under one mutex, a
 * flat list and a list of posts, and each is emptied by its own Take method. The field readers at
 * the end look into recorded messages and fall back to a zero value.
 */
#include "framework/tests/platform/osx/support/OsxTestSupport.h"

#include <thread>

#include <standin/app.h>
#include <standin/headless.h>

#include "framework/events/CEvent.h"
#include "framework/app/MainAppThread.h"

namespace libzarn::osxtest {

bool CTestWindowsHost::BroadcastFrameworkMessage(int id, const CKtvVariant& payload)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vecBroadcasts.emplace_back(id, payload);
    m_vecPosts.push_back({{id, payload}});
    return true;
}

// A batch of three adds three entries to the flat list but one post. An empty batch still adds an
// empty post, and answers false.
bool CTestWindowsHost::BroadcastFrameworkMessages(std::span<const std::pair<int, CKtvVariant>> messages)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vecBroadcasts.insert(m_vecBroadcasts.end(), messages.begin(), messages.end());
    m_vecPosts.emplace_back(messages.begin(), messages.end());
    return !messages.empty();
}

void CTestWindowsHost::NextFrame()
{
    m_frameDispatcher.DispatchEventWith(CEvent::EVENT_NEXT_FRAME, false, nullptr);
}

// Empties only the flat list; the same messages stay available to TakeBroadcastPosts.
std::vector<std::pair<int, CKtvVariant>> CTestWindowsHost::TakeBroadcasts()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_vecBroadcasts, {});
}

std::vector<std::vector<std::pair<int, CKtvVariant>>> CTestWindowsHost::TakeBroadcastPosts()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_vecPosts, {});
}

// Reset comes first so that nothing from the previous test carries over, and the host is installed
// once the application and the main thread's id are in place.
void OsxTest::SetUp()
{
    standin::headless::Reset();
    ASSERT_NE(standin::ui::Application::CreateShared(standin::Backend::Headless), nullptr);
    standin::headless::SetDisplayLinkMode(standin::headless::DisplayLinkMode::Manual);
    g_idLibzarneloMainAppThread = std::this_thread::get_id();
    IWindowsHost::Set(&m_host);
}

void OsxTest::TearDown()
{
    // Checked before the application is destroyed; it fails the test if the toolkit counted a call
    // from another thread.
    EXPECT_EQ(standin::headless::OffMainThreadCalls(), 0);
    IWindowsHost::Set(nullptr);
    g_idLibzarneloMainAppThread = std::thread::id();
    standin::ui::Application::DestroyShared();
}

void OsxTest::PumpEvents()
{
    standin::ui::Application* pApp = standin::ui::Application::Shared();
    // Runs until the queue is empty, so events queued by a handler during the loop are delivered
    // in the same call.
    while (std::unique_ptr<standin::ui::Event> spEvent = pApp->NextEvent())
        pApp->SendEvent(*spEvent);
    pApp->UpdateWindows();
}

namespace {
// Looks up a key only in a map, so other variants give null. The pointer leads into the message
// and must not outlive it.
const CKtvVariant* Field(const CKtvVariant& message, const char* key)
{
    return message.GetType() == CKtvVariant::Type::MAP ? message.GetFromMap(key) : nullptr;
}
} // namespace

// An absent field and a stored 0 look the same to the caller; the other readers share this limit.
int IntField(const CKtvVariant& message, const char* key)
{
    const CKtvVariant* p = Field(message, key);
    return p ? p->AsInt() : 0;
}

bool BoolField(const CKtvVariant& message, const char* key)
{
    const CKtvVariant* p = Field(message, key);
    return p ? p->AsBool() : false;
}

double DoubleField(const CKtvVariant& message, const char* key)
{
    const CKtvVariant* p = Field(message, key);
    return p ? p->AsDouble() : 0.0;
}

void* PointerField(const CKtvVariant& message, const char* key)
{
    const CKtvVariant* p = Field(message, key);
    return p ? p->AsVoidP() : nullptr;
}

} // namespace libzarn::osxtest
