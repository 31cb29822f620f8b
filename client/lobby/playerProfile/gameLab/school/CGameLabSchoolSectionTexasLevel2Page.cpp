/*
 * Adds two plain counters to the generic school page by extending its object set, its value
 * reading and its content update. The base update calls the overridden ReadPageValues, so the
 * counters are fresh when this page writes them to the current set.
 */
#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolSectionTexasLevel2Page.h"

#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabSchoolSectionTexasLevel2Page;

std::unique_ptr<CGameLabSchoolSectionPageBase::__SDisplayObjectsSet__> Page::CreateDisplayObjectsSet()
{
    return std::make_unique<__STexasLevel2PageDisplayObjectsSet__>();
}

void Page::AssignAdditionalObjects(__SDisplayObjectsSet__& set, int nOrientation)
{
    auto* pSet = dynamic_cast<__STexasLevel2PageDisplayObjectsSet__*>(&set);
    const CKtvVariant& patterns = m_pagePatterns[OrientationIndex(nOrientation)];
    if (!pSet || !dbread::IsMap(&patterns))
        return;
    pSet->pAliasesUsed = TextFieldOf(ChildByPattern(set.spRoot.get(), patterns, "textAliasesUsedValue"));
    pSet->pActiveDaysWithAvatar = TextFieldOf(ChildByPattern(set.spRoot.get(), patterns, "textActiveDaysWithAvatarValue"));
}

void Page::ReadPageValues()
{
    CGameLabSchoolSectionPageBase::ReadPageValues();
    // Cleared before the data is looked at, so missing or short data shows 0 and not an earlier
    // count.
    m_nAliasesUsed = 0;
    m_nActiveDaysWithAvatar = 0;
    const std::shared_ptr<CKtvVariant> spData = PageData();
    if (!spData || dbread::VectorSize(spData.get()) < 4)
        return;
    // With a fourth entry of [7, 21] the counters become 7 and 21; with [7] the second stays 0.
    const CKtvVariant* pCounters = dbread::At(*spData, 3);
    if (dbread::VectorSize(pCounters) > 0)
        m_nAliasesUsed = dbread::Int(dbread::At(*pCounters, 0));
    if (dbread::VectorSize(pCounters) > 1)
        m_nActiveDaysWithAvatar = dbread::Int(dbread::At(*pCounters, 1));
}

void Page::UpdatePageContentUI()
{
    CGameLabSchoolSectionPageBase::UpdatePageContentUI();
    // Null without a current set, and also for a set of another type.
    auto* pSet = dynamic_cast<__STexasLevel2PageDisplayObjectsSet__*>(m_pCurrentSet);
    if (!pSet)
        return;
    if (pSet->pAliasesUsed)
        pSet->pAliasesUsed->SetText(KtvFormatString("%d", m_nAliasesUsed));
    if (pSet->pActiveDaysWithAvatar)
        pSet->pActiveDaysWithAvatar->SetText(KtvFormatString("%d", m_nActiveDaysWithAvatar));
}

bool Page::ReadAdditionalConfigurationData(const CKtvVariant& configuration)
{
    return CGameLabSchoolSectionPageBase::ReadAdditionalConfigurationData(configuration);
}
