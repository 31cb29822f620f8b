// Fuzzes the casino games grid's configuration: byte 0 times three is the number of games, the rest is a definitions
// text (any JSON) read with the prefix "g" ("gDataProviderConfig" with its "childrenPatterns" paths and counts, and
// the row definitions). Initialize takes it or refuses it; a grid it took is counted in both orientations.
// Checks: no abort or UB; a taken grid has at least one game per landscape row and no more first-row games than
// first-row cells in either orientation; the rows are 0 without games, 1 while the games fit the first row (or no
// normal row is configured), else the first row and just enough normal rows; no row is built past the last.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/lobby/ciplobby/CCIPLobbyViewGenericGamesPageGamesListDataProvider.h"
#include "fuzz/support/CFuzzCheck.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Grid = CCIPLobbyViewGenericGamesPageGamesListDataProvider;

const CFuzzCheck Check("cip grid config");
constexpr size_t MAX_INPUT_BYTES = 64 * 1024;

// The rows of G games for the data, as the grid is meant to count them.
uint64_t ExpectedRows(uint64_t nGames, const Grid::SOrientationSpecificData& data)
{
    if (nGames == 0)
        return 0;
    if (nGames < data.m_nItemsInFirstRow || data.m_nItemsInNormalRow == 0)
        return 1;
    return 1 + (nGames - data.m_nItemsInFirstRow + data.m_nItemsInNormalRow - 1) / data.m_nItemsInNormalRow;
}

void CheckOrientation(Grid& grid, uint64_t nGames, int32_t nOrientation)
{
    grid.NotifyOrientationChanged(nOrientation);
    const Grid::SOrientationSpecificData& data = grid.GetOrientationData();
    Check(data.m_nItemsInFirstRow <= data.m_vecFirstRowItems.size(), "no more first-row games than cells");
    const int nRows = grid.GetCount();
    Check(nRows >= 0 && static_cast<uint64_t>(nRows) == ExpectedRows(nGames, data), "the row count");
    Check(grid.GetDisplayObject(nRows, nullptr) == nullptr, "no row past the last");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > MAX_INPUT_BYTES)
        return 0;
    std::vector<Grid::SGameData> vecGames(static_cast<size_t>(pData[0]) * 3);
    for (size_t i = 0; i < vecGames.size(); ++i)
        vecGames[i].m_strGameId = ("g" + std::to_string(i)).c_str();
    const std::string strText(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    const CKtvObject definitions = KtvJsonParse(strText.c_str());
    Grid grid(Grid::GamesView([&vecGames] { return &vecGames; }), nullptr);
    if (!grid.Initialize(&definitions, "g"))
        return 0;
    Check(grid.GetAssetsLocation().size() >= Grid::MIN_ASSETS_LOCATION_LENGTH, "an assets location of 10 or more");
    Check(grid.GetAssetsLocation()[grid.GetAssetsLocation().size() - 1] == '/', "the location ends with a slash");
    CheckOrientation(grid, vecGames.size(), 2);
    Check(grid.GetOrientationData().m_nItemsInNormalRow >= 1, "a landscape row holds a game");
    CheckOrientation(grid, vecGames.size(), 1);
    return 0;
}
