#pragma once
// CMttLobbyViewImages: the tournament lobby view's and legend's 20 x 20 feature icons, white for the view to show as
// they are: two cards (hold'em), a fan of four (Omaha), a screen with a play mark (streamed), a tag (promotion),
// a clock (duration estimate) and two linked discs (played in two phases).

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CMttLobbyViewImages {
public:
    // Appends "assets/lobby/images/mtt_lobby_<name>.png" for each icon.
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    static CCanvas Cards(int nCards);
    static CCanvas Screen();
    static CCanvas Tag();
    static CCanvas Clock();
    static CCanvas Phases();

    CMttLobbyViewImages() = delete;
};
