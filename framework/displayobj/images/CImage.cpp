/*
 * Shows one texture as a quad, or as a set of scaled parts once a scale area or a 25-patch is in
 * force. A texture is handed over directly or looked up by name, and both ways meet in
 * AssignTexture, which takes the natural size and applies areas held back until then. Measuring
 * and layout settle the size, ConfigureBounds writes the quad into m_vertexData, and drawing reads
 * a copy that is rebuilt after m_bVertexDataChanged is set. With auto refresh on, a name that
 * finds no texture is kept, and the image waits for the assets manager's completion event to look
 * it up again.
 */
#include "framework/displayobj/images/CImage.h"

#include <cmath>
#include <new>

#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindowsHost.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

// Relies on the numeric kinds standing together in the enum, from BYTE to DOUBLE. Null counts as
// no number, so the result of a missing key can be passed straight in.
bool IsNumber(const CKtvVariant* value)
{
    return value && value->GetType() >= VariantType::BYTE && value->GetType() <= VariantType::DOUBLE;
}

// A missing key and a value of another type both answer null, so the caller keeps its present
// setting instead of reading false.
const CKtvVariant* BoolKey(const CKtvVariant& definition, const char* key)
{
    const CKtvVariant* value = definition.GetFromMap(key);
    return value && value->GetType() == VariantType::BOOL ? value : nullptr;
}

// [x, y, width, height] of four numbers as (x, y, x + width, y + height); false for any other shape.
bool ReadAreaList(const CKtvVariant* value, TRect<int>& out)
{
    if (!value || value->GetType() != VariantType::VECTOR || value->GetSize() != 4)
        return false;
    long long v[4];
    for (int i = 0; i < 4; ++i) {
        const CKtvVariant* entry = value->VectorAt(i);
        if (!IsNumber(entry))
            return false;
        v[i] = entry->AsInt();
    }
    // The sums are taken in 64 bits and checked before they are narrowed: [10, 20, 30, 40] gives
    // (10, 20, 40, 60), while x = 2147483647 with width 1 gives 2147483648 and is refused. On
    // refusal the output is left untouched.
    const long long right = v[0] + v[2];
    const long long bottom = v[1] + v[3];
    if (right > 0x7FFFFFFF || bottom > 0x7FFFFFFF || right < -0x7FFFFFFF || bottom < -0x7FFFFFFF)
        return false;
    out = TRect<int>(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(right),
                     static_cast<int>(bottom));
    return true;
}

// Both extents must be zero: an area without width but with some height still counts as set.
bool IsEmptyArea(const TRect<int>& area)
{
    return area.left == area.right && area.top == area.bottom;
}

} // namespace

CImage::CImage()
{
    // Drawn untinted unless told otherwise.
    CDisplayObject::SetColor(SColor(0xFFFFFFFFu));
    // The qualified call above goes past CImage's own SetColor, so the quad's vertex colours are
    // set here.
    m_vertexData.SetUniformColor(SColor(0xFFFFFFFFu));
    SetGPUProgram(LIBZARNELO_SHADER_NAME_SPRITE2D);
    SetupDefaultTextureCoordinates(nullptr);
}

CImage::~CImage()
{
    ReleaseStrongTexture();
}

std::shared_ptr<CImage> CImage::Create()
{
    CImage* image = new (std::nothrow) CImage();
    if (!image)
        return {};
    // The image needs a shared owner before it can wait for assets: AwaitAssets uses
    // weak_from_this, which stays empty for an object that no shared_ptr owns.
    return std::shared_ptr<CImage>(image);
}

// Answers null if the allocation fails; a definition that is not a map yields an image with its
// defaults.
std::shared_ptr<IDisplayObject> CImage::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CImage> image = Create();
    if (image && definition.GetType() == VariantType::MAP)
        image->SetPropertiesAsVariant(definition);
    return image;
}

eImageScaleType CImage::ParseScaleTypeString(const TKtvString<char>& word)
{
    return CImageFitting::ParseScaleTypeString(word);
}

std::shared_ptr<ITexture> CImage::GetTexture() const
{
    return m_wpTexture.lock();
}

void CImage::GetTextureName(std::string& name) const
{
    name = m_strTextureName;
}

void CImage::SetTexture(const std::shared_ptr<ITexture>& texture)
{
    AssignTexture(texture, true);
}

// bGiven tells a texture handed over by the caller from one found by name. A given texture is held
// by a strong share; a named one is held weakly unless m_bKeepTextureStrongRef is set, so it can
// expire under the image.
void CImage::AssignTexture(const std::shared_ptr<ITexture>& texture, bool bGiven)
{
    // Assigning the live texture again changes nothing, except that one found by name and now
    // handed over is held strongly from here on.
    if (std::shared_ptr<ITexture> current = m_wpTexture.lock(); current && current == texture) {
        if (bGiven && !m_bTextureGiven) {
            m_bTextureGiven = true;
            m_spStrongTexture = texture;
        }
        return;
    }
    // With auto refresh the name outlives the assignment, because a later draw may have to look
    // the texture up again.
    if (!m_bAutoRefresh)
        m_strTextureName.clear();
    m_wpTexture = texture;
    ReleaseStrongTexture();
    m_bTextureGiven = bGiven && texture;
    if (m_bKeepTextureStrongRef || m_bTextureGiven)
        m_spStrongTexture = texture;
    if (!texture) {
        ClearTexture();
        return;
    }
    // If the texture has a frame, the frame's size replaces the original one: an original of 60 x
    // 40 with a 64 x 64 frame is measured and fitted as 64 x 64.
    m_sizeNatural = texture->GetOriginalSize();
    TRect<int> frame;
    if (texture->GetTextureFrame(frame))
        m_sizeNatural = TSize<int>(frame.GetWidth(), frame.GetHeight());
    if (m_size.width == 0 && m_size.height == 0) {
        // Taken over silently: the image has no size of its own yet, so nothing was laid out against it.
        m_size = m_sizeNatural;
        UpdateVerticesWithSize();
    } else {
        ConfigureBounds();
    }
    if (m_bAnchorPointInUse)
        MarkTransformationDirty();
    // Parts and areas belong to the previous texture and go with it. An area held back while there
    // was no texture is applied below; a pending scale area comes before a pending 25-patch.
    m_rcScaleArea = TRect<int>();
    m_vecParts.clear();
    m_vec25PatchColumns.clear();
    m_vec25PatchRows.clear();
    if (IsEmptyArea(m_rcPendingScaleArea) && m_varPending25Patch.GetType() == VariantType::VECTOR &&
        m_varPending25Patch.GetSize() == 2) {
        const CKtvVariant pending(m_varPending25Patch);
        m_varPending25Patch = CKtvVariant();
        SetArea25Patch(pending);
    } else if (!IsEmptyArea(m_rcPendingScaleArea)) {
        // Copied and cleared before use so that the area is applied once. SetScaleArea does not
        // clear it when a texture is alive, so it would otherwise be applied again to the next
        // texture.
        const TRect<int> pending = m_rcPendingScaleArea;
        m_rcPendingScaleArea = TRect<int>();
        SetScaleArea(pending);
    }
    RequestLayout();
}

void CImage::SetTexture(const std::string& name)
{
    if (name.empty()) {
        ClearTexture();
        return;
    }
    // Without a shared manager just the name is stored and the present texture stays. With auto
    // refresh, a draw that finds no valid texture tries the name again.
    if (CAssetsManager* assets = SharedAssetsManager()) {
        std::shared_ptr<ITexture> texture = assets->GetTexture(TKtvString<char>(name.c_str()));
        const bool found = texture != nullptr;
        AssignTexture(texture, false);
        // Waiting must start after AssignTexture: a null texture leads to ClearTexture, which
        // stops any waiting.
        if (!found && m_bAutoRefresh)
            AwaitAssets(*assets);
    }
    // Stored last, because AssignTexture and ClearTexture may both wipe the name, and
    // TakeLoadedTexture needs it for its lookup.
    m_strTextureName = name;
}

CAssetsManager* CImage::SharedAssetsManager()
{
    IWindowsHost* host = IWindowsHost::Get();
    return host ? host->GetSharedAssetsManager() : nullptr;
}

void CImage::AwaitAssets(CAssetsManager& assets)
{
    if (m_spAssetsListener)
        return;
    // Stage and flag are set before the listener is added, since the event comes from another
    // thread and may arrive at once. The flag makes SetStage keep m_liveStage current while the
    // image waits.
    m_liveStage.Set(m_pStage);
    m_bHearsAssets = true;
    // The listener holds the image weakly, so waiting does not keep it alive, and an event that
    // comes after its end finds nothing to call.
    std::weak_ptr<CDisplayObject> weak = weak_from_this();
    m_spAssetsListener = CEventListener::Create(CEvent::EVENT_COMPLETE, [weak](IEvent* event) {
        if (std::shared_ptr<CDisplayObject> self = weak.lock())
            static_cast<CImage*>(self.get())->OnAssetsLoadingCompleted(event);
    });
    if (m_spAssetsListener)
        assets.AddEventListener(m_spAssetsListener);
}

void CImage::StopAwaitingAssets()
{
    // The manager holds the subscription weakly; dropping it ends it.
    m_spAssetsListener.reset();
    m_bHearsAssets = false;
}

void CImage::SetStage(IStage* stage)
{
    CLayoutBase::SetStage(stage);
    // Only an image waiting for the assets manager hears its thread (one that stopped waiting may still hear a
    // word already on its way, which then finds the image on another stage, or its stage going, and keeps it).
    if (!m_bHearsAssets.load(std::memory_order_relaxed) && !m_bAssetsWordPending.load(std::memory_order_relaxed))
        return;
    m_liveStage.Set(stage);
    // The exchange takes the pending word once. Leaving a stage passes null here, so the word is
    // kept for the next stage.
    if (stage && m_bAssetsWordPending.exchange(false))
        TakeLoadedTexture(stage);
}

void CImage::OnAssetsLoadingCompleted(IEvent*)
{
    // The word comes from the assets manager's thread: the image is read and changed only under the lock of its
    // living stage; off every stage (or on one that is going) it is kept until the image joins a stage.
    m_liveStage.TakeOn(m_bAssetsWordPending, m_pStage, [this](IStage* stage) { TakeLoadedTexture(stage); });
}

// Ends the waiting if the name is no longer wanted or its texture is found. If the lookup still
// finds nothing, the listener stays and the next completion event tries again.
void CImage::TakeLoadedTexture(IStage* stage)
{
    CAssetsManager* assets = SharedAssetsManager();
    if (!m_bAutoRefresh || m_strTextureName.empty() || !assets) {
        StopAwaitingAssets();
    } else if (std::shared_ptr<ITexture> texture =
                   assets->GetTexture(TKtvString<char>(m_strTextureName.c_str()))) {
        // A zero width makes the next Layout see a changed rectangle and set the size anew. An
        // image laid out 100 x 50 compares 0 with 100 and so leaves the unchanged path, which
        // would keep the old size.
        if (stage && !stage->IsDisabledStageLayoutMode())
            m_size.width = 0;
        // Auto refresh is on in this branch, so AssignTexture keeps the name for later lookups.
        AssignTexture(texture, false);
        StopAwaitingAssets();
    }
}

void CImage::ClearTexture()
{
    // Must be read before the weak reference is reset. Clearing an image whose texture is already
    // gone asks for no layout.
    const bool bWasAlive = !m_wpTexture.expired();
    m_strTextureName.clear();
    m_wpTexture.reset();
    ReleaseStrongTexture();
    m_bTextureGiven = false;
    // The -1 sizes do not reach measuring, because OnMeasure puts zero in their place while no
    // texture is alive. Pending areas are left alone, so an area set early survives a lookup that
    // finds nothing.
    m_sizeNatural = TSize<int>(-1, -1);
    m_rcScaleArea = TRect<int>();
    m_vec25PatchColumns.clear();
    m_vec25PatchRows.clear();
    m_vecParts.clear();
    StopAwaitingAssets();
    ConfigureBounds();
    if (bWasAlive)
        RequestLayout();
}

void CImage::SetTextureCoords(int vertex, const TPoint<float>& uv)
{
    SetTextureCoords(vertex, uv.x, uv.y);
}

void CImage::SetTextureCoords(int vertex, float u, float v)
{
    if (std::shared_ptr<ITexture> texture = m_wpTexture.lock()) {
        const TSize<int>& size = texture->GetSize();
        const TSize<int>& original = texture->GetOriginalSize();
        // Callers give coordinates relative to the original size, which can differ from the
        // texture's real size: u = 1 with an original width of 100 in a texture 128 wide becomes
        // 100 / 128 = 0.78125. The zero checks prevent a division by zero.
        if (size != original && size.width > 0 && size.height > 0) {
            u *= static_cast<float>(original.width) / static_cast<float>(size.width);
            v *= static_cast<float>(original.height) / static_cast<float>(size.height);
        }
    }
    m_vertexData.SetTxCoordinates(vertex, u, v);
    Invalidate(true);
    m_bVertexDataChanged = true;
}

bool CImage::GetKeepTextureStrongRef() const
{
    return m_bKeepTextureStrongRef;
}

// Switching on affects textures assigned from now on. Switching off drops the share of a named
// texture but keeps that of a given one, which the caller may have left to the image alone.
void CImage::SetKeepTextureStrongRef(bool keep)
{
    m_bKeepTextureStrongRef = keep;
    if (!keep && !m_bTextureGiven)
        ReleaseStrongTexture();
}

void CImage::ReleaseStrongTexture()
{
    // A use count of 1 means that the image holds the last share, and that share is handed to the
    // video driver instead of ending here. The driver is known from the first Render on; before
    // that the share is simply dropped.
    if (m_spStrongTexture && m_spStrongTexture.use_count() == 1 && m_spVideoDriver)
        m_spVideoDriver->GarbageTexture(std::move(m_spStrongTexture));
    m_spStrongTexture.reset();
}

void CImage::SetScaleType(eImageScaleType type)
{
    if (type == m_eScaleType)
        return;
    m_eScaleType = type;
    RequestLayout();
    Invalidate(true);
}

void CImage::SetAdjustViewBounds(bool adjust)
{
    if (adjust == m_bAdjustViewBounds)
        return;
    m_bAdjustViewBounds = adjust;
    // Switching on replaces the scale type; switching off does not bring the earlier one back.
    if (adjust)
        SetScaleType(IMAGE_SCALE_FIT_CENTER);
}

// Checks against the frame if the texture has a usable one: with an original of 60 x 40 and a 64 x
// 64 frame, an area reaching to 64 still fits. Without a texture there is nothing to check, and
// the answer is true.
bool CImage::FitsTexture(const TRect<int>& area) const
{
    std::shared_ptr<ITexture> texture = m_wpTexture.lock();
    if (!texture)
        return true;
    const TSize<int>& original = texture->GetOriginalSize();
    TSize<int> untrimmed = original;
    TRect<int> frame;
    if (texture->GetTextureFrame(frame) && frame.GetWidth() > 0 && frame.GetHeight() > 0)
        untrimmed = TSize<int>(frame.GetWidth(), frame.GetHeight());
    return area.left >= 0 && area.top >= 0 && area.right <= untrimmed.width && area.bottom <= untrimmed.height;
}

void CImage::SetScaleArea(const TRect<int>& area)
{
    if (area.right < area.left || area.bottom < area.top || area == m_rcScaleArea)
        return;
    std::shared_ptr<ITexture> texture = m_wpTexture.lock();
    if (!texture) {
        // With auto refresh the area waits for AssignTexture and displaces a pending 25-patch, so
        // the later of the two settings wins. Without auto refresh it is dropped.
        if (m_bAutoRefresh) {
            m_rcPendingScaleArea = area;
            m_vec25PatchColumns.clear();
            m_vec25PatchRows.clear();
            m_varPending25Patch = CKtvVariant();
        }
        return;
    }
    // An area reaching past the texture would cut negative regions; it is ignored like a bad active area.
    if (!FitsTexture(area))
        return;
    BuildScaledParts(texture, area);
    m_rcScaleArea = area;
    m_vec25PatchColumns.clear();
    m_vec25PatchRows.clear();
    m_varPending25Patch = CKtvVariant();
    // The new parts do not yet have the image's state, so size, black-and-white state, alpha and
    // colour are passed on to them. Values set per vertex take the place of the uniform ones.
    UpdateScaledImageBySize();
    UpdateScaledImageByBWState();
    if (m_bPerVertexAlphas)
        UpdateScaledImageByVerticesAlpha(-1);
    else
        UpdateScaledImageByAlpha();
    if (m_bPerVertexColors)
        UpdateScaledImageByVerticesColor(-1);
    else
        UpdateScaledImageByColor();
    RequestLayout();
    Invalidate(true);
}

void CImage::SetScaleAreaDesignedWidth(int width)
{
    if (width == m_nScaleAreaDesignedWidth)
        return;
    m_nScaleAreaDesignedWidth = width;
    // One design extent is in force at a time: a non-zero width clears the height and the other
    // way round, while setting zero leaves the other alone.
    if (width != 0)
        m_nScaleAreaDesignedHeight = 0;
    UpdateScaledImageBySize();
}

void CImage::SetScaleAreaDesignedHeight(int height)
{
    if (height == m_nScaleAreaDesignedHeight)
        return;
    m_nScaleAreaDesignedHeight = height;
    if (height != 0)
        m_nScaleAreaDesignedWidth = 0;
    UpdateScaledImageBySize();
}

void CImage::SetActiveArea(const TRect<int>& area)
{
    if (area.right < area.left || area.bottom < area.top || area == m_rcActiveArea)
        return;
    m_rcActiveArea = area;
    // A negative or empty area is reset to the zero rectangle, which Layout and OnMeasure take as
    // no active area. The far edges can be checked only against a live texture: with an original
    // width of 100, a right edge of 120 resets the area too.
    bool reset = area.left < 0 || area.top < 0 || area.right == area.left || area.bottom == area.top;
    if (std::shared_ptr<ITexture> texture = m_wpTexture.lock()) {
        const TSize<int>& original = texture->GetOriginalSize();
        reset = reset || area.right > original.width || area.bottom > original.height;
    }
    if (reset)
        m_rcActiveArea = TRect<int>();
}

void CImage::SetFlipTextureU(bool flip)
{
    if (flip == m_bFlipU)
        return;
    m_bFlipU = flip;
    UpdateScaledImageBySize();
    ConfigureBounds();
    Invalidate(true);
}

void CImage::SetFlipTextureV(bool flip)
{
    if (flip == m_bFlipV)
        return;
    m_bFlipV = flip;
    UpdateScaledImageBySize();
    ConfigureBounds();
    Invalidate(true);
}

void CImage::SetRotateTextureCW(bool rotate)
{
    if (rotate == m_bRotateCW)
        return;
    m_bRotateCW = rotate;
    // The two rotations exclude each other, so switching one on switches the other off.
    if (rotate)
        m_bRotateCCW = false;
    UpdateScaledImageBySize();
    ConfigureBounds();
    Invalidate(true);
}

void CImage::SetRotateTextureCCW(bool rotate)
{
    if (rotate == m_bRotateCCW)
        return;
    m_bRotateCCW = rotate;
    if (rotate)
        m_bRotateCW = false;
    UpdateScaledImageBySize();
    ConfigureBounds();
    Invalidate(true);
}

void CImage::SetBlackWhiteState(bool on)
{
    if (on == m_bBlackWhite)
        return;
    m_bBlackWhite = on;
    UpdateScaledImageByBWState();
    Invalidate(true);
}

void CImage::SetAlpha(float alpha)
{
    if (alpha == GetAlpha())
        return;
    CLayoutBase::SetAlpha(alpha);
    // A uniform alpha replaces earlier per-vertex values, so parts built later take the uniform
    // one as well.
    m_bPerVertexAlphas = false;
    m_bVertexDataChanged = true;
    UpdateScaledImageByAlpha();
}

void CImage::SetColor(const SColor& color)
{
    CDisplayObject::SetColor(color);
    m_vertexData.SetUniformColor(color);
    m_bVertexDataChanged = true;
    m_bPerVertexColors = false;
    UpdateScaledImageByColor();
    Invalidate(true);
}

void CImage::SetVertexColor(int index, int argb)
{
    SetVertexColor(index, SColor(static_cast<uint32_t>(argb)));
}

void CImage::SetVertexColor(int index, const SColor& color)
{
    CLayoutBase::SetVertexColor(index, color);
    m_bVertexDataChanged = true;
    // Remembered so that SetScaleArea gives parts built later the vertex colours instead of the
    // uniform one; SetColor ends this state.
    m_bPerVertexColors = true;
    UpdateScaledImageByVerticesColor(index);
}

void CImage::SetVertexAlpha(int index, float alpha)
{
    CLayoutBase::SetVertexAlpha(index, alpha);
    m_bVertexDataChanged = true;
    m_bPerVertexAlphas = true;
    UpdateScaledImageByVerticesAlpha(index);
}

// The black-and-white program is chosen at the moment of asking, so the image's own program stays
// stored and returns when the state is switched off.
const std::string& CImage::GetGPUPorgram() const
{
    return m_bBlackWhite ? m_strBlackWhiteProgram : CLayoutBase::GetGPUPorgram();
}

void* CImage::QueryInterface(eDisplayObjectInterfaces id)
{
    // The cast matters: with several bases the IImage part may lie at another address than the
    // object, and a void pointer cannot be adjusted later.
    if (id == DISPLAY_OBJECT_INTERFACE_IMAGE)
        return static_cast<IImage*>(this);
    return CLayoutBase::QueryInterface(id);
}

void CImage::Render(CRenderSupport* support, float parentAlpha)
{
    if (!support)
        return;
    // The driver is remembered for work outside a draw: ReleaseStrongTexture and
    // IsRenderTargetReverted use it without a render support at hand.
    if (!VideoDriver())
        m_spVideoDriver = CVideoDriverHandle::Of(support->GetVideoDriver());
    RenderImage(support, parentAlpha);
    CDisplayObject::Render(support, parentAlpha);
}

void CImage::RenderImage(CRenderSupport* support, float alpha)
{
    // A texture the image holds (given, or kept) is drawn through its own share, which is the weak reference's
    // texture; otherwise a share is taken for the draw.
    if (m_spStrongTexture && m_vecParts.empty() && m_spStrongTexture->IsValid()) {
        support->AddQuadBatch(this, alpha, m_spStrongTexture);
        return;
    }
    RenderImageShared(support, alpha);
}

void CImage::RenderImageShared(CRenderSupport* support, float alpha)
{
    std::shared_ptr<ITexture> locked;
    // Without a share of its own, the image locks one here, which keeps the texture alive until
    // the draw call has been made.
    if (!m_spStrongTexture)
        locked = m_wpTexture.lock();
    const std::shared_ptr<ITexture>* pTexture = m_spStrongTexture ? &m_spStrongTexture : &locked;
    bool bValid = *pTexture && (*pTexture)->IsValid();
    // A waiting listener blocks the lookup, so a texture that is still missing is not searched for
    // again on each frame.
    if (!bValid && m_bAutoRefresh && !m_spAssetsListener && !m_strTextureName.empty()) {
        locked = RefreshNamedTexture();
        // Pointed at the refreshed share, because AssignTexture may have released or replaced
        // m_spStrongTexture meanwhile.
        pTexture = &locked;
        bValid = locked && locked->IsValid();
    }
    if (!bValid)
        return;
    const std::shared_ptr<ITexture>& texture = *pTexture;
    if (m_vecParts.empty()) {
        support->AddQuadBatch(this, alpha, texture);
        return;
    }
    // The borders are sized by the stage's size, which may have changed while the image kept its own.
    FollowBorderFactor();
    for (const auto& part : m_vecParts) {
        if (!part->GetVisible())
            continue;
        // Each part's transform is pushed and popped on its own, so that it does not carry over to
        // the next part.
        support->PushMatrix();
        support->TransformMatrix(part.get());
        part->Render(support, alpha);
        support->PopMatrix();
    }
}

std::shared_ptr<ITexture> CImage::RefreshNamedTexture()
{
    CAssetsManager* assets = SharedAssetsManager();
    if (!assets)
        return {};
    std::shared_ptr<ITexture> texture = assets->GetTexture(TKtvString<char>(m_strTextureName.c_str()));
    if (texture)
        AssignTexture(texture, false);
    else
        AwaitAssets(*assets);
    // If the lookup found nothing, this is still the old texture or null, so the caller has to
    // check its validity again.
    return m_wpTexture.lock();
}

void CImage::RequestQuadBatchRender(CRenderSupport* support, float alpha, const TRect<int>& position,
                                    const TRect<float>& texture)
{
    // The given rectangles overwrite the image's own quad and stay in m_vertexData until
    // ConfigureBounds or another write replaces them.
    UpdatePositionVertexes(position);
    UpdateTextureVertexes(texture);
    m_bVertexDataChanged = true;
    std::shared_ptr<ITexture> live = m_wpTexture.lock();
    if (support && live)
        support->AddQuadBatch(this, alpha, live);
}

void CImage::UpdatePositionVertexes(const TRect<int>& r)
{
    // The corner order is bottom left, bottom right, top left, top right: (0, 0, 10, 20) gives (0,
    // 20), (10, 20), (0, 0), (10, 0). UpdateTextureVertexes must keep the same order, or the
    // picture is drawn twisted.
    m_vertexData.SetPosition(0, r.left, r.bottom);
    m_vertexData.SetPosition(1, r.right, r.bottom);
    m_vertexData.SetPosition(2, r.left, r.top);
    m_vertexData.SetPosition(3, r.right, r.top);
    m_bVertexDataChanged = true;
}

void CImage::UpdateTextureVertexes(const TRect<float>& r)
{
    m_vertexData.SetTxCoordinates(0, r.left, r.bottom);
    m_vertexData.SetTxCoordinates(1, r.right, r.bottom);
    m_vertexData.SetTxCoordinates(2, r.left, r.top);
    m_vertexData.SetTxCoordinates(3, r.right, r.top);
    m_bVertexDataChanged = true;
}

void CImage::CopyVertexDataTransformedTo(CVertexData2D& target, int targetIndex, const glm::mat4* modelView,
                                         bool copyUnits)
{
    CopyVertexDataTransformedToWithProjectionMatrix(target, targetIndex, modelView, copyUnits, nullptr);
}

void CImage::CopyVertexDataTransformedToWithProjectionMatrix(CVertexData2D& target, int targetIndex,
                                                             const glm::mat4* modelView, bool copyUnits,
                                                             const glm::mat4* projection)
{
    PrepareVertexDataToTransform()->CopyTransformedTo(target, targetIndex, modelView, 0, 4, copyUnits, projection);
}

// Code that changes m_vertexData must set m_bVertexDataChanged, or the draw goes on using the old
// copy.
const CVertexData2D* CImage::PrepareVertexDataToTransform()
{
    if (m_bVertexDataChanged)
        RefreshRenderCopy();
    return &m_renderCopy;
}

void CImage::RefreshRenderCopy()
{
    if (std::shared_ptr<ITexture> texture = m_wpTexture.lock()) {
        // The texture adjusts a fresh copy and m_vertexData stays as it was; adjusting in place
        // would add up from one refresh to the next. Without a texture the flag stays set, so the
        // work is done once there is one.
        m_renderCopy = m_vertexData;
        // One bit for each orientation switch: flipped in V and rotated clockwise gives 2 | 4 = 6.
        const int flags = (m_bFlipU ? 1 : 0) | (m_bFlipV ? 2 : 0) | (m_bRotateCW ? 4 : 0) | (m_bRotateCCW ? 8 : 0);
        texture->AdjustVertexData(m_renderCopy, 0, 4, flags);
        m_bVertexDataChanged = false;
    }
}

void CImage::UpdateVerticesWithSize()
{
    CDisplayObject::UpdateVerticesWithSize();
    m_bVertexDataChanged = true;
    // Comes after the base class has written its corners, because the fit to scale type and
    // padding has to replace them.
    ConfigureBounds();
}

bool CImage::IsRenderTargetReverted() const
{
    IVideoDriver* driver = VideoDriver();
    return driver && driver->IsRTTReverted();
}

void CImage::ConfigureBounds()
{
    std::shared_ptr<ITexture> texture = m_wpTexture.lock();
    if (!texture)
        return;
    int tw = m_sizeNatural.width;
    int th = m_sizeNatural.height;
    // A quarter turn exchanges the sides, so a 200 x 100 texture is fitted as 100 x 200.
    if (m_bRotateCW || m_bRotateCCW)
        std::swap(tw, th);
    const int pl = m_nPaddingLeft;
    const int pt = m_nPaddingTop;
    // The content box is the size less the padding: a width of 100 with 10 on the left and 5 on
    // the right leaves 85.
    const int cw = m_size.width - pl - m_nPaddingRight;
    const int ch = m_size.height - pt - m_nPaddingBottom;
    const CImageFitting::SFit fit = CImageFitting::Fit(m_eScaleType, pl, pt, cw, ch, tw, th);
    CImageFitting::SOrientation orientation;
    orientation.flipU = m_bFlipU;
    orientation.flipV = m_bFlipV;
    orientation.rotateCW = m_bRotateCW;
    orientation.rotateCCW = m_bRotateCCW;
    orientation.renderTarget = texture->IsRenderTarget();
    orientation.rttReverted = orientation.renderTarget && IsRenderTargetReverted();
    CImageFitting::Apply(fit, orientation, m_vertexData);
    m_bVertexDataChanged = true;
}

void CImage::OnLayout(bool, int left, int top, int right, int bottom)
{
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        if (m_vecChildren[i])
            LayoutChildWithGravity(m_vecChildren[i].get(), left, top, right, bottom, false);
    }
}

void CImage::Layout(int left, int top, int right, int bottom)
{
    const bool unchanged = m_ptPos.x == left && m_ptPos.y == top && m_ptPos.x + m_size.width == right &&
                           m_ptPos.y + m_size.height == bottom;
    std::shared_ptr<ITexture> texture = m_wpTexture.lock();
    const int aw = m_rcActiveArea.GetWidth();
    const int ah = m_rcActiveArea.GetHeight();
    // The same rectangle again keeps position and size; the children are laid out only if a layout
    // was requested or a measure has run since the last one.
    if (unchanged) {
        if (m_uLayoutFlags & (LAYOUT_FLAG_REQUESTED | LAYOUT_FLAG_MEASURED_SINCE_LAYOUT))
            OnLayout(false, 0, 0, right - left, bottom - top);
    } else if (!texture || aw <= 0 || ah <= 0) {
        SetPos(TPoint<int>(left, top));
        SetSize(right - left, bottom - top);
        OnLayout(true, 0, 0, right - left, bottom - top);
    } else {
        // The given rectangle is what the active area has to cover, and the rest of the picture
        // sticks out around it. With a 100 x 100 texture, active area (10, 20, 90, 80) and
        // rectangle (0, 0, 160, 120), both factors are 2, the position becomes (-20, -40) and the
        // size 200 x 200, so the active area lands on 0 to 160 and 0 to 120.
        double kx = static_cast<double>(right - left) / aw;
        double ky = static_cast<double>(bottom - top) / ah;
        if ((m_nScaleAreaDesignedWidth != 0 || m_nScaleAreaDesignedHeight != 0) && m_pStage) {
            TSize<int> s = m_pStage->GetSize();
            if (m_pStage->GetLayoutDesignedAspectRatio() > 0.0f)
                s = m_pStage->GetLayoutDesignedSizeCalculated();
            // With a design extent one factor serves both axes, so the picture's margins keep
            // their proportions: a stage width of 1920 against a design width of 1280 gives 1.5.
            // If the stage extent is zero, the factor stays 1.
            double k = 1.0;
            if (m_nScaleAreaDesignedWidth != 0 && s.width != 0)
                k = static_cast<double>(s.width) / m_nScaleAreaDesignedWidth;
            else if (m_nScaleAreaDesignedHeight != 0 && s.height != 0)
                k = static_cast<double>(s.height) / m_nScaleAreaDesignedHeight;
            kx = ky = k;
        }
        const TSize<int>& original = texture->GetOriginalSize();
        const int ox = static_cast<int>(m_rcActiveArea.left * kx + 0.5);
        const int oy = static_cast<int>(m_rcActiveArea.top * ky + 0.5);
        // floor is needed because the difference can be negative, when an active area set before
        // the texture came is larger than it: 50 - 80 at factor 1 gives -29.5, which floor takes
        // to -30 and a plain cast to -29.
        const int ex = static_cast<int>(std::floor((original.width - aw) * kx + 0.5));
        const int ey = static_cast<int>(std::floor((original.height - ah) * ky + 0.5));
        SetPos(TPoint<int>(left - ox, top - oy));
        SetSize(right - left + ex, bottom - top + ey);
        // The children are placed from the active area's corner with the measured size, not across
        // the whole enlarged picture.
        OnLayout(true, ox, oy, ox + GetMeasuredWidth(), oy + GetMeasuredHeight());
    }
    m_uLayoutFlags &= ~(LAYOUT_FLAG_REQUESTED | LAYOUT_FLAG_MEASURED_SINCE_LAYOUT);
}

void CImage::OnMeasure(int widthSpec, int heightSpec)
{
    using MC = CMeasureConstraint;
    const bool live = !m_wpTexture.expired();
    // An active area stands in for the natural size, so the image asks only for the room its
    // active area needs.
    long long cw = m_rcActiveArea.left != m_rcActiveArea.right ? m_rcActiveArea.GetWidth() : m_sizeNatural.width;
    long long ch = m_rcActiveArea.top != m_rcActiveArea.bottom ? m_rcActiveArea.GetHeight() : m_sizeNatural.height;
    if (m_bRotateCW || m_bRotateCCW)
        std::swap(cw, ch);
    if (!live) {
        cw = ch = 0;
    } else {
        // A live texture counts as at least one pixel each way, while a missing one counts as
        // zero.
        cw = std::max(cw, 1LL);
        ch = std::max(ch, 1LL);
    }
    const bool resizing = live && m_bAdjustViewBounds &&
                          (MC::GetMode(widthSpec) != MC::EXACTLY || MC::GetMode(heightSpec) != MC::EXACTLY);
    if (resizing && m_upLayoutParams && m_pStage) {
        // Wrapped content scales with the stage against its design size.
        const TSize<int> s = m_pStage->GetSize();
        // A design width comes before a design height, and the chosen ratio serves both extents,
        // which keeps the proportions: 200 on a stage 1920 wide with a design width of 1280
        // becomes 200 * 1920 / 1280 = 300.
        auto scale = [&](long long value) {
            if (m_nWrapContentDesignWidth > 0)
                return value * s.width / m_nWrapContentDesignWidth;
            if (m_nWrapContentDesignHeight > 0)
                return value * s.height / m_nWrapContentDesignHeight;
            return value;
        };
        if (m_upLayoutParams->m_nWidth == CLayoutParams::WRAP_CONTENT)
            cw = scale(cw);
        if (m_upLayoutParams->m_nHeight == CLayoutParams::WRAP_CONTENT)
            ch = scale(ch);
    }
    CImageFitting::SMeasure in;
    in.cw = cw;
    in.ch = ch;
    in.hasTexture = live;
    in.adjustViewBounds = m_bAdjustViewBounds;
    in.scaleType = m_eScaleType;
    in.pl = m_nPaddingLeft;
    in.pt = m_nPaddingTop;
    in.pr = m_nPaddingRight;
    in.pb = m_nPaddingBottom;
    in.minW = GetMinimumWidth();
    in.minH = GetMinimumHeight();
    in.maxW = GetMaximumWidth();
    in.maxH = GetMaximumHeight();
    const TSize<int> size = CImageFitting::Measure(
        in, widthSpec, heightSpec, [this](int desired, int maximum, int nMeasure) {
            return ResolveAdjustedSize(desired, maximum, nMeasure);
        });
    SetMeasuredDimension(size.width, size.height);
    // Follows SetMeasuredDimension, because the children are measured against exactly the size the
    // image has just settled on.
    MeasureChildren(CLayoutBase::ExactSpec(GetMeasuredWidth()), CLayoutBase::ExactSpec(GetMeasuredHeight()));
}

// Writes the fields directly and runs before the texture key is read, so a texture assigned
// afterwards is fitted in its final orientation. If both rotation keys are true, the
// counterclockwise one wins because it is read last.
void CImage::ApplyOrientationKeys(const CKtvVariant& definition)
{
    if (const CKtvVariant* v = BoolKey(definition, "flipTextureU"))
        m_bFlipU = v->AsBool();
    if (const CKtvVariant* v = BoolKey(definition, "flipTextureV"))
        m_bFlipV = v->AsBool();
    if (const CKtvVariant* v = BoolKey(definition, "rotateTextureCW")) {
        m_bRotateCW = v->AsBool();
        if (m_bRotateCW)
            m_bRotateCCW = false;
    }
    if (const CKtvVariant* v = BoolKey(definition, "rotateTextureCCW")) {
        m_bRotateCCW = v->AsBool();
        if (m_bRotateCCW)
            m_bRotateCW = false;
    }
}

void CImage::ApplyAreaKeys(const CKtvVariant& definition)
{
    // Read after "scaletype", so switching this on replaces a scale type given in the same
    // definition.
    if (const CKtvVariant* v = BoolKey(definition, "adjustViewBounds"))
        SetAdjustViewBounds(v->AsBool());
    if (const CKtvVariant* v = definition.GetFromMap("scale_area_design_width"); IsNumber(v))
        SetScaleAreaDesignedWidth(v->AsInt());
    if (const CKtvVariant* v = definition.GetFromMap("scale_area_design_height"); IsNumber(v))
        SetScaleAreaDesignedHeight(v->AsInt());
    TRect<int> area;
    // The mere presence of "scale_area" rules out "area25Patch", even if its list is malformed and
    // gets ignored.
    if (const CKtvVariant* scaleArea = definition.GetFromMap("scale_area")) {
        if (ReadAreaList(scaleArea, area))
            SetScaleArea(area);
    } else if (const CKtvVariant* patch = definition.GetFromMap("area25Patch")) {
        SetArea25Patch(*patch);
    }
    if (ReadAreaList(definition.GetFromMap("active_area"), area))
        SetActiveArea(area);
    if (const CKtvVariant* v = definition.GetFromMap("wrap_content_design_width"); IsNumber(v))
        m_nWrapContentDesignWidth = v->AsInt();
    if (const CKtvVariant* v = definition.GetFromMap("wrap_content_design_height"); IsNumber(v))
        m_nWrapContentDesignHeight = v->AsInt();
}

void CImage::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CLayoutBase::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    // Must come before the texture key, because SetTexture reads the flag to decide whether to
    // wait for a missing texture.
    if (const CKtvVariant* v = BoolKey(definition, "autoRefresh")) {
        m_bAutoRefresh = v->AsBool();
        if (!m_bAutoRefresh)
            StopAwaitingAssets();
    }
    // Also has to precede the texture: AssignTexture reads this flag when it takes its share.
    if (const CKtvVariant* v = BoolKey(definition, "keepTextureStrongRef"))
        SetKeepTextureStrongRef(v->AsBool());
    ApplyOrientationKeys(definition);
    if (const CKtvVariant* v = BoolKey(definition, "bwStateOn"))
        SetBlackWhiteState(v->AsBool());
    if (const CKtvVariant* v = definition.GetFromMap("scaletype"); v && v->GetType() == VariantType::STRING)
        SetScaleType(ParseScaleTypeString(v->AsString()));
    if (const CKtvVariant* v = definition.GetFromMap("texture"); v && v->GetType() == VariantType::STRING)
        SetTexture(std::string(v->AsString()));
    // Areas come last because they are checked against the live texture, and because assigning a
    // texture resets the scale area.
    ApplyAreaKeys(definition);
}

} // namespace libzarn
