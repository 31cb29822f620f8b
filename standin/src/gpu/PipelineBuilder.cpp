/*
 * Turns a render pipeline descriptor into the data the rasteriser draws with, or into an error
 * text. Build runs three checks in a fixed order: functions, then formats, then vertex inputs, the
 * last of which also fills the fetch list. The first failure ends the work and its text is the one
 * reported. Only then are the function pointers, varying counts, blend state and formats copied
 * over, and a fast path chosen from the result. Reflect is separate: it validates nothing and only
 * lists the functions' arguments.
 */
#include "gpu/PipelineBuilder.h"

#include "gpu/PixelFormats.h"
#include "gpu/raster/FastPaths.h"
#include "standin/gpu/Function.h"

namespace standin::gpu::detail {

namespace {

// An enum can carry a number that names no enumerator, so the range is tested; this relies on
// OneMinusDestinationAlpha having the highest value. The unsigned cast makes a negative number
// large, so it fails too.
bool ValidBlendFactor(BlendFactor f) { return static_cast<uint32_t>(f) <= static_cast<uint32_t>(BlendFactor::OneMinusDestinationAlpha); }
bool ValidBlendOp(BlendOperation o) { return static_cast<uint32_t>(o) <= static_cast<uint32_t>(BlendOperation::Max); }

std::string FunctionLabel(const Function& f) { return "'" + f.Name() + "'"; }

}  // namespace

std::unique_ptr<PipelineData> PipelineBuilder::Build(const RenderPipelineDescriptor& desc, std::string* errOut) {
  std::string err;
  auto data = std::make_unique<PipelineData>();
  // The order matters: BuildFetch dereferences the vertex function, which CheckFunctions has by
  // then shown to be set.
  if (!CheckFunctions(desc, err) || !CheckFormats(desc, err) || !BuildFetch(desc, *data, err)) {
    if (errOut) *errOut = err.empty() ? "The pipeline descriptor is not valid." : err;
    return nullptr;
  }
  const auto& vdecl = desc.vertexFunction->Decl();
  data->vs = vdecl.vs;
  data->varyings = vdecl.varyingCount;
  if (desc.fragmentFunction) {
    const auto& fdecl = desc.fragmentFunction->Decl();
    data->fs = fdecl.fs;
    data->fragmentVaryings = fdecl.varyingCount;
    data->fast = fdecl.fastPath;
  }
  data->color = desc.color0;
  // Drops bits outside the four channels, so masks that differ only in those bits become equal.
  data->color.writeMask &= ColorWriteMask::All;
  data->depthFormat = desc.depthFormat;
  data->stencilFormat = desc.stencilFormat;
  data->label = desc.label;
  // Select reads the data built so far, so this comes after the functions, blend state and formats
  // are in place. When it finds no span loops, the kind is set back to None and drawing takes the
  // reference path.
  data->fastSpans = FastPaths::Select(*data);
  if (!data->fastSpans) data->fast.kind = shader::FastPathKind::None;
  return data;
}

bool PipelineBuilder::CheckFunctions(const RenderPipelineDescriptor& desc, std::string& err) {
  const auto& vf = desc.vertexFunction;
  if (!vf) {
    err = "No vertex function is set.";
    return false;
  }
  if (vf->Stage() != FunctionStage::Vertex || !vf->Decl().vs) {
    err = "Function " + FunctionLabel(*vf) + " is not a vertex function.";
    return false;
  }
  const int vs = vf->Decl().varyingCount;
  if (vs < 0 || vs > kMaxVaryings) {
    err = "Function " + FunctionLabel(*vf) + " writes more varyings than the rasteriser carries.";
    return false;
  }
  const auto& ff = desc.fragmentFunction;
  // A pipeline without a fragment function is valid; `fs` then stays null.
  if (!ff) return true;
  if (ff->Stage() != FunctionStage::Fragment || !ff->Decl().fs) {
    err = "Function " + FunctionLabel(*ff) + " is not a fragment function.";
    return false;
  }
  const int fs = ff->Decl().varyingCount;
  // The fragment function may read fewer varyings than are written, but not more: with 2 written,
  // reading 1 passes and reading 3 is refused.
  if (fs < 0 || fs > vs) {
    err = "Fragment function " + FunctionLabel(*ff) + " reads " + std::to_string(fs) + " varyings but vertex function " +
          FunctionLabel(*vf) + " writes " + std::to_string(vs) + ".";
    return false;
  }
  return true;
}

bool PipelineBuilder::CheckFormats(const RenderPipelineDescriptor& desc, std::string& err) {
  if (desc.sampleCount != 1) {
    err = "Sample count " + std::to_string(desc.sampleCount) + " is not supported.";
    return false;
  }
  const auto& c = desc.color0;
  // Invalid stands for no colour attachment and is accepted. The blend settings below are still
  // checked in that case.
  if (c.pixelFormat != PixelFormat::Invalid && !IsColorFormat(c.pixelFormat)) {
    err = "Colour attachment 0 has a pixel format that cannot be rendered to.";
    return false;
  }
  if (!ValidBlendFactor(c.srcRGB) || !ValidBlendFactor(c.dstRGB) || !ValidBlendFactor(c.srcA) ||
      !ValidBlendFactor(c.dstA) || !ValidBlendOp(c.rgbOp) || !ValidBlendOp(c.alphaOp)) {
    err = "Colour attachment 0 has an unknown blend factor or operation.";
    return false;
  }
  if (desc.depthFormat != PixelFormat::Invalid && !IsDepthFormat(desc.depthFormat)) {
    err = "The depth attachment pixel format is not a depth format.";
    return false;
  }
  if (desc.stencilFormat != PixelFormat::Invalid && !HasStencil(desc.stencilFormat)) {
    err = "The stencil attachment pixel format is not a stencil format.";
    return false;
  }
  // Depth32Float alone passes, and so does the combined format on either side alone. Depth32Float
  // together with a Depth32Float_Stencil8 stencil is refused, since both must name one format.
  if (desc.depthFormat != PixelFormat::Invalid && desc.stencilFormat != PixelFormat::Invalid &&
      desc.depthFormat != desc.stencilFormat) {
    err = "The depth and stencil attachment pixel formats must be the same combined format.";
    return false;
  }
  return true;
}

bool PipelineBuilder::BuildFetch(const RenderPipelineDescriptor& desc, PipelineData& data, std::string& err) {
  const auto& vf = *desc.vertexFunction;
  for (const auto& a : vf.Decl().attributes) {
    // An input the function declares but does not use needs no entry in the vertex descriptor.
    if (!a.active) continue;
    const std::string which = "Vertex attribute " + std::to_string(a.index) + " of function " + FunctionLabel(vf);
    // The index is checked here because it subscripts the descriptor's attribute array just below.
    if (a.index < 0 || a.index >= kMaxVertexAttributes || DataTypeComponents(a.type) == 0) {
      err = which + " has an index or data type the rasteriser does not support.";
      return false;
    }
    const auto& va = desc.vertexDescriptor.attributes[static_cast<size_t>(a.index)];
    if (va.format == VertexFormat::Invalid) {
      err = which + " is missing from the vertex descriptor.";
      return false;
    }
    // Only integer against float must agree; component counts may differ, so a Float2 format can
    // feed a Float4 input. The count stored for fetching is the format's.
    if (VertexFormatComponents(va.format) == 0 || VertexFormatIsInt(va.format) != DataTypeIsInt(a.type)) {
      err = which + " is given a vertex format that does not match its data type.";
      return false;
    }
    if (va.bufferIndex >= static_cast<uint32_t>(kMaxVertexBufferLayouts)) {
      err = which + " reads from a buffer index out of range.";
      return false;
    }
    const uint32_t stride = desc.vertexDescriptor.layouts[va.bufferIndex].stride;
    if (stride == 0 || stride % 4 != 0) {
      err = which + " reads from buffer layout " + std::to_string(va.bufferIndex) +
            ", whose stride is not a positive multiple of 4.";
      return false;
    }
    // The sum is taken in 64 bits: an offset of 4294967292 plus 16 bytes would wrap to 12 in 32
    // bits and seem to fit. A Float3 at offset 8 ends at byte 20, so it needs a stride of at least
    // 20.
    if (uint64_t{va.offset} + VertexFormatSize(va.format) > stride) {
      err = which + " does not fit inside the stride of buffer layout " + std::to_string(va.bufferIndex) + ".";
      return false;
    }
    data.fetch.push_back({a.index, va.offset, va.bufferIndex, stride, VertexFormatComponents(va.format),
                          VertexFormatIsInt(va.format)});
  }
  return true;
}

void PipelineBuilder::Reflect(const RenderPipelineDescriptor& desc, PipelineReflection& out) {
  // Clearing first lets a caller reuse `out`; a function that is not set leaves its list empty.
  out.vertexArguments.clear();
  out.fragmentArguments.clear();
  auto convert = [](const shader::FunctionDecl& d, std::vector<Argument>& args) {
    for (const auto& a : d.arguments) args.push_back({a.name, a.kind, a.index, a.active, a.arrayLength});
  };
  if (desc.vertexFunction) convert(desc.vertexFunction->Decl(), out.vertexArguments);
  if (desc.fragmentFunction) convert(desc.fragmentFunction->Decl(), out.fragmentArguments);
}

}  // namespace standin::gpu::detail
