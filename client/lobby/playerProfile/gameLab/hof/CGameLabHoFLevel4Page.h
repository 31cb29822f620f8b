#pragma once
// Hall of fame level 4: royal flushes, the player's best with its cards, game and date, and the latest ones as rows
// of amount and game with their aliases; each row's replay button (and touch area) carries the row's hand id.

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFCardsPage.h"

struct SGameLabHoFLevel4Set {
    libzarn::IDisplayObject* pRoot = nullptr;
    libzarn::IDisplayObject* pContainerContent = nullptr;
    std::vector<libzarn::CImage*> vecHeroBestCards;
    libzarn::ITextField* pHeroBestGameType = nullptr;
    libzarn::ITextField* pHeroBestDate = nullptr;
    std::vector<libzarn::CImage*> vecLatestCards;
    std::vector<libzarn::IDisplayObject*> vecRowContainers;
    std::vector<libzarn::ITextField*> vecWinValueAndGameNames;
    std::vector<libzarn::ITextField*> vecAliases;
    std::vector<libzarn::IDisplayObject*> vecTouchAreas;
    std::vector<libzarn::IDisplayObject*> vecReplayButtons;
};

class CGameLabHoFLevel4Page : public CGameLabHoFCardsPage<SGameLabHoFLevel4Set> {
public:
    using __SDisplayObjectsSet__ = SGameLabHoFLevel4Set;

    void ReadPageValues() override;

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__& set) override;
    bool ReplayOfClick(__SDisplayObjectsSet__& set, libzarn::IDisplayObject* pSender, uint64_t& llHandId) override;

private:
    void ShowHeroBest(__SDisplayObjectsSet__& set, const CKtvVariant* pRecord) const;
    void ShowLatest(__SDisplayObjectsSet__& set, size_t c, const CKtvVariant* pRecord) const;

    std::vector<Record> m_vecRoyalFlushes;
};
