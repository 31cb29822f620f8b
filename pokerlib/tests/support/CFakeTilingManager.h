/*
 * Stands in for tiling by keeping two separate records: the grids a test sets, which are read back
 * per module, and the snap requests the code under test makes. A snap is noted and reported as
 * successful but does not change the grid read back afterwards. Lookups find the object only after
 * Offer has been called. A mutex guards both records, while the two mode flags are plain members
 * read without it.
 */
#pragma once
// A tiling service for view tests: a grid per game module as the test sets it, the allowed and active flags, and
// every snap request recorded (module, grid, sizing, save flag); nothing moves.

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/tiling/IKtvPokerGameModulesTilingManager.h"

namespace ktvpokertest {

class CFakeTilingManager : public ktvpokerlib::IKtvPokerGameModulesTilingManager {
public:
    // The snap call fills this by position, so the order of the fields must stay module, grid,
    // sizing, save flag.
    struct SSnap {
        int64_t nGameId = 0;
        libzarn::TPoint<int> ptGrid;
        eSizingType eSizing = SIZING_TYPE_KEEP_GRID;
        bool bSave = false;
    };

    // Offers this manager (and nothing else) to the library's service lookups.
    void Offer()
    {
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // Compares the text of the name, since equal names need not share an address. A
            // refusal leaves ppService unwritten.
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerGameModulesTilingManager::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerGameModulesTilingManager*>(this);
            return true;
        });
    }

    void SetGrid(int64_t nGameId, libzarn::TPoint<int> ptGrid)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mapGrids[nGameId] = ptGrid;
    }
    std::vector<SSnap> Snaps() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecSnaps;
    }

    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    bool CascadeWindows(int64_t) override { return false; }
    bool SnapAllWindowsOnDisplay(int64_t nGameId, const libzarn::TPoint<int>& ptGrid, eSizingType eSizing,
                                 bool bSave) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Kept in call order with repeats, so two identical requests give two entries.
        m_vecSnaps.push_back({nGameId, ptGrid, eSizing, bSave});
        return true;
    }
    libzarn::TPoint<int> GetTilingGrid(int64_t nGameId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_mapGrids.find(nGameId);
        // A module without a set grid reads as 0 by 0. Looking it up with find adds no entry for
        // it.
        return it == m_mapGrids.end() ? libzarn::TPoint<int>{0, 0} : it->second;
    }
    bool LinkGameModule(int64_t, int64_t) override { return false; }
    bool IsTilingModeAllowed() override { return m_bAllowed; }
    bool IsTilingModeActivated() override { return m_bActive; }
    void AddModuleToGrid(ktvpokerlib::CTilingLinkedModuleSet*) override {}
    void RemoveModuleFromGrid(int64_t) override {}
    bool HandleActivationRequest(const CKtvVariant&) override { return false; }
    bool OnLinkedModuleReady(ktvpokerlib::CTilingLinkedModuleSet*) override { return false; }

    // Set these before other threads ask for them, as the mutex does not cover them.
    bool m_bAllowed = true;
    bool m_bActive = false;

private:
    // Mutable so that the const Snaps can lock it while copying the list.
    mutable std::mutex m_mutex;
    std::map<int64_t, libzarn::TPoint<int>> m_mapGrids;
    std::vector<SSnap> m_vecSnaps;
};

} // namespace ktvpokertest
