#pragma once
// CBundleImages: the client's drawn images, each a canvas made from shapes: the chip logo, the nine-slice panel,
// the four button states, the progress bar's track and fill, and the spinner's dot.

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
    static CCanvas Stick();
    static CCanvas Chips();

    CBundleImages() = delete;
};
