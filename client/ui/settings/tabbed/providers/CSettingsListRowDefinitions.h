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
    // A new row of the orientation, the filler row when asked; null when it cannot be made.
    std::shared_ptr<libzarn::IDisplayObject> Create(libzarn::CDisplayObjectsCreator* pCreator, bool bLandscape,
                                                    bool bFiller) const;

private:
    CKtvVariant m_varItemLandscape;
    CKtvVariant m_varItemPortrait;
    CKtvVariant m_varFillerLandscape;
    CKtvVariant m_varFillerPortrait;
};
