#pragma once
// CMttLobbyImages: the tournament lobby players list's 20 x 20 mystery bounty level icons, levels 1 to 10: a disc in
// the level's colour with as many pips around its centre as the level (a ring for 10).

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CMttLobbyImages {
public:
    static constexpr int LEVELS = 10;
    // Appends "assets/lobby/images/mtt_pko_level_<level>.png" for each level.
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    static CCanvas Level(int nLevel);

    CMttLobbyImages() = delete;
};
