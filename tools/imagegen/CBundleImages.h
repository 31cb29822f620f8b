#pragma once
// CBundleImages: the client's drawn images, each a canvas made from shapes: the chip logo, the nine-slice panel,
// the four button states, the progress bar's track and fill, the spinner's dot,
// the turn timer's bar, the circle progress bar's ring, the table emotes, the seat's reveal eye, the lobby's static
// banner, and the input controls' tracks, thumbs, boxes and toggles.

#include <string>
#include <vector>

#include "tools/imagegen/CCanvas.h"

class CBundleImages {
public:
    struct SImage {
        std::string strPath; // relative to the bundle's folder
        CCanvas canvas;
        int nPngLevel = 9; // the zlib level of a PNG: large pictures take a quicker one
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
    // The digit cell's 10 x 40 upright stick with round ends, tinted by its colour.
    static CCanvas Stick();
    // The hand-made chips skeleton's atlas page: three chips side by side.
    static CCanvas Chips();

    // Input controls: the slider's 64 x 8 track and 20 x 20 thumb, its 20 x 20 minus and plus buttons, the check
    // box's and radio button's 18 x 18 boxes off and on, and the toggle's 48 x 24 off, on and disabled pictures
    // and 18 x 18 thumb.
    static void AddInputControlImages(std::vector<SImage>& vecImages);
    static CCanvas SliderTrack();
    static CCanvas SliderThumb();
    static CCanvas SliderButton(bool bPlus);
    static CCanvas CheckBox(bool bOn);
    static CCanvas Radio(bool bOn);
    // 0 off, 1 on, 2 disabled.
    static CCanvas ToggleBack(int nState);
    static CCanvas ToggleThumb();
    // The lobby's own promotion banner: a felt gradient in a gold frame with fanned cards and a chip stack.
    static CCanvas StaticBanner(int nWidth, int nHeight);
    // The table emotes: eight 64 x 64 faces in one 512 x 64 row, the regions of assets/table/chat/emotes.xml.
    static CCanvas Emotes();
    // The eye over the hero's face-down hole card, 38 x 53 (the deck's card at 0.6): an open eye on a dark disc in
    // the middle, clear around it.
    static CCanvas RevealEye();

    CBundleImages() = delete;
};
