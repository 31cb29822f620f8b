/*
 * Supplies the behaviour textures share: smoothing and repeat settings with change flags, and
 * default answers for operations a subclass may support. It also creates sub-textures, checking
 * the region first.
 */
#include "framework/render/CTexture.h"

#include "framework/render/CSubTexture.h"

namespace libzarn {

// A region outside the parent gives an empty pointer, which callers must test for. A null parent
// skips the check and gives a sub-texture whose IsValid is false.
std::shared_ptr<ITexture> CTexture::CreateFromTexture(const std::shared_ptr<ITexture>& spParent,
                                                      const TRect<int>& region, const TRect<int>& frame,
                                                      bool bRotated)
{
    if (spParent && !CSubTexture::IsRegionWithinParent(*spParent, region))
        return {};
    return std::make_shared<CSubTexture>(spParent, region, frame, bRotated);
}

void* CTexture::GetSharedHandle() const
{
    return nullptr;
}

bool CTexture::GetSmoothing() const
{
    return m_bSmoothing.load();
}

void CTexture::SetSmoothing(bool bSmoothing)
{
    // The exchange stores and compares in one atomic step, so setting the same value again does
    // not raise the change flag.
    if (m_bSmoothing.exchange(bSmoothing) != bSmoothing)
        m_bSmoothingChanged = true;
}

bool CTexture::HasSmoothingChanged() const
{
    return m_bSmoothingChanged.load();
}

bool CTexture::GetRepeat() const
{
    return m_bRepeat.load();
}

void CTexture::SetRepeat(bool bRepeat)
{
    if (m_bRepeat.exchange(bRepeat) != bRepeat)
        m_bRepeatChanged = true;
}

bool CTexture::HasRepeatChanged() const
{
    return m_bRepeatChanged.load();
}

int CTexture::UpdateTextureContext(const std::shared_ptr<IBitmap>&)
{
    return -1;
}

int CTexture::UpdateTextureContext(const void*)
{
    return -1;
}

bool CTexture::UpdateTextureContext(const std::shared_ptr<ITexture>&)
{
    return false;
}

bool CTexture::BindTexture(int)
{
    return false;
}

bool CTexture::UnbindTexture(int)
{
    return false;
}

std::shared_ptr<ITexture> CTexture::GetSelfDisplayObjectPtr()
{
    // Requires that a shared pointer already owns the object, so it cannot be called from a
    // constructor.
    return shared_from_this();
}

} // namespace libzarn
