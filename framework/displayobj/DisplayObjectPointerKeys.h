#pragma once
// The stage coordinates' keys of a pointer message ("xstage", "ystage"), built once: moves come many a second and
// the input handlers read them from every one.

#include "shared/text/TKtvString.h"

namespace libzarn {

inline const TKtvString<char>& XStageKey()
{
    static const TKtvString<char> key("xstage");
    return key;
}

inline const TKtvString<char>& YStageKey()
{
    static const TKtvString<char> key("ystage");
    return key;
}

} // namespace libzarn
