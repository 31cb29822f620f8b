#pragma once
// The tournament stats page of a running multi-table tournament: chip leader, players left, players to the money or
// the next prize, the hero's top percent, stack against the average and stack in big blinds, switched to the next
// level's big blind shortly before that level starts. Everything is read from the tournament's record on refresh.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/pages/IKtvTabPagerPage.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerAppDB;

class CKtvPokerStatsViewPage : public IKtvTabPagerPage {
public:
    // Children, named by the page root's id followed by these names.
    static constexpr const char* CHILD_CURRENT_LEADER_ICON = "CurrentLeaderIcon";
    static constexpr const char* CHILD_PAY_JUMP_ICON = "PayJumpIcon";
    static constexpr const char* CHILD_CURRENT_LEADER_ALIAS = "CurrentLeaderAlias";
    static constexpr const char* CHILD_CURRENT_LEADER_CHIPS = "CurrentLeaderChips";
    static constexpr const char* CHILD_PLAYERS_LEFT_VALUE = "NumOfPlayersLeftValue";
    static constexpr const char* CHILD_MONEY_OR_PRIZE_TEXT = "PlayersUntilMoneyOrPrizeText";
    static constexpr const char* CHILD_MONEY_VALUE = "PlayersUntilMoneyValue";
    static constexpr const char* CHILD_TOP_PERCENT_TEXT = "TopPercentOfFieldText";
    static constexpr const char* CHILD_TOP_PERCENT_VALUE = "TopPercentOfFieldValue";
    static constexpr const char* CHILD_AVERAGE_TEXT = "YourStackComparedToAverageText";
    static constexpr const char* CHILD_AVERAGE_VALUE = "YourStackComparedToAverageValue";
    static constexpr const char* CHILD_STACK_BB_TEXT = "YourStackInBBText";
    static constexpr const char* CHILD_STACK_BB_VALUE = "YourStackInBBValue";

    static constexpr const char* PARAM_PAGE_CONTAINER_DEF_PREFIX = "pageContainerDefPrefix";
    static constexpr const char* DEF_CONFIGURATION = "defMttBreakAdvancedPopupStatsViewConfiguration";
    static constexpr const char* KEY_LANG_ID_ABBREVIATION = "langIdAbbreviation";
    static constexpr const char* KEY_SWITCH_BEFORE_NEXT_LEVEL = "updateStackInBBBeforeNextLevelTime";
    static constexpr const char* LANG_NOT_AVAILABLE = "common.text.notAvailableAbbrev";

    static constexpr int ZRM_LANGUAGE_CHANGED = 4108;
    static constexpr int ZRM_TIMER = 275;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED = 108722;
    // The refresh after hero updates gathers those of this long into one.
    static constexpr long long HERO_UPDATE_REFRESH_MS = 500;
    // Bounds of the timer that switches the stack to the next level's big blind.
    static constexpr long long SWITCH_TIMER_MIN_MS = 16;
    static constexpr long long SWITCH_TIMER_MAX_MS = 24LL * 60 * 60 * 1000;

    CKtvPokerStatsViewPage();
    ~CKtvPokerStatsViewPage() override;
    CKtvPokerStatsViewPage(const CKtvPokerStatsViewPage&) = delete;
    CKtvPokerStatsViewPage& operator=(const CKtvPokerStatsViewPage&) = delete;

    // False without a container on a stage with an id, without definitions, when created already or without the
    // page's configuration map in the definitions.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    // True when the state changed; opening binds the current stage's objects and refreshes every statistic.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // Language changes, hero updates of the tournament and the page's two timers, while open and bound.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    libzarn::IDisplayObject* GetPageContainerDispObject() override;
    const TKtvString<char>& GetPageTitle() override;

    virtual void SetTournamentId(uint64_t nTournamentId);
    virtual void SetCreationParams(const CKtvVariant& params);
    // Reads the language prefix and the switch time, each only when present; true.
    virtual bool ReadConfigurationData(const CKtvVariant& configuration);
    virtual void UpdateLocalizedCache();
    // Recomputes every statistic from the tournament's record; nothing without a record, a bound page or an id.
    virtual void UpdateDynamicUI();

protected:
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> wpCurrentLeaderIcon;
        std::weak_ptr<libzarn::IDisplayObject> wpPayJumpIcon;
        std::weak_ptr<libzarn::IDisplayObject> wpCurrentLeaderAlias;
        std::weak_ptr<libzarn::IDisplayObject> wpCurrentLeaderChips;
        std::weak_ptr<libzarn::IDisplayObject> wpPlayersUntilMoneyValue;
        std::weak_ptr<libzarn::IDisplayObject> wpPlayersUntilMoneyOrPrizeText;
        std::weak_ptr<libzarn::IDisplayObject> wpNumOfPlayersLeftValue;
        std::weak_ptr<libzarn::IDisplayObject> wpStackComparedToAverageValue;
        std::weak_ptr<libzarn::IDisplayObject> wpStackComparedToAverageText;
        std::weak_ptr<libzarn::IDisplayObject> wpTopPercentOfFieldValue;
        std::weak_ptr<libzarn::IDisplayObject> wpTopPercentOfFieldText;
        std::weak_ptr<libzarn::IDisplayObject> wpStackInBBValue;
        std::weak_ptr<libzarn::IDisplayObject> wpStackInBBText;
    };

    // Binds (or builds and binds) the stage's record; call under the stage lock.
    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);

private:
    using Object = std::shared_ptr<libzarn::IDisplayObject>;

    bool IsBoundLocked() const;
    void SetRootVisible(bool bVisible);
    void StopSwitchTimer();
    void BindChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    TKtvString<char> Localized(const TKtvString<char>& strKey) const;
    TKtvString<char> StackInBBText(int64_t nBigBlind) const;
    int64_t SecondsToNextLevel() const;
    int64_t SwitchLeadSeconds() const;
    void ShowLeader(__SDisplayObjectsSet__& set, int64_t nLeaderStack, const TKtvString<char>& strLeaderAlias);
    // One pass over the rows: the first leader row, and the hero's position (-1 when not found).
    int32_t ScanPlayers(const CKtvVariant& players, int64_t& nLeaderStack, TKtvString<char>& strLeaderAlias);
    void ShowMoneyOrPrize(__SDisplayObjectsSet__& set, int32_t nPlayersLeft, int32_t nPlacesPaid);
    void ShowTopPercent(__SDisplayObjectsSet__& set, int32_t nHeroPosition);
    void ShowStackComparedToAverage(__SDisplayObjectsSet__& set);
    void ShowStackInBB(__SDisplayObjectsSet__& set);
    void ShowNextLevelStack(__SDisplayObjectsSet__& set);
    void OnSwitchTimer();

    mutable std::recursive_mutex m_mutex;
    TKtvString<char> m_strContainerId;
    // Read without the page's lock so that the stage's lock is always taken first.
    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    bool m_bVisible = false;
    TKtvString<char> m_strObjectsIdPrefix;
    TKtvString<char> m_strPageTitle;
    uint64_t m_uTournamentId = 0;
    TKtvString<char> m_strLangIdAbbreviation;
    TKtvString<char> m_strTextStackComparedToAverage;
    TKtvString<char> m_strTextTopPercentOfField;
    TKtvString<char> m_strTextYourStack;
    TKtvString<char> m_strTextYourStackOnNextLevel;
    TKtvString<char> m_strTextChips;
    TKtvString<char> m_strTextPlayersUntilMoney;
    TKtvString<char> m_strTextNextPrize;
    uint64_t m_uStackInBBBeforeNextLevelTime = 0;
    CKtvVariant m_varTournamentData;
    uint64_t m_uNextLevelTime = 0;
    int64_t m_nHeroStack = -1;
    int64_t m_nNextLevelBigBlind = -1;
    TKtvString<char> m_strPageContainerDefPrefix;
    bool m_bCreated = false;
    CKtvObject m_definitions;
    CKtvVariant m_varCreationParams;
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    // The database keeps its tables; the page keeps the database.
    std::shared_ptr<IKtvPokerAppDB> m_spAppDB;
};

} // namespace ktvpokerlib
