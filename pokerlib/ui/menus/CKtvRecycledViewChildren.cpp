// The children of recycled list views: looked up by the view's identity, walked down the paths on first sight.

#include "pokerlib/ui/menus/CKtvRecycledViewChildren.h"

#include "framework/displayobj/CDisplayObject.h"

namespace ktvpokerlib {

const std::vector<CKtvRecycledViewChildren::Object>& CKtvRecycledViewChildren::Of(
    const Object& spView, std::initializer_list<const Path*> paths)
{
    // An empty cache skips the loop, so the modulo below never divides by zero. With three entries
    // and a hint of 2 the search order is 2, 0, 1.
    const size_t nEntries = m_vecEntries.size();
    for (size_t n = 0; n < nEntries; ++n) {
        const size_t nAt = (m_nHint + n) % nEntries;
        const SEntry& entry = m_vecEntries[nAt];
        // Neither side ordering before the other means both share one control block. An entry
        // whose view has died cannot match a new view at the same address, because the weak
        // pointer keeps its control block allocated.
        if (!entry.wpView.owner_before(spView) && !spView.owner_before(entry.wpView)) {
            m_nHint = (nAt + 1) % nEntries;
            return entry.vecChildren;
        }
    }
    SEntry entry;
    entry.wpView = spView;
    for (const Path* pPath : paths)
        entry.vecChildren.push_back(pPath && !pPath->empty()
                                        ? libzarn::CDisplayObject::GetChildByIntArrayPattern(spView.get(), *pPath)
                                        : nullptr);
    if (m_vecEntries.size() < m_nViews) {
        m_vecEntries.push_back(std::move(entry));
        return m_vecEntries.back().vecChildren;
    }
    // The table is full, so slots are overwritten in turn. A returned reference holds only until a
    // later call adds or replaces an entry.
    SEntry& slot = m_vecEntries[m_nNext];
    m_nNext = (m_nNext + 1) % m_nViews;
    slot = std::move(entry);
    return slot.vecChildren;
}

} // namespace ktvpokerlib
