// The notifications list popup in a harness window: what Create refuses, the slides and their messages, the rows
// filled from the real notifications list table, choosing rows, the header, the one-touch close layer, list
// updates, the disconnection and the orientation change; the open list as the window draws it, with rows and the
// header pressed by the window's input.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/animation/CJuggler.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"
#include "pokerlib/tests/ui/notifications/support/CNotificationsListTestDatabase.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsListPopup.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsListPopupListDataProvider.h"

using ktvpokerlib::CKtvPokerNotificationsListPopup;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;
using ktvpokertest::LIST_POPUP_ID;
using ktvpokertest::NotisEntry;

namespace {

// Runs the popup against a real notifications table and a juggler that the tests advance by hand,
// so a slide ends exactly when a test says so. The usual path is to fill the table, call Make,
// then Open, present a frame so that the list lays out its rows, and act on a row or the header.
// An action starts a slide, Advance completes it, and Pump delivers the messages that came of it.
// Calls into the popup, the juggler and the rows take the stage's lock, because the render thread
// works on the same stage.
constexpr int kShown = CKtvPokerNotificationsListPopup::ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_POPUP_SHOWN;
constexpr int kHidden = CKtvPokerNotificationsListPopup::ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_POPUP_HIDDEN;
constexpr int kListUpdated = CKtvPokerNotificationsListPopup::ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_UPDATED;
const std::string kListId = std::string(LIST_POPUP_ID) + "ListView";
const std::string kHeaderId = std::string(LIST_POPUP_ID) + "HeaderContainer";

// Rows: an accepted post action, an icon without a lobby action, placeholders, a broadcast, a refused id.
std::string FiveNotifications()
{
    // The arguments are the notification's id, the numbers of its subject and body labels, a flag
    // that is 0 for unread, and optional values for placeholders. Ids 1 to 5 become list positions
    // 0 to 4, which the tests use as row numbers. Subjects 11, 13 and 14 have no label in this
    // fixture.
    return R"({"notis": [)" + NotisEntry(1, 12, 6, 0) + "," + NotisEntry(2, 11, 6, 0) + "," +
           NotisEntry(3, 20, 7, 1, R"(["25", "Ann"])") + "," + NotisEntry(4, 13, 6, 0) + "," +
           NotisEntry(5, 14, 6, 1) + "]}";
}

// Holds what a popup needs around it: the table behind the application factory, labels, a harness
// window, a juggler and the row definitions. The popup is declared last, so it is released before
// the definitions it was given by pointer.
class NotificationsListPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // The numbers in the keys match those given to NotisEntry, and {0} and {1} are filled from
        // its list of values: with ["25", "Ann"], "Won {0}" becomes "Won 25" and "From {1}"
        // becomes "From Ann".
        m_localizer.Labels({{"srv.notify.subject.12", "Your bonus"},
                            {"srv.notify.subject.20", "Won {0}"},
                            {"srv.notify.body.6", "Open the cashier"},
                            {"srv.notify.body.7", "From {1}"},
                            {"common.text.monthAbbrev.month3", "Mar"}});
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
    }
    // Takes things down in the reverse order of their making: the popup goes while its stage still
    // exists, and the database is withdrawn once nothing of the popup is left to ask for it.
    void TearDown() override
    {
        m_spPopup.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    }
    // The optional text goes into the tag of the popup's layout. The juggler is handed over before
    // binding, so the popup's slides run on the fixture's clock from the start.
    bool Make(const std::string& strTag = "")
    {
        if (!m_upHarness->Build(ktvpokertest::ListPopupLayout(strTag)))
            return false;
        m_spPopup = std::make_shared<CKtvPokerNotificationsListPopup>();
        m_spPopup->SetJuggler(m_spJuggler);
        return m_upHarness->Bind(m_spPopup, LIST_POPUP_ID, &m_definitions);
    }
    // The popup and its juggler are driven as the window's message thread drives them, under the stage's lock: the
    // window's render thread lays the stage out meanwhile.
    template <class F>
    auto Locked(F fn)
    {
        // The lock is held until the return value of fn has been computed, so a result read from
        // the popup belongs to the same locked moment.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return fn();
    }
    void Advance(long long llMs) { Locked([&] { m_spJuggler->AdvanceTime(llMs); }); }
    bool Show(bool bShow) { return Locked([&] { return m_spPopup->Show(bShow); }); }
    // Needs a popup that is closed and at rest, since Show(true) gives false otherwise. Advancing
    // by the full animation time finishes the slide in one step, and the pump then delivers the
    // shown message. A failed ASSERT here leaves this helper, not the calling test.
    void Open()
    {
        ASSERT_TRUE(Show(true));
        Advance(CKtvPokerNotificationsListPopup::ANIMATION_TIME);
        ASSERT_TRUE(m_spPopup->GetVisible());
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // The mirror of Open, and it needs a popup that is fully open. The hidden message is on record
    // once it returns.
    void Close()
    {
        ASSERT_TRUE(Show(false));
        Advance(CKtvPokerNotificationsListPopup::ANIMATION_TIME);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Reads the display object's own flag, which differs from the popup's GetVisible during a
    // slide or an orientation change. An id that is not found counts as not visible.
    bool Visible(const std::string& strId) const
    {
        auto sp = m_upHarness->Find(strId);
        return sp && sp->GetVisible();
    }
    // The row selected and its completed click as the list reports it (4098 to the list).
    void Choose(int nRow)
    {
        {
            // The block gives the stage's lock back before a frame is presented, as the render
            // thread needs the stage to lay that frame out.
            auto* pList = dynamic_cast<libzarn::CListView*>(m_upHarness->Find(kListId).get());
            ASSERT_NE(pList, nullptr);
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            pList->SetSelectedItem(nRow);
        }
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        // The list's click message names the row under "selection". Setting the selected item
        // alone would not make the popup act.
        CKtvVariant click;
        click.AddToMap("selection", nRow);
        m_upHarness->Post(kListId, libzarn::ZRM_ITEM_SELECTED_CLICKED, click);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // The text of a row's child, by the row's position on screen.
    std::string RowText(int nRow, int nChild)
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        auto spList = m_upHarness->Find(kListId);
        // The two fallback texts tell a row that was not laid out from a child that is no text
        // field, and both show up in the failed comparison. The children used are 1 for the
        // subject, 2 for the body and 3 for the date.
        if (!spList || nRow >= spList->GetChildrenCount())
            return "<no row>";
        auto spChild = spList->GetChildAt(nRow)->GetChildAt(nChild);
        auto* pText = spChild ? static_cast<libzarn::ITextField*>(
                                    spChild->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                              : nullptr;
        return pText ? std::string(pText->GetText().c_str()) : "<no text>";
    }
    // Child 4 of a row is its open indicator. A row that does not exist gives false as well, so a
    // false here says something only beside a check that the row is there.
    bool RowIndicatorShown(int nRow)
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        auto spList = m_upHarness->Find(kListId);
        return spList && nRow < spList->GetChildrenCount() && spList->GetChildAt(nRow)->GetChildAt(4)->GetVisible();
    }
    // Counts the recorded messages of one id by route: an empty target is a broadcast, a filled
    // one a post. One message 110255 sent to the stage gives Count(110255, false) == 1 and
    // Count(110255, true) == 0.
    size_t Count(int nId, bool bBroadcast) const
    {
        size_t n = 0;
        for (const CViewHarnessModule::SPosted& posted : m_upHarness->Posted(nId))
            n += posted.strTarget.empty() == bBroadcast ? 1 : 0;
        return n;
    }

    std::shared_ptr<ktvpokertest::CNotificationsListTestDatabase> m_spDatabase =
        std::make_shared<ktvpokertest::CNotificationsListTestDatabase>();
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    CKtvObject m_definitions = CViewHarnessModule::Definitions(ktvpokertest::LIST_ROW_DEFINITIONS);
    std::shared_ptr<CKtvPokerNotificationsListPopup> m_spPopup;
};

TEST_F(NotificationsListPopupTest, CreateRefusesWhatItCannotBind)
{
    ASSERT_NE(m_upHarness->Build(ktvpokertest::ListPopupLayout()), nullptr);
    auto spWithoutPrefix = m_upHarness->Build(R"({"type": "group", "id": "plainGroup"})");
    // Looked up after the second Build, which shows that building the plain group leaves the
    // popup's container in place.
    auto spContainer = m_upHarness->Find(LIST_POPUP_ID);
    CKtvObject empty;
    CKtvObject noLandscape = CViewHarnessModule::Definitions(R"({"notisItemObjectPortrait": {"type": "group"}})");
    CKtvObject badPortrait = CViewHarnessModule::Definitions(
        R"({"notisItemObjectLandscape": {"type": "group"}, "notisItemObjectPortrait": 3})");
    // Each case spoils one thing and leaves the rest usable: badPortrait, for instance, has a
    // proper landscape row, so the refusal must come from the portrait one.
    struct SCase {
        const char* pszWhat;
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        CKtvObject* pDefinitions;
    } const cases[] = {
        {"no container", nullptr, &m_definitions},
        {"no definitions", spContainer, nullptr},
        {"empty definitions", spContainer, &empty},
        {"no items prefix in the tag", spWithoutPrefix, &m_definitions},
        {"no landscape row", spContainer, &noLandscape},
        {"a portrait row that is not a map", spContainer, &badPortrait},
    };
    // A popup whose Create failed has to stay harmless: it has no data provider, won't show and
    // answers -1 to a list update.
    for (const SCase& c : cases) {
        CKtvPokerNotificationsListPopup popup;
        EXPECT_FALSE(popup.Create(c.spContainer, c.pDefinitions)) << c.pszWhat;
        EXPECT_EQ(popup.GetDataProvider(), nullptr) << c.pszWhat;
        EXPECT_FALSE(popup.Show(true)) << c.pszWhat;
        EXPECT_EQ(popup.OnMessage(nullptr, kListUpdated, CKtvVariant()), -1) << c.pszWhat;
    }
    // The container that was part of several refused attempts is accepted with proper definitions,
    // so a refusal leaves nothing behind on it. The values below are the defaults when the tag
    // names none: ask the server, 20 messages at a time.
    CKtvPokerNotificationsListPopup popup;
    ASSERT_TRUE(popup.Create(spContainer, &m_definitions));
    EXPECT_TRUE(popup.GetRequestServerList());
    EXPECT_EQ(popup.GetMessagesPerRequest(), 20);
}

TEST_F(NotificationsListPopupTest, TheTagSetsTheRequest)
{
    ASSERT_TRUE(Make(R"("numberOfMessagesPerRequest": 7, "requestServerList": false)"));
    EXPECT_FALSE(m_spPopup->GetRequestServerList());
    EXPECT_EQ(m_spPopup->GetMessagesPerRequest(), 7);
}

TEST_F(NotificationsListPopupTest, SlidesOpenAndClosedAndReportsEachEnd)
{
    ASSERT_TRUE(Make());
    EXPECT_FALSE(Show(false)) << "already closed";
    ASSERT_TRUE(Show(true));
    EXPECT_TRUE(Visible(LIST_POPUP_ID)) << "shown for its slide";
    EXPECT_FALSE(m_spPopup->GetVisible()) << "open only when the slide ends";
    EXPECT_FALSE(Show(true)) << "a toggle during the opening starts nothing again";
    EXPECT_FALSE(Show(false)) << "nor closes it half-way";
    // One millisecond short of the full time the popup is still not open, and the last millisecond
    // opens it. This pins the end of the slide to ANIMATION_TIME itself.
    Advance(CKtvPokerNotificationsListPopup::ANIMATION_TIME - 1);
    EXPECT_FALSE(m_spPopup->GetVisible());
    Advance(1);
    EXPECT_TRUE(m_spPopup->GetVisible());
    ASSERT_TRUE(m_upHarness->Pump());
    ASSERT_EQ(m_upHarness->Posted(kShown).size(), 1u);
    EXPECT_EQ(m_upHarness->Posted(kShown)[0].strTarget, m_upHarness->Stage()->GetID());
    {
        auto* pList = dynamic_cast<libzarn::CListView*>(m_upHarness->Find(kListId).get());
        ASSERT_NE(pList, nullptr);
        // The list gets the popup's data provider for the time it is open; the check after Close
        // finds it detached again.
        EXPECT_EQ(pList->GetDataProvider(), m_spPopup->GetDataProvider());
    }
    Close();
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_FALSE(Visible(LIST_POPUP_ID));
    EXPECT_EQ(m_upHarness->Posted(kHidden).size(), 1u);
    auto* pList = dynamic_cast<libzarn::CListView*>(m_upHarness->Find(kListId).get());
    EXPECT_EQ(pList->GetDataProvider(), nullptr) << "detached while closed";
}

TEST_F(NotificationsListPopupTest, RowsShowTheNotificationsOfTheTable)
{
    m_spDatabase->m_list.Update(Json(FiveNotifications().c_str()));
    ASSERT_TRUE(Make());
    Open();
    // The list creates its rows when a frame is laid out. Without this the list may have no
    // children yet and RowText would give "<no row>".
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    // Rows 1 and 3 have an empty subject because their labels are not defined, yet row 3 still has
    // an indicator: the indicator follows the action, not the text. The fifth notification is not
    // among the rows checked.
    struct SCase {
        int nRow;
        const char* pszSubject;
        const char* pszBody;
        bool bIndicator;
    } const cases[] = {
        {0, "Your bonus", "Open the cashier", true},
        {1, "", "Open the cashier", false},
        {2, "Won 25", "From Ann", false},
        {3, "", "Open the cashier", true},
    };
    // The date is compared by its beginning, as rfind with position 0 matches at the start or not
    // at all. The hour after the comma depends on the time zone of the machine and is left
    // unchecked.
    for (const SCase& c : cases) {
        EXPECT_EQ(RowText(c.nRow, 1), c.pszSubject) << c.nRow;
        EXPECT_EQ(RowText(c.nRow, 2), c.pszBody) << c.nRow;
        // 09:07 UTC on 5 March, in the player's zone.
        EXPECT_EQ(RowText(c.nRow, 3).rfind("5 Mar, ", 0), 0u) << RowText(c.nRow, 3);
        EXPECT_EQ(RowIndicatorShown(c.nRow), c.bIndicator) << c.nRow;
    }
}

// One row recycled in turn for records with an action, another action of the same kind, the same action again and
// none: its tag, action included, is each time the tag of a row made anew for that record.
TEST_F(NotificationsListPopupTest, ARecycledRowCarriesTheActionOfItsRecordOnly)
{
    m_spDatabase->m_list.Update(Json(FiveNotifications().c_str()));
    ASSERT_TRUE(Make());
    const auto spProvider = m_spPopup->GetDataProvider();
    ASSERT_NE(spProvider, nullptr);
    using Provider = ktvpokerlib::CKtvPokerNotificationsListPopupListDataProvider;
    constexpr const char* pszAction = Provider::KEY_NOTIFICATION_ACTION;
    // Held to the end of the test, since the rows are made and changed directly, outside the
    // list's own layout.
    ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
    const auto spRow = spProvider->GetDisplayObject(0, nullptr);
    ASSERT_NE(spRow, nullptr);
    // The order covers the risky changes for a reused row: 0 to 4 swaps one action for another, 4
    // to 4 repeats it, 3 to 1 has to remove it and 1 to 0 has to bring it back. Passing spRow in
    // must give the same object back, while a null asks for a new row to compare with.
    for (int nPosition : {0, 4, 4, 0, 3, 1, 1, 0, 2, 3, 0}) {
        ASSERT_EQ(spProvider->GetDisplayObject(nPosition, spRow), spRow);
        const auto spFresh = spProvider->GetDisplayObject(nPosition, nullptr);
        ASSERT_NE(spFresh, nullptr);
        EXPECT_TRUE(spRow->GetTag() == spFresh->GetTag()) << "position " << nPosition;
        // Position 4 counts as having an action although choosing it sends nothing. The action is
        // carried in the tag as it is, and the refusal comes when the row is chosen.
        EXPECT_EQ(spRow->GetTag().KeyExists(pszAction), nPosition == 0 || nPosition == 3 || nPosition == 4)
            << "position " << nPosition;
    }
}

TEST_F(NotificationsListPopupTest, ChoosingARowRunsItsCheckedActionAndCloses)
{
    m_spDatabase->m_list.Update(Json(FiveNotifications().c_str()));
    ASSERT_TRUE(Make());
    struct SCase {
        const char* pszWhat;
        int nRow;
        int nPosted;
        int nBroadcast;
        bool bClosed;
    } const cases[] = {
        {"a post action", 0, 110255, 0, true},
        {"no action: stays open", 1, 0, 0, false},
        {"a broadcast action", 3, 0, 110206, true},
        {"a module-closing id is refused", 4, 0, 0, true},
    };
    // The popup is opened only if the last case closed it. After the row without an action it is
    // still open, and a second Open would fail on Show(true).
    for (const SCase& c : cases) {
        if (!m_spPopup->GetVisible())
            Open();
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        // Opening sends messages of its own, so the record is emptied just before the choice.
        m_upHarness->ClearPosted();
        Choose(c.nRow);
        // Completes the closing slide if the choice started one. For the row without an action no
        // slide runs and the popup stays visible.
        Advance(CKtvPokerNotificationsListPopup::ANIMATION_TIME);
        ASSERT_TRUE(m_upHarness->Pump());
        // Checks the three action ids by both routes in every case, so an action sent by the wrong
        // route or left over from another row is caught. For row 3 just the broadcast of 110206
        // may count 1, and the other five counts must be 0.
        for (int nId : {110255, 110206, 108196}) {
            EXPECT_EQ(Count(nId, false), nId == c.nPosted ? 1u : 0u) << c.pszWhat << " posts " << nId;
            EXPECT_EQ(Count(nId, true), nId == c.nBroadcast ? 1u : 0u) << c.pszWhat << " broadcasts " << nId;
        }
        EXPECT_EQ(m_spPopup->GetVisible(), !c.bClosed) << c.pszWhat;
    }
}

TEST_F(NotificationsListPopupTest, TheHeaderAndAPressOutsideClose)
{
    ASSERT_TRUE(Make());
    Open();
    // The click is handled in the first pump, which starts the closing slide; the popup counts as
    // closed once the slide has run out.
    m_upHarness->Post(kHeaderId, libzarn::ZRM_LCLICK_END);
    ASSERT_TRUE(m_upHarness->Pump());
    Advance(CKtvPokerNotificationsListPopup::ANIMATION_TIME);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(m_spPopup->GetVisible()) << "the header closes";

    // A closed popup claims no touch at all, not even one on its own container, so it can't hold
    // back the one-touch layer.
    EXPECT_FALSE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(m_upHarness->Find(LIST_POPUP_ID).get()))
        << "closed: nothing is inside";
    Open();
    // The container and the objects within it count as inside, while "listRoot" does not. A touch
    // on an inside object must not close the popup through the layer.
    struct SCase {
        std::string strId;
        bool bInside;
    } const cases[] = {{LIST_POPUP_ID, true}, {kHeaderId, true}, {kListId, true}, {"listRoot", false}};
    for (const SCase& c : cases)
        EXPECT_EQ(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(m_upHarness->Find(c.strId).get()), c.bInside)
            << c.strId;
    EXPECT_FALSE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(nullptr));
    // The layer's call starts the ordinary closing slide, so time has to pass here too before the
    // popup counts as closed.
    Locked([&] { m_spPopup->CloseItemByOneTouchLayer(); });
    Advance(CKtvPokerNotificationsListPopup::ANIMATION_TIME);
    EXPECT_FALSE(m_spPopup->GetVisible());
}

TEST_F(NotificationsListPopupTest, AListUpdateRefreshesTheOpenListOnly)
{
    m_spDatabase->m_list.Update(Json((R"({"notis": [)" + NotisEntry(1, 12, 6, 1) + "]}").c_str()));
    ASSERT_TRUE(Make());
    Open();
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    EXPECT_EQ(RowText(0, 1), "Your bonus");
    // The table reports its change to every window as 108709.
    m_spDatabase->m_list.Update(Json((R"({"notis": [)" + NotisEntry(2, 20, 7, 1, R"(["3"])") + "]}").c_str()));
    // The pump hands the table's report to the popup, and the frame after it lays out the new row.
    // Both are needed before the text can be read.
    ASSERT_TRUE(m_upHarness->Pump());
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    EXPECT_EQ(RowText(0, 1), "Won 3");
    Close();
    // An answer of -1 means that the message was not handled. It is the same answer that a popup
    // gives whose Create failed.
    EXPECT_EQ(Locked([&] { return m_spPopup->OnMessage(nullptr, kListUpdated, CKtvVariant()); }), -1);
    EXPECT_FALSE(Visible(LIST_POPUP_ID)) << "closed: the update changes nothing";
}

TEST_F(NotificationsListPopupTest, ADisconnectionOrAnOrientationChangeEndsARunningSlide)
{
    ASSERT_TRUE(Make());
    ASSERT_TRUE(Show(true));
    // The disconnection arrives while the opening slide is still running, at a moment when
    // Show(false) would be refused. The time advanced below lets any slide run out before the
    // state is read.
    m_upHarness->Post("", ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    ASSERT_TRUE(m_upHarness->Pump());
    Advance(CKtvPokerNotificationsListPopup::ANIMATION_TIME);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(m_spPopup->GetVisible()) << "closed after the disconnection";
    EXPECT_FALSE(m_spPopup->IsSliding());

    // Being able to open again also shows that the disconnection left no slide behind, as
    // Show(true) is refused during one.
    ASSERT_TRUE(Show(true));
    // The popup and its container part ways here: the popup counts as open at once, while its
    // container is hidden until OnOrientationChanged shows it again.
    Locked([&] { m_spPopup->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE); });
    EXPECT_TRUE(m_spPopup->GetVisible()) << "the opening finished at once";
    EXPECT_FALSE(m_spPopup->IsSliding());
    EXPECT_FALSE(Visible(LIST_POPUP_ID)) << "hidden during the change";
    Locked([&] {
        m_spPopup->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    });
    EXPECT_TRUE(Visible(LIST_POPUP_ID));
    // The opening was already finished before the change. Running the juggler for a full slide
    // shows that nothing left in it alters the state afterwards.
    Advance(CKtvPokerNotificationsListPopup::ANIMATION_TIME);
    EXPECT_TRUE(m_spPopup->GetVisible()) << "the released slide never completes";
}

// The open list drawn: the header, and rows 50 pixels high under it with the open indicator only on the rows
// whose notification has a lobby action; a row and the header pressed by the window's input.
TEST_F(NotificationsListPopupTest, TheOpenListIsDrawnAndAnswersPresses)
{
    m_spDatabase->m_list.Update(Json(FiveNotifications().c_str()));
    ASSERT_TRUE(Make());
    Open();
    const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    using Rgb = std::array<uint8_t, 3>;
    const Rgb green{0, 255, 0};
    EXPECT_EQ(frame->Rgb(160, 20), (Rgb{0, 0, 255})) << "the header";
    // The header takes the top 40 pixels, so row n spans 40 + 50n to 90 + 50n and is sampled at
    // half its height: y is 65 for row 0 and 215 for row 3. At x = 300 the green of the indicator
    // is seen where there is one. A fifth row would begin at 240.
    for (int nRow = 0; nRow < 4; ++nRow) {
        const bool bIndicator = nRow == 0 || nRow == 3;
        EXPECT_EQ(frame->Rgb(300, 40 + 50 * nRow + 25) == green, bIndicator) << "row " << nRow;
    }
    // The point at y = 135 lies in row 1, which ends at 140, and is outside its texts, so the
    // panel's own colour must show there.
    EXPECT_EQ(frame->Rgb(150, 40 + 50 * 1 + 45), (Rgb{32, 32, 32})) << "the panel between the texts";
    EXPECT_EQ(ktvpokertest::CViewStageFrame::Check("list-open", "notifications", 2), "");

    // A press on the first row runs its action and closes the list.
    m_upHarness->ClearPosted();
    // The point (150, 65) is in the middle of row 0. Unlike Choose, this goes through the window's
    // hit testing: presenting a frame takes in the click, the pump delivers it and the advanced
    // time finishes the closing slide.
    ktvpokertest::CHeadlessWindows::UserClick(m_upHarness->Window(), libzarn::TPoint<int>(150, 65));
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    ASSERT_TRUE(m_upHarness->Pump());
    Advance(CKtvPokerNotificationsListPopup::ANIMATION_TIME);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(Count(110255, false), 1u);
    EXPECT_FALSE(m_spPopup->GetVisible());
    // A new frame is needed, as the one taken before still holds the open list. The header's blue
    // must be gone from the same point.
    const std::optional<ktvpokertest::SPresentedFrame> closed = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(closed.has_value());
    EXPECT_NE(closed->Rgb(160, 20), (Rgb{0, 0, 255})) << "gone";

    // A press on the header closes it too.
    Open();
    // Presented before the click so that the reopened popup is laid out at its final place when
    // the press at (160, 20) is matched to the header.
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    ktvpokertest::CHeadlessWindows::UserClick(m_upHarness->Window(), libzarn::TPoint<int>(160, 20));
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    ASSERT_TRUE(m_upHarness->Pump());
    Advance(CKtvPokerNotificationsListPopup::ANIMATION_TIME);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(m_spPopup->GetVisible());
}

} // namespace
