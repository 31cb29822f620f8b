#pragma once
// Hall of fame level 7: a streak ranking, the top three streaks with their aliases and the player's own streak.

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFRankingPage.h"

struct SGameLabHoFLevel7Set {
    libzarn::IDisplayObject* pRoot = nullptr;
    libzarn::IDisplayObject* pContainerContent = nullptr;
    std::vector<libzarn::ITextField*> vecLevelLabels;
    std::vector<libzarn::ITextField*> vecStreakValues;
    std::vector<libzarn::ITextField*> vecAliases;
    libzarn::ITextField* pHeroStreakValue = nullptr;
};

class CGameLabHoFLevel7Page : public CGameLabHoFRankingPage<SGameLabHoFLevel7Set> {
public:
    using __SDisplayObjectsSet__ = SGameLabHoFLevel7Set;

    void ReadPageValues() override;

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__& set) override;

private:
    std::vector<Record> m_vecTopThree;
    TKtvString<char> m_strYourStreak;
};
