#pragma once
// CTeamCollectorImages: the team collector's 32 team emblems, 48 x 48: a shield split in two colours of the team's
// own (a vertical, horizontal, diagonal or quartered split in turn) with a pale ring, so that every team differs.

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CTeamCollectorImages {
public:
    static constexpr int TEAMS = 32;

    // Appends the emblems "assets/ui/teamcollector/team_<n>.png", n from 1 to TEAMS.
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    // Team 1 to TEAMS.
    static CCanvas Team(int nTeam);

    CTeamCollectorImages() = delete;
};
