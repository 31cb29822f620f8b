#pragma once
// The hero's action panel at one table: Fold, Check, Call, Bet and Raise with their amounts, the fold-to-any-bet
// and wait-for-big-blind boxes, the bet controls, F1 to F4 and right-click fold. One decision reaches the table per turn.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CEventListener;
class IEvent;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerDataTableState;
class CKtvPokerTablePlayerActionUIStateBase;
class CKtvPokerTablePlayerBetUI;
class CKtvPokerTableManualTimeBankButton;
class IKtvPokerTable;

class CKtvPokerTablePlayerActionUI : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // A click on a button shown for less than this long is taken for a misclick.
    static constexpr std::chrono::milliseconds MIN_VISIBLE_BEFORE_CLICK{250};

    // One bet layout: the control that holds the amount and where its definitions live.
    struct __SBetUIData__ {
        Str strId;
        Str strContainerId;
        int32_t nLayoutClass = 0;
        std::unique_ptr<CKtvPokerTablePlayerBetUI> upBetUI;
        const CKtvVariant* pLayoutObjectsUpdates = nullptr;
        const CKtvVariant* pBetUICreateParams = nullptr;
    };
    // The panel's objects on one stage; any may be missing.
    struct SDisplayObjectsSet {
        ObjectPtr spContainer;
        ObjectPtr spFold;
        ObjectPtr spCall;
        libzarn::ITextField* pCallText = nullptr;
        ObjectPtr spCheck;
        ObjectPtr spBet;
        libzarn::ITextField* pBetText = nullptr;
        ObjectPtr spRaise;
        libzarn::ITextField* pRaiseText = nullptr;
        ObjectPtr spFoldToAnyBet;
        ObjectPtr spWaitForBB;
    };

    explicit CKtvPokerTablePlayerActionUI(IKtvPokerTable* pTable = nullptr);
    ~CKtvPokerTablePlayerActionUI() override;
    CKtvPokerTablePlayerActionUI(const CKtvPokerTablePlayerActionUI&) = delete;
    CKtvPokerTablePlayerActionUI& operator=(const CKtvPokerTablePlayerActionUI&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return true; }
    bool Show(bool) override { return false; }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // The time bank button the panel shows for a turn, hides with it and starts the countdown of (kept weakly).
    virtual void SetManualTimeBankButtonCtrl(const std::shared_ptr<CKtvPokerTableManualTimeBankButton>& spButton);
    // Ends the hero's turn on screen.
    virtual void ClearTurn();
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void OnPlayerTurnChanged(libzarn::IEvent* pEvent);
    virtual void UpdateBetButtonLabels(int64_t llTotalMot, int64_t llAmount, bool bUnused);
    virtual void UpdateActionButtons();
    virtual std::unique_ptr<CKtvPokerTablePlayerActionUIStateBase>& GetStreetState();
    virtual void OnEarlyBBConfirmBoxResult(int nButton, const CKtvVariant& value);
    virtual void SetupCurrentBetUILayout(uint64_t uIndex, libzarn::IStage* pStage);
    virtual CKtvPokerTablePlayerBetUI* CreateBetUILayout(__SBetUIData__& layout, CKtvObject* pDefinitions);
    virtual int HandleClickOnFoldToAnyBet(libzarn::IDisplayObject* pTarget, const CKtvVariant& payload);
    virtual int HandleClickOnBetRaiseButton(libzarn::IDisplayObject* pTarget, const CKtvVariant& payload);
    virtual int HandleClickOnCheckButton(libzarn::IDisplayObject* pTarget, const CKtvVariant& payload);
    virtual int HandleClickOnCallButton(libzarn::IDisplayObject* pTarget, const CKtvVariant& payload);

    // Posts one decision (109198 to 109201) to the stage: only the first of a turn, and only while the turn the
    // buttons were shown for is still the table's. False when it was dropped.
    bool PostDecision(int nId, const CKtvVariant& payload);
    // The decision of the current turn did not reach the server (refused, lost with the connection, or never
    // answered): the turn takes a decision again, and the same turn shown again counts as a new one.
    void ReopenDecision();

    libzarn::IStage* GetStage() const { return m_pStage; }
    IKtvPokerTable* GetTable() const { return m_pTable; }
    CKtvPokerTablePlayerBetUI* GetCurrentBetUI() const { return m_pCurrentBetUI; }
    SDisplayObjectsSet* GetDisplaySet() const { return m_pCurrentSet; }
    int32_t GetCurrentStreet() const { return m_nCurrentStreet; }
    size_t GetBetLayoutsCount() const { return m_vecBetLayouts.size(); }
    uint64_t GetCurrentLayoutIndex() const { return m_uCurrentLayout; }
    bool IsEarlyBBBoxShown() const { return m_bEarlyBBBoxShown; }
    int32_t GetTurnsCleared() const { return m_nTurnsCleared; }
    // Whether the turn the buttons show was answered: its answer is on its way and the panel takes no other
    // decision for it; and the decisions the panel posted so far. Any thread.
    bool IsTurnDecided() const { return m_bDecided.load(); }
    int32_t GetDecisionsPosted() const { return m_nDecisionsPosted.load(); }
    // Tests step time through this clock; the steady clock otherwise.
    void SetClock(Clock fnClock) { m_fnClock = std::move(fnClock); }

protected:
    void ReadLayouts(const ObjectPtr& spContainer, CKtvObject* pDefinitions);
    void ReadFeatureSettings();
    void ApplyFeatureSettings(const CKtvVariant& settings);
    void ApplyLayoutObjectsUpdates(const __SBetUIData__& layout);
    // Runs the current street's turn handling on the state, stamping the turn it shows.
    void RunTurn(CKtvPokerDataTableState* pState);
    void HideFoldToAnyBet();
    // Hides the five buttons and every bet control: what one turn showed is never offered for the next.
    void HideTurn();
    int HandleKey(libzarn::IDisplayObject* pTarget, const CKtvVariant& payload);
    int HandleRightClick(libzarn::IDisplayObject* pTarget);
    int HandleClick(libzarn::IDisplayObject* pTarget, const CKtvVariant& payload);
    int HandleTableMessage(int nId, const CKtvVariant& payload);
    int FoldFromShortcut();
    int ToggleFoldToAnyBet();
    void HandleClickOnWaitForBB();
    bool SendPostEarly(bool bPostEarly);
    bool IsMine(libzarn::IDisplayObject* pTarget) const;
    bool IsShownLongEnough() const;
    static bool IsVisible(const ObjectPtr& spObject);
    std::chrono::steady_clock::time_point Now() const;

    libzarn::IStage* m_pStage = nullptr;
    IKtvPokerTable* m_pTable = nullptr;
    Str m_strContainerName;
    int32_t m_nCurrentStreet = 0;
    std::shared_ptr<libzarn::CEventListener> m_spTurnListener;
    std::vector<__SBetUIData__> m_vecBetLayouts;
    CKtvPokerTablePlayerBetUI* m_pCurrentBetUI = nullptr;
    uint64_t m_uCurrentLayout = 0;
    uint64_t m_uRequestedLayout = 0;
    bool m_bEarlyBBBoxShown = false;
    std::map<int32_t, std::unique_ptr<CKtvPokerTablePlayerActionUIStateBase>> m_mapStreetStates;
    std::map<libzarn::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_mapDisplaySets;
    SDisplayObjectsSet* m_pCurrentSet = nullptr;
    int64_t m_llSavedBetValue = 0;
    bool m_bSavedBetVisible = false;
    bool m_bSavedWaitForBBVisible = false;
    bool m_bSavedWaitForBBSelected = false;
    bool m_bRightClickFoldAllowed = false;
    bool m_bRightClickFoldOn = false;
    bool m_bShortcutsAllowed = false;
    bool m_bShortcutsOn = false;
    bool m_bInstantBetOn = false;
    // The turn the buttons show: its hand and action ids, when it was shown, and whether it was decided.
    uint64_t m_uStampHandId = 0;
    int32_t m_nStampAid = -1;
    bool m_bStamped = false;
    std::atomic<bool> m_bDecided{false};
    std::atomic<int32_t> m_nDecisionsPosted{0};
    std::chrono::steady_clock::time_point m_tpShown{};
    Clock m_fnClock;
    int32_t m_nTurnsCleared = 0;
    std::weak_ptr<CKtvPokerTableManualTimeBankButton> m_wpTimeBank;
};

} // namespace ktvpokerlib
