/*
 * Takes bitmaps one at a time into a mip chain and checks each against the level stored last, so
 * the calls must come in level order.
 */
#include "framework/render/CMipmapSet.h"

namespace libzarn {

bool CMipmapSet::AddBitmap(const std::shared_ptr<IBitmap>& spBitmap)
{
    if (!spBitmap)
        return false;
    const TSize<int>& size = spBitmap->GetDimension();
    const bool bHasPixels = spBitmap->Lock() != nullptr;
    spBitmap->Unlock();
    // A level without pixels cannot be uploaded; refusing it here keeps every accepted set uploadable.
    if (size.width <= 0 || size.height <= 0 || !bHasPixels)
        return false;

    if (!m_vecBitmaps.empty()) {
        const TSize<int>& last = m_vecBitmaps.back()->GetDimension();
        // Integer division rounds down: after 5x4 only 2x2 fits, then 1x1, and then nothing, as
        // 0x0 is refused above.
        if (spBitmap->GetColorFormat() != m_vecBitmaps.front()->GetColorFormat() || size.width != last.width / 2 ||
            size.height != last.height / 2)
            return false;
    }
    m_vecBitmaps.push_back(spBitmap);
    return true;
}

ECOLOR_FORMAT CMipmapSet::GetColorFormat() const
{
    return m_vecBitmaps.empty() ? ECF_FORMATS_COUNT : m_vecBitmaps.front()->GetColorFormat();
}

} // namespace libzarn
