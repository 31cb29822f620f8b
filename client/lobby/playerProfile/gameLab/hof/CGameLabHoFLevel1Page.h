#pragma once
// Hall of fame level 1: the podium of the top three wins, the biggest win and the biggest multiplier, each with a
// replay of its hand when replays are enabled.

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFPage.h"

struct SGameLabHoFLevel1Set {
    libzarn::IDisplayObject* pRoot = nullptr;
    libzarn::IDisplayObject* pContainerContent = nullptr;
    std::vector<libzarn::ITextField*> vecPodiumWinValues;
    std::vector<libzarn::ITextField*> vecPodiumAliases;
    std::vector<libzarn::ITextField*> vecPodiumDates;
    std::vector<libzarn::IDisplayObject*> vecPodiumReplayMarks;
    std::vector<libzarn::IDisplayObject*> vecPodiumReplayButtons;
    libzarn::ITextField* pBiggestWinValue = nullptr;
    libzarn::ITextField* pBiggestWinDate = nullptr;
    libzarn::IDisplayObject* pBiggestWinButton = nullptr;
    libzarn::ITextField* pBiggestMultValue = nullptr;
    libzarn::ITextField* pBiggestMultDate = nullptr;
    libzarn::IDisplayObject* pBiggestMultButton = nullptr;
};

class CGameLabHoFLevel1Page : public CGameLabHoFPage<SGameLabHoFLevel1Set> {
public:
    using __SDisplayObjectsSet__ = SGameLabHoFLevel1Set;

    void ReadPageValues() override;
    // Level 1 has no content container: only the base's locked state.
    void ShowPageLockedState(bool bLocked) override { CGameLabSectionPageBase::ShowPageLockedState(bLocked); }

    // Tenths of a multiplier, truncated; a hair over so that 2.3 is 23 and not 22.
    static int32_t MultiplierTenths(float fMultiplier);
    // "3x" for whole multiples, "2.5x" otherwise.
    static TKtvString<char> MultiplierText(int32_t nTenths);

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__& set) override;
    bool ReplayOfClick(__SDisplayObjectsSet__& set, libzarn::IDisplayObject* pSender, uint64_t& llHandId) override;

private:
    void ShowPodium(__SDisplayObjectsSet__& set) const;
    void ShowBiggestWin(__SDisplayObjectsSet__& set) const;
    void ShowBiggestMultiplier(__SDisplayObjectsSet__& set) const;

    std::vector<Record> m_vecTopThree;
    Record m_spBiggestWin;
    Record m_spBiggestMultiplier;
};
