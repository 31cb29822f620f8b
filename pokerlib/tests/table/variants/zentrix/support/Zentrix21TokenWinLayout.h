#pragma once
// The token win overlay's layout for its tests: a container "z21win" with the intro fly-in (one child image),
// the metal and diamond jumbotrons, the glow, the tier-text animation, the tier text and the glow image, and
// definitions whose coloured token lists step by 100 ms; what the tests vary is a parameter.

#include <string>

namespace ktvpokertest {

inline std::string TokenWinTween(const std::string& strId, const char* pszId, const std::string& strChildren = "")
{
    return R"({"type": "tweenanimation", "id": ")" + strId + pszId + R"(", "play": false,
        "width": 40, "height": 40, "tweens": [{"time": 0, "alpha": 1}, {"time": 100, "alpha": 1}], "children": [)" +
           strChildren + "]}";
}

inline std::string TokenWinLayout(bool bDiamond = true, const std::string& strId = "z21win")
{
    return R"({"type": "group", "id": ")" + strId + R"(", "width": 320, "height": 240, "visible": false,
        "children": [)" +
           TokenWinTween(strId, "IntroFlyAnimation", R"({"type": "image", "width": 8, "height": 8})") + "," +
           TokenWinTween(strId, "JumbotronSpinAnimationMetal") + "," +
           (bDiamond ? TokenWinTween(strId, "JumbotronSpinAnimationDiamond") + "," : std::string()) +
           TokenWinTween(strId, "Glow") + "," + TokenWinTween(strId, "TierWinTextAnimation") + "," +
           R"({"type": "text", "id": ")" + strId + R"(WinTierText", "width": 100, "height": 20},
              {"type": "image", "id": ")" + strId + R"(GlowImage", "width": 40, "height": 40}]})";
}

// A coloured token list: the token's frame shown over one step of the given length.
inline std::string TokenWinColoredList(int nFrame, const char* pszStep = "100")
{
    return R"([{"time": 0, "frame": )" + std::to_string(nFrame) + R"(, "visible": true, "visible_continuous": false}, {"time": )" + pszStep +
           R"(, "frame": )" + std::to_string(nFrame) + "}]";
}

inline std::string TokenWinTweenDefinitions(const std::string& strColored)
{
    return R"({"greyTokenTweens": [{"time": 0, "frame": 9}, {"time": 100, "frame": 9}],
        "coloredTokenTweenDefinitions": )" + strColored + R"(,
        "glowWinAnimationTweens": [{"time": 0, "color": 1, "alpha": 1}, {"time": 150, "alpha": 0.5},
                                   {"time": 300, "color": 1, "alpha": 0}],
        "tierWinTextAnimationTweens": [{"time": 0, "alpha": 0}, {"time": 250, "alpha": 1}]})";
}

inline std::string TokenWinFourColored(const char* pszStep = "100")
{
    return "[" + TokenWinColoredList(0, pszStep) + "," + TokenWinColoredList(1) + "," + TokenWinColoredList(2) + "," +
           TokenWinColoredList(3) + "]";
}

// The module definitions of the container strId; strVariables is the body of "z21winVariables" (without braces).
inline constexpr const char* TOKEN_WIN_COLORS = "[4294901760, 4278255360, 4278190335, 4294967040]";

inline std::string TokenWinDefinitions(const std::string& strVariables = "",
                                       const std::string& strColored = TokenWinFourColored(),
                                       const std::string& strGlowColors = TOKEN_WIN_COLORS,
                                       const std::string& strTextColors = TOKEN_WIN_COLORS,
                                       const std::string& strId = "z21win")
{
    std::string strBody = R"("tierGlowColors": )" + strGlowColors + R"(, "tierPrizeTextColors": )" + strTextColors +
                          R"(, "tierPrizeTextLangIdPrefix": "zentrix21.tier.")";
    if (!strVariables.empty())
        strBody += ", " + strVariables;
    return R"({")" + strId + R"(TweenDefinitions": )" + TokenWinTweenDefinitions(strColored) + R"(, ")" + strId +
           R"(Variables": {)" + strBody + "}}";
}

} // namespace ktvpokertest
