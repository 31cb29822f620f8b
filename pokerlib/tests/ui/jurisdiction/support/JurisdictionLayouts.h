#pragma once
// Definition texts of a layout stage with the jurisdiction objects of every country, all visible to begin with, so
// that a test sees which ones an item hides and shows; parts can be left out by name.

#include <set>
#include <string>

namespace ktvpokertest {

inline std::string JurisdictionObject(const std::string& strType, const std::string& strId,
                                      const std::string& strChildren = "", const std::string& strTag = "")
{
    return R"({"type": ")" + strType + R"(", "id": ")" + strId + R"(", "width": 40, "height": 20)" +
           (strTag.empty() ? "" : R"(, "tag": )" + strTag) +
           (strChildren.empty() ? "" : R"(, "children": [)" + strChildren + "]") + "}";
}

// Buttons 0, 1 and 3 of the code (2 is the gap) inside its buttons container.
inline std::string JurisdictionButtons(const std::string& strCode)
{
    const std::string strButton = strCode + "JurisdictionSpecialActionButton";
    return JurisdictionObject("group", strCode + "JurisdictionSpecialButtonsContainer",
                              JurisdictionObject("group", strButton + "0") + "," +
                                  JurisdictionObject("group", strButton + "1") + "," +
                                  JurisdictionObject("group", strButton + "3"));
}

// The whole layout; ids in strOmit (container ids) are left out with their children; the FR counter's tag holds
// strColors as "timeLimitColors" when given.
inline std::string JurisdictionLayout(const std::set<std::string>& setOmit = {}, const std::string& strColors = "")
{
    std::string strChildren;
    auto add = [&](const std::string& strId, const std::string& strObject) {
        if (!setOmit.count(strId))
            strChildren += (strChildren.empty() ? "" : ",") + strObject;
    };
    add("tableBalanceNLContainer", JurisdictionObject("group", "tableBalanceNLContainer",
                                                      JurisdictionObject("text", "tableBalanceNLBalanceText")));
    add("login_duration_container",
        JurisdictionObject("group", "login_duration_container", JurisdictionObject("text", "login_duration_text")));
    add("extended_top_bar_login_duration_container",
        JurisdictionObject("group", "extended_top_bar_login_duration_container",
                           JurisdictionObject("text", "extended_top_bar_login_duration_text")));
    for (const char* pszCode : {"NL", "DK", "DE", "SE", "FR"})
        add(std::string(pszCode) + "JurisdictionSpecialButtonsContainer", JurisdictionButtons(pszCode));
    add("DKJurisdictionExtendedTopBarContainer", JurisdictionObject("group", "DKJurisdictionExtendedTopBarContainer"));
    add("timeLImitCounterFRContainer",
        JurisdictionObject("group", "timeLImitCounterFRContainer",
                           JurisdictionObject("image", "timeLImitCounterFRWidget") + "," +
                               JurisdictionObject("text", "timeLImitCounterFRText"),
                           strColors.empty() ? "" : R"({"timeLimitColors": )" + strColors + "}"));
    add("FRJurisdictionExtendedTopBarContainer", JurisdictionObject("group", "FRJurisdictionExtendedTopBarContainer"));
    add("FRJurisdictionInterdictionContainer", JurisdictionObject("group", "FRJurisdictionInterdictionContainer"));
    add("complianceBarFr", JurisdictionObject("group", "complianceBarFr"));
    add("complianceBarFrContainerFake", JurisdictionObject("group", "complianceBarFrContainerFake"));
    return R"({"type": "group", "id": "jurisdictionTestLayout", "width": 400, "height": 300, "children": [)" +
           strChildren + "]}";
}

} // namespace ktvpokertest
