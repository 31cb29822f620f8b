#pragma once
// The Game Lab page of multi-table tournaments: tournaments played, in the money, winnings, the big-field success
// counts, and two goals each drawn as an avatar that changes once the count reaches the goal.

#include <cstdint>
#include <vector>

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFPage.h"

namespace ktvpokerlib {
class CKtvPokerAvatar;
}

struct SGameLabMttSet {
    libzarn::IDisplayObject* pRoot = nullptr;
    // The lockable container ("containerLockable"; the empty path: the whole tree), shown exactly while the page
    // is unlocked.
    libzarn::IDisplayObject* pContainerContent = nullptr;
    libzarn::ITextField* pTextTournamentsPlayed = nullptr;
    libzarn::ITextField* pTextPercentItm = nullptr;
    libzarn::ITextField* pTextWinnings = nullptr;
    std::vector<libzarn::ITextField*> vecBigFieldSuccessTexts;
    ktvpokerlib::CKtvPokerAvatar* pAvatarHatTrickHero = nullptr;
    ktvpokerlib::CKtvPokerAvatar* pAvatarStrikeTeam = nullptr;
    libzarn::ITextField* pTextHatTrickHeroProgress = nullptr;
    libzarn::ITextField* pTextStrikeTeamProgress = nullptr;
};

class CGameLabSectionMttPage : public CGameLabHoFPage<SGameLabMttSet> {
public:
    using __SDisplayObjectsSet__ = SGameLabMttSet;
    static constexpr int32_t AVATAR_ON_BIND = 500;
    static constexpr int MAX_TEMPLATE_ITEMS = 1000;

    // One goal: the count to reach and the avatar before and at it.
    struct SGoal {
        int32_t nGoal = 0;
        int32_t nAvatarBefore = 0;
        int32_t nAvatarReached = 0;
    };

    bool ReadAdditionalConfigurationData(const CKtvVariant& configuration) override;
    void ReadPageValues() override;
    void ShowPageLockedState(bool bLocked) override;

    const SGoal& GetStrikeTeamGoal() const { return m_strikeTeam; }
    const SGoal& GetHatTrickHeroGoal() const { return m_hatTrickHero; }

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__& set) override;

private:
    static void ShowGoal(libzarn::ITextField* pProgress, ktvpokerlib::CKtvPokerAvatar* pAvatar, const SGoal& goal,
                         const CKtvVariant* pCount);

    std::shared_ptr<CKtvVariant> m_spData;
    SGoal m_strikeTeam{10, 500, 1134};
    SGoal m_hatTrickHero{3, 500, 1133};
};
