#pragma once
// The rows of a filter tree's list as the tickets and bonus shop views show them: the row and bottom item layouts
// of each orientation, the colours, the indentation by level and the gaps around an open branch, from the definitions.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/base/SColor.h"
#include "pokerlib/ui/menus/CKtvRecycledViewChildren.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
namespace libzarn {
class CDisplayObjectsCreator;
class CTextField;
class IDisplayObject;
} // namespace libzarn

class CFilterListRowLayouts {
public:
    struct __SItemsData__ {
        TKtvString<char> strWrapContainerPattern;
        TKtvString<char> strLabelPattern;
        TKtvString<char> strAmountPattern;
        // The three patterns as child indexes, found once per recycled row.
        ktvpokerlib::CKtvRecycledViewChildren::Path wrapPath;
        ktvpokerlib::CKtvRecycledViewChildren::Path labelPath;
        ktvpokerlib::CKtvRecycledViewChildren::Path amountPath;
    };
    // What a row shows of its node.
    struct SRow {
        int32_t nLevel = 0;
        bool bExpanded = false;
        bool bLastInGroup = false;
    };
    // The row's text fields, null where the pattern finds none.
    struct SFields {
        libzarn::CTextField* pLabel = nullptr;
        libzarn::CTextField* pAmount = nullptr;
    };
    static constexpr int VIEW_TYPE_ROW = 0;
    static constexpr int VIEW_TYPE_FILLER = 1;

    // False without definitions or prefix, without "<prefix>DataProviderConfig" or a non-empty "<prefix>ItemLandscape";
    // the configuration is handed out for the owner's own keys.
    bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix, CKtvVariant& config);
    // The rows and, when the orientation has a bottom item, the bottom item; 0 without rows.
    int GetCount(size_t nRows) const;
    int GetItemViewType(int nPosition, size_t nRows) const;
    // The reused object, or one built from the layout of the type in this orientation; null when none can be.
    std::shared_ptr<libzarn::IDisplayObject> Obtain(libzarn::CDisplayObjectsCreator* pCreator, int nType,
                                                    const std::shared_ptr<libzarn::IDisplayObject>& spReuse) const;
    // Sets the row's margins (on its wrap container, else the label's left one) and hands out its text fields.
    SFields Lay(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nPosition, const SRow& row);
    // The colour of an active (expanded or selected) row or of another.
    libzarn::SColor Colour(bool bActive) const { return bActive ? m_clrTextSelected : m_clrTextNormal; }
    // True when the orientation changed.
    bool SetOrientation(libzarn::IDevice::eDeviceOrientation eOrientation);

private:
    bool IsLandscape() const { return m_eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE; }
    void ReadSettings(const CKtvVariant& config);

    CKtvVariant m_varRowLandscape;
    CKtvVariant m_varFillerLandscape;
    CKtvVariant m_varRowPortrait;
    CKtvVariant m_varFillerPortrait;
    libzarn::SColor m_clrTextNormal = 0xFF999999;
    libzarn::SColor m_clrTextSelected = 0xFFFFFFFF;
    float m_fLeftMarginByLevel = 0.0f;
    float m_fVerticalMarginExpandedSection = 0.0f;
    // Index 0 portrait, 1 landscape.
    std::vector<__SItemsData__> m_vecChildrenPatterns;
    // The children of recycled rows, one cache per entry of the patterns.
    ktvpokerlib::CKtvRecycledViewChildren m_arrRowChildren[2];
    libzarn::IDevice::eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
};
