#include "framework/window/CFrameDemand.h"

#include "framework/render/CTextureContents.h"

namespace libzarn {

void CFrameDemand::Mark()
{
    // Always written: a mark that read the flag still set could be reading it from before the render thread took it.
    m_bNeeded.store(true, std::memory_order_release);
}

bool CFrameDemand::Take()
{
    if (!m_bNeeded.load(std::memory_order_acquire))
        return false;
    return m_bNeeded.exchange(false, std::memory_order_acq_rel);
}

bool CFrameDemand::TexturesChanged() const
{
    return CTextureContents::Current() != m_uTexturesSeen;
}

void CFrameDemand::BeginDrawing()
{
    m_uTexturesAtBegin = CTextureContents::Current();
    CTextureContents::BeginOwnCount();
}

void CFrameDemand::EndDrawing()
{
    const uint64_t uOwn = CTextureContents::EndOwnCount();
    const uint64_t uNow = CTextureContents::Current();
    // Changes by another thread while this frame drew may have come after the frame used the texture: they are
    // left unseen, so the next frame draws them.
    m_uTexturesSeen = uNow - m_uTexturesAtBegin == uOwn ? uNow : m_uTexturesAtBegin;
}

} // namespace libzarn
