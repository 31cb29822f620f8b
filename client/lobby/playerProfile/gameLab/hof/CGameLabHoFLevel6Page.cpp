/*
 * Builds one list of rows and shows it in parallel text lists, where row j fills index j of each.
 * Row 0 is reserved for the player, and the ranking follows from row 1. ReadPageValues sets up
 * that order, and ShowPageValues relies on it when a row brings no position.
 */
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel6Page.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabHoFLevel6Page;

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& p)
{
    AssignLogos(set, p, "textLevels");
    set.vecPositions = TextListUntilMissing(set.pRoot, p, "textPositions");
    set.vecAliases = TextListUntilMissing(set.pRoot, p, "textAliases");
    set.vecPoints = TextListUntilMissing(set.pRoot, p, "textPoints");
}

void Page::ReadPageValues()
{
    const std::shared_ptr<CKtvVariant> spData = PageData();
    if (!spData)
        return;
    m_vecRows.clear();
    if (const CKtvVariant* pYours = dbread::Find(*spData, "yourPosition"))
        m_vecRows.push_back(std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(*pYours)));
    if (const CKtvVariant* pTop = dbread::Find(*spData, "topThree")) {
        // The empty record keeps index 0 taken, so the first of the top three still lands on row
        // 1.
        if (m_vecRows.empty())
            m_vecRows.push_back(std::make_shared<CKtvVariant>());
        for (Record& spRecord : Records(pTop))
            m_vecRows.push_back(std::move(spRecord));
    }
}

void Page::ShowPageValues(__SDisplayObjectsSet__& set)
{
    for (size_t j = 0; j < m_vecRows.size(); ++j) {
        const CKtvVariant* pRow = m_vecRows[j].get();
        const size_t nSize = Size(pRow);
        const bool bRow = nSize > 0;
        // A row's own position wins, such as 57 for "57."; without a third field the index serves,
        // so row 1 shows "1.".
        const int32_t nPosition = nSize >= 3 ? dbread::Int(Field(pRow, 2)) : static_cast<int32_t>(j);
        // An empty row, such as the placeholder, hides its texts.
        ShowText(Nth(set.vecPositions, j), bRow, KtvFormatString("%d.", nPosition));
        ShowText(Nth(set.vecAliases, j), bRow, dbread::String(Field(pRow, 0)));
        ShowText(Nth(set.vecPoints, j), nSize >= 2, nSize >= 2 ? CreditsOf(dbread::Int64(Field(pRow, 1)), 10) : "");
    }
    const size_t nRows = m_vecRows.size();
    // Each list is cleared by its own length, as the three may differ.
    for (auto* pList : {&set.vecPositions, &set.vecAliases, &set.vecPoints})
        for (size_t j = nRows; j < pList->size(); ++j)
            SetVisible((*pList)[j], false);
}
