#pragma once
// The player's loyalty programme in the content area (lobby child view 6): points, next reset, the levels' widgets,
// the current and next level's prizes, the level points explanation, bonus points, opt-in and exclusion; reads the
// loyalty table (never asks the server itself) and follows its announcements. Message thread, under the stage lock.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "client/lobby/container/ILobbySDIContainerChildView.h"
#include "client/lobby/playerProfile/loyalty/CLoyaltyFrLevels.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class CTween;
class IJuggler;
class CImage;
class CLangLocalizer;
class IProgressBar;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
class CKtvPokerLoyaltyWidgetCtrl;
class IKtvPokerDBBalanceTable;
class IKtvPokerDBLoyaltyFrTable;
class IPromotionsHelperService;
} // namespace ktvpokerlib

class CLobbyPlayerProfileLoyaltyFrView : public ILobbySDIContainerChildView {
public:
    static constexpr int VIEW_TYPE = 6;
    static constexpr int GM_KTVPOKER_PROFILE_LOYALTY_FR_VIEW_SHOWN = 210230;
    static constexpr int GM_KTVPOKER_PROFILE_LOYALTY_FR_VIEW_HIDDEN = 210231;
    static constexpr int GM_KTVPOKER_PROFILE_LOYALTY_FR_VIEW_SHOWN_NOTIFY = 210286;
    static constexpr int GM_KTVPOKER_PROFILE_LOYALTY_FR_VIEW_HIDDEN_NOTIFY = 210287;
    static constexpr int GM_KTVPOKER_LOYALTY_VIEW_EVENT = 210309;
    static constexpr int GM_KTVPOKER_LOYALTY_STEP_PRIZE = 210270;
    static constexpr int ZRM_KTVPOKERLIB_LOBBY_SHOW_STAGES_2 = 110210;
    static constexpr int ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_SHOW = 110274;
    static constexpr int ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED = 108693;
    static constexpr int ZRM_KTVPOKERLIB_LOYALTY_UPDATED = 108726;
    static constexpr int ZRM_KTVPOKERLIB_DYNAMIC_PROMO_ACTIVATION_CHANGED = 111287;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr const char* PROMOTION_CATEGORY = "newloyalty";

    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        libzarn::IDisplayObject* pMainView = nullptr;
        libzarn::IDisplayObject* pExclusionText = nullptr;
        libzarn::IDisplayObject* pOptInContainer = nullptr;
        libzarn::IDisplayObject* pOptInButton = nullptr;
        libzarn::IDisplayObject* pInfoButton = nullptr;
        libzarn::IDisplayObject* pCloseButton = nullptr;
        libzarn::ITextField* pHeader = nullptr;
        libzarn::ITextField* pHeaderNonMonetary = nullptr;
        libzarn::ITextField* pLevelPointsExplanation = nullptr;
        libzarn::ITextField* pTotalPoints = nullptr;
        libzarn::ITextField* pNextReset = nullptr;
        libzarn::IDisplayObject* pPrizeDescBalloon = nullptr;
        libzarn::IDisplayObject* pInfoPopup = nullptr;
        libzarn::ITextField* pInfoPopupText = nullptr;
        std::vector<libzarn::IDisplayObject*> vecStepContainers;
        libzarn::IDisplayObject* pMonetaryBottom = nullptr;
        libzarn::ITextField* pCurrentLevelWithName = nullptr;
        libzarn::ITextField* pCurrentLevelPrizes = nullptr;
        libzarn::ITextField* pNextLevelLabel = nullptr;
        libzarn::ITextField* pNextLevelPrizes = nullptr;
        libzarn::IDisplayObject* pReadMoreLink = nullptr;
        libzarn::ITextField* pBonusPoints = nullptr;
        libzarn::IDisplayObject* pBonusShopButton = nullptr;
        libzarn::IDisplayObject* pStepPrizeBalloon = nullptr;
        libzarn::IDisplayObject* pBalloonArrow = nullptr;
        std::vector<libzarn::IDisplayObject*> vecBalloonRows;
        std::vector<libzarn::ITextField*> vecBalloonTexts;
        float fPopupAlpha = 1.0f;
        // The scala.
        libzarn::IDisplayObject* pScalaContainer = nullptr;
        libzarn::IDisplayObject* pExpandedData = nullptr;
        libzarn::ITextField* pMinLevelPoints = nullptr;
        libzarn::ITextField* pMaxLevelPoints = nullptr;
        libzarn::IDisplayObject* pCurrentPosIndicator = nullptr;
        libzarn::IDisplayObject* pCurrentLevelPointsContainer = nullptr;
        libzarn::ITextField* pCurrentLevelPoints = nullptr;
        libzarn::ITextField* pCurrentLevelPointsLabel = nullptr;
        std::vector<libzarn::IDisplayObject*> vecLevelDelimiters;
        std::vector<libzarn::IDisplayObject*> vecLevelProgressBars;
        std::vector<libzarn::IDisplayObject*> vecCollapsedIndicators;
        std::vector<libzarn::IProgressBar*> vecCollapsedProgress;
        std::vector<libzarn::IDisplayObject*> vecStepBackgrounds;
        std::vector<libzarn::IProgressBar*> vecStepProgress;
        std::vector<libzarn::CImage*> vecStepImages;
        std::vector<libzarn::IDisplayObject*> vecStepCompleted;
    };
    // A geometry table: (step count, relative value) pairs in ascending order of count.
    using GeometryTable = std::vector<std::pair<int32_t, float>>;

    CLobbyPlayerProfileLoyaltyFrView();
    ~CLobbyPlayerProfileLoyaltyFrView() override;
    CLobbyPlayerProfileLoyaltyFrView(const CLobbyPlayerProfileLoyaltyFrView&) = delete;
    CLobbyPlayerProfileLoyaltyFrView& operator=(const CLobbyPlayerProfileLoyaltyFrView&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void SetCreationParams(const CKtvVariant& params) override { m_varCreationParams.CopyFrom(params); }
    void SetShowParams(const CKtvVariant& params) override { m_varShowParams.CopyFrom(params); }
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateLoyaltyData();
    virtual void UpdatePageUI();
    virtual void ShowStepPrizeBalloon(int32_t nStepIndex);
    virtual void UpdateBonusPointsDataAndUI();
    virtual void ShowPageInfoPopup(bool bShow);
    virtual void UpdateLoyaltyDynamicExclusionStatus();
    // The scala.
    virtual void SetupExpandedLevelData(int32_t nLevel);
    virtual void PositionExpandedDataContainer(int32_t nLevel);
    virtual void SetLevelPointsText(libzarn::ITextField* pField, int32_t nPoints);
    virtual void UpdateOverlappedItemContainer(int32_t nLevel);
    virtual void ResetScalaToDefaultState(int nOrientation);
    virtual int32_t GetRealStepPrizesCountForLevel(int32_t nLevel) const;
    // The level switch's steps, each with the parameter its tween was given.
    virtual void OnScalaCloseTweenCompleted(const CKtvVariant& param);
    virtual void OnScalaOpenTweenCompleted(const CKtvVariant& param);
    virtual void OnExpandedLevelDataTweenCompleted(const CKtvVariant& param);
    virtual float GetOpenedLevelScalaWidthValue(int32_t nSteps, int32_t nLevel, int nOrientation) const;
    virtual float GetClosedLevelScalaWidthValue(int32_t nSteps, int32_t nLevel, int nOrientation) const;
    virtual float GetClosedLevelItemMarginLeft(int32_t nSteps, int32_t nLevel, int nOrientation) const;
    virtual float GetExpandedDataMarginLeftPerLevel(int32_t nSteps, int32_t nLevel, int nOrientation) const;
    virtual float GetExpandedDataContainerWidth(int32_t nSteps, int32_t nLevel, int nOrientation) const;
    // Appends a tag's value to a table: a number applies to every count, a list holds [count, value] pairs (the
    // first element of another shape ends it).
    static void ReadSpecificConfigValueFromObjectTag(const CKtvVariant* pValue, GeometryTable& table);
    // The value of the largest count not above k; 0 for an empty table or k below the first count.
    static float LookUp(const GeometryTable& table, int32_t nCount);

    // The texts of the level points explanation and of the prizes for data and a level count, as the page writes
    // them (empty where the data gives none).
    struct SLevelTexts {
        TKtvString<char> strExplanation;
        TKtvString<char> strCurrentPrizes;
        TKtvString<char> strNextPrizes;
    };
    SLevelTexts ComposeLevelTexts(const CKtvVariant& data) const;
    SLevelTexts ComposeLevelTexts(const CKtvVariant& data, const loyaltyfr::CLoyaltyFrLevels& d) const;
    // The multiplier's prize line of a value in tenths: "2.5" for 25, "3" for 30.
    TKtvString<char> MultiplierText(int32_t nTenths) const;
    // "<label> <month> <day>" of a reset time in seconds (UTC); empty when the time cannot be broken down.
    TKtvString<char> NextResetText(int64_t llResets) const;

    // Read-outs for tests.
    const CKtvVariant& GetLoyaltyData() const { return m_varLoyaltyData; }
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pDisplayObjects; }
    int32_t GetOpenedLevelIndex() const { return m_iOpenedLevelIndex; }
    bool IsMonetaryMarket() const { return m_bMonetaryMarket; }
    bool IsOptInAvailable() const { return m_bOptInAvailable; }
    bool IsExcludedFromPromotions() const { return m_bExcludedFromPromotions; }
    bool IsLoyaltyDisabled() const { return m_bLoyaltyDisabled; }
    size_t GetLevelWidgetsCount() const { return m_vecLevelItemWidgets.size(); }
    bool IsLevelSwitchInProgress() const { return m_bLevelSwitchInProgress; }

private:
    void ReadConfiguration(const CKtvVariant& configuration);
    void FindScalaObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set) const;
    void ReadScalaGeometry(const __SDisplayObjectsSet__& set, int nOrientation);
    void UpdateScalaLevel(int32_t i, int64_t llPrevious, float fClosedWidth, int nOrientation);
    void PlaceCurrentPosition(int32_t nLevel, int64_t llStart, int64_t llEnd, float fWidth, int nOrientation);
    float LevelItemWidth(int32_t nLevel) const;
    // The orientation of the running refresh (read once for it), else the device's.
    int OrientationNow() const;
    void PlaceStepPrizeBalloon(int32_t nLastStep, int32_t nShown);
    libzarn::IJuggler* SwitchJuggler() const;
    std::shared_ptr<libzarn::CTween> MakeSwitchTween(libzarn::IDisplayObject* pObject, int32_t nTime,
                                                     const char* pszEasing) const;
    std::function<void(const CKtvVariant&)> SwitchCallback(void (CLobbyPlayerProfileLoyaltyFrView::*pfnStep)(const CKtvVariant&));
    void AddSegmentTweens(int32_t nNew, float fClosedNew, float fClosedOld, float fMarginNew, float fMarginOld);
    // Finishes a running switch at once (a hide, an orientation change); its later completions do nothing.
    void FinishLevelSwitch();
    void DropStageLayoutListener();
    float Adjusted(const std::array<GeometryTable, 2>& tables, int32_t nSteps, int32_t nLevel, int nOrientation) const;
    void FindObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set) const;
    void MakeLevelWidgets(libzarn::IStage* pStage);
    void PrepareWidgets(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage);
    int OnSenderMessage(libzarn::IDisplayObject* pSender, int nMessageId);
    void OnActivationChanged();
    void OnOptInClicked();
    // The level switch: true when the click opened a level.
    bool OnLevelItemClicked(const CKtvVariant& payload);
    int OfferToWidgets(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    static libzarn::IDevice::eDeviceOrientation DeviceOrientationOrLandscape();
    TKtvString<char> Text(const char* pszKey) const;
    TKtvString<char> LevelName(int32_t nLevel) const;
    TKtvString<char> Points(int64_t llPoints) const;
    void Post(int nMessageId) const;
    // The page's texts for the data as it is now, composed again only after the data, the language or the market
    // changed (a refresh with the same answer writes the same strings without formatting them anew).
    struct SComposedTexts {
        bool bValid = false;
        bool bMonetary = false;
        bool bYearly = false;
        SLevelTexts level;
        TKtvString<char> strTotal;
        TKtvString<char> strNextReset;
        TKtvString<char> strCurrentLevelWithName;
        bool bBonusValid = false;
        int64_t llBonusPoints = 0;
        TKtvString<char> strBonusPoints;
    };
    const SComposedTexts& ComposedTexts();
    void ForgetComposedTexts() { m_composed = SComposedTexts(); }

    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strObjectsIdPrefix;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varShowParams;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strPageContainerDefPrefix;
    int32_t m_iCurrentLevel = 0;
    bool m_bMonetaryMarket = true;
    // Written by the switch's last step on the render thread (under the stage lock) and read by tests.
    std::atomic<int32_t> m_iOpenedLevelIndex{-1};
    std::atomic<bool> m_bLevelSwitchInProgress{false};
    bool m_bHoverMode = true;
    bool m_bStepPrizeBalloonWasVisible = false;
    int32_t m_iShownStepPrizeIndex = -1;
    std::array<int32_t, 2> m_iMinStepPrizesForSinglePopup{4, 4};
    CKtvVariant m_varLoyaltyData;
    // The levels of m_varLoyaltyData (pointing into it), made again whenever it changes.
    loyaltyfr::CLoyaltyFrLevels m_levels;
    bool m_bUseLoyalty2026 = false;
    std::vector<std::unique_ptr<ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl>> m_vecLevelItemWidgets;
    std::unique_ptr<ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl> m_pCurrentLevelWidget;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pDisplayObjects = nullptr;
    int32_t m_iFadeOutTime = 200;
    int32_t m_iFadeInTime = 200;
    int32_t m_iSwitchTime = 500;
    ktvpokerlib::IKtvPokerDBLoyaltyFrTable* m_pLoyaltyTable = nullptr;
    ktvpokerlib::IKtvPokerDBBalanceTable* m_pBalanceTable = nullptr;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_pCurrencyFormatter;
    ktvpokerlib::IPromotionsHelperService* m_pPromotionsHelper = nullptr;
    bool m_bExcludedFromPromotions = false;
    bool m_bLoyaltyDisabled = false;
    bool m_bOptInAvailable = false;
    bool m_bShowYearlyXpProgress = false;
    bool m_bInfoPopupWasVisible = false;
    std::array<GeometryTable, 2> m_vecClosedScalaWidths;
    std::array<GeometryTable, 2> m_vecClosedLevelItemMarginsLeft;
    std::array<GeometryTable, 2> m_vecOpenedScalaWidths;
    std::array<GeometryTable, 2> m_vecExpandedDataMarginsLeft;
    std::array<GeometryTable, 2> m_vecExpandedDataWidths;
    std::array<float, 2> m_fCurrentPosIndicatorBaseMargin{0.0f, 0.0f};
    std::vector<uint32_t> m_vecLevelColorCodes;
    std::shared_ptr<libzarn::CEventListener> m_spStageLayoutListener;
    std::shared_ptr<libzarn::CTween> m_spScalaCloseTween;
    std::shared_ptr<libzarn::CTween> m_spScalaOpenTween;
    std::shared_ptr<libzarn::CTween> m_spExpandedDataTween;
    std::vector<std::shared_ptr<libzarn::CTween>> m_vecScalaTweens;
    std::shared_ptr<libzarn::CTween> m_spStepPrizeBalloonTween;
    std::atomic<uint64_t> m_uSwitchGeneration{0};
    SComposedTexts m_composed;
    // What a refresh's level pass reads once for every level: the orientation (-1 outside a pass), the opened
    // level and its closed segment width and closed item margin.
    struct SLevelPass {
        int nOrientation = -1;
        int32_t nOpened = -1;
        float fClosedWidth = 0.0f;
        float fClosedMargin = 0.0f;
    };
    SLevelPass m_pass;
    ktvpokerlib::CKtvLifeToken m_life;
};
