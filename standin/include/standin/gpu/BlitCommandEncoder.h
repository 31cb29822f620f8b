#pragma once
// A blit encoder; its one operation, mipmap generation, runs at once.
namespace standin::gpu {

namespace detail {
struct PassKey;
}
class Texture;

class BlitCommandEncoder {
 public:
  explicit BlitCommandEncoder(const detail::PassKey&) {}

  // Fills levels 1 and up by a 2x2 box filter of the level above, under the texture's write lock.
  // Textures without mipmaps or of a depth format are left as they are.
  void GenerateMipmaps(Texture& texture);
  void EndEncoding() { m_ended = true; }

 private:
  bool m_ended = false;
};

}  // namespace standin::gpu
