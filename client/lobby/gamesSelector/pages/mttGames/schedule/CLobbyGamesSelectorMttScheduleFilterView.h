#pragma once
// The tournament schedule's filter panel: buy-in, players, game-type and tag buttons, a name search, a switch, a
// preset and an expander build one filter map posted as 210211 to the stage at every change; an outside filter is
// shown as far as the buttons can show it and the rest is merged into every posted filter. Message thread only.

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEditBox;
class IDisplayObject;
class IImage;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class CCheckBox2Frame;
}

class CLobbyGamesSelectorMttScheduleFilterView : public ktvpokerlib::IKtvAppCommonUIView,
                                                 public libzarn::IWindowMessageCallback {
public:
    static constexpr int GM_KTVPOKER_MTT_SCHEDULE_FILTER_CHANGED = 210211;
    static constexpr int ZRM_LCLICK_END = 514;
    static constexpr int ZRM_EN_CHANGE = 768;
    static constexpr int ZRM_KTVPOKERLIB_TOGGLE_CHANGED = 110218;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr const char* PRESET_SETTINGS_KEY = "mttFullScheduleFilterPreset";
    static constexpr const char* NAME_KEY = "tname";
    static constexpr const char* TARGET_TOURNAMENT_KEY = "targetTournamentId";
    static constexpr const char* CATEGORY_BUY_IN = "buyIn";
    static constexpr const char* CATEGORY_PLAYERS = "players";
    static constexpr const char* CATEGORY_GAME_TYPES = "gameTypes";
    static constexpr const char* CATEGORY_TAGS = "tags";

    // One configured button of a category; a placeholder (not valid) keeps item and button indexes aligned.
    struct __SFilterItemData__ {
        bool bValid = false;
        TKtvString<char> strText;
        TKtvString<char> strTextLangId;
        TKtvString<char> strTextPattern;
        bool bHasValue = false;
        CKtvVariant varValue;
        bool bHasRange = false;
        int64_t llMinValue = std::numeric_limits<int64_t>::min();
        int64_t llMaxValue = std::numeric_limits<int64_t>::max();
        bool bFormatMoney = false;
        std::vector<std::shared_ptr<CKtvVariant>> vecValues;
    };
    struct __SMainFilterCategories__ {
        bool bSingleChoice = false;
        TKtvString<char> strInternalKey;
        TKtvString<char> strInternalExclusionKey;
        std::vector<__SFilterItemData__> vecItems;
    };
    using Buttons = std::vector<std::shared_ptr<ktvpokerlib::CCheckBox2Frame>>;
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spExpandedViewContainer;
        std::shared_ptr<libzarn::IDisplayObject> spButtonActivateFilter;
        std::shared_ptr<libzarn::IDisplayObject> spButtonExpandView;
        std::shared_ptr<libzarn::IDisplayObject> spIndicatorExpandView;
        libzarn::IImage* pIndicatorImage = nullptr;
        bool bIndicatorInitialFlip = false;
        std::shared_ptr<libzarn::IDisplayObject> spButtonPresetOn;
        std::shared_ptr<libzarn::IDisplayObject> spButtonNameSearch;
        std::shared_ptr<libzarn::CEditBox> spInputName;
        std::shared_ptr<libzarn::IDisplayObject> spNameActivationIndicator;
        Buttons vecBuyInButtons;
        Buttons vecPlayersButtons;
        Buttons vecGameTypeButtons;
        Buttons vecTagButtons;
        // The orientation the series were labelled for (0: not yet).
        int nButtonsSetUpFor = 0;
    };

    CLobbyGamesSelectorMttScheduleFilterView();
    ~CLobbyGamesSelectorMttScheduleFilterView() override;
    CLobbyGamesSelectorMttScheduleFilterView(const CLobbyGamesSelectorMttScheduleFilterView&) = delete;
    CLobbyGamesSelectorMttScheduleFilterView& operator=(const CLobbyGamesSelectorMttScheduleFilterView&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // False without a container on a stage with an id.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // False without a stage or objects, or when the state does not change.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // True when the panel's state changed.
    virtual bool ExpandView(bool bExpand);
    // Shows what the buttons can of an outside filter, keeps the rest, and posts the result.
    virtual void SetupUIByExternalFilterData(const CKtvVariant* pFilter);
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void SetupFilterButtons(int nOrientation);
    virtual void SetupFilterButtonsObjects(const Buttons& vecButtons, const std::vector<__SFilterItemData__>* pItems);
    virtual void SetupButtonActivateFilterState(const CKtvVariant& filter);
    virtual void BuildFilterVariable(CKtvVariant& result, bool bRemember);
    virtual void StorePresetFilter(const CKtvVariant& filter);
    virtual void AddExternalFilterToFilterVariable(CKtvVariant& filter);
    // Null applies the preset; with consume what the buttons show is taken out of the filter.
    virtual void SetupUIByFilterData(CKtvVariant* pFilter, bool bConsume);
    virtual void ResetFilterUI();

    // A map with at least one key.
    static bool IsNonEmptyMap(const CKtvVariant& value);
    // A label pattern with "{0}" (and "{1}") replaced by the texts given.
    static TKtvString<char> ApplyPattern(const TKtvString<char>& strPattern, const TKtvString<char>& strFirst,
                                         const TKtvString<char>& strSecond);

    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    const std::map<std::string, __SMainFilterCategories__>& GetCategories() const { return m_mapCategories; }
    const CKtvVariant& GetPresetFilter() const { return m_varPresetFilter; }
    const CKtvVariant& GetExternalFilter() const { return m_varExternalFilter; }
    const CKtvVariant& GetLastAppliedFilter() const { return m_varLastAppliedFilter; }
    const TKtvString<char>& GetTournamentName() const { return m_strTournamentName; }
    bool IsExpanded() const { return m_bExpanded; }
    bool IsInitializedSinceLogin() const { return m_bInitializedSinceLogin; }

private:
    enum eSeries : int { SERIES_BUY_IN = 0, SERIES_PLAYERS, SERIES_GAME_TYPE, SERIES_TAGS, SERIES_NONE };

    std::shared_ptr<libzarn::IDisplayObject> Find(libzarn::IStage* pStage, const char* pszSuffix) const;
    Buttons FindSeries(libzarn::IStage* pStage, const char* pszPattern) const;
    const Buttons* SeriesButtons(int nSeries) const;
    const __SMainFilterCategories__* Category(const char* pszName) const;
    int SeriesOf(const libzarn::IDisplayObject* pSender) const;

    // Definitions.
    const CKtvVariant* ButtonSetup(int nOrientation) const;
    void BuildCategories(int nOrientation);
    static __SFilterItemData__ ReadItem(const CKtvVariant* pButton);
    TKtvString<char> Label(const __SFilterItemData__& item) const;
    TKtvString<char> Amount(const CKtvVariant& value, bool bMoney) const;
    TKtvString<char> Bound(int64_t llValue, int64_t llAbsent, bool bMoney) const;

    // Building.
    static int TagState(const ktvpokerlib::CCheckBox2Frame& button);
    static bool Counts(const ktvpokerlib::CCheckBox2Frame* pButton, const __SFilterItemData__* pItem);
    void BuildBuyIn(CKtvVariant& result) const;
    void BuildSingleValue(CKtvVariant& result, const char* pszCategory, int nSeries) const;
    void BuildTags(CKtvVariant& result) const;

    // Applying.
    void ApplyPlayers(const __SMainFilterCategories__& category, CKtvVariant& value, bool& bRemove);
    void ApplyGameType(const __SMainFilterCategories__& category, CKtvVariant& value, bool& bRemove);
    void ApplyBuyIn(const __SMainFilterCategories__& category, CKtvVariant& value);
    void ApplyTags(const __SMainFilterCategories__& category, CKtvVariant& value, int nState);
    // Sets the buttons of the category that show the value under the key, taking what they show out of the value;
    // true when nothing of the value is left to show.
    bool ApplyKey(const std::string& strName, const __SMainFilterCategories__& category, const TKtvString<char>& strKey,
                  CKtvVariant& value);
    static void SetTagState(ktvpokerlib::CCheckBox2Frame& button, int nState);
    static void RemoveValues(CKtvVariant& list, const std::vector<std::shared_ptr<CKtvVariant>>& vecValues);

    // Steps shared by the handlers.
    void InitializeSinceLogin();
    void PostFilter(const CKtvVariant& filter);
    // Built (remembered or not), merged with the outside filter, the switch set from it, and posted.
    void BuildMergeAndPost(bool bRemember);
    void ApplyKeepingName(CKtvVariant* pFilter);
    void ShowName();
    void SetNameIndicatorColor(bool bActive);
    void ApplyExclusivity(int nSeries, const libzarn::IDisplayObject* pSender);
    void ReadPreset();
    void WritePreset();
    void ShowUnderLock();
    void HideUnderLock();

    int OnClick(libzarn::IDisplayObject* pSender);
    void OnActivateClicked();
    void OnNameSearchClicked();
    void OnNameChanged();
    void OnPresetToggled();

    std::string m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varSetupSection;
    bool m_bVisible = false;
    bool m_bExpanded = false;
    bool m_bInitializedSinceLogin = false;
    bool m_bResetFiltersOnHide = false;
    uint32_t m_clrNameNormal = 0xFFFFFFFF;
    uint32_t m_clrNameActive = 0xFFFFFFFF;
    TKtvString<char> m_strTournamentName;
    CKtvVariant m_varPresetFilter;
    CKtvVariant m_varExternalFilter;
    CKtvVariant m_varLastAppliedFilter;
    CKtvVariant m_varOrientationFilter;
    std::map<std::string, __SMainFilterCategories__> m_mapCategories;
    int m_nCategoriesOrientation = 0;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapObjectsSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
};
