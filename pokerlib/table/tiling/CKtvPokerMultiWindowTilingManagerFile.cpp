// The tiling file: the grids that are not temporary, read at start and written one delay after the last change.
#include <limits>

#include "framework/animation/IJuggler.h"
#include "pokerlib/services/xmpp/CXmppScheduler.h"
#include "pokerlib/table/tiling/CKtvPokerMultiWindowTilingManager.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

// Largest position or spacing a file may give, and the largest window side.
constexpr long long kMaxCoordinate = 1'000'000;
// Applies to target sizes and slot sizes alike; a target side must also be above 0, while a slot
// side may be 0.
constexpr int kMaxWindowSide = 16384;

// The integers of a vector, each within ±kMaxCoordinate; false when it is not a vector of such integers.
bool ReadInts(const CKtvVariant* pValue, std::vector<int>& vecOut)
{
    // On failure the output may hold the items read before the bad one, so callers must go by the
    // result.
    vecOut.clear();
    if (!pValue || pValue->GetType() != CKtvVariant::Type::VECTOR)
        return false;
    for (const std::shared_ptr<CKtvVariant>& spItem : pValue->AsVector()) {
        const int nKind = spItem ? static_cast<int>(spItem->GetType()) : 0;
        // Relies on the integer types lying side by side in the enum, from BYTE to UINT64.
        if (nKind < static_cast<int>(CKtvVariant::Type::BYTE) || nKind > static_cast<int>(CKtvVariant::Type::UINT64))
            return false;
        // Large unsigned values are refused before the signed read: 2^64 - 5 could turn into -5
        // there and pass the range check.
        if (spItem->GetType() == CKtvVariant::Type::UINT64 &&
            spItem->AsUInt64() > static_cast<unsigned long long>(kMaxCoordinate))
            return false;
        const long long llValue = spItem->AsInt64();
        if (llValue < -kMaxCoordinate || llValue > kMaxCoordinate)
            return false;
        vecOut.push_back(static_cast<int>(llValue));
    }
    return true;
}

// Wraps the value in a vector of one so that ReadInts applies the same type and range checks. nOut
// is left alone on failure.
bool ReadInt(const CKtvVariant* pValue, int& nOut)
{
    CKtvVariant wrapped;
    if (!pValue)
        return false;
    wrapped.AddToVector(*pValue);
    std::vector<int> vecInts;
    if (!ReadInts(&wrapped, vecInts) || vecInts.size() != 1)
        return false;
    nOut = vecInts[0];
    return true;
}

CKtvVariant IntVector(std::initializer_list<int> values)
{
    CKtvVariant vec(CKtvVariant::VariantVector{});
    for (int nValue : values)
        vec.AddToVector(nValue);
    return vec;
}

} // namespace

void CKtvPokerMultiWindowTilingManager::LoadTilingConfiguration()
{
    CKtvVariant root;
    root.Deserialize(TKtvString<char>(TILING_CONFIG_PATH));
    // Whether the read worked is judged by what root holds: without a map and a vector of grids in
    // it, the stored grids stay as they are.
    const CKtvVariant* pGrids = root.GetType() == CKtvVariant::Type::MAP ? root.GetFromMap(CONFIG_KEY_GRIDS) : nullptr;
    if (!pGrids || pGrids->GetType() != CKtvVariant::Type::VECTOR)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    // Counts the entries in the file, including those refused below, so that a later save with no
    // grids still clears them.
    m_bFileHoldsGrids = pGrids->GetSize() > 0;
    for (const std::shared_ptr<CKtvVariant>& spEntry : pGrids->AsVector()) {
        bool bEndWalk = false;
        LoadGridEntry(spEntry ? *spEntry : CKtvVariant::ms_varEmpty, bEndWalk);
        // Grids loaded before a malformed entry stay. With a good, an out of range, a malformed
        // and another good entry, only the first is loaded.
        if (bEndWalk)
            break;
    }
}

bool CKtvPokerMultiWindowTilingManager::LoadGridEntry(const CKtvVariant& entry, bool& bEndWalk)
{
    // Stays true until the entry's shape has been checked, so each early return up to there ends
    // the walk.
    bEndWalk = true;
    if (entry.GetType() != CKtvVariant::Type::MAP)
        return false;
    std::vector<int> vecKey, vecTarget, vecGrid;
    int nXSpacing = 0, nYSpacing = 0, nSizing = 0;
    // A missing key arrives as null and fails in the readers. The key may have five integers,
    // without a tile mode, or more.
    if (!ReadInts(entry.GetFromMap(CONFIG_KEY_KEY), vecKey) || vecKey.size() < 5 ||
        !ReadInts(entry.GetFromMap(CONFIG_KEY_TARGET_WINDOW_SIZE), vecTarget) || vecTarget.size() != 2 ||
        !ReadInts(entry.GetFromMap(CONFIG_KEY_GRID_SIZE), vecGrid) || vecGrid.size() != 2 ||
        !ReadInt(entry.GetFromMap(CONFIG_KEY_X_SPACING), nXSpacing) ||
        !ReadInt(entry.GetFromMap(CONFIG_KEY_Y_SPACING), nYSpacing) ||
        !ReadInt(entry.GetFromMap(CONFIG_KEY_SIZINGTYPE), nSizing))
        return false;
    bEndWalk = false;
    // Well formed but unusable values: this grid is refused, the walk goes on.
    if (vecKey[0] < 0 || vecKey[3] < 0 || vecKey[4] < 0 || vecGrid[0] < 1 || vecGrid[1] < 1 ||
        vecGrid[0] > MAX_GRID_SIDE || vecGrid[1] > MAX_GRID_SIDE || vecTarget[0] <= 0 || vecTarget[1] <= 0 ||
        vecTarget[0] > kMaxWindowSide || vecTarget[1] > kMaxWindowSide ||
        nSizing < SIZING_TYPE_KEEP_GRID || nSizing > SIZING_TYPE_FILL_CELLS)
        return false;
    SMonitorKey key;
    key.m_uMonitorIndex = static_cast<uint64_t>(vecKey[0]);
    // The file holds left, top, width and height, while the rectangle needs right and bottom: 100,
    // 50, 1920, 1040 becomes right 2020 and bottom 1090. The limit on each integer keeps these
    // sums well inside int.
    key.m_rcWorkArea = {vecKey[1], vecKey[2], vecKey[1] + vecKey[3], vecKey[2] + vecKey[4]};
    // Only a key of exactly six integers carries a mode; any other accepted length gives mode 0.
    key.m_nTileMode = vecKey.size() == 6 ? vecKey[5] : 0;
    auto upGrid = std::make_unique<SGridConfigV2>();
    upGrid->m_sizeTargetWindow = {vecTarget[0], vecTarget[1]};
    upGrid->m_ptGridSize = {vecGrid[0], vecGrid[1]};
    upGrid->m_ptOrigin = {key.m_rcWorkArea.left, key.m_rcWorkArea.top};
    upGrid->m_ptSpacing = {std::max(0, nXSpacing), std::max(0, nYSpacing)};
    upGrid->m_nSizingType = nSizing;
    // The presence of this key is itself the flag for window data, even if no slot in it is
    // usable.
    if (const CKtvVariant* pWindows = entry.GetFromMap(CONFIG_KEY_WINDOWSDATA)) {
        upGrid->m_bWindowData = true;
        const size_t nCells = static_cast<size_t>(vecGrid[0] * vecGrid[1]);
        for (const std::shared_ptr<CKtvVariant>& spSlot : pWindows->AsVector()) {
            std::vector<int> vecSlot;
            // A bad slot, or one beyond the columns times rows of the grid, is skipped without
            // refusing the grid. A 2 by 2 grid takes the first four usable slots.
            if (upGrid->m_vecSlots.size() >= nCells || !ReadInts(spSlot.get(), vecSlot) || vecSlot.size() != 4 ||
                vecSlot[2] < 0 || vecSlot[3] < 0 || vecSlot[2] > kMaxWindowSide || vecSlot[3] > kMaxWindowSide)
                continue;
            // Slots come back free, since the file stores their geometry but not which window held
            // them.
            upGrid->m_vecSlots.push_back({vecSlot[0], vecSlot[1], vecSlot[2], vecSlot[3], nullptr, false, false});
        }
    }
    // A later entry for the same key replaces an earlier one (its windows, if any, are let go first).
    auto it = m_mapGrids.find(key);
    if (it != m_mapGrids.end())
        DetachWindowsFromGrid(it->second.get());
    m_mapGrids[key] = std::move(upGrid);
    return true;
}

void CKtvPokerMultiWindowTilingManager::SaveTilingConfiguration()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    m_spSaveCall.reset();
    CKtvVariant grids(CKtvVariant::VariantVector{});
    for (const auto& [key, upGrid] : m_mapGrids) {
        if (upGrid->m_bTemporary)
            continue;
        const libzarn::TRect<int>& rc = key.m_rcWorkArea;
        CKtvVariant entry(CKtvVariant::VariantMap{});
        // Written in the order LoadGridEntry reads, with width and height in place of right and
        // bottom, and always with the mode as the sixth integer.
        entry.AddToMap(CONFIG_KEY_KEY, IntVector({static_cast<int>(key.m_uMonitorIndex), rc.left, rc.top,
                                                  rc.GetWidth(), rc.GetHeight(), key.m_nTileMode}));
        entry.AddToMap(CONFIG_KEY_TARGET_WINDOW_SIZE,
                       IntVector({upGrid->m_sizeTargetWindow.width, upGrid->m_sizeTargetWindow.height}));
        entry.AddToMap(CONFIG_KEY_GRID_SIZE, IntVector({upGrid->m_ptGridSize.x, upGrid->m_ptGridSize.y}));
        entry.AddToMap(CONFIG_KEY_X_SPACING, upGrid->m_ptSpacing.x);
        entry.AddToMap(CONFIG_KEY_Y_SPACING, upGrid->m_ptSpacing.y);
        entry.AddToMap(CONFIG_KEY_SIZINGTYPE, upGrid->m_nSizingType);
        // The key is left out for grids without window data, because loading takes its presence as
        // the flag.
        if (upGrid->m_bWindowData) {
            CKtvVariant windows(CKtvVariant::VariantVector{});
            for (const STiledWindowInfo& slot : upGrid->m_vecSlots)
                windows.AddToVector(IntVector({slot.m_nX, slot.m_nY, slot.m_nWidth, slot.m_nHeight}));
            entry.AddToMap(CONFIG_KEY_WINDOWSDATA, std::move(windows));
        }
        grids.AddToVector(std::move(entry));
    }
    // With no grid left the file is cleared only when it held grids: a removed grid must not come back.
    if (grids.GetSize() == 0 && !m_bFileHoldsGrids)
        return;
    CKtvVariant root(CKtvVariant::VariantMap{});
    // Taken before grids is moved into root, after which its size no longer tells anything.
    const bool bAny = grids.GetSize() > 0;
    root.AddToMap(CONFIG_KEY_GRIDS, std::move(grids));
    // The flag changes only after a successful write. If clearing the file fails it stays true,
    // and the next save tries again; once the empty list is written, further saves without grids
    // return early.
    if (root.Serialize(TKtvString<char>(TILING_CONFIG_PATH)))
        m_bFileHoldsGrids = bAny;
}

void CKtvPokerMultiWindowTilingManager::ScheduleTilingConfigurationSave()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    std::shared_ptr<libzarn::IJuggler> spJuggler = CXmppScheduler::GetJuggler();
    // With no juggler to delay the call, the save runs at once. It takes the tiler lock again,
    // which works because the mutex is recursive.
    if (!spJuggler) {
        SaveTilingConfiguration();
        return;
    }
    // The delayed call captures a bare this, so it runs through the life token and does nothing
    // once the manager's life has ended. Changes at 0, 200 and 400 ms lead to one write at about
    // 900 ms.
    const CKtvLifeToken::Weak life = m_saveLife.GetWeak();
    // Replacing the handle cancels the call pending before: one write after the last change.
    m_spSaveCall = spJuggler->DelayCall(
        [this, life](const CKtvVariant&) { life.RunIfAlive([this] { SaveTilingConfiguration(); }); }, SAVE_DELAY_MS,
        CKtvVariant());
}

} // namespace ktvpokerlib
