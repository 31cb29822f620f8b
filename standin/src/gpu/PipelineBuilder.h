#pragma once
// Validates a render pipeline descriptor the way the client expects a GPU to (missing functions, inputs the
// vertex descriptor lacks, unsupported formats fail with a text) and builds the pipeline's data.
#include <memory>
#include <string>

#include "gpu/PipelineData.h"

namespace standin::gpu::detail {

class PipelineBuilder {
 public:
  // Null with *err set (when err is not null) when the descriptor is refused.
  static std::unique_ptr<PipelineData> Build(const RenderPipelineDescriptor& desc, std::string* err);
  static void Reflect(const RenderPipelineDescriptor& desc, PipelineReflection& out);

 private:
  static bool CheckFunctions(const RenderPipelineDescriptor& desc, std::string& err);
  static bool CheckFormats(const RenderPipelineDescriptor& desc, std::string& err);
  static bool BuildFetch(const RenderPipelineDescriptor& desc, PipelineData& data, std::string& err);
};

}  // namespace standin::gpu::detail
