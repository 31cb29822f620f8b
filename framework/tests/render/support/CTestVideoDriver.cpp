/*
 * Builds textures, buffers and programs as ordinary heap objects and counts what it builds.
 * Texture requests copy the pixels into a CTestTexture, and a refused request returns an empty
 * pointer before the counter moves. Both ways of creating a program meet in BuildProgram, which
 * holds the refusal rule and the count per vertex text. SetRenderTarget saves the viewport when it
 * leaves the back buffer and restores it on the way back. Unused textures and buffers are
 * collected by the base class when a scene ends or the driver stops being current.
 */
#include "framework/tests/render/support/CTestVideoDriver.h"

#include <cstring>

#include "framework/render/CMipmapSet.h"
#include "framework/assets/IBitmap.h"
#include "framework/tests/render/support/CTestGPUBufferObject.h"
#include "framework/tests/render/support/CTestTexture.h"

namespace libzarn::test {

namespace {

// Copies between Lock and Unlock, so the result no longer depends on the bitmap. Lock has to
// return a non-null pointer to GetImageDataSizeInBytes() readable bytes.
std::vector<unsigned char> CopyPixels(IBitmap& bitmap)
{
    const auto* p = static_cast<const unsigned char*>(bitmap.Lock());
    std::vector<unsigned char> pixels(p, p + bitmap.GetImageDataSizeInBytes());
    bitmap.Unlock();
    return pixels;
}

} // namespace

CTestVideoDriver::CTestVideoDriver(int driverType, int maxTextureSize) : m_nDriverType(driverType)
{
    // This field is inherited, so it cannot be set in the constructor's initializer list.
    m_nMaxTextureSize = maxTextureSize;
}

bool CTestVideoDriver::Initialize(IWindow* pWindow, IVideoDriver*)
{
    m_pWindow = pWindow;
    m_strNativeDriverVersion = "1.0";
    m_strGPUModel = "in-memory";
    CreateGPUProgramCache();
    return true;
}

void CTestVideoDriver::ResetVideoDriverCurrent()
{
    CleanTexturesGarbageCollector();
    CleanGPUBufferObjectGarbageCollector();
}

bool CTestVideoDriver::EndScene()
{
    CleanTexturesGarbageCollector();
    CleanGPUBufferObjectGarbageCollector();
    return true;
}

std::shared_ptr<ITexture> CTestVideoDriver::CreateDeviceDependentTexture(const std::shared_ptr<IBitmap>& spBitmap,
                                                                         bool bSmoothing, bool bRepeat, bool, bool)
{
    // spBitmap must not be null. Just one level is stored, whatever the mipmap argument says, so
    // HasMipMaps() is false for the result.
    ++m_nDeviceTextureCreations;
    return std::make_shared<CTestTexture>(spBitmap->GetDimension(),
                                          std::vector<std::vector<unsigned char>>{CopyPixels(*spBitmap)}, bSmoothing,
                                          bRepeat, false);
}

std::shared_ptr<ITexture> CTestVideoDriver::AddTexture(const std::shared_ptr<CMipmapSet>& spMipmapSet,
                                                       bool bSmoothing, bool bRepeat)
{
    if (!spMipmapSet || spMipmapSet->size() == 0)
        return {};
    // The first bitmap of the set serves as level 0; its size alone is checked and becomes the
    // size of the texture.
    const TSize<int> size = (*spMipmapSet->begin())->GetDimension();
    if (!IsTextureSizeSupported(size.width, size.height))
        return {};
    std::vector<std::vector<unsigned char>> levels;
    for (const std::shared_ptr<IBitmap>& spLevel : *spMipmapSet)
        levels.push_back(CopyPixels(*spLevel));
    ++m_nDeviceTextureCreations;
    return std::make_shared<CTestTexture>(size, std::move(levels), bSmoothing, bRepeat, false);
}

std::shared_ptr<ITexture> CTestVideoDriver::AddTexture(const void* pPixels, unsigned int width, unsigned int height,
                                                       ECOLOR_FORMAT format, bool bSmoothing, bool bRepeat, bool,
                                                       bool)
{
    // The unsigned comparisons come before the casts to int: a width of 3000000000 does not fit an
    // int, but the maximum has already refused it by then.
    if (!pPixels || width > unsigned(m_nMaxTextureSize) || height > unsigned(m_nMaxTextureSize) ||
        !IsTextureSizeSupported(int(width), int(height)))
        return {};
    const auto* p = static_cast<const unsigned char*>(pPixels);
    // The cast of width makes the whole product a size_t. At 4 bytes per pixel a 64 x 64 image
    // copies 16384 bytes, so the caller's rows must be packed without gaps.
    std::vector<unsigned char> pixels(p, p + size_t(width) * height * GetColorFormatBytesPerPixel(format));
    ++m_nDeviceTextureCreations;
    return std::make_shared<CTestTexture>(TSize<int>(int(width), int(height)),
                                          std::vector<std::vector<unsigned char>>{std::move(pixels)}, bSmoothing,
                                          bRepeat, false);
}

std::shared_ptr<ITexture> CTestVideoDriver::AddRenderTargetTexture(const TSize<int>& size, ECOLOR_FORMAT format,
                                                                   bool, bool bSmoothing, bool)
{
    if (!IsTextureSizeSupported(size.width, size.height))
        return {};
    // The pixels start as zeros.
    std::vector<unsigned char> pixels(size_t(size.width) * size.height * GetColorFormatBytesPerPixel(format));
    return std::make_shared<CTestTexture>(size, std::vector<std::vector<unsigned char>>{std::move(pixels)},
                                          bSmoothing, false, true);
}

bool CTestVideoDriver::SetRenderTarget(const std::shared_ptr<ITexture>& spTarget, bool, bool, const SColor&)
{
    // Setting the current target again changes nothing. That covers null while the back buffer is
    // current, so the branch below never restores a viewport that was not saved.
    if (spTarget == m_spRenderTarget)
        return true;
    if (!spTarget) {
        m_spRenderTarget.reset();
        // The size comes from the saved viewport, not from the window: a viewport 100 wide and 50
        // high gives 100 x 50 wherever it was placed.
        m_sizeRenderTarget = TSize<int>(m_rectSavedViewport.GetWidth(), m_rectSavedViewport.GetHeight());
        m_rectViewport = m_rectSavedViewport;
        return true;
    }
    // The refusal comes before the first assignment, so the previous target and viewport stay in
    // force.
    if (!spTarget->IsRenderTarget())
        return false;
    // Saved only on the step from the back buffer to a target. Going from target A straight to
    // target B must keep the back buffer's viewport; saving there would store A's, and the later
    // return to null would restore the wrong one.
    if (!m_spRenderTarget)
        m_rectSavedViewport = m_rectViewport;
    m_spRenderTarget = spTarget;
    m_sizeRenderTarget = spTarget->GetOriginalSize();
    m_rectViewport = TRect<int>(0, 0, m_sizeRenderTarget.width, m_sizeRenderTarget.height);
    return true;
}

std::shared_ptr<IGPUBufferObject> CTestVideoDriver::CreateGPUBufferObject(void* pData,
                                                                          IGPUBufferObject::eBufferType type,
                                                                          IGPUBufferObject::eBufferUsage usage,
                                                                          int length, unsigned int valueA,
                                                                          unsigned int valueB)
{
    auto spBuffer = std::make_shared<CTestGPUBufferObject>();
    // With this as the driver, a negative length is what makes Create fail. The buffer ignores
    // valueA and valueB.
    if (!spBuffer->Create(this, type, usage, pData, length, valueA, valueB))
        return {};
    return spBuffer;
}

IGPUProgram* CTestVideoDriver::BuildProgram(const std::string& strVertex, const std::string& strFragment,
                                            const char* pszExtraData, bool bFromByteArrays)
{
    // Tested before the count, so a refused text leaves GetProgramBuilds unchanged. A marker in
    // the fragment text does not stop the build.
    if (strVertex.find(BROKEN_MARKER) != std::string::npos)
        return nullptr;
    ++m_mapProgramBuilds[strVertex];
    // The caller receives this raw pointer, and the driver keeps no copy of it here. The program
    // shares the log, so its destructor can report to it.
    auto* pProgram = new CTestGPUProgram(m_spDeletedPrograms);
    // Byte arrays go on with their lengths, so zero bytes inside them survive; c_str() would cut
    // the text at the first one.
    if (bFromByteArrays)
        pProgram->Create(reinterpret_cast<const unsigned char*>(strVertex.data()), int(strVertex.size()),
                         reinterpret_cast<const unsigned char*>(strFragment.data()), int(strFragment.size()),
                         pszExtraData, false);
    else
        pProgram->Create(strVertex.c_str(), strFragment.c_str(), false);
    return pProgram;
}

IGPUProgram* CTestVideoDriver::CreateGPUProgramWithByteArrays(const char* pszVertex, const char* pszFragment, bool)
{
    // Null has to be caught here, because BuildProgram takes std::string and building one from a
    // null pointer is undefined.
    if (!pszVertex || !pszFragment)
        return nullptr;
    return BuildProgram(pszVertex, pszFragment, nullptr, false);
}

IGPUProgram* CTestVideoDriver::CreateGPUProgramWithByteArrays(const unsigned char* pVertex, int vertexLength,
                                                              const unsigned char* pFragment, int fragmentLength,
                                                              const char* pszExtraData, bool)
{
    // A length of 0 is accepted and gives an empty text. A negative one would turn into a huge
    // size_t in the casts below.
    if (!pVertex || !pFragment || vertexLength < 0 || fragmentLength < 0)
        return nullptr;
    return BuildProgram(std::string(reinterpret_cast<const char*>(pVertex), size_t(vertexLength)),
                        std::string(reinterpret_cast<const char*>(pFragment), size_t(fragmentLength)), pszExtraData,
                        true);
}

int CTestVideoDriver::GetProgramBuilds(const std::string& strVertex) const
{
    // Using find keeps the method const and adds no zero entry for a text that was never built.
    auto it = m_mapProgramBuilds.find(strVertex);
    return it != m_mapProgramBuilds.end() ? it->second : 0;
}

} // namespace libzarn::test
