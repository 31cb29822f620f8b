#pragma once
// One monitor as the device reports it: its place in the platform's screen list, its rectangle and its work area
// (without menu bar and dock), both as (origin x, origin y, origin x + width, origin y + height) in screen points.

#include "framework/base/TRect.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

struct SDeviceMonitorsInfo {
    TKtvString<char> m_strName;
    int m_nIndex = 0;
    TRect<int> m_rcMonitor;
    TRect<int> m_rcWorkArea;
    // Sorts the monitor first in a list.
    bool m_bFirstInList = false;
    // Left at 0 on this platform.
    double m_dValue = 0.0;
};

} // namespace libzarn
