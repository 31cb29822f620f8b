#pragma once
// What a render pipeline state holds, in the form the rasteriser uses it.
#include <string>
#include <vector>

#include "standin/gpu/Descriptors.h"
#include "standin/shader.h"

namespace standin::gpu::detail {

struct FastSpanSet;

// One vertex input to fetch: where it comes from and how many components it has.
struct AttributeFetch {
  int index = 0;
  uint32_t offset = 0;
  uint32_t bufferIndex = 0;
  uint32_t stride = 0;
  int components = 0;
  bool isInt = false;
};

struct PipelineData {
  shader::VertexFn vs = nullptr;
  shader::FragmentFn fs = nullptr;  // null: depth and stencil only
  std::vector<AttributeFetch> fetch;
  int varyings = 0;          // written by the vertex function
  int fragmentVaryings = 0;  // read by the fragment function
  ColorAttachmentDescriptor color;
  PixelFormat depthFormat = PixelFormat::Invalid;
  PixelFormat stencilFormat = PixelFormat::Invalid;
  std::string label;
  shader::FastPathDecl fast;              // kind None: always the reference path
  const FastSpanSet* fastSpans = nullptr;  // the span loops for this pipeline's blend, when fast.kind != None
};

}  // namespace standin::gpu::detail
