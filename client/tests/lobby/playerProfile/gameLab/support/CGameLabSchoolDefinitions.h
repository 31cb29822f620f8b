#pragma once
// Definition text of a school page for the tests and benchmarks: two parts of fourteen roles each in a content
// tree, its page patterns, two range lists, a locked-info text and the suggestion widget's entry, over the page
// trees of CGameLabTestSupport.h.

#include <iterator>
#include <string>

#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabTestSupport.h"

namespace ktvclienttest::gamelab {

// Left: [0-10] with thresholds 5 "A" and 10 "B", then [10-20] "C"; right: [10-20] "D" and [20-30] "E".
inline const std::string kTestRanges = R"("leftPartRanges": [[0, 10, 4278190335, [0, 0], [[5, 1, "A"], [10, 2, "B"]], []],
                         [10, 20, 4278255360, [0, 0], [], [3, "C"]]],
      "rightPartRanges": [[10, 20, 1, [0, 0], [], [4, "D"]], [20, 30, 2, [0, 0], [], [5, "E"]]])";

// One side's tree: 0 whole part, 1 units, 2 title, 3 locked, 4 unlocked, 5 value, 6 min, 7 max, 8 last month,
// 9 hint, 10 current marker, 11 last month marker, 12 widget container (0 text, 1 frame), 13 bar.
inline std::string SideTree()
{
    return R"({"type": "framelayout", "width": 100, "height": 50, "children": [
        {"type": "image"}, {"type": "text", "text": ""}, {"type": "framelayout", "visible": false},
        {"type": "framelayout", "visible": false}, {"type": "text", "text": ""}, {"type": "text", "text": ""},
        {"type": "text", "text": ""}, {"type": "text", "text": ""}, {"type": "text", "text": ""},
        {"type": "quad", "width": 2, "height": 2, "layout_marginLeft": "0%"},
        {"type": "quad", "width": 2, "height": 2, "layout_marginLeft": "0%"},
        {"type": "framelayout", "visible": false, "children": [{"type": "text", "text": ""},
            {"type": "quad", "width": 4, "height": 4}]},
        {"type": "quadmulticolor", "width": 100, "height": 10}]})";
}

inline std::string SidePatterns(const char* pszSide, int nIndex)
{
    const std::string p = std::to_string(nIndex);
    std::string str;
    const char* const aszRoles[] = {"container%sPartGenericWithBar", "image%sPartUnits", "text%sPartTitle",
                                    "container%sPartLocked", "container%sPartUnlocked", "text%sPartValue",
                                    "text%sPartBarMinValue", "text%sPartBarMaxValue", "text%sPartLastMonthValue",
                                    "text%sPartUnlockInfo", "indicator%sPartCurrent", "indicator%sPartLastMonth",
                                    "containerSuggestionWidget%sPart", "bar%sPart"};
    for (size_t n = 0; n < std::size(aszRoles); ++n) {
        std::string strRole = aszRoles[n];
        strRole.replace(strRole.find("%s"), 2, pszSide);
        str += (n ? ", \"" : "\"") + strRole + "\": \"" + p + (n ? "/" + std::to_string(n - 1) : "") + "\"";
    }
    return str;
}

// strPatterns and strKeys add page patterns and configuration keys, strChildren children after the two sides;
// strRanges replaces the two range lists.
inline std::string SchoolDefinitions(const std::string& strPatterns = "", const std::string& strKeys = "",
                                     const std::string& strChildren = "", const std::string& strRanges = "")
{
    return ktvclienttest::gamelab::PageDefinitions() + R"(,
  "schConfiguration": {"childrenPatterns": {"landscape": {"containerContent": "", )" + SidePatterns("Left", 0) + ", " +
           SidePatterns("Right", 1) + strPatterns + R"(}}, )" + strKeys + R"(
      "suggestionWidgetConfigDefId": "schSuggestion",
      )" + (strRanges.empty() ? kTestRanges : strRanges) + R"(,
      "leftPartLockedInfoTextId": "still {0} to go"},
  "schLandscape": {"type": "framelayout", "width": 200, "height": 50, "children": [)" + SideTree() + ", " + SideTree() +
           strChildren + R"(]},
  "schSuggestion": {"childrenPatterns": {"landscape": {"textMessage": "0", "coloredObjects": ["1"]}}})";
}

// A "pages" list of n school pages, levels 1 to n, each naming the content definition "gpc".
inline std::string SchoolPagesList(int n)
{
    std::string str = "[";
    for (int k = 0; k < n; ++k)
        str += std::string(k ? ", " : "") + R"({"prefixPageDefId": "gpc", "level": )" + std::to_string(k + 1) + "}";
    return str + "]";
}

} // namespace ktvclienttest::gamelab
