#pragma once
// The registration for a multi-table tournament: times, buy-in and rake, balance, payment with money or tickets,
// several entries and a password; one "addPlayer" per confirmation, the server's error shown in the popup.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/ui/buyin/CBuyInAllowanceGate.h"
#include "pokerlib/db/tables/tournaments/CTournamentTicketDBTableRecord.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CAssetsManager;
class CEventListener;
class CImage;
class CLangLocalizer;
class IDisplayObject;
class IEditBox;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;
class CCheckBox2;
class CKtvComboBoxHelper;
class CKtvPokerCurrencyFormatter;
class CKtvPokerMttBuyInPopupTicketsListDataProvider;
class CPopupAvatarSelector;
class CSlider;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerAppDB;
class IKtvPokerDBBalanceTable;
class IKtvPokerDBTournamentTicketsTable;
class IKtvPokerDBTournamentsDataTable;
class IKtvPokerTokenData;

class CKtvPokerMttBuyInPopup : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    static constexpr int ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW = 111274;
    static constexpr int ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_RESULT = 111275;
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST = 110280;
    static constexpr int ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX = 111253;
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED = ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED;
    static constexpr int ZRM_EN_CHANGE = 768;
    static constexpr int ZRM_EN_ENTER = 2307;
    static constexpr int ZRM_ITEM_SELECTED_CLICKED = 4098;
    // Posted by the slider's listener to the slider with the value it saw; handled on the message thread.
    static constexpr int ZRM_KTVPOKERLIB_MTT_BUYIN_SLIDER_MOVED = 119120;
    static constexpr int TIMER_INTERVAL_MS = 500;
    static constexpr int32_t MIN_PASSWORD_LENGTH = 4;
    // Shortest logo address handed to the loader.
    static constexpr size_t MIN_LOGO_URL_LENGTH = 13;
    // Bits of the funding flags.
    static constexpr int32_t FUNDING_REAL = 1;
    static constexpr int32_t FUNDING_TICKET = 2;

    // The popup's children on one stage; every pointer may be null (absent, or of another type).
    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::IDisplayObject* pOuterTouchArea = nullptr;
        libzarn::IDisplayObject* pButtonClose = nullptr;
        libzarn::CImage* pImageMttLogo = nullptr;
        libzarn::ITextField* pTextTournamentName = nullptr;
        libzarn::IDisplayObject* pTimeStartsContainer = nullptr;
        libzarn::ITextField* pTextTimeStarts = nullptr;
        libzarn::IDisplayObject* pTimeRunningContainer = nullptr;
        libzarn::ITextField* pTextTimeRunning = nullptr;
        libzarn::IDisplayObject* pTimeLateRegEndsContainer = nullptr;
        libzarn::ITextField* pTextTimeLateRegEnds = nullptr;
        libzarn::IDisplayObject* pTextRegistrationClosed = nullptr;
        libzarn::ITextField* pTextGameTypeValue = nullptr;
        libzarn::IDisplayObject* pCashBalanceContainer = nullptr;
        libzarn::IDisplayObject* pTextCashBalanceObject = nullptr;
        libzarn::ITextField* pTextCashBalanceValue = nullptr;
        libzarn::IDisplayObject* pBalanceHiddenIndicator = nullptr;
        libzarn::IDisplayObject* pBuyInInfoContainer = nullptr;
        libzarn::ITextField* pTextBuyInInfo = nullptr;
        libzarn::IDisplayObject* pBuyInWithRakeInfoContainer = nullptr;
        libzarn::ITextField* pTextBuyInWithRakeInfo = nullptr;
        libzarn::IDisplayObject* pNoTicketsInfoContainer = nullptr;
        libzarn::IDisplayObject* pTicketSelectionContainer = nullptr;
        libzarn::IDisplayObject* pTicketSelector = nullptr;
        libzarn::IDisplayObject* pPaymentMethodSubLayout = nullptr;
        libzarn::IDisplayObject* pPaymentMethodCashButton = nullptr;
        CCheckBox2* pPaymentMethodTicketButton = nullptr;
        libzarn::IDisplayObject* pTextErrorMessageObject = nullptr;
        libzarn::ITextField* pTextErrorMessage = nullptr;
        libzarn::IDisplayObject* pPasswordContainer = nullptr;
        libzarn::IDisplayObject* pPasswordInputObject = nullptr;
        libzarn::IEditBox* pPasswordInput = nullptr;
        libzarn::IDisplayObject* pSliderContainer = nullptr;
        libzarn::IDisplayObject* pTextMinCounterValueObject = nullptr;
        libzarn::ITextField* pTextMinCounterValue = nullptr;
        libzarn::IDisplayObject* pTextMaxCounterValueObject = nullptr;
        libzarn::ITextField* pTextMaxCounterValue = nullptr;
        CSlider* pSlider = nullptr;
        std::shared_ptr<libzarn::CEventListener> spSliderListener;
        libzarn::IDisplayObject* pValueContainer = nullptr;
        libzarn::ITextField* pInputValueText = nullptr;
        libzarn::IDisplayObject* pButtonBuyIn = nullptr;
        libzarn::IDisplayObject* pButtonDeposit = nullptr;
        libzarn::IDisplayObject* pContainerPhaseInfo = nullptr;
        libzarn::ITextField* pTextPhaseInfo = nullptr;
        bool bBound = false;
    };

    CKtvPokerMttBuyInPopup();
    ~CKtvPokerMttBuyInPopup() override;
    CKtvPokerMttBuyInPopup(const CKtvPokerMttBuyInPopup&) = delete;
    CKtvPokerMttBuyInPopup& operator=(const CKtvPokerMttBuyInPopup&) = delete;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Only closing acts; the popup opens through Open.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    // The preferred ticket (0: none) is shown when the player holds it. Nothing before Create, for id 0 or while
    // open.
    virtual void Open(uint64_t nTournamentId, uint64_t nTicketId);
    // The ids of a 111274 payload: the tournament id itself, or a map with "gameId" and optionally "ticketId";
    // false when it names no tournament.
    static bool ReadShowRequest(const CKtvVariant& data, uint64_t& nTournamentIdOut, uint64_t& nTicketIdOut);
    // The ticket ids of one registration: the selected ticket (the first when none is) and then the others in list
    // order, exactly as many as the entries; empty when the list holds fewer tickets.
    static std::vector<uint64_t> PickTicketIds(const std::vector<CTournamentTicketDBTableRecord>& vecTickets,
                                               uint64_t nSelectedTicketId, int32_t nEntries);

    uint64_t GetTournamentId() const { return m_nTournamentId; }
    uint64_t GetSelectedTicketId() const { return m_nSelectedTicketId; }
    bool IsPayingWithCash() const { return m_bPayWithCash; }
    bool IsRequestPending() const { return m_bRequestPending; }
    bool IsTimerRunning() const { return m_bTimerRunning; }
    bool IsLogoLoading() const { return m_bLogoLoading; }
    int32_t GetEntriesCount() const { return m_nEntriesCount; }
    int32_t GetFundingFlags() const { return m_nFundingFlags; }
    int64_t GetComplianceRequestId() const { return m_allowance.GetRequestId(); }
    const TKtvString<char>& GetLogoTextureId() const { return m_strLogoTextureId; }
    // The tickets offered, copied under the provider's lock.
    std::vector<CTournamentTicketDBTableRecord> GetTickets() const;

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void GetTournamentCachedData();
    virtual void InitializePopupData();
    virtual void UpdateTicketsList();
    virtual void SetupSliderRange(int64_t nValue);
    virtual void UpdatePopupValues();
    virtual void UpdateBalanceFieldValue();
    virtual void UpdateValuesByTimer();
    virtual void UpdateBuyInButtonsEnabledState();
    virtual void OnSliderChange(int64_t nValue);
    virtual void ProceedWithBuyIn();
    virtual void UpdateTournamentImage();
    virtual bool SetupTournamentSpecificTexture();
    virtual void SetupPhaseInfoText();

private:
    void LookUpChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    int OnStageTargetMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data);
    int OnClick(libzarn::IDisplayObject* pTarget);
    int OnBroadcast(int nId, const CKtvVariant& data);
    int OnAllowanceMessage(int nId, const CKtvVariant& data);
    void OnTicketSelected(const CKtvVariant& data);
    void OnServerAnswer(bool bAccepted, const CKtvVariant& data);
    void OnLogoLoadEnded();
    // Every condition of a registration but the click itself; may start the one allowance request of the opening.
    bool IsBuyInPossible();
    bool IsRegistrationClosed() const;
    void ReadEntryAllowed();
    bool IsOwnTournament(const CKtvVariant& data) const;
    const TKtvString<char>& TimeText(int64_t nSeconds);
    void StartTimer();
    void StopTimers();
    void ShowRealityCheckError();
    void ClearLogo();
    bool HasRecord() const;
    TKtvString<char> PasswordText() const;
    TKtvString<char> Localized(const char* pszLabel) const;
    TKtvString<char> Money(int64_t nAmount, int nFormat) const;

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    uint64_t m_nTournamentId = 0;
    uint64_t m_nSelectedTicketId = 0;
    CKtvVariant m_varTournamentData;
    // The record's "entryAllowed", read once each time the record is read (none when it has none).
    std::optional<bool> m_optEntryAllowed;
    CKtvVariant::VariantVector m_vecTournamentTags;
    int32_t m_nFundingFlags = 0;
    bool m_bPasswordRequired = false;
    int32_t m_nMaxEntries = 1;
    int64_t m_nBuyIn = 0;
    bool m_bPayWithCash = true;
    bool m_bShowBalance = true;
    bool m_bBalanceRevealed = false;
    uint64_t m_nStartTime = 0;
    uint64_t m_nRegistrationClosesTime = 0;
    int32_t m_nEntriesCount = 1;
    std::vector<CTournamentTicketDBTableRecord> m_vecTickets;
    int32_t m_nMinPasswordLength = MIN_PASSWORD_LENGTH;
    bool m_bLogoLoading = false;
    TKtvString<char> m_strLogoTextureId;
    std::shared_ptr<CKtvPokerMttBuyInPopupTicketsListDataProvider> m_spTicketsProvider;
    TKtvString<char> m_strLangIdPhaseInfoWithDate;
    TKtvString<char> m_strLangIdPhaseInfoNoDate;
    int64_t m_nTimeZoneOffset = 0;
    TKtvStageRecords<__SDisplayObjectsSet__> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;
    std::shared_ptr<CPopupAvatarSelector> m_pAvatarSelector;
    std::unique_ptr<CKtvComboBoxHelper> m_pTicketsComboBox;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_pCurrencyFormatter;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
    // Keeps the tables below alive while the popup uses them.
    std::shared_ptr<IKtvPokerAppDB> m_spAppDB;
    IKtvPokerDBTournamentsDataTable* m_pTournamentsDataTable = nullptr;
    IKtvCommonDBUserSettingsTable* m_pUserSettingsTable = nullptr;
    IKtvPokerDBTournamentTicketsTable* m_pTournamentTicketsTable = nullptr;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    IKtvPokerDBBalanceTable* m_pBalanceTable = nullptr;
    libzarn::CAssetsManager* m_pSharedAssetsManager = nullptr;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_pLogoLoader;
    CBuyInAllowanceGate m_allowance;
    TKtvString<char> m_strSavedPassword;
    // An "addPlayer" of this opening is out: the buy-in controls stay disabled until its answer.
    bool m_bRequestPending = false;
    bool m_bTimerRunning = false;
    int64_t m_nLastTimeTextSeconds = -1;
    TKtvString<char> m_strLastTimeText;
};

} // namespace ktvpokerlib
