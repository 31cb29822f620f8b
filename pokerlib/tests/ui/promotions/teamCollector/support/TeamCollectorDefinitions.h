#pragma once
// The team collector page's and full view's layouts and configuration as the tests, the fuzz target and the
// benchmark host them: step slots and team items with their children in pattern order, distinct colours, and
// "getmissions" missions whose phases are teams to collect.

#include <cstdint>
#include <string>

#include "pokerlib/tests/support/CStubPromotionProviderItem.h"

namespace ktvpokertest::teamcollector {

inline constexpr uint32_t kTaskCompleted = 0xFF010101;
inline constexpr uint32_t kTaskActive = 0xFF020202;
inline constexpr uint32_t kGroupCompleted = 0xFF030303;
inline constexpr uint32_t kGroupActive = 0xFF040404;
inline constexpr const char* kPopupId = "teamCollectorFullViewPopup";

// The item of one mission: its native id is the mission's id as text.
class CTeamCollectorItem : public ktvpokertest::CStubPromotionProviderItem {
public:
    bool GetPromotionProviderItemNativeId(TKtvString<char>& strId) override
    {
        if (!bHasNativeId)
            return false;
        strId = strNativeId.c_str();
        return true;
    }
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override
    {
        return customData.GetType() == CKtvVariant::Type::NONE ? nullptr : &customData;
    }
    std::string strNativeId = "42";
    bool bHasNativeId = true;
    CKtvVariant customData;
};

inline std::string Text(const std::string& strId)
{
    return R"({"type": "text", "id": ")" + strId + R"(", "width": 60, "height": 12})";
}
inline std::string Image(const std::string& strId)
{
    return R"({"type": "image", "id": ")" + strId + R"(", "width": 12, "height": 12})";
}

// A step slot of the page: icon (0), progress (1), description (2), checkmark (3).
inline std::string StepSlot(int n)
{
    const std::string strId = "teamCollectorPromoViewItem" + std::to_string(n);
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "visible": false, "children": [)" + Image(strId + "Icon") +
           "," + Text(strId + "Progress") + "," + Text(strId + "Desc") + "," +
           R"({"type": "quad", "id": ")" + strId + R"(Check", "width": 8, "height": 8}]})";
}

// The page's definitions with that many slots; extra configuration keys (starting with a comma) are appended. With
// portrait patterns (a map's JSON text) the portrait layout is the landscape one, found by those patterns.
inline std::string PageDefinitions(int nSlots, const std::string& strExtra = "", const std::string& strPortraitPatterns = "")
{
    std::string strSlots;
    for (int n = 0; n < nSlots; ++n)
        strSlots += StepSlot(n) + ",";
    const std::string strTree = R"({"type": "framelayout", "id": "tc", "width": 400, "height": 300, "children": [)" +
                                strSlots + Text("tcRewardText") + "," + Text("tcDescription") + "," +
                                Text("tcTextExpiredValue") +
                                R"(, {"type": "quad", "id": "tcOpenFullViewButton", "width": 20, "height": 10},
           {"type": "text", "id": "tcReadMoreLayout", "width": 20, "height": 10}]})";
    const std::string strPortrait =
        strPortraitPatterns.empty() ? std::string() : R"(, "defTeamCollectorPromoViewPortrait": )" + strTree;
    return std::string(R"({"defTeamCollectorPromoViewConfiguration": {"colors": {"textTaskCompleted": )") +
           std::to_string(kTaskCompleted) + R"(, "textTaskActive": )" + std::to_string(kTaskActive) +
           R"(}, "childrenPatterns": {)" +
           (strPortraitPatterns.empty() ? std::string() : R"("portrait": )" + strPortraitPatterns + ", ") +
           R"("landscape": {"imageItemIcon": "0", "textItemProgress": "1",
             "textItemDescription": "2", "imageItemCheckmark": "3"}})" + strExtra + R"(},
      "defTeamCollectorPromoViewLandscape": )" + strTree + strPortrait + R"(,
      "tcFullConfig": {"colors": {"textTaskCompleted": )" + std::to_string(kTaskCompleted) + R"(, "textTaskActive": )" +
           std::to_string(kTaskActive) + R"(, "textGroupCompleted": )" + std::to_string(kGroupCompleted) +
           R"(, "textGroupActive": )" + std::to_string(kGroupActive) + R"(},
        "childrenPatterns": {"landscape": {"imageItemIcon": "0", "textItemCountryAbbreviation": "1"}},
        "descriptionLangIdPrefix": "tcPopup."}})";
}

// A team of the full view: its icon (0) and abbreviation (1).
inline std::string Team(const std::string& strId)
{
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "children": [)" + Image(strId + "Icon") + "," +
           Text(strId + "Abbrev") + "]}";
}

// A full view group "<popup>Group<g>": its title first (tagged unless bNoTitle) and nTeams teams.
inline std::string Group(int g, int nTeams, bool bNoTitle = false)
{
    const std::string strId = std::string(kPopupId) + "Group" + std::to_string(g);
    std::string str = R"({"type": "framelayout", "id": ")" + strId + R"(", )" +
                      (bNoTitle ? std::string() : std::string(R"("tag": {"indexOfGroupText": 0}, )")) + R"("children": [)";
    if (!bNoTitle)
        str += Text(strId + "Title") + ",";
    for (int n = 0; n < nTeams; ++n)
        str += (n ? "," : "") + Team(strId + "Team" + std::to_string(n));
    return str + "]}";
}

// The window's tree: the pages container and the full view with its groups.
inline std::string WindowTree(const std::string& strGroups, const std::string& strConfigurationId = "tcFullConfig")
{
    return std::string(R"({"type": "framelayout", "id": "window", "children": [
        {"type": "framelayout", "id": "pages", "width": 400, "height": 300},
        {"type": "framelayout", "id": ")") + kPopupId + R"(", "visible": false, "tag": {"configurationDefId": ")" +
           strConfigurationId + R"("}, "children": [
          {"type": "quad", "id": "teamCollectorFullViewPopupOuterQuad", "width": 10, "height": 10},
          {"type": "quad", "id": "teamCollectorFullViewPopupButtonClose", "width": 10, "height": 10},
          {"type": "text", "id": "teamCollectorFullViewPopupDescription", "width": 60, "height": 12})" +
           (strGroups.empty() ? "" : "," + strGroups) + "]}]}";
}

// A "getmissions" phase: number, id, done flag, steps and progress as JSON.
inline std::string Phase(int nPhase, int nDone, const std::string& strSteps, const std::string& strProgress = "[]",
                         long long llExpires = 1'900'000'000)
{
    return "{\"phase\":" + std::to_string(nPhase) + ",\"phaseid\":" + std::to_string(500 + nPhase) +
           ",\"done\":" + std::to_string(nDone) + ",\"expires\":" + std::to_string(llExpires) + ",\"steps\":" + strSteps +
           ",\"stepProgress\":" + strProgress + "}";
}
inline std::string Mission(long long nId, const std::string& strPhases)
{
    return "{\"missions\": [{\"missionid\":" + std::to_string(nId) + ",\"phases\":[" + strPhases + "]}]}";
}

} // namespace ktvpokertest::teamcollector
