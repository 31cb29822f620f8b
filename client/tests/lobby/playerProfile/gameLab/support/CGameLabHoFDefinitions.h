/*
 * Assembles the hall of fame pages' JSON from small pieces: HoFLevel supplies the frame that the
 * levels share, and each level passes it a patterns text and a children text that have to agree
 * index by index. HoFDefinitions chooses the level, joins it with the common page trees and closes
 * the object. HoFCreationParams and HoFAnswer supply the matching prefix and the table's data. The
 * helpers Repeat, Paths, kText and kQuad come from the achievements header. RegisterHoFTypes has
 * to run before a tree with an avatar is built.
 */
#pragma once
// Definition text of the seven hall of fame pages for the tests, the fuzz target and the benchmark: each level's
// content tree "h<level>" with its patterns and configuration, over the page trees of CGameLabTestSupport.h, the
// creation parameters of a level's page and a recorded "labgetdata" answer for it.

#include <string>

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFPageFactory.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabAchievementsDefinitions.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"

namespace ktvclienttest::gamelab {

// Adds the avatar type that level 5 needs to the common ones. It does not register the circle
// progress bars of the achievements pages, so a tree here that used kSector would need them
// registered too. The lookup makes repeated calls harmless, and without a creator the avatar step
// is skipped.
inline void RegisterHoFTypes()
{
    RegisterGameLabTypes();
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (pCreator && !pCreator->IsObjectRegisteredByType(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME))
        pCreator->Register(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME, &ktvpokerlib::CKtvPokerAvatar::CreateWithInit);
}

// Sizes are small but not zero, so each node has an area of its own. Like kText, these carry no id
// and are found by index.
inline const std::string kHoFImage = R"({"type": "image", "width": 10, "height": 14})";
inline const std::string kHoFBox = R"({"type": "framelayout", "width": 4, "height": 4})";
inline const std::string kHoFAvatar = R"({"type": "ktvpokeravatar", "width": 20, "height": 20})";

// One level's configuration and landscape tree: the patterns map's text and the children in index order.
inline std::string HoFLevel(int nLevel, const std::string& strPatterns, const std::string& strChildren,
                            const std::string& strKeys)
{
    // The same stem begins both names, and HoFCreationParams has to produce it too: level 3 gives
    // "h3Configuration" and "h3Landscape".
    const std::string strId = "h" + std::to_string(nLevel);
    // strPatterns comes without its braces and strChildren without its brackets, as both are added
    // here. The "}}" closes the landscape and childrenPatterns maps, so strKeys becomes a sibling
    // of childrenPatterns and has to be empty or begin with a comma. The result is a pair of
    // members, not a whole object.
    return "\"" + strId + R"(Configuration": {"childrenPatterns": {"landscape": {)" + strPatterns + "}}" + strKeys +
           "},\n  \"" + strId + R"(Landscape": {"type": "framelayout", "width": 400, "height": 200, "children": [)" +
           strChildren + "]}";
}

// Level 1: values 0-2, aliases 3-5, dates 6-8, marks 9-11, buttons 12-14; biggest win 15-17; multiplier 18-20.
inline std::string HoFLevel1(const std::string& strKeys)
{
    // Nine texts fill 0 to 8, and six quads fill 9 to 14, first the three marks and then the three
    // buttons. The two single records follow as text, text, quad each: 15 to 17 and 18 to 20,
    // which makes 21 children.
    return HoFLevel(1,
                    R"("podiumTextWinValues": )" + Paths(0, 3) + R"(, "podiumTextAliases": )" + Paths(3, 3) +
                        R"(, "podiumTextDates": )" + Paths(6, 3) + R"(, "podiumImageReplayers": )" + Paths(9, 3) +
                        R"(, "podiumButtonsReplayer": )" + Paths(12, 3) +
                        R"(, "biggestWinTextValue": "15", "biggestWinTextDate": "16", "biggestWinButtonReplayer": "17",
                        "biggestMultTextValue": "18", "biggestMultTextDate": "19", "biggestMultButtonReplayer": "20")",
                    Repeat(kText, 9) + ", " + Repeat(kQuad, 6) + ", " + kText + ", " + kText + ", " + kQuad + ", " +
                        kText + ", " + kText + ", " + kQuad,
                    strKeys);
}

// A podium group of three rows from index n: values, aliases, games, dates (texts), buttons.
inline std::string HoFGroupPatterns(const std::string& strValues, const std::string& strAliases,
                                    const std::string& strGames, const std::string& strDates,
                                    const std::string& strButtons, int n)
{
    // A group takes 15 consecutive indexes, five lists of three. With n = 16 the values are 16 to
    // 18, aliases 19 to 21, games 22 to 24, dates 25 to 27 and buttons 28 to 30. The key names are
    // parameters because the pages spell them differently, for example "podiumTextGameEuro" and
    // "podiumTextGames".
    return "\"" + strValues + "\": " + Paths(n, 3) + ", \"" + strAliases + "\": " + Paths(n + 3, 3) + ", \"" +
           strGames + "\": " + Paths(n + 6, 3) + ", \"" + strDates + "\": " + Paths(n + 9, 3) + ", \"" + strButtons +
           "\": " + Paths(n + 12, 3);
}
// The tree half of HoFGroupPatterns: twelve texts for the four text lists, then three quads for
// the buttons. Changing a list there means changing the count here, or a second group starts at
// the wrong index.
inline std::string HoFGroupChildren() { return Repeat(kText, 12) + ", " + Repeat(kQuad, 3); }

// Level 2: 0 content container, money group 1-15, big-blind group 16-30.
inline std::string HoFLevel2(const std::string& strKeys)
{
    // The container at 0 pushes the first group to 1, and its 15 nodes push the second to 16, so
    // the tree has 31 children. The container is a sibling of the groups and holds none of their
    // nodes.
    return HoFLevel(2,
                    R"("containerContent": "0", )" +
                        HoFGroupPatterns("podiumTextWinValuesEuro", "podiumTextAliasesEuro", "podiumTextGameEuro",
                                         "podiumTextDateEuro", "podiumButtonReplayEuro", 1) +
                        ", " +
                        HoFGroupPatterns("podiumTextWinValuesBB", "podiumTextAliasesBB", "podiumTextGameBB",
                                         "podiumTextDateBB", "podiumButtonReplayBB", 16),
                    kHoFBox + ", " + HoFGroupChildren() + ", " + HoFGroupChildren(), strKeys);
}

// Level 3: 0 content container, the podium 1-15.
inline std::string HoFLevel3(const std::string& strKeys)
{
    // The same group as on level 2, used once with plain key names; 1 + 15 gives 16 children.
    return HoFLevel(3,
                    R"("containerContent": "0", )" +
                        HoFGroupPatterns("podiumTextWinValues", "podiumTextAliases", "podiumTextGames",
                                         "podiumTextDates", "podiumButtonReplayers", 1),
                    kHoFBox + ", " + HoFGroupChildren(), strKeys);
}

// Level 4: 0 container, best cards 1-5, game 6, date 7, latest cards 8-12, rows 13-20, values 21-27, aliases
// 28-34, touch areas 35-42, two replay buttons 43-44.
inline std::string HoFLevel4(const std::string& strKeys)
{
    // The lists differ in length on purpose of the indexes: eight rows and eight touch areas cover
    // the player and seven others, values and aliases exist for the seven alone, and there are two
    // replay buttons. Repeat(kText, 14) serves both text lists, 21 to 27 and 28 to 34. The last
    // quad is 44, so there are 45 children.
    return HoFLevel(4,
                    R"("containerContent": "0", "heroBestImageCards": )" + Paths(1, 5) +
                        R"(, "heroBestTextGameType": "6", "heroBestTextDate": "7", "latestImageCards": )" +
                        Paths(8, 5) + R"(, "heroAndSevenLatestContainers": )" + Paths(13, 8) +
                        R"(, "sevenLatestTextWinValueAndGameNames": )" + Paths(21, 7) +
                        R"(, "sevenLatestTextAliases": )" + Paths(28, 7) + R"(, "heroAndSevenTouchableContainers": )" +
                        Paths(35, 8) + R"(, "heroAndSevenLatestButtonReplayers": )" + Paths(43, 2),
                    kHoFBox + ", " + Repeat(kHoFImage, 5) + ", " + kText + ", " + kText + ", " + Repeat(kHoFImage, 5) +
                        ", " + Repeat(kHoFBox, 8) + ", " + Repeat(kText, 14) + ", " + Repeat(kHoFBox, 8) + ", " +
                        Repeat(kQuad, 2),
                    strKeys);
}

// Level 5: 0 container, avatars 1-2, losing cards 3-4, winning cards 5-6, aliases 7-8, bad-beat button 9 and
// touch 10, hero cards 11-15, hero button 16 and touch 17, game 18, date 19.
inline std::string HoFLevel5(const std::string& strKeys)
{
    // Repeat(kHoFImage, 4) covers two lists, the losing cards 3 and 4 and the winning cards 5 and
    // 6. Each replay button is followed by its touch container, 9 with 10 and 16 with 17. Index 0
    // in each two-entry list belongs to the losing player for the avatars' order, and the children
    // end at 19.
    return HoFLevel(5,
                    R"("containerContent": "0", "avatarLosingPlayer": "1", "avatarWinningPlayer": "2",
                        "losingPlayerImageCards": ["3", "4"], "winningPlayerImageCards": ["5", "6"],
                        "playerTextAliases": ["7", "8"], "worstBadBeatButtonReplayer": "9",
                        "worstBadBeatContainerTouchReplayer": "10", "heroImageCards": )" +
                        Paths(11, 5) + R"(, "heroButtonReplayer": "16", "heroContainerTouchReplayer": "17",
                        "heroTextGameName": "18", "heroTextDate": "19")",
                    kHoFBox + ", " + kHoFAvatar + ", " + kHoFAvatar + ", " + Repeat(kHoFImage, 4) + ", " +
                        Repeat(kText, 2) + ", " + kQuad + ", " + kHoFBox + ", " + Repeat(kHoFImage, 5) + ", " + kQuad +
                        ", " + kHoFBox + ", " + kText + ", " + kText,
                    strKeys);
}

// Level 6: logos 0-1, labels 2-6, container 7, positions 8-11, aliases 12-15, points 16-19.
inline std::string HoFLevel6(const std::string& strKeys)
{
    // Both logo containers are present, so a page can be checked for which of them it shows. The
    // twelve texts after the container at 7 are three lists of four, so place k has its position
    // at 8 + k, alias at 12 + k and points at 16 + k; for k = 2 that is 10, 14 and 18.
    return HoFLevel(6,
                    R"("containerLogoOldLoyalty": "0", "containerLogoLoyalty2026": "1", "textLevels": )" + Paths(2, 5) +
                        R"(, "containerContent": "7", "textPositions": )" + Paths(8, 4) + R"(, "textAliases": )" +
                        Paths(12, 4) + R"(, "textPoints": )" + Paths(16, 4),
                    kHoFBox + ", " + kHoFBox + ", " + Repeat(kText, 5) + ", " + kHoFBox + ", " + Repeat(kText, 12),
                    strKeys);
}

// Level 7: logos 0-1, labels 2-6, container 7, streaks 8-10, aliases 11-13, the player's streak 14.
inline std::string HoFLevel7(const std::string& strKeys)
{
    // Indexes 0 to 7 match level 6, but the label list has another key here,
    // "loyaltyLogotypeWidgetTextLevels". The seven last texts split into three streaks, three
    // aliases and the player's own streak, a single path and not a list.
    return HoFLevel(7,
                    R"("containerLogoOldLoyalty": "0", "containerLogoLoyalty2026": "1",
                        "loyaltyLogotypeWidgetTextLevels": )" +
                        Paths(2, 5) + R"(, "containerContent": "7", "podiumTextStreakValues": )" + Paths(8, 3) +
                        R"(, "podiumTextAliases": )" + Paths(11, 3) + R"(, "heroTextStreakValue": "14")",
                    kHoFBox + ", " + kHoFBox + ", " + Repeat(kText, 5) + ", " + kHoFBox + ", " + Repeat(kText, 7),
                    strKeys);
}

// strKeys is given without a leading comma, which is added only for non-empty text. A test can
// thus add configuration members to any level without touching its patterns.
inline std::string HoFDefinitions(int nLevel, const std::string& strKeys = "")
{
    const std::string strExtra = strKeys.empty() ? "" : ", " + strKeys;
    std::string strLevel;
    switch (nLevel) {
    case 1: strLevel = HoFLevel1(strExtra); break;
    case 2: strLevel = HoFLevel2(strExtra); break;
    case 3: strLevel = HoFLevel3(strExtra); break;
    case 4: strLevel = HoFLevel4(strExtra); break;
    case 5: strLevel = HoFLevel5(strExtra); break;
    case 6: strLevel = HoFLevel6(strExtra); break;
    // Every number other than 1 to 6 gives level 7, so callers need to stay within 1 to 7 for the
    // "h" prefix to name an existing definition.
    default: strLevel = HoFLevel7(strExtra); break;
    }
    return "{" + PageDefinitions() + ", " + strLevel + "}";
}

// Differs from the achievements parameters in the section type and the "h" prefix; the base and
// bookmark prefixes are the same, since both sections use the trees from PageDefinitions.
inline std::string HoFCreationParams(int nLevel)
{
    return R"({"level": )" + std::to_string(nLevel) + R"(, "sectionType": 3, "sectionSubType": 0,
        "prefixPageBaseDefId": "gpb", "prefixPageBookmarkDefId": "gbm", "prefixPageDefId": "h)" +
           std::to_string(nLevel) + "\"}";
}

// The category and the level label the data for the table, and strData has to be a complete JSON
// value because it is pasted in unquoted. HoFAnswer(2, "{}") ends in "level": 2, "data": {}}.
inline std::string HoFAnswer(int nLevel, const std::string& strData)
{
    return R"({"dataCategory": "hallOfFame", "level": )" + std::to_string(nLevel) + R"(, "data": )" + strData + "}";
}

} // namespace ktvclienttest::gamelab
