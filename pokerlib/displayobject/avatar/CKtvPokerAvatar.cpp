/*
 * Shows a poker avatar as one textured quad with a fading bottom band and an optional blur. An
 * avatar id is turned into a texture by the texture services, either at once or later through a
 * callback that is honoured only while it is still the current request. Whatever is loaded is
 * given back to the services by id when it is replaced or reset. Changes to texture, alpha, band
 * or blur also rebuild the blur's cache. Render writes transformed vertices into its own buffer,
 * draws them with the registered program and then lets the children draw.
 */
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "framework/displayobj/CVideoDriverHandle.h"
#include "framework/filters/CBlurFilter.h"
#include "framework/render/CGPUProgramDefinitionsRegistrator.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/IGPUBufferObject.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/AvatarPrograms.h"

namespace ktvpokerlib {

namespace {

using VariantType = CKtvVariant::Type;
using TexturePtr = IKtvPokerTextureServices::TexturePtr;

// The float type code of vertex attributes, as the render support declares its own.
constexpr int ATTRIBUTE_FLOAT = 8;
// Byte offsets into SVertex: three position floats take 12 bytes, four colour floats bring it to
// 28, and two texture coordinates to 36, where the helper point starts. They must change together
// with the order of the struct's fields.
constexpr int COLOR_OFFSET = 12;
constexpr int TEX_COORD_OFFSET = 28;
constexpr int HELPER_OFFSET = 36;

const void* Offset(int bytes)
{
    return reinterpret_cast<const void*>(static_cast<intptr_t>(bytes));
}

bool IsLive(const TexturePtr& spTexture)
{
    return spTexture && spTexture->IsValid();
}

} // namespace

// The shared pointer is what makes weak_from_this work in MakeLoadCallback; for an avatar not
// owned by one, load callbacks would find no object and do nothing. An allocation failure gives an
// empty pointer.
std::shared_ptr<CKtvPokerAvatar> CKtvPokerAvatar::Create()
{
    CKtvPokerAvatar* avatar = new (std::nothrow) CKtvPokerAvatar();
    if (!avatar)
        return {};
    return std::shared_ptr<CKtvPokerAvatar>(avatar);
}

// A definition that is not a map still yields an avatar, with its default properties.
std::shared_ptr<libzarn::IDisplayObject> CKtvPokerAvatar::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CKtvPokerAvatar> avatar = Create();
    if (avatar && definition.GetType() == VariantType::MAP)
        avatar->SetPropertiesAsVariant(definition);
    return avatar;
}

bool CKtvPokerAvatar::RegisterGPUProgram()
{
    libzarn::CGPUProgramDefinitionsRegistrator* registrator = libzarn::CGPUProgramDefinitionsRegistrator::GetInstance();
    return registrator && RegisterGPUProgram(*registrator);
}

bool CKtvPokerAvatar::RegisterGPUProgram(libzarn::CGPUProgramDefinitionsRegistrator& registrator)
{
    return avatarprogram::RegisterPrograms(registrator, GPU_PROGRAM_NAME);
}

CKtvPokerAvatar::CKtvPokerAvatar()
{
    m_strGPUProgram = GPU_PROGRAM_NAME;
    SetKeepTextureStrongRef(true);
    // Corners of the unit square in vertex order; y is 1 on the bottom edge, towards which the
    // shader fades. They are written once, and FillVertices leaves them alone.
    const float helpers[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        m_aVertices[i].hx = helpers[i][0];
        m_aVertices[i].hy = helpers[i][1];
    }
}

// The avatar's id goes back to the services first. The driver is asked for through its handle, and
// it takes over the vertex buffer if it is still there.
CKtvPokerAvatar::~CKtvPokerAvatar()
{
    ResetAvatar();
    libzarn::IVideoDriver* driver = m_spDriverHandle ? m_spDriverHandle->Get() : nullptr;
    if (m_spVertexBuffer && driver)
        driver->GarbageGPUBufferObject(std::move(m_spVertexBuffer));
}

IKtvPokerTextureServices* CKtvPokerAvatar::TextureServices()
{
    // Looked up at each use: the services may be replaced or ended while avatars live.
    void* service = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTextureServices::IID, &service))
        return nullptr;
    return static_cast<IKtvPokerTextureServices*>(service);
}

// The callback knows itself by address alone. Capturing its own shared pointer would form a cycle
// that never frees it, and the address is only compared with m_spLoadCallback. The stage is kept
// in a local variable so that Unlock goes to the same stage as Lock, and spSelf keeps the avatar
// alive until after it.
IKtvPokerTextureServices::TextureCallbackPtr CKtvPokerAvatar::MakeLoadCallback()
{
    std::weak_ptr<libzarn::CDisplayObject> wpSelf = weak_from_this();
    auto spCallback = std::make_shared<IKtvPokerTextureServices::TextureCallback>();
    IKtvPokerTextureServices::TextureCallback* pIdentity = spCallback.get();
    // The delivery runs on the root window's message thread while this avatar's window may be drawing it: it
    // takes the stage lock, and it does nothing once the avatar is gone or the request was replaced.
    *spCallback = [wpSelf, pIdentity](const std::vector<TexturePtr>& vecTextures) {
        std::shared_ptr<libzarn::CDisplayObject> spSelf = wpSelf.lock();
        auto* self = static_cast<CKtvPokerAvatar*>(spSelf.get());
        if (!self)
            return;
        libzarn::IStage* stage = self->m_pStage;
        if (stage)
            stage->Lock();
        if (self->m_spLoadCallback.get() == pIdentity)
            self->DelayedTextureLoadReady(vecTextures);
        if (stage)
            stage->Unlock();
    };
    return spCallback;
}

// Id 0 means no avatar, so callers may pass an old id without checking it.
void CKtvPokerAvatar::ReleaseAvatar(int nAvatarId, const IKtvPokerTextureServices::TextureCallbackPtr& spCallback)
{
    if (nAvatarId == 0)
        return;
    if (IKtvPokerTextureServices* services = TextureServices())
        services->RemoveAvatar(nAvatarId, spCallback);
}

// An id that is already shown or already pending is ignored, as is 0. Suppose 5 is shown and 9 is
// requested: if its texture is at hand, 9 replaces 5 at once. If not, 9 becomes pending; with
// m_bKeepLoadedAvatar the picture of 5 stays until the delivery, otherwise 5 is released now and
// the avatar is blank meanwhile.
void CKtvPokerAvatar::SetAvatarId(int nAvatarId)
{
    if (nAvatarId == 0 || nAvatarId == m_nAvatarId || (m_nPendingAvatarId > 0 && nAvatarId == m_nPendingAvatarId))
        return;
    m_spLoadCallback = MakeLoadCallback();
    IKtvPokerTextureServices* services = TextureServices();
    const TexturePtr spTexture = services ? services->RequestAvatar(nAvatarId, m_spLoadCallback) : TexturePtr();
    if (spTexture) {
        // The pending field holds the old id for the length of the swap. While it is above 0 and
        // m_bDisableDelayedLoadingLayoutRequest is set, RequestLayout also ignores requests made
        // from within SetTexture. The old id is released only after the new texture is in place.
        m_nPendingAvatarId = m_nAvatarId;
        m_nAvatarId = nAvatarId;
        SetTexture(spTexture);
        m_spLoadCallback.reset();
        ReleaseAvatar(m_nPendingAvatarId, nullptr);
        m_nPendingAvatarId = 0;
    } else {
        m_nPendingAvatarId = nAvatarId;
        if (m_bKeepLoadedAvatar) {
            // Without a live picture to keep, the default avatar stands in until the delivery.
            if (!IsLive(GetTexture()) && services) {
                m_nAvatarId = services->GetDefaultAvatarId();
                SetTexture(services->GetDefaultAvatarTexture());
            }
        } else {
            ReleaseAvatar(m_nAvatarId, m_spLoadCallback);
            SetTexture(TexturePtr());
            m_nAvatarId = 0;
        }
    }
    Invalidate(true);
}

// Takes the first texture of the delivery. An empty list or an empty first entry keeps the present
// picture and id. The pending id is cleared only after SetTexture, so RequestLayout can still
// recognise a delayed load while the texture is exchanged.
void CKtvPokerAvatar::DelayedTextureLoadReady(const std::vector<TexturePtr>& vecTextures)
{
    if (!m_spLoadCallback)
        return;
    if (!vecTextures.empty() && vecTextures.front()) {
        const int nOld = m_nAvatarId;
        m_nAvatarId = m_nPendingAvatarId;
        SetTexture(vecTextures.front());
        ReleaseAvatar(nOld, nullptr);
        Invalidate(true);
    }
    // Delivered or not, the request has ended: the same id may be asked for again.
    m_nPendingAvatarId = 0;
    m_spLoadCallback.reset();
}

// Drops the texture before its id is given back. With m_spLoadCallback emptied, a delivery still
// under way fails the identity check and changes nothing.
void CKtvPokerAvatar::ResetAvatar()
{
    ClearTexture();
    ReleaseAvatar(m_nAvatarId, m_spLoadCallback);
    m_spLoadCallback.reset();
    m_nAvatarId = 0;
    m_nPendingAvatarId = 0;
    Invalidate(true);
}

// The filter works from a cached result, so a setter that changes the picture must call this after
// storing its new value. Without a blur there is nothing to rebuild.
void CKtvPokerAvatar::RefreshFilterCache()
{
    if (m_fBlurValue > 0.0f && m_spFilter)
        m_spFilter->CreateCache();
}

// NaN is refused first because clamp would pass it through and it never equals the stored value.
// Other input is limited, so 1.7 becomes 1, which turns the band off.
void CKtvPokerAvatar::SetFadedBottomPart(float fPart)
{
    if (std::isnan(fPart))
        return;
    fPart = std::clamp(fPart, 0.0f, 1.0f);
    if (fPart == m_fFadedBottomPart)
        return;
    m_fFadedBottomPart = fPart;
    RefreshFilterCache();
    Invalidate(true);
}

// Zero or less is handled before the enabled check, so a blur can be removed even while blurring
// is disabled: -3 stores 0 and takes the filter off. A positive value given while disabled is
// dropped, not remembered.
void CKtvPokerAvatar::SetBlurValue(float fBlur)
{
    if (std::isnan(fBlur) || fBlur == m_fBlurValue)
        return;
    if (fBlur <= 0.0f) {
        m_fBlurValue = 0.0f;
        SetFilter(nullptr);
        return;
    }
    if (!m_bBlurEnabled)
        return;
    m_fBlurValue = fBlur;
    // The blur filter object is kept and reused with new strengths. It is attached again only when
    // no filter is set.
    if (m_spBlurFilter) {
        m_spBlurFilter->SetBlur(fBlur, fBlur);
        if (!m_spFilter)
            SetFilter(m_spBlurFilter);
    } else {
        m_spBlurFilter = std::dynamic_pointer_cast<libzarn::CBlurFilter>(
            libzarn::CBlurFilter::CreateBlurFilter(fBlur, fBlur, 1.0f));
        SetFilter(m_spBlurFilter);
    }
    if (m_spBlurFilter) {
        // With depth testing on, the result is drawn by the program that discards transparent
        // pixels; otherwise these could write depth and hide things drawn later behind them. The
        // choice follows m_bDepthTestEnabled as it is at this call.
        m_spBlurFilter->SetFilterResultGPUProgram(m_bDepthTestEnabled
                                                      ? libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D_DISCARD_TRANSPARENT
                                                      : libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D);
    }
    RefreshFilterCache();
}

// Disabling also forgets the strength, so after enabling again there is no blur until SetBlurValue
// is called.
void CKtvPokerAvatar::SetBlurEnabled(bool bEnabled)
{
    if (bEnabled == m_bBlurEnabled)
        return;
    m_bBlurEnabled = bEnabled;
    if (!bEnabled) {
        SetFilter(nullptr);
        m_fBlurValue = 0.0f;
    }
}

// Reports no filter while the blur is off or 0, even if m_spFilter is set.
std::shared_ptr<libzarn::IFragmentFilter> CKtvPokerAvatar::GetFilter() const
{
    if (m_bBlurEnabled && m_fBlurValue != 0.0f)
        return m_spFilter;
    return {};
}

// The new alpha is stored before the cache is rebuilt from it; an unchanged one returns early and
// spares the rebuild.
void CKtvPokerAvatar::SetAlpha(float fAlpha)
{
    if (fAlpha == GetAlpha())
        return;
    CImage::SetAlpha(fAlpha);
    RefreshFilterCache();
}

void CKtvPokerAvatar::SetTexture(const std::shared_ptr<libzarn::ITexture>& texture)
{
    CImage::SetTexture(texture);
    RefreshFilterCache();
}

void CKtvPokerAvatar::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CImage::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    if (const CKtvVariant* v = dbread::Find(definition, "faded_bottom"); dbread::IsNumber(v))
        SetFadedBottomPart(static_cast<float>(dbread::Double(v)));
    if (const CKtvVariant* v = dbread::Find(definition, "blur"); dbread::IsNumber(v))
        SetBlurValue(static_cast<float>(dbread::Double(v)));
    if (const CKtvVariant* v = dbread::Find(definition, "keepLoadedAvatar"); v && v->GetType() == VariantType::BOOL)
        m_bKeepLoadedAvatar = v->AsBool();
    if (const CKtvVariant* v = dbread::Find(definition, "disableDelayedLoadingLayoutRequest");
        v && v->GetType() == VariantType::BOOL)
        m_bDisableDelayedLoadingLayoutRequest = v->AsBool();
    // Read last because SetAvatarId acts on keepLoadedAvatar, and layout requests during the load
    // depend on disableDelayedLoadingLayoutRequest, both taken from the same map above.
    if (const CKtvVariant* v = dbread::Find(definition, "avatarId"); dbread::IsNumber(v))
        SetAvatarId(dbread::Int(v));
}

bool CKtvPokerAvatar::GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value)
{
    if (name == "blur")
        value = CKtvVariant(m_fBlurValue);
    else if (name == "faded_bottom")
        value = CKtvVariant(m_fFadedBottomPart);
    return CImage::GetPropertyValue(name, value);
}

// The base class sees the value first, whatever its type. Containers are turned away before
// AsFloat; NaN is left to the two setters, which refuse it.
void CKtvPokerAvatar::SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value)
{
    CImage::SetPropertyValue(name, value);
    if (value.GetType() == VariantType::VECTOR || value.GetType() == VariantType::MAP)
        return;
    if (name == "blur")
        SetBlurValue(value.AsFloat());
    else if (name == "faded_bottom")
        SetFadedBottomPart(value.AsFloat());
}

void CKtvPokerAvatar::RequestLayout()
{
    if (m_bDisableDelayedLoadingLayoutRequest && m_nPendingAvatarId > 0)
        return;
    CImage::RequestLayout();
}

// Moves the quad into clip space on the CPU, as the vertex shader applies no matrix. The alpha is
// multiplied into a copy, so the image's own vertex data keeps its values. The source arrays are
// flat: vertex 2 reads positions 6 to 8, colours 8 to 11 and texture coordinates 4 and 5.
void CKtvPokerAvatar::FillVertices(libzarn::CRenderSupport& support, float fAlpha)
{
    CopyVertexDataTransformedToWithProjectionMatrix(m_copy, 0, &support.GetModelViewMatrix(), false,
                                                    &support.GetProjectionMatrix());
    if (fAlpha != 1.0f)
        m_copy.ScaleAlpha(0, fAlpha, 4);
    const float* positions = m_copy.GetPositionsArray();
    const float* colours = m_copy.GetColorsArray();
    const float* uvs = m_copy.GetTxCoordinatesArray();
    for (int i = 0; i < 4; ++i) {
        SVertex& vertex = m_aVertices[i];
        vertex.x = positions[3 * i];
        vertex.y = positions[3 * i + 1];
        vertex.z = positions[3 * i + 2];
        vertex.r = colours[4 * i];
        vertex.g = colours[4 * i + 1];
        vertex.b = colours[4 * i + 2];
        vertex.a = colours[4 * i + 3];
        vertex.u = uvs[2 * i];
        vertex.v = uvs[2 * i + 1];
    }
}

void CKtvPokerAvatar::DrawPicture(libzarn::CRenderSupport& support, libzarn::ITexture& texture)
{
    // Created at the first draw and refilled by SetData on each one. If creation fails the picture
    // is left out, and the next draw tries again.
    if (!m_spVertexBuffer) {
        m_spVertexBuffer = m_pDriver->CreateGPUBufferObject(m_aVertices, libzarn::IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                            libzarn::IGPUBufferObject::BUFFER_USAGE_DYNAMIC,
                                                            static_cast<int>(sizeof(m_aVertices)), STRIDE, 0);
    }
    support.InitializeIndexBuffer();
    const std::shared_ptr<libzarn::IGPUBufferObject> indices = support.GetGPUIndexBuffer();
    if (!m_spVertexBuffer || !indices)
        return;
    libzarn::IGPUProgram& program = *m_pProgram;
    program.Use();
    m_spVertexBuffer->Bind();
    m_spVertexBuffer->SetData(m_aVertices, static_cast<int>(sizeof(m_aVertices)));
    indices->Bind();
    m_pDriver->SetBlending(m_blendFunc);
    m_pDriver->SetActiveTexture(texture.GetDeviceTextureID(), 0);
    program.SetVertexAttribArray("a_position", 3, ATTRIBUTE_FLOAT, false, STRIDE, Offset(0));
    program.SetVertexAttribArray("a_texCoord", 2, ATTRIBUTE_FLOAT, false, STRIDE, Offset(TEX_COORD_OFFSET));
    program.SetVertexAttribArray("a_color", 4, ATTRIBUTE_FLOAT, false, STRIDE, Offset(COLOR_OFFSET));
    program.SetVertexAttribArray("a_txHelperPoint", 2, ATTRIBUTE_FLOAT, false, STRIDE, Offset(HELPER_OFFSET));
    program.SetUniform1f("u_fadedBottomPart", m_fFadedBottomPart);
    // The sampler gets unit 0, the unit the texture was made active on above.
    program.SetUniform1i("ZRC_Texture", 0);
    program.Commit();
    // Six indices make the quad's two triangles. The null pointer means offset 0 in the bound
    // index buffer, so that buffer must stay bound until after this call.
    m_pDriver->DrawTriangleElements(6, static_cast<unsigned short*>(nullptr));
    indices->Unbind();
    m_spVertexBuffer->Unbind();
    support.IncreaseDrawCount(1);
    m_pDriver->SetActiveTexture(static_cast<void*>(nullptr), 0);
    program.Cancel();
}

void CKtvPokerAvatar::Render(libzarn::CRenderSupport* support, float parentAlpha)
{
    if (!support || parentAlpha == 0.0f)
        return;
    // Quads batched so far are flushed first; otherwise they would be drawn after this picture and
    // cover it.
    support->FinishQuadBatch();
    if (!m_pDriver) {
        m_pDriver = support->GetVideoDriver();
        m_spDriverHandle = libzarn::CVideoDriverHandle::Of(m_pDriver);
    }
    const float alpha = parentAlpha * m_fAlpha;
    // Looked up again at each render until the driver returns a program, then kept.
    if (!m_pProgram && m_pDriver)
        m_pProgram = m_pDriver->GetGPUProgram(m_strGPUProgram);
    const TexturePtr spTexture = GetTexture();
    if (IsLive(spTexture) && m_pProgram) {
        FillVertices(*support, alpha);
        // The depth test is switched only when it differs from the avatar's setting, and put back
        // afterwards so that later drawing finds the state it had.
        const bool bSavedDepthTest = m_pDriver->IsDepthTestEnabled();
        if (bSavedDepthTest != m_bDepthTestEnabled)
            m_pDriver->EnableDepthTest(m_bDepthTestEnabled);
        DrawPicture(*support, *spTexture);
        if (bSavedDepthTest != m_bDepthTestEnabled)
            m_pDriver->EnableDepthTest(bSavedDepthTest);
    }
    // The display object applies the own alpha to the children itself.
    CDisplayObject::Render(support, parentAlpha);
}

} // namespace ktvpokerlib
