#pragma once
// The grid picker of a table window in multi-window mode: cells six to a row preview a grid under the pointer, a
// click chooses it, and the two apply buttons hand it to the tiling manager (keeping or resizing the windows).

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/base/TPoint.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvPokerGameModulesTilingManager;

class CKtvWindowsTilingPopup : public libzarn::IWindowMessageCallback,
                               public IKtvAppCommonUIView,
                               public IKtvOneTouchCloseLayerUIItem {
public:
    static constexpr int ZRM_KTVPOKERLIB_WINDOWS_TILING_POPUP_SHOWN = 110245;
    static constexpr int ZRM_KTVPOKERLIB_WINDOWS_TILING_POPUP_HIDDEN = 110246;
    static constexpr int ZRM_KTVPOKERLIB_WINDOWS_TILING_POPUP_ACTION = 110262;
    // Cells in a row of the grid, whatever number of cells the layout holds.
    static constexpr int CELLS_PER_ROW = 6;
    // Cells looked up on one stage at most.
    static constexpr int MAX_CELLS = 256;

    // The popup's children on one stage, held weakly: the layout owns them.
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> m_pContainer;
        // Only a toggle control is kept here.
        std::weak_ptr<libzarn::IDisplayObject> m_pSaveDataToggle;
        std::weak_ptr<libzarn::IDisplayObject> m_pButtonResize;
        std::weak_ptr<libzarn::IDisplayObject> m_pButtonCurrentSize;
        std::vector<std::weak_ptr<libzarn::IDisplayObject>> m_vecCells;
        bool m_bBound = false;
    };

    explicit CKtvWindowsTilingPopup(int64_t llGameModuleId);
    ~CKtvWindowsTilingPopup() override = default;
    CKtvWindowsTilingPopup(const CKtvWindowsTilingPopup&) = delete;
    CKtvWindowsTilingPopup& operator=(const CKtvWindowsTilingPopup&) = delete;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void CloseItemByOneTouchLayer() override;
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pTarget) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

    // (columns, rows) chosen; (0, 0) for none.
    libzarn::TPoint<int> GetGridSelection() const { return m_ptGridSelection; }
    bool IsHovering() const { return m_bHovering; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    // Shows the chosen grid (or the one holding the table's window when none is chosen) in the selected colour.
    virtual void UpdateTilingUI();

private:
    // Index of the cell that is the target in the current record, or -1.
    int CellIndexOf(const libzarn::IDisplayObject* pTarget) const;
    // Cells inside the rectangle from the top-left cell to (nColumn, nRow) visible, the others hidden; the
    // visible ones take fnColour(column, row).
    template <typename TColour>
    void ShowRectangle(int nLastColumn, int nLastRow, TColour&& fnColour);
    // The cells of a grid of that many columns and rows visible, the others hidden; all in the selected colour.
    void DrawGrid(int nColumns, int nRows);
    int OnHover(libzarn::IDisplayObject* pTarget);
    int OnClick(libzarn::IDisplayObject* pTarget);
    void Apply(int nSizing);

    TKtvString<char> m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    libzarn::TPoint<int> m_ptGridSelection{0, 0};
    int64_t m_llGameModuleId = 0;
    bool m_bHovering = false;
    TKtvStageRecords<__SDisplayObjectsSet__> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;
    libzarn::SColor m_nColorCellHover = 0xFFFFFFFFu;
    libzarn::SColor m_nColorCellSelected = 0xFFFFFFFFu;
    IKtvPokerGameModulesTilingManager* m_pTilingManager = nullptr;
};

} // namespace ktvpokerlib
