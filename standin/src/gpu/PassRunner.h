#pragma once
// Runs a recorded render pass: its load actions, then its draws in order, each as it would have run when it was
// recorded. A pass into a layer's drawable whose work and inputs equal those that made the drawable's present
// texels (same key) is not run at all: the drawable already holds its result. Afterwards every attachment carries
// the content key of the work.
#include <cstdint>

namespace standin::gpu::detail {

struct EncoderState;
struct RecordedDraw;

class PassRunner {
 public:
  static void Run(EncoderState& pass);
  // Starts the pass's digest with the pass itself (at its start; the draws are added when it runs).
  static uint64_t Describe(EncoderState& pass);

 private:
  // Adds one draw to the pass's digest.
  static void Digest(EncoderState& pass, RecordedDraw& draw);
};

}  // namespace standin::gpu::detail
