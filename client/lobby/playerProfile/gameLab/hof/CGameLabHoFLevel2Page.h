#pragma once
// Hall of fame level 2: the biggest wins twice, in money and in big blinds, each row with its alias, game, date and
// a replay button carrying the row's hand id.

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFPage.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFPodiumGroup.h"

struct SGameLabHoFLevel2Set {
    libzarn::IDisplayObject* pRoot = nullptr;
    libzarn::IDisplayObject* pContainerContent = nullptr;
    CGameLabHoFPodiumGroup euro;
    CGameLabHoFPodiumGroup bigBlinds;
};

class CGameLabHoFLevel2Page : public CGameLabHoFPage<SGameLabHoFLevel2Set> {
public:
    using __SDisplayObjectsSet__ = SGameLabHoFLevel2Set;

    void ReadPageValues() override;

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__& set) override;
    bool ReplayOfClick(__SDisplayObjectsSet__& set, libzarn::IDisplayObject* pSender, uint64_t& llHandId) override;

private:
    std::vector<Record> m_vecBiggestWin;
    std::vector<Record> m_vecBiggestWinBB;
};
