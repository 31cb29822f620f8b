// The device and its resources: texture and buffer creation limits, uploads that must fail cleanly, libraries
// resolved from blobs, function reflection, pipeline validation with its errors, and fixed-function states.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

#include "gpu/BufferAccess.h"
#include "gpu/ContentDigest.h"
#include "support/GpuTestSupport.h"

using namespace gputest;
namespace sh = standin::shader;
namespace sgd = standin::gpu::detail;

TEST(GpuDevice, OneSharedCpuDevice) {
  auto all = sg::Device::CopyAllDevices();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], sg::Device::CreateSystemDefault());
  EXPECT_EQ(all[0]->Name(), "CPU rasterizer");
  EXPECT_TRUE(all[0]->SupportsFeatureSet(10000));
  EXPECT_FALSE(all[0]->SupportsFeatureSet(10001));
}

TEST(GpuTexture, CreationRejectsBadDescriptors) {
  using P = sg::PixelFormat;
  struct Case {
    const char* what;
    sg::TextureDescriptor d;
    bool ok;
  };
  auto with = [](sg::TextureDescriptor d, int levels) {
    d.mipmapLevelCount = levels;
    return d;
  };
  const std::vector<Case> cases = {
      {"plain", sg::TextureDescriptor::Texture2D(P::RGBA8Unorm, 16, 8, false), true},
      {"largest side", sg::TextureDescriptor::Texture2D(P::R8Unorm, sg::kMaxTextureSize, 1, false), true},
      {"full mip chain", sg::TextureDescriptor::Texture2D(P::RGBA8Unorm, 16, 8, true), true},
      {"zero width", sg::TextureDescriptor::Texture2D(P::RGBA8Unorm, 0, 8, false), false},
      {"zero height", sg::TextureDescriptor::Texture2D(P::RGBA8Unorm, 8, 0, false), false},
      {"negative", sg::TextureDescriptor::Texture2D(P::RGBA8Unorm, -4, 8, false), false},
      {"too wide", sg::TextureDescriptor::Texture2D(P::RGBA8Unorm, sg::kMaxTextureSize + 1, 1, false), false},
      {"too tall", sg::TextureDescriptor::Texture2D(P::A8Unorm, 1, INT_MAX, false), false},
      {"invalid format", sg::TextureDescriptor::Texture2D(P::Invalid, 8, 8, false), false},
      {"unknown format", sg::TextureDescriptor::Texture2D(static_cast<P>(71), 8, 8, false), false},
      {"no levels", with(sg::TextureDescriptor::Texture2D(P::RGBA8Unorm, 8, 8, false), 0), false},
      {"too many levels", with(sg::TextureDescriptor::Texture2D(P::RGBA8Unorm, 8, 8, false), 5), false},
      {"mipmapped depth", with(sg::TextureDescriptor::Texture2D(P::Depth32Float, 8, 8, false), 2), false},
  };
  for (const auto& k : cases) EXPECT_EQ(Dev().NewTexture(k.d) != nullptr, k.ok) << k.what;
  auto t = Dev().NewTexture(sg::TextureDescriptor::Texture2D(P::RGBA8Unorm, 16, 8, true));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->MipmapLevelCount(), 5);
  EXPECT_EQ(t->LevelWidth(4), 1);
  EXPECT_EQ(t->LevelHeight(3), 1);
  EXPECT_EQ(t->CopyPixels(2).size(), 4u * 2 * 4);
}

TEST(GpuTexture, ReplaceRegionFailsCleanlyOutsideTheTexture) {
  std::vector<uint8_t> src(64 * 64 * 4, 0xAB);
  struct Case {
    const char* what;
    int x, y, w, h, level;
    size_t bytesPerRow;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"whole level", 0, 0, 8, 4, 0, 32, true},       {"sub-region", 2, 1, 3, 2, 0, 64, true},
      {"level 1", 0, 0, 4, 2, 1, 16, true},           {"past the right edge", 6, 0, 3, 1, 0, 64, false},
      {"past the bottom", 0, 3, 1, 2, 0, 64, false},  {"negative x", -1, 0, 2, 1, 0, 64, false},
      {"empty", 0, 0, 0, 1, 0, 64, false},            {"negative size", 2, 2, -1, 1, 0, 64, false},
      {"wrapping sum", INT_MAX, 0, INT_MAX, 1, 0, 64, false},
      {"level too high", 0, 0, 1, 1, 4, 64, false},   {"level 1 too large", 0, 0, 8, 4, 1, 64, false},
      {"rows too short", 0, 0, 4, 1, 0, 15, false},
  };
  for (const auto& k : cases) {
    auto t = NewTexture(sg::PixelFormat::RGBA8Unorm, 8, 4, {}, 3);
    EXPECT_EQ(t->ReplaceRegion(k.x, k.y, k.w, k.h, k.level, src.data(), k.bytesPerRow), k.ok) << k.what;
    size_t written = 0;
    for (int level = 0; level < 3; ++level) {
      for (uint8_t b : t->CopyPixels(level)) written += b == 0xAB;
    }
    EXPECT_EQ(written, k.ok ? static_cast<size_t>(k.w) * k.h * 4 : 0u) << k.what;
  }
  auto t = NewTexture(sg::PixelFormat::RGBA8Unorm, 8, 4, {});
  EXPECT_FALSE(t->ReplaceRegion(0, 0, 1, 1, 0, nullptr, 4));
  // Rows are read with the caller's pitch and land exactly in the region.
  const std::vector<uint8_t> two = {1, 2, 3, 4, 5, 6, 7, 8, 99, 99, 9, 10, 11, 12, 13, 14, 15, 16, 99, 99};
  auto r8 = NewTexture(sg::PixelFormat::R8Unorm, 4, 3, {});
  ASSERT_TRUE(r8->ReplaceRegion(1, 1, 2, 2, 0, two.data(), 10));
  EXPECT_EQ(r8->CopyPixels(0), (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 2, 0, 0, 9, 10, 0}));
  // The CPU cannot write private or depth textures.
  auto d = sg::TextureDescriptor::Texture2D(sg::PixelFormat::RGBA8Unorm, 2, 2, false);
  d.storage = sg::StorageMode::Private;
  EXPECT_FALSE(Dev().NewTexture(d)->ReplaceRegion(0, 0, 1, 1, 0, src.data(), 4));
  EXPECT_FALSE(NewDepthStencil(2, 2)->ReplaceRegion(0, 0, 1, 1, 0, src.data(), 8));
}

TEST(GpuBuffer, CreationLimitsAndContents) {
  EXPECT_FALSE(Dev().NewBuffer(nullptr, 0, 0));
  EXPECT_FALSE(Dev().NewBuffer(nullptr, sg::kMaxBufferLength + 1, 0));
  const uint32_t data[3] = {1, 2, 3};
  auto b = Dev().NewBuffer(data, sizeof(data), sg::ResourceOptions::WriteCombined);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Length(), sizeof(data));
  EXPECT_EQ(b->Options(), sg::ResourceOptions::WriteCombined);
  EXPECT_EQ(std::memcmp(b->Contents(), data, sizeof(data)), 0);
  auto z = Dev().NewBuffer(nullptr, 16, 0);
  ASSERT_TRUE(z);
  EXPECT_EQ(static_cast<const uint8_t*>(z->Contents())[15], 0);
}

TEST(GpuBuffer, KeptHashEqualsAFreshHashBeforeAndAfterWrites) {
  std::vector<uint8_t> data(48);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
  const auto fresh = [](const sg::Buffer& b, size_t off) {
    const size_t from = std::min(off, b.Length());
    return sgd::ContentDigest::HashBytes(static_cast<const std::byte*>(b.Contents()) + from, b.Length() - from);
  };
  for (const size_t off : {size_t{0}, size_t{5}, size_t{47}, size_t{48}, size_t{64}}) {
    SCOPED_TRACE(off);
    auto b = Dev().NewBuffer(data.data(), data.size(), 0);
    const sg::Buffer& view = *b;
    for (int round = 0; round < 2; ++round) EXPECT_EQ(sgd::BufferAccess::HashFrom(view, off), fresh(view, off));
    const uint64_t before = sgd::BufferAccess::HashFrom(view, 0);
    auto* bytes = static_cast<uint8_t*>(b->Contents());
    for (const size_t at : {size_t{0}, size_t{20}, size_t{47}}) {
      bytes[at] ^= 1;
      EXPECT_EQ(sgd::BufferAccess::HashFrom(view, off), fresh(view, off)) << "after a write at " << at;
      EXPECT_NE(sgd::BufferAccess::HashFrom(view, 0), before);
      bytes[at] ^= 1;
    }
    EXPECT_EQ(sgd::BufferAccess::HashFrom(view, 0), before);
  }
}

TEST(GpuLibrary, BlobsResolveToRegisteredLibraries) {
  sh::FunctionDecl f;
  f.name = "lib_test_fragment";
  f.stage = sg::FunctionStage::Fragment;
  f.fs = [](const sh::FragmentIn&, const sh::Bindings&, glm::vec4&) { return true; };
  const auto blob = sh::BlobFor("lib-test-a");  // may be taken before the library is registered
  EXPECT_EQ(std::string(static_cast<const char*>(blob.bytes), blob.size), "STANDIN-LIB:lib-test-a");
  std::string err;
  EXPECT_FALSE(Dev().NewLibraryWithData(blob.bytes, blob.size, &err));
  EXPECT_NE(err.find("lib-test-a"), std::string::npos);
  sh::RegisterLibrary("lib-test-a", {f});
  auto lib = Dev().NewLibraryWithData(blob.bytes, blob.size, &err);
  ASSERT_TRUE(lib);
  EXPECT_EQ(lib->Id(), "lib-test-a");
  ASSERT_TRUE(lib->NewFunction("lib_test_fragment"));
  EXPECT_EQ(lib->NewFunction("lib_test_fragment")->Stage(), sg::FunctionStage::Fragment);
  EXPECT_FALSE(lib->NewFunction("missing"));
  // A later registration adds to the id but not to libraries already made.
  f.name = "lib_test_later";
  sh::RegisterLibrary("lib-test-a", {f});
  EXPECT_FALSE(lib->NewFunction("lib_test_later"));
  EXPECT_TRUE(Dev().NewLibraryWithData(blob.bytes, blob.size, nullptr)->NewFunction("lib_test_later"));
  // The same text with its terminating NUL, and anything else.
  const std::string withNul = "STANDIN-LIB:lib-test-a";
  EXPECT_TRUE(Dev().NewLibraryWithData(withNul.c_str(), withNul.size() + 1, nullptr));
  const char junk[] = "\x01\x02garbage";
  EXPECT_FALSE(Dev().NewLibraryWithData(junk, sizeof(junk), &err));
  EXPECT_FALSE(Dev().NewLibraryWithData(nullptr, 0, &err));
  EXPECT_FALSE(Dev().NewDefaultLibrary());
}

TEST(GpuLibrary, VertexFunctionsReflectTheirInputsInOrder) {
  auto f = TestLibrary()->NewFunction(kIntVertex);
  ASSERT_TRUE(f);
  const auto attrs = f->VertexAttributes();
  ASSERT_EQ(attrs.size(), 2u);
  EXPECT_EQ(attrs[0].index, 0);
  EXPECT_EQ(attrs[0].type, sg::DataType::Float3);
  EXPECT_EQ(attrs[1].index, 3);
  EXPECT_EQ(attrs[1].type, sg::DataType::Int4);
  EXPECT_TRUE(TestLibrary()->NewFunction(kColourFragment)->VertexAttributes().empty());
}

TEST(GpuPipeline, ValidationFailsWithAnError) {
  auto lib = TestLibrary();
  auto base = [&] {
    sg::RenderPipelineDescriptor d;
    d.vertexFunction = lib->NewFunction(kSpriteVertex);
    d.fragmentFunction = lib->NewFunction(kColourFragment);
    d.vertexDescriptor = SpriteLayout();
    d.color0.pixelFormat = sg::PixelFormat::BGRA8Unorm;
    d.depthFormat = d.stencilFormat = sg::PixelFormat::Depth32Float_Stencil8;
    return d;
  };
  struct Case {
    const char* what;
    std::function<void(sg::RenderPipelineDescriptor&)> change;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"valid", [](auto&) {}, true},
      {"no fragment function (depth only)", [](auto& d) { d.fragmentFunction = nullptr; }, true},
      {"reflection formats", [](auto& d) { d.color0.pixelFormat = sg::PixelFormat::RGBA8Unorm;
                                           d.depthFormat = sg::PixelFormat::Depth32Float;
                                           d.stencilFormat = sg::PixelFormat::Invalid; }, true},
      {"missing vertex function", [](auto& d) { d.vertexFunction = nullptr; }, false},
      {"fragment function as vertex", [&](auto& d) { d.vertexFunction = lib->NewFunction(kColourFragment); }, false},
      {"vertex function as fragment", [&](auto& d) { d.fragmentFunction = lib->NewFunction(kClipVertex); }, false},
      {"attribute missing", [](auto& d) { d.vertexDescriptor.attributes[1] = {}; }, false},
      {"integer format for a float input",
       [](auto& d) { d.vertexDescriptor.attributes[2].format = sg::VertexFormat::Int2; }, false},
      {"no stride", [](auto& d) { d.vertexDescriptor.layouts[0].stride = 0; }, false},
      {"stride not a multiple of 4", [](auto& d) { d.vertexDescriptor.layouts[0].stride = 38; }, false},
      {"attribute past the stride", [](auto& d) { d.vertexDescriptor.attributes[2].offset = 36; }, false},
      {"buffer index out of range", [](auto& d) { d.vertexDescriptor.attributes[0].bufferIndex = 31; }, false},
      {"multisampled", [](auto& d) { d.sampleCount = 4; }, false},
      {"depth format as colour", [](auto& d) { d.color0.pixelFormat = sg::PixelFormat::Depth32Float; }, false},
      {"colour format as depth", [](auto& d) { d.depthFormat = sg::PixelFormat::RGBA8Unorm; }, false},
      {"depth and stencil differ", [](auto& d) { d.depthFormat = sg::PixelFormat::Depth32Float; }, false},
      {"unknown blend factor", [](auto& d) { d.color0.srcRGB = static_cast<sg::BlendFactor>(40); }, false},
  };
  for (const auto& k : cases) {
    auto d = base();
    k.change(d);
    std::string err;
    auto p = Dev().NewRenderPipelineState(d, &err);
    EXPECT_EQ(p != nullptr, k.ok) << k.what << ": " << err;
    EXPECT_EQ(err.empty(), k.ok) << k.what;
  }
  // A fragment function reading more varyings than its vertex function writes.
  sh::FunctionDecl narrow;
  narrow.name = "narrow_vertex";
  narrow.stage = sg::FunctionStage::Vertex;
  narrow.vs = [](const sh::VertexIn&, const sh::Bindings&, sh::VertexOut&) {};
  narrow.varyingCount = 2;
  sh::RegisterLibrary("pipeline-test", {narrow});
  const auto blob = sh::BlobFor("pipeline-test");
  auto d = base();
  d.vertexFunction = Dev().NewLibraryWithData(blob.bytes, blob.size, nullptr)->NewFunction("narrow_vertex");
  std::string err;
  EXPECT_FALSE(Dev().NewRenderPipelineState(d, &err));
  EXPECT_FALSE(err.empty());
}

TEST(GpuPipeline, ReflectionListsTheFunctionsArguments) {
  auto lib = TestLibrary();
  sg::RenderPipelineDescriptor d;
  d.vertexFunction = lib->NewFunction(kMatrixVertex);
  d.fragmentFunction = lib->NewFunction(kSpriteFragment);
  d.vertexDescriptor = SpriteLayout();
  d.color0.pixelFormat = sg::PixelFormat::RGBA8Unorm;
  sg::PipelineReflection r;
  ASSERT_TRUE(Dev().NewRenderPipelineState(d, sg::PipelineOption::ArgumentInfo | sg::PipelineOption::BufferTypeInfo,
                                           &r, nullptr));
  ASSERT_EQ(r.vertexArguments.size(), 1u);
  EXPECT_EQ(r.vertexArguments[0].name, "uniforms");
  EXPECT_EQ(r.vertexArguments[0].kind, sg::ArgumentKind::Buffer);
  EXPECT_EQ(r.vertexArguments[0].index, 1);
  ASSERT_EQ(r.fragmentArguments.size(), 2u);
  EXPECT_EQ(r.fragmentArguments[0].kind, sg::ArgumentKind::Texture);
  EXPECT_EQ(r.fragmentArguments[1].kind, sg::ArgumentKind::Sampler);
  sg::PipelineReflection untouched;
  ASSERT_TRUE(Dev().NewRenderPipelineState(d, sg::PipelineOption::None, &untouched, nullptr));
  EXPECT_TRUE(untouched.vertexArguments.empty());
}

TEST(GpuStates, InvalidEnumerationsGiveNoState) {
  sg::DepthStencilDescriptor ds;
  EXPECT_TRUE(Dev().NewDepthStencilState(ds));
  ds.depthCompare = static_cast<sg::CompareFunction>(9);
  EXPECT_FALSE(Dev().NewDepthStencilState(ds));
  ds = {};
  ds.front = sg::StencilDescriptor{};
  ds.front->pass = static_cast<sg::StencilOp>(12);
  EXPECT_FALSE(Dev().NewDepthStencilState(ds));
  sg::SamplerDescriptor s;
  EXPECT_TRUE(Dev().NewSamplerState(s));
  s.mip = static_cast<sg::MipFilter>(3);
  EXPECT_FALSE(Dev().NewSamplerState(s));
}

TEST(GpuCommands, EncodersNeedAnAttachmentAndAnOpenBuffer) {
  auto cb = Dev().NewCommandQueue()->NewCommandBuffer();
  EXPECT_FALSE(cb->RenderCommandEncoder({}));
  sg::RenderPassDescriptor depthInColour;
  depthInColour.color0.texture = NewDepthStencil(2, 2);  // not a colour texture: takes no part
  EXPECT_FALSE(cb->RenderCommandEncoder(depthInColour));
  sg::RenderPassDescriptor pass;
  pass.color0.texture = NewTarget(sg::PixelFormat::RGBA8Unorm, 2, 2);
  EXPECT_TRUE(cb->RenderCommandEncoder(pass));
  EXPECT_TRUE(cb->BlitCommandEncoder());
  cb->Commit();
  EXPECT_TRUE(cb->IsCommitted());
  EXPECT_FALSE(cb->RenderCommandEncoder(pass));
  EXPECT_FALSE(cb->BlitCommandEncoder());
}

TEST(GpuCommands, LoadActionsApplyToTheWholeAttachment) {
  auto target = NewTarget(sg::PixelFormat::RGBA8Unorm, 3, 3);
  auto ds = NewDepthStencil(3, 3);
  auto cb = Dev().NewCommandQueue()->NewCommandBuffer();
  sg::RenderPassDescriptor pass;
  pass.color0 = {target, sg::LoadAction::Clear, sg::StoreAction::Store, {1, 0, 0, 1}};
  pass.depth = {ds, sg::LoadAction::Clear, sg::StoreAction::Store, 0.25};
  pass.stencil = {ds, sg::LoadAction::Clear, sg::StoreAction::Store, 0x1FF};
  cb->RenderCommandEncoder(pass)->EndEncoding();
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(*target, x, y), (Rgba{255, 0, 0, 255})) << x << "," << y;
  }
  EXPECT_EQ(ds->CopyDepth(), std::vector<float>(9, 0.25f));
  EXPECT_EQ(ds->CopyStencil(), std::vector<uint8_t>(9, 0xFF));
  // Load keeps the contents.
  pass.color0.load = sg::LoadAction::Load;
  pass.color0.clearColor = {0, 1, 0, 1};
  cb->RenderCommandEncoder(pass)->EndEncoding();
  EXPECT_EQ(PixelAt(*target, 0, 0), (Rgba{255, 0, 0, 255}));
}

// A colour clear is written row by row as draws reach the rows; whoever looks at the texture first (a read-back, an
// upload, another pass sampling it, a later pass drawing elsewhere) must find the whole level cleared.
TEST(GpuCommands, AColourClearWrittenLateIsSeenByEveryReader) {
  constexpr int w = 9, h = 97;  // several row bands
  const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
  auto expectRows = [&](const sg::Texture& t, const std::function<Rgba(int, int)>& expected, const char* what) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        ASSERT_EQ(PixelAt(t, x, y), expected(x, y)) << what << " at " << x << "," << y;
      }
    }
  };
  PipelineSetup opaque;  // colour, blending off
  auto fill = NewPipeline(opaque);
  auto drawRows = [&](sg::RenderCommandEncoder& e, float y0, float y1) {
    e.SetRenderPipelineState(fill);
    DrawQuads(e, {{0, y0, w, y1, {0, 0, 1, 1}}}, w, h);
  };
  {
    auto t = NewTarget(sg::PixelFormat::BGRA8Unorm, w, h);
    auto pass = BeginPass(t, {1, 0, 0, 1});
    drawRows(*pass.encoder, 40, 50);
    pass.encoder->EndEncoding();
    pass.commands->Commit();
    expectRows(*t, [&](int, int y) { return y >= 40 && y < 50 ? blue : red; }, "read back");
  }
  {
    auto t = NewTarget(sg::PixelFormat::RGBA8Unorm, w, h);
    auto clear = BeginPass(t, {1, 0, 0, 1});
    clear.encoder->EndEncoding();
    const std::vector<uint8_t> patch(2 * 2 * 4, 0);
    std::vector<uint8_t> greenPatch = patch;
    for (size_t i = 0; i < greenPatch.size(); i += 4) greenPatch[i + 1] = greenPatch[i + 3] = 255;
    ASSERT_TRUE(t->ReplaceRegion(1, 70, 2, 2, 0, greenPatch.data(), 8));
    auto later = BeginPass(t, {}, nullptr, true);
    drawRows(*later.encoder, 10, 20);
    later.encoder->EndEncoding();
    expectRows(*t,
               [&](int x, int y) {
                 if (y >= 10 && y < 20) return blue;
                 return x >= 1 && x < 3 && y >= 70 && y < 72 ? green : red;
               },
               "upload, then a later pass");
  }
  {
    auto source = NewTarget(sg::PixelFormat::RGBA8Unorm, w, h);
    auto clear = BeginPass(source, {1, 0, 0, 1});
    clear.encoder->EndEncoding();
    auto t = NewTarget(sg::PixelFormat::RGBA8Unorm, w, h);
    auto pass = BeginPass(t, {0, 1, 0, 1});
    PipelineSetup sprite;
    sprite.fs = kSpriteFragment;
    pass.encoder->SetRenderPipelineState(NewPipeline(sprite));
    pass.encoder->SetFragmentTexture(source, 0);
    pass.encoder->SetFragmentSamplerState(NewSampler(sg::Filter::Nearest, sg::Address::ClampToEdge), 0);
    DrawQuads(*pass.encoder, {{0, 0, w, h}}, w, h);
    pass.encoder->EndEncoding();
    expectRows(*t, [&](int, int) { return red; }, "sampled by another pass");
  }
  {
    auto t = NewTarget(sg::PixelFormat::RGBA8Unorm, w, h);
    auto first = BeginPass(t, {1, 0, 0, 1});
    drawRows(*first.encoder, 0, 5);
    first.encoder->EndEncoding();
    auto second = BeginPass(t, {0, 1, 0, 1});  // a new clear replaces what is left of the old one
    drawRows(*second.encoder, 90, 97);
    second.encoder->EndEncoding();
    expectRows(*t, [&](int, int y) { return y >= 90 ? blue : green; }, "cleared twice");
  }
}
