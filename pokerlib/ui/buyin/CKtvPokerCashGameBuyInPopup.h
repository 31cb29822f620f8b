#pragma once
// The buy-in popup of one cash table: first buy-in (cash or cash-game ticket), rebuys and top-ups within limits
// from the table's range, the stack and the balance; at most one request is outstanding until the table answers.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/ui/buyin/CBuyInAllowanceGate.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class IAnimateable;
class CLangLocalizer;
class IDisplayObject;
class IEditBox;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CCheckBox2;
class CKtvComboBoxHelper;
class CPopupAvatarSelector;
class CKtvPokerCashGameBuyInPopupTicketsListDataProvider;
class CKtvPokerCurrencyFormatter;
class CSlider;
class CToggle;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerAppDB;
class IKtvPokerDBBalanceTable;
class IKtvPokerDBCashGamesTicketsTable;
class IKtvPokerTable;
class IKtvPokerTablesManager;

class CKtvPokerCashGameBuyInPopup : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    static constexpr const char* SETTING_MIN_MAX_BY_DEFAULT = "buyChipsDefault";

    static constexpr int ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST = 108196;
    static constexpr int ZRM_KTVPOKERLIB_CASH_BUYIN_POPUP_RESULT = 111272;
    static constexpr int ZRM_KTVPOKERLIB_CASH_BUYIN_PROCEED = 109404;
    static constexpr int ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED = 109203;
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST = 110280;
    static constexpr int ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX = 111253;
    static constexpr int ZRM_KTVPOKERLIB_BALANCE_UPDATED = 108692;
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    static constexpr int ZRM_KTVPOKERLIB_CASH_TICKET_BALANCE_UPDATED = 109229;
    static constexpr int ZRM_KTVPOKERLIB_TOGGLE_CHANGED = 110218;
    static constexpr int ZRM_ITEM_SELECTED_CLICKED = 4098;
    static constexpr int ZRM_EN_ENTER = 2307;
    static constexpr int ZRM_EN_SETFOCUS = 2310;
    static constexpr int ZRM_EN_KILLFOCUS = 2311;
    // Posted by the slider's listener to the slider itself, with the value it saw; the work is done here.
    static constexpr int ZRM_KTVPOKERLIB_CASH_BUYIN_SLIDER_MOVED = 119101;
    // Posted by the wait for the table's answer to the popup's stage when it runs out (payload: its generation).
    static constexpr int ZRM_KTVPOKERLIB_CASH_BUYIN_ANSWER_DUE = 119102;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE = 108994;
    // How long a sent buy-in or rebuy waits for the table's answer before the popup takes another.
    static constexpr long long DEFAULT_ANSWER_WAIT_MS = 20000;

    // The popup's children on one stage; every pointer may be null (absent, or of another type).
    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::IDisplayObject* pOutsideTouchArea = nullptr;
        libzarn::IDisplayObject* pInnerContainer = nullptr;
        libzarn::IDisplayObject* pButtonClose = nullptr;
        libzarn::IDisplayObject* pMainMoveableArea = nullptr;
        libzarn::IDisplayObject* pTicketSelectionContainer = nullptr;
        libzarn::IDisplayObject* pTicketSelector = nullptr;
        libzarn::ITextField* pTextStakesValue = nullptr;
        libzarn::ITextField* pTextGameTypeValue = nullptr;
        libzarn::IDisplayObject* pTicketBalanceContainer = nullptr;
        libzarn::ITextField* pTextTicketBalanceValue = nullptr;
        libzarn::IDisplayObject* pCashBalanceContainer = nullptr;
        libzarn::ITextField* pTextCashBalanceValue = nullptr;
        libzarn::IDisplayObject* pBalanceHiddenIndicator = nullptr;
        libzarn::IDisplayObject* pPaymentMethodSubLayout = nullptr;
        libzarn::IDisplayObject* pPaymentMethodCashButton = nullptr;
        CCheckBox2* pPaymentMethodTicketButton = nullptr;
        libzarn::IDisplayObject* pSliderContainer = nullptr;
        libzarn::IDisplayObject* pMinBuyInContainer = nullptr;
        libzarn::IDisplayObject* pMaxBuyInContainer = nullptr;
        libzarn::ITextField* pTextMinBuyInValue = nullptr;
        libzarn::ITextField* pTextMaxBuyInValue = nullptr;
        CSlider* pSlider = nullptr;
        std::shared_ptr<libzarn::CEventListener> spSliderListener;
        libzarn::IDisplayObject* pValueContainer = nullptr;
        libzarn::ITextField* pInputValueText = nullptr;
        libzarn::IDisplayObject* pInputValueObject = nullptr;
        libzarn::IEditBox* pInputValue = nullptr;
        libzarn::IDisplayObject* pButtonBuyIn = nullptr;
        libzarn::IDisplayObject* pButtonDeposit = nullptr;
        libzarn::IDisplayObject* pAutoTopUpContainer = nullptr;
        CToggle* pAutoTopUpToggle = nullptr;
        libzarn::ITextField* pAutoTopUpStatusText = nullptr;
        libzarn::ITextField* pBottomInfoText = nullptr;
        // The MainMoveableArea entry applied last: 1 with avatar selection, 0 without, -1 none yet.
        int nMoveableAreaOffset = -1;
    };

    explicit CKtvPokerCashGameBuyInPopup(IKtvPokerTable* pTable);
    ~CKtvPokerCashGameBuyInPopup() override;
    CKtvPokerCashGameBuyInPopup(const CKtvPokerCashGameBuyInPopup&) = delete;
    CKtvPokerCashGameBuyInPopup& operator=(const CKtvPokerCashGameBuyInPopup&) = delete;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

    virtual void ShowOneStepBuyin(const CKtvVariant& payload, unsigned long long ticketId);
    virtual void ShowByLowStackWarning(const CKtvVariant& payload);
    virtual void SetPlayerStackValue(long long nStack);
    virtual void HandleBuyInOk(const CKtvVariant& payload);
    virtual void HandleBuyInError(const CKtvVariant& payload);
    virtual int64_t GetInitialBuyinValueInCents() const;
    virtual int64_t GetCentsMaxAllowed() const;
    virtual int64_t GetActiveBalance();
    virtual void RefreshLimits();
    virtual bool IsInitialBuyInMode() const;

    // The tickets the server offered, in its order (the ticket list shows them).
    const std::vector<std::shared_ptr<CKtvVariant>>& GetTickets() const { return m_vecTickets; }
    // State a table or a test reads.
    bool IsRequestPending() const { return m_bRequestPending; }
    // The wait for the answer to a request sent from now on.
    void SetAnswerWaitMs(long long llMs) { m_llAnswerWaitMs = llMs; }
    bool IsPayingWithCash() const { return m_bPayWithCash; }
    uint64_t GetSelectedTicketId() const { return m_nSelectedTicketId; }
    int64_t GetTicketBalance() const { return m_nTicketBalance; }
    int64_t GetComplianceRequestId() const { return m_allowance.GetRequestId(); }
    // The identity picker bound to the container's "AvatarSelector" child; null when the layout has none.
    CPopupAvatarSelector* GetAvatarSelector() const { return m_pAvatarSelector.get(); }
    virtual int64_t GetCentsMinAllowed() const;
    virtual int64_t GetCentsValueToProceedWithBuyIn() const;

protected:
    virtual bool ReadPopupConfigurationData(const CKtvObject& configuration, const CKtvObject& definitions);
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual __SDisplayObjectsSet__* CreateDisplayObjectsSet();
    virtual void AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet);
    virtual void SetMoveableAreaOffset(bool bWithAvatar);
    virtual bool ValidateInputText();
    virtual void OnSliderChange(int64_t nValue);
    virtual void GetCashGameData();
    virtual void SetupCashGameFixedValuesUIElements();
    virtual void UpdateCashBalanceValue();
    virtual void UpdateLayoutAndValues();
    virtual void SetupBottomInfoText();
    virtual void UpdateCashTicketBalance(uint64_t nTicketId);
    virtual void SetInputValueEditBoxText(int64_t nCents);
    virtual void UpdateAutoTopUpToggleState();
    virtual float GetBuyInDefaultValueRatioFromSettings();
    virtual void SetDefaultBuyInValueRatio(float fRatio, bool bStore);
    // The amount the popup shows and sends: the slider's value, or within the limits without a slider.
    void SetChosenAmount(int64_t nCents);
    virtual void ProceedWithBuyIn();
    // Sends the first buy-in (ticket 0: cash) or the rebuy to the table's address; false when it did not go out.
    virtual bool SendBuyInRequest(int64_t nAmount, uint64_t nTicketId);

    __SDisplayObjectsSet__* Set() const { return m_pDisplayObjectsSet; }

private:
    void LookUpChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set) const;
    void OpenLocked();
    void CloseLocked();
    // The identity of the seat at client position 0, fixed on the selector while rebuying.
    void ShowSeatedIdentity();
    int OnClick(libzarn::IDisplayObject* pTarget);
    int OnAllowanceMessage(int nId, const CKtvVariant& data);
    void OnTicketSelected(const CKtvVariant& data);
    void ReadTickets(const CKtvVariant& payload, uint64_t nTicketId);
    void ApplyBuyInOkResult(const CKtvVariant* pResult);
    void UpdateBuyInButtonState(bool bCanPay);
    bool IsOnStage(libzarn::IDisplayObject* pTarget) const;
    bool IsRealRangeUsable(int64_t nMin, int64_t nMax) const;
    void StoreRatio(float fRatio);
    void ShowRealityCheckError();
    void SetBuyInButtonEnabled(bool bEnabled);
    // The request sent last gets no answer any more (its stream was lost, or the wait ran out): another may go.
    void ReleasePendingRequest();
    void ArmAnswerWait();
    void OnAnswerDue(const CKtvVariant& payload);
    int OnConnectionState(const CKtvVariant& data);
protected:
    // Read by the popups of the table kinds.
    TKtvString<char> Money(int64_t nAmount, int nFormat) const;
    TKtvString<char> Localized(const char* pszLabel) const;
    const CKtvVariant* FindSelectedTicket() const;

    IKtvPokerTable* m_pTable;
    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    bool m_bShowBalance = true;
    bool m_bBalanceRevealed = false;
    int32_t m_nBuyInMode = 1;
    bool m_bLowStackWarning = false;
    bool m_bPayWithCash = true;
    bool m_bInitialBuyInPaidWithCash = true;
    bool m_bVortanVariant = true;
    uint64_t m_nSelectedTicketId = 0;
    bool m_bAutoTopUpAllowed = false;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecTickets;
    int64_t m_nTicketBalance = -1;
    int64_t m_nSeatTicketValue = -1;
    int64_t m_nPendingRebuyAmount = 0;
    int64_t m_nInitialBuyInAmount = 0;
    int64_t m_nTargetStack = 0;
    int64_t m_nPlayerStack = 0;
    int64_t m_nMinAllowed = 0;
    int64_t m_nTableMinBuyIn = 0;
    int64_t m_nTableMaxBuyIn = 0;
    int64_t m_nMaxAllowed = 0;
    int64_t m_nRealMinBuyIn = -1;
    int64_t m_nRealMaxBuyIn = -1;
    __SCashGameDBTableRecord__ m_recCashGame;
    TKtvStageRecords<std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;
    std::shared_ptr<CKtvPokerCashGameBuyInPopupTicketsListDataProvider> m_spTicketsProvider;
    std::shared_ptr<CPopupAvatarSelector> m_pAvatarSelector;
    std::unique_ptr<CKtvComboBoxHelper> m_pTicketsComboBox;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_pCurrencyFormatter;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
    // Keeps the tables below alive while the popup uses them.
    std::shared_ptr<IKtvPokerAppDB> m_spAppDB;
    IKtvPokerDBBalanceTable* m_pBalanceTable = nullptr;
    IKtvPokerDBCashGamesTable* m_pCashGamesTable = nullptr;
    IKtvPokerDBCashGamesTicketsTable* m_pCashGamesTicketsTable = nullptr;
    IKtvCommonDBUserSettingsTable* m_pUserSettingsTable = nullptr;
    CBuyInAllowanceGate m_allowance;
    IKtvPokerTablesManager* m_pTablesManager = nullptr;
    int64_t m_nSavedSliderValue = 0;
    // The amount last shown (-1 none yet): what a layout without a slider sends.
    int64_t m_nShownAmount = -1;
    // A buy-in or rebuy request was sent and the table has not answered it yet.
    bool m_bRequestPending = false;
    // The wait for the answer to the request sent last, with its generation (under m_mutexAnswerWait).
    long long m_llAnswerWaitMs = DEFAULT_ANSWER_WAIT_MS;
    std::mutex m_mutexAnswerWait;
    std::shared_ptr<libzarn::IAnimateable> m_spAnswerWait;
    uint64_t m_uAnswerGeneration = 0;
    // Last: ended first, so that no delayed call reaches a popup being destroyed.
    CKtvLifeToken m_lifeToken;
};

} // namespace ktvpokerlib
