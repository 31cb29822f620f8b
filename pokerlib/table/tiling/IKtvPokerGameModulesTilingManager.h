#pragma once
// The tiling service as tables, the lobby and the other modules ask it: whether tiling is allowed and active, the
// grid that holds a module, snapping the modules of a display into a grid, cascading them, linking two modules.

#include <cstdint>

#include "framework/base/TPoint.h"
#include "pokerlib/services/IKtvPokerLibService.h"

class CKtvVariant;

namespace ktvpokerlib {

class CTilingLinkedModuleSet;

class IKtvPokerGameModulesTilingManager : public virtual IKtvPokerLibService {
public:
    static constexpr const char* IID = "acbf2bd0-9ed3-40e8-a5d3-09f02fec39be";

    // How a snap sizes the windows of the grid.
    enum eSizingType : int32_t {
        SIZING_TYPE_KEEP_GRID = 0,    // the sizing the grid already has
        SIZING_TYPE_WINDOW_SIZE = 1,  // the windows keep their own size
        SIZING_TYPE_FILL_CELLS = 2,   // the windows are sized to fill the cells
    };

    ~IKtvPokerGameModulesTilingManager() override = default;

    virtual bool CascadeWindows(int64_t nGameId) = 0;
    // The grid is (columns, rows).
    virtual bool SnapAllWindowsOnDisplay(int64_t nGameId, const libzarn::TPoint<int>& ptGrid, eSizingType eSizing,
                                         bool bWindowData) = 0;
    // (columns, rows) of the grid holding the module; (0, 0) when none does.
    virtual libzarn::TPoint<int> GetTilingGrid(int64_t nGameId) = 0;
    // Puts the second module into the set of the first, so that they tile as one.
    virtual bool LinkGameModule(int64_t nGameId, int64_t nLinkedGameId) = 0;
    virtual bool IsTilingModeAllowed() = 0;
    virtual bool IsTilingModeActivated() = 0;
    // Called with the tiler lock held.
    virtual void AddModuleToGrid(CTilingLinkedModuleSet* pSet) = 0;
    virtual void RemoveModuleFromGrid(int64_t nGameId) = 0;
    virtual bool HandleActivationRequest(const CKtvVariant& request) = 0;
    // A module linked before it was ready became ready.
    virtual bool OnLinkedModuleReady(CTilingLinkedModuleSet* pSet) = 0;
};

} // namespace ktvpokerlib
