/*
 * Two real table objects are offered by IID, page definitions are generated from one list of child
 * names, and a profile answer is assembled from aliases. The list uses the page's own constants,
 * so the generated ids follow when the text of a constant changes. The definition functions return
 * plain text that the caller still has to load, while StatsProfile returns a finished variant.
 */
#pragma once
// What the tournament stats page tests share: a database with the real tournaments and player profile tables, the
// page's definitions (a root "stats" with every child, and the configuration with the language prefix "st."), and
// "getplayerprofile" answers.

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/ui/pages/CKtvPokerStatsViewPage.h"

namespace ktvpokertest {

class CStatsDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(&m_tournaments);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBPlayerProfileTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBPlayerProfileTable*>(&m_profile);
            return true;
        }
        // There is no fallback to the base class: any other IID fails and *ppTable is left
        // untouched.
        return false;
    }
    ktvpokerlib::CKtvPokerDBTournamentsDataTable m_tournaments;
    ktvpokerlib::CKtvPokerDBPlayerProfileTable m_profile;
};

// StatsRootDefinition takes its children from this array alone, so a constant that is not listed
// has no element in the built page.
inline const char* const STATS_CHILDREN[] = {
    ktvpokerlib::CKtvPokerStatsViewPage::CHILD_CURRENT_LEADER_ICON, ktvpokerlib::CKtvPokerStatsViewPage::CHILD_PAY_JUMP_ICON,      ktvpokerlib::CKtvPokerStatsViewPage::CHILD_CURRENT_LEADER_ALIAS,
    ktvpokerlib::CKtvPokerStatsViewPage::CHILD_CURRENT_LEADER_CHIPS, ktvpokerlib::CKtvPokerStatsViewPage::CHILD_PLAYERS_LEFT_VALUE, ktvpokerlib::CKtvPokerStatsViewPage::CHILD_MONEY_OR_PRIZE_TEXT,
    ktvpokerlib::CKtvPokerStatsViewPage::CHILD_MONEY_VALUE,          ktvpokerlib::CKtvPokerStatsViewPage::CHILD_TOP_PERCENT_TEXT,   ktvpokerlib::CKtvPokerStatsViewPage::CHILD_TOP_PERCENT_VALUE,
    ktvpokerlib::CKtvPokerStatsViewPage::CHILD_AVERAGE_TEXT,         ktvpokerlib::CKtvPokerStatsViewPage::CHILD_AVERAGE_VALUE,      ktvpokerlib::CKtvPokerStatsViewPage::CHILD_STACK_BB_TEXT,
    ktvpokerlib::CKtvPokerStatsViewPage::CHILD_STACK_BB_VALUE,
};

inline std::string StatsRootDefinition()
{
    std::string str = R"({"type": "group", "id": "stats", "width": 300, "height": 200, "children": [)";
    bool bFirst = true;
    for (const char* pszChild : STATS_CHILDREN) {
        // The element type is read from the name: "Icon" anywhere in it, in this exact case, makes
        // an image, and everything else becomes a text. A name "PayJumpIcon" would give an image
        // with the id "statsPayJumpIcon".
        const bool bImage = std::strstr(pszChild, "Icon") != nullptr;
        str += std::string(bFirst ? "" : ",") + R"({"type": ")" + (bImage ? "image" : "text") + R"(", "id": "stats)" +
               pszChild + R"(", "width": 100, "height": 20})";
        bFirst = false;
    }
    return str + "]}";
}

inline std::string StatsDefinitions(bool bConfiguration = true)
{
    std::string str = R"({"statsPageLandscape": )" + StatsRootDefinition();
    // With false the text holds the page root alone, which lets a test run the page with its
    // configuration absent.
    if (bConfiguration)
        str += R"(, "defMttBreakAdvancedPopupStatsViewConfiguration": {"langIdAbbreviation": "st.",
                  "updateStackInBBBeforeNextLevelTime": 60})";
    return str + "}";
}

// "getplayerprofile" of the current alias, the other aliases and expired identities (alias, valid until).
inline CKtvVariant StatsProfile(const char* pszCurrent, const std::vector<const char*>& vecAliases,
                    const std::vector<std::pair<const char*, int64_t>>& vecExpired = {})
{
    // An empty string means that no entry has been written yet, so the comma goes before every
    // entry but the first: "a" and "b" give ["a",501],["b",501]. Aliases are pasted unescaped, so
    // they must not contain quotes or backslashes.
    std::string strAliases;
    for (const char* pszAlias : vecAliases)
        strAliases += std::string(strAliases.empty() ? "" : ",") + "[\"" + pszAlias + "\",501]";
    std::string strExpired;
    for (const auto& [pszAlias, nUntil] : vecExpired)
        strExpired += std::string(strExpired.empty() ? "" : ",") + "[\"" + pszAlias + "\",1," + std::to_string(nUntil) + "]";
    // The profile is read by position: the current pair is at index 0, the alias list at 1 and the
    // expired list at 6. Dropping or adding a filler value between them would shift the expired
    // list. Empty vectors give empty lists, and pszCurrent must not be null.
    return Json(("{\"profile\":[[\"" + std::string(pszCurrent) + "\",501],[" + strAliases +
                 "],0,14,[[],[],[]],[[],[],[],[]],[" + strExpired + "],[3,0]]}")
                    .c_str());
}

} // namespace ktvpokertest
