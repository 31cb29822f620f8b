// Fill rate of the GPU stand-in's hot 2D path: textured, alpha-blended (straight alpha) quads into a 1280x800
// BGRA target, and one full-screen blended layer beside a memcpy of the same frame, the memory-bandwidth limit.
// After the runs it prints the layer's time as a multiple of the memcpy's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "standin/gpu.h"

namespace {

namespace sg = standin::gpu;
namespace sh = standin::shader;

// Benchmarks that draw go through Fill, which builds a target, a texture, a pipeline and a vertex
// batch once, then has each iteration record one indexed draw into a new command buffer and commit
// it. Pipeline picks between two fragment functions with the same body, so the fast path can be
// compared with the general one on equal work. BM_MemcpyFrame copies a buffer of the target's
// size. RatioReporter keeps the times by benchmark name while the runs are printed, and main
// divides two of them afterwards.
constexpr int kW = 1280, kH = 800;

// Ten floats, 40 bytes. The attribute offsets in Pipeline (0, 12 and 28) count on this order, so
// moving a field means changing them too; pad is read by no attribute.
struct Vertex {
  float x, y, z, r, g, b, a, u, v, pad;
};

// Positions arrive in clip space already, so they pass through with w = 1. Varyings 0 to 3 carry
// the colour and 4 and 5 the texture coordinates, the same slots SpriteFragment reads.
void SpriteVertex(const sh::VertexIn& in, const sh::Bindings&, sh::VertexOut& out) {
  out.position = {in.attr[0].x, in.attr[0].y, in.attr[0].z, 1.0f};
  for (int i = 0; i < 4; ++i) out.v[i] = in.attr[1][i];
  out.v[4] = in.attr[2].x;
  out.v[5] = in.attr[2].y;
}

bool SpriteFragment(const sh::FragmentIn& in, const sh::Bindings& b, glm::vec4& out) {
  // The derivatives must come from slots 4 and 5 like the coordinates themselves. Quads writes a
  // colour of all ones, so the product is the sampled texel unchanged.
  out = sh::Sample(b.tex[0], b.smp[0], {in.v[4], in.v[5]}, {in.dvdx[4], in.dvdx[5]}, {in.dvdy[4], in.dvdy[5]}) *
        glm::vec4{in.v[0], in.v[1], in.v[2], in.v[3]};
  return true;
}

void Register() {
  sh::FunctionDecl vs;
  vs.name = "bench_sprite_vertex";
  vs.stage = sg::FunctionStage::Vertex;
  vs.vs = SpriteVertex;
  vs.attributes = {{0, sg::DataType::Float3}, {1, sg::DataType::Float4}, {2, sg::DataType::Float2}};
  // Four colour components plus two texture coordinates; it has to cover every slot SpriteVertex
  // writes, and the fragment declaration repeats it.
  vs.varyingCount = 6;
  sh::FunctionDecl fs;
  fs.name = "bench_sprite_fragment";
  fs.stage = sg::FunctionStage::Fragment;
  fs.fs = SpriteFragment;
  fs.varyingCount = 6;
  fs.fastPath.kind = sh::FastPathKind::Sprite2D;
  // Copied only after fs is filled in, so both run the same function with the same varyings and
  // differ in name and fast path kind alone.
  sh::FunctionDecl plain = fs;
  plain.name = "bench_plain_sprite_fragment";
  plain.fastPath.kind = sh::FastPathKind::None;
  sh::RegisterLibrary("bench", {vs, fs, plain});
}

sg::Device& Dev() { return *sg::Device::CreateSystemDefault(); }

std::shared_ptr<sg::RenderPipelineState> Pipeline(bool fast) {
  // Fill calls this for every run of every drawing benchmark; the static's initializer makes the
  // library register once per process.
  static const bool registered = (Register(), true);
  (void)registered;
  const auto blob = sh::BlobFor("bench");
  auto lib = Dev().NewLibraryWithData(blob.bytes, blob.size, nullptr);
  sg::RenderPipelineDescriptor d;
  d.vertexFunction = lib->NewFunction("bench_sprite_vertex");
  d.fragmentFunction = lib->NewFunction(fast ? "bench_sprite_fragment" : "bench_plain_sprite_fragment");
  // Byte offsets into Vertex: the position takes 3 floats, so the colour starts at 12, and its 4
  // floats put the coordinates at 12 + 16 = 28.
  d.vertexDescriptor.attributes[0] = {sg::VertexFormat::Float3, 0, 0};
  d.vertexDescriptor.attributes[1] = {sg::VertexFormat::Float4, 12, 0};
  d.vertexDescriptor.attributes[2] = {sg::VertexFormat::Float2, 28, 0};
  d.vertexDescriptor.layouts[0].stride = sizeof(Vertex);
  d.color0.pixelFormat = sg::PixelFormat::BGRA8Unorm;
  d.color0.blendingEnabled = true;
  // Alpha is blended with the same factors as colour: a source alpha of 0.5 over a target alpha of
  // 1 leaves 0.5 * 0.5 + 1 * 0.5 = 0.75.
  d.color0.srcRGB = d.color0.srcA = sg::BlendFactor::SourceAlpha;
  d.color0.dstRGB = d.color0.dstA = sg::BlendFactor::OneMinusSourceAlpha;
  return Dev().NewRenderPipelineState(d, nullptr);
}

// Pseudo-random texels with partial alpha everywhere, so no pixel takes the transparent or opaque shortcut.
std::shared_ptr<sg::Texture> Texture(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  // A fixed seed gives the same texels in every run. It must not be zero, since the shifts and
  // xors below would then yield zero forever.
  uint32_t s = 2463534242u;
  for (size_t i = 0; i < px.size(); ++i) {
    s ^= s << 13, s ^= s >> 17, s ^= s << 5;
    // Every fourth byte is alpha and lands in 16 to 239: a top byte of 255 gives 16 + 255 % 224 =
    // 47. The other bytes take the full range.
    px[i] = static_cast<uint8_t>(i % 4 == 3 ? 16 + (s >> 24) % 224 : s >> 24);
  }
  auto t = Dev().NewTexture(sg::TextureDescriptor::Texture2D(sg::PixelFormat::RGBA8Unorm, w, h, false));
  t->ReplaceRegion(0, 0, w, h, 0, px.data(), static_cast<size_t>(w) * 4);
  return t;
}

std::shared_ptr<sg::Texture> Target() {
  auto d = sg::TextureDescriptor::Texture2D(sg::PixelFormat::BGRA8Unorm, kW, kH, false);
  d.usage = sg::TextureUsage::ShaderRead | sg::TextureUsage::RenderTarget;
  d.storage = sg::StorageMode::Private;
  return Dev().NewTexture(d);
}

// Quads of w x h pixels laid over the target in rows, drawn with scale s (1: one texel per pixel).
struct Batch {
  std::shared_ptr<sg::Buffer> vertices;
  std::shared_ptr<sg::Buffer> indices;
  uint32_t indexCount = 0;
  // Sum of the quads' areas, with overlapping pixels counted once per quad, because each is
  // blended again.
  int64_t pixels = 0;
};

// The scaled quad must be no larger than the target: the remainders below divide by kW - qw + 1
// and kH - qh + 1, which have to stay positive.
Batch Quads(int w, int h, int count, float scale) {
  std::vector<Vertex> v;
  std::vector<uint32_t> idx;
  const int qw = static_cast<int>(w * scale), qh = static_cast<int>(h * scale);
  // Steps of 37 pixels that still fit in a row: for 64 pixel quads 1216 / 37 + 1 = 33. A
  // full-width quad gets 1.
  const int perRow = std::max(1, (kW - qw) / 37 + 1);
  Batch b;
  for (int i = 0; i < count; ++i) {
    // Quad 34 of the 64 pixel batch is column 1 of row 1, so it starts at (37, 23). The steps are
    // smaller than the quads, which makes neighbours overlap.
    const float x0 = static_cast<float>((i % perRow) * 37 % (kW - qw + 1));
    const float y0 = static_cast<float>((i / perRow) * 23 % (kH - qh + 1));
    // Pixels to clip space: x runs from 0..1280 to -1..1, while y is flipped so that pixel row 0
    // lands at +1.
    auto nx = [](float x) { return x / kW * 2 - 1; };
    auto ny = [](float y) { return 1 - y / kH * 2; };
    const auto base = static_cast<uint32_t>(v.size());
    // Corners go bottom left, bottom right, top left, top right; v = 0 at the top keeps the
    // texture's first row uppermost.
    v.push_back({nx(x0), ny(y0 + qh), 0, 1, 1, 1, 1, 0, 1, 0});
    v.push_back({nx(x0 + qw), ny(y0 + qh), 0, 1, 1, 1, 1, 1, 1, 0});
    v.push_back({nx(x0), ny(y0), 0, 1, 1, 1, 1, 0, 0, 0});
    v.push_back({nx(x0 + qw), ny(y0), 0, 1, 1, 1, 1, 1, 0, 0});
    // Two triangles sharing the diagonal between corners 1 and 2, both wound the same way.
    for (uint32_t k : {0u, 1u, 2u, 2u, 1u, 3u}) idx.push_back(base + k);
    b.pixels += static_cast<int64_t>(qw) * qh;
  }
  b.vertices = Dev().NewBuffer(v.data(), v.size() * sizeof(Vertex), sg::ResourceOptions::WriteCombined);
  b.indices = Dev().NewBuffer(idx.data(), idx.size() * 4, 0);
  b.indexCount = static_cast<uint32_t>(idx.size());
  return b;
}

void Fill(benchmark::State& state, int tw, int th, int count, float scale, bool fast, sg::Filter filter) {
  auto target = Target();
  auto texture = Texture(tw, th);
  auto pipe = Pipeline(fast);
  sg::SamplerDescriptor sd;
  sd.min = sd.mag = filter;
  auto sampler = Dev().NewSamplerState(sd);
  const Batch batch = Quads(tw, th, count, scale);
  auto queue = Dev().NewCommandQueue();
  sg::RenderPassDescriptor pass;
  // Loading instead of clearing lets each iteration blend over what the previous one left, without
  // adding a clear to the measured work.
  pass.color0 = {target, sg::LoadAction::Load, sg::StoreAction::Store, {}};
  for (auto _ : state) {
    auto cb = queue->NewCommandBuffer();
    auto e = cb->RenderCommandEncoder(pass);
    e->SetRenderPipelineState(pipe);
    e->SetFragmentTexture(texture, 0);
    e->SetFragmentSamplerState(sampler, 0);
    e->SetVertexBuffer(batch.vertices, 0, 0);
    e->DrawIndexedPrimitives(sg::Primitive::Triangle, batch.indexCount, sg::IndexType::U32, *batch.indices, 0);
    e->EndEncoding();
    cb->Commit();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * batch.pixels);  // items/s = pixels filled per second
  state.SetBytesProcessed(state.iterations() * batch.pixels * 4);
}

// The three sizes fill nearly equal areas, so their times compare directly: 400 * 64 * 64 and 25 *
// 256 * 256 are both 1,638,400 pixels, and 180 quads scaled to 96 x 96 make 1,658,880.
void BM_Quads64(benchmark::State& s) { Fill(s, 64, 64, 400, 1.0f, true, sg::Filter::Linear); }
void BM_Quads256(benchmark::State& s) { Fill(s, 256, 256, 25, 1.0f, true, sg::Filter::Linear); }
void BM_Quads64Scaled(benchmark::State& s) { Fill(s, 64, 64, 180, 1.5f, true, sg::Filter::Linear); }
// Same batch as BM_Quads64 through the plain pipeline; the gap between the two is the fast path's
// gain.
void BM_Quads64Reference(benchmark::State& s) { Fill(s, 64, 64, 400, 1.0f, false, sg::Filter::Linear); }
void BM_FullScreenLayer(benchmark::State& s) { Fill(s, kW, kH, 1, 1.0f, true, sg::Filter::Linear); }

void BM_MemcpyFrame(benchmark::State& state) {
  // Both buffers are written here, before the loop, so first-touch page faults stay out of the
  // timing.
  std::vector<uint8_t> src(static_cast<size_t>(kW) * kH * 4, 7), dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(src.size()));
}

BENCHMARK(BM_Quads64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Quads256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Quads64Scaled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Quads64Reference)->Unit(benchmark::kMicrosecond);
// Keep this unit equal to BM_MemcpyFrame's: the adjusted time is expressed in the benchmark's own
// unit, and main divides the two without converting.
BENCHMARK(BM_FullScreenLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

// Console output as usual, keeping each benchmark's time per iteration (the median when repeated) for the ratio
// printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      const std::string name = r.run_name.function_name;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        medians[name] = r.GetAdjustedRealTime();
      } else if (r.run_type == Run::RT_Iteration) {
        // Repetitions overwrite each other, so the last one stays; it only counts when no median
        // was reported.
        times[name] = r.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Gives 0 for a benchmark that did not run, for instance one left out by a filter, and main then
  // prints no ratio.
  double Time(const std::string& name) const {
    if (auto m = medians.find(name); m != medians.end()) return m->second;
    auto t = times.find(name);
    return t == times.end() ? 0.0 : t->second;
  }
  std::map<std::string, double> times, medians;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double layer = reporter.Time("BM_FullScreenLayer");
  const double copy = reporter.Time("BM_MemcpyFrame");
  if (layer > 0 && copy > 0) {
    std::printf("full-screen blended layer / memcpy of the frame: %.2fx (goal: within 3x, %s)\n", layer / copy,
                layer / copy <= 3.0 ? "met" : "MISSED");
  }
  benchmark::Shutdown();
  return 0;
}
