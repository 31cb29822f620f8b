#pragma once
// A display link: calls its output callback once per display refresh on the process's ticker thread (or, in the
// headless backend's manual mode, on the thread that steps the links). Creating, starting, stopping and
// releasing never wait for a callback: the release only marks the link dead, so it may be done under a mutex the
// callback also takes. A callback already committed when the link is released or stopped still runs to its end;
// none starts afterwards. Any thread.
#include <cstdint>
#include <memory>
#include <mutex>

namespace standin::cv {

struct TimeStamp {
  uint64_t hostTime = 0;         // steady clock, nanoseconds
  int64_t videoTime = 0;         // refreshes since the link started
  int32_t videoTimeScale = 0;    // refreshes per second
  double videoRefreshPeriod = 0; // seconds
};

class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
 public:
  using Callback = int (*)(DisplayLink* link, const TimeStamp* now, const TimeStamp* outputTime, uint64_t flagsIn,
                           uint64_t* flagsOut, void* context);
  // Releasing the owner's reference: the link stops for good; the object itself lives until a callback that is
  // running returns.
  struct Release {
    void operator()(DisplayLink* link) const;
  };
  using Ref = std::unique_ptr<DisplayLink, Release>;

  // A link for the active displays (the refresh rate of the main display, 60 Hz when unknown).
  static Ref CreateWithActiveDisplays();

  // 0 on success, as the platform's calls answer; -1 once released.
  int SetOutputCallback(Callback callback, void* context);
  int Start();
  int Stop();
  bool IsRunning() const;

  // Waits until no callback given this context is running, so that the context may be freed after its link was
  // released. Call it without holding any lock such a callback takes, and never from inside a callback.
  static void WaitForCallbacks(const void* context);

  // The ticker's entry: runs the callback once unless the link is stopped, released or already in a callback.
  // False when it did not run.
  bool Fire(const TimeStamp& now, const TimeStamp& out);

  // Lets the ticker build one (use CreateWithActiveDisplays).
  struct Key {
   private:
    friend class DisplayLink;
    Key() = default;
  };
  explicit DisplayLink(Key) {}

 private:
  void Released();

  mutable std::mutex m_mutex;
  Callback m_callback = nullptr;
  void* m_context = nullptr;
  bool m_running = false;
  bool m_released = false;
  bool m_inCallback = false;
  int64_t m_videoTime = 0;
  std::shared_ptr<DisplayLink> m_owner;  // the reference Release drops
};

}  // namespace standin::cv
