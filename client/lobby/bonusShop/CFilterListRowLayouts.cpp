/*
 * Supplies a list's data provider with what it needs to draw a filter tree as flat rows: item
 * count, view type, row object, margins and text fields. Initialize must succeed first, as it
 * reads the layouts, colours, margins and child patterns from the definitions. For each position
 * the provider then asks for the type, obtains an object of that type and has Lay set its margins.
 * The current orientation selects the layouts and patterns in these steps, so SetOrientation has
 * to be called before rows are built for a turned device.
 */
#include "client/lobby/bonusShop/CFilterListRowLayouts.h"

#include <cmath>

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Layouts = CFilterListRowLayouts;

namespace {

constexpr int ORIENTATION_PORTRAIT = 1;

// Pixels of a configured margin: whole pixels, saturated to what a margin can hold.
int Pixels(float fValue)
{
    // NaN and infinity have no pixel value and count as no margin.
    if (!std::isfinite(fValue))
        return 0;
    // Halves round away from zero: 12.5 gives 13 and -12.5 gives -13. The limits are compared as
    // double, which holds INT32_MAX exactly, because converting an out-of-range value to int is
    // undefined.
    const double d = std::round(static_cast<double>(fValue));
    return d >= INT32_MAX ? INT32_MAX : (d <= INT32_MIN ? INT32_MIN : static_cast<int>(d));
}

// Turns a child pattern into a path of child indexes; an empty pattern gives an empty path.
ktvpokerlib::CKtvRecycledViewChildren::Path PathOf(const TKtvString<char>& strPattern)
{
    std::vector<uint64_t> vecIndexes;
    if (!strPattern.empty())
        ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(strPattern, vecIndexes);
    return ktvpokerlib::CKtvRecycledViewChildren::Path(vecIndexes.begin(), vecIndexes.end());
}

} // namespace

bool Layouts::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix, CKtvVariant& config)
{
    if (!pDefinitions || pDefinitions->GetParameters().empty() || strPrefix.empty())
        return false;
    if (!pDefinitions->GetParameter(strPrefix + "DataProviderConfig", config))
        return false;
    if (!pDefinitions->GetParameter(strPrefix + "ItemLandscape", m_varRowLandscape) ||
        !dbread::IsMap(&m_varRowLandscape) || m_varRowLandscape.AsMap().empty())
        return false;
    // These three layouts are optional, so the results are ignored. Without a bottom item layout
    // GetCount adds no extra position, and without a portrait row Obtain returns null in portrait.
    pDefinitions->GetParameter(strPrefix + "EmptyBottomItemLandscape", m_varFillerLandscape);
    pDefinitions->GetParameter(strPrefix + "ItemPortrait", m_varRowPortrait);
    pDefinitions->GetParameter(strPrefix + "EmptyBottomItemPortrait", m_varFillerPortrait);
    ReadSettings(config);
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    m_eOrientation = pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    return true;
}

void Layouts::ReadSettings(const CKtvVariant& config)
{
    m_clrTextNormal = dbread::UInt(dbread::Find(config, "colorTextNormal"), m_clrTextNormal.m_uARGB);
    m_clrTextSelected = dbread::UInt(dbread::Find(config, "colorTextSelected"), m_clrTextSelected.m_uARGB);
    m_fLeftMarginByLevel = static_cast<float>(dbread::Double(dbread::Find(config, "leftMarginIncreaseByLevel")));
    m_fVerticalMarginExpandedSection =
        static_cast<float>(dbread::Double(dbread::Find(config, "verticalMarginExpandedSection")));
    // Two entries exist even when the configuration has no patterns. Lay takes a size other than 2
    // as a sign that the settings were not read.
    m_vecChildrenPatterns.assign(2, __SItemsData__());
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    if (!dbread::IsMap(pPatterns))
        return;
    // The order fixes the index that Lay uses: portrait is 0 and landscape is 1.
    const char* apszOrientations[] = {"portrait", "landscape"};
    for (size_t i = 0; i < 2; ++i) {
        const CKtvVariant* pMap = dbread::Find(*pPatterns, apszOrientations[i]);
        if (!dbread::IsMap(pMap))
            continue;
        __SItemsData__& patterns = m_vecChildrenPatterns[i];
        patterns.strWrapContainerPattern = dbread::String(dbread::Find(*pMap, "wrapContainer"));
        patterns.strLabelPattern = dbread::String(dbread::Find(*pMap, "textLabel"));
        patterns.strAmountPattern = dbread::String(dbread::Find(*pMap, "textAmount"));
        patterns.wrapPath = PathOf(patterns.strWrapContainerPattern);
        patterns.labelPath = PathOf(patterns.strLabelPattern);
        patterns.amountPath = PathOf(patterns.strAmountPattern);
    }
}

// An empty tree gives 0, so a bottom item does not stand alone. With 5 rows and a bottom item
// layout the count is 6, and GetItemViewType reports position 5 as the filler.
int Layouts::GetCount(size_t nRows) const
{
    if (nRows == 0)
        return 0;
    const CKtvVariant* pFiller = nullptr;
    // An orientation that is neither this value nor landscape gets rows without a bottom item.
    if (m_eOrientation == ORIENTATION_PORTRAIT)
        pFiller = &m_varFillerPortrait;
    else if (IsLandscape())
        pFiller = &m_varFillerLandscape;
    return static_cast<int>(nRows) + (pFiller && dbread::IsMap(pFiller) ? 1 : 0);
}

int Layouts::GetItemViewType(int nPosition, size_t nRows) const
{
    return nPosition >= 0 && static_cast<size_t>(nPosition) == nRows ? VIEW_TYPE_FILLER : VIEW_TYPE_ROW;
}

std::shared_ptr<libzarn::IDisplayObject> Layouts::Obtain(libzarn::CDisplayObjectsCreator* pCreator, int nType,
                                                         const std::shared_ptr<libzarn::IDisplayObject>& spReuse) const
{
    // A reused object is returned without comparing it with nType, so the caller must offer one
    // that was built for the same type.
    if (spReuse)
        return spReuse;
    const CKtvVariant& layout = nType == VIEW_TYPE_FILLER ? (IsLandscape() ? m_varFillerLandscape : m_varFillerPortrait)
                                                          : (IsLandscape() ? m_varRowLandscape : m_varRowPortrait);
    if (!pCreator || !dbread::IsMap(&layout))
        return nullptr;
    return pCreator->CreateDisplayObjectFromDefWithChildren(layout);
}

// Finds the row's wrap container and texts, then writes its margins. Rows are recycled, so both
// branches on the level write top and bottom, zeros included; otherwise a gap from the row's
// former position would remain.
Layouts::SFields Layouts::Lay(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nPosition, const SRow& row)
{
    if (m_vecChildrenPatterns.size() != 2)
        return {};
    const size_t nEntry = IsLandscape() ? 1 : 0;
    const __SItemsData__& patterns = m_vecChildrenPatterns[nEntry];
    // The children come back in the order of the paths: 0 wrap container, 1 label, 2 amount. Each
    // orientation has its own cache because its paths can lead to other children.
    const std::vector<std::shared_ptr<libzarn::IDisplayObject>>& vecChildren =
        m_arrRowChildren[nEntry].Of(spRow, {&patterns.wrapPath, &patterns.labelPath, &patterns.amountPath});
    // With 12.5 per level, a row at level 2 is indented by 25 pixels and a row at level 0 by none.
    const int nLeftMargin = Pixels(static_cast<float>(row.nLevel) * m_fLeftMarginByLevel);
    const int nSectionMargin = Pixels(m_fVerticalMarginExpandedSection);
    SFields fields{dynamic_cast<libzarn::CTextField*>(vecChildren[1].get()),
                   dynamic_cast<libzarn::CTextField*>(vecChildren[2].get())};
    libzarn::IDisplayObject* pWrap = vecChildren[0].get();
    libzarn::CLayoutParams* pParams = pWrap ? pWrap->GetLayoutParams() : nullptr;
    // Without a wrap container that has layout parameters, the label alone is indented and the row
    // gets no section gaps.
    if (!pParams) {
        if (libzarn::CLayoutParams* pLabelParams = fields.pLabel ? fields.pLabel->GetLayoutParams() : nullptr) {
            pLabelParams->m_nMarginModeLeft = libzarn::CLayoutParams::MARGIN_PIXELS;
            pLabelParams->m_nMarginLeft = nLeftMargin;
        }
        return fields;
    }
    pParams->m_nMarginModeLeft = pParams->m_nMarginModeTop = pParams->m_nMarginModeBottom =
        libzarn::CLayoutParams::MARGIN_PIXELS;
    pParams->m_nMarginLeft = nLeftMargin;
    // An open branch is set off by a gap above its top row and one below its last child. With a
    // section margin of 8, an expanded level 0 row at position 3 gets 8 on top, and the level 1
    // row that ends the group gets 8 at the bottom. Position 0 gets no top gap, since nothing
    // stands above it.
    if (row.nLevel == 0) {
        pParams->m_nMarginTop = nPosition != 0 && row.bExpanded ? nSectionMargin : 0;
        pParams->m_nMarginBottom = 0;
    } else {
        pParams->m_nMarginTop = 0;
        pParams->m_nMarginBottom = row.bLastInGroup ? nSectionMargin : 0;
    }
    // Asked for after all the margins are written, so that the new layout works with the final
    // values.
    pWrap->RequestLayout();
    return fields;
}

bool Layouts::SetOrientation(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (eOrientation == m_eOrientation)
        return false;
    m_eOrientation = eOrientation;
    return true;
}
