#pragma once
// The one GPU device of the process, a CPU rasteriser. It makes libraries, queues, resources and states; every
// operation is safe to call from several threads at once (loader threads create textures while render threads draw).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "standin/gpu/Descriptors.h"

namespace standin::gpu {

namespace detail {
struct PassKey;
}
class Buffer;
class CommandQueue;
class DepthStencilState;
class Library;
class RenderPipelineState;
class SamplerState;
class Texture;

class Device {
 public:
  explicit Device(const detail::PassKey&);

  // Every device of the system: the one CPU device.
  static std::vector<std::shared_ptr<Device>> CopyAllDevices();
  // The system default device (the same object on every call).
  static std::shared_ptr<Device> CreateSystemDefault();

  const std::string& Name() const { return m_name; }
  // True for feature set 10000, the one this device implements.
  bool SupportsFeatureSet(uint32_t featureSet) const;

  // The main bundle's default library: the library registered under the id "default", if any.
  std::shared_ptr<Library> NewDefaultLibrary() const;
  // Resolves a blob from shader::BlobFor; null with an error text for anything else.
  std::shared_ptr<Library> NewLibraryWithData(const void* bytes, size_t size, std::string* err) const;

  std::shared_ptr<CommandQueue> NewCommandQueue() const;

  // Null for an unknown format, a zero size, a side above kMaxTextureSize, a bad level count or no memory.
  std::shared_ptr<Texture> NewTexture(const TextureDescriptor& desc) const;
  // Null for length 0, a length above kMaxBufferLength or no memory. bytes may be null (zero contents).
  std::shared_ptr<Buffer> NewBuffer(const void* bytes, size_t length, uint32_t options) const;

  // Null with an error text when a function is missing or of the wrong stage, when the vertex descriptor lacks an
  // input the vertex function reads (or gives it a format of the wrong kind or outside its stride), or when a
  // format or the sample count is unsupported.
  std::shared_ptr<RenderPipelineState> NewRenderPipelineState(const RenderPipelineDescriptor& desc,
                                                              std::string* err) const;
  // The same, also filling the reflection (with PipelineOption::ArgumentInfo) from the functions' arguments.
  std::shared_ptr<RenderPipelineState> NewRenderPipelineState(const RenderPipelineDescriptor& desc, uint32_t options,
                                                              PipelineReflection* out, std::string* err) const;

  // Null for values outside the enumerations.
  std::shared_ptr<DepthStencilState> NewDepthStencilState(const DepthStencilDescriptor& desc) const;
  std::shared_ptr<SamplerState> NewSamplerState(const SamplerDescriptor& desc) const;

 private:
  std::string m_name;
};

}  // namespace standin::gpu
