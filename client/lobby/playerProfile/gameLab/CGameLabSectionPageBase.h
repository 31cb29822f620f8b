#pragma once
// What every Game Lab page shares: its page, bookmark and content trees from definitions, the page level and
// names, the locked state by the player's Game Lab level, data requests while shown (on show, on trigger ids or on
// a period), the page-change animations of five ratio-range lists, the info button and the hand replay request.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "client/lobby/playerProfile/gameLab/IGameLabSectionPage.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class IAnimateable;
class IAnimation;
class IJuggler;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
class IKtvPokerDBGameLabDataTable;
class IKtvPokerSoundsManager;
} // namespace ktvpokerlib

class CGameLabSectionPageBase : public IGameLabSectionPage {
public:
    static constexpr int GM_KTVPOKER_GAME_LAB_INFO_BUTTON = 210278;
    static constexpr int GM_KTVPOKER_GAME_LAB_INFO_HIDE_REQUEST = 210279;
    static constexpr int ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE = 111195;
    static constexpr const char* SOUND_FEATURE = "gamelab";
    static constexpr const char* SOUND_SWITCH_START = "gamelabSectionSubPageSwitchStart";
    static constexpr const char* SOUND_SWITCH_END = "gamelabSectionSubPageSwitchEnd";
    static constexpr const char* SOUND_SWITCHING = "gamelabSectionSubPageSwitching";

    // Channels of the ratio records.
    enum eChannel : int32_t {
        CHANNEL_MAIN_BACKGROUND = 0,
        CHANNEL_CONTENT = 1,
        CHANNEL_TITLE = 2,
        CHANNEL_DECORATIVE_TITLE = 3,
        CHANNEL_INFO_BUTTON = 4,
        CHANNEL_LOCKED_STATE = 5,
        CHANNEL_CORNERS = 6,
        CHANNEL_CORNERS_ANIMATION = 7,
        CHANNEL_PAGE = 8,
        CHANNEL_BOOKMARK = 9,
        CHANNEL_FAKE_BACKGROUND = 10,
        CHANNEL_FAKE_BACKGROUND_SLIDE = 11,
    };
    // The slide's offset is at most this many stage widths either way.
    static constexpr double MAX_SLIDE_STAGE_WIDTHS = 8.0;

    struct __SAnimationRatioRangeRecord__ {
        int32_t nChannel = -1;
        float fRangeStart = -1.0f;
        float fRangeEnd = -1.0f;
        float fRangeLength = -1.0f;
        bool bReverseRatio = false;
        CKtvVariant value;
        std::function<double(double)> fnTransition;
        // The easing's plain function when it is one: called without the wrapper on every progress step.
        double (*pfnTransition)(double) = nullptr;
        // 1 / range length, for the step's local ratio.
        double dInverseLength = 0.0;
        // The value as a number when it is a float or double (the slide's factor), else NaN.
        double dNumericValue = std::numeric_limits<double>::quiet_NaN();
    };
    // Entry 0 portrait, entry 1 landscape.
    using RatioRanges = std::array<std::vector<__SAnimationRatioRangeRecord__>, 2>;
    enum eRangeList : int {
        LIST_BOOKMARK_TOUCH_VISIBLE = 0,
        LIST_BOOKMARK_TOUCH_HIDES,
        LIST_INTERMEDIATE,
        LIST_SWIPE_VISIBLE,
        LIST_SWIPE_HIDES,
        LIST_COUNT,
    };

    struct __SDisplayBasePageObjectsSet__ {
        virtual ~__SDisplayBasePageObjectsSet__() = default;
        libzarn::IDisplayObject* pRoot = nullptr;
        libzarn::IDisplayObject* pMainBackground = nullptr;
        libzarn::IDisplayObject* pFakeBackground = nullptr;
        libzarn::IDisplayObject* pButtonInfo = nullptr;
        libzarn::IDisplayObject* pContainerPageTitle = nullptr;
        libzarn::IDisplayObject* pContainerDecorativePageTitle = nullptr;
        libzarn::ITextField* pTextSectionName = nullptr;
        libzarn::ITextField* pTextCurrentLevel = nullptr;
        libzarn::ITextField* pTextPageTitle = nullptr;
        libzarn::ITextField* pTextPageSubTitle = nullptr;
        libzarn::IDisplayObject* pContainerDecorationCorners = nullptr;
        libzarn::IAnimation* pAnimationDecorationCorners = nullptr;
        libzarn::IDisplayObject* pContainerContentInjection = nullptr;
        libzarn::IDisplayObject* pContainerLockedStateDefault = nullptr;
    };
    struct __SDisplayBookmarkObjectsSet__ {
        libzarn::IDisplayObject* pRoot = nullptr;
        libzarn::ITextField* pTextCurrentLevel = nullptr;
        libzarn::ITextField* pTextPageTitle = nullptr;
    };

    CGameLabSectionPageBase();
    ~CGameLabSectionPageBase() override;
    CGameLabSectionPageBase(const CGameLabSectionPageBase&) = delete;
    CGameLabSectionPageBase& operator=(const CGameLabSectionPageBase&) = delete;

    // IGameLabSectionPage
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    const std::shared_ptr<libzarn::IDisplayObject>* GetPageContainerDisplayObjectPtr() override;
    const std::shared_ptr<libzarn::IDisplayObject>* GetPageBookmarkDisplayObjectPtr() override;
    void SetCreationParams(const CKtvVariant& params) override;
    void OnBookmarkSelectionStarted(int, int, bool) override {}
    void OnAnimationStartedPageChangeByBookmarkTouch(bool becomesVisible, bool forward) override;
    void OnAnimationProgressPageChangeByBookmarkTouch(bool becomesVisible, bool forward, bool intermediate,
                                                      float progress) override;
    void OnAnimationFinishedPageChangeByBookmarkTouch(bool becomesVisible, bool forward) override;
    void OnAnimationStartedPageChangeBySwipe(bool becomesVisible, bool forward) override;
    void OnAnimationProgressPageChangeBySwipe(bool becomesVisible, bool forward, float progress) override;
    void OnAnimationFinishedPageChangeBySwipe(bool becomesVisible, bool forward) override;

    // IKtvAppCommonUIView
    // False at the first missing container, definitions, required parameter, configuration or tree.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Always true.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Read-outs.
    int32_t GetSectionType() const { return m_nSectionType; }
    int32_t GetSectionSubType() const { return m_nSectionSubType; }
    int32_t GetPageLevel() const { return m_nPageLevel; }
    const RatioRanges& GetRatioRanges(eRangeList eList) const { return m_ranges[eList]; }
    const std::vector<int32_t>& GetTriggerIds() const { return m_vecTriggerIds; }
    int32_t GetRequestPeriodSeconds() const { return m_nRequestPeriodSeconds; }
    bool IsRepeatingRequestRunning() const { return static_cast<bool>(m_spRepeatCall); }
    float GetLastProgress() const { return m_fLastProgress; }
    const __SDisplayBasePageObjectsSet__* GetBaseSet() const { return m_pBaseSet; }
    const __SDisplayBookmarkObjectsSet__* GetBookmarkSet() const { return m_pBookmarkSet; }
    bool IsReplayEnabled() const { return m_bReplayEnabled; }
    // The application's currency formatter when the page was made (may be null), for pages that show money.
    const std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter>& GetCurrencyFormatter() const { return m_spCurrencyFormatter; }

    // Index of an orientation's entry: 0 portrait, 1 landscape.
    static size_t OrientationIndex(int nOrientation) { return nOrientation == 1 ? 0 : 1; }
    static int DeviceOrientation();
    static bool IsDesktopDevice();

    virtual void AssignObjects(int nOrientation);
    virtual int OnInfoButtonClicked(const CKtvVariant& payload);
    virtual bool CreateInjectableObjects(CKtvObject*) { return true; }
    virtual void AssignInjectableObjects(int) {}
    virtual void UpdateStaticGenericUI();
    virtual void UpdatePageContentUI() {}
    virtual void ShowPageLockedState(bool bLocked);
    virtual void OnLoyaltyLevelUpdated(int nLevel);
    virtual void OnAppLanguageChanged() { UpdateStaticGenericUI(); }
    virtual bool ReadAdditionalConfigurationData(const CKtvVariant&) { return true; }
    virtual bool CreateInjectableObjectsGeneric(CKtvObject* pDefinitions);
    virtual void ReadAnimationRatioRanges(const CKtvVariant& variant, RatioRanges& ranges);
    virtual void AnimateChannelByRatioPageChange(const __SAnimationRatioRangeRecord__& record, bool forward,
                                                 float ratio);
    virtual void OpenReplayerTable(uint64_t llHandId);
    virtual void RequestPageDataUpdate();

protected:
    // The juggler of the stage's window, where the repeating data request runs.
    virtual libzarn::IJuggler* GetRepeatJuggler() const;

    using PerOrientationObjects = std::array<std::shared_ptr<libzarn::IDisplayObject>, 2>;
    using PerOrientationPatterns = std::array<CKtvVariant, 2>;

    // The definition of that name when it is a map.
    bool Definition(const TKtvString<char>& strName, CKtvVariant& out) const;
    TKtvString<char> CreationText(const char* pszKey) const;
    // A child of a root by the pattern under the key of a patterns map, or null.
    static libzarn::IDisplayObject* ChildByPattern(libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns,
                                                   const char* pszKey);
    static libzarn::ITextField* TextFieldOf(libzarn::IDisplayObject* pObject);
    void PlaySound(const char* pszSoundId) const;
    // The level from the table, or the stored level without a table.
    int TableLoyaltyLevel() const;
    bool IsLocked() const { return TableLoyaltyLevel() < m_nPageLevel; }

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varCreationParams;
    int32_t m_nSectionType = 0;
    int32_t m_nSectionSubType = 0;
    int32_t m_nPageLevel = 0;
    TKtvString<char> m_strSectionNameLangId;
    TKtvString<char> m_strPageTitleLangId;
    TKtvString<char> m_strPageSubTitleLangId;
    int32_t m_nLoyaltyLevel = 0;
    int32_t m_nShowNotificationId = 0;
    int32_t m_nHideNotificationId = 0;
    bool m_bReplayEnabled = false;
    PerOrientationObjects m_pageRoots;
    PerOrientationObjects m_bookmarkRoots;
    PerOrientationObjects m_contentRoots;
    PerOrientationPatterns m_basePatterns;
    PerOrientationPatterns m_bookmarkPatterns;
    PerOrientationPatterns m_pagePatterns;
    std::array<__SDisplayBasePageObjectsSet__, 2> m_baseSets;
    std::array<__SDisplayBookmarkObjectsSet__, 2> m_bookmarkSets;
    __SDisplayBasePageObjectsSet__* m_pBaseSet = nullptr;
    __SDisplayBookmarkObjectsSet__* m_pBookmarkSet = nullptr;
    std::array<RatioRanges, LIST_COUNT> m_ranges;
    ktvpokerlib::IKtvPokerDBGameLabDataTable* m_pGameLabTable = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    ktvpokerlib::IKtvPokerSoundsManager* m_pSoundsManager = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spCurrencyFormatter;
    float m_fLastProgress = 0.0f;
    float m_fSavedMainBackgroundAlpha = 1.0f;
    // The entry of the orientation the current sets belong to (AssignObjects keeps it; a page change reads it).
    size_t m_nCurrentOrientationIndex = 1;
    // The object each alpha channel fades for the sets they were taken from (null: none, or no alpha channel), so
    // that a progress step writes alphas without looking each channel up.
    struct SChannelTargets {
        const __SDisplayBasePageObjectsSet__* pBaseSet = nullptr;
        const __SDisplayBookmarkObjectsSet__* pBookmarkSet = nullptr;
        std::array<libzarn::IDisplayObject*, CHANNEL_FAKE_BACKGROUND_SLIDE + 1> apTargets{};
    };
    SChannelTargets m_channelTargets;
    std::vector<int32_t> m_vecTriggerIds;
    int32_t m_nRequestPeriodSeconds = 0;
    std::shared_ptr<libzarn::IAnimateable> m_spRepeatCall;
    // Ends before the members: a repeating request that runs meanwhile finishes first.
    ktvpokerlib::CKtvLifeToken m_life;

private:
    bool ReadPatterns(const CKtvVariant& configuration, PerOrientationPatterns& patterns) const;
    bool ReadCreationParams();
    bool ReadPageConfiguration(const CKtvVariant& baseConfiguration, bool& bFailed);
    bool BuildTrees(const TKtvString<char>& strBasePrefix, const TKtvString<char>& strBookmarkPrefix);
    void StartRepeatingRequest();
    void PrepareChange();
    void RunRanges(eRangeList eList, bool forward, float progress);
    void RefreshChannelTargets();
    void AnimateMovingChannel(const __SAnimationRatioRangeRecord__& record, bool forward, float ratio, float r);
    void Broadcast(int32_t nId, const CKtvVariant& payload) const;
    void SetLevelText(libzarn::ITextField* pText) const;
};
