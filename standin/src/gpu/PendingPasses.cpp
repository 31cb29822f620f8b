/*
 * Keeps each thread's unrun passes in a list and runs the front of it on demand. That front part
 * is cut out under the mutex and run after the lock is released, because RunEach can put a still
 * open pass back through Add, which takes the same mutex. The `claimed` flag stops a pass from
 * being run again once it has been taken.
 */
#include "gpu/PendingPasses.h"

#include <algorithm>

#include "gpu/EncoderState.h"
#include "gpu/PassRunner.h"

namespace standin::gpu::detail {

std::shared_ptr<PendingPasses> PendingPasses::Current() {
  thread_local const std::shared_ptr<PendingPasses> list = std::make_shared<PendingPasses>();
  return list;
}

void PendingPasses::Add(EncoderState* pass) {
  std::lock_guard lock(m_mutex);
  m_passes.push_back(pass);
}

// The caller holds m_mutex, and `last` must be a valid index: with last = 1 the first two passes
// leave the list, oldest first.
std::vector<EncoderState*> PendingPasses::TakeThrough(size_t last) {
  std::vector<EncoderState*> out(m_passes.begin(), m_passes.begin() + static_cast<std::ptrdiff_t>(last + 1));
  m_passes.erase(m_passes.begin(), m_passes.begin() + static_cast<std::ptrdiff_t>(last + 1));
  return out;
}

void PendingPasses::RunEach(const std::vector<EncoderState*>& passes) {
  for (EncoderState* p : passes) {
    if (p->claimed.exchange(true)) continue;
    PassRunner::Run(*p);
    // An encoder still open goes on recording: what it records next runs after what just ran.
    if (!p->ended && p->owner) {
      p->claimed.store(false);
      p->owner->Add(p);
    }
  }
}

void PendingPasses::RunThrough(EncoderState& pass) {
  if (pass.claimed.load()) return;
  std::vector<EncoderState*> run;
  if (pass.owner) {
    std::lock_guard lock(pass.owner->m_mutex);
    auto& v = pass.owner->m_passes;
    if (auto it = std::find(v.begin(), v.end(), &pass); it != v.end()) {
      run = pass.owner->TakeThrough(static_cast<size_t>(it - v.begin()));
    }
  }
  // A pass without an owner, or no longer in its list, runs alone.
  if (run.empty() || run.back() != &pass) run.push_back(&pass);
  RunEach(run);
}

void PendingPasses::RunFor(const Texture* texture) {
  const auto& self = Current();
  std::vector<EncoderState*> run;
  {
    std::lock_guard lock(self->m_mutex);
    auto& v = self->m_passes;
    // Searching from the back finds the latest user; everything older goes with it, so order is
    // kept.
    for (size_t i = v.size(); i-- > 0;) {
      const auto& used = v[i]->used;
      if (std::find(used.begin(), used.end(), texture) != used.end()) {
        run = self->TakeThrough(i);
        break;
      }
    }
  }
  RunEach(run);
}

}  // namespace standin::gpu::detail
