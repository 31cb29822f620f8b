// The skeletal animation object's layout into its rectangle and its drawing: slots in draw order as textured
// triangles, in batches by texture and blend function, clipped by clipping attachments.

#include "pokerlib/displayobject/platform/CSpineAnimation.h"

#include <standin/spine.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/app/CDevice.h"
#include "framework/base/FloatToInt.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CVideoDriverHandle.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/IGPUBufferObject.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/IStage.h"

namespace ktvpokerlib {

namespace {

// Vertices one batch may hold before it is drawn and a new one begun.
constexpr size_t kMaxBatchVertices = 65535;
// A region attachment brings no triangle list of its own; its four corners are split along the 0-2
// diagonal into two triangles.
constexpr unsigned short kQuadTriangles[6] = {0, 1, 2, 2, 3, 0};
// The attribute type of float components.
constexpr int kAttributeFloat = 8;

// Rounds halves towards positive infinity, so 2.5 gives 3 and -2.5 gives -2. The range is checked
// before the cast, since casting a double that does not fit an int is undefined: NaN and values at
// or below -2.0e9 give 0, values from 2.0e9 up give INT_MAX.
int RoundHalfUp(double value)
{
    if (!(value > -2.0e9))
        return value > 0 ? INT_MAX : 0;
    return value >= 2.0e9 ? INT_MAX : static_cast<int>(std::floor(value + 0.5));
}

// Sizes as stored when the device is in landscape, swapped otherwise.
libzarn::TSize<int> Oriented(const libzarn::TSize<int>& size)
{
    // A missing device counts as landscape, so sizes then pass through unchanged.
    libzarn::CDevice* device = libzarn::CDevice::GetInstance();
    const bool landscape =
        !device || device->GetDeviceOrientation() == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    // In any other orientation a stored 1280 by 720 is read as 720 by 1280.
    return landscape ? size : libzarn::TSize<int>(size.height, size.width);
}

// Vertex attributes are given as byte positions inside the bound vertex buffer, but the parameter
// type is a pointer; this wraps the number without pointing at real memory.
const void* Offset(int bytes)
{
    return reinterpret_cast<const void*>(static_cast<intptr_t>(bytes));
}

} // namespace

// Follows the attachment to its atlas region, then to the region's page, whose rendererObject
// points to a weak pointer to the texture. The result is null for other attachment types, for a
// missing region or page, and once the texture has been released, so callers must handle null.
std::shared_ptr<libzarn::ITexture> CSpineAnimation::TextureOf(spAttachment* attachment)
{
    void* regionObject = nullptr;
    if (attachment->type == SP_ATTACHMENT_REGION)
        regionObject = reinterpret_cast<spRegionAttachment*>(attachment)->rendererObject;
    else if (attachment->type == SP_ATTACHMENT_MESH)
        regionObject = reinterpret_cast<spMeshAttachment*>(attachment)->rendererObject;
    const auto* region = static_cast<const spAtlasRegion*>(regionObject);
    const auto* texture = region && region->page
                              ? static_cast<const std::weak_ptr<libzarn::ITexture>*>(region->page->rendererObject)
                              : nullptr;
    return texture ? texture->lock() : nullptr;
}

// Only the additive and the default mode depend on the premultiplied flag: colours that already
// contain their alpha take a source factor of 1, so that alpha is not applied twice. Multiply and
// screen use the same pair either way, and an unknown mode is drawn like the default one.
libzarn::SBlendFunc CSpineAnimation::BlendForSlot(int blendMode) const
{
    const uint32_t sourceAlpha = m_bPremultipliedAlpha ? 1u : 770u;
    switch (blendMode) {
    case SP_BLEND_MODE_ADDITIVE: return libzarn::SBlendFunc(sourceAlpha, 1u);
    case SP_BLEND_MODE_MULTIPLY: return libzarn::SBlendFunc(774u, 771u);
    case SP_BLEND_MODE_SCREEN: return libzarn::SBlendFunc(1u, 769u);
    default: return libzarn::SBlendFunc(sourceAlpha, 771u);
    }
}

// The skeleton is not placed here; its scale and position are set while measuring, in ApplyLayout.
void CSpineAnimation::OnLayout(bool changed, int left, int top, int right, int bottom)
{
    CQuad::OnLayout(changed, left, top, right, bottom);
}

// Puts the skeleton into its setup pose and leaves it there, so the pose of a running animation is
// lost until it is applied again. The bounds are in world coordinates and therefore include the
// scale and position ApplyLayout last set. Without a skeleton it returns false and leaves the
// caller's rectangle untouched.
bool CSpineAnimation::CalculateSkeletonBounds(libzarn::TRect<float>& bounds)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
    if (!m_pSkeleton)
        return false;
    spSkeleton_setToSetupPose(m_pSkeleton);
    spSkeleton_updateWorldTransform(m_pSkeleton);
    bool any = false;
    for (int i = 0; i < m_pSkeleton->slotsCount; ++i) {
        spSlot* slot = m_pSkeleton->drawOrder[i];
        spAttachment* attachment = slot->attachment;
        if (!attachment || !slot->bone->active)
            continue;
        int count = 0;
        if (attachment->type == SP_ATTACHMENT_REGION) {
            count = 8;
            // The scratch buffer only grows: taking the larger of the old and the needed size
            // avoids reallocating between small and large attachments. A region needs 8 floats,
            // four corners of x and y.
            m_vecWorldVertices.resize(std::max<size_t>(m_vecWorldVertices.size(), 8));
            spRegionAttachment_computeWorldVertices(reinterpret_cast<spRegionAttachment*>(attachment), slot,
                                                    m_vecWorldVertices.data(), 0, 2);
        } else if (attachment->type == SP_ATTACHMENT_MESH) {
            auto* mesh = reinterpret_cast<spVertexAttachment*>(attachment);
            count = mesh->worldVerticesLength;
            m_vecWorldVertices.resize(std::max(m_vecWorldVertices.size(), static_cast<size_t>(count)));
            spVertexAttachment_computeWorldVertices(mesh, slot, 0, count, m_vecWorldVertices.data(), 0, 2);
        }
        // For attachment types other than region and mesh the count is still 0, so they add
        // nothing.
        for (int v = 0; v + 1 < count; v += 2) {
            const float x = m_vecWorldVertices[static_cast<size_t>(v)], y = m_vecWorldVertices[static_cast<size_t>(v + 1)];
            // The first vertex seeds the rectangle, so whatever the caller passed in cannot widen
            // the result.
            if (!any)
                bounds = libzarn::TRect<float>(x, y, x, y);
            any = true;
            bounds.left = std::min(bounds.left, x), bounds.top = std::min(bounds.top, y);
            bounds.right = std::max(bounds.right, x), bounds.bottom = std::max(bounds.bottom, y);
        }
    }
    // A skeleton with nothing to measure still succeeds, with an all-zero rectangle.
    if (!any)
        bounds = libzarn::TRect<float>(0, 0, 0, 0);
    return true;
}

// The base class measures first because ApplyLayout starts from that result. Both the skeleton and
// the stage must exist, as ApplyLayout uses them without checking.
void CSpineAnimation::OnMeasure(int widthSpec, int heightSpec)
{
    CQuad::OnMeasure(widthSpec, heightSpec);
    std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
    if (!m_pSkeleton || !m_pStage)
        return;
    ApplyLayout(GetMeasuredWidth(), GetMeasuredHeight());
}

// Fits the skeleton to the measured size; the caller holds the instance lock. Scale Y is negative
// in both modes because the skeleton's y axis points up and the display's points down.
void CSpineAnimation::ApplyLayout(int mw, int mh)
{
    const spSkeletonData& data = *m_pSkeletonData;
    if (m_bLegacyLayoutMode) {
        const libzarn::TSize<int> d = Oriented(m_pStage->GetLayoutDesignedSizeCalculated());
        int f = libzarn::TruncateFloatToInt(data.width);
        // A size missing from the skeleton data is replaced by the designed size, and if that is
        // zero too by 2048 by 1152, which keeps zero out of the divisions below.
        f = f != 0 ? f : (d.width != 0 ? d.width : 2048);
        int g = libzarn::TruncateFloatToInt(data.height);
        g = g != 0 ? g : (d.height != 0 ? d.height : 1152);
        if (f > 0)
            m_pSkeleton->scaleX = static_cast<float>(mw) / static_cast<float>(f);
        if (g > 0)
            m_pSkeleton->scaleY = -static_cast<float>(mh) / static_cast<float>(g);
        // Example: data 400 by 300 with x -200 and y 0, measured 200 by 150, gives scales 0.5 and
        // -0.5, x = (200 - 200) * 0.5 = 0 and y = -(300 + 0) * -0.5 = 150. The scales must be set
        // first, since both positions use them.
        m_pSkeleton->x = (static_cast<float>(f / 2) + data.x) * m_pSkeleton->scaleX;
        m_pSkeleton->y = -(static_cast<float>(g) + data.y) * m_pSkeleton->scaleY;
    } else {
        const libzarn::TSize<int> d = Oriented(m_pStage->GetLayoutDesignedSize());
        const libzarn::TSize<int> s = Oriented(m_pStage->GetSize());
        float bx = data.x, by = data.y, bw = data.width, bh = data.height;
        bool useBox = false;
        spSlot* slot = m_strBoundingBoxSlotId.empty() ? nullptr : spSkeleton_findSlot(m_pSkeleton, m_strBoundingBoxSlotId.c_str());
        if (slot && slot->attachment && slot->attachment->type == SP_ATTACHMENT_BOUNDING_BOX) {
            const auto* box = reinterpret_cast<const spVertexAttachment*>(slot->attachment);
            // Without a bones array the vertices are plain x, y pairs and can be read directly;
            // verticesCount counts floats, hence the test for an even number. A weighted box is
            // ignored and the skeleton data's own bounds stay in use.
            if (!box->bones && box->verticesCount > 0 && box->verticesCount % 2 == 0) {
                float minX = box->vertices[0], maxX = minX, minY = box->vertices[1], maxY = minY;
                for (int i = 0; i + 1 < box->verticesCount; i += 2) {
                    minX = std::min(minX, box->vertices[i]), maxX = std::max(maxX, box->vertices[i]);
                    minY = std::min(minY, box->vertices[i + 1]), maxY = std::max(maxY, box->vertices[i + 1]);
                }
                // The y range is negated to match the flipped axis, so the box's highest point
                // becomes its top.
                bx = minX, by = -maxY, bw = maxX - minX, bh = maxY - minY;
                useBox = true;
            }
        }
        const double o = bw != 0 ? bw : (d.width != 0 ? d.width : 2048);
        const double t = bh != 0 ? bh : (d.height != 0 ? d.height : 1152);
        const libzarn::CLayoutParams* params = GetLayoutParams();
        const bool wrapWidth = params && params->m_nWidth == libzarn::CLayoutParams::WRAP_CONTENT;
        const bool wrapHeight = params && params->m_nHeight == libzarn::CLayoutParams::WRAP_CONTENT;
        // Without a designed size the stage is its own design: a ratio of 1.
        const double ratio = d.width > 0 ? static_cast<double>(s.width) / d.width : 1.0;
        // The natural width is scaled by the stage's ratio to its design: a width of 200 on a 1920
        // wide stage designed for 1280 becomes 200 * 1.5 = 300. A bounding box forces this even
        // when the layout asks for a fixed size.
        if (useBox || wrapWidth)
            mw = RoundHalfUp(o * ratio);
        // Must follow the width step, because the height is taken from the final width to keep the
        // proportions: with a natural size of 200 by 100, a width of 300 gives 150.
        if ((useBox || wrapHeight) && o != 0)
            mh = RoundHalfUp(mw * t / o);
        if (o > 0)
            m_pSkeleton->scaleX = static_cast<float>(mw / o);
        if (t > 0)
            m_pSkeleton->scaleY = -static_cast<float>(mh / t);
        if (useBox) {
            // Example: a box from -50 to 50 on both axes, measured 100 by 100, has scales 1 and
            // -1, so x = (-50 + 100) * 1 = 50 and y = -(-50 + 100) * -1 = 50.
            m_pSkeleton->x = (bx + static_cast<float>(o)) * m_pSkeleton->scaleX;
            m_pSkeleton->y = -(by + static_cast<float>(t)) * m_pSkeleton->scaleY;
        } else {
            m_pSkeleton->x = static_cast<float>(mw / 2);
            m_pSkeleton->y = static_cast<float>(mh / 2);
        }
        // Replaces the size the base class measured, since the box or wrapped content may have
        // changed it. The legacy mode keeps the base class's size.
        SetMeasuredDimension(mw, mh);
    }
    // Scale and position reach the bones only through the world transforms, so these are
    // recomputed before the redraw is requested.
    spSkeleton_updateWorldTransform(m_pSkeleton);
    Invalidate(true);
}

// Prepares the driver and program, then draws all slots under the instance lock. While slots are
// drawn, m_blendFunc serves as the blend of the current batch, so the object's own value is saved
// before and put back after.
void CSpineAnimation::Render(libzarn::CRenderSupport* support, float parentAlpha)
{
    if (!support || parentAlpha == 0.0f || m_fAlpha == 0.0f || !m_bVisible || !m_pSkeleton)
        return;
    support->FinishQuadBatch();
    if (!m_pVideoDriver) {
        m_pVideoDriver = support->GetVideoDriver();
        m_spVideoDriverHandle = libzarn::CVideoDriverHandle::Of(m_pVideoDriver);
    }
    if (m_pVideoDriver && !m_pProgram)
        m_pProgram = m_pVideoDriver->GetGPUProgram(m_strGPUProgram);
    if (!m_pProgram)
        return;
    // The starting texture, used by attachments that have none of their own until a slot supplies
    // one.
    std::shared_ptr<libzarn::ITexture> current = m_wpFallbackTexture.lock();
    const libzarn::SBlendFunc saved = m_blendFunc;
    m_vecVertices.clear();
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxInstance);
        // Checked again because the first test ran without the lock, and the skeleton may have
        // been disposed of in between.
        if (m_pSkeleton)
            RenderSlots(support, parentAlpha * m_fAlpha, current);
        m_vecVertices.clear();
        m_blendFunc = saved;
        m_pVideoDriver->SetBlending(saved);
    }
    support->FinishQuadBatch();
}

// Walks the slots in draw order and gathers triangles until texture or blend changes. The caller
// holds the lock and guarantees a skeleton.
void CSpineAnimation::RenderSlots(libzarn::CRenderSupport* support, float alpha,
                                  std::shared_ptr<libzarn::ITexture>& current)
{
    const libzarn::SBlendFunc saved = m_blendFunc;
    const spColor skeletonColor = m_pSkeleton->color;
    for (int i = 0; i < m_pSkeleton->slotsCount; ++i) {
        spSlot* slot = m_pSkeleton->drawOrder[i];
        spAttachment* attachment = slot->attachment;
        if (!attachment)
            continue;
        // A hidden slot draws nothing but can still be the one where the active clip ends. Without
        // this call the clip would carry on over later slots.
        if (slot->color.a == 0.0f || !slot->bone->active) {
            spSkeletonClipping_clipEnd(m_pClipper, slot);
            continue;
        }
        const libzarn::SBlendFunc blend = m_bUseAnimationBlending ? BlendForSlot(slot->data->blendMode) : saved;
        // Colours multiply through skeleton, slot and attachment, with the object's alpha on top:
        // slot alpha 0.5, object alpha 0.8 and attachment alpha 0.5 end as 0.2.
        float color[4] = {skeletonColor.r * slot->color.r, skeletonColor.g * slot->color.g,
                          skeletonColor.b * slot->color.b, skeletonColor.a * slot->color.a * alpha};
        // A clipping attachment is not drawn; it limits the slots that follow, up to its end slot.
        if (attachment->type == SP_ATTACHMENT_CLIPPING) {
            spSkeletonClipping_clipStart(m_pClipper, slot, reinterpret_cast<spClippingAttachment*>(attachment));
            continue;
        }
        if (attachment->type != SP_ATTACHMENT_REGION && attachment->type != SP_ATTACHMENT_MESH) {
            spSkeletonClipping_clipEnd(m_pClipper, slot);
            continue;
        }
        const std::shared_ptr<libzarn::ITexture> texture = TextureOf(attachment);
        // The collected vertices belong to the old texture and blend, so they must be drawn before
        // either changes. Two normal slots and one additive slot on the same page take two draws.
        // An attachment without a texture keeps the current one.
        if ((texture && texture != current) || !(blend == m_blendFunc)) {
            FlushBatch(support, current);
            m_blendFunc = blend;
            if (texture)
                current = texture;
        }
        const bool region = attachment->type == SP_ATTACHMENT_REGION;
        const spColor own = region ? reinterpret_cast<spRegionAttachment*>(attachment)->color
                                   : reinterpret_cast<spMeshAttachment*>(attachment)->color;
        if (own.a == 0.0f && m_pClipper) {
            spSkeletonClipping_clipEnd(m_pClipper, slot);
            continue;
        }
        int length = 8;
        const float* uvs = nullptr;
        const unsigned short* triangles = kQuadTriangles;
        int trianglesCount = 6;
        if (region) {
            auto* r = reinterpret_cast<spRegionAttachment*>(attachment);
            m_vecWorldVertices.resize(std::max<size_t>(m_vecWorldVertices.size(), 8));
            spRegionAttachment_computeWorldVertices(r, slot, m_vecWorldVertices.data(), 0, 2);
            uvs = r->uvs;
        } else {
            auto* mesh = reinterpret_cast<spMeshAttachment*>(attachment);
            // This length counts floats, two for each vertex, as does the 8 used for regions.
            length = mesh->super.worldVerticesLength;
            m_vecWorldVertices.resize(std::max(m_vecWorldVertices.size(), static_cast<size_t>(length)));
            spVertexAttachment_computeWorldVertices(&mesh->super, slot, 0, length, m_vecWorldVertices.data(), 0, 2);
            uvs = mesh->uvs;
            triangles = mesh->triangles;
            trianglesCount = mesh->trianglesCount;
        }
        color[0] *= own.r, color[1] *= own.g, color[2] *= own.b, color[3] *= own.a;
        // The clipper builds its own vertices, UVs and indices, which belong together and cannot
        // be mixed with the attachment's arrays. The next clip overwrites them, so AppendTriangles
        // copies them at once. Nothing is left when the attachment lies wholly outside.
        if (m_bUseClipping && spSkeletonClipping_isClipping(m_pClipper)) {
            spSkeletonClipping_clipTriangles(m_pClipper, m_vecWorldVertices.data(), length,
                                             const_cast<unsigned short*>(triangles), trianglesCount,
                                             const_cast<float*>(uvs), 2);
            if (m_pClipper->clippedTriangles->size > 0)
                AppendTriangles(m_pClipper->clippedVertices->items, 2, m_pClipper->clippedUVs->items,
                                m_pClipper->clippedTriangles->items, m_pClipper->clippedTriangles->size, color, support,
                                current);
        } else {
            AppendTriangles(m_vecWorldVertices.data(), 2, uvs, triangles, trianglesCount, color, support, current);
        }
        // Called after the drawing, so the end slot itself is still clipped.
        spSkeletonClipping_clipEnd(m_pClipper, slot);
    }
    // Ends a clip whose end slot was not reached, which would otherwise reach into the next frame.
    spSkeletonClipping_clipEnd2(m_pClipper);
    // The last batch has no following change to trigger it, and must go out while m_blendFunc
    // still holds its blend.
    FlushBatch(support, current);
}

// Expands indexed triangles into separate vertices, because the batch is drawn without an index
// buffer; a quad's 6 indices become 6 vertices.
void CSpineAnimation::AppendTriangles(const float* positions, int stride, const float* uvs,
                                      const unsigned short* triangles, int trianglesCount, const float color[4],
                                      libzarn::CRenderSupport* support, const std::shared_ptr<libzarn::ITexture>& texture)
{
    for (int t = 0; t + 2 < trianglesCount; t += 3) {
        // Tested before each whole triangle, so none is split between batches. The limit is a
        // multiple of 3 and holds exactly 21845 triangles. Texture and blend stay as they are
        // after this flush.
        if (m_vecVertices.size() + 3 > kMaxBatchVertices)
            FlushBatch(support, texture);
        // Second, first, third corner: the winding turns with the flipped y axis.
        for (int corner : {1, 0, 2}) {
            const int index = triangles[t + corner];
            libzarn::SRenderVertexData vertex;
            vertex.x = positions[index * stride];
            vertex.y = positions[index * stride + 1];
            vertex.z = 0.0f;
            vertex.r = color[0], vertex.g = color[1], vertex.b = color[2], vertex.a = color[3];
            vertex.u = uvs[index * 2];
            vertex.v = uvs[index * 2 + 1];
            vertex.unit = 0.0f;
            m_vecVertices.push_back(vertex);
        }
    }
}

// Clears the batch even when RenderSpineAttachment returns without drawing, so triangles lacking a
// valid texture are dropped and not drawn later with another one.
void CSpineAnimation::FlushBatch(libzarn::CRenderSupport* support, const std::shared_ptr<libzarn::ITexture>& texture)
{
    if (!m_vecVertices.empty())
        RenderSpineAttachment(support, texture, m_vecVertices);
    m_vecVertices.clear();
}

// Draws one batch with the blend in m_blendFunc. It may rescale the UVs in place, so the same
// vertices must not be passed twice.
void CSpineAnimation::RenderSpineAttachment(libzarn::CRenderSupport* support,
                                            const std::shared_ptr<libzarn::ITexture>& texture,
                                            std::vector<libzarn::SRenderVertexData>& vertices)
{
    if (vertices.empty() || !m_pVideoDriver || !m_pProgram || !texture || !texture->IsValid())
        return;
    libzarn::IVideoDriver& driver = *m_pVideoDriver;
    // Each draw makes a new buffer; the previous one is handed to the driver here, and the last
    // one stays held until the next draw.
    if (m_spVertexBuffer)
        driver.GarbageGPUBufferObject(std::move(m_spVertexBuffer));
    const libzarn::TSize<int>& size = texture->GetSize();
    const libzarn::TSize<int>& original = texture->GetOriginalSize();
    // Atlas UVs are fractions of the original image, while the texture may have another size. With
    // an original width of 500 in a texture 512 wide, u = 1 becomes about 0.977.
    if (original != size && size.width > 0 && size.height > 0) {
        const float su = static_cast<float>(original.width) / static_cast<float>(size.width);
        const float sv = static_cast<float>(original.height) / static_cast<float>(size.height);
        for (libzarn::SRenderVertexData& vertex : vertices)
            vertex.u *= su, vertex.v *= sv;
    }
    const int stride = libzarn::SRenderVertexData::STRIDE;
    m_spVertexBuffer = driver.CreateGPUBufferObject(vertices.data(), libzarn::IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                    static_cast<libzarn::IGPUBufferObject::eBufferUsage>(0),
                                                    static_cast<int>(vertices.size()) * stride, stride, 0);
    if (!m_spVertexBuffer)
        return;
    libzarn::IGPUProgram& program = *m_pProgram;
    program.Use();
    m_spVertexBuffer->Bind();
    driver.SetBlending(m_blendFunc);
    // Cull mode and front face are driver-wide state, saved here and restored at the end so that
    // later draws are not affected.
    const libzarn::IVideoDriver::eCullMode savedCull = driver.GetCullMode();
    const bool savedFront = driver.GetFrontCounterClockwise();
    driver.SetCullMode(m_bDisableCulling ? libzarn::IVideoDriver::CULL_MODE_NONE : savedCull,
                       m_bFrontFacesCounterClockwise);
    program.SetUniformMatrix4fPointer("ZRC_MMatrix", 1, false, &support->GetModelViewMatrix()[0][0]);
    program.SetUniformMatrix4fPointer("ZRC_VMatrix", 1, false, &support->GetCameraMatrix()[0][0]);
    program.SetUniformMatrix4fPointer("ZRC_PMatrix", 1, false, &support->GetProjectionMatrix()[0][0]);
    driver.SetActiveTexture(texture->GetDeviceTextureID(), 0);
    const int units[1] = {0};
    program.SetUniformiArrayPointer("ZRC_Textures", 1, units);
    // The offsets follow the float order in SRenderVertexData: three for position from byte 0,
    // four for colour from 12, two for UV from 28. A change to that layout must be repeated here.
    program.SetVertexAttribArray("a_position", 3, kAttributeFloat, false, stride, Offset(0));
    program.SetVertexAttribArray("a_texCoord", 2, kAttributeFloat, false, stride, Offset(28));
    program.SetVertexAttribArray("a_color", 4, kAttributeFloat, false, stride, Offset(12));
    program.Commit();
    // The count is in vertices, not triangles.
    driver.DrawTrianglesArray(0, static_cast<unsigned long>(vertices.size()));
    support->IncreaseDrawCount(1);
    m_spVertexBuffer->Unbind();
    driver.SetActiveTexture(static_cast<void*>(nullptr), 0);
    program.Cancel();
    driver.SetCullMode(savedCull, savedFront);
}

} // namespace ktvpokerlib
