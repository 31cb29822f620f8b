/*
 * Builds JSON text by joining strings, so a page can be created and fed without definition files
 * or a server. Each level function returns a configuration, whose patterns map names to child
 * positions, and a flat landscape tree whose children stand in exactly that order; the two halves
 * have to change together. AchievementsDefinitions picks the level, adds the shared page trees and
 * closes the object, while AchievementsCreationParams names the same level by its prefix.
 * AchievementsAnswer wraps the data that is fed to the table afterwards. RegisterAchievementsTypes
 * has to run before a tree is built, because some levels use circle progress bars.
 */
#pragma once
// Definition text of the seven achievements pages for the tests, the fuzz target and the benchmark: each level's
// content tree "a<level>" with its patterns and configuration, over the page trees of CGameLabTestSupport.h, the
// creation parameters of a level's page and a recorded "labgetdata" answer for it.

#include <memory>
#include <string>

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsPageFactory.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabTestSupport.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "pokerlib/displayobject/bars/CCircleFreeShapeGradientProgressBar.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"

namespace ktvclienttest::gamelab {

// Adds the two circle bar types to those RegisterGameLabTypes provides. The creator belongs to the
// CBoss singleton and can outlive one test, so each type is looked up first and a repeated call
// registers nothing twice. Without a creator the function returns quietly.
inline void RegisterAchievementsTypes()
{
    RegisterGameLabTypes();
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (!pCreator)
        return;
    if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CCircleProgressBar::TYPE_NAME))
        pCreator->Register(ktvpokerlib::CCircleProgressBar::TYPE_NAME, &ktvpokerlib::CCircleProgressBar::CreateWithInit);
    if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CCircleFreeShapeGradientProgressBar::TYPE_NAME))
        pCreator->Register(ktvpokerlib::CCircleFreeShapeGradientProgressBar::TYPE_NAME,
                           &ktvpokerlib::CCircleFreeShapeGradientProgressBar::CreateWithInit);
}

// n children of one definition.
inline std::string Repeat(const std::string& strChild, int n)
{
    // The separator goes before each item but the first, so there is no trailing comma:
    // Repeat("x", 3) gives "x, x, x". With n of 0 the result is empty, and since the callers write
    // their own ", " around it, they need n of at least 1.
    std::string str;
    for (int k = 0; k < n; ++k)
        str += (k ? ", " : "") + strChild;
    return str;
}

// A list of paths "first" .. "first + n - 1".
inline std::string Paths(int nFirst, int n)
{
    // The numbers are quoted because a path is a string, as in the single entries such as "0".
    // Paths(5, 3) gives ["5", "6", "7"], and n of 0 gives an empty list, which is still valid
    // JSON.
    std::string str = "[";
    for (int k = 0; k < n; ++k)
        str += std::string(k ? ", " : "") + "\"" + std::to_string(nFirst + k) + "\"";
    return str + "]";
}

// Child definitions shared by the levels. They carry no id, so a node is reached by its position
// among its siblings alone.
inline const std::string kText = R"({"type": "text", "text": ""})";
inline const std::string kQuad = R"({"type": "quad", "width": 4, "height": 4, "color": 4279383126})";
inline const std::string kSector = R"({"type": "circleprogressbar", "width": 40, "height": 40})";

// Level 1: 0 club data, 1 club players, 2 no club, 3 club, 4 indicator, 5 bubble, 6 hands, 7 label, 8 bar,
// 9 min, 10 max.
inline std::string Level1Definitions(const std::string& strKeys)
{
    // Children count from 0 in the order written: the framelayout is 0, the three texts are 1 to
    // 3, and the last two texts are 9 and 10. Inserting a child shifts every later path. The
    // indicator, the bubble and the bar start with their margins or width at "0%". strKeys lands
    // after the closed childrenPatterns map but inside the configuration, so it has to be empty or
    // begin with a comma.
    return R"("a1Configuration": {"childrenPatterns": {"landscape": {"containerCurrentClubData": "0",
        "textCurrentClubPlayersValue": "1", "textNoClub": "2", "textCurrentClubValue": "3",
        "indicatorHandsProgressValue": "4", "containerHandsPlayedIndicator": "5", "textHandsPlayedValue": "6",
        "textHandsPlayedLabel": "7", "progressHands": "8", "textMinRangeValue": "9", "textMaxRangeValue": "10"}})" +
           strKeys + R"(},
  "a1Landscape": {"type": "framelayout", "width": 400, "height": 100, "children": [
      {"type": "framelayout", "width": 10, "height": 10}, )" + kText + ", " + kText + ", " + kText + R"(,
      {"type": "quad", "width": 2, "height": 2, "layout_marginLeft": "0%"},
      {"type": "framelayout", "width": 60, "height": 20, "layout_marginLeft": "0%", "layout_marginRight": "0%"},
      )" + kText + ", " + kText + R"(, {"type": "quad", "layout_width": "0%", "height": 4}, )" + kText + ", " + kText +
           "]}";
}

// Level 2: five check marks 0-4, three sectors 5-7.
inline std::string Level2Definitions(const std::string& strKeys)
{
    // Paths(0, 5) covers the five quads and Paths(5, 3) the three sectors after them, eight
    // children in all. The counts given to Paths and Repeat have to agree, or a path finds the
    // wrong kind of node or none.
    return R"("a2Configuration": {"childrenPatterns": {"landscape": {"checkboxesFormatsPlayed": )" + Paths(0, 5) +
           R"(, "progressFormatsPlayed": )" + Paths(5, 3) + "}}" + strKeys + R"(},
  "a2Landscape": {"type": "framelayout", "width": 200, "height": 100, "children": [)" + Repeat(kQuad, 5) + ", " +
           Repeat(kSector, 3) + "]}";
}

// Level 3: per position of three: your containers 0-2, your check marks 3-5, your labels 6-8, overall containers
// 9-11, sectors 12-14, overall check marks 15-17, overall labels 18-20.
inline std::string Level3Definitions(const std::string& strKeys)
{
    // Seven groups of three make 21 children, and the item for position p of group g is at 3 * g +
    // p: the overall check mark of position 1 is 3 * 5 + 1 = 16. All are siblings, so a container
    // does not enclose its mark or label. The containers start invisible, so one that is visible
    // later was shown by the page.
    return R"("a3Configuration": {"childrenPatterns": {"landscape": {"containersYourChannelsPlayed": )" + Paths(0, 3) +
           R"(, "checkboxesYourChannelsPlayed": )" + Paths(3, 3) + R"(, "textsTypeYourChannelsPlayed": )" + Paths(6, 3) +
           R"(, "containersOverallChannelsPlayed": )" + Paths(9, 3) + R"(, "progressOverallChannelsPlayed": )" +
           Paths(12, 3) + R"(, "checkboxesOverallChannelsPlayed": )" + Paths(15, 3) +
           R"(, "textsTypeOverallChannelsPlayed": )" + Paths(18, 3) + "}}" + strKeys + R"(},
  "a3Landscape": {"type": "framelayout", "width": 200, "height": 100, "children": [)" +
           Repeat(R"({"type": "framelayout", "visible": false})", 3) + ", " + Repeat(kQuad, 3) + ", " + Repeat(kText, 3) +
           ", " + Repeat(R"({"type": "framelayout", "visible": false})", 3) + ", " + Repeat(kSector, 3) + ", " +
           Repeat(kQuad, 3) + ", " + Repeat(kText, 3) + "]}";
}

// Level 4: 0 check mark, 1 bar, 2 indicator, 3 goal text, 4-5 two goal texts (the third goal path finds the
// quad 6), 7-9 this week, 10-12 weeks in a row, 13-15 all-time best.
inline std::string Level4Definitions(const std::string& strKeys)
{
    // Repeat(kText, 3) fills 3 to 5, that is the goal maximum and the first two goal texts.
    // Paths(4, 3) then names 4, 5 and 6, where 6 is the quad, so the third goal entry resolves to
    // an object that is not a text. The nine texts after it fill 7 to 15 for the last three lists.
    return R"("a4Configuration": {"childrenPatterns": {"landscape": {"imageCompletedCheckmark": "0",
        "progressBarHands": "1", "indicatorQuadHandsProgressBar": "2", "textHandsProgressMax": "3",
        "textsDaysGoal": )" + Paths(4, 3) + R"(, "textsDaysThisWeek": )" + Paths(7, 3) +
           R"(, "textsWeeksInARow": )" + Paths(10, 3) + R"(, "textsAllTimeBest": )" + Paths(13, 3) + "}}" + strKeys + R"(},
  "a4Landscape": {"type": "framelayout", "width": 200, "height": 100, "children": [{"type": "image"},
      {"type": "quad", "layout_width": "0%", "height": 4},
      {"type": "quad", "width": 2, "height": 2, "layout_marginRight": "0%"}, )" + Repeat(kText, 3) + ", " + kQuad +
           ", " + Repeat(kText, 9) + "]}";
}

// Level 5: 0 lost, 1 lost last month, 2 won, 3 won last month, 4 ring.
inline std::string Level5Definitions(const std::string& strKeys)
{
    // The four texts take 0 to 3, which puts the ring at 4. Its type is one of the two that
    // RegisterAchievementsTypes adds.
    return R"("a5Configuration": {"childrenPatterns": {"landscape": {"textLostValue": "0", "textLostLastMonthValue": "1",
        "textWonValue": "2", "textWonLastMonthValue": "3", "progressBar": "4"}})" + strKeys + R"(},
  "a5Landscape": {"type": "framelayout", "width": 200, "height": 100, "children": [)" + Repeat(kText, 4) +
           R"(, {"type": "circlefreeshapegradientprogressbar", "width": 40, "height": 40}]})";
}

// Level 6: 0 content container, 1 hero text, 2-7 six stack images, 8-11 threshold texts, 12-15 players texts.
inline std::string Level6Definitions(const std::string& strKeys)
{
    // One container, one text, six images and eight texts give indexes 0 to 15. The last eight
    // texts serve two lists of four: thresholds from 8 and player counts from 12, so entry k of
    // one belongs with entry k + 4 of that run.
    return R"("a6Configuration": {"childrenPatterns": {"landscape": {"containerContent": "0",
        "textHeroBiggestStack": "1", "imagesStacks": )" + Paths(2, 6) + R"(, "textsRanges": )" + Paths(8, 4) +
           R"(, "textsPlayersInRanges": )" + Paths(12, 4) + "}}" + strKeys + R"(},
  "a6Landscape": {"type": "framelayout", "width": 200, "height": 100, "children": [{"type": "framelayout"}, )" +
           kText + ", " + Repeat(R"({"type": "image"})", 6) + ", " + Repeat(kText, 8) + "]}";
}

// Level 7: 0 the records list; a row: 0 value, 1 label, 2 date.
inline std::string Level7Definitions(const std::string& strKeys)
{
    // Two trees share this one patterns map. "listViewRecords" is a path in the page's tree, while
    // the three "textMostPlayed" paths count inside a row built from the list item definition,
    // which is why "0" appears twice without a clash.
    return R"("a7Configuration": {"childrenPatterns": {"landscape": {"listViewRecords": "0", "textMostPlayedValue": "0",
        "textMostPlayedString": "1", "textMostPlayedDate": "2"}})" + strKeys + R"(},
  "a7Landscape": {"type": "framelayout", "width": 300, "height": 200, "children": [
      {"type": "listview", "width": 300, "height": 200}]},
  "defGameLabAchievementsLevel7PageListItemLandscape": {"type": "framelayout", "width": 300, "height": 30,
      "children": [)" + Repeat(kText, 3) + "]}";
}

// strKeys holds extra configuration members written as JSON without a leading comma, for example
// "x": 1 with its quotes. The level functions expect the comma, so it is added here, and only when
// there is something to add; otherwise a stray comma would break the object.
inline std::string AchievementsDefinitions(int nLevel, const std::string& strKeys = "")
{
    const std::string strExtra = strKeys.empty() ? "" : ", " + strKeys;
    std::string strLevel;
    switch (nLevel) {
    case 1: strLevel = Level1Definitions(strExtra); break;
    case 2: strLevel = Level2Definitions(strExtra); break;
    case 3: strLevel = Level3Definitions(strExtra); break;
    case 4: strLevel = Level4Definitions(strExtra); break;
    case 5: strLevel = Level5Definitions(strExtra); break;
    case 6: strLevel = Level6Definitions(strExtra); break;
    // Any number outside 1 to 6 ends up with the level 7 text, whereas the creation parameters
    // repeat the number as given. Use 1 to 7 so that the prefix and the definitions match.
    default: strLevel = Level7Definitions(strExtra); break;
    }
    return "{" + PageDefinitions() + ", " + strLevel + "}";
}

// The prefix ties the page to its definitions: level 3 gives "a3", the stem of "a3Configuration"
// and "a3Landscape" above.
inline std::string AchievementsCreationParams(int nLevel)
{
    return R"({"level": )" + std::to_string(nLevel) + R"(, "sectionType": 2, "sectionSubType": 0,
        "prefixPageBaseDefId": "gpb", "prefixPageBookmarkDefId": "gbm", "prefixPageDefId": "a)" +
           std::to_string(nLevel) + "\"}";
}

// strData is inserted as it stands, so it has to be a complete JSON value such as {} or a filled
// object. An empty string would leave "data" without a value.
inline std::string AchievementsAnswer(int nLevel, const std::string& strData)
{
    return R"({"dataCategory": "achievements", "level": )" + std::to_string(nLevel) + R"(, "data": )" + strData + "}";
}

} // namespace ktvclienttest::gamelab
