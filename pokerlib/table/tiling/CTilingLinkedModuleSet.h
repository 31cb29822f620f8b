#pragma once
// Modules that tile as one: they move, show and hide together. Holds the records (owned by the tiling manager's
// pool) and the window of the first record added that had one; an empty set has no window.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/base/TRect.h"
#include "pokerlib/table/tiling/STilingLinkedModuleInfo.h"

namespace ktvpokerlib {

class CTilingLinkedModuleSet {
public:
    // The first record with the id, or null.
    STilingLinkedModuleInfo* Find(int64_t nModuleId) const;
    // The record at the index, null past the end.
    STilingLinkedModuleInfo* Get(size_t nIndex) const;
    void AddModule(STilingLinkedModuleInfo* pRecord);
    // Takes the record with the id out (the last record moves into its place); when it held the set's window, the
    // window passes to the next record that has one. Nothing for an absent id.
    void RemoveModule(int64_t nModuleId);
    size_t GetCount() const { return m_vecRecords.size(); }
    libzarn::IWindow* GetWindow() const { return m_pWindow; }
    void WipeData();

    void SetModulesStagesVisibility(bool bShow);
    void SetModulesTilingRect(const libzarn::TRect<int>& rcArea);
    void SetTilingRectAndVisibility(const libzarn::TRect<int>& rcArea, bool bShow);

private:
    std::vector<STilingLinkedModuleInfo*> m_vecRecords;
    libzarn::IWindow* m_pWindow = nullptr;
};

} // namespace ktvpokerlib
