// Recycled ticket cells' children: looked up by the cell's address and confirmed by its identity, walked down the
// paths and typed once on first sight.

#include "client/lobby/tickets/CTicketCellChildren.h"

#include <algorithm>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"

const CTicketCellChildren::SParts& CTicketCellChildren::Of(const Object& spCell, const std::vector<const Path*>& vecPaths,
                                                          bool bWalkAgain)
{
    const size_t nAt = IndexOf(spCell.get());
    // The address alone could be a new cell's where an old one was freed: the identity decides.
    if (!bWalkAgain && nAt < m_vecEntries.size() && !m_vecEntries[nAt].wpCell.owner_before(spCell) &&
        !spCell.owner_before(m_vecEntries[nAt].wpCell)) {
        m_nHint = nAt + 1 < m_vecEntries.size() ? nAt + 1 : 0;
        return m_vecEntries[nAt].parts;
    }
    SEntry entry;
    entry.wpCell = spCell;
    entry.parts.vecObjects.reserve(vecPaths.size());
    entry.parts.vecTexts.reserve(vecPaths.size());
    for (const Path* pPath : vecPaths) {
        Object spChild = pPath && !pPath->empty() ? libzarn::CDisplayObject::GetChildByIntArrayPattern(spCell.get(), *pPath)
                                                  : nullptr;
        entry.parts.vecTexts.push_back(dynamic_cast<libzarn::CTextField*>(spChild.get()));
        entry.parts.vecObjects.push_back(std::move(spChild));
    }
    if (nAt < m_vecEntries.size()) {
        // A new cell at a freed one's address, or the same cell walked again, takes its entry.
        m_vecEntries[nAt] = std::move(entry);
        return m_vecEntries[nAt].parts;
    }
    if (m_vecEntries.size() < m_nCells) {
        m_vecAddresses.push_back(spCell.get());
        m_vecEntries.push_back(std::move(entry));
        return m_vecEntries.back().parts;
    }
    const size_t nSlot = m_nNext;
    m_nNext = (m_nNext + 1) % m_nCells;
    m_vecAddresses[nSlot] = spCell.get();
    m_vecEntries[nSlot] = std::move(entry);
    return m_vecEntries[nSlot].parts;
}

size_t CTicketCellChildren::IndexOf(const libzarn::IDisplayObject* pCell) const
{
    // The cell after the last one found first (a list walks its cells in order), then the last one (refilled
    // again), then every address at once.
    if (m_nHint < m_vecAddresses.size() && m_vecAddresses[m_nHint] == pCell)
        return m_nHint;
    const size_t nLast = m_nHint > 0 ? m_nHint - 1 : m_vecAddresses.size() - 1;
    if (nLast < m_vecAddresses.size() && m_vecAddresses[nLast] == pCell)
        return nLast;
    return static_cast<size_t>(std::find(m_vecAddresses.begin(), m_vecAddresses.end(), pCell) - m_vecAddresses.begin());
}

const CTicketCellChildren::SParts* CTicketCellChildren::Find(const libzarn::IDisplayObject* pCell)
{
    const size_t nAt = pCell ? IndexOf(pCell) : m_vecEntries.size();
    if (nAt >= m_vecEntries.size() || m_vecEntries[nAt].wpCell.expired())
        return nullptr;
    m_nHint = nAt + 1 < m_vecEntries.size() ? nAt + 1 : 0;
    return &m_vecEntries[nAt].parts;
}

void CTicketCellChildren::Clear()
{
    m_vecEntries.clear();
    m_vecAddresses.clear();
    m_nNext = 0;
    m_nHint = 0;
}
