/*
 * Carries the streak ranking from the page data to the text fields in two steps. ReadPageValues
 * keeps the rows as records and the player's streak as finished text. ShowPageValues then fills
 * the given set from those two members without touching the page data.
 */
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel7Page.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabHoFLevel7Page;

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& p)
{
    AssignLogos(set, p, "loyaltyLogotypeWidgetTextLevels");
    set.vecStreakValues = TextListUntilMissing(set.pRoot, p, "podiumTextStreakValues");
    set.vecAliases = TextListUntilMissing(set.pRoot, p, "podiumTextAliases");
    set.pHeroStreakValue = TextRole(set.pRoot, p, "heroTextStreakValue");
}

void Page::ReadPageValues()
{
    const std::shared_ptr<CKtvVariant> spData = PageData();
    // Without data the values of the previous read stay.
    if (!spData)
        return;
    // Cleared first, so that data without "yourStreak" hides the hero field; a streak of 0 becomes
    // "0" and stays visible.
    m_strYourStreak.clear();
    m_vecTopThree = Records(dbread::Find(*spData, "topThree"));
    if (const CKtvVariant* pStreak = dbread::Find(*spData, "yourStreak"))
        m_strYourStreak = KtvFormatString("%d", dbread::Int(pStreak));
}

void Page::ShowPageValues(__SDisplayObjectsSet__& set)
{
    for (size_t i = 0; i < m_vecTopThree.size(); ++i) {
        const CKtvVariant* pRow = m_vecTopThree[i].get();
        const size_t nSize = Size(pRow);
        ShowText(Nth(set.vecAliases, i), nSize > 0, dbread::String(Field(pRow, 0)));
        ShowText(Nth(set.vecStreakValues, i), nSize >= 2, KtvFormatString("%d", dbread::Int(Field(pRow, 1))));
    }
    ShowText(set.pHeroStreakValue, !m_strYourStreak.empty(), m_strYourStreak);
}
