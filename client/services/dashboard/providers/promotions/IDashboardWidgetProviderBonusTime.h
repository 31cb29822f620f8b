#pragma once
// What the bonus-time widget asks its provider: the theme the promotion runs with now (empty without one).

#include "shared/text/TKtvString.h"

class IDashboardWidgetProviderBonusTime {
public:
    static constexpr const char* IID = "086328A7-D950-43BD-9736-97A5009453C0";

    virtual ~IDashboardWidgetProviderBonusTime() = default;

    virtual TKtvString<char> GetTheme() = 0;
};
