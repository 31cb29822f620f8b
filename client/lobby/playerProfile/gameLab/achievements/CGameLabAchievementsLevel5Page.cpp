/*
 * Reads two won and lost pairs from the page data and shows them as four numbers and a ring.
 * ReadPageValues fills the counts and ShowPageValues writes them to the given set, passing only
 * the overall pair through WonRatio for the ring.
 */
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel5Page.h"

#include "pokerlib/displayobject/bars/CCircleFreeShapeGradientProgressBar.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabAchievementsLevel5Page;

namespace {

// The won and lost counts of a pair [won, lost]; an element that is no list or is empty leaves both.
void ReadPair(const CKtvVariant* pPair, int32_t& nWon, int32_t& nLost)
{
    if (dbread::VectorSize(pPair) == 0)
        return;
    // A list with one element, such as [7], sets won to 7 and leaves lost at the caller's value,
    // which is zero here because ReadPageValues resets the counts first.
    nWon = dbread::Int(dbread::At(*pPair, 0));
    if (const CKtvVariant* pLost = dbread::At(*pPair, 1))
        nLost = dbread::Int(pLost);
}

void SetNumber(libzarn::ITextField* pText, int32_t nValue)
{
    if (pText)
        pText->SetText(KtvFormatString("%d", nValue));
}

} // namespace

// 3 won and 1 lost give 0.75. The test for a positive total also prevents a division by zero.
float Page::WonRatio(int32_t nWon, int32_t nLost)
{
    // Summed wide: two large counts never wrap into a negative or zero total.
    const int64_t nTotal = static_cast<int64_t>(nWon) + nLost;
    return nTotal > 0 ? static_cast<float>(nWon) / static_cast<float>(nTotal) : 0.0f;
}

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& p)
{
    set.pTextLostValue = TextRole(set.pRoot, p, "textLostValue");
    set.pTextLostLastMonthValue = TextRole(set.pRoot, p, "textLostLastMonthValue");
    set.pTextWonValue = TextRole(set.pRoot, p, "textWonValue");
    set.pTextWonLastMonthValue = TextRole(set.pRoot, p, "textWonLastMonthValue");
    set.pProgressBar = Role<ktvpokerlib::CCircleFreeShapeGradientProgressBar>(set.pRoot, p, "progressBar");
}

void Page::ReadPageValues()
{
    const std::shared_ptr<CKtvVariant> spData = PageData();
    if (!spData)
        return;
    // The reset comes after the data check but before the list check: no page data keeps the old
    // counts, while data without a usable list shows zeros.
    m_nWon = m_nLost = m_nWonLastMonth = m_nLostLastMonth = 0;
    const CKtvVariant* pLuck = dbread::Find(*spData, "allInLuck");
    if (!dbread::IsVector(pLuck))
        return;
    // Element 0 is the overall pair, element 1 last month's.
    ReadPair(dbread::At(*pLuck, 0), m_nWon, m_nLost);
    ReadPair(dbread::At(*pLuck, 1), m_nWonLastMonth, m_nLostLastMonth);
}

void Page::ShowPageValues(__SDisplayObjectsSet__& set)
{
    SetNumber(set.pTextLostValue, m_nLost);
    SetNumber(set.pTextLostLastMonthValue, m_nLostLastMonth);
    SetNumber(set.pTextWonValue, m_nWon);
    SetNumber(set.pTextWonLastMonthValue, m_nWonLastMonth);
    if (set.pProgressBar)
        set.pProgressBar->SetProgressRatio(WonRatio(m_nWon, m_nLost));
}
