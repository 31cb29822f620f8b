// Nudges at harness tables: the queue played one nudge after another, dismissal by id across tables, the click
// message posted or broadcast (own ids only), the link of the touched nudge, texts and images, and what is ignored.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/notifications/CKtvNotificationNudgeCtrl.h"

using ktvpokerlib::CKtvNotificationNudgeCtrl;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

// Drives the nudge control from outside: a test hands it JSON nudges, sends the messages its
// display objects would send, pumps the harness, then reads the text, the visibility, the current
// id and the recorded messages. CNudgeTable pairs one control with one harness, so several of them
// in a test stand for several tables that reach each other through broadcasts. The fixture adds a
// label source and a recorder for opened links. A message posted to a table takes effect when that
// table is pumped, so the checks follow a pump. The ids in this layout matter, since Send builds
// its targets from the container's id plus a suffix.
constexpr const char* NUDGE_CTRL_LAYOUT = R"({"type": "group", "id": "nudgeRoot", "width": 320, "height": 240,
    "children": [{"type": "group", "id": "notificationNudgeCtrl", "width": 200, "height": 40, "visible": false,
        "children": [{"type": "group", "id": "notificationNudgeCtrlContainerAnimation", "width": 200, "height": 40,
            "children": [{"type": "group", "id": "notificationNudgeCtrlContainerContent", "width": 170, "height": 40,
                          "touchable": true, "children": [
                {"type": "image", "id": "notificationNudgeCtrlImageObj", "width": 32, "height": 32},
                {"type": "text", "id": "notificationNudgeCtrlTextObj", "x": 40, "width": 120, "height": 20}]},
                {"type": "group", "id": "notificationNudgeCtrlButtonClose", "x": 176, "width": 20, "height": 20,
                 "touchable": true}]}]}]})";

// One table's nudge control in its own harness.
class CNudgeTable {
public:
    // The bound flag stays false when the harness is not up, the layout does not build or the
    // control refuses the container. The constructor can't report this itself, so tests check
    // Bound() before they use the table.
    CNudgeTable() : m_spNudge(std::make_shared<CKtvNotificationNudgeCtrl>())
    {
        if (m_harness.IsUp() && m_harness.Build(NUDGE_CTRL_LAYOUT))
            m_bBound = m_harness.Bind(m_spNudge, "notificationNudgeCtrl", nullptr);
    }
    bool Bound() const { return m_bBound; }
    CKtvNotificationNudgeCtrl& Nudge() { return *m_spNudge; }
    CViewHarnessModule& Harness() { return m_harness; }
    // Gives -1 when the current nudge has no "id" key, so a nudge without an id can't be told from
    // one whose id is -1. The tests use positive ids.
    int64_t CurrentId() const
    {
        const CKtvVariant* pId = m_spNudge->GetCurrentNudge().GetFromMap("id");
        return pId ? pId->AsInt64() : -1;
    }
    // Appends the suffix to the container's id and pumps at once: "ButtonClose" becomes
    // "notificationNudgeCtrlButtonClose". Messages that the control sends while handling this one
    // to other tables still need those tables' own pumps, see PumpAll.
    void Send(const char* pszSuffix, int nId)
    {
        m_harness.Post(std::string("notificationNudgeCtrl") + pszSuffix, nId);
        m_harness.Pump();
    }
    // Reads the text field straight from the display tree, without a check for a missing object,
    // so it needs a table that is bound.
    std::string Text()
    {
        auto* pText = static_cast<libzarn::ITextField*>(
            m_harness.Find("notificationNudgeCtrlTextObj")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pText->GetText().c_str();
    }
    bool ContainerVisible() { return m_harness.Find("notificationNudgeCtrl")->GetVisible(); }

private:
    CViewHarnessModule m_harness;
    std::shared_ptr<CKtvNotificationNudgeCtrl> m_spNudge;
    bool m_bBound = false;
};

// Records the links that the control asks the application to open, in order. The opener belongs to
// the application factory and captures the fixture, so TearDown has to take it out before the
// fixture is gone.
class NotificationNudgeCtrlTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_localizer.Labels({{"nudge.label", "Localized nudge"}});
        // A deep link is stored with ":deep" at its end, so one string comparison checks both the
        // link and the flag: "promo.page" means that bDeepLink was false. The mutex covers calls
        // from a thread other than the test's.
        CKtvPokerLibApplicationFactory::SetAppLinkOpener([this](const TKtvString<char>& strLink, bool bDeepLink) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vecLinks.push_back(std::string(strLink.c_str()) + (bDeepLink ? ":deep" : ""));
        });
    }
    void TearDown() override { CKtvPokerLibApplicationFactory::SetAppLinkOpener(nullptr); }
    // Pumps in rounds because a table may broadcast while it is pumped, and a table pumped earlier
    // in that round would not have handled the message yet. With {&a, &b}, what b sends in round
    // one reaches a in round two. Four rounds leave room for a few such hops.
    static void PumpAll(std::initializer_list<CNudgeTable*> tables)
    {
        for (int nRound = 0; nRound < 4; ++nRound) {
            for (CNudgeTable* pTable : tables)
                pTable->Harness().Pump();
        }
    }
    // Returns a copy made under the lock, so the caller compares a list that the opener can't
    // change meanwhile.
    std::vector<std::string> Links()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecLinks;
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::mutex m_mutex;
    std::vector<std::string> m_vecLinks;
};

TEST_F(NotificationNudgeCtrlTest, TwoNudgesPlayOneAfterTheOtherAndTheControlHidesAfterTheLast)
{
    CNudgeTable table;
    ASSERT_TRUE(table.Bound());
    // A plain Show(true) carries no nudge to display and is refused, while Show(false) does work,
    // as the last test checks.
    EXPECT_FALSE(table.Nudge().Show(true)) << "only ShowWithParams shows the control";
    EXPECT_TRUE(table.Nudge().ShowWithParams(Json(R"({"id": 1, "text": "first"})")));
    EXPECT_TRUE(table.Nudge().ShowWithParams(Json(R"({"id": 2, "text": "second"})")));
    table.Harness().Pump();
    EXPECT_TRUE(table.Nudge().GetVisible());
    EXPECT_TRUE(table.ContainerVisible());
    EXPECT_EQ(table.Text(), "first");
    EXPECT_EQ(table.Harness().Posted(CKtvNotificationNudgeCtrl::ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_SHOWN_PARAMS).size(),
              1u);
    // The end of the container's animation is what moves the queue on. No time passes in the test,
    // so this message stands in for nudge 1 having played out.
    table.Send("ContainerAnimation", libzarn::ZRM_ANIMATION_STOPPED);
    EXPECT_EQ(table.CurrentId(), 2);
    EXPECT_EQ(table.Text(), "second");
    // The hidden message belongs to the end of the whole queue. Between two nudges the control
    // stays visible, so nothing may be reported yet.
    EXPECT_TRUE(table.Harness().Posted(CKtvNotificationNudgeCtrl::ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_HIDDEN).empty());
    table.Send("ContainerAnimation", libzarn::ZRM_ANIMATION_STOPPED);
    EXPECT_FALSE(table.Nudge().GetVisible());
    EXPECT_FALSE(table.ContainerVisible());
    EXPECT_EQ(table.Harness().Posted(CKtvNotificationNudgeCtrl::ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_HIDDEN).size(), 1u);
}

TEST_F(NotificationNudgeCtrlTest, DismissingANudgeMovesEveryTableShowingItOn)
{
    // Table a shows 7 with 8 queued, b shows 7 alone and c shows 9. Closing 7 at a therefore
    // covers three outcomes: a moves on to 8, b runs empty and hides, and c keeps 9.
    CNudgeTable a, b, c;
    ASSERT_TRUE(a.Bound() && b.Bound() && c.Bound());
    a.Nudge().ShowWithParams(Json(R"({"id": 7, "text": "seven"})"));
    a.Nudge().ShowWithParams(Json(R"({"id": 8, "text": "eight"})"));
    b.Nudge().ShowWithParams(Json(R"({"id": 7, "text": "seven"})"));
    c.Nudge().ShowWithParams(Json(R"({"id": 9, "text": "nine"})"));
    PumpAll({&a, &b, &c});
    a.Send("ButtonClose", libzarn::ZRM_LCLICK_END);
    // The first pumping let the tables settle with their nudges. This one carries the dismissal
    // from a to b and c, which Send alone would not do, as it pumps a only.
    PumpAll({&a, &b, &c});
    EXPECT_EQ(a.CurrentId(), 8);
    EXPECT_FALSE(b.Nudge().GetVisible()) << "its only nudge was dismissed elsewhere";
    EXPECT_TRUE(c.Nudge().GetVisible());
    EXPECT_EQ(c.CurrentId(), 9) << "another nudge is not affected";

    // A nudge without an id is never dismissed by others and sends nothing.
    c.Nudge().OnMessage(nullptr, libzarn::ZRM_LCLICK_END, CKtvVariant());
    // Table a still shows 8, so this nudge waits in the queue until the stopped animation below
    // brings it up. The close button then acts on a nudge that has no id to pass on.
    a.Nudge().ShowWithParams(Json(R"({"text": "no id"})"));
    a.Send("ContainerAnimation", libzarn::ZRM_ANIMATION_STOPPED);
    // Created after the id-less nudge is up, so that the earlier dismissal of 7 is not among the
    // collected messages. Other broadcasts are allowed; just the one that moves other tables on
    // must be absent.
    ktvpokertest::CBroadcastWitness witness;
    a.Send("ButtonClose", libzarn::ZRM_LCLICK_END);
    for (const auto& message : witness.Collect())
        EXPECT_NE(message.id, CKtvNotificationNudgeCtrl::ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_NEXT);
}

TEST_F(NotificationNudgeCtrlTest, AClickSendsTheNudgesOwnMessageAndMovesOn)
{
    // A 0 in nPosted or nBroadcast means that nothing of that kind is expected. A case with 0 in
    // both is a refusal: the nudge is dismissed but its message is not sent.
    struct SCase {
        const char* pszWhat;
        const char* pszNudge;
        int nPosted;
        int nBroadcast;
    } const cases[] = {
        {"posted to the table's stage", R"({"id": 1, "clickMsgId": 110240, "clickMsgParam": {"a": 1}, "postMessage": true})",
         110240, 0},
        {"broadcast without postMessage", R"({"id": 2, "clickMsgId": 110270})", 0, 110270},
        {"broadcast with postMessage false", R"({"id": 3, "clickMsgId": 111291, "postMessage": false})", 0, 111291},
        {"a framework id is refused", R"({"id": 4, "clickMsgId": 4108, "postMessage": true})", 0, 0},
        {"a module-closing id is refused", R"({"id": 5, "clickMsgId": 108196})", 0, 0},
        {"an id of the wrong kind sends nothing", R"({"id": 6, "clickMsgId": {"x": 1}})", 0, 0},
        // The connection's notices, a server message and the login's own messages are no click actions.
        {"the disconnection notice is refused", R"({"id": 7, "clickMsgId": 108992})", 0, 0},
        {"the logged-in notice is refused", R"({"id": 8, "clickMsgId": 108993, "postMessage": true})", 0, 0},
        {"a server message is refused", R"({"id": 9, "clickMsgId": 108996, "clickMsgParam": {"tags": ["x"]}})", 0, 0},
        {"a credential login is refused",
         R"({"id": 10, "clickMsgId": 109009, "clickMsgParam": {"username": "u", "password": "p"}})", 0, 0},
        {"a login ticket is refused", R"({"id": 11, "clickMsgId": 109000, "clickMsgParam": "T"})", 0, 0},
    };
    // Every id a case names: what the click sent, apart from the nudge's own messages.
    const std::set<int> setClickIds = {110240, 110270, 111291, 4108, 108196, 108992, 108993, 108996, 109009, 109000};
    // A new table per case keeps queued nudges and recorded messages of one case out of the next.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CNudgeTable table;
        ASSERT_TRUE(table.Bound());
        table.Nudge().ShowWithParams(Json(c.pszNudge));
        table.Harness().Pump();
        // Showing the nudge sends messages too. They are dropped here so that the record holds
        // what the click caused.
        table.Harness().ClearPosted();
        table.Send("ContainerContent", libzarn::ZRM_LCLICK_END);
        table.Harness().Pump();
        std::vector<int> vecPosted, vecBroadcast;
        // An empty target marks a broadcast and a filled one a message posted to a stage. The
        // filter leaves out the control's own reports and the click that Send itself posted.
        for (const auto& posted : table.Harness().Posted()) {
            if (setClickIds.count(posted.nId))
                (posted.strTarget.empty() ? vecBroadcast : vecPosted).push_back(posted.nId);
        }
        // Comparing whole lists also catches a message sent twice or by the wrong route. For the
        // first case vecPosted must be {110240} and vecBroadcast empty. The braces matter:
        // std::vector<int>{n} holds the one value n, while parentheses would make n zeros.
        EXPECT_EQ(vecPosted, c.nPosted ? std::vector<int>{c.nPosted} : std::vector<int>{});
        EXPECT_EQ(vecBroadcast, c.nBroadcast ? std::vector<int>{c.nBroadcast} : std::vector<int>{});
        EXPECT_FALSE(table.Nudge().GetVisible()) << "a click dismisses the nudge";
    }
}

TEST_F(NotificationNudgeCtrlTest, ATouchOpensTheLinkOfTheTouchedNudgeEvenWhenItsClickMovedOn)
{
    CNudgeTable table;
    ASSERT_TRUE(table.Bound());
    // Nudge 1 has both a link and a click message, and nudge 2 waits behind it. The click moves
    // the control on to nudge 2, so a link looked up too late would be "other.page".
    table.Nudge().ShowWithParams(Json(R"({"id": 1, "deeplinkId": "promo.page", "clickMsgId": 110270})"));
    table.Nudge().ShowWithParams(Json(R"({"id": 2, "deeplinkId": "other.page"})"));
    table.Harness().Pump();
    auto spContent = table.Harness().Find("notificationNudgeCtrlContainerContent");
    // As input does it: the click end is posted, then the touch end dispatched.
    table.Harness().Post("notificationNudgeCtrlContainerContent", libzarn::ZRM_LCLICK_END);
    // Nothing is pumped between the posted click and this event, so nudge 1 is still the current
    // one when the touch ends. Pumping first would make this a touch on nudge 2.
    spContent->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
    table.Harness().Pump();
    EXPECT_EQ(table.CurrentId(), 2);
    EXPECT_EQ(Links(), std::vector<std::string>{"promo.page"}) << "the link of the touched nudge, not a deep link";
    // This time there is a touch end without a click message, which shows that the link depends on
    // the touch alone. The content group is the same object for both nudges.
    spContent->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
    table.Harness().Pump();
    EXPECT_EQ(Links(), (std::vector<std::string>{"promo.page", "other.page"}));
}

TEST_F(NotificationNudgeCtrlTest, TheTextFollowsTheLabelOrTheLiteralText)
{
    // The label wins when both keys are present, a nudge with just a texture leaves the text
    // empty, and a number is turned into its digits.
    struct SCase {
        const char* pszNudge;
        const char* pszText;
    } const cases[] = {
        {R"({"id": 1, "textLangId": "nudge.label", "text": "ignored"})", "Localized nudge"},
        {R"({"id": 1, "text": "literal"})", "literal"},
        {R"({"id": 1, "textureId": "nudge.tex"})", ""},
        {R"({"id": 1, "text": 42})", "42"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszNudge);
        CNudgeTable table;
        ASSERT_TRUE(table.Bound());
        // No pump follows, so the check also shows that the text of a first nudge is set within
        // ShowWithParams itself.
        table.Nudge().ShowWithParams(Json(c.pszNudge));
        EXPECT_EQ(table.Text(), c.pszText);
    }
}

TEST_F(NotificationNudgeCtrlTest, EmptyRepeatedAndOverflowingNudgesAreIgnored)
{
    CNudgeTable table;
    ASSERT_TRUE(table.Bound());
    // A control whose Create failed still answers true to ShowWithParams, so the return value does
    // not tell whether a nudge appeared. The same holds below for an empty map and for a number in
    // place of a map.
    CKtvNotificationNudgeCtrl bare;
    EXPECT_FALSE(bare.Create(nullptr, nullptr));
    EXPECT_TRUE(bare.ShowWithParams(Json(R"({"id": 1})"))) << "no stage: nothing happens";
    EXPECT_FALSE(bare.GetVisible());
    EXPECT_TRUE(table.Nudge().ShowWithParams(Json("{}")));
    EXPECT_TRUE(table.Nudge().ShowWithParams(CKtvVariant(5)));
    EXPECT_FALSE(table.Nudge().GetVisible());
    table.Nudge().ShowWithParams(Json(R"({"id": 1})"));
    table.Nudge().ShowWithParams(Json(R"({"id": 1})"));
    EXPECT_EQ(table.Nudge().GetQueuedCount(), 0u) << "the shown nudge is not queued again";
    // Offers 98 further nudges, ids 2 to 99, while nudge 1 stays on screen. The queue stops
    // growing at MAX_QUEUED and the rest are dropped, though the shown nudge is not counted in it.
    // The temporary string lives until the call ends, which is long enough for c_str().
    for (int i = 2; i < 100; ++i)
        table.Nudge().ShowWithParams(Json(("{\"id\": " + std::to_string(i) + "}").c_str()));
    EXPECT_EQ(table.Nudge().GetQueuedCount(), CKtvNotificationNudgeCtrl::MAX_QUEUED);
    // Hiding also empties the queue, so none of the waiting nudges comes up afterwards. The second
    // call finds nothing to change and returns false.
    EXPECT_TRUE(table.Nudge().Show(false));
    EXPECT_EQ(table.Nudge().GetQueuedCount(), 0u);
    EXPECT_FALSE(table.Nudge().Show(false)) << "already hidden";
}

} // namespace
