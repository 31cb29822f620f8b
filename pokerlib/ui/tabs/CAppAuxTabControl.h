#pragma once
// Home, reopen-closed-tables and open-new-table buttons for windows without a tables tab strip; with a one-window
// mode manager only at tables where tiling is allowed, shown while tiling is active. It keeps no list of tables.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace ktvpokerlib {

class IKtvPokerAppOneWindowModeManager;
class IKtvPokerTable;
class IKtvPokerTablesManager;

class CAppAuxTabControl : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    enum eTabControlLocationType : int32_t { LOCATION_TYPE_TABLE = 0, LOCATION_TYPE_LOBBY = 1 };
    // Slots looked up on one stage at most.
    static constexpr int MAX_ITEMS = 16;

    // One slot (container id + "Item" + n) and its first three children, held weakly: the layout owns them.
    struct __SItemDisplayObjects__ {
        std::weak_ptr<libzarn::IDisplayObject> m_pItemObj;
        std::weak_ptr<libzarn::IDisplayObject> m_pFirstChild;
        // Child 1: the home icon in slot 0, the animated reopen icon in the others.
        std::weak_ptr<libzarn::IDisplayObject> m_pIcon;
        // Child 2: the open-new-table icon.
        std::weak_ptr<libzarn::IDisplayObject> m_pThirdChild;
    };
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> m_pContainer;
        std::vector<__SItemDisplayObjects__> m_vecItems;
        bool m_bBound = false;
    };

    CAppAuxTabControl() = default;
    ~CAppAuxTabControl() override = default;
    CAppAuxTabControl(const CAppAuxTabControl&) = delete;
    CAppAuxTabControl& operator=(const CAppAuxTabControl&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // Both take effect only before Create; the table only at a table location and only once.
    virtual void SetLocationType(eTabControlLocationType eType);
    virtual void SetTableInstance(IKtvPokerTable* pTable);

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void SetupItems();
    // In the lobby: the home button shown and touchable, or hidden and untouchable.
    virtual void SetLobbyHomeButtonVisiblity(bool bVisible);
    // Asks for another table of this table's sit-and-go or cash game (a broadcast); nothing for tournaments.
    virtual void OpenNewTable();

private:
    // Whether the one window tiles: the last tiling status heard, else the one-window manager's answer. The status
    // broadcast reaches the tables before the manager, which on that broadcast may not yet say what it says.
    bool IsTilingActive(const IKtvPokerAppOneWindowModeManager& manager) const;
    void ReadSetupData(const CKtvVariant& data);
    int ItemIndexOf(const libzarn::IDisplayObject* pTarget) const;
    void OnItemPressed(int nItem);
    void OnHomePressed();
    void OnTableIdSet();
    // Whether this table may offer an open-new-table button (also sets the tournament home icon).
    bool IsOpenNewTableAllowed();
    // The counts the trailing slots follow, asked of the tables manager and the one window before the stage is
    // locked: those managers take their own locks before a stage's.
    struct SItemCounts {
        bool bKnown = false;
        int64_t nUnopened = 0;
        int64_t nLimit = 0;
        int64_t nOpened = 0;
    };
    SItemCounts ReadItemCounts() const;
    void SetupItemsWith(const SItemCounts& counts);
    void SetupTrailingItems(bool bOpenNewAllowed, const SItemCounts& counts);

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    // The last tiling status heard: -1 none yet, 0 off, 1 on (heard on the window's thread, read by the owner's).
    std::atomic<int> m_nTilingStatus{-1};
    TKtvString<char> m_strContainerId;
    eTabControlLocationType m_eLocationType = LOCATION_TYPE_TABLE;
    IKtvPokerTable* m_pTable = nullptr;
    TKtvStageRecords<__SDisplayObjectsSet__> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;
    std::vector<int> m_vecHomeButtonVisibleMessages;
    std::vector<int> m_vecHomeButtonHideMessages;
    std::vector<int> m_vecItemsSetupListenMessages;
    int m_nHomeButtonClickBroadcastMessage = 0;
    int m_nHomeButtonClickPostMessage = 0;
    int m_nHomeButtonMttClickBroadcastMessage = 0;
    TKtvString<char> m_strMttHomeButtonTextureId;
    IKtvPokerTablesManager* m_pTablesManager = nullptr;
    bool m_bCashTableHasId = false;
    bool m_bHomeButtonTouchable = true;
};

} // namespace ktvpokerlib
