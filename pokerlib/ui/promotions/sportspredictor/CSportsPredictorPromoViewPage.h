/*
 * Keeps the display objects of the page in sets, one per stage, and works on the set m_pSet points
 * to. Messages enter through OnMessage, which tries the page's own HandleMessage first and then
 * the predictions view. Mission data is read from m_pItem again at each update, so the page stores
 * no copy of it. The countdown keeps itself going: each redraw of a running or expired mission
 * sets the timer on spMission, and the timer's message leads back to UpdateMissionTimeLeft. Code
 * that touches the objects must cope with a null m_pSet and with null members in it.
 */
#pragma once
// The promotions window's page of a sports predictor campaign: the expandable prizes of every leg, the player's
// correct predictions, the mission with its countdown, the expiry, and the header button opening the predictions view.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/base/SColor.h"
#include "pokerlib/ui/promotions/IPromotionPagesView.h"

namespace libzarn {
class CLangLocalizer;
class IImage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CSportsPredictorPromoPredictionsView;
class ISportsPredictorPromotionProviderItem;

class CSportsPredictorPromoViewPage : public IPromotionPagesView {
public:
    // HandleMessage acts on this id before it looks at the target, so the button works with or
    // without a sender.
    static constexpr int ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_CUSTOM_BUTTON = 110354;
    // Counts as the countdown's tick only when the target is the current set's spMission.
    static constexpr int ZRM_TIMER = 275;
    // One minute, the smallest step the countdown shows; a shorter interval would redraw the same
    // text.
    static constexpr long long MISSION_TIMER_MS = 60000;

    // The selected state of spRoot records whether the leg is expanded, and a finished click on
    // spRoot toggles it. The text in spPrizes is filled on expanding and emptied on collapsing.
    struct __SDisplayObjectsLegPrizesSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spTitle;
        std::shared_ptr<libzarn::IDisplayObject> spExpand;
        std::shared_ptr<libzarn::IDisplayObject> spPrizes;
    };
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spLegsPrizes;
        std::vector<__SDisplayObjectsLegPrizesSet__> vecLegPrizes;
        std::shared_ptr<libzarn::IDisplayObject> spMission;
        std::shared_ptr<libzarn::IDisplayObject> spMissionDeadlines;
        std::shared_ptr<libzarn::IDisplayObject> spMissionProgress;
        std::shared_ptr<libzarn::IDisplayObject> spMissionLegNo;
        std::shared_ptr<libzarn::IDisplayObject> spMissionAction;
        std::shared_ptr<libzarn::IDisplayObject> spMissionDescription;
        std::shared_ptr<libzarn::IDisplayObject> spMissionCompleted;
        std::shared_ptr<libzarn::IDisplayObject> spMissionTimeLeft;
        // The countdown in words, for 24 hours and more. Below that, and after the expiry,
        // spTimeLeftDigits takes its place; a redraw shows one of the two and hides the other.
        std::shared_ptr<libzarn::IDisplayObject> spMissionTimeLeftTimer;
        std::shared_ptr<libzarn::IDisplayObject> spTimeLeftDigits;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecDigitCells;
        // Entries must not be null: the countdown colours them without a check, whereas a digit
        // cell of another kind is skipped.
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecSeparators;
        std::shared_ptr<libzarn::IDisplayObject> spCorrectPredictions;
        std::shared_ptr<libzarn::IDisplayObject> spExpiredValue;
    };

    CSportsPredictorPromoViewPage();
    ~CSportsPredictorPromoViewPage() override;
    CSportsPredictorPromoViewPage(const CSportsPredictorPromoViewPage&) = delete;
    CSportsPredictorPromoViewPage& operator=(const CSportsPredictorPromoViewPage&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    bool Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void ShowContextPage() override { Show(true); }
    // The argument is ignored, so this call and ShowContextPage both end in Show(true).
    void ShowDetailsPage(int) override { Show(true); }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void SetPromotionProviderItem(IPromotionProviderItem* pItem) override;
    int GetCustomButtonMessageId() const override { return ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_CUSTOM_BUTTON; }
    const TKtvString<char>& GetCustomButtonLabelText() const override;
    const CKtvVariant& GetCustomButtonProperties() const override;
    bool GetPageBannerDefinition(CKtvVariant& out) override;

    // What tests and the window read.
    const std::shared_ptr<CSportsPredictorPromoPredictionsView>& GetPredictionsView() const { return m_spView; }
    // May be null. The page keeps ownership, so callers must not delete the set.
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pSet; }

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateView();
    virtual void UpdateLegPrizes();
    virtual void SetLegPrizesText(int nIndex);
    virtual void UpdateLegPrizesExpandIndicator(libzarn::IImage* pImage, bool bExpanded);
    virtual void UpdateCorrectPredictionsText();
    virtual void UpdateMissionContainerData();
    virtual void UpdateMissionTimeLeft();
    virtual void UpdateMissionTimeLeftDigits(const char* pszText, const libzarn::SColor& color);
    virtual void CreateNextLegPrizesItems(int nCount);
    virtual void CleanBigTextObjects();

    // The countdown's text for a number of seconds left: four digits "hhmm" under a day, else days and hours in
    // words; bDigits tells which.
    static TKtvString<char> MissionTimeLeftText(int64_t llSecondsLeft, libzarn::CLangLocalizer* pLocalizer, bool& bDigits);

protected:
    virtual int DeviceOrientation() const;

private:
    int HandleMessage(libzarn::IDisplayObject* pTarget, int nId);
    bool OpenPredictionsView();
    void FindNamedObjects(libzarn::IStage* pStage);
    void StopMissionTimer();
    TKtvString<char> CampaignString(const char* pszKey) const;
    TKtvString<char> LocalizedText(const TKtvString<char>& strKey) const;

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varConfiguration;
    CKtvVariant m_varButtonLabelKey;
    mutable TKtvString<char> m_strButtonLabel;
    CKtvVariant m_varButtonProps;
    TKtvString<char> m_strLegPrizesPrefix;
    CKtvVariant m_varChildPatterns;
    // Colours the digits "0000" once the mission has expired; m_colorActive is used while time is
    // left.
    libzarn::SColor m_colorExpired;
    libzarn::SColor m_colorActive;
    IPromotionProviderItem* m_pGenericItem = nullptr;
    // Null is allowed and is treated as having no mission: the panel is hidden and its timer
    // stopped.
    ISportsPredictorPromotionProviderItem* m_pItem = nullptr;
    // Without a localizer the countdown falls back to English unit names.
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::shared_ptr<CSportsPredictorPromoPredictionsView> m_spView;
    // Owns the sets. m_pSet is a plain pointer, so an entry must not be erased while m_pSet still
    // refers to it.
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
    // The value 2 means landscape, as in OrientationSuffix, which takes any other value as
    // portrait.
    int m_nOrientation = 2;
    std::vector<bool> m_vecExpanded;
};

} // namespace ktvpokerlib
