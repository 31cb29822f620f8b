/*
 * Builds the JSON texts from which the harness makes a stage and the bar reads its configuration.
 * The two must agree: the bar's tag names the configuration by its key, and the configuration
 * finds the bar's parts by their position among the children. A part that is moved or added in the
 * layout therefore needs its pattern changed as well. The tests look up parts by id and rely on
 * the sizes and times given here, such as the width of 400 and the timers of 1000 and 600 ms.
 */
#pragma once
// The multiplier-21 progress bar's layout for its tests: a host "host" holding the bar "z21bar" whose tag names
// "barConfig", its seven children by pattern (fill, bar image, thumb, thumb text, bust fill, bust thumb, bust
// text) with their pictures and texts named "bar…" (the fill a green area over a grey background), and the
// configuration with a threshold and limit of choice.

#include <string>

namespace ktvpokertest {

// Wraps one child, given as a complete JSON object, in a tween animation that does not start by
// itself. Alpha stays at 1 from start to end, so the animation changes nothing that a pixel or
// alpha check would see.
inline std::string BarTween(const char* pszId, const char* pszChild)
{
    return std::string(R"({"type": "tweenanimation", "id": ")") + pszId + R"(", "play": false, "width": 400,
        "height": 20, "tweens": [{"time": 0, "alpha": 1}, {"time": 100, "alpha": 1}], "children": [)" + pszChild +
           "]}";
}

inline std::string BarLayout()
{
    // The fill picture needs clip, since the bar shows a ratio by cutting this picture from the
    // right.
    return R"({"type": "group", "id": "host", "width": 400, "height": 60, "children": [
        {"type": "group", "width": 400, "height": 60, "objectFill": true, "objectFillColor": [40, 40, 40],
         "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15},
        {"type": "group", "id": "z21bar", "width": 400, "height": 40, "tag": {"configurationDefId": "barConfig"},
         "children": [)" +
           BarTween("barFill", R"({"type": "group", "id": "barFillPicture", "width": 400, "height": 20, "clip": true,
               "children": [{"type": "group", "width": 400, "height": 20, "objectFill": true,
               "objectFillColor": [0, 200, 0], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15}]})") + "," +
           R"({"type": "image", "id": "barImage", "width": 400, "height": 20},)" +
           BarTween("barThumb", R"({"type": "image", "id": "barThumbImage", "width": 20, "height": 20})") + "," +
           BarTween("barThumbText", R"({"type": "text", "id": "barThumbTextField", "width": 40, "height": 20})") + "," +
           BarTween("barBustFill", R"({"type": "image", "id": "barBustFillPicture", "width": 400, "height": 20})") +
           "," + BarTween("barBustThumb", R"({"type": "image", "id": "barBustThumbImage", "width": 20, "height": 20})") +
           "," + BarTween("barBustText", R"({"type": "text", "id": "barBustTextField", "width": 40, "height": 20})") +
           "]}]}";
}

// Shared by normal and token steps. The text timer runs out before the thumb timer, so an
// orientation switch can find the two with different times left.
inline constexpr const char* BAR_TWEEN_SET = R"({"progressFill": [{"time": 0, "alpha": 1}, {"time": 50, "alpha": 1}],
    "thumb": [{"time": 0, "alpha": 1}, {"time": 50, "alpha": 1}],
    "thumbText": [{"time": 0, "alpha": 1}, {"time": 50, "alpha": 1}],
    "timerThumb": 1000, "timerTextMultiplierValue": 600})";

// Threshold and limit are pasted in without quotes, so they must be valid JSON numbers.
inline std::string BarDefinitions(const char* pszThreshold = "17", const char* pszLimit = "0.8")
{
    // Positions within z21bar, counted from 0. Both orientations use the same ones, so a switch
    // finds the same children again.
    const std::string strPatterns = R"({"progressFill": "0", "imgProgressBar": "1", "imageThumb": "2",
        "textThumbMultiplierValue": "3", "bustProgressFill": "4", "bustImageThumb": "5",
        "bustTextMultiplierValue": "6"})";
    return std::string(R"({"barConfig": {"hotModeMultiplierThreshold": )") + pszThreshold +
           R"(, "limitProgressBarFillRatio": )" + pszLimit + R"(, "childrenPatterns": {"landscape": )" + strPatterns +
           R"(, "portrait": )" + strPatterns + R"(}, "propsProgressFill": {"normal": {"alpha": 0.9},
           "hot": {"alpha": 0.5}}, "tweensDef": {"normalProgress": )" + BAR_TWEEN_SET + R"(, "tokenProgress": )" +
           BAR_TWEEN_SET + R"(, "bustProgress": {"progressFill": [{"time": 0, "alpha": 1}, {"time": 50, "alpha": 1}],
           "bustProgressFill": [{"time": 0, "alpha": 1}, {"time": 50, "alpha": 1}],
           "bustThumb": [{"time": 0, "alpha": 1}, {"time": 50, "alpha": 1}], "timerThumb": 1000}}}})";
}

} // namespace ktvpokertest
