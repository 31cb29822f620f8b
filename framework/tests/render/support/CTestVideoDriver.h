/*
 * Puts recorded values where a real back end would call a graphics API. State setters end in plain
 * fields, resource requests produce in-memory objects, and the accessors near the end show tests
 * those records together with the collector state of the base class. Initialize creates the
 * program cache, so it has to run before tests work with programs through the cache. Programs hold
 * a reference to the driver's deletion log and may therefore be deleted after it.
 */
#pragma once
// A video driver whose back end lives in memory: textures are byte vectors, programs remember their texts, draws
// are counted and render state is recorded. It exercises the driver base exactly as a real back end would.

#include <map>
#include <memory>
#include <string>

#include "framework/render/CVideoDriverStub.h"
#include "framework/tests/render/support/CTestGPUProgram.h"

namespace libzarn::test {

class CTestVideoDriver : public CVideoDriverStub {
public:
    // The driver type the test definitions are written for; no built-in definition targets it.
    static constexpr int TEST_DRIVER_TYPE = 7;
    // Program texts containing this build nothing, as a back end refusing a program would.
    static constexpr const char* BROKEN_MARKER = "broken";

    // With the default maximum of 64, pixels for a texture 65 wide are refused by AddTexture.
    explicit CTestVideoDriver(int driverType = TEST_DRIVER_TYPE, int maxTextureSize = 64);

    using CVideoDriverStub::AddTexture;
    using CVideoDriverStub::CreateGPUProgramWithByteArrays;

    // pSharedDriver is not used, so nothing is taken over from another driver.
    bool Initialize(IWindow* pWindow, IVideoDriver* pSharedDriver) override;
    void* GetNativeHandle() override { return this; }
    int GetDriverType() override { return m_nDriverType; }
    // Queries for the other features get false, so callers see a driver with a single capability.
    bool IsFeatureSupported(eVideoDriverFeature feature) override { return feature == VIDEO_DRIVER_FEATURE_0; }
    bool IsRTTReverted() const override { return false; }
    bool IsDepthZeroOne() const override { return true; }
    bool MakeVideoDriverCurrent() override { return true; }
    // Runs the same two collections as EndScene, which lets a test trigger them without a scene.
    void ResetVideoDriverCurrent() override;
    bool BeginScene(bool, bool, bool) override { return true; }
    bool EndScene() override;
    bool ResetDriver() override { return true; }
    bool ReCreate(IWindow*) override { return true; }

    std::shared_ptr<ITexture> AddTexture(const std::shared_ptr<CMipmapSet>& spMipmapSet, bool bSmoothing,
                                         bool bRepeat) override;
    std::shared_ptr<ITexture> AddTexture(const void* pPixels, unsigned int width, unsigned int height,
                                         ECOLOR_FORMAT format, bool bSmoothing, bool bRepeat, bool bMipmaps,
                                         bool bFlag) override;
    std::shared_ptr<ITexture> AddRenderTargetTexture(const TSize<int>& size, ECOLOR_FORMAT format, bool bFlag,
                                                     bool bSmoothing, bool bMipmaps) override;
    std::shared_ptr<ITexture> CreateDeviceDependentTexture(const std::shared_ptr<IBitmap>& spBitmap, bool bSmoothing,
                                                           bool bRepeat, bool bMipmaps, bool bFlag) override;
    // The two overloads differ on null: a null device handle is accepted, a null ITexture is
    // refused. Neither one records what was set.
    bool SetActiveTexture(void*, int) override { return true; }
    bool SetActiveTexture(ITexture* pTexture, int) override { return pTexture != nullptr; }
    // Null selects the back buffer. A texture that is not a render target is refused and the
    // current target stays in place.
    bool SetRenderTarget(const std::shared_ptr<ITexture>& spTarget, bool, bool, const SColor&) override;
    std::shared_ptr<IGPUBufferObject> CreateGPUBufferObject(void* pData, IGPUBufferObject::eBufferType type,
                                                            IGPUBufferObject::eBufferUsage usage, int length,
                                                            unsigned int valueA, unsigned int valueB) override;
    // Changes the current rectangle only. While a render target is set, the saved back buffer
    // viewport stays as it was, so a value set here is dropped on the return to the back buffer.
    void SetViewPort(const TRect<int>& viewport, bool) override { m_rectViewport = viewport; }
    void SetScissorRectangle(const TRect<int>*) override {}

    // Both overloads return null when a text pointer is null or when the vertex text contains
    // BROKEN_MARKER.
    IGPUProgram* CreateGPUProgramWithByteArrays(const char* pszVertex, const char* pszFragment, bool bFlag) override;
    IGPUProgram* CreateGPUProgramWithByteArrays(const unsigned char* pVertex, int vertexLength,
                                                const unsigned char* pFragment, int fragmentLength,
                                                const char* pszExtraData, bool bFlag) override;

    void DrawLinesArray(int, unsigned long) override { ++m_nDraws; }
    void DrawTrianglesArray(int, unsigned long) override { ++m_nDraws; }
    void DrawTriangleStripArray(int, unsigned long) override {}
    void DrawTriangleElements(unsigned long, unsigned char*) override { ++m_nDraws; }
    void DrawTriangleElements(unsigned long, unsigned short*) override { ++m_nDraws; }
    void DrawTriangleElements(unsigned long, unsigned int*) override { ++m_nDraws; }
    void EnableBlending(bool bEnabled) override { m_bBlending = bEnabled; }
    bool IsDepthTestEnabled() const override { return m_bDepthTest; }
    void EnableDepthTest(bool bEnabled) override { m_bDepthTest = bEnabled; }
    bool IsStencilTestEnabled() const override { return m_bStencilTest; }
    void EnableStencilTest(bool bEnabled) override { m_bStencilTest = bEnabled; }
    void EnableColorMask(bool, bool, bool, bool) override {}
    void EnableDepthMask(bool) override {}
    void SetStencilMask(unsigned int) override {}
    void SetStencilFunc(eVideoDriverTestFunc, int, unsigned int) override {}
    void SetStencilOperation(eVideoDriverTestOperation, eVideoDriverTestOperation, eVideoDriverTestOperation) override
    {
    }
    // Both overloads end in m_blendFunc, so the last call wins whichever form it used.
    void SetBlending(unsigned int source, unsigned int destination) override
    {
        m_blendFunc = SBlendFunc(source, destination);
    }
    void SetBlending(const SBlendFunc& blendFunc) override { m_blendFunc = blendFunc; }
    void SetColorWriteMask(eColorWriteMask mask) override { m_eColorWriteMask = mask; }
    // The clears do nothing, so the bytes of a render target texture are not changed by them.
    void ClearBackBuffer(const SColor&) override {}
    void ClearDepthBuffer(float) override {}
    void ClearStencilBuffer(unsigned char) override {}
    eCullMode GetCullMode() const override { return m_eCullMode; }
    bool GetFrontCounterClockwise() const override { return m_bFrontCounterClockwise; }
    // Mode and winding are stored as a pair and read back by the two getters above. Before the
    // first call they report back-face culling and counterclockwise fronts.
    void SetCullMode(eCullMode mode, bool bFrontCounterClockwise) override
    {
        m_eCullMode = mode;
        m_bFrontCounterClockwise = bFrontCounterClockwise;
    }

    // What the tests look at.
    CGPUProgramCache* GetProgramCache() const { return m_pGPUProgramCache; }
    // Overwrites the recorded size with no target involved. The next SetRenderTarget that really
    // changes the target replaces it.
    void SetRecordedRenderTargetSize(TSize<int> size) { m_sizeRenderTarget = size; }
    int GetDeviceTextureCreations() const { return m_nDeviceTextureCreations; }
    // How many programs were built from a vertex text.
    int GetProgramBuilds(const std::string& strVertex) const;
    // The vertex texts of the programs deleted so far; it outlives the driver.
    std::shared_ptr<const CTestGPUProgram::DeletionLog> GetDeletedPrograms() const { return m_spDeletedPrograms; }
    // These accessors read the collector state of the base class directly, so comparing them
    // before and after EndScene shows what a collection changed.
    size_t GetTextureReleaseSlots() { return m_texturesGarbage.m_vecSlots.size(); }
    uint64_t GetTextureReleaseCount() { return m_texturesGarbage.m_ullCount; }
    size_t GetBufferReleaseSlots() { return m_buffersGarbage.m_vecSlots.size(); }
    uint64_t GetBufferReleaseCount() { return m_buffersGarbage.m_ullCount; }
    // The index must be below GetTextureReleaseSlots(), since operator[] does not check it. The
    // pointer is borrowed and does not keep the texture alive.
    const ITexture* GetTextureReleaseSlot(size_t index) { return m_texturesGarbage.m_vecSlots[index].get(); }

private:
    IGPUProgram* BuildProgram(const std::string& strVertex, const std::string& strFragment, const char* pszExtraData,
                              bool bFromByteArrays);

    int m_nDriverType;
    // Created with the driver and given to each program in BuildProgram; it is never replaced, so
    // a pointer taken early sees later deletions too.
    std::shared_ptr<CTestGPUProgram::DeletionLog> m_spDeletedPrograms = std::make_shared<CTestGPUProgram::DeletionLog>();
    // Keyed by vertex text alone: two programs with the same vertex text and different fragment
    // texts count as 2 under one key. Deleting a program does not lower the count.
    std::map<std::string, int> m_mapProgramBuilds;
    // Counts textures from CreateDeviceDependentTexture and from both AddTexture overloads; render
    // target textures are left out.
    int m_nDeviceTextureCreations = 0;
    int m_nDraws = 0;
    bool m_bBlending = false;
    bool m_bDepthTest = false;
    bool m_bStencilTest = false;
    SBlendFunc m_blendFunc = SBlendFunc::ALPHA_NON_PREMULTIPLIED;
    eColorWriteMask m_eColorWriteMask = COLOR_WRITE_MASK_ALL;
    eCullMode m_eCullMode = CULL_MODE_BACK;
    bool m_bFrontCounterClockwise = true;
};

} // namespace libzarn::test
