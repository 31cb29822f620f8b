#include "standin/gpu/Device.h"

#include <new>
#include <string_view>

#include "gpu/PassKey.h"
#include "gpu/PipelineBuilder.h"
#include "gpu/PixelFormats.h"
#include "gpu/ShaderRegistry.h"
#include "standin/gpu/Buffer.h"
#include "standin/gpu/CommandQueue.h"
#include "standin/gpu/DepthStencilState.h"
#include "standin/gpu/Library.h"
#include "standin/gpu/RenderPipelineState.h"
#include "standin/gpu/SamplerState.h"
#include "standin/gpu/Texture.h"

namespace standin::gpu {

namespace {

constexpr uint32_t kFeatureSetFamily1V1 = 10000;

// The cast to unsigned turns a negative value into a huge one, so a single bound covers both ends.
// It holds only while Always is the highest value.
bool ValidCompare(CompareFunction f) { return static_cast<uint32_t>(f) <= static_cast<uint32_t>(CompareFunction::Always); }
bool ValidStencilOp(StencilOp o) { return static_cast<uint32_t>(o) <= static_cast<uint32_t>(StencilOp::DecrementWrap); }
// A face without a stencil descriptor is valid.
bool ValidStencil(const std::optional<StencilDescriptor>& s) {
  return !s || (ValidCompare(s->compare) && ValidStencilOp(s->stencilFail) && ValidStencilOp(s->depthFail) &&
                ValidStencilOp(s->pass));
}

bool ValidTextureDescriptor(const TextureDescriptor& d) {
  if (!detail::IsColorFormat(d.format) && !detail::IsDepthFormat(d.format)) return false;
  // The size is checked before the level count below is derived from it.
  if (d.width < 1 || d.height < 1 || d.width > kMaxTextureSize || d.height > kMaxTextureSize) return false;
  if (static_cast<uint32_t>(d.storage) > static_cast<uint32_t>(StorageMode::Private)) return false;
  // The longest chain allowed is the one Texture2D itself gives a mipmapped texture of this size,
  // so helper and check cannot disagree.
  const int full = TextureDescriptor::Texture2D(d.format, d.width, d.height, true).mipmapLevelCount;
  if (d.mipmapLevelCount < 1 || d.mipmapLevelCount > full) return false;
  // Depth textures have exactly one level; GenerateMipmaps fills color formats only.
  return !detail::IsDepthFormat(d.format) || d.mipmapLevelCount == 1;
}

}  // namespace

Device::Device(const detail::PassKey&) : m_name("CPU rasterizer") {}

std::vector<std::shared_ptr<Device>> Device::CopyAllDevices() { return {CreateSystemDefault()}; }

std::shared_ptr<Device> Device::CreateSystemDefault() {
  // A local static is initialized once even when threads race here, and its reference keeps the
  // device alive until the program exits.
  static const std::shared_ptr<Device> device = std::make_shared<Device>(detail::PassKey{});
  return device;
}

bool Device::SupportsFeatureSet(uint32_t featureSet) const { return featureSet == kFeatureSetFamily1V1; }

std::shared_ptr<Library> Device::NewDefaultLibrary() const {
  auto functions = detail::ShaderRegistry::Instance().Snapshot("default");
  if (!functions) return nullptr;
  return std::make_shared<Library>(detail::PassKey{}, "default", std::move(*functions));
}

// The data holds no shader code, only a prefix and the id of a registered library: the prefix
// followed by "abc" looks up "abc". `err` may be null and is written only on failure.
std::shared_ptr<Library> Device::NewLibraryWithData(const void* bytes, size_t size, std::string* err) const {
  auto fail = [&](std::string text) -> std::shared_ptr<Library> {
    if (err) *err = std::move(text);
    return nullptr;
  };
  if (!bytes || size == 0) return fail("The library data is empty.");
  std::string_view text(static_cast<const char*>(bytes), size);
  // Exactly one closing NUL is dropped, so a C string passed with its terminator gives the same id
  // as one without.
  if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  constexpr auto prefix = detail::ShaderRegistry::kBlobPrefix;
  if (text.substr(0, prefix.size()) != prefix) return fail("The library data is not a library of this device.");
  std::string id(text.substr(prefix.size()));
  auto functions = detail::ShaderRegistry::Instance().Snapshot(id);
  if (!functions) return fail("No library is registered under the id '" + id + "'.");
  return std::make_shared<Library>(detail::PassKey{}, std::move(id), std::move(*functions));
}

std::shared_ptr<CommandQueue> Device::NewCommandQueue() const {
  return std::make_shared<CommandQueue>(detail::PassKey{});
}

std::shared_ptr<Texture> Device::NewTexture(const TextureDescriptor& desc) const {
  if (!ValidTextureDescriptor(desc)) return nullptr;
  // Running out of memory is reported like a bad descriptor, with null.
  try {
    return std::make_shared<Texture>(detail::PassKey{}, desc);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::shared_ptr<Buffer> Device::NewBuffer(const void* bytes, size_t length, uint32_t options) const {
  // Checked before anything is allocated. Null `bytes` is allowed and gives a zeroed buffer;
  // otherwise `length` bytes must be readable there.
  if (length == 0 || length > kMaxBufferLength) return nullptr;
  try {
    return std::make_shared<Buffer>(detail::PassKey{}, bytes, length, options);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::shared_ptr<RenderPipelineState> Device::NewRenderPipelineState(const RenderPipelineDescriptor& desc,
                                                                    std::string* err) const {
  return NewRenderPipelineState(desc, PipelineOption::None, nullptr, err);
}

std::shared_ptr<RenderPipelineState> Device::NewRenderPipelineState(const RenderPipelineDescriptor& desc,
                                                                    uint32_t options, PipelineReflection* out,
                                                                    std::string* err) const {
  auto data = detail::PipelineBuilder::Build(desc, err);
  if (!data) return nullptr;
  // Reflection is written only after a successful build, and only if the ArgumentInfo bit is set;
  // otherwise `*out` keeps what it held.
  if (out && (options & PipelineOption::ArgumentInfo)) detail::PipelineBuilder::Reflect(desc, *out);
  return std::make_shared<RenderPipelineState>(detail::PassKey{}, std::move(data));
}

std::shared_ptr<DepthStencilState> Device::NewDepthStencilState(const DepthStencilDescriptor& desc) const {
  if (!ValidCompare(desc.depthCompare) || !ValidStencil(desc.front) || !ValidStencil(desc.back)) return nullptr;
  return std::make_shared<DepthStencilState>(detail::PassKey{}, desc);
}

std::shared_ptr<SamplerState> Device::NewSamplerState(const SamplerDescriptor& desc) const {
  // The bounds are literal numbers: `mip` takes 0 to 2, the others 0 or 1. An enum that gains a
  // value needs its bound raised here, or the new value is refused.
  auto ok = [](uint32_t v, uint32_t max) { return v <= max; };
  if (!ok(static_cast<uint32_t>(desc.min), 1) || !ok(static_cast<uint32_t>(desc.mag), 1) ||
      !ok(static_cast<uint32_t>(desc.mip), 2) || !ok(static_cast<uint32_t>(desc.sAddress), 1) ||
      !ok(static_cast<uint32_t>(desc.tAddress), 1)) {
    return nullptr;
  }
  return std::make_shared<SamplerState>(detail::PassKey{}, desc);
}

}  // namespace standin::gpu
