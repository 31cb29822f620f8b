#pragma once
// The category pages the tickets view makes by default, by category type.

#include <cstdint>
#include <map>

#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"

void FillDefaultTicketsCategoryPages(std::map<int32_t, CTalvekLobbySDITicketsView::PageFactory>& map);
