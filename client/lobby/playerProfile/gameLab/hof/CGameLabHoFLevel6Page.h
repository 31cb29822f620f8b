#pragma once
// Hall of fame level 6: a points ranking, the player's own row first (a hidden placeholder when only the top three
// came) and the top three after it, with positions, aliases and points.

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFRankingPage.h"

struct SGameLabHoFLevel6Set {
    libzarn::IDisplayObject* pRoot = nullptr;
    libzarn::IDisplayObject* pContainerContent = nullptr;
    std::vector<libzarn::ITextField*> vecLevelLabels;
    std::vector<libzarn::ITextField*> vecPositions;
    std::vector<libzarn::ITextField*> vecAliases;
    std::vector<libzarn::ITextField*> vecPoints;
};

class CGameLabHoFLevel6Page : public CGameLabHoFRankingPage<SGameLabHoFLevel6Set> {
public:
    using __SDisplayObjectsSet__ = SGameLabHoFLevel6Set;

    void ReadPageValues() override;

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__& set) override;

private:
    std::vector<Record> m_vecRows;
};
