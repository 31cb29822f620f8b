#pragma once
// The sit-and-go play sub-page: the sit-and-go queues of its filter in a list with the selected queue's level
// length, chips and prizes beside it; play posts the configured message with the selected queue's id.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/lobby/gamesSelector/CLobbyGameSelectorGenericPlaySubPage.h"

namespace libzarn {
class CTextField;
}

namespace ktvpokerlib {
class CKtvPokerSNGQueueRecord;
class IKtvPokerDBSNGQueuesTable;
} // namespace ktvpokerlib

class CLobbyGameSelectorSngPlaySubPage : public CLobbyGameSelectorGenericPlaySubPage {
public:
    static constexpr uint32_t DEFAULT_THEME_COLOR = 0xFFFFFFFF;
    // From this many seconds on a level length is shown in minutes.
    static constexpr int LEVEL_LENGTH_MINUTES_THRESHOLD = 91;
    static constexpr const char* TITLE_LANG_ID_PREFIX = "handHistory.trad";

    struct __SSngDisplayObjectsSet__ : __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::CTextField> spTextGameTypeLogo;
        std::shared_ptr<libzarn::CTextField> spTextGameTypeTitle;
        std::shared_ptr<libzarn::CTextField> spTextBlindLevel;
        std::shared_ptr<libzarn::CTextField> spTextChips;
        std::shared_ptr<libzarn::CTextField> spTextPrize1;
        std::shared_ptr<libzarn::CTextField> spTextPrize2;
        std::shared_ptr<libzarn::IDisplayObject> spContainerPrize2;
        std::shared_ptr<libzarn::CTextField> spTextPlayingPlayers;
        std::shared_ptr<libzarn::IDisplayObject> spGameInfoLayout;
        // "ThemedObj0", "ThemedObj1" ... up to the first number missing.
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecThemedObjects;
    };

    // Looks the queues table up.
    CLobbyGameSelectorSngPlaySubPage();

    const TKtvString<char>& GetThemeLabel() const { return m_strThemeLabel; }
    libzarn::SColor GetThemeColor() const { return m_clrTheme; }
    __SSngDisplayObjectsSet__* GetSngDisplaySet() const;

protected:
    void AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet) override;
    std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override;
    std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider>
    CreateGamesListDataProvider(CKtvObject* pDefinitions, const TKtvString<char>& strSuffix) override;
    void OnPageShowCallback() override;
    void UpdatePageVisibleData() override;

private:
    void ApplyTheme(__SSngDisplayObjectsSet__& set);
    // The queue of the selected row, or null.
    std::shared_ptr<ktvpokerlib::CKtvPokerSNGQueueRecord> SelectedQueue();
    void ShowQueue(__SSngDisplayObjectsSet__& set, const ktvpokerlib::CKtvPokerSNGQueueRecord& queue);
    void ShowPrizes(__SSngDisplayObjectsSet__& set, const ktvpokerlib::CKtvPokerSNGQueueRecord& queue);
    void ShowPlayAndInfo(__SSngDisplayObjectsSet__& set, bool bShow);

    TKtvString<char> m_strThemeLabel;
    libzarn::SColor m_clrTheme = libzarn::SColor(DEFAULT_THEME_COLOR);
    ktvpokerlib::IKtvPokerDBSNGQueuesTable* m_pQueues = nullptr;
};
