#pragma once
// The confirmation popup of a multiplier sit-and-go queue: buy-in, "up to" prize, starting stack, buy-in stepping
// within the game, a game-type selector, table count, cash or tickets; Play posts one confirmation per table.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/ui/buyin/CBuyInAllowanceGate.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class CListView;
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
class CZentrixBuyInPopupGameTypeSelectorDataProvider;
class IDailySpecialsPromotionProviderItem;
class IKtvCommonDBAppConfigTable;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerAppDB;
class IKtvPokerDBBalanceTable;
class IKtvPokerDBSNGQueuesTable;
class IKtvPokerDBTournamentTicketsTable;
class IKtvPokerTablesManager;
class IKtvPokerTokenData;
class IPromotionsHelperService;

class CZentrixBuyInPopup : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    enum ePopupLayoutType : int32_t { POPUP_LAYOUT_TABLE = 0, POPUP_LAYOUT_LOBBY = 1 };
    using Tags = std::vector<std::shared_ptr<CKtvVariant>>;

    static constexpr const char* SETTING_NUMBER_OF_TABLES = "jpSNGBuyInPopupNumberOfTables";
    static constexpr const char* APP_CONFIG_EXCLUDE_NON_DAILY = "zentrixExcludeNonDailySpecialsGamesOnPromoDays";
    static constexpr const char* BOOST_PROMOTION_ID = "zentboost";
    static constexpr const char* QUEUE_TYPE = "JPSNG";
    static constexpr int32_t TABLE_TYPE_MULTIPLIER = 3;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOW = 111266;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_RESULT_AT_TABLE = 111267;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_CONFIRMED = 111268;
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST = 110280;
    static constexpr int ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX = 111253;
    static constexpr int ZRM_KTVPOKERLIB_BALANCE_UPDATED = 108692;
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED = ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED;
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED = 109033;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED = 111243;
    static constexpr int ZRM_KTVPOKERLIB_TABLE_MODULE_READY = 109208;
    static constexpr int ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED = 109209;
    // Count buttons and boost elements looked up on one stage at most.
    static constexpr int MAX_INDEXED_CHILDREN = 64;

    // The popup's children on one stage; every pointer may be null (absent, or of another type).
    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::IDisplayObject* pButtonClose = nullptr;
        libzarn::IDisplayObject* pLogotype = nullptr;
        libzarn::IDisplayObject* pSelectPrevBuyIn = nullptr;
        libzarn::IDisplayObject* pSelectNextBuyIn = nullptr;
        libzarn::ITextField* pBuyInValueText = nullptr;
        libzarn::ITextField* pGameTypeText = nullptr;
        libzarn::ITextField* pPrizepoolValueText = nullptr;
        libzarn::ITextField* pBalanceValueText = nullptr;
        libzarn::IDisplayObject* pBalanceValueObject = nullptr;
        libzarn::IDisplayObject* pBalanceHiddenIndicator = nullptr;
        libzarn::ITextField* pTotalBuyInValueText = nullptr;
        libzarn::IDisplayObject* pTotalBuyInValueObject = nullptr;
        libzarn::ITextField* pTotalBuyInValueNativeText = nullptr;
        libzarn::IDisplayObject* pTotalBuyInValueNativeObject = nullptr;
        libzarn::ITextField* pStartingStackValueText = nullptr;
        libzarn::IDisplayObject* pPaymentMethodCashButton = nullptr;
        CCheckBox2* pPaymentMethodTicketButton = nullptr;
        libzarn::IDisplayObject* pButtonPlay = nullptr;
        libzarn::IDisplayObject* pPokerLobbyViewLayout = nullptr;
        libzarn::IDisplayObject* pBalanceLayout = nullptr;
        libzarn::IDisplayObject* pPaymentMethodSubLayout = nullptr;
        libzarn::IDisplayObject* pGameSelectionSubLayout = nullptr;
        libzarn::IDisplayObject* pMainMoveableArea = nullptr;
        std::vector<libzarn::IDisplayObject*> vecCountButtons;
        libzarn::CListView* pGameTypeSelector = nullptr;
        libzarn::IDisplayObject* pSelectedCountButton = nullptr;
        std::vector<libzarn::IDisplayObject*> vecBoostElements;
        bool bBound = false;
    };

    // The free table slots: how many tables may be open and how many count against that limit.
    struct STableSlots {
        int64_t nLimit = 0;
        int64_t nOpened = 0;
    };

    CZentrixBuyInPopup();
    ~CZentrixBuyInPopup() override;
    CZentrixBuyInPopup(const CZentrixBuyInPopup&) = delete;
    CZentrixBuyInPopup& operator=(const CZentrixBuyInPopup&) = delete;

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
    bool IsExcludingNonDailySpecialsGames() const { return m_bExcludeNonDailySpecialsGames; }

    // The largest prize of a queue: the buy-in times its largest multiplier (1000 for none), rounded half up. The
    // single-precision product of the helpers stands while it is exact (below 2^24); above, the product is taken
    // in 64 bits and saturates at the int64 range.
    static int64_t PrizepoolValue(int64_t nBuyIn, float fMaxMultiplier);
    // The free slots the tables manager reports, asking its specific limit at most once per count button (at least
    // once); without a manager every count button is free, and one table without count buttons.
    static STableSlots ReadTableSlots(IKtvPokerTablesManager* pManager, int nCountButtons);
    // The starting-stack text parts: none, one amount or a range (min, max).
    static std::vector<int64_t> StartingStackAmounts(int64_t nMin, int64_t nMax);
    // The position of the dearest record whose buy-in does not exceed the previous one (the last of equal
    // buy-ins), or 0 when all are dearer; the records are sorted by buy-in. -1 for none.
    static int ClosestBuyInPosition(const std::vector<int64_t>& vecSortedBuyIns, int64_t nPrevious);

protected:
    virtual void UpdateSelectedGameFilters();
    virtual void UpdateGameData();
    virtual void UpdateGameTypeUILayouts();
    virtual void UpdateGameSelectionButtons(uint64_t nTicketsCount);
    virtual void UpdateGamesCountSelectedButtoObject(libzarn::IDisplayObject* pButton);
    virtual void UpdateTotalBuyInFieldValue();
    virtual void UpdateBalanceFieldValue();
    virtual void SetMoveableAreaOffset(bool bWithAvatar);
    virtual void FilterZentrixIdsGameList(const Tags& vecGameTags, std::vector<int32_t>& vecIds);
    virtual void UpdateSubVariantElements(const CKtvPokerSNGQueueRecord& record);

private:
    void AssignObjects(libzarn::IStage* pStage);
    void LookUpChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    void ReadConfiguration(const CKtvVariant& configuration, CKtvObject* pDefinitions);
    void UpdateGameTypeSelector(int nOrientation, bool bRebuild, int32_t nSelection);
    void UpdateBoostElements();
    bool IsBoostShown();
    std::vector<int32_t> BuyInList();
    // The shown queue's tags without its sub-variant; all its tags when no sub-variant is configured (the record
    // then has none set apart).
    Tags OwnTags() const;
    void UpdateStepButtons();
    void UpdateStartingStack(const CKtvPokerSNGQueueRecord& record);
    void UpdatePayment();
    void ApplyProperties(const CKtvVariant* pMaps);
    bool ReadExcludeSwitch(const Tags& vecTags) const;
    int OnClick(libzarn::IDisplayObject* pTarget);
    int OnCountButtonClick(size_t nIndex);
    int OnGameTypeSelected(const CKtvVariant& data);
    int OnStep(bool bNext);
    int OnBroadcast(int nId, const CKtvVariant& data);
    int OnAllowanceMessage(int nId, const CKtvVariant& data);
    void Play();
    bool IsPlayAllowed(const STableSlots& slots);
    std::vector<CTournamentTicketDBTableRecord> ReadTickets() const;
    void ShowRealityCheckError();
    TKtvString<char> Localized(const char* pszLabel) const;
    TKtvString<char> Euro(int64_t nAmount) const;
    TKtvString<char> Credits(int64_t nAmount) const;

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    // A copy of the configuration entry (empty without one): nothing points into the definitions.
    CKtvVariant m_varConfiguration;
    int32_t m_nMinGameTypesToShowPager = 2;
    bool m_bAllowGameTypeChangeInLobby = false;
    bool m_bAllowBuyInChangeInLobby = false;
    uint32_t m_nQueueId = 0;
    int32_t m_nNumberOfTables = 0;
    bool m_bPayWithCash = true;
    ePopupLayoutType m_eLayoutType = POPUP_LAYOUT_TABLE;
    bool m_bShowBalance = true;
    bool m_bBalanceRevealed = false;
    bool m_bExcludeNonDailySpecialsGames = false;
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
    // Keeps the tables below alive while the popup uses them.
    std::shared_ptr<IKtvPokerAppDB> m_spAppDB;
    IKtvPokerDBSNGQueuesTable* m_pSNGQueuesTable = nullptr;
    IKtvCommonDBUserSettingsTable* m_pUserSettingsTable = nullptr;
    IKtvPokerDBTournamentTicketsTable* m_pTournamentTicketsTable = nullptr;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    IKtvPokerDBBalanceTable* m_pBalanceTable = nullptr;
    IKtvCommonDBAppConfigTable* m_pAppConfigTable = nullptr;
    CBuyInAllowanceGate m_allowance;
    std::shared_ptr<CZentrixBuyInPopupGameTypeSelectorDataProvider> m_spGameTypeSelectorProvider;
    bool m_bBoostPromoActive = false;
    IPromotionsHelperService* m_pPromotionsHelperService = nullptr;
    IDailySpecialsPromotionProviderItem* m_pDailySpecialsItem = nullptr;
    // Copies of the configured property lists and of the selected filter (null flags: none).
    CKtvVariant m_varSubVariantDefaultProperties;
    bool m_bHasSubVariantDefaultProperties = false;
    CKtvVariant m_varSelectedGameFilter;
    bool m_bHasSelectedGameFilter = false;
    Tags m_vecSelectedGameFilterTags;
};

} // namespace ktvpokerlib
