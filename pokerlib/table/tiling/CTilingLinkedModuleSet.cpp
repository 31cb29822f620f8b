/*
 * Passes a tiling rectangle and a visibility on to a group of linked modules, so that the tiling
 * manager can treat the group as the content of one cell. Adding a record also points it back at
 * the set and may supply the set's window; removing one may hand the window role to another
 * record. The calls that move or show modules skip records whose module or tileable face is still
 * null. Such a module needs the rectangle again once it is ready. The set takes no lock of its
 * own.
 */
#include "pokerlib/table/tiling/CTilingLinkedModuleSet.h"

#include <algorithm>

#include "framework/app/IGameModule.h"
#include "pokerlib/table/tiling/IKtvTileableGameModule.h"

namespace ktvpokerlib {

STilingLinkedModuleInfo* CTilingLinkedModuleSet::Find(int64_t nModuleId) const
{
    auto it = std::find_if(m_vecRecords.begin(), m_vecRecords.end(),
                           [nModuleId](const STilingLinkedModuleInfo* p) { return p->m_nModuleId == nModuleId; });
    return it == m_vecRecords.end() ? nullptr : *it;
}

STilingLinkedModuleInfo* CTilingLinkedModuleSet::Get(size_t nIndex) const
{
    return nIndex < m_vecRecords.size() ? m_vecRecords[nIndex] : nullptr;
}

// Does not look for duplicates: a record added twice is listed twice and gets each call twice.
void CTilingLinkedModuleSet::AddModule(STilingLinkedModuleInfo* pRecord)
{
    if (!pRecord)
        return;
    m_vecRecords.push_back(pRecord);
    // RemoveModule and WipeData of the set leave this back pointer as it is; the record's own
    // WipeData clears it.
    pRecord->m_pSet = this;
    if (!m_pWindow && pRecord->m_pWindow)
        m_pWindow = pRecord->m_pWindow;
}

void CTilingLinkedModuleSet::RemoveModule(int64_t nModuleId)
{
    auto it = std::find_if(m_vecRecords.begin(), m_vecRecords.end(),
                           [nModuleId](const STilingLinkedModuleInfo* p) { return p->m_nModuleId == nModuleId; });
    if (it == m_vecRecords.end())
        return;
    // Must be read before the last record overwrites this slot. Removing A from A, B, C leaves C,
    // B, so an index used with Get may afterwards name another record.
    libzarn::IWindow* pGone = (*it)->m_pWindow;
    *it = m_vecRecords.back();
    m_vecRecords.pop_back();
    if (m_vecRecords.empty()) {
        m_pWindow = nullptr;
        return;
    }
    // The window the module takes with it is no longer the set's.
    if (m_pWindow == pGone) {
        m_pWindow = nullptr;
        // The search follows the order after the move, so the record that filled the gap can come
        // first.
        for (const STilingLinkedModuleInfo* pRecord : m_vecRecords)
            if (pRecord->m_pWindow && pRecord->m_pWindow != pGone) {
                m_pWindow = pRecord->m_pWindow;
                break;
            }
    }
}

// Forgets the records without deleting them, since the set does not own them.
void CTilingLinkedModuleSet::WipeData()
{
    m_vecRecords.clear();
    m_pWindow = nullptr;
}

void CTilingLinkedModuleSet::SetModulesStagesVisibility(bool bShow)
{
    for (STilingLinkedModuleInfo* pRecord : m_vecRecords)
        if (pRecord->m_pGameModule && pRecord->m_pTileableModule)
            pRecord->m_pGameModule->ShowGameModuleStages(bShow);
}

void CTilingLinkedModuleSet::SetModulesTilingRect(const libzarn::TRect<int>& rcArea)
{
    for (STilingLinkedModuleInfo* pRecord : m_vecRecords)
        if (pRecord->m_pGameModule && pRecord->m_pTileableModule)
            pRecord->m_pTileableModule->SetTileableGameModuleArea(rcArea);
}

void CTilingLinkedModuleSet::SetTilingRectAndVisibility(const libzarn::TRect<int>& rcArea, bool bShow)
{
    for (STilingLinkedModuleInfo* pRecord : m_vecRecords) {
        if (!pRecord->m_pGameModule || !pRecord->m_pTileableModule)
            continue;
        // A set being shown gets its rectangle first and a set being hidden disappears first, so
        // neither is seen jumping between places.
        if (bShow) {
            pRecord->m_pTileableModule->SetTileableGameModuleArea(rcArea);
            pRecord->m_pGameModule->ShowGameModuleStages(true);
        } else {
            pRecord->m_pGameModule->ShowGameModuleStages(false);
            pRecord->m_pTileableModule->SetTileableGameModuleArea(rcArea);
        }
    }
}

} // namespace ktvpokerlib
