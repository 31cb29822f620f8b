#pragma once
// A validated, immutable render pipeline: the two functions, the vertex fetch plan, the colour attachment's
// blending and the attachment formats, plus the specialised span loop chosen for it when one applies.
#include <memory>
#include <string>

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

 private:
  std::unique_ptr<detail::PipelineData> m_data;
};

// Process-wide switch for tests that diff the specialised span loops against the per-pixel reference path:
// pipelines created while it is off never use a fast path. On by default.
void SetFastPathsEnabled(bool enabled);
bool FastPathsEnabled();

}  // namespace standin::gpu
