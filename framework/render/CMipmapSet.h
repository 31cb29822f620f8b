#pragma once
// The bitmaps of a mipmapped texture, level 0 (the largest) first. Each further level has the first level's format
// and exactly half (rounded down) the width and height of the level before; bitmaps without pixels are refused.

#include <memory>
#include <vector>

#include "framework/assets/IBitmap.h"

namespace libzarn {

class CMipmapSet {
public:
    using BitmapList = std::vector<std::shared_ptr<IBitmap>>;

    CMipmapSet() = default;
    virtual ~CMipmapSet() = default;

    // False (nothing stored) for a bitmap that does not continue the chain.
    bool AddBitmap(const std::shared_ptr<IBitmap>& spBitmap);

    BitmapList::iterator begin() { return m_vecBitmaps.begin(); }
    BitmapList::iterator end() { return m_vecBitmaps.end(); }
    BitmapList::const_iterator begin() const { return m_vecBitmaps.begin(); }
    BitmapList::const_iterator end() const { return m_vecBitmaps.end(); }
    BitmapList::const_iterator cbegin() const { return m_vecBitmaps.cbegin(); }
    BitmapList::const_iterator cend() const { return m_vecBitmaps.cend(); }
    size_t size() const { return m_vecBitmaps.size(); }

    // The first level's format; ECF_FORMATS_COUNT for an empty set.
    ECOLOR_FORMAT GetColorFormat() const;

private:
    BitmapList m_vecBitmaps;
};

} // namespace libzarn
