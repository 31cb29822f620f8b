#pragma once
// The row definitions of a settings list: an item row for each orientation (the portrait one may be left out on a
// desktop, which then uses the landscape one) and an optional filler row shown after the last item row.

#include <memory>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CDisplayObjectsCreator;
class IDisplayObject;
} // namespace libzarn

class CSettingsListRowDefinitions {
public:
    // False without the landscape item row, or without the portrait one on a device that is not a desktop; empty
    // filler names read no filler.
    bool Read(const CKtvObject& definitions, const TKtvString<char>& strItemLandscape,
              const TKtvString<char>& strItemPortrait, const TKtvString<char>& strFillerLandscape = {},
              const TKtvString<char>& strFillerPortrait = {});
    bool HasFiller(bool bLandscape) const;
    // The list's rows: the item rows and, when the orientation has one, the filler row after them.
    int CountWith(int nItemRows, bool bLandscape) const { return nItemRows + (HasFiller(bLandscape) ? 1 : 0); }
    // 1 for the filler row (the last of nCount rows when there is one), 0 for an item row.
    int ViewTypeOf(int nPosition, int nCount, bool bLandscape) const
    {
        return HasFiller(bLandscape) && nPosition >= 0 && nPosition + 1 == nCount ? 1 : 0;
    }
    // A new row of the orientation, the filler row when asked; null when it cannot be made.
    std::shared_ptr<libzarn::IDisplayObject> Create(libzarn::CDisplayObjectsCreator* pCreator, bool bLandscape,
                                                    bool bFiller) const;

private:
    CKtvVariant m_varItemLandscape;
    CKtvVariant m_varItemPortrait;
    CKtvVariant m_varFillerLandscape;
    CKtvVariant m_varFillerPortrait;
};
