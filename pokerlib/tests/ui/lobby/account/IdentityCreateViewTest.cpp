// The identity creation view in the view harness over the real player profile table: the submit rules of edit
// and create, the creation limit notices, locked avatars in the grid and in the shuffle, the grid's hit test,
// the server's refusals with suggestions, a success that hides the view, and an orientation change.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/lobby/account/support/CIdentityViewsFixture.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityCreateView.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using CreateView = ktvpokerlib::CKtvPokerLobbyIdentityCreateView;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

// Prefix of the ids in the tree. The container's id is the bare prefix, so Obj and Visible reach
// the container itself when given an empty suffix.
constexpr const char* C = "ic";
// The time at which the view's clock stands still, in seconds. Reset times are written relative to
// it, so the notices don't depend on the day the tests run.
constexpr int64_t CREATE_VIEW_NOW = 1'800'000'000;

// Builds the tree the view is bound to. pszTag is raw JSON that becomes the container's tag,
// through which a test passes options such as doNotShowLockedAvatars. nSuggestionItems sets how
// many suggestion items exist, and so how many suggestions can be shown.
std::string CreateViewTree(const char* pszTag = "{}", int nSuggestionItems = 5)
{
    const auto group = [](const std::string& strSuffix, const char* pszExtra = "") {
        return R"({"type": "group", "id": "ic)" + strSuffix + R"(", "width": 20, "height": 20, "touchable": true)" +
               pszExtra + "}";
    };
    std::string strItems;
    // A suggestion item consists of a container that is shown or hidden, a part that takes the
    // touch and a text. All three ids end in the same index, so a touch on item 1 leads to the
    // text of item 1.
    for (int i = 0; i < nSuggestionItems; ++i) {
        const std::string n = std::to_string(i);
        strItems += std::string(i ? "," : "") + R"({"type": "group", "id": "icAliasSuggestionItemContainer)" + n +
                    R"(", "children": [)" + group("AliasSuggestionItemTouchContainer" + n) +
                    R"(, {"type": "text", "id": "icAliasSuggestionItemText)" + n + R"(", "width": 100, "height": 10}]})";
    }
    // The list has a left margin of 100, so a stage x of 105 is 5 inside the list. The touch tests
    // depend on this offset.
    return R"({"type": "framelayout", "id": "ic", "layout_size": [320, 240], "touchable": true, "tag": )" +
           std::string(pszTag) + R"(, "children": [
        {"type": "ktvpokeravatar", "id": "icAvatar", "width": 40, "height": 40},
        {"type": "editbox", "id": "icAliasInput", "width": 100, "height": 20},
        )" + group("ButtonClearAliasInput") + "," + group("ButtonSubmit") + "," + group("ButtonCancel") + "," +
           group("ButtonClose") + "," + group("ButtonShuffle") + "," + group("SelectedAvatarContainer") + "," +
           group("InfoContainer") + R"(,
        {"type": "text", "id": "icInfoText", "width": 300, "height": 30},
        {"type": "group", "id": "icAliasSuggestionContainer", "children": [)" +
           strItems + R"(]},
        {"type": "listview", "id": "icAvatarsList", "layout_size": [200, 120], "layout_gravity": "left|top",
         "layout_marginLeft": 100, "layout_marginTop": 100, "touchable": true}]})";
}

// Drives the view as a player would, by posting messages to its controls and pumping them, then
// reads the state of the controls. The profile table is shared by the views a test makes, so
// Profile changes what the next Make and Open will see.
class IdentityCreateViewTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDevice::SetDeviceTypeForTesting(libzarn::IDevice::DEVICE_TYPE_DESKTOP);
        // The "come back" notices and the stored time of an identity change are worked out from
        // this clock.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(CREATE_VIEW_NOW);
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME, &ktvpokerlib::CKtvPokerAvatar::CreateWithInit);
        // Short labels keep the expected texts readable. The {0} is filled in by the view, so
        // three remaining creations read "3 left".
        m_localizer.Labels({{"identityCreation.limit.availableCreations", "{0} left"},
                            {"identityCreation.aliasNotAvailableNotice", "Alias taken"},
                            {"identityCreation.invalidAliasNotice", "Invalid alias"},
                            {"identityCreation.dailyLimitReachedNotice", "Daily limit"},
                            {"identityCreation.identityLimitReachedNotice", "No more identities"},
                            {"identityCreation.limit.comeBackTomorrow", "Come back tomorrow"},
                            {"identityCreation.limit.comeBackInDays", "Come back in {0} days"},
                            {"identityCreation.genericError", "Something went wrong"}});
        // Gives the table the message id that the view takes as news of a changed profile.
        m_spDatabase->m_profile.SetBroadcastUpdateMessageId(CreateView::ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        Profile();
    }
    // The view is released first, while the stage it is bound to still exists, then the harness.
    // After that the global state is undone: the application database, the fixed clock and the
    // device type.
    void TearDown() override
    {
        m_spView.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
        libzarn::CDevice::SetDeviceTypeForTesting(0);
    }
    // Loads a new profile into the table, in which bob has avatar 502. By default 602 is locked,
    // three creations remain and the limit resets in an hour. The avatars on offer don't include
    // 502, so picking one of them is always a change for bob.
    void Profile(const std::string& strAll = "601,602,603,604,605", const std::string& strLocked = "602",
                 uint64_t nRemaining = 3, uint64_t nReset = CREATE_VIEW_NOW + 3600)
    {
        m_spDatabase->m_profile.Update(
            Json(ktvpokertest::IdentityProfile({"ann", "bob"}, strAll, strLocked, "603", nRemaining, nReset).c_str()),
            "getplayerprofile");
    }
    // Starts over with a new stage and a new view, dropping the old view before the harness it was
    // bound to. strConfiguration is raw JSON placed after the grid definitions, so it needs a
    // leading comma when it isn't empty.
    void Make(const char* pszTag = "{}", const std::string& strConfiguration = "")
    {
        m_spView.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(CreateViewTree(pszTag)), nullptr);
        // The definitions are kept in a member because Bind is given a pointer to them, which a
        // local variable would leave dangling after Make returns.
        m_definitions = CViewHarnessModule::Definitions("{" + ktvpokertest::AvatarGridDefinitions() +
                                                        strConfiguration + "}");
        m_spView = std::make_shared<CreateView>();
        ASSERT_TRUE(m_upHarness->Bind(m_spView, C, &m_definitions));
    }
    // Opens the view to edit pszReplace or, with the default empty string, to create an identity.
    // The posted messages are cleared at the end, so a later WasPosted speaks only of what the
    // test did after opening.
    void Open(const char* pszReplace = "")
    {
        m_spView->SetReplaceAlias(pszReplace);
        ASSERT_TRUE(m_spView->Show(true));
        Pump();
        m_upHarness->ClearPosted();
    }
    void Pump() { ASSERT_TRUE(m_upHarness->Pump()); }
    // Gives a bare pointer to an object that belongs to the harness's tree. It becomes invalid
    // with the next Make, so the tests look controls up again instead of storing them.
    libzarn::IDisplayObject* Obj(const std::string& strSuffix) const { return m_upHarness->Find(C + strSuffix).get(); }
    libzarn::IEditBox* Input() const
    {
        return static_cast<libzarn::IEditBox*>(
            Obj("AliasInput")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX));
    }
    std::string Text(const std::string& strSuffix) const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Obj(strSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    bool Enabled(const std::string& strSuffix) const { return Obj(strSuffix)->GetEnabled(); }
    bool Visible(const std::string& strSuffix) const { return Obj(strSuffix)->GetVisible(); }
    // Replaces the alias and then reports the change, which is when the view judges submit again.
    // The stage lock is held just for the SetText and is let go before Post pumps the messages.
    void Type(const char* pszText)
    {
        {
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            Input()->SetText(pszText);
        }
        Post("AliasInput", libzarn::ZRM_EN_CHANGE);
    }
    // Posts a message and pumps it, so the view has reacted by the time this returns. An empty
    // suffix stays empty instead of becoming the bare prefix; the tests use it for news that comes
    // from no control, such as a server's answer.
    void Post(const std::string& strSuffix, int nId, const CKtvVariant& data = CKtvVariant())
    {
        m_upHarness->Post(strSuffix.empty() ? "" : C + strSuffix, nId, data);
        Pump();
    }
    void Click(const std::string& strSuffix) { Post(strSuffix, libzarn::ZRM_LCLICK_END); }
    // A touch at the stage's x on the grid's row, as the list reports a completed click.
    void TouchGrid(int nRow, int nX)
    {
        // The row is selected on the list itself before the click is reported, as it would be
        // after a real click.
        auto* pList = dynamic_cast<libzarn::CListView*>(Obj("AvatarsList"));
        ASSERT_NE(pList, nullptr);
        {
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            pList->SetSelectedItem(nRow);
        }
        // A frame is presented before the click goes out, so that the rows have been through a
        // draw when the view looks for the cell under x.
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        CKtvVariant click;
        // The message carries the row and the x alone. The list has already determined the row,
        // and the view has to work out the cell from x.
        click.AddToMap("selection", nRow);
        click.AddToMap("x", nX);
        Post("AvatarsList", libzarn::ZRM_ITEM_SELECTED_CLICKED, click);
    }
    // Plays the server's refusal of an identity request. The view takes notice of it only while a
    // request is pending.
    void Refuse(const char* pszAnswer) { Post("", CreateView::ZRM_KTVPOKERLIB_CREATE_IDENTITY_ERROR, Json(pszAnswer)); }
    bool WasPosted(int nId) const { return !m_upHarness->Posted(nId).empty(); }

    ktvpokertest::CFakeTextureServices m_services;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CIdentityDatabase> m_spDatabase = std::make_shared<ktvpokertest::CIdentityDatabase>();
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CreateView> m_spView;
};

// Create is called directly here, since Bind is used elsewhere for views that are expected to
// succeed. One requirement at a time is taken away, and the last call has all of them.
TEST_F(IdentityCreateViewTest, CreateNeedsTheProfileTableTheContainerAndTheGrid)
{
    m_upHarness = std::make_unique<CViewHarnessModule>();
    ASSERT_NE(m_upHarness->Build(CreateViewTree()), nullptr);
    // The definitions aren't empty, so the refusal is due to the missing grid rows and not to a
    // missing map.
    CKtvObject noGrid = CViewHarnessModule::Definitions(R"({"other": 1})");
    EXPECT_FALSE(std::make_shared<CreateView>()->Create(m_upHarness->Find(C), &noGrid));
    CKtvObject grid = CViewHarnessModule::Definitions("{" + ktvpokertest::AvatarGridDefinitions() + "}");
    EXPECT_FALSE(std::make_shared<CreateView>()->Create(nullptr, &grid));
    CKtvPokerLibApplicationFactory::SetAppDatabase(std::make_shared<ktvpokertest::CStubAppDatabase>());
    EXPECT_FALSE(std::make_shared<CreateView>()->Create(m_upHarness->Find(C), &grid)) << "no player profile table";
    // The real table is put back, otherwise the final Create would fail for the same reason as the
    // one above.
    CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
    auto spView = std::make_shared<CreateView>();
    ASSERT_TRUE(spView->Create(m_upHarness->Find(C), &grid));
    EXPECT_FALSE(m_upHarness->Find(C)->GetVisible()) << "created hidden";
}

TEST_F(IdentityCreateViewTest, SubmitFollowsTheAliasBytesAndWhatTheEditChanges)
{
    // A new alias needs 2 to 64 bytes, counted in bytes and not in letters: the single letter
    // \xc3\xa9 passes with two bytes while "a" fails with one. An edit also needs a difference,
    // either another alias or another avatar.
    struct SCase {
        const char* pszWhat;
        const char* pszReplace;
        const char* pszTyped;
        bool bPickOtherAvatar;
        bool bEnabled;
    } const cases[] = {
        {"edit without a change", "bob", "bob", false, false},
        {"edit with another avatar", "bob", "bob", true, true},
        {"edit to another alias", "bob", "bobby", false, true},
        {"new alias of one byte", "", "a", false, false},
        {"new alias of one two-byte letter", "", "\xc3\xa9", false, true},
        {"new alias of two bytes", "", "ab", false, true},
        {"empty", "", "", false, false},
        {"64 bytes", "", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false, true},
        {"65 bytes", "", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Make();
        Open(c.pszReplace);
        if (*c.pszReplace) {
            EXPECT_EQ(m_spView->GetCurrentAvatarId(), 502) << "the edited identity's avatar";
            EXPECT_EQ(std::string(Input()->GetText().c_str()), c.pszReplace);
        }
        // An x of 105 is 5 inside the list and falls in the first cell, avatar 601. That differs
        // from bob's 502, so submit is allowed although the alias is the same.
        if (c.bPickOtherAvatar)
            TouchGrid(0, 100 + 5);
        Type(c.pszTyped);
        EXPECT_EQ(Enabled("ButtonSubmit"), c.bEnabled);
        EXPECT_EQ(Visible("ButtonClearAliasInput"), *c.pszTyped != 0);
        // Enter is a second way to submit and must obey the same rules, including staying silent
        // when the button is off.
        Post("AliasInput", libzarn::ZRM_EN_ENTER);
        EXPECT_EQ(m_spView->IsRequestPending(), c.bEnabled) << "Enter sends exactly what submit would";
    }
}

TEST_F(IdentityCreateViewTest, ASubmittedRequestDisablesTheControlsUntilTheAnswer)
{
    Make();
    Open();
    EXPECT_EQ(Text("InfoText"), "3 left");
    Type("carl");
    Click("ButtonSubmit");
    // The controls are checked between the request and its answer, the time in which a second
    // submit or a close must not be possible.
    ASSERT_TRUE(m_spView->IsRequestPending());
    for (const char* pszSuffix : {"ButtonSubmit", "ButtonCancel", "ButtonClose", "AvatarsList", "ButtonShuffle",
                                  "AliasInput"})
        EXPECT_FALSE(Enabled(pszSuffix)) << pszSuffix;
    // The table takes the answer and announces it; the view hides and reports the result.
    m_spDatabase->m_profile.Update(Json(R"({"alias":"carl","avatarid":601})"), "createidentity");
    // The view tells its own success by the profile update arriving while its request is pending.
    // The same message sent to a hidden view changes nothing, as a later test shows.
    Post("", CreateView::ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED);
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_FALSE(Visible(""));
    EXPECT_TRUE(WasPosted(CreateView::ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_HIDDEN));
    EXPECT_TRUE(WasPosted(CreateView::ZRM_KTVPOKERLIB_IDENTITY_CREATE_RESULT));
    CKtvVariant changedAt;
    // A success also writes the time of the change to the settings. It equals the fixed clock
    // exactly, because the clock doesn't move during the test.
    ASSERT_TRUE(m_spDatabase->m_settings.GetValue(CreateView::IDENTITY_CHANGED_AT_KEY, changedAt));
    EXPECT_EQ(ktvpokerlib::dbread::Int64(&changedAt), CREATE_VIEW_NOW);
    EXPECT_EQ(m_spView->GetReplaceAlias(), "");
}

TEST_F(IdentityCreateViewTest, WithoutCreationsLeftTheNoticeTellsWhenToComeBack)
{
    // The notice counts whole days of 86400 seconds until the reset. 86399 seconds are no full day
    // and read "tomorrow", 86400 give 1, and three and a half days are cut down to 3. A reset that
    // isn't in the future leaves the second line empty, but the line break stays.
    struct SCase {
        const char* pszWhat;
        int64_t nReset;
        const char* pszNotice;
    } const cases[] = {
        {"in an hour", CREATE_VIEW_NOW + 3600, "No more identities\nCome back tomorrow"},
        {"one second short of a day", CREATE_VIEW_NOW + 86399, "No more identities\nCome back tomorrow"},
        {"a day", CREATE_VIEW_NOW + 86400, "No more identities\nCome back in 1 days"},
        {"three and a half days", CREATE_VIEW_NOW + 3 * 86400 + 43200, "No more identities\nCome back in 3 days"},
        {"now", CREATE_VIEW_NOW, "No more identities\n"},
        {"in the past", CREATE_VIEW_NOW - 10, "No more identities\n"},
        {"no reset time", 0, "No more identities\n"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Profile("601,603", "", 0, static_cast<uint64_t>(c.nReset));
        Make();
        Open();
        Type("carl");
        // Having no creations left doesn't switch submit off. The limit is looked at when the
        // button is pressed, which is when the player gets the notice.
        ASSERT_TRUE(Enabled("ButtonSubmit"));
        Click("ButtonSubmit");
        EXPECT_FALSE(m_spView->IsRequestPending()) << "nothing is sent";
        EXPECT_EQ(Text("InfoText"), c.pszNotice);
        EXPECT_TRUE(Enabled("ButtonClose"));
        EXPECT_TRUE(Enabled("ButtonCancel"));
    }
    // Another avatar for the same alias is no creation: it goes out.
    Make();
    // The profile from the last case is still loaded, with no creations remaining. The request
    // goes out all the same, because bob keeps his alias and only his avatar changes to 601.
    Open("bob");
    TouchGrid(0, 100 + 5);
    Click("ButtonSubmit");
    EXPECT_TRUE(m_spView->IsRequestPending());
}

TEST_F(IdentityCreateViewTest, LockedAvatarsAreNeitherPickedNorShuffled)
{
    Profile("601,602,603", "601,603", 3, CREATE_VIEW_NOW);
    Make();
    Open();
    // The shuffle picks at random, so one right result would prove little. If locks were ignored,
    // forty picks among three avatars would almost surely land on 601 or 603 at least once.
    for (int n = 0; n < 40; ++n) {
        Click("ButtonShuffle");
        ASSERT_EQ(m_spView->GetCurrentAvatarId(), 602) << "the only unlocked avatar";
    }
    // This touch falls in the first cell, which holds the locked 601.
    TouchGrid(0, 100 + 5);
    EXPECT_EQ(m_spView->GetCurrentAvatarId(), 602) << "a touch on a locked avatar picks nothing";

    // Every avatar locked: the shuffle returns without an avatar and submit stays off.
    Profile("601,603", "601,603", 3, CREATE_VIEW_NOW);
    Make();
    Open();
    // An id of 0 stands for no avatar at all.
    EXPECT_EQ(m_spView->GetCurrentAvatarId(), 0);
    Click("SelectedAvatarContainer");
    EXPECT_EQ(m_spView->GetCurrentAvatarId(), 0);
    // The alias is valid and creations remain, so the missing avatar alone keeps submit off.
    Type("carl");
    EXPECT_FALSE(Enabled("ButtonSubmit"));

    // Hidden from the grid: the first cell is the first unlocked avatar.
    Profile("601,602,603,604", "601,603", 3, CREATE_VIEW_NOW);
    Make(R"({"doNotShowLockedAvatars": true})");
    Open();
    // An x of 155 is 55 inside the list and falls in cell 1, which spans 50 to 90. With the locked
    // avatars shown that cell would hold 602; with them hidden the grid lists 602 and 604, so it
    // holds 604.
    TouchGrid(0, 100 + 55);
    EXPECT_EQ(m_spView->GetCurrentAvatarId(), 604) << "cell 1 is the second listed, 604";
}

TEST_F(IdentityCreateViewTest, AGridTouchPicksTheCellUnderIt)
{
    // Cells at x 0, 50, 100, 150 of width 40 in a list at stage x 100; six avatars, 602 locked.
    Profile("601,602,603,604,605,606", "602", 3, CREATE_VIEW_NOW);
    // The list's left edge is taken off x first. 140 gives 40, still the first cell, since the
    // right edge counts; 145 gives 45, in the gap before the cell at 50. 170 gives 70, the locked
    // 602. In the second row 160 gives 60, avatar 606, and 210 gives 110, a cell with no avatar
    // behind it.
    struct SCase {
        const char* pszWhat;
        int nRow;
        int nX;
        int32_t nPicked; // 0: the current avatar stays
    } const cases[] = {
        {"first cell's left edge", 0, 100, 601},
        {"first cell's right edge", 0, 140, 601},
        {"between two cells", 0, 145, 0},
        {"a locked avatar", 0, 170, 0},
        {"the fourth cell", 0, 260, 604},
        {"second row's second cell", 1, 160, 606},
        {"second row beyond the last avatar", 1, 210, 0},
        {"left of the list", 0, 50, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Make();
        // Opening for bob makes 502 the current avatar. The grid doesn't offer that id, so a touch
        // that picks nothing can be told from one that picks something.
        Open("bob");
        ASSERT_EQ(m_spView->GetCurrentAvatarId(), 502);
        TouchGrid(c.nRow, c.nX);
        EXPECT_EQ(m_spView->GetCurrentAvatarId(), c.nPicked ? c.nPicked : 502);
        EXPECT_EQ(Enabled("ButtonSubmit"), c.nPicked != 0) << "only a new avatar is a change";
    }
}

TEST_F(IdentityCreateViewTest, RefusalsShowTheirNoticeAndGiveBackWhatThePlayerMayUse)
{
    // An empty shown list means that the items aren't checked one by one for that case. Seven
    // suggestions fill the five items of the tree and the rest are dropped. A reserved alias
    // without usable suggestions gets the "Invalid alias" notice, since there is nothing to offer
    // in its place.
    struct SCase {
        const char* pszWhat;
        const char* pszAnswer;
        const char* pszInfo;
        bool bInputEnabled;
        std::vector<bool> shown; // the five suggestion items
        bool bBoxShown;
    } const cases[] = {
        {"three suggestions", R"({"errorcode":"ALIAS_RESERVED","errormsg":{"aliassuggestions":["c1","c2","c3"]}})",
         "Alias taken", true, {true, true, true, false, false}, true},
        {"seven suggestions",
         R"({"errorcode":"ALIAS_RESERVED","errormsg":{"aliassuggestions":["c1","c2","c3","c4","c5","c6","c7"]}})",
         "Alias taken", true, {true, true, true, true, true}, true},
        {"reserved without suggestions", R"({"errorcode":"ALIAS_RESERVED","errormsg":{"aliassuggestions":[]}})",
         "Invalid alias", true, {}, false},
        {"reserved with suggestions not in a map", R"({"errorcode":"ALIAS_RESERVED","errormsg":["c1"]})",
         "Invalid alias", true, {}, false},
        {"invalid", R"({"errorcode":"INVALID_ALIAS"})", "Invalid alias", true, {}, false},
        {"daily limit", R"({"errorcode":"DAILY_LIMIT_REACHED"})", "Daily limit", false, {}, false},
        {"identity limit", R"({"errorcode":"IDENTITY_LIMIT_REACHED"})", "No more identities\nCome back tomorrow",
         false, {}, false},
        {"another code", R"({"errorcode":"ALIAS_BANNED"})", "Something went wrong", true, {}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Each case starts with a new view, so a notice or a disabled input from the case before
        // can't carry over.
        Make();
        Open();
        Type("carl");
        Click("ButtonSubmit");
        ASSERT_TRUE(m_spView->IsRequestPending());
        Refuse(c.pszAnswer);
        EXPECT_FALSE(m_spView->IsRequestPending());
        EXPECT_EQ(Text("InfoText"), c.pszInfo);
        // The alias stays editable when another alias could help. The two limits lock it, since no
        // alias would be accepted, but close and cancel work after any of these refusals.
        EXPECT_EQ(Enabled("AliasInput"), c.bInputEnabled);
        EXPECT_TRUE(Enabled("ButtonClose"));
        EXPECT_TRUE(Enabled("ButtonCancel"));
        EXPECT_EQ(Visible("AliasSuggestionContainer"), c.bBoxShown);
        for (size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_EQ(Visible("AliasSuggestionItemContainer" + std::to_string(i)), c.shown[i]) << i;
        EXPECT_TRUE(m_spView->GetVisible());
    }
    // A touched suggestion becomes the alias and the view is back to its shown state.
    Make();
    Open();
    Type("carl");
    Click("ButtonSubmit");
    Refuse(R"({"errorcode":"ALIAS_RESERVED","errormsg":{"aliassuggestions":["carl7","carl_8"]}})");
    // Item 1 is the second suggestion, "carl_8". Taking it counts as a change of the alias, so the
    // error goes away and submit is allowed again.
    Click("AliasSuggestionItemTouchContainer1");
    EXPECT_EQ(std::string(Input()->GetText().c_str()), "carl_8");
    EXPECT_FALSE(Visible("AliasSuggestionContainer"));
    EXPECT_EQ(Text("InfoText"), "3 left");
    EXPECT_TRUE(Enabled("ButtonSubmit"));
    // An answer that nobody waits for is not shown.
    Refuse(R"({"errorcode":"INVALID_ALIAS"})");
    EXPECT_EQ(Text("InfoText"), "3 left");
}

TEST_F(IdentityCreateViewTest, ClosingDisconnectionAndProfileUpdatesWhileHidden)
{
    Make();
    Open("bob");
    Click("ButtonCancel");
    EXPECT_FALSE(m_spView->GetVisible());
    // Closing clears the alias to replace, so an edit that was given up can't turn the next
    // creation into a replacement of bob.
    EXPECT_EQ(m_spView->GetReplaceAlias(), "") << "the next showing creates unless told otherwise";
    Post("", CreateView::ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED);
    EXPECT_FALSE(m_spView->GetVisible());
    // The -1 says that the hidden view did not handle the message. Called directly, OnMessage
    // shows its result, which Post would not return.
    EXPECT_EQ(m_spView->OnMessage(nullptr, CreateView::ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED, CKtvVariant()), -1);

    // Shown again, the grid is rebuilt from the profile as it is now.
    Profile("611,612", "", 3, CREATE_VIEW_NOW);
    // The profile was replaced while the view was hidden. Opening it for a new identity picks one
    // of the offered avatars at random, so either of the two new ids will do, but none from the
    // earlier profile.
    Open();
    EXPECT_TRUE(m_spView->GetCurrentAvatarId() == 611 || m_spView->GetCurrentAvatarId() == 612);
    Click("ButtonClose");
    EXPECT_FALSE(m_spView->GetVisible());

    Open();
    // Losing the connection closes the view without any action by the player. Open cleared the
    // posted messages, so the hidden notice found below comes from this closing and not from the
    // two before it.
    Post("", CreateView::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_TRUE(WasPosted(CreateView::ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_HIDDEN));
}

TEST_F(IdentityCreateViewTest, AnOrientationChangeKeepsTheAliasAndTheErrorShown)
{
    Make();
    Open();
    Type("carl");
    // The two orientation calls are made directly, as a pair: the first hides the container and
    // the second shows it again on the given stage. The tests do not depend on the orientation
    // value, which is left at its default.
    m_spView->OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation{});
    EXPECT_FALSE(Visible(""));
    m_spView->OnOrientationChanged(libzarn::IDevice::eDeviceOrientation{}, m_upHarness->Stage());
    EXPECT_TRUE(Visible(""));
    EXPECT_EQ(std::string(Input()->GetText().c_str()), "carl");
    EXPECT_TRUE(Enabled("ButtonSubmit"));

    Click("ButtonSubmit");
    Refuse(R"({"errorcode":"ALIAS_RESERVED","errormsg":{"aliassuggestions":["c1","c2"]}})");
    // The second round starts from a refusal instead of plain typing. The notice and the
    // suggestions must come back, where a fresh showing would read "3 left" and hide the
    // suggestion box.
    m_spView->OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation{});
    m_spView->OnOrientationChanged(libzarn::IDevice::eDeviceOrientation{}, m_upHarness->Stage());
    EXPECT_EQ(Text("InfoText"), "Alias taken");
    EXPECT_TRUE(Visible("AliasSuggestionContainer"));
    EXPECT_FALSE(Enabled("ButtonSubmit")) << "the error stays until the alias changes";
}

} // namespace
