#pragma once
// CZentrixDrawImages: the multiplier draw's pictures: the white hexagonal prize tile the draw tints by prize, its gold
// highlight ring, the waiting screen's seat discs (free and taken), the ticket-prize badge and the extra round's emblem.

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CZentrixDrawImages {
public:
    // Appends the tile, the ring, the two seat discs, the ticket badge ("assets/table/images/zentrix_draw_*.png") and
    // the extra round's emblem ("zentrix_extra_emblem.png").
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    // A flat-topped hexagon filling the square of this side, white with a lighter rim, for the draw to tint.
    static CCanvas Tile(int nSide);
    // A gold hexagonal ring around a tile of the side given.
    static CCanvas Ring(int nSide);
    // A seat disc: grey when free, gold with a player's head when taken.
    static CCanvas Seat(bool bTaken);
    static CCanvas Ticket();
    // The extra-multiplier round's emblem: a gold hexagon with a dark cross.
    static CCanvas ExtraEmblem(int nSide);

    CZentrixDrawImages() = delete;
};
