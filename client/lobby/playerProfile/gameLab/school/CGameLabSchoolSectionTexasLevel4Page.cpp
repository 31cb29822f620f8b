/*
 * Extends the generic school page with a row of meter values, arrows coloured by comparing
 * neighbouring values, and a left suggestion chosen by the same comparisons. The base update calls
 * the overridden ReadPageValues, which exchanges the two sides' values, so the base draws them
 * exchanged while ranges and titles stay with their configured side. The left suggestion is
 * written after the base update, because it replaces the one taken from the range scale.
 */
#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolSectionTexasLevel4Page.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "client/lobby/playerProfile/gameLab/school/CGameLabSuggestionWidget.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabSchoolSectionTexasLevel4Page;

namespace {

// The children at the first n paths of the list under the key.
std::vector<libzarn::IDisplayObject*> ChildrenAt(libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns,
                                                 const char* pszKey, size_t nMax)
{
    // A path that is unusable or finds nothing still takes its place as null, so index n keeps
    // meaning the nth path: three paths with a bad second one give an object, null and an object.
    std::vector<libzarn::IDisplayObject*> vec;
    const CKtvVariant* pPaths = dbread::Find(patterns, pszKey);
    for (size_t n = 0; n < std::min(nMax, dbread::VectorSize(pPaths)); ++n) {
        const CKtvVariant* pPath = dbread::At(*pPaths, n);
        const bool bPath = pRoot && pPath->GetType() == CKtvVariant::Type::STRING && !pPath->AsString().empty();
        vec.push_back(bPath ? libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, pPath->AsString()).get() : nullptr);
    }
    return vec;
}

} // namespace

std::unique_ptr<CGameLabSchoolSectionPageBase::__SDisplayObjectsSet__> Page::CreateDisplayObjectsSet()
{
    return std::make_unique<__STexasLevel4PageDisplayObjectsSet__>();
}

bool Page::ReadAdditionalConfigurationData(const CKtvVariant& configuration)
{
    const bool bResult = CGameLabSchoolSectionPageBase::ReadAdditionalConfigurationData(configuration);
    m_vecArrowColors.clear();
    const CKtvVariant* pColors = dbread::Find(configuration, "moreThanArrowColors");
    for (size_t n = 0; n < dbread::VectorSize(pColors); ++n)
        m_vecArrowColors.emplace_back(dbread::UInt(dbread::At(*pColors, n)));
    m_strMeterLangIdPrefix = dbread::String(dbread::Find(configuration, "posMeterLangIdPrefix"));
    m_leftSuggestionData = CKtvVariant();
    if (const CKtvVariant* pData = dbread::Find(configuration, "leftPartSuggestionData"))
        m_leftSuggestionData.CopyFrom(*pData);
    return bResult;
}

void Page::AssignAdditionalObjects(__SDisplayObjectsSet__& set, int nOrientation)
{
    auto* pSet = dynamic_cast<__STexasLevel4PageDisplayObjectsSet__*>(&set);
    const CKtvVariant& patterns = m_pagePatterns[OrientationIndex(nOrientation)];
    if (!pSet || !dbread::IsMap(&patterns))
        return;
    libzarn::IDisplayObject* pRoot = set.spRoot.get();
    const auto vecArrows = ChildrenAt(pRoot, patterns, "imageMoreThanArrows", ARROWS);
    for (size_t n = 0; n < vecArrows.size(); ++n) {
        libzarn::IDisplayObject* pArrow = vecArrows[n];
        // The query only tests that the object is an image; the arrow is kept as a display object,
        // which is enough for SetColor.
        pSet->apArrows[n] = pArrow && pArrow->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE) ? pArrow : nullptr;
    }
    const auto vecValues = ChildrenAt(pRoot, patterns, "textPosMeterValues", METER_VALUES);
    for (size_t n = 0; n < vecValues.size(); ++n)
        pSet->apMeterValues[n] = TextFieldOf(vecValues[n]);
    // The labels are written once per set and not kept, so no array limits their number. The
    // prefix must have been read from the configuration by now.
    const auto vecLabels = ChildrenAt(pRoot, patterns, "textPosMeterPositions", SIZE_MAX);
    for (size_t n = 0; n < vecLabels.size(); ++n) {
        // With a prefix "pos" the labels get the ids "pos0", "pos1" and so on; a label that is not
        // found still uses up its number.
        if (libzarn::ITextField* pLabel = TextFieldOf(vecLabels[n]))
            pLabel->SetTextLangId(KtvFormatString("%s%d", m_strMeterLangIdPrefix.c_str(), static_cast<int>(n)));
    }
}

void Page::ReadPageValues()
{
    m_anMeterValues.fill(0);
    CGameLabSchoolSectionPageBase::ReadPageValues();
    const std::shared_ptr<CKtvVariant> spData = PageData();
    if (spData && dbread::VectorSize(spData.get()) >= 4) {
        const CKtvVariant* pEntry = dbread::At(*spData, 3);
        // The meter values are a list inside the fourth entry, at its second place. A shorter list
        // leaves the remaining values at 0, and a longer one is cut at METER_VALUES.
        const CKtvVariant* pValues = dbread::VectorSize(pEntry) > 1 ? dbread::At(*pEntry, 1) : nullptr;
        for (size_t n = 0; n < std::min(METER_VALUES, dbread::VectorSize(pValues)); ++n)
            m_anMeterValues[n] = dbread::Int(dbread::At(*pValues, n));
    }
    SPartData& left = m_parts[SIDE_LEFT];
    SPartData& right = m_parts[SIDE_RIGHT];
    // All three values move together, or a side would take its lock state from the other
    // statistic. With a current pair [45, 30] the left side ends up with 30 and the right with 45.
    std::swap(left.nCurrent, right.nCurrent);
    std::swap(left.nLastMonth, right.nLastMonth);
    std::swap(left.nUnlockRemainder, right.nUnlockRemainder);
}

void Page::UpdatePageContentUI()
{
    CGameLabSchoolSectionPageBase::UpdatePageContentUI();
    auto* pSet = dynamic_cast<__STexasLevel4PageDisplayObjectsSet__*>(m_pCurrentSet);
    if (!pSet)
        return;
    for (size_t n = 0; n < METER_VALUES; ++n) {
        if (pSet->apMeterValues[n])
            pSet->apMeterValues[n]->SetText(KtvFormatString("%d", m_anMeterValues[n]));
    }
    bool bUp = false;
    for (size_t n = 1; n <= ARROWS; ++n) {
        // An equal value counts as not risen. The values 10, 15, 12, 20 give the colours 1, 0, 1,
        // and a single rise is enough to set bUp.
        const size_t nColor = m_anMeterValues[n - 1] < m_anMeterValues[n] ? 1 : 0;
        bUp = bUp || nColor == 1;
        // A colour list shorter than two leaves the arrows it does not cover as they are.
        if (pSet->apArrows[n - 1] && nColor < m_vecArrowColors.size())
            pSet->apArrows[n - 1]->SetColor(m_vecArrowColors[nColor]);
    }
    CGameLabSuggestionWidget* pWidget = m_widgets[SIDE_LEFT].get();
    const CKtvVariant* pEntry = dbread::At(m_leftSuggestionData, bUp ? 1 : 0);
    // Without a complete [colour, text id] entry for the case, the widget keeps what the base
    // update gave it.
    if (!pWidget || dbread::VectorSize(&m_leftSuggestionData) <= (bUp ? 1u : 0u) || dbread::VectorSize(pEntry) < 2)
        return;
    pWidget->SetColor(libzarn::SColor(dbread::UInt(dbread::At(*pEntry, 0))));
    pWidget->SetTextLangId(dbread::String(dbread::At(*pEntry, 1)));
}
