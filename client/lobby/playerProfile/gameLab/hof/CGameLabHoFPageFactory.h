#pragma once
// The hall of fame section's pages for the Game Lab's page directory: page index 0 to 6 gives the level 1 to 7
// page; any other index gets none.

#include <cstdint>
#include <memory>

class IGameLabSectionPage;

class CGameLabHoFPageFactory {
public:
    static std::unique_ptr<IGameLabSectionPage> MakePage(int32_t nPageIndex);
};
