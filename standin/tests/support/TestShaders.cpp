/*
 * Plain C++ functions stand in for shaders here: each is wrapped in a declaration, the set is
 * registered under one library id, and a library is then loaded from that id's blob. Vertex
 * functions turn attributes into a position and varyings; fragment functions read those varyings
 * by index, so both sides must agree on colour in v[0..3] and uv in v[4..5]. Registration runs
 * once per process, and loading triggers it.
 */
#include "support/TestShaders.h"

#include <mutex>

#include <glm/mat4x4.hpp>

namespace gputest {

namespace sg = standin::gpu;
namespace sh = standin::shader;

namespace {

// The slots are fixed: attribute 1 fills the colour varyings and attribute 2 the uv ones. Moving
// either means changing the fragment functions too.
void PassVaryings(const sh::VertexIn& in, sh::VertexOut& out) {
  for (int i = 0; i < 4; ++i) out.v[i] = in.attr[1][i];
  out.v[4] = in.attr[2].x;
  out.v[5] = in.attr[2].y;
}

void SpriteVertexFn(const sh::VertexIn& in, const sh::Bindings&, sh::VertexOut& out) {
  out.position = {in.attr[0].x, in.attr[0].y, in.attr[0].z, 1.0f};
  PassVaryings(in, out);
}

void ClipVertexFn(const sh::VertexIn& in, const sh::Bindings&, sh::VertexOut& out) {
  out.position = in.attr[0];
  PassVaryings(in, out);
}

// With no buffer at index 1 the position passes through untransformed, as in the sprite function.
void MatrixVertexFn(const sh::VertexIn& in, const sh::Bindings& b, sh::VertexOut& out) {
  const glm::mat4* m = b.Uniforms<glm::mat4>(1);
  const glm::vec4 p{in.attr[0].x, in.attr[0].y, in.attr[0].z, 1.0f};
  out.position = m ? *m * p : p;
  PassVaryings(in, out);
}

// Reads the integer view of attribute 3 and scales it: 255 becomes 1.0 and 51 becomes 0.2. The uv
// varyings are not written.
void IntVertexFn(const sh::VertexIn& in, const sh::Bindings&, sh::VertexOut& out) {
  out.position = {in.attr[0].x, in.attr[0].y, in.attr[0].z, 1.0f};
  for (int i = 0; i < 4; ++i) out.v[i] = static_cast<float>(in.iattr[3][i]) / 255.0f;
}

glm::vec4 Colour(const sh::FragmentIn& in) { return {in.v[0], in.v[1], in.v[2], in.v[3]}; }

bool ColourFn(const sh::FragmentIn& in, const sh::Bindings&, glm::vec4& out) {
  out = Colour(in);
  return true;
}

// The uv gradients are handed to Sample with the coordinates, since the function itself is given
// just one pixel.
bool SpriteFn(const sh::FragmentIn& in, const sh::Bindings& b, glm::vec4& out) {
  out = sh::Sample(b.tex[0], b.smp[0], {in.v[4], in.v[5]}, {in.dvdx[4], in.dvdx[5]}, {in.dvdy[4], in.dvdy[5]}) *
        Colour(in);
  return true;
}

// Returning false drops the pixel. An alpha of exactly 0.5 is kept.
bool DiscardFn(const sh::FragmentIn& in, const sh::Bindings&, glm::vec4& out) {
  out = Colour(in);
  return out.a >= 0.5f;
}

bool UvFn(const sh::FragmentIn& in, const sh::Bindings&, glm::vec4& out) {
  out = {in.v[4], in.v[5], 0.0f, 1.0f};
  return true;
}

// The factor brings small gradients into a visible range: uv running 0 to 1 over 16 pixels changes
// by 1/16 a pixel and gives 1.0.
bool DerivativeFn(const sh::FragmentIn& in, const sh::Bindings&, glm::vec4& out) {
  out = {in.dvdx[4] * 16.0f, in.dvdy[5] * 16.0f, 0.0f, 1.0f};
  return true;
}

bool FacingFn(const sh::FragmentIn& in, const sh::Bindings&, glm::vec4& out) {
  out = in.frontFacing ? glm::vec4{0, 1, 0, 1} : glm::vec4{1, 0, 0, 1};
  return true;
}

// Magenta marks a draw with no buffer bound at index 0.
bool UniformFn(const sh::FragmentIn&, const sh::Bindings& b, glm::vec4& out) {
  const glm::vec4* u = b.Uniforms<glm::vec4>(0);
  out = u ? *u : glm::vec4{1, 0, 1, 1};
  return true;
}

bool DepthFn(const sh::FragmentIn& in, const sh::Bindings&, glm::vec4& out) {
  out = {in.fragCoord.z, 0.0f, 0.0f, 1.0f};
  return true;
}

std::vector<sh::AttributeDecl> ThreeInputs(sg::DataType position) {
  return {{0, position}, {1, sg::DataType::Float4}, {2, sg::DataType::Float2}};
}

// Six varyings are four of colour and two of uv; Fragment declares the same count.
sh::FunctionDecl Vertex(const char* name, sh::VertexFn fn, std::vector<sh::AttributeDecl> attrs,
                        std::vector<sh::ArgumentDecl> args = {}) {
  sh::FunctionDecl d;
  d.name = name;
  d.stage = sg::FunctionStage::Vertex;
  d.vs = fn;
  d.attributes = std::move(attrs);
  d.arguments = std::move(args);
  d.varyingCount = 6;
  return d;
}

sh::FunctionDecl Fragment(const char* name, sh::FragmentFn fn, sh::FastPathKind fast = sh::FastPathKind::None,
                          std::vector<sh::ArgumentDecl> args = {}) {
  sh::FunctionDecl d;
  d.name = name;
  d.stage = sg::FunctionStage::Fragment;
  d.fs = fn;
  d.arguments = std::move(args);
  d.varyingCount = 6;
  d.fastPath.kind = fast;
  return d;
}

// Both sit at index 0, where SpriteFn looks for them.
const std::vector<sh::ArgumentDecl> kTextureArgs = {{"tex", sg::ArgumentKind::Texture, 0},
                                                    {"smp", sg::ArgumentKind::Sampler, 0}};

}  // namespace

void RegisterTestShaders() {
  static std::once_flag once;
  std::call_once(once, [] {
    // SpriteFn is registered twice, with and without the Sprite2D fast path, so the same drawing
    // can be compared through both.
    sh::RegisterLibrary(
        kLibraryId,
        {Vertex(kSpriteVertex, SpriteVertexFn, ThreeInputs(sg::DataType::Float3)),
         Vertex(kClipVertex, ClipVertexFn, ThreeInputs(sg::DataType::Float4)),
         Vertex(kMatrixVertex, MatrixVertexFn, ThreeInputs(sg::DataType::Float3),
                {{"uniforms", sg::ArgumentKind::Buffer, 1}}),
         Vertex(kIntVertex, IntVertexFn, {{0, sg::DataType::Float3}, {3, sg::DataType::Int4}}),
         Fragment(kColourFragment, ColourFn, sh::FastPathKind::Quad2D),
         Fragment(kSpriteFragment, SpriteFn, sh::FastPathKind::Sprite2D, kTextureArgs),
         Fragment(kPlainSpriteFragment, SpriteFn, sh::FastPathKind::None, kTextureArgs),
         Fragment(kDiscardFragment, DiscardFn), Fragment(kUvFragment, UvFn),
         Fragment(kDerivativeFragment, DerivativeFn), Fragment(kFacingFragment, FacingFn),
         Fragment(kUniformFragment, UniformFn, sh::FastPathKind::None, {{"uniforms", sg::ArgumentKind::Buffer, 0}}),
         Fragment(kDepthFragment, DepthFn)});
  });
}

// Registers first, so that the id is known when its blob is asked for.
std::shared_ptr<sg::Library> TestLibrary() {
  RegisterTestShaders();
  const auto blob = sh::BlobFor(kLibraryId);
  return sg::Device::CreateSystemDefault()->NewLibraryWithData(blob.bytes, blob.size, nullptr);
}

}  // namespace gputest
