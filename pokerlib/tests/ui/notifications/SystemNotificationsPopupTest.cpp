// Toasts of flash notifications in harness windows: creation, the queue shown one toast at a time in arrival order,
// the texts, icons and placeholders, the hidden window, clicks with checked actions, the close across windows, the
// disconnection, the bounded queue without duplicates, and adding from several threads while toasts come and go.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/window/CWindowStub.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/ui/notifications/support/CNotificationsTestDatabase.h"
#include "pokerlib/tests/ui/notifications/support/CToastWindow.h"

using ktvpokerlib::CKtvPokerSystemNotificationsPopup;
using ktvpokertest::CToastWindow;
using ktvpokertest::Json;
using ktvpokertest::TOAST_ID;

namespace {

// Fixed as an int so the tests can compare it with the ids in collected messages. Its payload is
// the closed notification's id, read with AsInt64.
constexpr int kClosed = CKtvPokerSystemNotificationsPopup::ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_CLOSED;

// Each click rule is picked by subject id from the list that carries the window's name: subject 12
// stands in both lists with different ids, so a lobby window that posts 110255 and not 111193 has
// used its own list. Subject 99 is left out of the allowed ids because the filter test needs one
// that is refused. A new subject used by a test has to be added to the allowed ids as well, or
// AddNotification returns false for it.
const char* const RULES = R"({
  "serverNotificationsIconsMapping": {"11": {"icon": "toast.icon"}},
  "serverNotificationsClickActions_lobby": [
    {"postMsg": 110255, "subjectIds": [12], "msgParams": {"page": "bonus"}},
    {"broadcastMsg": 110206, "subjectIds": [13], "msgParams": 5},
    {"postMsg": 108196, "subjectIds": [14]},
    {"postMsg": 4108, "broadcastMsg": 111274, "subjectIds": [15]},
    {"msgParams": {"a": 1}, "subjectIds": [17]},
    {"broadcastMsg": 108992, "subjectIds": [18]},
    {"postMsg": 109010, "subjectIds": [19], "msgParams": "cookie"}],
  "serverNotificationsClickActions_table": [{"postMsg": 111193, "subjectIds": [12]}],
  "serverNotificationsFilterActive": true,
  "serverNotificationsFilterAllowedSubjectIds": [0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 55]})";

// The record carries no idSubject. A test that needs a click rule adds the subject id to the
// returned map itself.
CKtvVariant Toast(int64_t nId, const char* pszSubject, const char* pszBody = "body")
{
    CKtvVariant map;
    // int64_t is long on some platforms and long long on others; the cast gives AddToMap the same
    // argument type on all of them.
    map.AddToMap("clientFlashNotificationId", static_cast<long long>(nId));
    map.AddToMap("textSubject", pszSubject);
    map.AddToMap("textBody", pszBody);
    return map;
}

class SystemNotificationsPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Subject 21 passes the filter but has no label here, which the missing-label case relies
        // on. Adding "srv.notify.subject.21" would make that case fail.
        m_localizer.Labels({{"srv.notify.subject.20", "Bonus {0}"},
                            {"srv.notify.body.6", "Seat {0} of {1}"},
                            {"srv.notify.subject.11", "With icon"}});
    }
    // Returns an empty string when the object is missing or is no text field, so comparing with ""
    // does not prove that the field exists. Check such a field's visibility too.
    static std::string Text(CToastWindow& window, const char* pszSuffix)
    {
        auto sp = window.Find((std::string(TOAST_ID) + pszSuffix).c_str());
        auto* pText = sp ? static_cast<libzarn::ITextField*>(sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                         : nullptr;
        // The std::string result is built before sp goes out of scope, so the text is copied while
        // the display object is still held.
        return pText ? pText->GetText().c_str() : "";
    }
    // Every window hands out what reached it until none has anything left (broadcasts reach all of them).
    static void PumpAll(std::initializer_list<CToastWindow*> windows)
    {
        // Handing out one window's messages can put new ones into a window that already had its
        // turn in this round; the next round delivers those. Four rounds are a fixed bound, so a
        // longer chain of messages between windows needs more.
        for (int nRound = 0; nRound < 4; ++nRound) {
            for (CToastWindow* pWindow : windows)
                pWindow->Pump();
        }
    }

    // The harness windows share one framework window, so the frame events are dispatched once, on
    // the window of the first entry, and not once for each popup. The list must not be empty.
    // Pumping between the two events lets messages caused by the start of the frame arrive before
    // the frame ends.
    static void FrameAll(std::initializer_list<CToastWindow*> windows)
    {
        libzarn::IWindow* pWindow = (*windows.begin())->Harness().Window();
        pWindow->DispatchEventWith(libzarn::IWindow::EVENT_RENDER_FRAME_STARTED, false, pWindow);
        PumpAll(windows);
        pWindow->DispatchEventWith(libzarn::IWindow::EVENT_RENDER_FRAME_FINISHES, false, pWindow);
        PumpAll(windows);
    }

    // Members are constructed in this order before SetUp runs and destroyed in reverse. m_sounds
    // has to stay above m_soundsScope, which takes it as its constructor argument and must be gone
    // before the fake is.
    ktvpokertest::CScopedNotificationsDatabase m_database{RULES};
    ktvpokertest::CFakePokerSoundsManager m_sounds;
    ktvpokertest::CScopedPokerSounds m_soundsScope{m_sounds};
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
};

TEST_F(SystemNotificationsPopupTest, CreateNeedsAContainerOnAStageAndDefinitions)
{
    CToastWindow window("lobby");
    ASSERT_TRUE(window.Bound());
    CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(R"({"toast": 1})");
    CKtvObject empty;
    auto spNameless = window.Harness().Build(R"({"type": "group"})");
    CKtvPokerSystemNotificationsPopup bare;
    // The calls go through the bad arguments one at a time: no container, no definitions, empty
    // definitions, and a container without an id. The same popup object is used throughout, so a
    // refused Create must leave it uncreated for the OnMessage check below.
    EXPECT_FALSE(bare.Create(nullptr, &definitions));
    EXPECT_FALSE(bare.Create(window.Find(TOAST_ID), nullptr));
    EXPECT_FALSE(bare.Create(window.Find(TOAST_ID), &empty));
    EXPECT_FALSE(bare.Create(spNameless, &definitions));
    // A created popup answers this message with 0 even when nothing matches, so -1 shows that the
    // message was not taken at all.
    EXPECT_EQ(bare.OnMessage(nullptr, kClosed, CKtvVariant(1LL)), -1) << "nothing before Create";
    EXPECT_FALSE(window.Popup().Show(true)) << "the popup shows itself from its queue";
    EXPECT_FALSE(window.Popup().GetVisible());
}

TEST_F(SystemNotificationsPopupTest, ThreeToastsAreShownOneAfterAnotherInArrivalOrderEachForItsTime)
{
    CToastWindow window("lobby");
    ASSERT_TRUE(window.Bound());
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(window.Popup().AddNotification(Toast(i, ("toast " + std::to_string(i)).c_str())));
    window.Pump();
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // From the second round on no Pump comes before this check: the Advance(500) that ended
        // the previous toast's slide out must already have started the next one.
        EXPECT_TRUE(window.Popup().IsShowInProgress());
        EXPECT_FALSE(window.Visible()) << "laid out and drawn once before the slide";
        window.Frame();
        EXPECT_TRUE(window.Visible());
        EXPECT_FLOAT_EQ(window.MarginTop(), -0.25f) << "the slide starts at the hidden offset";
        // 499 ms and then 1 ms test the exact end of the slide: the toast counts as visible at 500
        // ms and not before.
        window.Advance(499);
        EXPECT_FALSE(window.Popup().GetVisible()) << "500 ms slide";
        window.Advance(1);
        ASSERT_TRUE(window.Popup().GetVisible());
        EXPECT_FLOAT_EQ(window.MarginTop(), 0.0f);
        EXPECT_EQ(Text(window, "TextSubject"), "toast " + std::to_string(i));
        // The display time is set on the container's own timer once the slide in has ended, so the
        // slide does not use up part of the 5000 ms.
        EXPECT_EQ(window.Find(TOAST_ID)->GetTimerSetValue(), 5000);
        // The sound is played once for each toast shown, not once for each one added: three are
        // queued, yet the count is 1 in the first round.
        EXPECT_EQ(m_sounds.Notifications(), i);
        EXPECT_EQ(m_sounds.LastNotificationStage(), window.Harness().Stage());
        window.TimeOut();
        EXPECT_TRUE(window.Popup().GetVisible()) << "still visible while it slides out";
        // The toast stays in the queue until its slide out ends. With i = 1 the count is still 3,
        // and with i = 3 it is 1; it reaches 0 only after the last Advance(500).
        EXPECT_EQ(window.Popup().GetQueuedCount(), static_cast<size_t>(4 - i));
        window.Advance(500);
        EXPECT_FALSE(window.Visible());
        EXPECT_FLOAT_EQ(window.MarginTop(), -0.25f);
    }
    EXPECT_EQ(window.Popup().GetQueuedCount(), 0u);
    EXPECT_FALSE(window.Popup().IsShowInProgress());
}

TEST_F(SystemNotificationsPopupTest, SubjectBodyIconAndPlaceholdersFollowTheRecord)
{
    // In a row with bSubjectShown false, pszSubject is not compared, since only the field's
    // visibility matters there.
    struct SCase {
        const char* pszWhat;
        const char* pszRecord;
        const char* pszSubject;
        bool bSubjectShown;
        const char* pszBody;
        bool bIcon;
    } const cases[] = {
        {"subject id 0: the literal subject", R"({"idSubject": 0, "textSubject": "Literal", "textBody": "b"})",
         "Literal", true, "b", false},
        {"a subject label that is missing hides the subject, the body stays",
         R"({"idSubject": 21, "textSubject": "ignored", "textBody": "b"})", "", false, "b", false},
        {"labels with placeholders", R"({"idSubject": 20, "idBody": 6, "placeHolders": ["7", "9"]})", "Bonus 7",
         true, "Seat 7 of 9", false},
        {"placeholders not a vector are ignored", R"({"idSubject": 20, "placeHolders": {"0": "x"}})", "Bonus {0}",
         true, "", false},
        {"an icon mapping shows the icon", R"({"idSubject": 11, "textBody": "b"})", "With icon", true, "b", true},
    };
    CToastWindow window("lobby");
    ASSERT_TRUE(window.Bound());
    // All rows share one window, so a toast also has to replace what the previous row left in the
    // fields. In the placeholder row {0} takes "7" and {1} takes "9"; the subject label uses only
    // the first, which gives "Bonus 7" and "Seat 7 of 9".
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ASSERT_TRUE(window.Popup().AddNotification(Json(c.pszRecord)));
        window.Pump();
        window.SlideIn();
        ASSERT_TRUE(window.Popup().GetVisible());
        if (c.bSubjectShown) {
            EXPECT_EQ(Text(window, "TextSubject"), c.pszSubject);
        }
        EXPECT_EQ(window.Visible("genericServerNotificationsPopupTextSubject"), c.bSubjectShown);
        EXPECT_EQ(Text(window, "TextBody"), c.pszBody);
        EXPECT_EQ(window.Visible("genericServerNotificationsPopupIcon"), c.bIcon);
        EXPECT_EQ(window.Visible("genericServerNotificationsPopupIconLayout"), c.bIcon);
        // The records have no id, so they are not refused as duplicates of each other. Closing
        // each toast here lets the next record be the one that slides in.
        window.Popup().Close(false);
        window.Pump();
    }
}

// A server's subject and body are kept only up to what a toast could show, cut between characters.
TEST(SystemNotificationsRecordTest, ServerTextsAreCutWhereTheyEnter)
{
    // ReadNotification is static and works on the map alone, so this test needs no window,
    // database or fixture.
    CKtvVariant data(CKtvVariant::VariantMap{});
    std::string strBody;
    // A million characters of three bytes make 3,000,000 bytes, far above the 12,288 bytes that
    // are kept.
    for (int i = 0; i < 1'000'000; ++i)
        strBody += "\xE2\x82\xAC"; // three bytes a character
    data.AddToMap("textBody", CKtvVariant(strBody.c_str()));
    data.AddToMap("textSubject", CKtvVariant("a short subject"));
    CKtvVariant placeholders(CKtvVariant::VariantVector{});
    placeholders.AsVector().push_back(std::make_shared<CKtvVariant>(strBody.c_str()));
    placeholders.AsVector().push_back(std::make_shared<CKtvVariant>("short"));
    data.AddToMap("placeHolders", placeholders);
    const ktvpokerlib::SSystemNotificationData record = ktvpokerlib::CKtvPokerSystemNotificationsPopup::ReadNotification(data);
    EXPECT_EQ(record.textSubject, "a short subject");
    EXPECT_EQ(record.textBody.size(), 4096u * 3);
    // The length alone would not show a shifted cut; a complete last character shows that the text
    // does not end inside a sequence, which would leave invalid UTF-8.
    EXPECT_EQ(record.textBody.substr(record.textBody.size() - 3), "\xE2\x82\xAC");
    ASSERT_EQ(record.placeHolders.size(), 2u);
    EXPECT_EQ(record.placeHolders[0]->AsString().size(), 4096u * 3) << "a placeholder's text is cut the same way";
    EXPECT_EQ(record.placeHolders[1]->AsString(), "short");
}

TEST_F(SystemNotificationsPopupTest, FilteredDuplicateAndOverflowingRecordsAreDropped)
{
    CToastWindow window("lobby");
    ASSERT_TRUE(window.Bound());
    EXPECT_FALSE(window.Popup().AddNotification(Json(R"({"idSubject": 99})"))) << "refused by the subject filter";
    EXPECT_TRUE(window.Popup().AddNotification(Toast(5, "a")));
    // The id decides what a duplicate is, not the text: "again" differs from "a" and is still
    // refused.
    EXPECT_FALSE(window.Popup().AddNotification(Toast(5, "again"))) << "already queued";
    EXPECT_TRUE(window.Popup().AddNotification(Toast(0, "no id")));
    EXPECT_TRUE(window.Popup().AddNotification(Toast(0, "no id"))) << "records without an id are not compared";
    // Ids 5, 0 and 0 were accepted; the filtered record and the duplicate do not count.
    size_t nAccepted = 3;
    // Nothing is pumped in this test, so no toast leaves the queue while it fills. The 100
    // distinct ids bring the offers to 103, which has to stay at or above MAX_QUEUED for the cap
    // to be reached.
    for (int64_t i = 100; i < 200; ++i)
        nAccepted += window.Popup().AddNotification(Toast(i, "flood")) ? 1 : 0;
    EXPECT_EQ(nAccepted, CKtvPokerSystemNotificationsPopup::MAX_QUEUED);
    EXPECT_EQ(window.Popup().GetQueuedCount(), CKtvPokerSystemNotificationsPopup::MAX_QUEUED);
}

TEST_F(SystemNotificationsPopupTest, AZeroVisibilityTimeKeepsTheToastUntilItIsClosed)
{
    CToastWindow window("lobby", ktvpokertest::ToastLayout(R"("popupVisibilityTime": 0, "moveAnimationTime": 200)"));
    ASSERT_TRUE(window.Bound());
    ASSERT_TRUE(window.Popup().AddNotification(Toast(1, "stays")));
    window.Pump();
    window.Frame();
    // 200 ms are enough only because the tag's moveAnimationTime replaces the 500 ms that the
    // other tests wait for.
    window.Advance(200);
    ASSERT_TRUE(window.Popup().GetVisible()) << "the slide time comes from the tag";
    EXPECT_EQ(window.Find(TOAST_ID)->GetTimerSetValue(), 0) << "no display timer";
    window.Click("genericServerNotificationsPopupButtonClose");
    EXPECT_FALSE(window.Popup().GetVisible());
    EXPECT_FALSE(window.Visible());
}

TEST_F(SystemNotificationsPopupTest, AHiddenWindowShowsItsToastAtOnceAndItsTimeRuns)
{
    CToastWindow window("table");
    ASSERT_TRUE(window.Bound());
    // Hidden before the notification is added. From here the test sends no Frame and no Advance,
    // so whatever becomes visible did so without a set-up frame or a slide.
    window.Harness().Stage()->SetVisible(false);
    ASSERT_TRUE(window.Popup().AddNotification(Toast(1, "hidden")));
    window.Pump();
    EXPECT_TRUE(window.Popup().GetVisible()) << "no frame, no slide";
    EXPECT_FLOAT_EQ(window.MarginTop(), 0.0f);
    EXPECT_EQ(window.Find(TOAST_ID)->GetTimerSetValue(), 5000);
    EXPECT_EQ(m_sounds.Notifications(), 1);
    window.TimeOut();
    // In a visible window the toast stays visible for another 500 ms after its timeout; here it is
    // gone as soon as TimeOut returns.
    EXPECT_FALSE(window.Popup().GetVisible()) << "no slide out either";
    window.Harness().Stage()->SetVisible(true);
}

TEST_F(SystemNotificationsPopupTest, AClickRunsTheCheckedActionAndClosesTheNotificationEverywhere)
{
    struct SCase {
        const char* pszWhat;
        int nSubject;
        int nPosted;      // posted to the popup's stage; 0 for none
        int nBroadcast;   // broadcast; 0 for none
    } const cases[] = {
        {"post with its parameters", 12, 110255, 0},
        {"broadcast without a post", 13, 0, 110206},
        {"a module-closing id is refused", 14, 0, 0},
        {"a framework id as post is refused", 15, 0, 0},
        {"no message in the action only closes", 17, 0, 0},
        {"the connection's disconnection notice is refused", 18, 0, 0},
        {"an operator login cookie is refused", 19, 0, 0},
        {"no action only closes", 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // A new window for each row starts with an empty queue and its own list of posted
        // messages.
        CToastWindow window("lobby");
        ASSERT_TRUE(window.Bound());
        // The id is always positive, for example 52 for subject 12 and 40 for subject 0, because a
        // close is broadcast only for a positive id.
        CKtvVariant record = Toast(40 + c.nSubject, "s");
        record.AddToMap("idSubject", c.nSubject);
        ASSERT_TRUE(window.Popup().AddNotification(record));
        window.Pump();
        window.SlideIn();
        ASSERT_TRUE(window.Popup().GetVisible());
        // Drops what was posted while the toast was being shown, so that the messages collected
        // below come from the click.
        window.Harness().ClearPosted();
        window.Click(TOAST_ID);
        EXPECT_FALSE(window.Popup().GetVisible());
        EXPECT_FALSE(window.Visible());
        // Posts reach the harness with the stage as target, broadcasts without one.
        window.Pump();
        std::vector<int> vecPosted;
        std::vector<int> vecBroadcast;
        int64_t nClosedId = 0;
        for (const auto& posted : window.Harness().Posted()) {
            if (posted.nId == kClosed)
                nClosedId = posted.payload.AsInt64();
            else if (std::set<int>{110255, 110206, 108196, 4108, 111274, 108992, 109010}.count(posted.nId))
                (posted.strTarget.empty() ? vecBroadcast : vecPosted).push_back(posted.nId);
        }
        EXPECT_EQ(vecPosted, c.nPosted ? std::vector<int>{c.nPosted} : std::vector<int>{});
        // For subject 15 both vectors must be empty: the refused post 4108 also keeps the same
        // rule's broadcast 111274 from going out.
        EXPECT_EQ(vecBroadcast, c.nBroadcast ? std::vector<int>{c.nBroadcast} : std::vector<int>{});
        if (c.nPosted == 110255) {
            const auto posted = window.Harness().Posted(110255);
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0].payload.GetFromMap("page")->AsString(), "bonus");
        }
        // Checked for every row, so a refused or missing action still closes the notification
        // everywhere. nClosedId stays 0 if no close was seen.
        EXPECT_EQ(nClosedId, 40 + c.nSubject) << "the close reaches every window";
    }
}

TEST_F(SystemNotificationsPopupTest, ClosingInTheLobbyClosesAndDropsTheCopiesOfOtherWindows)
{
    CToastWindow lobby("lobby");
    CToastWindow shown("table");
    CToastWindow queued("table");
    CToastWindow sliding("table");
    ASSERT_TRUE(lobby.Bound() && shown.Bound() && queued.Bound() && sliding.Bound());
    ASSERT_TRUE(lobby.Popup().AddNotification(Toast(7, "seven")));
    ASSERT_TRUE(shown.Popup().AddNotification(Toast(7, "seven")));
    // In this window id 8 is shown first and id 7 waits behind it, so the close of 7 has to find
    // an entry that is not the current one.
    ASSERT_TRUE(queued.Popup().AddNotification(Toast(8, "eight")));
    ASSERT_TRUE(queued.Popup().AddNotification(Toast(7, "seven")));
    ASSERT_TRUE(sliding.Popup().AddNotification(Toast(7, "seven")));
    PumpAll({&lobby, &shown, &queued, &sliding});
    // One frame of the shared window sets every toast up.
    FrameAll({&lobby, &shown, &queued, &sliding});
    for (CToastWindow* pWindow : {&lobby, &shown, &queued})
        pWindow->Advance(500);
    // Half of the 500 ms slide, so this window's copy is neither waiting nor fully shown when the
    // close arrives.
    sliding.Advance(250);
    ASSERT_TRUE(lobby.Popup().GetVisible() && shown.Popup().GetVisible() && queued.Popup().GetVisible());
    ASSERT_FALSE(sliding.Popup().GetVisible());

    lobby.Click("genericServerNotificationsPopupButtonClose");
    PumpAll({&lobby, &shown, &queued, &sliding});
    EXPECT_FALSE(lobby.Popup().GetVisible());
    EXPECT_FALSE(shown.Popup().GetVisible()) << "its shown copy closes";
    EXPECT_EQ(shown.Popup().GetQueuedCount(), 0u);
    EXPECT_TRUE(queued.Popup().GetVisible()) << "another notification is not affected";
    EXPECT_EQ(queued.Popup().GetCurrentNotificationId(), 8);
    EXPECT_EQ(queued.Popup().GetQueuedCount(), 1u) << "the waiting copy is dropped";
    // The second 250 ms complete the slide, which shows that the close neither stopped the slide
    // nor was kept to be applied at its end.
    sliding.Advance(250);
    EXPECT_TRUE(sliding.Popup().GetVisible()) << "a copy still sliding in stays";

    // Running out of time closes only that window's toast.
    queued.TimeOut();
    queued.Advance(500);
    PumpAll({&lobby, &shown, &queued, &sliding});
    EXPECT_FALSE(queued.Popup().GetVisible());
    EXPECT_TRUE(sliding.Popup().GetVisible());
}

TEST_F(SystemNotificationsPopupTest, ACloseWithoutAPositiveIdDoesNothing)
{
    CToastWindow window("lobby");
    ASSERT_TRUE(window.Bound());
    ASSERT_TRUE(window.Popup().AddNotification(Toast(0, "no id")));
    // A negative id is queued like any other; it is the close message that does not accept it.
    ASSERT_TRUE(window.Popup().AddNotification(Toast(-3, "negative")));
    window.Pump();
    window.SlideIn();
    ASSERT_TRUE(window.Popup().GetVisible());
    // 0 and -3 are the ids of the two queued records, so a close that only compared ids would
    // remove one of them. The string and the empty variant check payloads that hold no number.
    for (const CKtvVariant& value : {CKtvVariant(0LL), CKtvVariant(-3LL), CKtvVariant("x"), CKtvVariant()}) {
        EXPECT_EQ(window.Popup().OnMessage(nullptr, kClosed, value), 0);
        EXPECT_TRUE(window.Popup().GetVisible());
        EXPECT_EQ(window.Popup().GetQueuedCount(), 2u);
    }
    // Created before the click so that it hears everything the click broadcasts. The toast on show
    // is the one with id 0.
    ktvpokertest::CBroadcastWitness witness;
    window.Click("genericServerNotificationsPopupButtonClose");
    for (const auto& message : witness.Collect())
        EXPECT_NE(message.id, kClosed) << "nothing to close elsewhere without an id";
}

TEST_F(SystemNotificationsPopupTest, ADisconnectionEmptiesTheQueueAlsoDuringTheSlideIn)
{
    CToastWindow window("lobby");
    ASSERT_TRUE(window.Bound());
    ASSERT_TRUE(window.Popup().AddNotification(Toast(1, "one")));
    ASSERT_TRUE(window.Popup().AddNotification(Toast(2, "two")));
    window.Pump();
    window.Frame();
    // 200 of the 500 ms: the disconnection arrives with one toast in motion and a second one
    // waiting.
    window.Advance(200);
    ASSERT_TRUE(window.Popup().IsSliding());
    EXPECT_EQ(window.Popup().OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant()), -1)
        << "others see it too";
    EXPECT_FALSE(window.Visible());
    EXPECT_FALSE(window.Popup().IsSliding());
    EXPECT_EQ(window.Popup().GetQueuedCount(), 0u);
    // Runs past the moment at which the slide would have ended. A slide that was only hidden and
    // not stopped would make the toast visible here.
    window.Advance(500);
    EXPECT_FALSE(window.Popup().GetVisible()) << "the stopped slide completes nothing";

    // The disconnection empties the queue but leaves the popup usable: a later notification is
    // shown without another Create.
    ASSERT_TRUE(window.Popup().AddNotification(Toast(3, "after")));
    window.Pump();
    window.SlideIn();
    EXPECT_TRUE(window.Popup().GetVisible());
    EXPECT_EQ(Text(window, "TextSubject"), "after");
}

TEST_F(SystemNotificationsPopupTest, TheShownToastIsDrawnWithItsCloseButton)
{
    CToastWindow window("lobby");
    ASSERT_TRUE(window.Bound());
    const std::array<uint8_t, 3> blue{0, 0, 255};
    const std::array<uint8_t, 3> red{255, 0, 0};
    ASSERT_TRUE(window.Popup().AddNotification(Toast(1, "")));
    window.Pump();
    auto frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    // Hands out the messages left by the drawing before the set-up frame is sent.
    window.Pump();
    EXPECT_NE(frame->Rgb(20, 20), blue) << "not before its set-up frame";
    window.Frame();
    window.Advance(500);
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->Rgb(20, 40), blue) << "shown";
    EXPECT_EQ(frame->Rgb(296, 14), red) << "its close button";
}

// Four threads add while toasts time out (40 ms timers, and timeouts the test sends) and close clicks arrive by real
// input; the window never hangs and its queue stays within its cap.
TEST_F(SystemNotificationsPopupTest, AddingFromFourThreadsWhileToastsComeAndGoNeverHangs)
{
    // Short times let many toasts pass through within the test: one Advance(10) covers a whole
    // slide in, and another a whole slide out.
    CToastWindow window("lobby", ktvpokertest::ToastLayout(R"("popupVisibilityTime": 40, "moveAnimationTime": 10)"));
    ASSERT_TRUE(window.Bound());
    auto* pStub = dynamic_cast<libzarn::CWindowStub*>(window.Harness().Window());
    // This has to come before the threads start. A failed ASSERT returns from the test, and
    // destroying a std::thread that is still joinable ends the process.
    ASSERT_NE(pStub, nullptr);
    std::atomic<int> nAdded{0};
    std::atomic<int> nFinished{0};
    std::vector<std::thread> vecThreads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the thread runs. The window and
        // the counters are captured by reference, so the threads must be joined before this scope
        // ends.
        vecThreads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i)
                nAdded += window.Popup().AddNotification(Toast(1000 * (t + 1) + i, "stress")) ? 1 : 0;
            ++nFinished;
        });
    }
    auto click = [&](int nId, int nX) {
        CKtvVariant message;
        message.AddToMap("message", nId);
        message.AddToMap("x", nX);
        message.AddToMap("y", 14);
        // The click goes in as a system message, so it takes the window's own input path and not a
        // direct call to the popup.
        pStub->PushSystemMessageQueue(message);
    };
    // Frames and timeouts come from the test thread (the window's message thread here); every fourth round a close
    // click goes through the window's input and a drawn frame.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The deadline turns a queue that never empties into a failed check after the loop, where an
    // unbounded loop would keep the test running.
    for (int nRound = 0; std::chrono::steady_clock::now() < deadline; ++nRound) {
        if (nRound % 4 == 0) {
            click(libzarn::ZRM_LCLICK, 296);
            click(libzarn::ZRM_LCLICK_END, 296);
            if (!ktvpokertest::PresentRootWindow().has_value()) {
                // ADD_FAILURE and break are used here, not ASSERT, so that control still reaches
                // the joins below.
                ADD_FAILURE() << "no frame was presented";
                break;
            }
        }
        window.Frame();
        window.Advance(10);
        EXPECT_LE(window.Popup().GetQueuedCount(), CKtvPokerSystemNotificationsPopup::MAX_QUEUED);
        // A shown toast is timed out at once, without waiting for its 40 ms timer, so that
        // timeouts from the test and from the timer can both occur.
        if (window.Popup().GetVisible())
            window.TimeOut();
        window.Advance(10);
        // nFinished is tested first on purpose. Once all four threads are done nothing more can be
        // added, so an empty queue stays empty; read in the other order, a thread could add a
        // toast between the two checks.
        if (nFinished == 4 && window.Popup().GetQueuedCount() == 0 && !window.Popup().IsShowInProgress() &&
            !window.Popup().GetVisible())
            break;
    }
    for (std::thread& thread : vecThreads)
        thread.join();
    EXPECT_EQ(window.Popup().GetQueuedCount(), 0u) << "every accepted toast was shown and closed";
    // No exact number is expected: of the 100 records offered, some may be refused while the queue
    // is full, depending on how the threads run.
    EXPECT_GT(nAdded.load(), 0);
}

} // namespace
