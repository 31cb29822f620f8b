#pragma once
// The tables tab strip of one-window mode: home tab, one tab per open table or promotion game module, trailing
// open-new-table and restore tabs; clicks are posted to the stage for the owner, and in portrait it can be dragged.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/base/TPoint.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/table/onewindow/IKtvTablesTabStrip.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class CImage;
class IAnimation;
class IEvent;
class IGameModule;
class IImage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvCommonDBUserSettingsTable;
class IKtvPokerTable;
class IKtvPokerTablesManager;
class IKtvPokerTextureServices;

class CAdvTablesTabControl : public libzarn::IWindowMessageCallback, public IKtvTablesTabStrip {
public:
    using Str = TKtvString<char>;
    using enumZenTrixTableLotteryStatus = int32_t;

    // Posted to the stage on a click, each with a map payload (empty unless said).
    static constexpr int ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY = 110206;
    // {"instancePokerTable": text} for a table tab, {"gameModuleId": int64} for a module tab.
    static constexpr int ZRM_KTVPOKERLIB_SWITCH_TO_TABLE = 110214;
    static constexpr int ZRM_KTVPOKERLIB_TABLES_TAB_HOME_PRESSED = 110215;
    // Reopen the tables closed while still active.
    static constexpr int ZRM_KTVPOKERLIB_ONE_WINDOW_INTERNAL_1 = 110216;
    // Open another table of the game being shown.
    static constexpr int ZRM_KTVPOKERLIB_ONE_WINDOW_INTERNAL_2 = 110217;
    static constexpr int ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED = 110211;
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;

    static constexpr const char* SETTING_KEY_HORIZONTAL_GRAVITY_PORTRAIT_SUFFIX = "HorizontalGravityPortrait";
    static constexpr const char* SETTING_KEY_TOP_MARGIN_PORTRAIT_SUFFIX = "TopMarginPortrait";
    static constexpr const char* SETTING_KEY_SHOW_TIP_PORTRAIT_SUFFIX = "ShowTipPortrait";
    static constexpr int GRAVITY_LEFT_TOP = 0x33;
    static constexpr int GRAVITY_RIGHT_TOP = 0x35;

    // What a tab stands for; records are kept for reuse.
    struct __SItemRelatedData__ {
        // The table's instance: tables are found by it and never through a kept pointer.
        Str m_strInstance;
        bool m_bReplayer = false;
        bool m_bSpectating = false;
        uint64_t m_uTournamentId = 0;
        int64_t m_nSngId = 0;
        libzarn::IGameModule* m_pGameModule = nullptr;
        int64_t m_llGameModuleId = 0;
        bool m_bAllowOpenNewTable = false;
        enumZenTrixTableLotteryStatus m_eLotteryStatus = 0;
        std::vector<Str> m_vecCards;
        bool m_bCardsBlackWhite = true;
        float m_fCardsAlpha = 0.5f;
        bool m_bTurnToAct = false;
        bool m_bTurnToActAnimation = false;
        bool m_bHome = false;
        bool m_bItemVisible = true;
        bool m_bActive = false;
        bool m_bOpenNewTable = false;
        bool m_bRestoreTables = false;
        Str m_strPromotionGameId;
        int32_t m_nSizeMode = 0;

        void Reset() { *this = __SItemRelatedData__(); }
        bool IsTable() const { return !m_strInstance.empty(); }
    };
    // The display objects of one tab position on one stage.
    struct __SItemDisplayObjects__ {
        libzarn::IDisplayObject* m_pItemObj = nullptr;
        libzarn::IDisplayObject* m_pTabBackground = nullptr;
        libzarn::IAnimation* m_pTabAnimation = nullptr;
        libzarn::IDisplayObject* m_pFirstChild = nullptr;
        libzarn::IDisplayObject* m_pIcon = nullptr;
        libzarn::IImage* m_pIconImage = nullptr;
        libzarn::IDisplayObject* m_pLabel = nullptr;
        libzarn::ITextField* m_pLabelText = nullptr;
        libzarn::IDisplayObject* m_pCardsLayout = nullptr;
        std::vector<libzarn::CImage*> m_vecCardImages;
        int32_t m_nAppliedSizeMode = 0;
        // The margins list last applied to the card images (0 normal, 1 four cards), -1 before the first.
        int32_t m_nAppliedMarginsMode = -1;
    };
    static constexpr int ARROWS_COUNT = 8;
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
        libzarn::IDisplayObject* m_pMainLayout = nullptr;
        std::vector<__SItemDisplayObjects__> m_vecSlots;
        libzarn::IDisplayObject* m_pTipView = nullptr;
        libzarn::IDisplayObject* m_pDragIndicator = nullptr;
        // Left top, left bottom, top left, top right, right top, right bottom, bottom left, bottom right.
        libzarn::IDisplayObject* m_arrArrows[ARROWS_COUNT] = {};
    };
    struct __SConfigSet__ {
        bool m_bAllowDragging = false;
        bool m_bPositionRestored = false;
        float m_fMinTop = 0.0f;
        float m_fMaxTopCenter = 0.0f;
        int32_t m_nActivateDraggingTouchTime = 3000;
        bool m_bActivateDraggingByLongTouch = true;
        float m_fDraggingStartSpotPointSize = 0.0167f;
        CKtvVariant m_varTabSizeNormal;
        CKtvVariant m_varTabSizeOmaha;
        CKtvVariant m_varIconSizeZentrix;
        CKtvVariant m_varIconSizeReplayer;
        CKtvVariant m_varIconSizeRestoreTables;
        CKtvVariant m_varIconSizeMttSpectator;
        CKtvVariant m_varIconSizePromotionGame;
        std::vector<std::shared_ptr<CKtvVariant>> m_vecCardsMarginsNormal;
        std::vector<std::shared_ptr<CKtvVariant>> m_vecCardsMarginsOmaha;
        bool m_bHomeTabUseActiveHighlightColor = false;
        float m_fLeftEdgeAttachMargin = 0.0f;
        float m_fRightEdgeAttachMargin = 0.0f;
    };

    CAdvTablesTabControl();
    ~CAdvTablesTabControl() override;
    CAdvTablesTabControl(const CAdvTablesTabControl&) = delete;
    CAdvTablesTabControl& operator=(const CAdvTablesTabControl&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    void ResetToDefaultState() override;
    virtual size_t GetMaxPossibleItemsCount();
    bool SetCardsBackId(const Str& strId) override;
    void SetHomeButtonActiveStatus(bool bActive) override;
    void SetHomeButtonVisibleStatus(bool bVisible) override;
    bool SetZenTrixLotteryStatus(const Str& strInstance, enumZenTrixTableLotteryStatus eStatus) override;
    void SetPokerTableItemActiveStatus(const Str& strInstance, bool bActive) override;
    void SetGameModuleActiveStatus(int64_t nGameModuleId, bool bActive) override;
    void SetUserTurnToActStatus(const Str& strInstance, bool bTurnToAct, bool bAnimate) override;
    void NotifyItemTableStateChanged(const Str& strInstance) override;
    void UpdateRestoreTablesIndicatorVisibility(bool bVisible) override;
    bool AddPokerTableItem(IKtvPokerTable* pTable, bool bActivate, bool bAllowOpenNewTable) override;
    bool RemovePokerTableItem(const Str& strInstance) override;
    bool AddNonPokerTableGameModuleItem(int64_t nGameModuleId, bool bActivate) override;
    bool RemoveNonPokerTableGameModuleItem(int64_t nGameModuleId) override;
    void OnStageResizedNotify() override;

    // Test side: a copy of the logical items in use and the current stage's slot count.
    std::vector<__SItemRelatedData__> GetItemsInUse();
    size_t GetCurrentSlotsCount();

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void SetupItems();
    virtual void RefreshItemObjects(size_t nIndex);
    virtual void PlayTurnToActAnimation(bool bPlay, int nIndex);
    virtual __SItemRelatedData__* GetNextAvailablePhysicalItemData();
    virtual size_t GetItemVisualIndexByPokerTableInstance(const Str& strInstance);
    virtual size_t GetItemVisualIndexByGameModuleId(int64_t nGameModuleId);
    virtual __SItemRelatedData__* GetItemDataByPokerTableInstance(const Str& strInstance);
    virtual bool GetItemDataAndIndexByPokerTableInstance(const Str& strInstance, __SItemRelatedData__*& pItem,
                                                         size_t& nIndex);
    virtual __SItemRelatedData__* GetNextFreeItemForPokerTable();
    virtual void SwitchActiveItem(size_t nIndex);
    virtual void ShiftItemsUpToIndex(size_t nIndex);
    virtual void ShowOpenNewTableItem(bool bShow);
    virtual void SaveControlPositionSettings();
    virtual void LoadControlPositionSettings();
    virtual void SaveShowTipSetting(bool bShow);
    virtual bool IsRequiredShowTip();
    virtual void SetDraggingControlPos(const libzarn::TPoint<int>& pt, bool bFinish, bool bKeepGravity);
    virtual void UpdateItemsLayoutGravity(int nGravity);
    virtual void OnStageLayoutRecalculatedEventHandler(libzarn::IEvent* pEvent);

private:
    // Holds the stage lock, then the items lock: the strip never waits for its stage while holding its items.
    class ItemsLock {
    public:
        ItemsLock(libzarn::IStage* pStage, std::recursive_mutex& mtx) : m_stage(pStage), m_items(mtx) {}

    private:
        CKtvStageLock m_stage;
        std::lock_guard<std::recursive_mutex> m_items;
    };
    // Lets the layout listener outlive the strip without reaching it.
    struct SLifeline {
        std::mutex mutex;
        CAdvTablesTabControl* pControl = nullptr;
    };

    void ReadConfiguration(const CKtvVariant& tag, __SConfigSet__& config);
    void ReadDraggingConfiguration(const CKtvVariant& tag, __SConfigSet__& config);
    void BindSlot(libzarn::IDisplayObject* pSlotObj, __SDisplayObjectsSet__& set);
    void BindNamedObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    void RefreshHomeItem(const __SItemRelatedData__& item, __SItemDisplayObjects__& slot);
    void RefreshTableItem(const __SItemRelatedData__& item, __SItemDisplayObjects__& slot);
    void RefreshCards(const __SItemRelatedData__& item, __SItemDisplayObjects__& slot);
    void RefreshOtherItem(const __SItemRelatedData__& item, __SItemDisplayObjects__& slot);
    void SetIcon(__SItemDisplayObjects__& slot, const Str& strTexture, uint32_t uColor, const CKtvVariant& size);
    void BuildCards(__SItemRelatedData__& item, IKtvPokerTable* pTable);
    uint64_t ActiveTournamentId(bool bWithoutSng);
    void SetupItemsLocked();
    // Plays or stops a slot's turn animation (stopped, it shows its first frame); the items lock is held.
    void PlaySlotAnimation(__SItemDisplayObjects__& slot, bool bPlay);
    // Marks the item at a visual index active or not; index 0 (not found, or the home item) does nothing.
    void SetItemActiveStatus(size_t nIndex, bool bActive);
    bool IsActivePortrait() const;
    libzarn::IDisplayObject* Container() const;
    int OnClick(libzarn::IDisplayObject* pTarget);
    int OnPress(libzarn::IDisplayObject* pTarget, const CKtvVariant& data);
    int OnMove(const CKtvVariant& data);
    void EndPress();
    void SetTipVisible(bool bVisible);
    int SlotIndexOf(const libzarn::IDisplayObject* pTarget) const;
    void ArmLayoutListener();
    void Post(int nId, const CKtvVariant& payload);

    const char* m_pszCardTextureInfix = "/card-";
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    Str m_strContainerId;
    Str m_strCardsBackId;
    Str m_strSettingKeyGravity;
    Str m_strSettingKeyTopMargin;
    Str m_strSettingKeyShowTip;
    std::map<libzarn::IStage*, std::pair<std::unique_ptr<__SDisplayObjectsSet__>, std::unique_ptr<__SConfigSet__>>>
        m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;
    __SConfigSet__* m_pConfigSet = nullptr;
    size_t m_nActiveItem = 0;

    uint32_t m_uTabColorNormal = 0xCC333333;
    uint32_t m_uTabColorActive = 0xCC777777;
    uint32_t m_uTabColorTurnToAct = 0xFFF6AF02;
    uint32_t m_uHomeItemIconNormalColor = 0xFF999999;
    uint32_t m_uHomeItemIconActiveColor = 0xFFD6D3D3;
    uint32_t m_uTextureColorReplayerTable = 0xFF999999;
    uint32_t m_uTextureColorRestoreTables = 0xFF999999;
    uint32_t m_uTextureColorNormalMttSpectatorTable = 0xFF999999;
    uint32_t m_uTextureColorActiveMttSpectatorTable = 0xFFFFFFFF;
    uint32_t m_uTextureColorNormalPromotionGame = 0xFF999999;
    uint32_t m_uTextureColorActivePromotionGame = 0xFFFFFFFF;
    Str m_strTextureZentrixWaiting;
    Str m_strTextureZentrixActive;
    Str m_strTextureHomeButtonGeneric;
    Str m_strTextureHomeButtonTableType1;
    Str m_strTextureReplayerTable;
    Str m_strTextureRestoreTables;
    Str m_strTextureMttSpectatorTable;
    Str m_strTexturePromotionGameIconPrefix;
    Str m_strTextureDefaultPromotionGameIcon;
    bool m_bAllowTablesRestore = false;

    // The drag members are read and written under the stage lock: the layout handler runs on the render thread.
    bool m_bDragging = false;
    libzarn::TPoint<int> m_ptPress;
    libzarn::TPoint<int> m_ptPressLocal;
    libzarn::TPoint<int> m_ptLastMove;
    libzarn::IDisplayObject* m_pPressedItem = nullptr;

    std::vector<std::unique_ptr<__SItemRelatedData__>> m_vecItems;
    size_t m_nUsedItems = 0;
    std::recursive_mutex m_mtxItems;
    bool m_bRestoreIndicator = false;
    bool m_bSuppressSetupItems = false;
    Str m_strCardsDeckId;
    Str m_strCardBackName = "back";
    IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    IKtvPokerTextureServices* m_pTextureServices = nullptr;
    IKtvPokerTablesManager* m_pTablesManager = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spLayoutListener;
    std::shared_ptr<SLifeline> m_spLifeline;
};

} // namespace ktvpokerlib
