/*
 * Builds a new page object on each call and passes its ownership to the caller; nothing is cached,
 * so two calls with the same index give two independent pages.
 */
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFPageFactory.h"

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel1Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel2Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel3Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel4Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel5Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel6Page.h"
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel7Page.h"

std::unique_ptr<IGameLabSectionPage> CGameLabHoFPageFactory::MakePage(int32_t nPageIndex)
{
    // Labels count from zero and class names from one, so case 6 makes the level 7 page.
    switch (nPageIndex) {
    case 0:
        return std::make_unique<CGameLabHoFLevel1Page>();
    case 1:
        return std::make_unique<CGameLabHoFLevel2Page>();
    case 2:
        return std::make_unique<CGameLabHoFLevel3Page>();
    case 3:
        return std::make_unique<CGameLabHoFLevel4Page>();
    case 4:
        return std::make_unique<CGameLabHoFLevel5Page>();
    case 5:
        return std::make_unique<CGameLabHoFLevel6Page>();
    case 6:
        return std::make_unique<CGameLabHoFLevel7Page>();
    // Negative indexes end here too, since the parameter is signed; a caller has to test the
    // result before using it.
    default:
        return nullptr;
    }
}
