#pragma once
// A validated, immutable render pipeline: the two functions, the vertex fetch plan, the colour attachment's
// blending and the attachment formats, plus the specialised span loop chosen for it when one applies.
#include <memory>
#include <string>

#include "standin/gpu/ObjectSerial.h"
#include "standin/shader.h"

namespace standin::gpu {

namespace detail {
struct PassKey;
struct PipelineData;
}  // namespace detail

class RenderPipelineState {
 public:
  RenderPipelineState(const detail::PassKey&, std::unique_ptr<detail::PipelineData> data);
  ~RenderPipelineState();

  const std::string& Label() const;
  // The specialised pixel path this pipeline uses where a draw allows it; None when it always shades per pixel.
  shader::FastPathKind FastPath() const;
  const detail::PipelineData& Data() const { return *m_data; }
  uint64_t Serial() const { return m_serial; }

 private:
  std::unique_ptr<detail::PipelineData> m_data;
  uint64_t m_serial = detail::NextObjectSerial();
};

// Process-wide switches for tests and benchmarks that diff the specialised span loops against the per-pixel
// reference path, read when a pipeline is created: with fast paths off a pipeline always shades per pixel (on by
// default); the instruction-set cap limits the span loops to plain C++, SSE2, AVX2 or AVX-512BW (by default the
// best this CPU has; a cap above what the CPU has gives the CPU's best).
void SetFastPathsEnabled(bool enabled);
bool FastPathsEnabled();

enum class SpanIsa { Scalar, Sse2, Avx2, Avx512 };
void SetMaxSpanIsa(SpanIsa isa);
SpanIsa BestSpanIsa();

}  // namespace standin::gpu
