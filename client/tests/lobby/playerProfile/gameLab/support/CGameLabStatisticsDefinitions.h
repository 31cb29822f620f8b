#pragma once
// Definition text of the statistics pages (multiplier format "z1", tournaments "m1", levelled cash "v1" and "v2")
// for the tests, the fuzz target and the benchmark, over the page trees of CGameLabTestSupport.h: each content tree
// with its patterns, the creation parameters of a page and a recorded "labgetdata" answer for it.

#include <string>

#include "client/lobby/playerProfile/gameLab/controls/CGameLabMedianGraphCtrl.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabHoFDefinitions.h"

namespace ktvclienttest::gamelab {

enum eStatisticsPage : int { STATS_ZENTRIX = 0, STATS_MTT, STATS_VORTAN20_LEVEL1, STATS_VORTAN20_LEVEL2, STATS_PAGES };

inline void RegisterStatisticsTypes()
{
    RegisterHoFTypes();
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (pCreator && !pCreator->IsObjectRegisteredByType(CGameLabMedianGraphCtrl::TYPE_NAME))
        pCreator->Register(CGameLabMedianGraphCtrl::TYPE_NAME, &CGameLabMedianGraphCtrl::CreateWithInit);
}

inline const std::string kStatsBox = R"({"type": "framelayout", "width": 4, "height": 4})";
inline std::string StatsBox(const std::string& strChildren)
{
    return R"({"type": "framelayout", "width": 4, "height": 4, "children": [)" + strChildren + "]}";
}

// Multiplier format: 0 lockable, 1 played, 2 winnings, 3 locked graph [unlock text], 4 unlocked graph [graph 100 x 50,
// info text], 5 two rows of two played items [multiplier, games], 6 three won items [text], 7 three lost items [text].
inline std::string ZentrixLevel(const std::string& strKeys)
{
    const std::string strItem = StatsBox(kText + ", " + kText);
    const std::string strRow = StatsBox(strItem + ", " + strItem);
    const std::string strLatest = StatsBox(Repeat(StatsBox(kText), 3));
    return R"("z1Configuration": {"childrenPatterns": {"landscape": {"containerLockable": "0",
        "textTournamentsPlayedValue": "1", "textWinningsValue": "2", "containerGraphLocked": "3",
        "textUnlockInfoGraph": "3/0", "containerGraphUnlocked": "4", "multiplierGraphCtrl": "4/0", "textGraphInfo": "4/1",
        "containerPlayedMultiplierRows": "5", "containerPlayedMultiplierTemplate": "%d",
        "textPlayedMultiplierValueTemplate": "0", "textPlayedGamesValueTemplate": "1",
        "containerWonMultiplierTemplate": "6/%d", "textWonMultiplierValueTemplate": "0",
        "containerLostMultiplierTemplate": "7/%d", "textLostMultiplierValueTemplate": "0"}})" +
               strKeys + R"(},
  "z1Landscape": {"type": "framelayout", "width": 400, "height": 200, "children": [)" +
               kStatsBox + ", " + kText + ", " + kText + ", " + StatsBox(kText) + ", " +
               StatsBox(R"({"type": "mediangraph", "width": 100, "height": 50}, )" + kText) + ", " +
               StatsBox(strRow + ", " + strRow) + ", " + strLatest + ", " + strLatest + "]}";
}

// Tournaments: 0 lockable, 1 played, 2 in the money, 3 winnings, 4 three big-field texts, 5 hat-trick avatar,
// 6 strike-team avatar, 7 hat-trick progress, 8 strike-team progress.
inline std::string MttLevel(const std::string& strKeys)
{
    return R"("m1Configuration": {"childrenPatterns": {"landscape": {"containerLockable": "0",
        "textTournamentsPlayedValue": "1", "textPercentItmValue": "2", "textWinningsValue": "3",
        "textBigFieldSuccessTemplate": "4/%d", "avatarHatTrickHero": "5", "avatarStrikeTeam": "6",
        "textHatTrickHeroFinishesValue": "7", "textStrikeTeamFinishesValue": "8"}})" +
           strKeys + R"(},
  "m1Landscape": {"type": "framelayout", "width": 400, "height": 200, "children": [)" +
           kStatsBox + ", " + Repeat(kText, 3) + ", " + StatsBox(Repeat(kText, 3)) + ", " + kHoFAvatar + ", " +
           kHoFAvatar + ", " + kText + ", " + kText + "]}";
}

// Levelled cash level 1: 0 content, six images 1-6 (the last two the badges), 7 left value, 8 right value. The
// first image names an avatar texture the page asks for on show.
inline std::string Vortan20Level1(const std::string& strKeys)
{
    return R"("v1Configuration": {"childrenPatterns": {"landscape": {"containerContent": "0", "avatarImages": )" +
           Paths(1, 6) + R"(, "textValueLeftSide": "7", "textValueRightSide": "8"}})" + strKeys + R"(},
  "v1Landscape": {"type": "framelayout", "width": 400, "height": 200, "children": [)" +
           kStatsBox + R"(, {"type": "image", "width": 10, "height": 14, "texture": "avatar_1133"}, )" +
           Repeat(kHoFImage, 5) + ", " + kText + ", " + kText + "]}";
}

// Levelled cash level 2: the podium groups of the hall of fame's level 2 under "v2".
inline std::string Vortan20Level2(const std::string& strKeys)
{
    std::string str = HoFLevel2(strKeys);
    for (size_t nAt = str.find("\"h2"); nAt != std::string::npos; nAt = str.find("\"h2", nAt))
        str.replace(nAt, 3, "\"v2");
    return str;
}

inline std::string StatisticsDefinitions(int nPage, const std::string& strKeys = "")
{
    const std::string strExtra = strKeys.empty() ? "" : ", " + strKeys;
    std::string strPage;
    switch (nPage) {
    case STATS_ZENTRIX: strPage = ZentrixLevel(strExtra); break;
    case STATS_MTT: strPage = MttLevel(strExtra); break;
    case STATS_VORTAN20_LEVEL1: strPage = Vortan20Level1(strExtra); break;
    default: strPage = Vortan20Level2(strExtra); break;
    }
    return "{" + PageDefinitions() + ", " + strPage + "}";
}

// Section type, the page's level and its definitions prefix.
struct SStatisticsPlace {
    int nSection;
    int nLevel;
    const char* pszPrefix;
    const char* pszCategory;
};
inline SStatisticsPlace StatisticsPlace(int nPage)
{
    switch (nPage) {
    case STATS_ZENTRIX: return {4, 1, "z1", "zenTrixStats"};
    case STATS_MTT: return {5, 1, "m1", "mttStats"};
    case STATS_VORTAN20_LEVEL1: return {6, 1, "v1", "vortan20"};
    default: return {6, 2, "v2", "vortan20"};
    }
}

inline std::string StatisticsCreationParams(int nPage)
{
    const SStatisticsPlace place = StatisticsPlace(nPage);
    return R"({"level": )" + std::to_string(place.nLevel) + R"(, "sectionType": )" + std::to_string(place.nSection) +
           R"(, "sectionSubType": 0, "prefixPageBaseDefId": "gpb", "prefixPageBookmarkDefId": "gbm",
        "prefixPageDefId": ")" + place.pszPrefix + "\"}";
}

inline std::string StatisticsAnswer(int nPage, const std::string& strData)
{
    const SStatisticsPlace place = StatisticsPlace(nPage);
    return R"({"dataCategory": ")" + std::string(place.pszCategory) + R"(", "level": )" +
           std::to_string(place.nLevel) + R"(, "data": )" + strData + "}";
}

} // namespace ktvclienttest::gamelab
