/*
 * Splits the tile's state between a replaceable set of page objects and the control itself.
 * SLoyaltySet holds the objects of one page, with one step-prize entry per marker, while the two
 * badges, the configuration values and the provider pointer are members of the control, outside
 * any set. AssignAdditionalObjects receives a set together with the orientation it is filled for,
 * and the private Update helpers then draw through that set as const. The level numbers and the
 * progress ratio are passed between these helpers as arguments and are not kept as members.
 */
#pragma once
// CDashboardWidgetControlLoyalty: the loyalty tile (type 15): the current and next level badges, the progress bar
// between the levels' start points with the player's points over it, the step-prize markers and the next prize.

#include <memory>
#include <vector>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class IDashboardWidgetProviderLoyalty;

namespace libzarn {
class CImage;
class CLangLocalizer;
class IProgressBar;
} // namespace libzarn

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
class CKtvPokerLoyaltyWidgetCtrl;
} // namespace ktvpokerlib

class CDashboardWidgetControlLoyalty : public CDashboardViewWidgetControlBase {
public:
    static constexpr const char* DEFAULT_TEXTURE_PREFIX = "newloyalty/loyaltyIconPrize";
    static constexpr const char* EXPERIENCE_SUFFIX_KEY = "newLoyalty.text.experiencePointsAbbrev";
    static constexpr const char* POINTS_TO_PRIZE_KEY = "newLoyaltyInfoPopup.text.pointsToPrize";
    static constexpr const char* MOVE_AREA_TAG = "predefinedMoveAreaWidth";

    // Takes the default localizer and the currency formatter.
    CDashboardWidgetControlLoyalty();
    // Has to be defined where CKtvPokerLoyaltyWidgetCtrl is a complete type: the two unique_ptr
    // badge members delete it, and this header only forward-declares it, so an inline default here
    // would not compile.
    ~CDashboardWidgetControlLoyalty() override;

    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // The left margin (a fraction of the stage width) that centres a text of half width fHalf over the position
    // fRatio × fArea, held inside the area.
    static float CentredLeftMargin(float fRatio, float fArea, float fHalf);

    // The badge stays owned by this widget: the caller must not delete the pointer or keep it
    // beyond the widget's life, and must expect null while no badge has been created.
    ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl* GetCurrentLevelBadge() const { return m_upCurrentBadge.get(); }
    ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl* GetNextLevelBadge() const { return m_upNextBadge.get(); }
    // Returns a reference to the member, so it is valid only as long as the widget and shows later
    // changes of the prefix.
    const TKtvString<char>& GetStepPrizeTexturePrefix() const { return m_strTexturePrefix; }

protected:
    struct SStepPrizeDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spProgressBackground;
        std::shared_ptr<libzarn::IDisplayObject> spProgressBarObject;
        // A plain pointer that owns nothing, unlike the shared pointers around it, so it is only
        // good while something else keeps the bar alive.
        libzarn::IProgressBar* pProgressBar = nullptr;
        std::shared_ptr<libzarn::CImage> spImagePrize;
        std::shared_ptr<libzarn::IDisplayObject> spCompleted;
    };
    struct SLoyaltySet : SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spProgressContainer;
        std::shared_ptr<libzarn::IDisplayObject> spProgressBar;
        std::shared_ptr<libzarn::CTextField> spCurrentLevelPoints;
        std::shared_ptr<libzarn::CTextField> spNextLevelPoints;
        std::shared_ptr<libzarn::CTextField> spCurrentPoints;
        std::shared_ptr<libzarn::IDisplayObject> spIndicatorContainer;
        std::shared_ptr<libzarn::IDisplayObject> spIndicator;
        std::shared_ptr<libzarn::CTextField> spNextPrizePoints;
        std::shared_ptr<libzarn::CTextField> spNextPrizeTexts;
        std::vector<SStepPrizeDisplayObjectsSet> vecStepPrizes;
    };

    std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    // The base's keys and the step-prize keys; false unless the provider answers the loyalty interface.
    bool ReadConfigurationValues(const CKtvVariant& configuration) override;
    void UpdateWidgetControlUI() override;
    void OnWidgetBecomingVisible() override;
    void OnWidgetBecomingHidden() override;

private:
    void AssignBadges(libzarn::IStage* pStage);
    // Takes the set as non-const because the marker entries live in its vecStepPrizes; the Update
    // helpers below get a const set.
    void AssignStepPrizes(libzarn::IDevice::eDeviceOrientation eOrientation, SLoyaltySet& set);
    // Const covers the set's pointers, not the objects behind them, so this and the other Update
    // helpers can change texts and visibility but cannot swap an object in the set.
    void UpdateBadgeRoom(const SLoyaltySet& set, int32_t nNextLevel);
    void UpdatePointsTexts(const SLoyaltySet& set, int32_t nCurrentLevel, int32_t nNextLevel, float fRatio);
    void CentreCurrentPoints(const SLoyaltySet& set, float fRatio);
    void UpdateNextPrize(const SLoyaltySet& set);
    void UpdateStepPrizes(const SLoyaltySet& set);
    void UpdateBadges(int32_t nCurrentLevel, int32_t nNextLevel);
    TKtvString<char> Localized(const char* pszKey) const;
    TKtvString<char> Credits(int64_t llAmount, int nKind) const;
    float StageWidth() const;

    // Not owned, and null until a provider is found, so code that uses it has to allow for null.
    IDashboardWidgetProviderLoyalty* m_pLoyalty = nullptr;
    CKtvVariant m_varStepPrizePatterns;
    bool m_bHasStepPrizePatterns = false;
    // Holds the default from construction on, so there is a usable prefix even before any
    // configuration is read.
    TKtvString<char> m_strTexturePrefix = DEFAULT_TEXTURE_PREFIX;
    std::unique_ptr<ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl> m_upCurrentBadge;
    std::unique_ptr<ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl> m_upNextBadge;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
};
