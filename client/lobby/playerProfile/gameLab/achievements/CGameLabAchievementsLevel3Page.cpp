/*
 * Shows channel types in a configured order, as check marks for the player's own and ring sectors
 * for the overall shares. Display lists are indexed by position, colours and labels by the type at
 * that position, and page data by a server index looked up from the type. The configuration must
 * be read before AssignRoles, which uses the order, colours and label prefix at once.
 * ReadPageValues then stores the page data, and ShowPageValues maps it back to positions.
 */
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel3Page.h"

#include <algorithm>

#include "framework/base/SColor.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabAchievementsLevel3Page;

bool Page::ReadAdditionalConfigurationData(const CKtvVariant& configuration)
{
    if (const CKtvVariant* pOrder = dbread::Find(configuration, "channelTypesShowOrder"))
        m_vecShowOrder = IntegerList<int32_t>(pOrder);
    if (const CKtvVariant* pIndexes = dbread::Find(configuration, "serverDataIndexesChannelsTypes"))
        m_vecServerIndexes = IntegerList<int32_t>(pIndexes);
    // A colour list that is present replaces the old one entirely, even when it is empty. Entries
    // are read as unsigned 64-bit numbers and cut to 32 bits, so a code with its top bit set keeps
    // its value.
    if (const CKtvVariant* pColors = dbread::Find(configuration, "channelTypesColorCodes")) {
        m_vecColors.clear();
        for (size_t n = 0; n < dbread::VectorSize(pColors); ++n)
            m_vecColors.push_back(static_cast<uint32_t>(dbread::UInt64(dbread::At(*pColors, n))));
    }
    if (const CKtvVariant* pPrefix = dbread::Find(configuration, "channelTypeLangIdPrefix"))
        m_strLabelPrefix = dbread::String(pPrefix);
    if (const CKtvVariant* pGap = dbread::Find(configuration, "overallValuesSectorGapInDegrees"); dbread::IsNumber(pGap))
        m_fGap = static_cast<float>(dbread::Double(pGap));
    return true;
}

// Goes from position to type to server index. With show order 2, 0, 1 and server indexes 4, 5, 6,
// position 0 holds type 2 and yields 6. A position or type out of range gives -1, and a configured
// negative index passes through, so callers must check both ends before indexing.
int64_t Page::ServerIndex(size_t nPosition) const
{
    if (nPosition >= m_vecShowOrder.size())
        return -1;
    const int32_t nType = m_vecShowOrder[nPosition];
    if (nType < 0 || static_cast<size_t>(nType) >= m_vecServerIndexes.size())
        return -1;
    return m_vecServerIndexes[static_cast<size_t>(nType)];
}

// Looks the colour up by type, not by position. On false uColor is left as it was, so a caller
// reusing the variable must check the result or it would apply the previous position's colour.
bool Page::PositionColor(size_t nPosition, uint32_t& uColor) const
{
    const int32_t nType = nPosition < m_vecShowOrder.size() ? m_vecShowOrder[nPosition] : -1;
    if (nType < 0 || static_cast<size_t>(nType) >= m_vecColors.size())
        return false;
    uColor = m_vecColors[static_cast<size_t>(nType)];
    return true;
}

void Page::SetTypeLabels(const std::vector<libzarn::ITextField*>& vecTexts) const
{
    const size_t n = std::min(vecTexts.size(), m_vecShowOrder.size());
    for (size_t i = 0; i < n; ++i) {
        // The text id is the prefix followed by the type number: prefix "type_" with type 2 gives
        // "type_2".
        if (vecTexts[i])
            vecTexts[i]->SetTextLangId(KtvFormatString("%s%d", m_strLabelPrefix.c_str(), m_vecShowOrder[i]));
    }
}

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& p)
{
    const size_t nShown = m_vecShowOrder.size();
    // Containers beyond the configured order are hidden, as no type belongs to them.
    auto showPositions = [nShown](const std::vector<libzarn::IDisplayObject*>& vec) {
        for (size_t i = 0; i < vec.size(); ++i)
            SetVisible(vec[i], i < nShown);
    };
    set.vecContainersYour = RoleList<libzarn::IDisplayObject>(set.pRoot, p, "containersYourChannelsPlayed");
    showPositions(set.vecContainersYour);
    set.vecCheckboxesYour = RoleList<libzarn::IDisplayObject>(set.pRoot, p, "checkboxesYourChannelsPlayed");
    set.vecTextsTypeYour = RoleList<libzarn::ITextField>(set.pRoot, p, "textsTypeYourChannelsPlayed");
    SetTypeLabels(set.vecTextsTypeYour);
    set.vecContainersOverall = RoleList<libzarn::IDisplayObject>(set.pRoot, p, "containersOverallChannelsPlayed");
    showPositions(set.vecContainersOverall);
    set.vecCheckboxesOverall = RoleList<libzarn::IDisplayObject>(set.pRoot, p, "checkboxesOverallChannelsPlayed");
    uint32_t uColor = 0;
    for (size_t i = 0; i < set.vecCheckboxesOverall.size(); ++i) {
        if (set.vecCheckboxesOverall[i] && PositionColor(i, uColor))
            set.vecCheckboxesOverall[i]->SetColor(libzarn::SColor(uColor));
    }
    set.vecSectors = RoleList<ktvpokerlib::CCircleProgressBar>(set.pRoot, p, "progressOverallChannelsPlayed");
    for (size_t i = 0; i < set.vecSectors.size(); ++i) {
        if (!set.vecSectors[i])
            continue;
        if (PositionColor(i, uColor))
            set.vecSectors[i]->SetColor(libzarn::SColor(uColor));
        // Sectors start hidden. ShowPageValues goes no further than the show order, so it leaves
        // surplus ones untouched.
        set.vecSectors[i]->SetVisible(false);
    }
    set.vecTextsTypeOverall = RoleList<libzarn::ITextField>(set.pRoot, p, "textsTypeOverallChannelsPlayed");
    SetTypeLabels(set.vecTextsTypeOverall);
}

// Without page data the previous shares and flags remain.
void Page::ReadPageValues()
{
    const std::shared_ptr<CKtvVariant> spData = PageData();
    if (!spData)
        return;
    m_vecShares = FloatList(dbread::Find(*spData, "channelsPlayed"));
    m_vecPlayed = BoolList(dbread::Find(*spData, "yourChannelsPlayed"));
}

void Page::ShowPageValues(__SDisplayObjectsSet__& set)
{
    const size_t nShown = m_vecShowOrder.size();
    // Bounded by both the order and the containers, so indexing either with i is valid in the
    // loop.
    const size_t nYour = std::min(nShown, set.vecContainersYour.size());
    for (size_t i = 0; i < nYour; ++i) {
        // Fewer check marks than containers: the extra positions have nothing to show.
        if (!set.vecContainersYour[i] || i >= set.vecCheckboxesYour.size() || !set.vecCheckboxesYour[i])
            continue;
        const int64_t g = ServerIndex(i);
        // A type with no server index, or one past the end of the received flags, counts as not
        // played.
        set.vecCheckboxesYour[i]->SetVisible(g >= 0 && static_cast<size_t>(g) < m_vecPlayed.size() &&
                                             m_vecPlayed[static_cast<size_t>(g)]);
    }
    // The ring begins half a gap in, and the angle is carried along from sector to sector.
    float fAngle = m_fGap / 2.0f;
    const size_t nSectors = std::min(nShown, set.vecSectors.size());
    for (size_t i = 0; i < nSectors; ++i) {
        if (!set.vecSectors[i])
            continue;
        const int64_t idx = ServerIndex(i);
        const bool bShare = idx >= 0 && static_cast<size_t>(idx) < m_vecShares.size();
        // Sectors are taken by position here, and only the share goes through the server index. A
        // type without a share is still placed, with 0.
        PlaceSector(*set.vecSectors[i], bShare ? m_vecShares[static_cast<size_t>(idx)] : 0.0f, m_fGap, fAngle);
    }
}
