#pragma once
// Child view 14: the player's active playthrough bonus (reward, steps strip, finished and remaining sums, expiry),
// the names of the coming ones and the loyalty infos, asked afresh from the server on every show; the cancel button
// asks for confirmation, then posts the cancellation to the bonus service and shows an error box when it fails.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "client/lobby/container/ILobbySDIContainerChildView.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBPlaythroughBonusTable.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvHttpListener2;
class CKtvObject;
class CPlaythroughBonusViewPageListDataProvider;
namespace libzarn {
class CButton;
class CEventListener;
class CLangLocalizer;
class CPagerStrip;
class CTextField;
class IEvent;
} // namespace libzarn
namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
class IKtvCommonDBAppConfigTable;
class IKtvPokerTokenData;
} // namespace ktvpokerlib

class CPlaythroughBonusViewPage : public ILobbySDIContainerChildView {
public:
    static constexpr int32_t VIEW_TYPE = 14;
    static constexpr int GM_KTVPOKER_PLAYTHROUGH_BONUS_VIEW_PAGE_SHOWN = 210254;
    static constexpr int GM_KTVPOKER_PLAYTHROUGH_BONUS_VIEW_PAGE_HIDDEN = 210255;
    // The close button; the container's "messagesToClose" of this view returns to the last view.
    static constexpr int GM_KTVPOKER_PLAYTHROUGH_BONUS_EVENT = 210313;
    // The longest part of a server's error code that reaches the client log.
    static constexpr size_t LOGGED_ERROR_CODE_CAP = 200;
    using Bonus = ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::SBonusRecord;

    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        libzarn::IDisplayObject* pRoot = nullptr;
        libzarn::IDisplayObject* pButtonClose = nullptr;
        libzarn::IDisplayObject* pContainerActiveBonus = nullptr;
        libzarn::IDisplayObject* pContainerNoActiveBonus = nullptr;
        libzarn::IDisplayObject* pContainerUpcomingBonuses = nullptr;
        libzarn::IDisplayObject* pTextInfoChallenges = nullptr;
        libzarn::IDisplayObject* pTextInfoLoyalty = nullptr;
        libzarn::CTextField* pTextExpires = nullptr;
        libzarn::CTextField* pTextTotalReward = nullptr;
        libzarn::CTextField* pTextTotalSteps = nullptr;
        libzarn::CTextField* pTextFinishedSteps = nullptr;
        libzarn::CTextField* pTextRewardUnlockedAvailable = nullptr;
        libzarn::CButton* pButtonCancelBonus = nullptr;
        std::vector<libzarn::CTextField*> vecTextUpcomingBonus;
        libzarn::CPagerStrip* pStepsList = nullptr;
        libzarn::IDisplayObject* pTextInfoChallenges2 = nullptr;
        libzarn::IDisplayObject* pTextInfoLoyalty2 = nullptr;
    };
    // What the callbacks of the box and of the transfer reach: the page while it lives, under its stage's lock.
    struct SLifeline {
        std::mutex mutex;
        CPlaythroughBonusViewPage* pPage = nullptr;
        std::weak_ptr<libzarn::IStage> wpStage;
    };

    CPlaythroughBonusViewPage();
    ~CPlaythroughBonusViewPage() override;
    CPlaythroughBonusViewPage(const CPlaythroughBonusViewPage&) = delete;
    CPlaythroughBonusViewPage& operator=(const CPlaythroughBonusViewPage&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void SetCreationParams(const CKtvVariant& params) override { m_varCreationParams = CKtvVariant().CopyFrom(params); }
    void SetShowParams(const CKtvVariant& params) override { m_varShowParams = CKtvVariant().CopyFrom(params); }
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void UpdateBonusRecord();
    virtual void UpdatePageUI();
    virtual void UpdateLanguage(bool bForce);
    virtual void SubscribeToStageLayoutRecalculatedEvent(libzarn::IStage* pStage);
    virtual void OnStageLayoutRecalculatedEvent(libzarn::IEvent* pEvent);
    virtual int FindCenterItemIndex();
    virtual void OnCancelBonusMessageBoxConfirmation(int nResult, const CKtvVariant& userParam);
    virtual void OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpCode);
    virtual void OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode, int nHttpCode);
    virtual void ShowErrorMessageBox();

    // Read under the stage lock.
    libzarn::IStage* GetStage() const { return m_pStage; }
    const Bonus& GetActiveBonus() const { return m_activeBonus; }
    const std::vector<Bonus>& GetUpcomingBonuses() const { return m_vecUpcomingBonuses; }
    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    int32_t GetHoursLimit() const { return m_nHoursLimit; }
    int32_t GetDaysLimit() const { return m_nDaysLimit; }
    bool IsCancelAllowed() const { return m_bCancelAllowed; }
    uint32_t GetCancellingBonusId() const { return m_uCancellingBonusId; }
    int32_t GetCenterIndex() const { return m_nCenterIndex; }
    const std::shared_ptr<CPlaythroughBonusViewPageListDataProvider>& GetProvider() const { return m_spProvider; }
    // Answers (or transfer failures) of cancel requests handled so far, each counted once its handling is done.
    uint32_t GetCancelAnswersHandled() const { return m_uCancelAnswers.load(); }
    // The expiry text of the active bonus at that time (seconds since 1970, UTC).
    TKtvString<char> FormatExpiry(uint64_t ullExpiry, int64_t llNow) const;
    // A server text as a log argument: control bytes written as \xNN, at most LOGGED_ERROR_CODE_CAP bytes kept.
    static TKtvString<char> LoggableText(const TKtvString<char>& strText);

private:
    void ApplyLimits(int64_t llDays, int64_t llHours);
    void ReadAppConfigLimits();
    void UpdateCancelAllowed();
    void UpdateUpcomingTexts();
    void UpdateSums();
    void UpdateVisibility();
    void SetCancelButtonEnabled(bool bEnabled);
    void DropLayoutListener();
    void ClearBonuses();
    void AttachProvider(bool bAttach);
    void OnCancelFailed();
    bool StartCancelRequest();
    void PostBox(const TKtvString<char>& strText, unsigned int uButtons, const CKtvVariant& resultFunc);
    TKtvString<char> Localised(const char* pszLabel) const;

    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strObjectIdPrefix;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varShowParams;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strLayoutPrefix;
    TKtvString<char> m_strLangIdExpiresOn;
    TKtvString<char> m_strLangIdExpiresIn;
    TKtvString<char> m_strLangIdLessDays;
    TKtvString<char> m_strLangIdLessHours;
    TKtvString<char> m_strLangIdMonthPrefix;
    TKtvString<char> m_strLangIdStepsCompleted;
    TKtvString<char> m_strLangIdUnlocked;
    TKtvString<char> m_strLangIdRemaining;
    TKtvString<char> m_strExpiresOn;
    TKtvString<char> m_strExpiresIn;
    TKtvString<char> m_strLessDays;
    TKtvString<char> m_strLessHours;
    TKtvString<char> m_astrMonths[12];
    TKtvString<char> m_strStepsCompleted;
    TKtvString<char> m_strUnlocked;
    TKtvString<char> m_strRemaining;
    TKtvString<char> m_strLoadedLanguage;
    int32_t m_nHoursLimit = 48;
    int32_t m_nDaysLimit = 30;
    uint32_t m_uCancellingBonusId = 0;
    // The confirmation box is up: a redraw meanwhile keeps the cancel button disabled.
    bool m_bConfirming = false;
    CKtvVariant m_varCancelExclusion;
    bool m_bHasCancelExclusion = false;
    bool m_bCancelAllowed = true;
    Bonus m_activeBonus;
    std::vector<Bonus> m_vecUpcomingBonuses;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    ktvpokerlib::IKtvPokerDBPlaythroughBonusTable* m_pBonusTable = nullptr;
    ktvpokerlib::IKtvPokerTokenData* m_pTokenData = nullptr;
    ktvpokerlib::IKtvCommonDBAppConfigTable* m_pAppConfig = nullptr;
    std::shared_ptr<CPlaythroughBonusViewPageListDataProvider> m_spProvider;
    std::shared_ptr<libzarn::CEventListener> m_spLayoutListener;
    // A listener that dropped itself inside its dispatch, let go on the message thread afterwards.
    std::shared_ptr<libzarn::CEventListener> m_spRetiredLayoutListener;
    int32_t m_nCenterIndex = -1;
    // The borrowed listener of the cancel request, kept until its answer ran (the pool lends only what nobody holds).
    std::shared_ptr<CKtvHttpListener2> m_spCancelListener;
    std::shared_ptr<SLifeline> m_spLifeline;
    std::atomic<uint32_t> m_uCancelAnswers{0};
};
