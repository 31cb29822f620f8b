#pragma once
// The platform-independent base of every video driver: program cache, deferred-release lists for textures and
// buffers, texture creation from files and bitmaps, the render-target record, GPU description and limits.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "framework/render/IVideoDriver.h"

namespace libzarn {

class CGPUProgramCache;

class CVideoDriverStub : public IVideoDriver, public CEventDispatcher {
public:
    CVideoDriverStub();
    // Destroys the pending textures, drops the pending buffers, deletes the program cache, releases the target.
    ~CVideoDriverStub() override;

    CVideoDriverStub(const CVideoDriverStub&) = delete;
    CVideoDriverStub& operator=(const CVideoDriverStub&) = delete;

    // The event dispatcher part.
    void AddEventListener(const std::shared_ptr<CEventListener>& listener) override;
    void RemoveEventListener(const std::shared_ptr<CEventListener>& listener) override;
    void RemoveEventListeners(const TKtvString<char>& type) override;
    void DispatchEvent(IEvent* event) override;
    void DispatchEventWith(const TKtvString<char>& type, bool bubbles, void* userData) override;
    bool HasEventListener(const TKtvString<char>& type) override;

    const TKtvString<char>& GetNativeDriverVersion() const override;
    const TKtvString<char>& GetGPUModel() const override;
    const TKtvString<char>& GetGPUVendor() const override;

    using IVideoDriver::AddTexture;
    // Decodes the file synchronously through the boss's assets manager; empty without one or when it fails.
    std::shared_ptr<ITexture> AddTexture(const std::string& strPath, bool bSmoothing, bool bRepeat, bool bMipmaps,
                                         bool bFlag) override;
    // Empty for an empty bitmap, one without pixels, or one outside 1 ... GetMaxTextureSize in either direction.
    std::shared_ptr<ITexture> AddTexture(const std::shared_ptr<IBitmap>& spBitmap, bool bSmoothing, bool bRepeat,
                                         bool bMipmaps, bool bFlag) override;
    std::shared_ptr<ITexture> GetRenderTarget() override;

    void GarbageTexture(const std::shared_ptr<ITexture>& spTexture) override;
    void GarbageTexture(std::shared_ptr<ITexture>&& spTexture) override;
    void GarbageGPUBufferObject(const std::shared_ptr<IGPUBufferObject>& spBuffer) override;
    void GarbageGPUBufferObject(std::shared_ptr<IGPUBufferObject>&& spBuffer) override;

    int GetMaxTextureImageUnits() override;
    int GetMaxTextureSize() const override;
    // The recorded size while it has a width, else the window's size, else the (zero) record.
    TSize<int> GetCurrentRenderTargetSize() const override;

    IGPUProgram* GetGPUProgram(const std::string& strName) override;
    // False for a vertex or fragment text under 10 characters, a name under 5, an existing name or a driver without
    // a program cache; otherwise builds, caches what builds, and answers true.
    bool QueryCreateGPUProgramWithByteArrays(const char* pszVertexProgram, const char* pszFragmentProgram,
                                             const char* pszName, bool bFlag) override;

    // Creates the program cache (which builds every program); on failure the driver has none. A driver that
    // already has a cache keeps it.
    virtual void CreateGPUProgramCache();
    virtual void DestroyGPUProgramCache();
    // The concrete driver's device texture made from a bitmap; the bitmap was checked by the caller.
    virtual std::shared_ptr<ITexture> CreateDeviceDependentTexture(const std::shared_ptr<IBitmap>& spBitmap,
                                                                   bool bSmoothing, bool bRepeat, bool bMipmaps,
                                                                   bool bFlag) = 0;
    // Destroy every handed-over texture (even if others still hold it), then drop it; the slots are kept.
    virtual void CleanTexturesGarbageCollector();
    // Drop every handed-over buffer; the slots are kept.
    virtual void CleanGPUBufferObjectGarbageCollector();

    // Whether a texture of this size can be made: both sides between 1 and GetMaxTextureSize.
    bool IsTextureSizeSupported(int width, int height) const;

protected:
    template <typename T>
    struct SReleaseList {
        std::vector<std::shared_ptr<T>> m_vecSlots;
        uint64_t m_ullCount = 0;
        std::recursive_mutex m_mutex;
    };

    IWindow* m_pWindow = nullptr;
    TKtvString<char> m_strNativeDriverVersion;
    TKtvString<char> m_strGPUModel;
    TKtvString<char> m_strGPUVendor;
    int m_nMaxTextureSize = 256;
    int m_nMaxTextureImageUnits = 16;
    CGPUProgramCache* m_pGPUProgramCache = nullptr;
    std::shared_ptr<ITexture> m_spRenderTarget;
    TSize<int> m_sizeRenderTarget;
    TRect<int> m_rectViewport;
    TRect<int> m_rectSavedViewport;
    SReleaseList<ITexture> m_texturesGarbage;
    SReleaseList<IGPUBufferObject> m_buffersGarbage;

private:
    template <typename T>
    static void HandOver(SReleaseList<T>& list, std::shared_ptr<T>&& sp, size_t firstSlotCount);
    void DestroyPendingTextures();
};

} // namespace libzarn
