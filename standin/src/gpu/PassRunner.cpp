#include "gpu/PassRunner.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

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

void ClearColor(Texture& tex, const std::array<double, 4>& c) {
  const auto plane = detail::TextureAccess::PlaneAsStored(tex, 0);
  uint8_t texel[4] = {};
  detail::StoreColor(plane.format, texel,
                     {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                      static_cast<float>(c[3])},
                     ColorWriteMask::All);
  detail::TextureAccess::ClearColor(tex, texel, plane.bpp == 1 ? 1 : 4);
}

// Clear load actions apply to the whole attachment, whatever viewport or scissor later draws use. The writing is
// deferred: colour rows until a draw reaches them, depth and stencil until a draw tests or writes the plane.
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
  if (pass.depth.load == LoadAction::Clear && pass.depth.texture) {
    detail::TextureAccess::ClearDepth(*pass.depth.texture,
                                      static_cast<float>(std::clamp(pass.depth.clearDepth, 0.0, 1.0)));
  }
  if (pass.stencil.load == LoadAction::Clear && pass.stencil.texture) {
    detail::TextureAccess::ClearStencil(*pass.stencil.texture, static_cast<uint8_t>(pass.stencil.clearStencil & 0xFF));
  }
}

void FillBindings(const detail::StageResources& r, shader::Bindings& b, detail::TextureLockSet& locks) {
  for (int i = 0; i < kMaxBufferBindings; ++i) {
    if (r.isBytes[i]) {
      const auto& bytes = r.bytes[i];
      b.buffer[i] = !bytes || bytes->data.empty() ? nullptr : bytes->data.data();
      b.length[i] = bytes ? bytes->data.size() : 0;
    } else if (const auto& buf = r.buffers[i]) {
      const size_t off = std::min(r.offsets[i], buf->Length());
      b.buffer[i] = static_cast<const std::byte*>(buf->Contents()) + off;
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
        const size_t off = std::min(r.offsets[i], buf->Length());
        r.bufferHash[i] =
            detail::ContentDigest::HashBytes(static_cast<const std::byte*>(buf->Contents()) + off, buf->Length() - off);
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

void Execute(detail::EncoderState& pass) {
  PerformLoadActions(pass.pass);
  for (const auto& draw : pass.draws) {
    detail::DrawContext ctx;
    detail::TextureLockSet locks;
    if (!Prepare(pass, *draw.state, ctx, locks)) continue;
    ++pass.stats.draws;
    detail::Rasterizer r(ctx);
    if (draw.indexed) {
      r.DrawIndexed(draw.primitive, draw.count, draw.indexType, draw.indices.data());
    } else {
      r.DrawArrays(draw.primitive, draw.start, draw.count);
    }
  }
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
bool CopyFromSibling(const AttachmentKeys& a, uint64_t key) {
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
  detail::TextureAccess::DropClear(*a.color);
  std::memcpy(to.data, from.data, to.stride * static_cast<size_t>(to.height));
  return true;
}

}  // namespace

void SetFrameReuseEnabled(bool enabled) { g_reuseEnabled.store(enabled); }

bool FrameReuseEnabled() { return g_reuseEnabled.load(); }

namespace detail {

void PassRunner::Digest(EncoderState& pass, RecordedDraw& draw) {
  pass.recorded.Add(DigestState(*draw.state)).Add(static_cast<uint64_t>(draw.primitive)).Add(draw.indexed);
  pass.recorded.Add(draw.start).Add(draw.count).Add(static_cast<uint64_t>(draw.indexType));
  if (draw.indexed) pass.recorded.AddBytes(draw.indices.data(), draw.indices.size());
}

void PassRunner::Run(EncoderState& pass) {
  const bool keepsAll = pass.pass.color0.load == LoadAction::Load && pass.pass.depth.load == LoadAction::Load &&
                        pass.pass.stencil.load == LoadAction::Load;
  if (pass.draws.empty() && keepsAll) return;
  const AttachmentKeys attachments{pass.pass.color0.texture.get(), pass.pass.depth.texture.get(),
                                   pass.pass.stencil.texture.get()};
  for (auto& draw : pass.draws) Digest(pass, draw);
  const uint64_t sampled = DigestSampled(pass);
  const uint64_t key = ContentDigest(pass.recorded.Value()).Add(DigestKept(pass)).Add(sampled).Value();
  const bool reuse = g_reuseEnabled.load(std::memory_order_relaxed) && attachments.color &&
                     TextureAccess::IsDrawable(*attachments.color);
  if (reuse && HoldsKeys(attachments, key)) {
    ++pass.stats.passesReused;
  } else if (reuse && CopyFromSibling(attachments, key)) {
    ++pass.stats.passesCopied;
    SetKeys(attachments, key, false);
  } else {
    SetKeys(attachments, 0, true);
    Execute(pass);
    // A sampled texture written meanwhile by another thread: the texels are not those the key would name.
    SetKeys(attachments, key, DigestSampled(pass) != sampled);
  }
  // What an open encoder records next continues from the attachments as they are now.
  pass.draws.clear();
  for (LoadAction* load : {&pass.pass.color0.load, &pass.pass.depth.load, &pass.pass.stencil.load}) {
    *load = LoadAction::Load;
  }
  pass.recorded = DigestPass(pass);
}

uint64_t PassRunner::Describe(EncoderState& pass) {
  pass.recorded = DigestPass(pass);
  return pass.recorded.Value();
}

}  // namespace detail

}  // namespace standin::gpu
