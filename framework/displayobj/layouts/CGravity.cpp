/*
 * Turns the gravity text of a definition into one int of flags, looking up each piece between the
 * bars in a fixed word table.
 */
#include "framework/displayobj/layouts/CGravity.h"

#include <vector>

namespace libzarn {

namespace {

struct SGravityWord {
    const char* word;
    int flags;
};

constexpr SGravityWord kGravityWords[] = {
    {"left", CGravity::LEFT},
    {"right", CGravity::RIGHT},
    {"center_horizontal", CGravity::CENTER_HORIZONTAL},
    {"fill_horizontal", CGravity::FILL_HORIZONTAL},
    {"top", CGravity::TOP},
    {"bottom", CGravity::BOTTOM},
    {"center_vertical", CGravity::CENTER_VERTICAL},
    {"fill_vertical", CGravity::FILL_VERTICAL},
    {"center", CGravity::CENTER},
    {"fill", CGravity::FILL},
    {"clip_horizontal", CGravity::CLIP_HORIZONTAL},
    {"clip_vertical", CGravity::CLIP_VERTICAL},
};

} // namespace

int CGravity::ParseGravityString(const TKtvString<char>& text)
{
    std::vector<TKtvString<char>> pieces;
    text.Tokenize(pieces, '|');
    int flags = 0;
    for (const TKtvString<char>& piece : pieces) {
        for (const SGravityWord& entry : kGravityWords) {
            if (piece == entry.word) {
                // OR-ing lets a horizontal and a vertical word combine: "right|bottom" gives 0x05
                // | 0x50 = 0x55. Two words of one axis merge as well, so "left|right" gives 0x07,
                // the same as fill_horizontal.
                flags |= entry.flags;
                break;
            }
        }
    }
    return flags;
}

} // namespace libzarn
