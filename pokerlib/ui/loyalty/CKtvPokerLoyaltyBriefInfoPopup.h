#pragma once
// The table's loyalty overview: current and next level widgets, the points bar with its indicator, the current
// level's step prizes, what is missing to the next goal, bonus points and the active playthrough bonus; a reduced
// layout with the Game Lab button in non-monetary markets. Closed by its buttons or the one-touch close layer.

#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerCurrencyFormatter;
class CKtvPokerLoyaltyWidgetCtrl;
class IKtvPokerAppDB;
class IKtvPokerDBBalanceTable;
class IKtvPokerDBLoyaltyFrTable;
class IKtvPokerDBPlaythroughBonusTable;

class CKtvPokerLoyaltyBriefInfoPopup : public IKtvAppCommonUIView,
                                       public libzarn::IWindowMessageCallback,
                                       public IKtvOneTouchCloseLayerUIItem {
public:
    static constexpr int ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED = 108693;
    static constexpr int ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED = 108724;
    static constexpr int ZRM_KTVPOKERLIB_LOYALTY_UPDATED = 108726;
    static constexpr int ZRM_KTVPOKERLIB_LOBBY_SHOW_STAGES_1 = 110209;
    static constexpr int ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_POPUP_SHOWN = 110275;
    static constexpr int ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_POPUP_HIDDEN = 110276;
    static constexpr int ZRM_KTVPOKERLIB_OPEN_GAME_LAB = 110277;

    // The loyalty, balance and playthrough-bonus tables of the application database, the default localizer's
    // texts and the library's currency formatter (each may be missing).
    CKtvPokerLoyaltyBriefInfoPopup();
    ~CKtvPokerLoyaltyBriefInfoPopup() override;
    CKtvPokerLoyaltyBriefInfoPopup(const CKtvPokerLoyaltyBriefInfoPopup&) = delete;
    CKtvPokerLoyaltyBriefInfoPopup& operator=(const CKtvPokerLoyaltyBriefInfoPopup&) = delete;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    void CloseItemByOneTouchLayer() override;
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pObject) override;

    // The record as shown now (empty before the first reading).
    const CKtvVariant& GetLoyaltyData() const { return m_varLoyaltyData; }
    CKtvPokerLoyaltyWidgetCtrl* GetCurrentLevelWidget() const { return m_upWidgetCurrentLevel.get(); }
    CKtvPokerLoyaltyWidgetCtrl* GetNextLevelWidget() const { return m_upWidgetNextLevel.get(); }
    bool IsMonetaryMarket() const { return m_bMonetaryMarket; }
    // Reads the record into the view as an opening does (the data given, not the table's); for tools.
    void ShowLoyaltyData(const CKtvVariant& data);

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void GetLoayltyDataFromDB();
    virtual void UpdateViewData();
    virtual void UpdateBonusPointsDataAndUI();
    virtual void UpdatePlaythoughBonusDataAndUI();

private:
    using Object = std::shared_ptr<libzarn::IDisplayObject>;
    struct SDisplayObjectsSet {
        Object spContainer;
        Object spCurrentProgressBar;
        Object spTextCurrentLevelPoints;
        Object spTextNextLevelPoints;
        Object spTextCurrentPointsValue;
        Object spCurrentPointsProgressIndicator;
        Object spContainerStepPrizes;
        std::vector<Object> vecStepPrizeContainers;
        std::vector<Object> vecStepPrizeCompletedMarks;
        Object spTextPointsToNextLevelInfo;
        Object spTextPointsToNextLevelInfoPrizes;
        Object spContainerMonetary;
        Object spButtonOpenLoyalty;
        Object spTextBonusPoints;
        Object spContainerActivePlaythoughBonus;
        Object spTextNoActivePlaythoughBonus;
        Object spTextPlaythoughBonusNextPayout;
        Object spPlaythoughBonusProgress;
        Object spContainerNonMonetary;
        Object spButtonOpenGameLab;
    };
    struct SStepPrizes {
        int nCount = 0;
        int nCurrent = 0;
        TKtvString<char> strText;
    };

    void BindChildren(libzarn::IStage* pStage, SDisplayObjectsSet& set);
    void CreateWidgets(libzarn::IStage* pStage);
    SStepPrizes ReadStepPrizes(const CKtvVariant* pLevel, int nCurrentStep) const;
    void ShowBar(float fProgress);
    void ShowPointsTexts(int64_t llStart, int64_t llTarget, int64_t llPoints, bool bHasNext, float fProgress);
    void FollowBar(libzarn::IDisplayObject* pField, float fProgress);
    void ShowNextGoalText(int nLevel, int nCount, const TKtvString<char>& strStepPrizes);
    void ShowStepMarkers(const SStepPrizes& steps);
    void ShowWidgets(int nLevel, int nCount);
    TKtvString<char> Points(int64_t llAmount, int nFormat) const;
    int OfferToWidgets(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data);

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    // A copy of the definitions given to Create, handed on to the embedded widgets.
    std::unique_ptr<CKtvObject> m_upDefinitions;
    libzarn::IDevice::eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    bool m_bRequestLoyaltyDataWhenBecomesVisible = false;
    bool m_bMonetaryMarket = true;
    CKtvVariant m_varLoyaltyData;
    bool m_bUseLoyalty2026 = false;
    TKtvStageRecords<SDisplayObjectsSet> m_sets;
    SDisplayObjectsSet* m_pDisplayObjectsSet = nullptr;
    std::unique_ptr<CKtvPokerLoyaltyWidgetCtrl> m_upWidgetCurrentLevel;
    std::unique_ptr<CKtvPokerLoyaltyWidgetCtrl> m_upWidgetNextLevel;
    bool m_bWidgetsCreated = false;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBLoyaltyFrTable* m_pLoyaltyTable = nullptr;
    IKtvPokerDBBalanceTable* m_pBalanceTable = nullptr;
    IKtvPokerDBPlaythroughBonusTable* m_pPlaythroughBonusTable = nullptr;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_spCurrencyFormatter;
};

} // namespace ktvpokerlib
