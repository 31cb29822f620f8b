#pragma once
// Hall of fame level 3: the biggest wins in money with their games, dates and a replay button carrying each row's
// hand id.

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFPage.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFPodiumGroup.h"

struct SGameLabHoFLevel3Set {
    libzarn::IDisplayObject* pRoot = nullptr;
    libzarn::IDisplayObject* pContainerContent = nullptr;
    CGameLabHoFPodiumGroup podium;
};

class CGameLabHoFLevel3Page : public CGameLabHoFPage<SGameLabHoFLevel3Set> {
public:
    using __SDisplayObjectsSet__ = SGameLabHoFLevel3Set;

    void ReadPageValues() override;

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__& set) override;
    bool ReplayOfClick(__SDisplayObjectsSet__& set, libzarn::IDisplayObject* pSender, uint64_t& llHandId) override;

private:
    std::vector<Record> m_vecBiggestWin;
};
