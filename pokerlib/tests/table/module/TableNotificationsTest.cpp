// Server notifications scoped to tables, pushed to a loaded table as the notify service sends them: which scopes
// address the table, which users and tables see nothing, the text of a modal box (a localised body or the
// properties' body, placeholders filled), the toast record of a flash notification and the toasts popup it is
// queued on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/CEventsAppDatabase.h"
#include "pokerlib/tests/table/module/support/TableEventMessages.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"
#include "pokerlib/tests/ui/notifications/support/CNotificationsTestDatabase.h"
#include "pokerlib/tests/ui/notifications/support/CToastWindow.h"
#include "shared/json/KtvJsonFunctions.h"

using namespace ktvpokerlib;
using ktvpokertest::Applied;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::CTestPokerTable;
using ktvpokertest::EventMessage;
using ktvpokertest::HandMessage;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

// Notify passes this as the sender of its messages, so all notifications pushed here come from one
// address.
constexpr const char* kNotifyJid = "notify@game.localhost";

// The instance name is what the "tables" scopes in the payloads are matched against: a list
// holding sg000001 addresses this table, one holding just sg000002 does not. Change the name here
// and the payloads have to change with it.
Parameters SngTable()
{
    Parameters params;
    params.m_nSngId = 501;
    params.m_strInstance = "sg000001";
    return params;
}

class TableNotificationsTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The app database installed by the first test is global to the factory. Without this reset it
    // would still be there for the tests that count on having none.
    void TearDown() override { CKtvPokerLibApplicationFactory::Reset(); }

    // Pushes the notification; the event's answer and the modal box texts it added.
    static std::pair<std::string, std::vector<std::string>> Notify(CTableTestHarness& harness,
                                                                   const std::string& strPayload,
                                                                   const std::string& strSubKind = "popup")
    {
        auto spTable = harness.Table();
        // The table's box list grows over its whole life, so the count before the push marks where
        // the new texts begin. With two boxes before and three after, just the third is returned.
        const size_t nBoxesBefore = spTable->Events().vecAppBoxes.size();
        harness.Push(EventMessage("notify", strSubKind, strPayload, kNotifyJid));
        // The events are read after Applied has answered for the push; read sooner, they could
        // lack the answer. The check is an EXPECT because an ASSERT returns without a value and
        // does not compile in a function that returns a pair.
        EXPECT_TRUE(Applied(harness)) << strPayload;
        const auto events = spTable->Events();
        // The answer is the last event recorded. An empty list gives "" here, since back() on an
        // empty vector is undefined.
        return {events.vecEvents.empty() ? "" : events.vecEvents.back(),
                std::vector<std::string>(events.vecAppBoxes.begin() + static_cast<long>(nBoxesBefore),
                                         events.vecAppBoxes.end())};
    }
};

TEST_F(TableNotificationsTest, ScopesExclusionsAndTextsOfModalNotifications)
{
    // The answer and the boxes are separate results: a notification can be answered with true, as
    // taken by the handler, and still show no box because its scope, type or exclusions keep it
    // from the user.
    struct SCase {
        const char* pszName;
        const char* pszPayload;
        const char* pszAnswer;
        std::vector<std::string> vecBoxes;
    };
    // The second number of msg picks the body: [1,12] gives the localised srv.notify.body.12 and
    // ignores the properties' body, while [1] and [1,0] fall back to it. In "Hi {0}, {1}%s" with
    // ["Bob",3] the text fills {0}, the number fills {1} with nothing, and %s stays as typed,
    // giving "Hi Bob, %s". Excluding AA alone still shows the box and AA with XX does not, so XX
    // is the jurisdiction that matches; YY is the matching country.
    const SCase aCases[] = {
        {"all tables", R"({"popup":{"type":"modal","scope":["all"]},"msg":[1],"props":{"body":"Hello"}})",
         "notify/popup=true", {"Hello"}},
        {"alltables", R"({"popup":{"type":"modal","scope":["alltables"]},"msg":[1,0],"props":{"body":"Hi"}})",
         "notify/popup=true", {"Hi"}},
        {"listed with another table",
         R"({"popup":{"type":"modal","scope":["tables",["sg000002","sg000001"]]},"msg":[1,0],"props":{"body":"B"}})",
         "notify/popup=true", {"B"}},
        {"not listed", R"({"popup":{"type":"modal","scope":["tables",["sg000002",7]]},"msg":[1,0],"props":{"body":"B"}})",
         "notify/popup=true", {}},
        {"tables without the list", R"({"popup":{"type":"modal","scope":["tables"]},"msg":[1,0],"props":{"body":"B"}})",
         "notify/popup=true", {}},
        {"empty scope", R"({"popup":{"type":"modal","scope":[]},"msg":[1,0],"props":{"body":"B"}})",
         "notify/popup=true", {}},
        {"scope of a number", R"({"popup":{"type":"modal","scope":[5]},"msg":[1,0],"props":{"body":"B"}})",
         "notify/popup=true", {}},
        // Without a scope the message is an ordinary notice, which this one is not.
        {"no scope", R"({"popup":{"type":"modal"},"msg":[1,0],"props":{"body":"B"}})", "notify/popup=false", {}},
        {"no popup", R"({"msg":[1,0],"props":{"body":"B"}})", "notify/popup=false", {}},
        {"a localised body", R"({"popup":{"type":"modal","scope":["all"]},"msg":[1,12],"props":{"body":"ignored"}})",
         "notify/popup=true", {"srv.notify.body.12"}},
        {"placeholders", R"({"popup":{"type":"modal","scope":["all"]},"msg":[1],"props":{"body":"Hi {0}, {1}%s","ph":["Bob",3]}})",
         "notify/popup=true", {"Hi Bob, %s"}},
        {"a body that is no text", R"({"popup":{"type":"modal","scope":["all"]},"msg":[1],"props":{"body":[1]}})",
         "notify/popup=true", {""}},
        {"excluded jurisdiction",
         R"({"popup":{"type":"modal","scope":["all"]},"msg":[1],"props":{"body":"B","excluded":["AA","XX"]}})",
         "notify/popup=true", {}},
        {"excluded country",
         R"({"popup":{"type":"modal","scope":["all"]},"msg":[1],"props":{"body":"B","excludedcountries":["YY"]}})",
         "notify/popup=true", {}},
        {"other jurisdictions excluded",
         R"({"popup":{"type":"modal","scope":["all"]},"msg":[1],"props":{"body":"B","excluded":["AA"]}})",
         "notify/popup=true", {"B"}},
        {"msg missing", R"({"popup":{"type":"modal","scope":["all"]},"props":{"body":"B"}})", "notify/popup=true", {}},
        {"msg no array", R"({"popup":{"type":"modal","scope":["all"]},"msg":1,"props":{"body":"B"}})",
         "notify/popup=true", {}},
        {"msg of doubles and huge numbers",
         R"({"popup":{"type":"modal","scope":["all"]},"msg":[1e300,-1e300],"props":{"body":"B"}})",
         "notify/popup=true", {"B"}},
        {"another type", R"({"popup":{"type":"banner","scope":["all"]},"msg":[1],"props":{"body":"B"}})",
         "notify/popup=true", {}},
    };
    // The factory does not keep the database alive.
    const auto spDatabase = std::make_shared<ktvpokertest::CEventsAppDatabase>();
    // Installed before the table opens. spDatabase is declared ahead of the harness, so it is
    // destroyed after it and the table never outlives the data it reads.
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(SngTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    // The rows share one loaded table, so boxes of earlier rows are still in its list. Notify cuts
    // them off, which lets a row expecting no box follow one that showed some.
    for (const SCase& c : aCases) {
        const auto [strAnswer, vecBoxes] = Notify(harness, c.pszPayload);
        EXPECT_EQ(strAnswer, c.pszAnswer) << c.pszName;
        EXPECT_EQ(vecBoxes, c.vecBoxes) << c.pszName;
    }
}

TEST_F(TableNotificationsTest, ExclusionListsAreIgnoredWithoutTokenData)
{
    // No app database is installed here, unlike in the test above, so there is no jurisdiction to
    // compare the list with and the box has to appear in spite of the "excluded" member.
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(SngTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    const auto [strAnswer, vecBoxes] =
        Notify(harness, R"({"popup":{"type":"modal","scope":["all"]},"msg":[1],"props":{"body":"B","excluded":[""]}})");
    EXPECT_EQ(strAnswer, "notify/popup=true");
    EXPECT_EQ(vecBoxes, (std::vector<std::string>{"B"}));
}

TEST_F(TableNotificationsTest, ATableThatTakesNoNotificationsForAllSeesOnlyTheOnesListingIt)
{
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(SngTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    harness.Broadcast(ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                      ktvpokertest::ParseTableJson(R"({"tableShowAllNotifications":false})"));
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    // Makes sure the setting has reached the table's cache before anything is pushed. Otherwise a
    // box shown below could not be told from a settings update that had not arrived.
    ASSERT_FALSE(harness.Table()->GetCachedSettings()->GetTableShowAllNotifications());
    // Not const, unlike in the other tests, because the same two names are assigned again through
    // std::tie below.
    auto [strAnswer, vecBoxes] =
        Notify(harness, R"({"popup":{"type":"modal","scope":["all"]},"msg":[1],"props":{"body":"B"}})");
    EXPECT_EQ(strAnswer, "notify/popup=true");
    EXPECT_TRUE(vecBoxes.empty());
    // The same body with the table listed by its instance name gets past the setting, which holds
    // back just the notifications addressed to all.
    std::tie(strAnswer, vecBoxes) = Notify(
        harness, R"({"popup":{"type":"modal","scope":["tables",["sg000001"]]},"msg":[1],"props":{"body":"B"}})");
    EXPECT_EQ(vecBoxes, (std::vector<std::string>{"B"}));
}

TEST_F(TableNotificationsTest, SubjectThreeIsNotShownOnMultiplierTablesOnly)
{
    // The same payload goes to two tables that differ in their type alone. A new harness for each
    // type keeps the state and boxes of the first from reaching the second.
    for (const int nTableType : {3, 2}) {
        CTableTestHarness harness;
        ASSERT_EQ(harness.Open(SngTable()), 0);
        ASSERT_TRUE(harness.WaitLoaded());
        // The table type comes with the hand's init message and not with the parameters of Open,
        // so it is pushed first and checked in the table state before the notification is sent.
        harness.Push(HandMessage({.strKind = "init", .nAid = 1, .nTableType = nTableType}));
        ASSERT_TRUE(Applied(harness));
        ASSERT_EQ(harness.Table()->GetCurrentTableState()->GetTableType(), nTableType);
        const auto [strAnswer, vecBoxes] =
            Notify(harness, R"({"popup":{"type":"modal","scope":["all"]},"msg":[3,0],"props":{"body":"B"}})");
        EXPECT_EQ(strAnswer, "notify/popup=true") << nTableType;
        // Type 3 drops subject 3 and adds no box, type 2 shows it and adds one. The answer is true
        // for both, so the number of boxes is what tells them apart.
        EXPECT_EQ(vecBoxes.size(), nTableType == 3 ? 0u : 1u) << nTableType;
    }
}

TEST_F(TableNotificationsTest, AFlashNotificationQueuesItsToastRecord)
{
    struct SCase {
        const char* pszName;
        const char* pszPayload;
        const char* pszRecord;
    };
    // msg [4,9] becomes idSubject 4 and idBody 9; with [4] alone idBody is 0, and a missing
    // identifier is 0 as well. 123456789012 does not fit in 32 bits, so the record must carry the
    // identifier in a wider type. Placeholders are passed on unchanged, objects included, and
    // "result" is the sub-kind of the message. The records are compared as text, so key order and
    // spacing count.
    const SCase aCases[] = {
        {"without an identifier", R"({"popup":{"type":"flash","scope":["all"]},"msg":[4,9]})",
         R"({"clientFlashNotificationId":0,"idBody":9,"idSubject":4,"placeHolders":[],"playSound":true,)"
         R"("result":"promo","textBody":"","textSubject":""})"},
        {"with an identifier and placeholders",
         R"({"popup":{"type":"flash","scope":["all"]},"msg":[4],"clientFlashNotificationId":123456789012,)"
         R"("props":{"ph":["a",{"b":1}]}})",
         R"({"clientFlashNotificationId":123456789012,"idBody":0,"idSubject":4,"placeHolders":["a",{"b":1}],)"
         R"("playSound":true,"result":"promo","textBody":"","textSubject":""})"},
    };
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(SngTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    // The table's attempt counter runs on over both rows, so the expected value is raised along
    // with it: 1 after the first toast, 2 after the second.
    int nAttempts = 0;
    for (const SCase& c : aCases) {
        const auto [strAnswer, vecBoxes] = Notify(harness, c.pszPayload, "promo");
        EXPECT_EQ(strAnswer, "notify/promo=true") << c.pszName;
        EXPECT_TRUE(vecBoxes.empty()) << c.pszName;
        const auto events = spTable->Events();
        EXPECT_EQ(events.nToastPopupAttempts, ++nAttempts) << c.pszName;
        // An ASSERT, because back() below needs at least one record.
        ASSERT_FALSE(events.vecToasts.empty()) << c.pszName;
        EXPECT_EQ(KtvJsonStringify(events.vecToasts.back(), false), c.pszRecord) << c.pszName;
    }
}

TEST_F(TableNotificationsTest, FlashNotificationsQueueOnTheToastsPopupOfTheModalStage)
{
    // The default table's modal stage has no toasts container: no popup, and each toast tries again.
    {
        CTableTestHarness harness;
        ASSERT_EQ(harness.Open(SngTable()), 0);
        ASSERT_TRUE(harness.WaitLoaded());
        Notify(harness, R"({"popup":{"type":"flash","scope":["all"]},"msg":[4,9]})", "promo");
        Notify(harness, R"({"popup":{"type":"flash","scope":["all"]},"msg":[4,9]})", "promo");
        EXPECT_EQ(harness.Table()->ToastsPopup(), nullptr);
        EXPECT_EQ(harness.Table()->Events().nToastPopupAttempts, 2);
    }
    // Declared before the second harness, so it is still in place while that table is torn down.
    const ktvpokertest::CScopedNotificationsDatabase database{"{}"};
    std::string strTable = CTableTestHarness::DEFAULT_TABLE;
    // The last closing brace ends the root object, so the text inserted before it becomes one more
    // root member, which is why it starts with a comma: {"a":1} would turn into {"a":1,
    // "stageModalLandscape": [...]}.
    strTable.insert(strTable.rfind('}'), R"(, "stageModalLandscape": [)" + ktvpokertest::ToastLayout() + "]");
    CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, strTable);
    ASSERT_EQ(harness.Open(SngTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    EXPECT_EQ(spTable->ToastsPopup(), nullptr) << "made only when the first toast comes";
    Notify(harness, R"({"popup":{"type":"flash","scope":["all"]},"msg":[4,9],"clientFlashNotificationId":71})",
           "promo");
    // Kept to be compared at the end with the popup the table holds then, which shows that later
    // toasts do not make a second one.
    const auto spPopup = spTable->ToastsPopup();
    ASSERT_NE(spPopup, nullptr);
    EXPECT_EQ(spPopup->GetQueuedCount(), 1u);
    // A notification for another table only, and the same toast again, add nothing.
    Notify(harness, R"({"popup":{"type":"flash","scope":["tables",["sg000002"]]},"msg":[4,9]})", "promo");
    // Identifier 71 is already queued, so this push counts as a repeat although it is a message of
    // its own.
    Notify(harness, R"({"popup":{"type":"flash","scope":["all"]},"msg":[4,9],"clientFlashNotificationId":71})",
           "promo");
    EXPECT_EQ(spPopup->GetQueuedCount(), 1u);
    // The tables manager's toast for every table reaches the same popup.
    CKtvVariant toast;
    // An identifier other than 71, or the toast would be taken for the queued one and the count
    // would stay at 1.
    toast.AddToMap("clientFlashNotificationId", CKtvVariant(72LL));
    toast.AddToMap("textSubject", CKtvVariant(TKtvString<char>("Seat open")));
    harness.Broadcast(CKtvPokerSystemNotificationsPopup::ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_SHOW, toast);
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    EXPECT_EQ(spTable->ToastsPopup(), spPopup) << "made once";
    // One toast with identifier 71 from the notify service and one with 72 from the broadcast.
    EXPECT_EQ(spPopup->GetQueuedCount(), 2u);
}

} // namespace
