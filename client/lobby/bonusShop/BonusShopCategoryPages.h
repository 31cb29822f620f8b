#pragma once
// The bundle pages the bonus shop view makes by default, by page class.

#include <cstdint>
#include <map>

#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopView.h"

void FillDefaultBonusShopCategoryPages(std::map<int32_t, CTalvekLobbySDIBonusShopView::PageFactory>& map);
