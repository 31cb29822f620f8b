/*
 * One background thread paces the refreshes: Run sleeps until a deadline, then FireAll stamps the
 * time and fires the links still alive, while Step does the same on the caller's thread. m_mutex
 * guards the rate, the mode and the link list, and is let go before a link is called. Callbacks in
 * flight sit under a separate m_flightMutex, which a link takes while holding its own lock.
 */
#include "vsync/Ticker.h"

#include <algorithm>
#include <chrono>

#include "standin/cv/DisplayLink.h"

namespace standin::cv {

namespace {

using Clock = std::chrono::steady_clock;

TimeStamp Stamp(Clock::time_point t, double hz) {
  TimeStamp s;
  s.hostTime = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
  s.videoTimeScale = static_cast<int32_t>(hz);
  s.videoRefreshPeriod = 1.0 / hz;
  return s;
}

}  // namespace

Ticker& Ticker::Instance() {
  static Ticker ticker;
  return ticker;
}

Ticker::~Ticker() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_cv.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void Ticker::Add(const std::shared_ptr<DisplayLink>& link) {
  std::lock_guard lock(m_mutex);
  // Expired links are pruned here alone; between two Adds, Live just skips them.
  std::erase_if(m_links, [](const std::weak_ptr<DisplayLink>& w) { return w.expired(); });
  m_links.push_back(link);
  if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
}

void Ticker::Wake() {
  {
    std::lock_guard lock(m_mutex);
    ++m_wakes;
  }
  m_cv.notify_all();
}

void Ticker::SetRate(double hz) {
  {
    std::lock_guard lock(m_mutex);
    // Rates outside (0, 1000] become 60, and so does NaN, since its comparisons are false; 1.0 /
    // hz stays finite.
    m_hz = hz > 0 && hz <= 1000 ? hz : 60;
  }
  m_cv.notify_all();
}

double Ticker::Rate() const {
  std::lock_guard lock(m_mutex);
  return m_hz;
}

void Ticker::SetManual(bool manual) {
  {
    std::lock_guard lock(m_mutex);
    m_manual = manual;
  }
  m_cv.notify_all();
}

bool Ticker::Manual() const {
  std::lock_guard lock(m_mutex);
  return m_manual;
}

std::vector<std::shared_ptr<DisplayLink>> Ticker::Live() {
  std::lock_guard lock(m_mutex);
  std::vector<std::shared_ptr<DisplayLink>> out;
  out.reserve(m_links.size());
  for (const auto& w : m_links) {
    if (auto p = w.lock()) out.push_back(std::move(p));
  }
  return out;
}

bool Ticker::AnyRunning() {
  for (const auto& link : Live()) {
    if (link->IsRunning()) return true;
  }
  return false;
}

int Ticker::FireAll() {
  const double hz = Rate();
  const auto now = Clock::now();
  const TimeStamp tNow = Stamp(now, hz);
  TimeStamp tOut = Stamp(now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz)), hz);
  int fired = 0;
  // The strong references taken here keep each link alive until its callback has returned.
  for (const auto& link : Live()) fired += link->Fire(tNow, tOut) ? 1 : 0;
  return fired;
}

int Ticker::Step(int refreshes) {
  int fired = 0;
  for (int i = 0; i < refreshes; ++i) fired += FireAll();
  return fired;
}

void Ticker::BeginCallback(const void* context) {
  std::lock_guard lock(m_flightMutex);
  m_inFlight.insert(context);
}

void Ticker::EndCallback(const void* context) {
  {
    std::lock_guard lock(m_flightMutex);
    // Erases one entry through the iterator: erasing by key would also drop a second link's
    // callback that shares this context.
    auto it = m_inFlight.find(context);
    if (it != m_inFlight.end()) m_inFlight.erase(it);
  }
  m_flightCv.notify_all();
}

void Ticker::WaitIdle(const void* context) {
  std::unique_lock lock(m_flightMutex);
  m_flightCv.wait(lock, [&] { return m_inFlight.count(context) == 0; });
}

void Ticker::Run() {
  std::unique_lock lock(m_mutex);
  auto last = Clock::now();
  while (!m_stop) {
    if (m_manual) {
      m_cv.wait(lock, [&] { return m_stop || !m_manual; });
      last = Clock::now();
      continue;
    }
    // No link runs: nothing to fire until one starts, and starting one wakes the thread.
    const uint64_t wakes = m_wakes;
    // AnyRunning locks m_mutex itself through Live, so holding it here would deadlock.
    lock.unlock();
    const bool idle = !AnyRunning();
    lock.lock();
    if (idle) {
      m_cv.wait(lock, [&] { return m_stop || m_manual || m_wakes != wakes; });
      last = Clock::now();
      continue;
    }
    const double hz = m_hz;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
    const auto deadline = last + period;
    // True means stop, manual mode or a new rate. `last` stays as it was, so a new rate counts
    // from the previous refresh.
    if (m_cv.wait_until(lock, deadline, [&] { return m_stop || m_manual || m_hz != hz; })) continue;
    const auto now = Clock::now();
    // At 60 Hz, waking 5 ms late keeps the deadline as the base and the rhythm does not drift;
    // waking 20 ms late exceeds the 16.7 ms period and restarts from now.
    last = now - deadline > period ? now : deadline;  // fell behind: no burst of catch-up refreshes
    lock.unlock();
    FireAll();
    lock.lock();
  }
}

}  // namespace standin::cv
