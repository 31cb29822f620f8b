/*
 * Builds, by joining strings, the JSON definitions and mission entries that an advent calendar
 * test feeds to the code under test. Small builders for texts and images are combined into day
 * cards and mission slots, and PageDefinitions puts these into one document with the
 * configurations and layouts of both the page and the full view. Views find their children by
 * position, so the builders and the pattern strings have to change together. Mission entries are
 * made separately and share only the campaign's start and day length. Nothing is escaped or
 * checked, so callers must pass fragments that are valid JSON where they land.
 */
#pragma once
// The advent calendar page's and full view's layouts and configuration as the tests and the benchmark host them:
// cards and slots with their children in pattern order, distinct colours, a 24-day grid of rows of 7 from column
// 3, and campaign missions one a day from 2026-12-30 (so the days run across a month end).

#include <cstdint>
#include <string>

#include "pokerlib/tests/support/CStubPromotionProviderItem.h"

namespace ktvpokertest::advent {

// 2026-12-30 00:00:00 UTC: the campaign's days are the 30th, the 31st, then the 1st of the next month on.
inline constexpr int64_t kAdventStart = 1798588800;
// In seconds. Day 2 starts at 1798588800 + 2 * 86400 = 1798761600, which is 1 January 2027.
inline constexpr int64_t kDay = 86400;
// The seven colours all differ, so a colour read back from a view tells which configuration key it
// came from. They go into the JSON as unsigned decimals, this one as 4278255873, which doesn't fit
// a signed 32-bit integer.
inline constexpr uint32_t kStepActive = 0xFF010101;
inline constexpr uint32_t kStepCompleted = 0xFF020202;
inline constexpr uint32_t kCalendarActive = 0xFF030303;
inline constexpr uint32_t kCalendarCompleted = 0xFF040404;
inline constexpr uint32_t kCalendarDefault = 0xFF050505;
inline constexpr uint32_t kDayDefault = 0xFF060606;
inline constexpr uint32_t kDayToday = 0xFF070707;

// An item with a fixed native id and no custom definition data, so code that uses it has to manage
// with a null from the second getter.
class CAdventItem : public ktvpokertest::CStubPromotionProviderItem {
public:
    bool GetPromotionProviderItemNativeId(TKtvString<char>& strId) override
    {
        strId = "advent";
        return true;
    }
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return nullptr; }
};

inline std::string Text(const std::string& strId) { return R"({"type": "text", "id": ")" + strId + R"(", "width": 60, "height": 12})"; }
inline std::string Image(const std::string& strId) { return R"({"type": "image", "id": ")" + strId + R"(", "width": 12, "height": 12})"; }

// The eight children stand in the order of kPatterns: Calendar 0, Day 1, Symbol 2, Desc 3,
// Progress 4, RewardLabel 5, Reward 6, Check 7.
inline std::string DayCard(int n)
{
    const std::string strId = "dcItemDayMission" + std::to_string(n);
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "children": [)" + Image(strId + "Calendar") + "," +
           Text(strId + "Day") + "," + Image(strId + "Symbol") + "," + Text(strId + "Desc") + "," + Text(strId + "Progress") +
           "," + Text(strId + "RewardLabel") + "," + Text(strId + "Reward") + "," + Image(strId + "Check") + "]}";
}

// Used for the weekly mission as well as the additional ones. The children are Desc 0, Reward 1
// and Progress 2, to match the additionalMission patterns.
inline std::string Slot(const std::string& strId)
{
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "children": [)" + Text(strId + "Desc") + "," +
           Text(strId + "Reward") + "," + Text(strId + "Progress") + "]}";
}

// Indexes repeat because they count within different parents: "0" is the calendar image in a day
// card and the description in a slot. In a slot, the reward label and the progress both point at
// child 2.
inline const char* const kPatterns = R"("itemChildrenPatterns": {"landscape": {"imageCalendar": "0", "textDayOfMonth": "1",
    "imageDaySymbol": "2", "textStepDescription": "3", "textStepProgress": "4", "textRewardLabel": "5",
    "textRewardDescription": "6", "imageCheckmark": "7", "additionalMissionTextDescription": "0",
    "additionalMissionRewardDescription": "1", "additionalMissionRewardLabel": "2", "additionalMissionTextProgress": "2",
    "imageNotCompletedCover": "2"}})";
// A day in the full view has three children, so the symbol is child 0 here and not 2 as on the
// page.
inline const char* const kFullViewPatterns = R"("itemChildrenPatterns": {"landscape": {"imageDaySymbol": "0", "textDayOfMonth": "1",
    "imageNotCompletedCover": "2", "additionalMissionTextDescription": "0", "additionalMissionRewardDescription": "1",
    "additionalMissionRewardLabel": "2"}})";

// strExtra is added after "colors" in both the page's and the full view's configuration, so it has
// to be empty or start with a comma.
inline std::string PageDefinitions(int nCards, const std::string& strExtra, int nSlots = 2)
{
    std::string strSlots;
    // A slot carries its comma in front because it follows the weekly container; a card carries it
    // behind because the expiry text follows. Both lists may therefore be empty and the JSON stays
    // valid.
    for (int n = 0; n < nSlots; ++n)
        strSlots += "," + Slot("dcContainerAdditionalMission" + std::to_string(n));
    std::string strCards;
    for (int n = 0; n < nCards; ++n)
        strCards += DayCard(n) + ",";
    // The std::string is needed because a literal and the kPatterns pointer can't be joined with +
    // on their own.
    return std::string(R"({"defDaysOfChristmasPromoViewConfiguration": {)") + kPatterns + R"(, "colors": {
        "textStepActive": )" + std::to_string(kStepActive) + R"(, "textStepCompleted": )" + std::to_string(kStepCompleted) +
           R"(, "imageCalendarActive": )" + std::to_string(kCalendarActive) + R"(, "imageCalendarCompleted": )" +
           std::to_string(kCalendarCompleted) + R"(, "imageCalendarDefault": )" + std::to_string(kCalendarDefault) + "}" +
           strExtra + R"(},
      "defDaysOfChristmasPromoViewLandscape": {"type": "framelayout", "id": "dc", "width": 400, "height": 300,
        "children": [)" + strCards + Text("dcTextExpiredValue") + R"(,
        {"type": "framelayout", "id": "dcContainerWeeklyMission", "children": [)" + Slot("dcContainerWeeklyMissionData") +
           "]}" + strSlots + R"(]},
      "dcFullConfig": {)" + kFullViewPatterns + R"(, "colors": {"colorTextDayOfMonthDefaut": )" + std::to_string(kDayDefault) +
           R"(, "colorTextDayOfMonthToday": )" + std::to_string(kDayToday) + R"(}, "calendarSetupParams":
          {"numberOfItemsTotal": 24, "landscape": {"startItemGridPos": 3, "widthPerItem": 10, "itemsPerRow": 7,
           "itemsContainerMarginTop": 2}})" + strExtra + R"(},
      "defDaysOfChristmasFullViewItemDayContainerLandscape": {"type": "linearlayout", "orientation": "horizontal"},
      "defDaysOfChristmasFullViewItemDayLandscape": {"type": "framelayout", "children": [
        {"type": "image", "width": 12, "height": 12}, {"type": "text", "width": 12, "height": 12},
        {"type": "image", "width": 12, "height": 12}]}})";
}

// One mission a day from the campaign's start; steps as JSON.
inline std::string Mission(int64_t nId, int nDay, const std::string& strSteps, const std::string& strExtra = "")
{
    // A mission ends at the second in which the next day's starts: nDay = 2 gives 1798761600 to
    // 1798848000. strSteps is a whole JSON array, and strExtra, if given, starts with a comma.
    return R"({"missionid": )" + std::to_string(nId) + R"(, "start": )" + std::to_string(kAdventStart + nDay * kDay) +
           R"(, "end": )" + std::to_string(kAdventStart + (nDay + 1) * kDay) + R"(, "steps": )" + strSteps + strExtra + "}";
}

} // namespace ktvpokertest::advent
