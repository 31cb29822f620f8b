// The fragment filter's off-screen passes: bounds, pass textures, rendering the object into the first target, the
// derived passes, and the result drawn into the frame or kept as the cache image.
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/render/CRenderSupport.h"
#include "framework/render/ColorFormat.h"
#include "framework/render/IGPUBufferObject.h"
#include "framework/render/IGPUProgram.h"
#include "framework/stage/IStage.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/DisplayObjectMatrix.h"
#include "framework/filters/CFragmentFilter.h"

namespace libzarn {

namespace {

// Blend factors of the passes: premultiplied over the transparent targets, and the default ones afterwards.
constexpr unsigned int BLEND_ONE = 1;
constexpr unsigned int BLEND_SOURCE_ALPHA = 0x302;
constexpr unsigned int BLEND_ONE_MINUS_SOURCE_ALPHA = 0x303;

// Two triangles over the four vertices of the pass quad.
constexpr unsigned long QUAD_INDEX_COUNT = 6;
// The float type code of vertex attributes.
constexpr int VERTEX_ATTRIBUTE_FLOAT = 8;

// m12 += x m0 + y m1, m13 += x m4 + y m5: a translation applied before the matrix.
void TranslateBefore(glm::mat4& m, float x, float y)
{
    using displaymatrix::At;
    // With elements 0 and 5 equal to 2 and elements 1 and 4 equal to 0, a translation of (10, 5)
    // adds 20 to element 12 and 10 to element 13: the offset is scaled along with the content.
    At(m, 12) += x * At(m, 0) + y * At(m, 1);
    At(m, 13) += x * At(m, 4) + y * At(m, 5);
}

bool IsUsable(const std::shared_ptr<ITexture>& texture)
{
    return texture && texture->IsValid();
}

// Far beyond any texture a driver makes; keeps the pixel arithmetic of absurd parameters defined.
constexpr long long PIXEL_LIMIT = 1 << 24;

// A length in whole pixels, truncated toward zero and limited (NaN gives 0).
long long WholePixels(float value)
{
    // The comparison is negated so that NaN, which fails it, also takes this branch. Converting a
    // float outside the integer's range is undefined, so the limit has to come before the cast.
    if (!(std::fabs(value) < static_cast<float>(PIXEL_LIMIT)))
        return std::isnan(value) ? 0 : (value < 0.0f ? -PIXEL_LIMIT : PIXEL_LIMIT);
    return static_cast<long long>(value);
}

int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// The extent of a span of pixels; 0 for none, limited for absurd bounds.
int Extent(int from, int to)
{
    // Subtracting in 64 bits keeps a span such as -10 to the largest int from overflowing; a
    // reversed span gives 0.
    return ClampToInt(std::max<long long>(static_cast<long long>(to) - from, 0));
}

} // namespace

// A width of 101 at resolution 0.5 gives 50.5 and so 51 pixels. The lower limit of 1 also catches
// a zero, negative or NaN result, so a driver is not asked for an empty texture.
TSize<int> CFragmentFilter::PassTextureSize(int width, int height, float resolution)
{
    auto scaled = [resolution](int extent) {
        const long long value = WholePixels(std::ceil(static_cast<float>(extent) * resolution));
        return static_cast<int>(std::clamp<long long>(value, 1, PIXEL_LIMIT));
    };
    return TSize<int>(scaled(width), scaled(height));
}

// Gives the object's bounds in the target's space, widened by the margins. Clipping to the stage
// applies just when the target is a stage, and comes before the margins, so the result may reach
// beyond the stage by their width.
void CFragmentFilter::CalculateBounds(IDisplayObject* object, IDisplayObject* target, float, bool clipToStage,
                                      TRect<int>& out)
{
    // Without an object, out keeps what the caller put there.
    if (!object)
        return;
    IStage* stage = target ? dynamic_cast<IStage*>(target) : nullptr;
    if (stage) {
        const TPoint<int>& pos = stage->GetPos();
        const TSize<int>& size = stage->GetSize();
        const TRect<int> stageRect(pos.x, pos.y, pos.x + size.width, pos.y + size.height);
        // The stage as its own object covers exactly its rectangle, with no margins added.
        if (object == static_cast<IDisplayObject*>(stage)) {
            out = stageRect;
            return;
        }
        object->GetBounds(target, out);
        if (clipToStage)
            out.clipAgainst(stageRect);
    } else {
        object->GetBounds(target, out);
    }
    // An object without extent stays without extent: margins would otherwise give it an area and
    // cause passes with nothing in them. A line with zero width but some height still gets its
    // margins.
    if (out.right == out.left && out.bottom == out.top)
        return;
    std::lock_guard lock(m_mutex);
    // Margins are truncated to whole pixels: with 2.7, a span from 10 to 30 becomes 8 to 32. The
    // sums are made in 64 bits and clamped, so extreme bounds do not wrap.
    const long long dx = WholePixels(m_fXMargin);
    const long long dy = WholePixels(m_fYMargin);
    out = TRect<int>(ClampToInt(out.left - dx), ClampToInt(out.top - dy), ClampToInt(out.right + dx),
                     ClampToInt(out.bottom + dy));
}

// Sets the corners in the order bottom left, bottom right, top left, top right, which has to agree
// with the texture coordinates and the quad indices. BeginPass and the final draw in RenderPasses
// both read this quad, so it must be set before the passes run.
void CFragmentFilter::UpdateBuffers(const TRect<int>& bounds, int z)
{
    std::lock_guard lock(m_mutex);
    m_resultQuad.SetPosition3D(0, bounds.left, bounds.bottom, z);
    m_resultQuad.SetPosition3D(1, bounds.right, bounds.bottom, z);
    m_resultQuad.SetPosition3D(2, bounds.left, bounds.top, z);
    m_resultQuad.SetPosition3D(3, bounds.right, bounds.top, z);
}

void CFragmentFilter::UpdatePassTextures(int width, int height, float resolution)
{
    std::lock_guard lock(m_mutex);
    // A single pass reads one texture and writes straight to the output; more passes alternate
    // between two.
    const size_t count = m_nPassCount < 2 ? 1 : 2;
    const TSize<int> size = PassTextureSize(width, height, resolution);
    // The textures are kept while their number and size still fit. Sizes are whole pixels, so the
    // tolerance of 0.1 amounts to equality. A pass count going from 3 to 1 changes the number and
    // forces new ones.
    if (m_vecPassTextures.size() == count && m_vecPassTextures[0]) {
        const TSize<int>& current = m_vecPassTextures[0]->GetOriginalSize();
        if (std::fabs(static_cast<float>(current.width - size.width)) <= 0.1f &&
            std::fabs(static_cast<float>(current.height - size.height)) <= 0.1f)
            return;
    }
    // Old targets go first, even without a driver to make new ones; the list is then empty, which
    // RenderPasses takes as a reason not to draw.
    DisposePassTextures();
    if (!m_pDriver)
        return;
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<ITexture> texture = m_pDriver->AddRenderTargetTexture(size, ECF_A8R8G8B8, false, false, false);
        if (!texture) {
            // Too large for the driver, for instance: without every target no pass can run.
            DisposePassTextures();
            return;
        }
        m_vecPassTextures.push_back(std::move(texture));
    }
}

std::shared_ptr<ITexture> CFragmentFilter::GetPassTexture(int pass)
{
    std::lock_guard lock(m_mutex);
    // Even passes map to texture 0 and odd ones to 1, so pass 2 reads what pass 1 wrote. With a
    // single texture, an odd pass yields null.
    const size_t index = static_cast<size_t>(pass < 0 ? -pass : pass) % 2;
    return index < m_vecPassTextures.size() ? m_vecPassTextures[index] : nullptr;
}

void CFragmentFilter::DisposePassTextures()
{
    std::lock_guard lock(m_mutex);
    for (std::shared_ptr<ITexture>& texture : m_vecPassTextures) {
        // The driver takes over the reference; without a driver, clearing the list below just
        // drops it.
        if (texture && m_pDriver)
            m_pDriver->GarbageTexture(std::move(texture));
    }
    m_vecPassTextures.clear();
}

// Needs a driver, a program and a source, none of which is checked here. UpdateBuffers must have
// placed the result quad before.
void CFragmentFilter::BeginPass(CRenderSupport* support, IGPUProgram* program, ITexture* source)
{
    std::lock_guard lock(m_mutex);
    program->Use();
    m_pDriver->SetActiveTexture(source->GetDeviceTextureID(), 0);
    // The vertices are transformed here on the CPU, so a_position receives positions that already
    // include both matrices.
    m_resultQuad.CopyTransformedTo(m_passScratch, 0, &support->GetModelViewMatrix(), 0, 4, false,
                                   &support->GetProjectionMatrix());
    const float* positions = m_passScratch.GetPositionsArray();
    const float* coordinates = m_passScratch.GetTxCoordinatesArray();
    for (int v = 0; v < 4; ++v) {
        // Five floats per vertex: vertex 2 starts at float 10, with its position in 10 to 12 and
        // its texture coordinates in 13 and 14.
        float* out = &m_passQuad[v * 5];
        out[0] = positions[v * 3];
        out[1] = positions[v * 3 + 1];
        out[2] = positions[v * 3 + 2];
        out[3] = coordinates[v * 2];
        out[4] = coordinates[v * 2 + 1];
    }
    // Created on first use and kept for later passes, which merely replace its 80 bytes (20 floats
    // of 4 bytes).
    if (!m_spPassBuffer) {
        m_spPassBuffer = m_pDriver->CreateGPUBufferObject(nullptr, IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                          IGPUBufferObject::BUFFER_USAGE_DYNAMIC,
                                                          static_cast<int>(sizeof(m_passQuad)), PASS_QUAD_STRIDE, 0);
    }
    if (m_spPassBuffer) {
        m_spPassBuffer->Bind();
        m_spPassBuffer->SetData(m_passQuad, static_cast<int>(sizeof(m_passQuad)));
    }
    // The render support creates its quad indices with its first batch; a filter may draw before that.
    support->InitializeIndexBuffer();
    if (const std::shared_ptr<IGPUBufferObject>& indices = support->GetGPUIndexBuffer())
        indices->Bind();
    // The last arguments are byte offsets into the vertex buffer: the position at 0, the texture
    // coordinates at 12, after three floats. The stride of 20 bytes is one whole vertex.
    program->SetVertexAttribArray("a_position", 3, VERTEX_ATTRIBUTE_FLOAT, false, PASS_QUAD_STRIDE,
                                  reinterpret_cast<const void*>(0));
    program->SetVertexAttribArray("a_texCoord", 2, VERTEX_ATTRIBUTE_FLOAT, false, PASS_QUAD_STRIDE,
                                  reinterpret_cast<const void*>(12));
    program->SetUniform1i("u_Texture", 0);
}

void CFragmentFilter::EndPass(CRenderSupport* support, IGPUProgram* program)
{
    std::lock_guard lock(m_mutex);
    // The cast selects the overload that takes a texture; BeginPass uses the one for a device
    // texture id.
    m_pDriver->SetActiveTexture(static_cast<ITexture*>(nullptr), 0);
    if (const std::shared_ptr<IGPUBufferObject>& indices = support->GetGPUIndexBuffer())
        indices->Unbind();
    if (m_spPassBuffer)
        m_spPassBuffer->Unbind();
    program->Cancel();
}

// Runs the whole off-screen sequence. For the cache it returns an image holding the result;
// otherwise it draws the result into the frame and returns empty. The lock is held throughout and
// the helpers take it again, which is why the mutex is recursive.
std::shared_ptr<IDisplayObject> CFragmentFilter::RenderPasses(IDisplayObject* object, CRenderSupport* support,
                                                              float alpha, bool intoCache)
{
    std::lock_guard lock(m_mutex);
    if (!support || !object || !m_pDriver)
        return {};
    TRect<int> bounds;
    CalculateBounds(object, nullptr, m_fResolution, !intoCache && m_fXOffset == 0.0f && m_fYOffset == 0.0f, bounds);
    const int width = Extent(bounds.left, bounds.right);
    const int height = Extent(bounds.top, bounds.bottom);
    std::shared_ptr<ITexture> output;
    if (width > 0 && height > 0) {
        // Quads batched so far belong to the current target and must be drawn before the passes
        // switch to another one.
        support->FinishQuadBatch();
        support->IncreaseDrawCount(m_nPassCount);
        UpdateBuffers(bounds, object->GetPosZ());
        // The pass textures are scaled by the resolution, the output is not: an area of 200 x 100
        // at 0.5 uses passes of 100 x 50, and the last pass stretches the result to 200 x 100.
        UpdatePassTextures(width, height, m_fResolution);
        if (!m_vecPassTextures.empty())
            output = m_pDriver->AddRenderTargetTexture(TSize<int>(width, height), ECF_A8R8G8B8, false, true, false);
    }
    if (!output) {
        // Nothing to draw into: no area, or targets the driver could not make.
        DisposePassTextures();
        // A cache request still gets an image, without a texture, so an object with nothing to
        // show differs from one not yet cached.
        return intoCache ? MakeCacheImage(nullptr, bounds, support) : nullptr;
    }
    if (!RunPasses(object, support, alpha, intoCache, bounds, output)) {
        m_pDriver->GarbageTexture(std::move(output));
        return intoCache ? MakeCacheImage(nullptr, bounds, support) : nullptr;
    }
    // RunPasses has already restored the object's matrix in this case, and MakeCacheImage depends
    // on it. The output is not handed back to the driver, because the image keeps it.
    if (intoCache)
        return MakeCacheImage(output, bounds, support);

    if (IsUsable(output)) {
        // The model-view is the identity here: the quad is placed in root coordinates, moved by the offsets.
        glm::mat4 modelView = support->GetModelViewMatrix();
        TranslateBefore(modelView, m_fXOffset, m_fYOffset);
        m_resultQuad.CopyTransformedTo(m_drawQuad, 0, &modelView, 0, 4, false, &support->GetProjectionMatrix());
        AddResultQuad(object, support, output, alpha);
    }
    // The result quad was just added to the batch, so it has to be drawn before its texture goes
    // back to the driver.
    support->FinishQuadBatch();
    // Matches the push in RunPasses, which leaves its matrix in place after a successful run that
    // is not for the cache.
    support->PopMatrix();
    m_pDriver->GarbageTexture(std::move(output));
    return {};
}

bool CFragmentFilter::RunPasses(IDisplayObject* object, CRenderSupport* support, float alpha, bool intoCache,
                                const TRect<int>& bounds, const std::shared_ptr<ITexture>& output)
{
    // The caller ensures that the pass textures exist: UpdatePassTextures leaves either the full
    // set or none, and RenderPasses gets here just with a set.
    std::shared_ptr<ITexture> first = GetPassTexture(0);
    const TSize<int> passSize = first->GetOriginalSize();

    support->PushMatrix();
    // Target and viewport are remembered before the first change, so that nested rendering returns
    // to where it was and not to a fixed frame target.
    const std::shared_ptr<ITexture> previousTarget = m_pDriver->GetRenderTarget();
    const TRect<int> previousViewport = support->GetCurrentViewport();
    // The passes cover their whole targets: the scissor spans the bounds, so that clip rectangles of the object's
    // own content intersect with the area drawn and not with the clip of the object's parents.
    support->PushClipRect(bounds, false, true);
    bool bDrawn = m_pDriver->SetRenderTarget(first, true, false, m_clearColor);
    // Clip rectangles inside the object are converted for the target they are drawn into.
    support->UpdateViewPort(TRect<int>(0, 0, passSize.width, passSize.height), true);
    m_pDriver->SetBlending(BLEND_ONE, BLEND_ONE_MINUS_SOURCE_ALPHA);
    support->PushProjectionMatrix();
    // The projection spans the bounds in object pixels, while the viewport has the size of the
    // pass texture. That difference does the scaling: 200 units of width fall on 100 pixels at
    // resolution 0.5.
    support->SetOrtho(bounds.left, bounds.top, Extent(bounds.left, bounds.right), Extent(bounds.top, bounds.bottom));

    // Both settings are changed on the object itself and must be put back. The alpha returns right
    // after the render, the depth test at the end of this method.
    const float objectAlpha = object->GetAlpha();
    const bool bObjectDepthTest = object->GetDepthTestEnabled();
    if (bDrawn) {
        object->SetAlpha(1.0f);
        object->SetDepthTestEnabled(false);
        object->Render(support, alpha);
        object->SetAlpha(objectAlpha);
    }
    // The object's remaining quads must reach the first texture before a pass samples it. The
    // identity comes afterwards, since the pass quad is already in the coordinates of the bounds.
    support->FinishQuadBatch();
    support->LoadIdentity();

    // With three passes, pass 0 reads texture 0 and writes 1, pass 1 reads 1 and writes 0, and
    // pass 2 reads 0 and writes the output. A source is therefore never its own target. A target
    // that is missing or cannot be set ends the loop, and the caller discards the output.
    for (int pass = 0; bDrawn && pass < m_nPassCount; ++pass) {
        const bool bLast = pass == m_nPassCount - 1;
        const std::shared_ptr<ITexture> target = bLast ? output : GetPassTexture(pass + 1);
        const std::shared_ptr<ITexture> source = GetPassTexture(pass);
        bDrawn = target && m_pDriver->SetRenderTarget(target, true, false, m_clearColor);
        if (!bDrawn)
            break;
        m_pDriver->SetBlending(BLEND_ONE, BLEND_ONE_MINUS_SOURCE_ALPHA);
        Activate(pass, support, source.get());
        // The null pointer is an offset of 0 into the index buffer that BeginPass binds.
        m_pDriver->DrawTriangleElements(QUAD_INDEX_COUNT, static_cast<unsigned short*>(nullptr));
        Deactivate(pass, support, source.get());
    }

    // The cache image is placed relative to the object, so the object's matrix must be current
    // again before MakeCacheImage reads it.
    if (intoCache)
        support->PopMatrix();
    support->PopProjectionMatrix();
    m_pDriver->SetRenderTarget(previousTarget, false, false, SColor(0xFF000000u));
    support->UpdateViewPort(previousViewport, true);
    m_pDriver->SetBlending(BLEND_SOURCE_ALPHA, BLEND_ONE_MINUS_SOURCE_ALPHA);
    // Popped after target and viewport are back, so the outer clip rectangle applies to the target
    // it was made for.
    support->PopCliRect();
    object->SetDepthTestEnabled(bObjectDepthTest);
    // After a failure no quad is drawn, so the matrix is popped here; after a success RenderPasses
    // still needs the identity and pops it itself.
    if (!bDrawn && !intoCache)
        support->PopMatrix();
    return bDrawn;
}

std::shared_ptr<IDisplayObject> CFragmentFilter::MakeCacheImage(const std::shared_ptr<ITexture>& texture,
                                                                 const TRect<int>& bounds, CRenderSupport* support)
{
    std::shared_ptr<CImage> image = CImage::Create();
    if (!image)
        return {};
    // RenderPasses gives up its own reference on return, so the image has to hold the texture.
    image->SetKeepTextureStrongRef(true);
    if (!texture)
        return image;
    image->SetTexture(texture);
    // From the object's space back to root coordinates, then to where the result lies there.
    m_matCache = displaymatrix::Inverse(support->GetModelViewMatrix());
    // The filter offset becomes part of the matrix: bounds starting at -3 with an offset of 5 put
    // the image at 2.
    TranslateBefore(m_matCache, static_cast<float>(bounds.left) + m_fXOffset,
                    static_cast<float>(bounds.top) + m_fYOffset);
    // Clears the translation in depth that the inverse may have brought in.
    displaymatrix::At(m_matCache, 14) = 0.0f;
    return image;
}

} // namespace libzarn
