/*
 * Takes the shared test definition as text and splices the wheel's JSON into it at places found by
 * string search. Zentrix21TestDefinitionText does the splicing, and the functions before it return
 * the fragments as strings without shared state. The fragments differ in their commas: the sector
 * parts start with one, while a sector, a tween object and the tween lists have none at either
 * end. The search strings must match the shared text character for character, spaces included, so
 * a change of layout there has to be followed here.
 */
#pragma once
// The wheel game's definition text for tests: the shared test layout with the wheel on its game stage (six sectors
// with their light, prize lines, shadow and win container, three edges, two running lights and a ticket each, the
// centre cover and the ticket text), the spin button on the layout stage, the spiral and the sixteen tween lists.

#include <string>

#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"

namespace ktvpokertest {

// A tween animation with one child of the kind.
inline std::string Zentrix21TweenObject(const std::string& strId, const std::string& strChild,
                                        const std::string& strTweens = R"([{"time": 0, "alpha": 0}, {"time": 100, "alpha": 1}])")
{
    // strTweens is pasted in as it is and must be a complete JSON array; the default fades in over
    // 100 ms. The child carries no id of its own, only the animation around it does.
    return R"({"type": "tweenanimation", "id": ")" + strId + R"(", "width": 40, "height": 40, "play": false, "repeat": 1,
               "tweens": )" + strTweens + R"(, "children": [{"type": ")" + strChild + R"(", "width": 40, "height": 40}]})";
}

// Only the sector's group id and its x depend on n. The children have the same ids in each sector,
// so a lookup by id has to start from the sector's group to find the right one.
inline std::string Zentrix21Sector(int n)
{
    const std::string strN = std::to_string(n);
    // Sectors are 60 wide and placed side by side: sector 2 starts at x 120, and six of them end
    // at 360, within the wheel group's width of 400.
    return R"({"type": "group", "id": "zx21WheelSector)" + strN + R"(", "x": )" + std::to_string(60 * n) +
           R"(, "width": 60, "height": 60, "children": [
               {"type": "group", "id": "zx21WheelSectorWinAniContainer", "width": 60, "height": 60},
               {"type": "image", "id": "zx21WheelSectorShadowTextImage", "width": 60, "height": 20},)" +
           Zentrix21TweenObject("zx21WheelSectorHighlightAni", "image") + "," +
           Zentrix21TweenObject("zx21WheelSectorAniTextBigLine", "text") + "," +
           Zentrix21TweenObject("zx21WheelSectorAniTextSmallLine", "text") + "]}";
}

// Returns six animations per sector, 36 for six sectors, which become siblings of the sector
// groups. They therefore need the number in their ids, as in "zx21TicketAppearing0". No sectors
// gives an empty string.
inline std::string Zentrix21SectorParts(int nSectors)
{
    std::string str;
    for (int n = 0; n < nSectors; ++n) {
        const std::string strN = std::to_string(n);
        // The comma comes first on purpose: the result is appended to a children list that already
        // has entries.
        for (const char* pszPart : {"zx21SectorBottomEdgeHighlightAni", "zx21SectorLeftEdgeHighlightAni",
                                    "zx21SectorRightEdgeHighlightAni", "zx21SectorBottomEdgeRunningLightAni",
                                    "zx21SectorBottomEdgeRunningLight2Ani"})
            str += "," + Zentrix21TweenObject(pszPart + strN, "image");
        // The ticket differs from the lights in its child, a quad, and in its fade of 300 ms
        // instead of the default 100.
        str += "," + Zentrix21TweenObject("zx21TicketAppearing" + strN, "quad",
                                          R"([{"time": 0, "alpha": 0}, {"time": 300, "alpha": 1}])");
    }
    return str;
}

// The wheel's tween lists: a light of 100 ms per sector, battle lights of 200 ms, a three-slice spiral.
inline std::string Zentrix21TweenLists()
{
    // Alpha stays at 1 from start to end, so this list shows its object at once and merely takes
    // up 100 ms.
    const std::string strOn = R"([{"time": 0, "alpha": 1}, {"time": 100, "alpha": 1}])";
    const std::string strPulse = R"([{"time": 0, "alpha": 1}, {"time": 100, "alpha": 0}])";
    const std::string strSlice = R"([{"time": 0, "alpha": 0}, {"time": 150, "alpha": 1}])";
    // Returns bare members without braces or an outer comma, to be placed inside an existing
    // object. The spiral's appear list holds three tween lists, matching the three slices in the
    // spiral group at the end; the two numbers must change together.
    return R"("defSectorHighlightTextureSpinAnimationTweens": )" + strPulse +
           R"(, "defSectorHighlightEdgesSpinAnimationTweens": )" + strPulse +
           R"(, "defSectorRunningEdgeSpinAnimationTweens": )" + strPulse +
           R"(, "defSectorFirstBattleAppearAnimationTweens": )" + strOn +
           R"(, "defSectorFirstBattleHighlightEdgeAppearAnimationTweens": )" + strOn +
           R"(, "defSectorSecondBattleAppearAnimationTweens": )" + strOn +
           R"(, "defSectorSecondBattleHighlightEdgeAppearAnimationTweens": )" + strOn +
           R"(, "defSectorBattleDisappearAnimationTweens": )" + strPulse +
           R"(, "defSectorBattleHighlightEdgeDisappearAnimationTweens": )" + strPulse +
           R"(, "defSectorBattleRunningEdgeHighlightAnimation": [{"time": 0, "alpha": 1}, {"time": 200, "alpha": 0}])" +
           R"(, "defSectorHighlightLevelUpAnimationTweens": [{"time": 0, "alpha": 0}, {"time": 200, "alpha": 1}, {"time": 400, "alpha": 0}])" +
           R"(, "defSectorPrizeTextBigLineAnimationTweens": [{"time": 0, "alpha": 0}, {"time": 200, "alpha": 1}])" +
           R"(, "defSectorPrizeTextSmallLineAnimationTweens": [{"time": 0, "alpha": 0}, {"time": 200, "alpha": 1}])" +
           R"(, "defSectorBottomEdgeHighlightLevelUpAnimationTweens": [{"time": 0, "alpha": 0}, {"time": 200, "alpha": 1}])" +
           R"(, "defSectorWinSpiralAppearAnimations": [)" + strSlice + "," + strSlice + "," + strSlice + "]" +
           R"(, "defSectorWinSpiralOuterEdgeHighlightAnimation": [{"time": 0, "alpha": 1}, {"time": 300, "alpha": 0}])" +
           R"(, "defSectorWinSpiralAnimation": {"type": "group", "id": "zx21WinSpiral", "width": 60, "height": 60, "children": [)" +
           Zentrix21TweenObject("zx21WinSpiralSlice0", "image") + "," + Zentrix21TweenObject("zx21WinSpiralSlice1", "image") +
           "," + Zentrix21TweenObject("zx21WinSpiralSlice2", "image") + "]}";
}

inline std::string Zentrix21TestVariables()
{
    // The regular colours have two entries and the other lists three, so index 2 exists in all of
    // them but the first. The colour numbers are above the range of a signed 32-bit integer and
    // need a wider or unsigned type to keep their value.
    return R"({"tierPrizeTextRegularColors": [4278190335, 4278255360],
              "tierPrizeTextWinColors": [4294901760, 4294967040, 4294967295],
              "tierSectorHighlightTextures": ["hl0", "hl1", "hl2"],
              "tierSectorEdgesHighlightTextures": ["edge0", "edge1", "edge2"],
              "tierSectorCenterCoverTextures": ["cover0", "cover1", "cover2"],
              "tierSectorWinSpiralTextureSlicesPrefix": ["spiral0_", "spiral1_", "spiral2_"],
              "timeMinSpinLimit": 1000, "timeMaxSpinLimit": 2500})";
}

// strVariables replaces the variables map; strExtraParameters ("key": value, …) are added to the definition, and
// without bTweens the wheel's tween lists are left out.
inline std::string Zentrix21TestDefinitionText(const std::string& strVariables = Zentrix21TestVariables(),
                                               bool bTweens = true, int nSectors = 6)
{
    // strVariables becomes the value of the "variables" member, so it must be a whole JSON object
    // with its braces. It also stands ahead of the places searched for below and must not contain
    // those search strings, since find takes the first match.
    std::string str = TestPromotionGameDefinitionText(strVariables);
    // Starts with a comma because it is added to an object that already has members. The cover and
    // the ticket text are the first two children, so what follows can begin with a comma even when
    // nSectors is 0.
    std::string strWheel = R"(, "children": [{"type": "group", "id": "zx21WheelGroup", "width": 400, "height": 200, "children": [)" +
                           Zentrix21TweenObject("zx21WheelCenterCoverChangeAni", "image") + "," +
                           R"({"type": "tweenanimation", "id": "zx21WinTicketTextAppearingAni", "width": 100, "height": 40,
                               "play": false, "repeat": 1, "visible": false,
                               "tweens": [{"time": 0, "alpha": 0}, {"time": 250, "alpha": 1}], "children": [
                               {"type": "text", "id": "zx21TextTicketBig", "width": 100, "height": 20},
                               {"type": "text", "id": "zx21TextTicketSmall", "width": 100, "height": 20}]})";
    for (int n = 0; n < nSectors; ++n)
        strWheel += "," + Zentrix21Sector(n);
    // The closing brackets end the wheel group's children, the group itself and the container's
    // children, in that order.
    strWheel += Zentrix21SectorParts(nSectors) + "]}]";
    const std::string strStageEnd = R"("width": 2048, "height": 1152})";
    // The search string ends with the container's closing brace. Stepping back by one character
    // puts the children inside the container instead of after it.
    str.insert(str.find(strStageEnd) + strStageEnd.size() - 1, strWheel);
    const std::string strLayout = R"("stageTypeLayoutLandscape": [)";
    // The spin button goes in as the first entry of the layout stage. Its trailing comma is right
    // because the exit button follows it.
    str.insert(str.find(strLayout) + strLayout.size(),
               R"({"type": "group", "id": "zentrix21ButtonSpin", "width": 80, "height": 40},)");
    // The first brace is the one that opens the whole definition, so the lists become its first
    // members, ahead of "variables". Without them the wheel's objects are still on the stage,
    // which lets a test cover a definition that lacks the lists.
    if (bTweens)
        str.insert(str.find('{') + 1, Zentrix21TweenLists() + ",");
    return str;
}

} // namespace ktvpokertest
