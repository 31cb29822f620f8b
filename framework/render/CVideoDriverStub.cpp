/*
 * Holds the device-independent half of a video driver: event forwarding, the checks before a
 * texture is created, the GPU program cache and the deferred release of textures and buffers.
 * Garbage calls put a resource into a list under its mutex, and it stays alive there until a Clean
 * call empties the list, so giving a resource up and releasing it can happen on different threads.
 * Programs are found by name in the cache, which has to be made with CreateGPUProgramCache before
 * one can be added.
 */
#include "framework/render/CVideoDriverStub.h"

#include <cstring>

#include "framework/app/CBoss.h"
#include "framework/render/CGPUProgramCache.h"
#include "framework/assets/IBitmap.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/window/IWindow.h"

namespace libzarn {

namespace {

// First slot counts of the release lists; they grow by doubling and never shrink.
constexpr size_t TEXTURE_LIST_FIRST_SLOTS = 5;
constexpr size_t BUFFER_LIST_FIRST_SLOTS = 16;

constexpr size_t MIN_PROGRAM_TEXT_LENGTH = 10;
constexpr size_t MIN_PROGRAM_NAME_LENGTH = 5;

bool IsTextAtLeast(const char* psz, size_t length)
{
    return psz && std::strlen(psz) >= length;
}

} // namespace

CVideoDriverStub::CVideoDriverStub() = default;

CVideoDriverStub::~CVideoDriverStub()
{
    // Textures go first, because releasing one may hand over further resources, and the buffer
    // list is emptied after that. The qualified names spell out that this class's own versions
    // run, as a destructor does not reach those of a derived class.
    DestroyPendingTextures();
    CVideoDriverStub::CleanGPUBufferObjectGarbageCollector();
    CVideoDriverStub::DestroyGPUProgramCache();
    m_spRenderTarget.reset();
}

void CVideoDriverStub::AddEventListener(const std::shared_ptr<CEventListener>& listener)
{
    // The qualified name calls the base; without it this method would call itself without end. The
    // other event methods forward in the same way.
    CEventDispatcher::AddEventListener(listener);
}

void CVideoDriverStub::RemoveEventListener(const std::shared_ptr<CEventListener>& listener)
{
    CEventDispatcher::RemoveEventListener(listener);
}

void CVideoDriverStub::RemoveEventListeners(const TKtvString<char>& type)
{
    CEventDispatcher::RemoveEventListeners(type);
}

void CVideoDriverStub::DispatchEvent(IEvent* event)
{
    CEventDispatcher::DispatchEvent(event);
}

void CVideoDriverStub::DispatchEventWith(const TKtvString<char>& type, bool bubbles, void* userData)
{
    CEventDispatcher::DispatchEventWith(type, bubbles, userData);
}

bool CVideoDriverStub::HasEventListener(const TKtvString<char>& type)
{
    return CEventDispatcher::HasEventListener(type);
}

const TKtvString<char>& CVideoDriverStub::GetNativeDriverVersion() const
{
    return m_strNativeDriverVersion;
}

const TKtvString<char>& CVideoDriverStub::GetGPUModel() const
{
    return m_strGPUModel;
}

const TKtvString<char>& CVideoDriverStub::GetGPUVendor() const
{
    return m_strGPUVendor;
}

std::shared_ptr<ITexture> CVideoDriverStub::AddTexture(const std::string& strPath, bool bSmoothing, bool bRepeat,
                                                       bool bMipmaps, bool bFlag)
{
    CBoss* pBoss = CBoss::GetInstance();
    CAssetsManager* pAssetsManager = pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
    if (!pAssetsManager)
        return {};
    std::shared_ptr<IBitmap> spBitmap = pAssetsManager->LoadBitmapFromFile(strPath);
    if (!spBitmap)
        return {};
    return AddTexture(spBitmap, bSmoothing, bRepeat, bMipmaps, bFlag);
}

std::shared_ptr<ITexture> CVideoDriverStub::AddTexture(const std::shared_ptr<IBitmap>& spBitmap, bool bSmoothing,
                                                       bool bRepeat, bool bMipmaps, bool bFlag)
{
    if (!spBitmap)
        return {};
    // A device texture is made only from pixels it can hold: this keeps every back end's upload in bounds.
    const TSize<int>& size = spBitmap->GetDimension();
    const bool bHasPixels = spBitmap->Lock() != nullptr;
    spBitmap->Unlock();
    if (!bHasPixels || !IsTextureSizeSupported(size.width, size.height))
        return {};
    return CreateDeviceDependentTexture(spBitmap, bSmoothing, bRepeat, bMipmaps, bFlag);
}

bool CVideoDriverStub::IsTextureSizeSupported(int width, int height) const
{
    const int maximum = GetMaxTextureSize();
    // The maximum itself is allowed: with a limit of 4096, 4096 x 1 passes, while 4097 x 1 and 0 x
    // 10 fail.
    return width > 0 && height > 0 && width <= maximum && height <= maximum;
}

std::shared_ptr<ITexture> CVideoDriverStub::GetRenderTarget()
{
    return m_spRenderTarget;
}

// Stores the reference at m_ullCount, which counts the used slots; the vector's size is the room.
// The sixth texture finds 5 slots and doubles them to 10. Empty pointers are turned away, as
// DestroyPendingTextures calls Destroy on the used slots without testing them.
template <typename T>
void CVideoDriverStub::HandOver(SReleaseList<T>& list, std::shared_ptr<T>&& sp, size_t firstSlotCount)
{
    std::lock_guard<std::recursive_mutex> lock(list.m_mutex);
    if (!sp)
        return;
    if (list.m_vecSlots.size() < list.m_ullCount + 1)
        list.m_vecSlots.resize(list.m_vecSlots.empty() ? firstSlotCount : list.m_vecSlots.size() * 2);
    list.m_vecSlots[list.m_ullCount] = std::move(sp);
    ++list.m_ullCount;
}

void CVideoDriverStub::GarbageTexture(const std::shared_ptr<ITexture>& spTexture)
{
    // The caller keeps its own reference here, yet Destroy will still be called on the texture
    // when the list is emptied.
    HandOver(m_texturesGarbage, std::shared_ptr<ITexture>(spTexture), TEXTURE_LIST_FIRST_SLOTS);
}

void CVideoDriverStub::GarbageTexture(std::shared_ptr<ITexture>&& spTexture)
{
    HandOver(m_texturesGarbage, std::move(spTexture), TEXTURE_LIST_FIRST_SLOTS);
    spTexture.reset();
}

void CVideoDriverStub::GarbageGPUBufferObject(const std::shared_ptr<IGPUBufferObject>& spBuffer)
{
    HandOver(m_buffersGarbage, std::shared_ptr<IGPUBufferObject>(spBuffer), BUFFER_LIST_FIRST_SLOTS);
}

void CVideoDriverStub::GarbageGPUBufferObject(std::shared_ptr<IGPUBufferObject>&& spBuffer)
{
    HandOver(m_buffersGarbage, std::move(spBuffer), BUFFER_LIST_FIRST_SLOTS);
    spBuffer.reset();
}

void CVideoDriverStub::DestroyPendingTextures()
{
    // The lock is held through the whole loop, so other threads handing over textures wait; being
    // recursive, it lets this thread add more from inside a release.
    std::lock_guard<std::recursive_mutex> lock(m_texturesGarbage.m_mutex);
    // By index and re-reading the count: a texture released here may hand further resources over on this thread.
    for (uint64_t i = 0; i < m_texturesGarbage.m_ullCount; ++i) {
        std::shared_ptr<ITexture> spTexture = std::move(m_texturesGarbage.m_vecSlots[i]);
        spTexture->Destroy();
    }
    m_texturesGarbage.m_ullCount = 0;
}

void CVideoDriverStub::CleanTexturesGarbageCollector()
{
    DestroyPendingTextures();
}

void CVideoDriverStub::CleanGPUBufferObjectGarbageCollector()
{
    std::lock_guard<std::recursive_mutex> lock(m_buffersGarbage.m_mutex);
    for (uint64_t i = 0; i < m_buffersGarbage.m_ullCount; ++i) {
        // Dropping the list's reference is the whole release: unlike with textures no Destroy is
        // called, so a buffer held elsewhere lives on.
        std::shared_ptr<IGPUBufferObject> spBuffer = std::move(m_buffersGarbage.m_vecSlots[i]);
        spBuffer.reset();
    }
    m_buffersGarbage.m_ullCount = 0;
}

int CVideoDriverStub::GetMaxTextureImageUnits()
{
    return m_nMaxTextureImageUnits;
}

int CVideoDriverStub::GetMaxTextureSize() const
{
    return m_nMaxTextureSize;
}

TSize<int> CVideoDriverStub::GetCurrentRenderTargetSize() const
{
    // Without a positive render target width the window's size counts; without a window the stored
    // size is returned as it is.
    if (m_sizeRenderTarget.width > 0)
        return m_sizeRenderTarget;
    if (m_pWindow)
        return m_pWindow->GetSize();
    return m_sizeRenderTarget;
}

IGPUProgram* CVideoDriverStub::GetGPUProgram(const std::string& strName)
{
    return m_pGPUProgramCache ? m_pGPUProgramCache->GetGPUProgram(strName) : nullptr;
}

bool CVideoDriverStub::QueryCreateGPUProgramWithByteArrays(const char* pszVertexProgram,
                                                           const char* pszFragmentProgram, const char* pszName,
                                                           bool bFlag)
{
    // These tests come before the lookup by name because a null name must not be turned into a
    // std::string.
    if (!IsTextAtLeast(pszVertexProgram, MIN_PROGRAM_TEXT_LENGTH) ||
        !IsTextAtLeast(pszFragmentProgram, MIN_PROGRAM_TEXT_LENGTH) ||
        !IsTextAtLeast(pszName, MIN_PROGRAM_NAME_LENGTH))
        return false;
    // Without a cache a built program would have nowhere to live.
    if (!m_pGPUProgramCache || GetGPUProgram(pszName))
        return false;
    if (IGPUProgram* pProgram = CreateGPUProgramWithByteArrays(pszVertexProgram, pszFragmentProgram, bFlag))
        m_pGPUProgramCache->AddGPUProgram(pProgram, pszName);
    return true;
}

void CVideoDriverStub::CreateGPUProgramCache()
{
    // Programs are built once per driver; holders of program pointers rely on them staying alive.
    if (m_pGPUProgramCache)
        return;
    m_pGPUProgramCache = new CGPUProgramCache(this);
    // After a failed Init the pointer goes back to null, so lookups answer null and a later call
    // tries again.
    if (!m_pGPUProgramCache->Init()) {
        delete m_pGPUProgramCache;
        m_pGPUProgramCache = nullptr;
    }
}

void CVideoDriverStub::DestroyGPUProgramCache()
{
    delete m_pGPUProgramCache;
    // Cleared so that a second call, such as the destructor's, deletes nothing.
    m_pGPUProgramCache = nullptr;
}

} // namespace libzarn
