// Notification presentation rules from the definition: icons, click rules per scope (subject ids, mission phase
// ids up to the last phase, tags with the placeholder text), the subject filter and the one-time filling.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/CKtvPokerDBServerNotificationHelperTable.h"
#include "pokerlib/tests/support/CAchievementsTestDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/ui/notifications/CKtvNotificationClickAction.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;
using Placeholders = IKtvPokerDBServerNotificationHelperTable::Placeholders;

namespace {

// Feeds small JSON definitions to the notification helper table and checks its answers on icons,
// click actions and the subject filter. The fixture fills one table from VARIABLES before each
// test, and the tests then only query it, so the rules in that text and their order decide the
// expected numbers. Clicked turns an answer into one message number and keeps the whole action for
// closer checks. Mission rules also depend on the missions table of the test environment, which
// starts without missions. Tests that need another definition build a table of their own, because
// a filled one refuses a second filling.
Placeholders Texts(std::initializer_list<const char*> texts)
{
    Placeholders vec;
    for (const char* psz : texts)
        vec.push_back(std::make_shared<CKtvVariant>(TKtvString<char>(psz)));
    return vec;
}

// Puts the parsed text under the one parameter the table reads its settings from. A definition
// without that parameter makes the filling fail, which the last test shows with a bare CKtvObject.
CKtvObject Definition(const char* pszVariables)
{
    CKtvObject definition;
    definition.SetParameter("serverNotificationsVariables", Json(pszVariables));
    return definition;
}

// The order of the lobby rules matters, since the first usable match wins. The rule for subject 9
// has parameters but no message, and the rule with a post of 0 must still lead to its broadcast.
// Each message number occurs once, so a returned number names the rule that matched.
const char* const VARIABLES = R"({
  "serverNotificationsIconsMapping": {"1": {"icon": "ico.one"}, "2": {"iconPrefix": "pre.", "iconIndexInPH": 1},
                                      "3": {"iconPrefix": "bare."}, "4": {"other": 1}},
  "serverNotificationsClickActions_lobby": [
    {"subjectIds": [9], "msgParams": {"a": 1}},
    {"postMsg": 501, "broadcastMsg": 502, "subjectIds": [7], "tags": ["promo"], "msgParams": {"p": 2}},
    {"broadcastMsg": 601, "setMissionBodyIds": ["monthlyMission", "unknown", "newPlayerMission"]},
    {"broadcastMsg": 701, "tags": ["bonus"], "phSubString": "GIFT"},
    {"postMsg": 0, "broadcastMsg": 110255, "subjectIds": [21], "msgParams": {"page": "bonus"}}],
  "serverNotificationsClickActions_table": [{"postMsg": 801, "tags": ["promo"]}],
  "serverNotificationsFilterActive": true,
  "serverNotificationsFilterAllowedSubjectIds": [1, 4]})";

class ServerNotificationHelperTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The base class sets up first. The assertion stops a test whose table was not filled, as its
    // later checks would then fail for the wrong reason.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        ASSERT_TRUE(m_table.Inititalize(Definition(VARIABLES)));
    }
    // Returns the post if the action has that key, else the broadcast, and 0 if nothing matched. A
    // rule whose post is 0 would also give 0 here, so the test for subject 21 asks the table
    // directly. After a miss m_lastAction still holds the action of the previous match.
    int Clicked(int nSubject, int nBody, const char* pszTag, const Placeholders* pPlaceholders,
                const char* pszScope = IKtvPokerDBServerNotificationHelperTable::SCOPE_OPTION_LOBBY)
    {
        // A fresh variant for each call, so that the check for NONE below can't be upset by an
        // action left from an earlier match.
        CKtvVariant action;
        const bool bClickable =
            m_table.IsNotificationClickableWithGetAction(nSubject, nBody, pszTag, pPlaceholders, pszScope, action);
        if (!bClickable) {
            EXPECT_EQ(action.GetType(), CKtvVariant::Type::NONE) << "no action without a match";
            return 0;
        }
        m_lastAction = action;
        if (const CKtvVariant* pPost = action.GetFromMap("postMsg"))
            return pPost->AsInt();
        // Rules without any message are skipped by the table, so an action without a post must
        // carry a broadcast.
        return action.GetFromMap("broadcastMsg")->AsInt();
    }

    ktvpokertest::CAchievementsEnvironment m_env;
    CKtvPokerDBServerNotificationHelperTable m_table;
    CKtvVariant m_lastAction;
};

TEST_F(ServerNotificationHelperTableTest, IconsComeFromTheMapping)
{
    const Placeholders two = Texts({"A", "B"});
    const Placeholders one = Texts({"A"});
    EXPECT_EQ(m_table.GetTextureId(1, nullptr), "ico.one");
    // The index counts from 0: iconIndexInPH 1 picks "B" out of {"A", "B"}, which gives "pre." +
    // "B".
    EXPECT_EQ(m_table.GetTextureId(2, &two), "pre.B");
    // Index 1 lies past the end of a list of one, so the prefix stays alone. A null list, in the
    // next check, gives no icon at all.
    EXPECT_EQ(m_table.GetTextureId(2, &one), "pre.");
    EXPECT_EQ(m_table.GetTextureId(2, nullptr), "");
    // Without an index the prefix is the whole icon name, whatever the placeholders are.
    EXPECT_EQ(m_table.GetTextureId(3, &two), "bare.");
    EXPECT_EQ(m_table.GetTextureId(4, &two), "");
    EXPECT_EQ(m_table.GetTextureId(5, &two), "");
}

TEST_F(ServerNotificationHelperTableTest, ClickRulesMatchInOrder)
{
    const Placeholders none;
    EXPECT_EQ(Clicked(9, 0, "", &none), 0) << "a rule without a message is skipped";
    EXPECT_EQ(Clicked(7, 0, "", &none), 501);
    ASSERT_NE(m_lastAction.GetFromMap("broadcastMsg"), nullptr) << "the broadcast is kept beside the post";
    EXPECT_EQ(m_lastAction.GetFromMap("broadcastMsg")->AsInt(), 502);
    EXPECT_EQ(m_lastAction.GetFromMap("msgParams")->GetFromMap("p")->AsInt(), 2);
    // Subject ids and tags of one rule are alternatives: 8 is not in [7], but "promo" is enough.
    EXPECT_EQ(Clicked(8, 0, "promo", &none), 501) << "subject ids missed, tags matched";
    EXPECT_EQ(Clicked(8, 0, "Promo", &none), 0) << "tags are case-sensitive";

    const Placeholders gift = Texts({"a gift for you"});
    const Placeholders later = Texts({"nothing", "gift"});
    // The rule asks for "GIFT" and the text has "gift", so the placeholder search ignores case,
    // unlike the tag comparison above.
    EXPECT_EQ(Clicked(3, 0, "bonus", &gift), 701);
    EXPECT_EQ(Clicked(3, 0, "bonus", &none), 701) << "no placeholders: matches";
    EXPECT_EQ(Clicked(3, 0, "bonus", nullptr), 701);
    EXPECT_EQ(Clicked(3, 0, "bonus", &later), 0) << "only the first placeholder counts";

    EXPECT_EQ(Clicked(3, 0, "promo", &none, "table"), 801);
    // The table scope has rules of its own and does not fall back to the lobby's when none of them
    // matches.
    EXPECT_EQ(Clicked(3, 0, "bonus", &gift, "table"), 0);
    EXPECT_EQ(Clicked(3, 0, "bonus", &gift, "tournament"), 701) << "any other scope: the lobby's rules";
    EXPECT_EQ(Clicked(3, 0, "bonus", &gift, nullptr), 701);
}

TEST_F(ServerNotificationHelperTableTest, ARuleWhosePostIsZeroBroadcastsWhenClicked)
{
    const Placeholders none;
    CKtvVariant action;
    ASSERT_TRUE(m_table.IsNotificationClickableWithGetAction(21, 0, "", &none, "lobby", action));
    // The witness must exist before Run, or it could miss the message.
    ktvpokertest::CBroadcastWitness witness;
    EXPECT_TRUE(CKtvNotificationClickAction::Run(action, nullptr));
    const auto vecMessages = witness.Collect();
    // Searching by id keeps the check independent of other messages that may have been collected.
    const auto it = std::find_if(vecMessages.begin(), vecMessages.end(),
                                 [](const auto& message) { return message.id == 110255; });
    ASSERT_NE(it, vecMessages.end()) << "a post of 0 falls back to the broadcast";
    EXPECT_EQ(dbread::String(dbread::Find(it->payload, "page")), "bonus");
}

TEST_F(ServerNotificationHelperTableTest, MissionBodyIdsCoverEveryPhaseUpToTheLast)
{
    const Placeholders none;
    // The same body id matches further down once the missions have arrived, without refilling
    // m_table: phase ids are looked up when the question is asked, not when the rules are read.
    EXPECT_EQ(Clicked(3, 13, "", &none), 0) << "no missions yet";
    // Mission type 0 answers to "monthlyMission" with phase ids 11 to 13, type 1 to
    // "newPlayerMission" with 21.
    m_env.m_db.m_missions.Update(Json(R"({"missions":[{"missionid":1,"missionType":0,"phases":[)"
                                      R"({"phase":1,"phaseid":11},{"phase":2,"phaseid":12},{"phase":3,"phaseid":13}]},)"
                                      R"({"missionid":2,"missionType":1,"phases":[{"phase":1,"phaseid":21}]}]})"));
    EXPECT_EQ(Clicked(3, 11, "", &none), 601);
    EXPECT_EQ(Clicked(3, 13, "", &none), 601) << "the last phase of the mission";
    // "unknown" stands before "newPlayerMission" in the rule, so this match also shows that an
    // unrecognised name does not end the search.
    EXPECT_EQ(Clicked(3, 21, "", &none), 601) << "the new-player mission's only phase";
    EXPECT_EQ(Clicked(3, 14, "", &none), 0);
    EXPECT_EQ(Clicked(3, 0, "", &none), 0);
}

TEST_F(ServerNotificationHelperTableTest, FilterAndSecondFilling)
{
    EXPECT_TRUE(m_table.IsAllowedSubjectIdByFilter(4));
    EXPECT_FALSE(m_table.IsAllowedSubjectIdByFilter(2));
    // The refused definition would switch the filter off. Subject 2 would pass if any of it were
    // taken over.
    EXPECT_FALSE(m_table.Inititalize(Definition(R"({"serverNotificationsFilterActive":false})")));
    EXPECT_FALSE(m_table.IsAllowedSubjectIdByFilter(2)) << "a second filling changes nothing";

    CKtvPokerDBServerNotificationHelperTable inactive;
    // The key that activates the filter is absent here, so the allowed list [1] has no effect on
    // subject 2.
    EXPECT_TRUE(inactive.Inititalize(Definition(R"({"serverNotificationsIconsMapping":{},)"
                                                R"("serverNotificationsFilterAllowedSubjectIds":[1]})")));
    EXPECT_TRUE(inactive.IsAllowedSubjectIdByFilter(2)) << "filter inactive: every subject passes";
}

TEST_F(ServerNotificationHelperTableTest, WithoutVariablesNothingIsConfigured)
{
    CKtvPokerDBServerNotificationHelperTable empty;
    EXPECT_FALSE(empty.Inititalize(CKtvObject()));
    const Placeholders two = Texts({"A", "B"});
    EXPECT_EQ(empty.GetTextureId(1, &two), "");
    CKtvVariant action;
    EXPECT_FALSE(empty.IsNotificationClickableWithGetAction(7, 0, "promo", &two, "lobby", action));
    EXPECT_TRUE(empty.IsAllowedSubjectIdByFilter(123));
    // Keys of the wrong kind count as empty.
    CKtvPokerDBServerNotificationHelperTable wrong;
    // The filling itself succeeds, as the variables are present. Each wrongly typed value only
    // loses its own part.
    EXPECT_TRUE(wrong.Inititalize(Definition(R"({"serverNotificationsIconsMapping":[1],)"
                                             R"("serverNotificationsClickActions_lobby":{"postMsg":1},)"
                                             R"("serverNotificationsFilterAllowedSubjectIds":"1"})")));
    EXPECT_EQ(wrong.GetTextureId(1, &two), "");
    EXPECT_FALSE(wrong.IsNotificationClickableWithGetAction(7, 0, "promo", &two, "lobby", action));
}

} // namespace
