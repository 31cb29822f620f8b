#pragma once
// Runs a recorded render pass: its load actions, then its draws in order, each as it would have run when it was
// recorded. A pass into a layer's drawable whose work and inputs equal those that made the drawable's present
// texels (same key) is not run at all: the drawable already holds its result; one that holds a frame differing in a
// few draws has only the rows of those draws drawn again. Afterwards every attachment carries the content key of the
// work.
#include <cstdint>
#include <vector>

namespace standin::gpu::detail {

struct EncoderState;
struct RecordedDraw;

class PassRunner {
 public:
  static void Run(EncoderState& pass);
  // Starts the pass's digest with the pass itself (at its start; the draws are added when it runs).
  static uint64_t Describe(EncoderState& pass);

 private:
  // Adds one draw to the pass's digest; the draw's own digest.
  static uint64_t Digest(EncoderState& pass, RecordedDraw& draw, uint64_t sampledKeys);
  // Adds every draw to the pass's digest; their digests, in order.
  static std::vector<uint64_t> DigestDraws(EncoderState& pass);
  // Rasterises the pass, in part when the colour attachment holds a frame that differs from it in a few draws;
  // keeps the record of its draws with the texels when `redrawable`.
  static void Rasterise(EncoderState& pass, const std::vector<uint64_t>& digests, uint64_t key, bool redrawable);
};

}  // namespace standin::gpu::detail
