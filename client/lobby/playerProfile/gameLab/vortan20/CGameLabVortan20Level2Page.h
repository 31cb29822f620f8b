#pragma once
// Levelled cash level 2: the biggest wins of the format in money and in big blinds, each row with alias, game, date
// and a replay button tagged with the row's hand; the podium rows and clicks are those of the hall of fame's.

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel2Page.h"

class CGameLabVortan20Level2Page : public CGameLabHoFLevel2Page {};
