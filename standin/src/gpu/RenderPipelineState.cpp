/*
 * Gives read-only access to a pipeline's data and holds two process-wide atomic settings, one for
 * fast paths and one capping the span instruction set. Setting the cap only stores it;
 * ActiveSpanIsa combines it with the CPU's own best on each call.
 */
#include "standin/gpu/RenderPipelineState.h"

#include <algorithm>
#include <atomic>

#include "gpu/PipelineData.h"

namespace standin::gpu {

namespace {
std::atomic<bool> g_fastPathsEnabled{true};
std::atomic<SpanIsa> g_maxSpanIsa{SpanIsa::Avx512};
}  // namespace

RenderPipelineState::RenderPipelineState(const detail::PassKey&, std::unique_ptr<detail::PipelineData> data)
    : m_data(std::move(data)) {}

RenderPipelineState::~RenderPipelineState() = default;

const std::string& RenderPipelineState::Label() const { return m_data->label; }

shader::FastPathKind RenderPipelineState::FastPath() const { return m_data->fast.kind; }

void SetFastPathsEnabled(bool enabled) { g_fastPathsEnabled.store(enabled); }

bool FastPathsEnabled() { return g_fastPathsEnabled.load(); }

void SetMaxSpanIsa(SpanIsa isa) { g_maxSpanIsa.store(isa); }

SpanIsa BestSpanIsa() {
#if defined(__x86_64__) || defined(__i386__)
  // Probed once, at the first call, and kept for the process.
  static const bool avx512 = __builtin_cpu_supports("avx512bw");
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx512) return SpanIsa::Avx512;
  if (avx2) return SpanIsa::Avx2;
#endif
#if defined(__SSE2__)
  return SpanIsa::Sse2;
#else
  return SpanIsa::Scalar;
#endif
}

namespace detail {
// The smaller enumerator wins, so a cap of Avx512 on an AVX2 machine yields Avx2. This relies on
// SpanIsa being declared from least to most capable.
SpanIsa ActiveSpanIsa() { return std::min(g_maxSpanIsa.load(), BestSpanIsa()); }
}  // namespace detail

}  // namespace standin::gpu
