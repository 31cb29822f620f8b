#pragma once
// CBundleImages: the client's drawn images, each a canvas made from shapes: the chip logo, the nine-slice panel,
// the four button states, the progress bar's track and fill, the spinner's dot,
// the turn timer's bar, the circle progress bar's ring and the table emotes.

#include <string>
#include <vector>

#include "tools/imagegen/CCanvas.h"

class CBundleImages {
public:
    struct SImage {
        std::string strPath; // relative to the bundle's folder
        CCanvas canvas;
    };

    static std::vector<SImage> DrawAll();

    static CCanvas Logo(int nSize);
    static CCanvas Panel();
    // 0 normal, 1 hovered, 2 pressed, 3 disabled.
    static CCanvas Button(int nState);
    static CCanvas Bar(bool bFill);
    static CCanvas Dot();
    // The turn timer's 256 x 24 white bar with round ends, tinted by its colour stops.
    static CCanvas TimerBar();
    // The circle progress bar's 128 x 128 white ring, 14 pixels wide.
    static CCanvas Ring();
    // The table emotes: eight 64 x 64 faces in one 512 x 64 row, the regions of assets/table/chat/emotes.xml.
    static CCanvas Emotes();

    CBundleImages() = delete;
};
