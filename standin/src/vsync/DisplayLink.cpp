/*
 * Start, Stop and the release flip flags under m_mutex, and the ticker thread or a manual step
 * reads them in Fire, which commits to one callback and runs it with the lock dropped. A link
 * keeps itself alive through m_owner until its release, after which setting a callback, starting
 * and stopping return -1. Stop does not wait for a callback already committed; WaitForCallbacks
 * does, by context.
 */
#include "standin/cv/DisplayLink.h"

#include "vsync/Ticker.h"

namespace standin::cv {

DisplayLink::Ref DisplayLink::CreateWithActiveDisplays() {
  auto link = std::make_shared<DisplayLink>(Key{});
  link->m_owner = link;
  Ticker::Instance().Add(link);
  return Ref(link.get());
}

void DisplayLink::Release::operator()(DisplayLink* link) const {
  if (link) link->Released();
}

void DisplayLink::Released() {
  std::shared_ptr<DisplayLink> owner;  // dropped last, after the lock: it may be the final reference to this
  std::lock_guard lock(m_mutex);
  m_released = true;
  m_running = false;
  owner = std::move(m_owner);
}

int DisplayLink::SetOutputCallback(Callback callback, void* context) {
  std::lock_guard lock(m_mutex);
  if (m_released) return -1;
  m_callback = callback;
  m_context = context;
  return 0;
}

int DisplayLink::Start() {
  {
    std::lock_guard lock(m_mutex);
    if (m_released) return -1;
    m_running = true;
  }
  // Wake follows the store to m_running: the ticker thread notes the wake count before it looks
  // for running links, so it sees either the flag or a changed count.
  Ticker::Instance().Wake();
  return 0;
}

int DisplayLink::Stop() {
  std::lock_guard lock(m_mutex);
  if (m_released) return -1;
  m_running = false;
  return 0;
}

bool DisplayLink::IsRunning() const {
  std::lock_guard lock(m_mutex);
  return m_running;
}

bool DisplayLink::Fire(const TimeStamp& now, const TimeStamp& out) {
  Callback callback;
  void* context;
  TimeStamp tNow = now;
  TimeStamp tOut = out;
  {
    std::lock_guard lock(m_mutex);
    if (!m_running || m_released || !m_callback || m_inCallback) return false;
    callback = m_callback;
    context = m_context;
    m_inCallback = true;
    tNow.videoTime = m_videoTime++;
    tOut.videoTime = m_videoTime;
    // Registered while committing, so that WaitForCallbacks after a release cannot miss this call.
    Ticker::Instance().BeginCallback(context);
  }
  uint64_t flagsOut = 0;
  callback(this, &tNow, &tOut, 0, &flagsOut, context);
  {
    std::lock_guard lock(m_mutex);
    m_inCallback = false;
  }
  Ticker::Instance().EndCallback(context);
  return true;
}

// Must not run inside a callback with the same context, whose entry goes away only after it
// returns.
void DisplayLink::WaitForCallbacks(const void* context) { Ticker::Instance().WaitIdle(context); }

}  // namespace standin::cv
