#pragma once
// The Game Lab page of the multiplier sit-and-go format: tournaments played, winnings, games per prize multiplier,
// the latest games won and lost, and the running draw results against the expected result once the server has them.

#include <cstdint>
#include <utility>
#include <vector>

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFPage.h"

class CGameLabMedianGraphCtrl;

struct SGameLabZentrixSet {
    libzarn::IDisplayObject* pRoot = nullptr;
    // The lockable container ("containerLockable"; the empty path: the whole tree), shown exactly while the page
    // is unlocked.
    libzarn::IDisplayObject* pContainerContent = nullptr;
    libzarn::ITextField* pTextTournamentsPlayed = nullptr;
    libzarn::ITextField* pTextWinnings = nullptr;
    libzarn::IDisplayObject* pContainerGraphLocked = nullptr;
    libzarn::ITextField* pTextUnlockInfo = nullptr;
    libzarn::IDisplayObject* pContainerGraphUnlocked = nullptr;
    CGameLabMedianGraphCtrl* pGraph = nullptr;
    libzarn::ITextField* pTextGraphInfo = nullptr;
    std::vector<libzarn::IDisplayObject*> vecPlayedItems;
    std::vector<libzarn::ITextField*> vecPlayedMultiplierTexts;
    std::vector<libzarn::ITextField*> vecPlayedGamesTexts;
    std::vector<libzarn::ITextField*> vecWonTexts;
    std::vector<libzarn::ITextField*> vecLostTexts;
    std::vector<libzarn::IDisplayObject*> vecWonItems;
    std::vector<libzarn::IDisplayObject*> vecLostItems;
};

class CGameLabSectionZentrixPage : public CGameLabHoFPage<SGameLabZentrixSet> {
public:
    using __SDisplayObjectsSet__ = SGameLabZentrixSet;
    static constexpr int64_t TOURNAMENTS_REQUIRED_FOR_GRAPH = 100;
    static constexpr const char* UNLOCK_TEXT_ID = "gameLab.zentrixPage.multiplerGraphUnlockText";
    static constexpr const char* GRAPH_INFO_TEXT_ID = "gameLab.zentrixPage.multiplerGraphInfoText";
    // Items of a template list beyond this many are not looked for.
    static constexpr int MAX_TEMPLATE_ITEMS = 1000;

    // "2x" for whole multiples of 100 hundredths, else the truncated tenths as "1.5x".
    static TKtvString<char> MultiplierText(int64_t llHundredths);
    // The pairs (multiplier, games) of a "multipliersPlayed" map by multiplier, ascending; keys that are not
    // decimal integers are skipped.
    static std::vector<std::pair<int64_t, int64_t>> PlayedPairs(const CKtvVariant* pMap);

    void ReadPageValues() override;
    void ShowPageLockedState(bool bLocked) override;
    void OnAppLanguageChanged() override;
    virtual void UpdateLockedInfoText(int64_t llRequired, int64_t llPlayed);

    int64_t GetTournamentsPlayed() const { return m_llTournamentsPlayed; }

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__& set) override;

private:
    void AssignPlayedRows(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) const;
    void ShowPlayed(__SDisplayObjectsSet__& set) const;
    void ShowLatest(__SDisplayObjectsSet__& set) const;
    void ShowRunningResults(__SDisplayObjectsSet__& set);

    std::shared_ptr<CKtvVariant> m_spData;
    int64_t m_llTournamentsPlayed = 0;
};
