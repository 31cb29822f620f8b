/*
 * Marks the formats the player has played and lays the share of each format out as ring sectors,
 * using the order and gap from the configuration and the lists from the page data.
 */
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel2Page.h"

#include <algorithm>

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabAchievementsLevel2Page;

bool Page::ReadAdditionalConfigurationData(const CKtvVariant& configuration)
{
    // A configured order replaces the current one, while a missing or non-numeric gap keeps the
    // default of 1 degree.
    if (const CKtvVariant* pOrder = dbread::Find(configuration, "gameTypesOrderForOverallValues"))
        m_vecOrder = IntegerList<uint32_t>(pOrder);
    if (const CKtvVariant* pGap = dbread::Find(configuration, "overallValuesSectorGapInDegrees"); dbread::IsNumber(pGap))
        m_fGap = static_cast<float>(dbread::Double(pGap));
    return true;
}

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns)
{
    set.vecCheckmarks = RoleList<libzarn::IDisplayObject>(set.pRoot, patterns, "checkboxesFormatsPlayed");
    set.vecSectors = RoleList<ktvpokerlib::CCircleProgressBar>(set.pRoot, patterns, "progressFormatsPlayed");
}

void Page::ReadPageValues()
{
    const std::shared_ptr<CKtvVariant> spData = PageData();
    if (!spData)
        return;
    m_vecShares = FloatList(dbread::Find(*spData, "formatsPlayed"));
    m_vecPlayed = BoolList(dbread::Find(*spData, "yourFormatsPlayed"));
}

void Page::ShowPageValues(__SDisplayObjectsSet__& set)
{
    // Marks beyond the end of the played list are hidden.
    for (size_t j = 0; j < set.vecCheckmarks.size(); ++j)
        SetVisible(set.vecCheckmarks[j], j < m_vecPlayed.size() && m_vecPlayed[j]);
    // The first sector starts half a gap in, at 0.5 with the default gap.
    float fAngle = m_fGap / 2.0f;
    for (const uint32_t t : m_vecOrder) {
        // Each order entry is a format index into both sectors and shares. One without a sector is
        // skipped; one without a share is placed with 0.
        if (t >= set.vecSectors.size() || !set.vecSectors[t])
            continue;
        PlaceSector(*set.vecSectors[t], t < m_vecShares.size() ? m_vecShares[t] : 0.0f, m_fGap, fAngle);
    }
}
