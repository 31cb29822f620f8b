// A bounded ring of the rows' parts.

#include "client/lobby/mtt/CTalvekLobbyMttRowPartsCache.h"

#include "client/lobby/mtt/CTalvekLobbyMttListDefinitions.h"
#include "framework/displayobj/IDisplayObject.h"

using Cache = CTalvekLobbyMttRowPartsCache;

// Returns a row's cached parts, filling a slot when the row is new or its layout has changed. The
// map leads from the row's address to a slot, and the slot's weak pointer and layout index tell
// whether the entry still fits. Slots are added up to ROWS and then reused in ring order. The
// reference returned holds only until the next PartsOf or Clear, as the vector may grow or the
// slot be refilled.
Cache::SParts& CTalvekLobbyMttRowPartsCache::PartsOf(const std::shared_ptr<libzarn::IDisplayObject>& spRow,
                                                    size_t nLayout, const std::vector<Path>& vecPaths)
{
    const auto itSlot = m_mapSlots.find(spRow.get());
    if (itSlot != m_mapSlots.end()) {
        SParts& parts = m_vecParts[itSlot->second];
        // Neither pointer ordering before the other means they share one owner. The address alone
        // proves nothing, since a new row can be allocated where a freed one was.
        const bool bSame = !parts.wpRow.owner_before(spRow) && !spRow.owner_before(parts.wpRow);
        if (bSame && parts.nLayout == nLayout)
            return parts;
    }
    SParts parts;
    parts.wpRow = spRow;
    parts.nLayout = nLayout;
    for (const Path& path : vecPaths) {
        std::shared_ptr<libzarn::IDisplayObject> spChild = CTalvekLobbyMttListDefinitions::Child(spRow.get(), path);
        parts.vecTexts.push_back(CTalvekLobbyMttListDefinitions::AsText(spChild.get()));
        parts.vecImages.push_back(CTalvekLobbyMttListDefinitions::AsImage(spChild.get()));
        parts.vecChildren.push_back(std::move(spChild));
    }
    // A row already in the map keeps its slot when its parts are looked up again.
    size_t nSlot = itSlot != m_mapSlots.end() ? itSlot->second : m_vecParts.size();
    if (nSlot >= ROWS) {
        nSlot = m_nNext;
        m_nNext = (m_nNext + 1) % ROWS;
    }
    if (nSlot == m_vecParts.size())
        m_vecParts.emplace_back();
    // The row that held the slot before is forgotten (a slot is taken again only for a new row).
    if (nSlot < m_vecParts.size() && itSlot == m_mapSlots.end()) {
        for (auto it = m_mapSlots.begin(); it != m_mapSlots.end();)
            it = it->second == nSlot ? m_mapSlots.erase(it) : std::next(it);
    }
    // Replacing the whole entry also forgets the remembered amounts, so they are formatted afresh.
    m_vecParts[nSlot] = std::move(parts);
    m_mapSlots[spRow.get()] = nSlot;
    return m_vecParts[nSlot];
}

void CTalvekLobbyMttRowPartsCache::Clear()
{
    m_vecParts.clear();
    m_mapSlots.clear();
    m_nNext = 0;
}
