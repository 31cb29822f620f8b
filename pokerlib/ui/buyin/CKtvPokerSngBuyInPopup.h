#pragma once
// The lobby's confirmation of a sit-and-go queue: buy-in, game, chips, level length, prizes and rake, cash or
// tournament tickets, and how many tables of the queue to join at once; Play posts one confirmation per table.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/ui/buyin/CBuyInAllowanceGate.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/CKtvWeakStage.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class IDisplayObject;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CCheckBox2;
class CKtvPokerCurrencyFormatter;
class CKtvPokerSNGQueueRecord;
class CPopupAvatarSelector;
class CTournamentTicketDBTableRecord;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerAppDB;
class IKtvPokerDBBalanceTable;
class IKtvPokerDBSNGQueuesTable;
class IKtvPokerDBTournamentTicketsTable;
class IKtvPokerTablesManager;
class IKtvPokerTokenData;

class CKtvPokerSngBuyInPopup : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    enum ePopupLayoutType : int32_t { POPUP_LAYOUT_LOBBY = 1 };

    static constexpr const char* SETTING_NUMBER_OF_TABLES = "sngBuyInPopupNumberOfTables";
    static constexpr int ZRM_KTVPOKERLIB_SNG_BUYIN_POPUP_SHOW = 111269;
    static constexpr int ZRM_KTVPOKERLIB_SNG_BUYIN_RESULT_AT_TABLE = 111270;
    static constexpr int ZRM_KTVPOKERLIB_SNG_BUYIN_CONFIRMED = 111271;
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST = 110280;
    static constexpr int ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX = 111253;
    static constexpr int ZRM_KTVPOKERLIB_BALANCE_UPDATED = 108692;
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED = ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED;
    static constexpr int ZRM_KTVPOKERLIB_TABLE_MODULE_READY = 109208;
    static constexpr int ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED = 109209;
    // Count buttons looked up on one stage at most.
    static constexpr int MAX_COUNT_BUTTONS = 64;

    // The popup's children on one stage; every pointer may be null (absent, or of another type).
    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::IDisplayObject* pButtonClose = nullptr;
        libzarn::IDisplayObject* pSelectPrevBuyIn = nullptr;
        libzarn::IDisplayObject* pSelectNextBuyIn = nullptr;
        libzarn::IDisplayObject* pGameTypeIndicator = nullptr;
        libzarn::ITextField* pSngGameTypeText = nullptr;
        libzarn::ITextField* pBuyInValueText = nullptr;
        libzarn::ITextField* pGameTypeText = nullptr;
        libzarn::ITextField* pTextPrize1 = nullptr;
        libzarn::IDisplayObject* pTextPrize1Object = nullptr;
        libzarn::ITextField* pTextPrize2 = nullptr;
        libzarn::IDisplayObject* pContainerPrize2 = nullptr;
        libzarn::ITextField* pTextChipsValue = nullptr;
        libzarn::ITextField* pTextBlindLevelValue = nullptr;
        libzarn::ITextField* pBalanceValueText = nullptr;
        libzarn::IDisplayObject* pBalanceValueObject = nullptr;
        libzarn::IDisplayObject* pBalanceHiddenIndicator = nullptr;
        libzarn::ITextField* pTotalBuyInValueText = nullptr;
        libzarn::IDisplayObject* pTotalBuyInValueObject = nullptr;
        libzarn::ITextField* pTotalBuyInValueNativeText = nullptr;
        libzarn::IDisplayObject* pTotalBuyInValueNativeObject = nullptr;
        libzarn::IDisplayObject* pBuyInWithRakeInfoContainer = nullptr;
        libzarn::ITextField* pTextBuyInWithRakeInfo = nullptr;
        libzarn::IDisplayObject* pPaymentMethodCashButton = nullptr;
        CCheckBox2* pPaymentMethodTicketButton = nullptr;
        libzarn::IDisplayObject* pButtonPlay = nullptr;
        libzarn::IDisplayObject* pPokerLobbyViewLayout = nullptr;
        libzarn::IDisplayObject* pBalanceLayout = nullptr;
        libzarn::IDisplayObject* pPaymentMethodSubLayout = nullptr;
        libzarn::IDisplayObject* pGameSelectionSubLayout = nullptr;
        libzarn::IDisplayObject* pMainMoveableArea = nullptr;
        std::vector<libzarn::IDisplayObject*> vecCountButtons;
        libzarn::IDisplayObject* pSelectedCountButton = nullptr;
        bool bBound = false;
    };

    // The free table slots: how many tables may be open and how many count against that limit.
    struct STableSlots {
        int64_t nLimit = 0;
        int64_t nOpened = 0;
    };

    CKtvPokerSngBuyInPopup();
    ~CKtvPokerSngBuyInPopup() override;
    CKtvPokerSngBuyInPopup(const CKtvPokerSngBuyInPopup&) = delete;
    CKtvPokerSngBuyInPopup& operator=(const CKtvPokerSngBuyInPopup&) = delete;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Only closing acts; the popup opens through Open.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    virtual void Open(uint32_t nQueueId, ePopupLayoutType eLayoutType);

    uint32_t GetQueueId() const { return m_nQueueId; }
    int32_t GetNumberOfTables() const { return m_nNumberOfTables; }
    bool IsPayingWithCash() const { return m_bPayWithCash; }
    uint64_t GetTicketsCount() const { return m_nTicketsCount; }
    int64_t GetComplianceRequestId() const { return m_allowance.GetRequestId(); }
    // The free slots the tables manager reports, asking its specific limit at most once per count button (at least
    // once); without a manager every count button is free, and one table without count buttons.
    static STableSlots ReadTableSlots(IKtvPokerTablesManager* pManager, int nCountButtons);
    // The total of the tables in the native currency at the rate (native units per euro); none for a rate of 0 or
    // less or a result beyond the int64 range.
    static bool NativeTotal(int64_t nTotal, double dRate, int64_t& nNativeOut);

protected:
    virtual void UpdateGameData();
    virtual void UpdateGameSelectionButtons(uint64_t nTicketsCount);
    virtual void UpdateGamesCountSelectedButtoObject(libzarn::IDisplayObject* pButton);
    virtual void UpdateTotalBuyInFieldValue();
    virtual void UpdateBalanceFieldValue();
    virtual void SetMoveableAreaOffset(bool bWithAvatar);

private:
    void AssignObjects(libzarn::IStage* pStage);
    void LookUpChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    int OnClick(libzarn::IDisplayObject* pTarget);
    int OnCountButtonClick(size_t nIndex);
    int OnAllowanceMessage(int nId, const CKtvVariant& data);
    void Play();
    bool IsPlayAllowed(const STableSlots& slots);
    std::vector<CTournamentTicketDBTableRecord> ReadTickets() const;
    void UpdatePaymentButtons();
    void UpdatePrizes();
    void ShowRealityCheckError();
    TKtvString<char> Localized(const char* pszLabel) const;
    TKtvString<char> Euro(int64_t nAmount) const;

    // Weak: what needs the stage is skipped once it is gone.
    CKtvWeakStage m_stage;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    uint32_t m_nQueueId = 0;
    int32_t m_nNumberOfTables = 0;
    bool m_bPayWithCash = true;
    ePopupLayoutType m_eLayoutType = static_cast<ePopupLayoutType>(0);
    bool m_bShowBalance = true;
    bool m_bBalanceRevealed = false;
    TKtvStageRecords<__SDisplayObjectsSet__> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;
    std::shared_ptr<CPopupAvatarSelector> m_pAvatarSelector;
    uint64_t m_nTicketsCount = 0;
    int64_t m_nBuyIn = 0;
    TKtvString<char> m_strJurisdiction;
    std::shared_ptr<CKtvPokerSNGQueueRecord> m_spQueueRecord;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_pCurrencyFormatter;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
    IKtvPokerTablesManager* m_pTablesManager = nullptr;
    CBuyInAllowanceGate m_allowance;
    // Keeps the tables below alive while the popup uses them.
    std::shared_ptr<IKtvPokerAppDB> m_spAppDB;
    IKtvPokerDBSNGQueuesTable* m_pSNGQueuesTable = nullptr;
    IKtvCommonDBUserSettingsTable* m_pUserSettingsTable = nullptr;
    IKtvPokerDBTournamentTicketsTable* m_pTournamentTicketsTable = nullptr;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    IKtvPokerDBBalanceTable* m_pBalanceTable = nullptr;
    TKtvString<char> m_strQueueType;
    TKtvString<char> m_strQueueGame;
    int32_t m_nQueueMinPlayers = 0;
    // The number of count buttons both enabled and visible at the last refresh.
    int32_t m_nUsableCountButtons = 0;
};

} // namespace ktvpokerlib
