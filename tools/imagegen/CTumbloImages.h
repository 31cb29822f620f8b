#pragma once
// CTumbloImages: the flip game's pictures in "assets/games/tumblo/images/": the flip and collect buttons (200 x 80,
// green and gold) and the message box's two (200 x 60, green and grey), the white 320 x 80 prize ticket with its side
// notches that the ladder tints, the gold 800 x 300 top-prize ticket with its crown, the 48 x 48 popup panel the
// definitions nine-slice, the popups' 40 x 40 close button, the white 40 x 40 equity label the seats tint, the
// 48 x 48 exit, info and sound buttons, and the tier selector's 110 x 60 token button (two frames, the second lit)
// with its 110 x 4 current-tier bar.

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CTumbloImages {
public:
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    static CCanvas Button(uint32_t argb, int nWidth = 200, int nHeight = 80);
    static CCanvas Ticket();
    static CCanvas TopPrizeTicket();
    static CCanvas PopupPanel();
    static CCanvas CloseButton();
    static CCanvas EquityLabel();
    // eIcon: what the round button shows.
    enum class eIcon { EXIT, INFO, SOUND };
    static CCanvas RoundButton(eIcon eShown);
    static CCanvas TierButton(bool bLit);
    static CCanvas TierCurrentBar();

    CTumbloImages() = delete;
};
