#pragma once
// The children of recycled ticket cells at the grid's fixed paths, found once per cell and held with the cell's
// identity, each also as the text field it may be: a list hands the same few cells back as it scrolls. Not thread-safe.

#include <cstddef>
#include <memory>
#include <vector>

namespace libzarn {
class IDisplayObject;
class CTextField;
} // namespace libzarn

class CTicketCellChildren {
public:
    using Object = std::shared_ptr<libzarn::IDisplayObject>;
    using Path = std::vector<size_t>;
    // A cell's children in the order of the paths (null where a path is empty or leads nowhere).
    struct SParts {
        std::vector<Object> vecObjects;
        std::vector<libzarn::CTextField*> vecTexts;
    };

    // Remembers the children of at most this many cells; the oldest make way.
    explicit CTicketCellChildren(size_t nCells = 64) : m_nCells(nCells > 0 ? nCells : 1) {}

    // The cell's children at the paths, walked down on the cell's first sight, and again when bWalkAgain says the
    // ones held are stale (a child replaced since). The paths must be the same at every call until Clear.
    const SParts& Of(const Object& spCell, const std::vector<const Path*>& vecPaths, bool bWalkAgain = false);
    // The children of a cell seen before that is still alive (no other object can lie at its address then), found
    // without a share of the cell; null for a cell not remembered, or dropped since, which Of then walks.
    const SParts* Find(const libzarn::IDisplayObject* pCell);
    void Clear();

private:
    // The remembered cell's place at this address (the entry after the last one found first), or past the end.
    size_t IndexOf(const libzarn::IDisplayObject* pCell) const;

    struct SEntry {
        std::weak_ptr<libzarn::IDisplayObject> wpCell;
        SParts parts;
    };

    size_t m_nCells;
    std::vector<SEntry> m_vecEntries;
    // The entries' cell addresses, in their order, searched in one sweep.
    std::vector<const libzarn::IDisplayObject*> m_vecAddresses;
    size_t m_nNext = 0;
    // Where the search starts: the entry after the last one found, as a list walks its cells in order.
    size_t m_nHint = 0;
};
