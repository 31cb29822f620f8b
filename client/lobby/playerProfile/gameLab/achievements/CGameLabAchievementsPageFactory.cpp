/*
 * Turns a zero-based page index into a newly made achievements page owned by the caller, index 0
 * giving level 1 and index 6 giving level 7.
 */
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsPageFactory.h"

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel1Page.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel2Page.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel3Page.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel4Page.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel5Page.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel6Page.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel7Page.h"

// The page is only constructed here. Its Create must still run before use: the level 7 page, for
// one, has no role sets and no record provider until then.
std::unique_ptr<IGameLabSectionPage> CGameLabAchievementsPageFactory::MakePage(int32_t nPageIndex)
{
    switch (nPageIndex) {
    case 0:
        return std::make_unique<CGameLabAchievementsLevel1Page>();
    case 1:
        return std::make_unique<CGameLabAchievementsLevel2Page>();
    case 2:
        return std::make_unique<CGameLabAchievementsLevel3Page>();
    case 3:
        return std::make_unique<CGameLabAchievementsLevel4Page>();
    case 4:
        return std::make_unique<CGameLabAchievementsLevel5Page>();
    case 5:
        return std::make_unique<CGameLabAchievementsLevel6Page>();
    case 6:
        return std::make_unique<CGameLabAchievementsLevel7Page>();
    // A negative index or one above 6 gives null, so the caller must test the result.
    default:
        return nullptr;
    }
}
