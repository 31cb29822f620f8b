#pragma once
// The process's display-link ticker: one thread that fires every running link once per refresh, at the rate the
// backend reports, and sleeps while no link runs; or, in manual mode, nothing until Step fires the links on the
// caller's thread. Links are held weakly, so releasing one never involves the ticker. Any thread.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace standin::cv {

class DisplayLink;

class Ticker {
 public:
  static Ticker& Instance();
  ~Ticker();

  void Add(const std::shared_ptr<DisplayLink>& link);
  // A link started: the thread may have been idle.
  void Wake();
  void SetRate(double hz);
  double Rate() const;
  void SetManual(bool manual);
  bool Manual() const;
  // Fires every running link `refreshes` times on this thread; answers the callbacks run.
  int Step(int refreshes);

  // Callbacks in flight, by context: Begin is called while the link commits to a callback, End after it returned.
  void BeginCallback(const void* context);
  void EndCallback(const void* context);
  void WaitIdle(const void* context);

 private:
  Ticker() = default;
  void Run();
  std::vector<std::shared_ptr<DisplayLink>> Live();
  bool AnyRunning();
  int FireAll();

  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<std::weak_ptr<DisplayLink>> m_links;
  double m_hz = 60;
  bool m_manual = false;
  bool m_stop = false;
  uint64_t m_wakes = 0;  // counts Wake calls, so that one between the idle check and the wait is not lost
  std::thread m_thread;

  std::mutex m_flightMutex;
  std::condition_variable m_flightCv;
  std::multiset<const void*> m_inFlight;
};

}  // namespace standin::cv
