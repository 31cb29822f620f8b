#pragma once
// CScheduleImages: the tournament schedule's 16 x 16 icons, white (or gold) so that the rows tint them: the pin of a
// pinned tournament, the trophy, the ticket, the favourites star empty and filled, the tournament kinds (flip,
// hyper, qualifier, slow, turbo), the bounty and the multiplier knock-out bounty; the header's 10 x 10 sort arrow
// and the 16 x 16 chevron of the drop-downs.

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CScheduleImages {
public:
    // Appends the icons, the arrow and the chevron under "assets/lobby/images/mtt_*.png".
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    static CCanvas Pin();
    static CCanvas Trophy();
    static CCanvas Ticket();
    static CCanvas Star(bool bFilled);
    static CCanvas Kind(int nChevrons);
    static CCanvas Flip();
    static CCanvas Qualifier();
    static CCanvas Bounty(bool bJackpot);
    static CCanvas SortArrow();
    static CCanvas Chevron();

    CScheduleImages() = delete;
};
