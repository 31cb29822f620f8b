/*
 * Sets up textures, pipelines and passes for GPU tests, draws simple shapes, and checks the pixels
 * that come back. A test usually begins a pass, directly or through Canvas, draws with the
 * encoder, ends and commits, and then reads the target as RGBA bytes to compare with a golden PNG.
 * Shapes are given in pixels from the top left and turned into clip space here. The vertex
 * layouts, the vertex data and the pipeline's formats have to agree with each other and with the
 * pass.
 */
#include "support/GpuTestSupport.h"

#include <png.h>

#include <cstdlib>
#include <filesystem>

namespace gputest {

sg::Device& Dev() { return *sg::Device::CreateSystemDefault(); }

// Shader read is included so that a later pass can sample what was drawn.
std::shared_ptr<sg::Texture> NewTarget(sg::PixelFormat format, int w, int h) {
  auto d = sg::TextureDescriptor::Texture2D(format, w, h, false);
  d.usage = sg::TextureUsage::ShaderRead | sg::TextureUsage::RenderTarget;
  return Dev().NewTexture(d);
}

// One texture holds both depth and stencil, and BeginPass attaches it twice.
std::shared_ptr<sg::Texture> NewDepthStencil(int w, int h) {
  auto d = sg::TextureDescriptor::Texture2D(sg::PixelFormat::Depth32Float_Stencil8, w, h, false);
  d.usage = sg::TextureUsage::ShaderRead | sg::TextureUsage::RenderTarget;
  d.storage = sg::StorageMode::Private;
  return Dev().NewTexture(d);
}

std::shared_ptr<sg::Texture> NewTexture(sg::PixelFormat format, int w, int h, const std::vector<uint8_t>& bytes,
                                        int levels) {
  auto d = sg::TextureDescriptor::Texture2D(format, w, h, false);
  d.mipmapLevelCount = levels;
  auto t = Dev().NewTexture(d);
  if (t && !bytes.empty()) {
    // The pixel size follows from the data, so bytes must hold exactly one full image: 32 bytes
    // for 4 x 2 give 4 per pixel and rows of 16. Only level 0 is filled, whatever levels says.
    const size_t bpp = bytes.size() / (static_cast<size_t>(w) * h);
    t->ReplaceRegion(0, 0, w, h, 0, bytes.data(), static_cast<size_t>(w) * bpp);
  }
  return t;
}

std::shared_ptr<sg::SamplerState> NewSampler(sg::Filter filter, sg::Address address, sg::MipFilter mip) {
  sg::SamplerDescriptor d;
  d.min = d.mag = filter;
  d.mip = mip;
  d.sAddress = d.tAddress = address;
  return Dev().NewSamplerState(d);
}

sg::VertexDescriptor SpriteLayout() {
  sg::VertexDescriptor d;
  d.attributes[0] = {sg::VertexFormat::Float3, 0, 0};
  d.attributes[1] = {sg::VertexFormat::Float4, 12, 0};
  d.attributes[2] = {sg::VertexFormat::Float2, 28, 0};
  // The attributes take 12 + 16 + 8 = 36 bytes. The other 4 are the last float of SpriteVertex,
  // which the draw helpers set to 0.
  d.layouts[0].stride = 40;
  return d;
}

// Has the same stride as SpriteLayout but a four-float position, which moves colour and uv by 4
// bytes, so the two layouts can't share vertex data.
sg::VertexDescriptor ClipLayout() {
  sg::VertexDescriptor d;
  d.attributes[0] = {sg::VertexFormat::Float4, 0, 0};
  d.attributes[1] = {sg::VertexFormat::Float4, 16, 0};
  d.attributes[2] = {sg::VertexFormat::Float2, 32, 0};
  d.layouts[0].stride = 40;
  return d;
}

sg::ColorAttachmentDescriptor ColourAttachment(sg::PixelFormat format, Blend blend) {
  using F = sg::BlendFactor;
  sg::ColorAttachmentDescriptor c;
  c.pixelFormat = format;
  // Off and Disable use the same factors, and both replace the target. They differ in that Disable
  // keeps the blending stage switched on.
  c.blendingEnabled = blend != Blend::Off;
  // Alpha gets the same factors as colour. With NonPremultiplied, alpha 0.5 over 1 gives 0.5 * 0.5
  // + 1 * 0.5 = 0.75.
  auto set = [&](F s, F d) {
    c.srcRGB = c.srcA = s;
    c.dstRGB = c.dstA = d;
  };
  switch (blend) {
    case Blend::Off:
    case Blend::Disable: set(F::One, F::Zero); break;
    case Blend::Premultiplied: set(F::One, F::OneMinusSourceAlpha); break;
    case Blend::NonPremultiplied: set(F::SourceAlpha, F::OneMinusSourceAlpha); break;
    case Blend::Additive: set(F::SourceAlpha, F::One); break;
  }
  return c;
}

std::shared_ptr<sg::RenderPipelineState> NewPipeline(const PipelineSetup& setup, std::string* err) {
  auto lib = TestLibrary();
  sg::RenderPipelineDescriptor d;
  d.vertexFunction = lib->NewFunction(setup.vs);
  // An empty name makes a pipeline without a fragment stage, for drawing that writes only depth or
  // stencil.
  d.fragmentFunction = setup.fs.empty() ? nullptr : lib->NewFunction(setup.fs);
  d.vertexDescriptor = setup.layout;
  d.color0 = setup.color;
  d.depthFormat = d.stencilFormat = setup.depthStencil;
  d.label = setup.vs + "/" + setup.fs;
  return Dev().NewRenderPipelineState(d, err);
}

Pass BeginPass(const std::shared_ptr<sg::Texture>& target, std::array<double, 4> clear,
               const std::shared_ptr<sg::Texture>& depthStencil, bool load) {
  Pass p;
  p.commands = Dev().NewCommandQueue()->NewCommandBuffer();
  sg::RenderPassDescriptor pass;
  // load keeps the old colour only; depth and stencil are cleared to 1 and 0 either way.
  pass.color0 = {target, load ? sg::LoadAction::Load : sg::LoadAction::Clear, sg::StoreAction::Store, clear};
  if (depthStencil) {
    pass.depth = {depthStencil, sg::LoadAction::Clear, sg::StoreAction::Store, 1.0};
    pass.stencil = {depthStencil, sg::LoadAction::Clear, sg::StoreAction::Store, 0};
  }
  p.encoder = p.commands->RenderCommandEncoder(pass);
  return p;
}

std::vector<SpriteVertex> QuadVertices(const Quad& q, int w, int h) {
  // Maps 0..w to -1..1: x 50 of 200 becomes -0.5. ny also flips the axis, since pixel rows grow
  // downwards and clip y upwards: y 25 of 100 becomes 0.5.
  auto nx = [w](float x) { return x / static_cast<float>(w) * 2.0f - 1.0f; };
  auto ny = [h](float y) { return 1.0f - y / static_cast<float>(h) * 2.0f; };
  const auto& c = q.colour;
  const auto& uv = q.uvRect;
  return {
      {nx(q.x0), ny(q.y1), q.z, c[0], c[1], c[2], c[3], uv[0], uv[3], 0},  // bottom-left
      {nx(q.x1), ny(q.y1), q.z, c[0], c[1], c[2], c[3], uv[2], uv[3], 0},  // bottom-right
      {nx(q.x0), ny(q.y0), q.z, c[0], c[1], c[2], c[3], uv[0], uv[1], 0},  // top-left
      {nx(q.x1), ny(q.y0), q.z, c[0], c[1], c[2], c[3], uv[2], uv[1], 0},  // top-right
  };
}

void DrawQuads(sg::RenderCommandEncoder& enc, const std::vector<Quad>& quads, int w, int h) {
  std::vector<SpriteVertex> vertices;
  std::vector<uint16_t> indices;
  for (const auto& q : quads) {
    // Indices are 16 bits wide and each quad takes four vertices, so one call can address at most
    // 16,384 quads.
    const auto base = static_cast<uint16_t>(vertices.size());
    for (const auto& v : QuadVertices(q, w, h)) vertices.push_back(v);
    // The two triangles share the edge from bottom right to top left and wind the same way, so
    // culling treats them alike.
    for (uint16_t i : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<uint16_t>(base + i));
  }
  auto vb = Dev().NewBuffer(vertices.data(), vertices.size() * sizeof(SpriteVertex), 0);
  auto ib = Dev().NewBuffer(indices.data(), indices.size() * 2, 0);
  enc.SetVertexBuffer(vb, 0, 0);
  enc.DrawIndexedPrimitives(sg::Primitive::Triangle, static_cast<uint32_t>(indices.size()), sg::IndexType::U16, *ib, 0);
}

void DrawTriangles(sg::RenderCommandEncoder& enc, const std::vector<std::array<float, 2>>& points, int w, int h,
                   std::array<float, 4> colour, sg::Primitive primitive) {
  std::vector<SpriteVertex> v;
  for (const auto& p : points) {
    v.push_back({p[0] / w * 2.0f - 1.0f, 1.0f - p[1] / h * 2.0f, 0, colour[0], colour[1], colour[2], colour[3], 0,
                 0, 0});
  }
  enc.SetVertexBytes(v.data(), v.size() * sizeof(SpriteVertex), 0);
  enc.DrawPrimitives(primitive, 0, static_cast<uint32_t>(v.size()));
}

namespace {
// Spreads a stored pixel over four RGBA bytes: a lone red gets full alpha, a lone alpha gets
// black. The default case reads four bytes, so it needs a format at least that wide.
void ToLogical(sg::PixelFormat f, const uint8_t* p, uint8_t* out) {
  switch (f) {
    case sg::PixelFormat::BGRA8Unorm: out[0] = p[2], out[1] = p[1], out[2] = p[0], out[3] = p[3]; break;
    case sg::PixelFormat::R8Unorm: out[0] = p[0], out[1] = 0, out[2] = 0, out[3] = 255; break;
    case sg::PixelFormat::A8Unorm: out[0] = 0, out[1] = 0, out[2] = 0, out[3] = p[0]; break;
    default: out[0] = p[0], out[1] = p[1], out[2] = p[2], out[3] = p[3]; break;
  }
}
}  // namespace

// Converts the whole texture for one pixel, so a test that needs many should call LogicalRgba
// once. x and y must lie inside the texture.
Rgba PixelAt(const sg::Texture& t, int x, int y) {
  const auto px = LogicalRgba(t);
  const uint8_t* p = px.data() + (static_cast<size_t>(y) * t.Width() + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

std::vector<uint8_t> LogicalRgba(const sg::Texture& t) {
  const auto px = t.CopyPixels(0);
  const size_t n = static_cast<size_t>(t.Width()) * t.Height();
  // An empty readback gives an empty result, before the pixel size is worked out from it.
  if (px.empty()) return {};
  const size_t bpp = px.size() / n;
  std::vector<uint8_t> out(n * 4);
  for (size_t i = 0; i < n; ++i) ToLogical(t.Format(), px.data() + i * bpp, out.data() + i * 4);
  return out;
}

int MaxChannelDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // 256 is more than two bytes can differ by, so a size mismatch fails any tolerance up to 255.
  if (a.size() != b.size()) return 256;
  int m = 0;
  for (size_t i = 0; i < a.size(); ++i) m = std::max(m, std::abs(int{a[i]} - int{b[i]}));
  return m;
}

std::vector<uint8_t> NoiseImage(int w, int h, uint32_t seed, bool varyAlpha) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  // The same seed gives the same image. Xorshift can't leave a state of 0, and adding 1 makes seed
  // 0 start at 1.
  uint32_t s = seed * 2654435761u + 1;
  for (size_t i = 0; i < px.size(); ++i) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    px[i] = static_cast<uint8_t>(s >> 24);
    // The generator has already stepped for this byte, so the colours are the same with and
    // without varying alpha.
    if (i % 4 == 3 && !varyAlpha) px[i] = 255;
  }
  return px;
}

bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&img, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

bool ReadPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  // Set between the two read calls, this makes libpng convert whatever the file holds to RGBA.
  // PNG_IMAGE_SIZE depends on it too, so the buffer is sized afterwards.
  img.format = PNG_FORMAT_RGBA;
  w = static_cast<int>(img.width);
  h = static_cast<int>(img.height);
  rgba.assign(PNG_IMAGE_SIZE(img), 0);
  if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  return true;
}

::testing::AssertionResult MatchesGolden(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba,
                                         int tol) {
  const std::string path = std::string(KTV_TEST_DATA_DIR) + "/gpu/" + name + ".png";
  // Setting the variable to any value rewrites the golden and passes without comparing.
  if (std::getenv("STANDIN_UPDATE_GOLDENS")) {
    if (!WritePng(path, w, h, rgba)) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess() << "updated " << path;
  }
  int gw = 0, gh = 0;
  std::vector<uint8_t> golden;
  if (!ReadPng(path, gw, gh, golden)) return ::testing::AssertionFailure() << "cannot read " << path;
  // The sides are compared first, because 4 x 2 and 2 x 4 images have equally many bytes.
  const int diff = gw == w && gh == h ? MaxChannelDiff(golden, rgba) : 256;
  if (diff <= tol) return ::testing::AssertionSuccess();
  const auto actual = std::filesystem::temp_directory_path() / (name + ".actual.png");
  WritePng(actual.string(), w, h, rgba);
  return ::testing::AssertionFailure() << name << ": differs from its golden by " << diff << " (tolerance " << tol
                                       << "); actual image written to " << actual.string();
}

}  // namespace gputest

namespace gputest {

// Without depthStencil the depth texture is null, and BeginPass then attaches colour only.
Canvas::Canvas(int w_, int h_, sg::PixelFormat format, bool depthStencil)
    : w(w_), h(h_), target(NewTarget(format, w_, h_)), depth(depthStencil ? NewDepthStencil(w_, h_) : nullptr) {}

// Starts a new pass in place of the previous one, so End has to come first or the earlier drawing
// is never committed.
sg::RenderCommandEncoder& Canvas::Begin(std::array<double, 4> clear, bool load) {
  pass = BeginPass(target, clear, depth, load);
  return *pass.encoder;
}

void Canvas::End() {
  // Encoding has to be finished before the command buffer is committed.
  pass.encoder->EndEncoding();
  pass.commands->Commit();
}

std::vector<std::pair<int, int>> Canvas::Covered() const {
  std::vector<std::pair<int, int>> out;
  const auto px = Pixels();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Looks at the first byte of each pixel only, so a shape needs a non-zero value there and
      // the clear colour a zero. The result runs row by row from the top.
      if (px[(static_cast<size_t>(y) * w + x) * 4] != 0) out.emplace_back(x, y);
    }
  }
  return out;
}

}  // namespace gputest
