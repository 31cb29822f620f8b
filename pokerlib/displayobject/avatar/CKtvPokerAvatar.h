#pragma once
// An image showing a player's avatar picture by id, asked of the poker texture services: while a picture loads it
// keeps the old one (or the default avatar) on screen; optionally blurred; drawn with a program fading its bottom.

#include <memory>
#include <vector>

#include "framework/displayobj/images/CImage.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"

namespace libzarn {
class CBlurFilter;
class CGPUProgramDefinitionsRegistrator;
class IGPUBufferObject;
class IGPUProgram;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerAvatar : public libzarn::CImage {
public:
    static constexpr const char* TYPE_NAME = "ktvpokeravatar";
    static constexpr const char* GPU_PROGRAM_NAME = "TableAvatarShader";

    // Position x, y, z; colour r, g, b, a; texture u, v; helper point x, y (the vertex's corner of the unit
    // square, y down).
    struct SVertex {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
        float u = 0.0f, v = 0.0f;
        float hx = 0.0f, hy = 0.0f;
    };
    static constexpr int STRIDE = 44;

    static std::shared_ptr<CKtvPokerAvatar> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);
    // The program's three definitions (Metal, OpenGL 3.2, legacy OpenGL) into the process-wide registry, or into
    // the one given; false without a registry or when one was refused.
    static bool RegisterGPUProgram();
    static bool RegisterGPUProgram(libzarn::CGPUProgramDefinitionsRegistrator& registrator);

    // Releases the avatar at the texture services; the vertex buffer goes to the driver's deferred release.
    ~CKtvPokerAvatar() override;

    // The id shown: 0 for none, the default avatar's id while the default avatar stands in.
    virtual int GetAvatarId() const { return m_nAvatarId; }
    // Shows the id's picture: at once when loaded, else after the texture services deliver it. 0, the id shown
    // and the id already on its way change nothing.
    virtual void SetAvatarId(int nAvatarId);
    // No picture, no id, no request waiting.
    virtual void ResetAvatar();
    virtual float GetFadedBottomPart() const { return m_fFadedBottomPart; }
    // Clamped to 0..1 (0 fades over the whole height, 1 not at all); NaN is ignored.
    virtual void SetFadedBottomPart(float fPart);
    virtual float GetBlurValue() const { return m_fBlurValue; }
    // 0 or less removes the blur; a positive value is ignored while blur is disabled; NaN is ignored.
    virtual void SetBlurValue(float fBlur);
    virtual bool GetBlurEnabled() const { return m_bBlurEnabled; }
    virtual void SetBlurEnabled(bool bEnabled);

    bool GetKeepLoadedAvatar() const { return m_bKeepLoadedAvatar; }
    void SetKeepLoadedAvatar(bool bKeep) { m_bKeepLoadedAvatar = bKeep; }
    bool GetDisableDelayedLoadingLayoutRequest() const { return m_bDisableDelayedLoadingLayoutRequest; }
    void SetDisableDelayedLoadingLayoutRequest(bool bDisable) { m_bDisableDelayedLoadingLayoutRequest = bDisable; }
    int GetPendingAvatarId() const { return m_nPendingAvatarId; }
    // True while a request waits for the texture services' delivery.
    bool IsWaitingForAvatar() const { return m_spLoadCallback != nullptr; }
    const SVertex* GetVertices() const { return m_aVertices; }

    // The delivery of a requested picture: an empty list or an empty first texture means no picture (the shown
    // one stays and the request ends).
    void DelayedTextureLoadReady(const std::vector<IKtvPokerTextureServices::TexturePtr>& vecTextures);

    void SetAlpha(float fAlpha) override;
    // The blur filter while blur is enabled and above 0, otherwise none.
    std::shared_ptr<libzarn::IFragmentFilter> GetFilter() const override;
    // "faded_bottom", "blur", "keepLoadedAvatar", "disableDelayedLoadingLayoutRequest" and "avatarId" after the
    // image's keys, each only when present with a value of its kind.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    // "blur" and "faded_bottom" as floats, then the display object's answer.
    bool GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value) override;
    void SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value) override;
    // Swallowed while a picture loads when the definition asked for it.
    void RequestLayout() override;
    // The picture with the program (only with a valid texture and the program), then the children.
    void Render(libzarn::CRenderSupport* support, float parentAlpha) override;
    void SetTexture(const std::shared_ptr<libzarn::ITexture>& texture) override;
    using libzarn::CImage::SetTexture;

protected:
    CKtvPokerAvatar();

private:
    static IKtvPokerTextureServices* TextureServices();
    // A callback that reaches this avatar only while it lives, under its stage's lock.
    IKtvPokerTextureServices::TextureCallbackPtr MakeLoadCallback();
    void ReleaseAvatar(int nAvatarId, const IKtvPokerTextureServices::TextureCallbackPtr& spCallback);
    // Rebuilds the blur filter's cache when a blur is shown.
    void RefreshFilterCache();
    void FillVertices(libzarn::CRenderSupport& support, float fAlpha);
    void DrawPicture(libzarn::CRenderSupport& support, libzarn::ITexture& texture);

    int m_nAvatarId = 0;
    int m_nPendingAvatarId = 0;
    float m_fFadedBottomPart = 0.0f;
    float m_fBlurValue = 0.0f;
    bool m_bBlurEnabled = true;
    std::shared_ptr<libzarn::CBlurFilter> m_spBlurFilter;
    bool m_bKeepLoadedAvatar = true;
    bool m_bDisableDelayedLoadingLayoutRequest = false;
    libzarn::IGPUProgram* m_pProgram = nullptr;
    SVertex m_aVertices[4];
    libzarn::CVertexData2D m_copy{4, false};
    std::shared_ptr<libzarn::IGPUBufferObject> m_spVertexBuffer;
    libzarn::IVideoDriver* m_pDriver = nullptr;
    std::shared_ptr<libzarn::CVideoDriverHandle> m_spDriverHandle;
    IKtvPokerTextureServices::TextureCallbackPtr m_spLoadCallback;
};

static_assert(sizeof(CKtvPokerAvatar::SVertex) == CKtvPokerAvatar::STRIDE);

} // namespace ktvpokerlib
