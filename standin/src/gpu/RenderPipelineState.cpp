#include "standin/gpu/RenderPipelineState.h"

#include <atomic>

#include "gpu/PipelineData.h"

namespace standin::gpu {

namespace {
std::atomic<bool> g_fastPathsEnabled{true};
}

RenderPipelineState::RenderPipelineState(const detail::PassKey&, std::unique_ptr<detail::PipelineData> data)
    : m_data(std::move(data)) {}

RenderPipelineState::~RenderPipelineState() = default;

const std::string& RenderPipelineState::Label() const { return m_data->label; }

shader::FastPathKind RenderPipelineState::FastPath() const { return m_data->fast.kind; }

void SetFastPathsEnabled(bool enabled) { g_fastPathsEnabled.store(enabled); }

bool FastPathsEnabled() { return g_fastPathsEnabled.load(); }

}  // namespace standin::gpu
