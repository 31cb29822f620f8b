#include "gpu/PassRunner.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

#include "gpu/BufferAccess.h"
#include "gpu/DebugLog.h"
#include "gpu/EncoderState.h"
#include "gpu/PixelFormats.h"
#include "gpu/TextureAccess.h"
#include "gpu/TextureLockSet.h"
#include "gpu/raster/DrawContext.h"
#include "gpu/raster/Rasterizer.h"
#include "standin/gpu/MetalLayer.h"

namespace standin::gpu {

namespace {

std::atomic<bool> g_reuseEnabled{true};

// Pixels of the guard band beyond the render area on every side.
constexpr double kGuardBand = 1 << 18;

struct ClearTexel {
  uint8_t bytes[4] = {};
  int bpp = 4;
};

ClearTexel ClearTexelOf(const Texture& tex, const std::array<double, 4>& c) {
  const auto plane = detail::TextureAccess::PlaneAsStored(tex, 0);
  ClearTexel t;
  detail::StoreColor(plane.format, t.bytes,
                     {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                      static_cast<float>(c[3])},
                     ColorWriteMask::All);
  t.bpp = plane.bpp == 1 ? 1 : 4;
  return t;
}

void ClearColor(Texture& tex, const std::array<double, 4>& c) {
  const ClearTexel t = ClearTexelOf(tex, c);
  detail::TextureAccess::ClearColor(tex, t.bytes, t.bpp);
}

// Clear load actions apply to the whole attachment, whatever viewport or scissor later draws use. The writing is
// deferred: colour rows until a draw reaches them, depth and stencil until a draw tests or writes the plane.
void ClearDepthStencil(const RenderPassDescriptor& pass) {
  if (pass.depth.load == LoadAction::Clear && pass.depth.texture) {
    detail::TextureAccess::ClearDepth(*pass.depth.texture,
                                      static_cast<float>(std::clamp(pass.depth.clearDepth, 0.0, 1.0)));
  }
  if (pass.stencil.load == LoadAction::Clear && pass.stencil.texture) {
    detail::TextureAccess::ClearStencil(*pass.stencil.texture, static_cast<uint8_t>(pass.stencil.clearStencil & 0xFF));
  }
}

void PerformLoadActions(const RenderPassDescriptor& pass) {
  detail::TextureLockSet locks;
  locks.Add(pass.color0.texture.get(), true);
  locks.Add(pass.depth.texture.get(), true);
  locks.Add(pass.stencil.texture.get(), true);
  locks.LockAll();
  if (pass.color0.load == LoadAction::Clear && pass.color0.texture &&
      detail::IsColorFormat(pass.color0.texture->Format())) {
    ClearColor(*pass.color0.texture, pass.color0.clearColor);
  }
  ClearDepthStencil(pass);
}

// The load actions of the depth and stencil attachments alone.
void PerformDepthStencilClears(const RenderPassDescriptor& pass) {
  detail::TextureLockSet locks;
  locks.Add(pass.depth.texture.get(), true);
  locks.Add(pass.stencil.texture.get(), true);
  locks.LockAll();
  ClearDepthStencil(pass);
}

void FillBindings(const detail::StageResources& r, shader::Bindings& b, detail::TextureLockSet& locks) {
  for (int i = 0; i < kMaxBufferBindings; ++i) {
    if (r.isBytes[i]) {
      const auto& bytes = r.bytes[i];
      b.buffer[i] = !bytes || bytes->data.empty() ? nullptr : bytes->data.data();
      b.length[i] = bytes ? bytes->data.size() : 0;
    } else if (const auto& buf = r.buffers[i]) {
      const size_t off = std::min(r.offsets[i], buf->Length());
      b.buffer[i] = static_cast<const std::byte*>(std::as_const(*buf).Contents()) + off;
      b.length[i] = buf->Length() - off;
    }
  }
  for (int i = 0; i < kMaxTextureBindings; ++i) {
    b.tex[i] = r.textures[i].get();
    locks.Add(b.tex[i], false);
  }
  for (int i = 0; i < kMaxSamplerBindings; ++i) b.smp[i] = r.samplers[i].get();
}

int ClampToInt(double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); }

bool StencilInert(const StencilDescriptor& s) {
  return s.compare == CompareFunction::Always &&
         (s.writeMask == 0 || (s.stencilFail == StencilOp::Keep && s.depthFail == StencilOp::Keep &&
                                s.pass == StencilOp::Keep));
}

// Resolves a draw's state into a draw context and locks the draw's textures; false when nothing can be drawn.
bool Prepare(detail::EncoderState& pass, const detail::DrawState& st, detail::DrawContext& ctx,
             detail::TextureLockSet& locks) {
  if (!st.pipeline) return false;
  const detail::PipelineData& p = st.pipeline->Data();
  ctx.pipe = &p;
  ctx.stats = &pass.stats;
  const Viewport& vp = st.viewport;
  if (!(vp.w > 0 && vp.h > 0 && std::isfinite(vp.ox) && std::isfinite(vp.oy) && std::isfinite(vp.w) &&
        std::isfinite(vp.h))) {
    return false;
  }
  // Pixels whose centres lie inside the viewport, the scissor and the render area.
  ctx.clipX0 = std::max({0, st.scissor.x, ClampToInt(std::ceil(vp.ox - 0.5))});
  ctx.clipY0 = std::max({0, st.scissor.y, ClampToInt(std::ceil(vp.oy - 0.5))});
  ctx.clipX1 = std::min({pass.width, st.scissor.x + st.scissor.w, ClampToInt(std::ceil(vp.ox + vp.w - 0.5))});
  ctx.clipY1 = std::min({pass.height, st.scissor.y + st.scissor.h, ClampToInt(std::ceil(vp.oy + vp.h - 0.5))});
  if (ctx.clipX0 >= ctx.clipX1 || ctx.clipY0 >= ctx.clipY1) return false;
  ctx.vpX = vp.ox;
  ctx.vpY = vp.oy;
  ctx.vpW = vp.w;
  ctx.vpH = vp.h;
  ctx.zNear = std::isfinite(vp.znear) ? vp.znear : 0.0;
  ctx.zFar = std::isfinite(vp.zfar) ? vp.zfar : 1.0;
  ctx.gx0 = (-kGuardBand - vp.ox) * 2.0 / vp.w - 1.0;
  ctx.gx1 = (pass.width + kGuardBand - vp.ox) * 2.0 / vp.w - 1.0;
  ctx.gy0 = 1.0 - (pass.height + kGuardBand - vp.oy) * 2.0 / vp.h;
  ctx.gy1 = 1.0 + (kGuardBand + vp.oy) * 2.0 / vp.h;
  ctx.cull = st.cull;
  ctx.winding = st.winding;

  if (const auto& t = pass.pass.color0.texture;
      t && p.fs && p.color.pixelFormat != PixelFormat::Invalid && p.color.writeMask != 0) {
    if (t->Format() != p.color.pixelFormat) {
      detail::DebugLog("pipeline '%s' has colour format %u but draws into a %u texture", p.label.c_str(),
                       static_cast<unsigned>(p.color.pixelFormat), static_cast<unsigned>(t->Format()));
    }
    ctx.color = detail::TextureAccess::PlaneAsStored(*t, 0);
    ctx.colorTexture = t.get();
    ctx.writeMask = p.color.writeMask;
    locks.Add(t.get(), true);
  }
  const Texture* depthTexture = pass.pass.depth.texture.get();
  const Texture* stencilTexture = pass.pass.stencil.texture.get();
  if (depthTexture) {
    ctx.depthStride = static_cast<size_t>(depthTexture->Width());
    locks.Add(depthTexture, true);
  }
  if (stencilTexture) {
    ctx.stencilStride = static_cast<size_t>(stencilTexture->Width());
    locks.Add(stencilTexture, true);
  }
  const DepthStencilDescriptor ds = st.depthStencil ? st.depthStencil->Descriptor() : DepthStencilDescriptor{};
  ctx.depthCompare = ds.depthCompare;
  ctx.depthWrite = ds.depthWrite;
  ctx.stencilEnabled = ds.front.has_value() || ds.back.has_value();
  ctx.front = ds.front.value_or(StencilDescriptor{});
  ctx.back = ds.back.value_or(StencilDescriptor{});
  ctx.stencilRef = static_cast<uint8_t>(st.stencilRef & 0xFF);
  // A plane whose test always passes and which is never written cannot change a pixel's outcome; the draw leaves
  // it alone, so that a deferred clear stays deferred.
  const bool depthInert = !depthTexture || !detail::TextureAccess::HasDepth(*depthTexture) ||
                          (ctx.depthCompare == CompareFunction::Always && !ctx.depthWrite);
  const bool stencilInert = !stencilTexture || !detail::TextureAccess::HasStencil(*stencilTexture) ||
                            !ctx.stencilEnabled || (StencilInert(ctx.front) && StencilInert(ctx.back));
  ctx.depthStencilInert = depthInert && stencilInert;

  FillBindings(st.vertex, ctx.vsb, locks);
  FillBindings(st.fragment, ctx.fsb, locks);
  locks.LockAll();
  if (!depthInert) ctx.depth = detail::TextureAccess::Depth(*depthTexture);
  if (!stencilInert) ctx.stencil = detail::TextureAccess::Stencil(*stencilTexture);
  return true;
}

void DigestStage(detail::StageResources& r, detail::ContentDigest& d) {
  for (int i = 0; i < kMaxBufferBindings; ++i) {
    if (r.isBytes[i]) {
      detail::InlineBytes* bytes = r.bytes[i].get();
      if (bytes && !bytes->hashed) {
        bytes->hash = detail::ContentDigest::HashBytes(bytes->data.data(), bytes->data.size());
        bytes->hashed = true;
      }
      d.Add(1).Add(i).Add(bytes ? bytes->hash : 0);
    } else if (const auto& buf = r.buffers[i]) {
      if (!r.bufferHashed[i]) {
        r.bufferHash[i] = detail::BufferAccess::HashFrom(*buf, r.offsets[i]);
        r.bufferHashed[i] = true;
      }
      d.Add(2).Add(i).Add(r.offsets[i]).Add(buf->Length()).Add(r.bufferHash[i]);
    }
  }
  for (int i = 0; i < kMaxTextureBindings; ++i) {
    if (r.textures[i]) d.Add(3).Add(i).Add(r.textures[i]->Serial());
  }
  for (int i = 0; i < kMaxSamplerBindings; ++i) {
    if (r.samplers[i]) d.Add(4).Add(i).Add(r.samplers[i]->Serial());
  }
}

uint64_t DigestState(detail::DrawState& st) {
  if (st.hashed) return st.digest;
  detail::ContentDigest d;
  d.Add(st.pipeline ? st.pipeline->Serial() : 0).Add(st.depthStencil ? st.depthStencil->Serial() : 0);
  d.Add(st.stencilRef).Add(static_cast<uint64_t>(st.cull)).Add(static_cast<uint64_t>(st.winding));
  const Viewport& v = st.viewport;
  d.AddDouble(v.ox).AddDouble(v.oy).AddDouble(v.w).AddDouble(v.h).AddDouble(v.znear).AddDouble(v.zfar);
  const ScissorRect& s = st.scissor;
  d.Add(static_cast<uint32_t>(s.x)).Add(static_cast<uint32_t>(s.y)).Add(static_cast<uint32_t>(s.w));
  d.Add(static_cast<uint32_t>(s.h));
  DigestStage(st.vertex, d);
  DigestStage(st.fragment, d);
  st.digest = d.Value();
  st.hashed = true;
  return st.digest;
}

// The keys of the attachments whose contents the pass keeps.
uint64_t DigestKept(const detail::EncoderState& pass) {
  detail::ContentDigest d;
  const auto& p = pass.pass;
  if (p.color0.texture && p.color0.load != LoadAction::Clear) d.Add(p.color0.texture->ContentKey());
  if (p.depth.texture && p.depth.load != LoadAction::Clear) d.Add(p.depth.texture->ContentKey());
  if (p.stencil.texture && p.stencil.load != LoadAction::Clear) d.Add(p.stencil.texture->ContentKey());
  return d.Value();
}

// The keys of the textures the pass's draws sample.
uint64_t DigestSampled(const detail::EncoderState& pass) {
  detail::ContentDigest d;
  const detail::DrawState* last = nullptr;
  for (const auto& draw : pass.draws) {
    if (draw.state.get() == last) continue;
    last = draw.state.get();
    for (const auto* stage : {&last->vertex, &last->fragment}) {
      for (const auto& t : stage->textures) {
        if (t) d.Add(t->ContentKey());
      }
    }
  }
  return d.Value();
}

// The pass itself: the render area, the attachments' formats, sizes and load actions with their clear values.
detail::ContentDigest DigestPass(const detail::EncoderState& pass) {
  detail::ContentDigest d;
  d.Add(static_cast<uint32_t>(pass.width)).Add(static_cast<uint32_t>(pass.height));
  const auto& p = pass.pass;
  auto texture = [&](const Texture* t) {
    if (!t) return d.Add(0);
    return d.Add(static_cast<uint64_t>(t->Format())).Add(static_cast<uint32_t>(t->Width())).Add(
        static_cast<uint32_t>(t->Height()));
  };
  texture(p.color0.texture.get()).Add(static_cast<uint64_t>(p.color0.load));
  for (double c : p.color0.clearColor) d.AddDouble(c);
  texture(p.depth.texture.get()).Add(static_cast<uint64_t>(p.depth.load)).AddDouble(p.depth.clearDepth);
  texture(p.stencil.texture.get()).Add(static_cast<uint64_t>(p.stencil.load)).Add(p.stencil.clearStencil);
  return d;
}

// Rows [y0, y1); empty when y0 >= y1.
struct RowSpan {
  int y0 = 1 << 30;
  int y1 = 0;

  bool Empty() const { return y0 >= y1; }
  void Add(int from, int to) {
    if (from >= to) return;
    y0 = std::min(y0, from);
    y1 = std::max(y1, to);
  }
  bool Meets(const detail::DrawRows& r) const { return r.y0 < r.y1 && r.y0 < y1 && y0 < r.y1; }
};

// Runs one draw writing only the rows [writeY0, writeY1), counted in `stats`; the rows it could write.
std::pair<int, int> RunDraw(detail::EncoderState& pass, const detail::RecordedDraw& draw, int writeY0, int writeY1,
                            DrawStatistics& stats) {
  detail::DrawContext ctx;
  detail::TextureLockSet locks;
  if (!Prepare(pass, *draw.state, ctx, locks)) return {0, 0};
  ctx.stats = &stats;
  ctx.writeY0 = writeY0;
  ctx.writeY1 = writeY1;
  ++stats.draws;
  detail::Rasterizer r(ctx);
  if (draw.indexed) {
    r.DrawIndexed(draw.primitive, draw.count, draw.indexType, draw.indices.data());
  } else {
    r.DrawArrays(draw.primitive, draw.start, draw.count);
  }
  return r.Rows();
}

// Every draw in full; with `rows`, what each draw was and the rows it could write.
void Execute(detail::EncoderState& pass, const std::vector<uint64_t>& digests, std::vector<detail::DrawRows>* rows) {
  PerformLoadActions(pass.pass);
  for (size_t i = 0; i < pass.draws.size(); ++i) {
    const auto [y0, y1] = RunDraw(pass, pass.draws[i], 0, pass.height, pass.stats);
    if (rows) rows->push_back({digests[i], y0, y1});
  }
}

// Whether a draw with this state leaves the pass's depth and stencil planes alone and passes their tests
// everywhere (a deferred clear of them then stays deferred).
bool DepthStencilInert(const detail::EncoderState& pass, const detail::DrawState& st) {
  const DepthStencilDescriptor ds = st.depthStencil ? st.depthStencil->Descriptor() : DepthStencilDescriptor{};
  const bool depthInert = !pass.pass.depth.texture || (ds.depthCompare == CompareFunction::Always && !ds.depthWrite);
  const bool stencilInert = !pass.pass.stencil.texture || (!ds.front && !ds.back) ||
                            (StencilInert(ds.front.value_or(StencilDescriptor{})) &&
                             StencilInert(ds.back.value_or(StencilDescriptor{})));
  return depthInert && stencilInert;
}

// Whether the pass's colour result can be kept with a record of its draws and later redrawn in part: one colour
// attachment of one level, every attachment cleared at the start, no draw that tests or writes depth or stencil,
// and no draw that samples the target (a draw's pixels then depend only on the draws before it in the same row).
bool Redrawable(const detail::EncoderState& pass) {
  const auto& p = pass.pass;
  const Texture* c = p.color0.texture.get();
  if (!c || p.color0.load != LoadAction::Clear) return false;
  if (c->MipmapLevelCount() != 1 || !detail::IsColorFormat(c->Format())) return false;
  if ((p.depth.texture && p.depth.load != LoadAction::Clear) || (p.stencil.texture && p.stencil.load != LoadAction::Clear)) {
    return false;
  }
  const detail::DrawState* last = nullptr;
  for (const auto& draw : pass.draws) {
    if (draw.state.get() == last) continue;
    last = draw.state.get();
    if (!DepthStencilInert(pass, *last)) return false;
    for (const auto* stage : {&last->vertex, &last->fragment}) {
      for (const auto& t : stage->textures) {
        if (t.get() == c) return false;
      }
    }
  }
  return true;
}

// Above this share of the render area's rows a full rasterisation is as cheap.
bool WorthRedrawing(const RowSpan& band, int height) { return band.Empty() || 2 * (band.y1 - band.y0) <= height; }

// A pass into a drawable that holds the previous frame of `previous`, with the same pass but some draws changed,
// added or removed: works out the rows of the draws that differ (their old rows and their new ones), clears only
// those and draws into them every draw that reaches them, in order. Every other row holds what the pass would
// draw there already. Fills `rows` for the pass's record; false, having written nothing, when too many rows
// differ.
bool RedrawInPart(detail::EncoderState& pass, const std::vector<uint64_t>& digests, const detail::PassRecord& previous,
                  std::vector<detail::DrawRows>& rows) {
  const auto& old = previous.draws;
  const size_t n = pass.draws.size();
  const auto ends = previous.Common(n, [&](size_t i) { return digests[i]; });
  const size_t changedEnd = n - ends.suffix;
  RowSpan band;
  for (size_t i = ends.prefix; i + ends.suffix < old.size(); ++i) band.Add(old[i].y0, old[i].y1);
  rows.assign(n, {});
  DrawStatistics measuring;
  for (size_t i = 0; i < n; ++i) {
    if (i < ends.prefix) {
      rows[i] = old[i];
    } else if (i >= changedEnd) {
      rows[i] = old[i + old.size() - n];
    } else {
      // Worked out in full and written nowhere: only the rows are wanted.
      const auto [y0, y1] = RunDraw(pass, pass.draws[i], 0, 0, measuring);
      rows[i] = {digests[i], y0, y1};
      band.Add(y0, y1);
    }
  }
  if (!WorthRedrawing(band, pass.height)) return false;
  Texture& target = *pass.pass.color0.texture;
  {
    detail::TextureLockSet locks;
    locks.Add(&target, true);
    locks.LockAll();
    const ClearTexel t = ClearTexelOf(target, pass.pass.color0.clearColor);
    detail::TextureAccess::ClearColorRows(target, t.bytes, t.bpp, band.y0, band.y1);
  }
  PerformDepthStencilClears(pass.pass);
  if (band.Empty()) return true;
  for (size_t i = 0; i < n; ++i) {
    const bool changed = i >= ends.prefix && i < changedEnd;
    if (changed || band.Meets(rows[i])) RunDraw(pass, pass.draws[i], band.y0, band.y1, pass.stats);
  }
  return true;
}

struct AttachmentKeys {
  Texture* color;
  Texture* depth;
  Texture* stencil;
};

void SetKeys(const AttachmentKeys& a, uint64_t key, bool fresh) {
  auto set = [&](Texture* t, uint64_t role) {
    if (t) detail::TextureAccess::SetContentKey(*t, fresh ? detail::ContentDigest::FreshKey()
                                                          : detail::ContentDigest(key).Add(role).Value());
  };
  set(a.color, 1);
  set(a.depth, 2);
  if (a.stencil != a.depth) set(a.stencil, 3);
}

uint64_t RoleKey(uint64_t key, uint64_t role) { return detail::ContentDigest(key).Add(role).Value(); }

bool HoldsKeys(const AttachmentKeys& a, uint64_t key, bool colour = true) {
  auto holds = [&](const Texture* t, uint64_t role) { return !t || t->ContentKey() == RoleKey(key, role); };
  return (!colour || holds(a.color, 1)) && holds(a.depth, 2) && (a.stencil == a.depth || holds(a.stencil, 3));
}

// A pass into a drawable whose depth and stencil already hold its result, while another drawable of the same layer
// holds its colour (a frame repeated into the next drawable of the mailbox): copies those texels instead of
// rasterising again. False, having written nothing, when no drawable holds them.
bool CopyFromSibling(const AttachmentKeys& a, uint64_t key, DrawStatistics& stats) {
  if (!HoldsKeys(a, key, false) || a.color->MipmapLevelCount() != 1) return false;
  const auto layer = detail::TextureAccess::LayerOf(*a.color);
  const uint64_t colourKey = RoleKey(key, 1);
  const auto source = layer ? layer->TextureHolding(colourKey, a.color) : nullptr;
  if (!source || source->Width() != a.color->Width() || source->Height() != a.color->Height() ||
      source->Format() != a.color->Format() || source->MipmapLevelCount() != 1) {
    return false;
  }
  detail::TextureLockSet locks;
  locks.Add(source.get(), false);
  locks.Add(a.color, true);
  locks.LockAll();
  // Under its read lock nothing writes the source; its key may have moved on before the lock was taken.
  if (source->ContentKey() != colourKey) return false;
  const detail::TexelPlane from = detail::TextureAccess::Plane(*source, 0);
  const detail::TexelPlane to = detail::TextureAccess::PlaneAsStored(*a.color, 0);
  if (from.stride != to.stride || from.height != to.height || !from.data || !to.data) return false;
  // Where both frames' draws are known, only the rows in which they differ are copied.
  const auto sourceRecord = detail::TextureAccess::Record(*source);
  const auto targetRecord = detail::TextureAccess::Record(*a.color);
  RowSpan rows;
  rows.Add(0, to.height);
  if (sourceRecord && targetRecord && sourceRecord->header == targetRecord->header) {
    const auto [y0, y1] = detail::PassRecord::ChangedRows(*targetRecord, *sourceRecord);
    rows = {};
    rows.Add(y0, y1);
    detail::TextureAccess::FinishClear(*a.color);
  } else {
    detail::TextureAccess::DropClear(*a.color);
  }
  if (!rows.Empty()) {
    const size_t at = to.stride * static_cast<size_t>(rows.y0);
    std::memcpy(to.data + at, from.data + at, to.stride * static_cast<size_t>(rows.y1 - rows.y0));
    stats.rowsCopied = static_cast<uint64_t>(rows.y1 - rows.y0);
  }
  detail::TextureAccess::SetRecord(*a.color, sourceRecord);
  return true;
}

}  // namespace

void SetFrameReuseEnabled(bool enabled) { g_reuseEnabled.store(enabled); }

bool FrameReuseEnabled() { return g_reuseEnabled.load(); }

namespace detail {

uint64_t PassRunner::Digest(EncoderState& pass, RecordedDraw& draw, uint64_t sampledKeys) {
  ContentDigest d(DigestState(*draw.state));
  d.Add(static_cast<uint64_t>(draw.primitive)).Add(draw.indexed);
  d.Add(draw.start).Add(draw.count).Add(static_cast<uint64_t>(draw.indexType));
  if (draw.indexed) d.AddBytes(draw.indices.data(), draw.indices.size());
  d.Add(sampledKeys);
  pass.recorded.Add(d.Value());
  return d.Value();
}

std::vector<uint64_t> PassRunner::DigestDraws(EncoderState& pass) {
  std::vector<uint64_t> digests;
  digests.reserve(pass.draws.size());
  const DrawState* last = nullptr;
  uint64_t sampledKeys = 0;
  for (auto& draw : pass.draws) {
    if (draw.state.get() != last) {
      last = draw.state.get();
      ContentDigest keys;
      for (const auto* stage : {&last->vertex, &last->fragment}) {
        for (const auto& t : stage->textures) {
          if (t) keys.Add(t->ContentKey());
        }
      }
      sampledKeys = keys.Value();
    }
    digests.push_back(Digest(pass, draw, sampledKeys));
  }
  return digests;
}

void PassRunner::Run(EncoderState& pass) {
  const bool keepsAll = pass.pass.color0.load == LoadAction::Load && pass.pass.depth.load == LoadAction::Load &&
                        pass.pass.stencil.load == LoadAction::Load;
  if (pass.draws.empty() && keepsAll) return;
  const AttachmentKeys attachments{pass.pass.color0.texture.get(), pass.pass.depth.texture.get(),
                                   pass.pass.stencil.texture.get()};
  const std::vector<uint64_t> digests = DigestDraws(pass);
  const uint64_t sampled = DigestSampled(pass);
  const uint64_t key = ContentDigest(pass.recorded.Value()).Add(DigestKept(pass)).Add(sampled).Value();
  const bool reuse = g_reuseEnabled.load(std::memory_order_relaxed) && attachments.color &&
                     TextureAccess::IsDrawable(*attachments.color);
  if (reuse && HoldsKeys(attachments, key)) {
    ++pass.stats.passesReused;
  } else if (reuse && CopyFromSibling(attachments, key, pass.stats)) {
    ++pass.stats.passesCopied;
    SetKeys(attachments, key, false);
  } else {
    Rasterise(pass, digests, key, reuse && Redrawable(pass));
    // A sampled texture written meanwhile by another thread: the texels are not those the key would name.
    const bool fresh = DigestSampled(pass) != sampled;
    SetKeys(attachments, key, fresh);
    if (fresh && attachments.color) TextureAccess::SetRecord(*attachments.color, nullptr);
  }
  // What an open encoder records next continues from the attachments as they are now.
  pass.draws.clear();
  for (LoadAction* load : {&pass.pass.color0.load, &pass.pass.depth.load, &pass.pass.stencil.load}) {
    *load = LoadAction::Load;
  }
  pass.recorded = DigestPass(pass);
}

void PassRunner::Rasterise(EncoderState& pass, const std::vector<uint64_t>& digests, uint64_t key, bool redrawable) {
  Texture* colour = pass.pass.color0.texture.get();
  const uint64_t header = DigestPass(pass).Value();
  std::shared_ptr<const PassRecord> previous;
  if (redrawable) {
    previous = TextureAccess::Record(*colour);
    if (previous && previous->header != header) previous.reset();
  }
  const AttachmentKeys attachments{colour, pass.pass.depth.texture.get(), pass.pass.stencil.texture.get()};
  SetKeys(attachments, 0, true);
  std::vector<DrawRows> rows;
  if (previous && RedrawInPart(pass, digests, *previous, rows)) {
    ++pass.stats.passesRedrawnInPart;
  } else {
    rows.clear();
    Execute(pass, digests, redrawable ? &rows : nullptr);
  }
  if (!colour) return;
  std::shared_ptr<const PassRecord> record;
  if (redrawable) record = std::make_shared<PassRecord>(PassRecord{header, RoleKey(key, 1), std::move(rows)});
  TextureAccess::SetRecord(*colour, std::move(record));
}

uint64_t PassRunner::Describe(EncoderState& pass) {
  pass.recorded = DigestPass(pass);
  return pass.recorded.Value();
}

}  // namespace detail

}  // namespace standin::gpu
