// The backgrounds page inside the settings popup of the lobby and of a table on a headless stage, with the real
// settings tables and the real player profile table filled from a "getplayerprofile" answer: which backgrounds are
// listed, the rows, the choice and where it is announced, and the release of the thumbnails.

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "client/tests/ui/settings/tabbed/support/CSettingsGridClick.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsPagesDefinitions.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsProfileDatabase.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsPopupFixture.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsTextureServices.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBackgrounds.h"
#include "framework/app/CBoss.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace backgroundspagetest {

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CDateTimeUtil;
using Page = CSettingsTabbedViewPageBackgrounds;
using Provider = CSettingsTabbedViewPageBackgroundsListDataProvider;

namespace {

// Opens the settings popup on its backgrounds page, as in the lobby or at a table, and follows a
// choice from the click to the user settings and the window messages. A case first fills the
// profile, then makes the popup, then clicks a cell or asks for a row; Restart separates the cases
// of a table. A recorder on the root window notes where each choice was sent, and a texture
// service keeps the thumbnail requests and releases. The clock is frozen, so the stored time of a
// change can be compared exactly.
constexpr const char* LIST = "stpPagesContainerListView";
constexpr const char* CHECK_ALL = "stpPagesContainerCheckApplyToAll";
constexpr const char* CHECK_ONLY = "stpPagesContainerCheckApplyToOnlyThisTable";

// Where the choice was announced: to every window (no target), the root window's primary stage or the page's stage.
class CDestinationRecorder : public libzarn::IWindowMessageCallback {
public:
    // Passes on each message it sees, including those it records, so listening does not change who
    // else receives them.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override
    {
        if (nId != Page::ZRM_KTVPOKERLIB_TABLE_BACKGROUND_SELECTED)
            return MESSAGE_PASSED_ON;
        std::lock_guard lock(m_mutex);
        libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow();
        // The null target has to be tested first: it means every window, and it would otherwise
        // equal m_pPageStage while that is still null. A target that fits nowhere becomes "other"
        // and so fails the comparison instead of vanishing.
        const std::string strWhere = !pTarget                                 ? "all"
                                     : pTarget == pRoot->GetPrimaryStage()    ? "lobby"
                                     : pTarget == m_pPageStage                ? "table"
                                                                              : "other";
        m_vecSeen.push_back(strWhere + ":" + std::to_string(dbread::Int(dbread::Find(data, "id"))));
        return MESSAGE_PASSED_ON;
    }
    // Swaps the list out under the lock, so each call returns what arrived since the previous one
    // and leaves the recorder empty.
    std::vector<std::string> Take()
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> vec;
        vec.swap(m_vecSeen);
        return vec;
    }
    // Not owned; MakeBackgroundsPopup sets it to the current stage before the popup opens.
    libzarn::IDisplayObject* m_pPageStage = nullptr;

private:
    std::mutex m_mutex;
    std::vector<std::string> m_vecSeen;
};


class SettingsPageBackgroundsTest : public ktvclienttest::CSettingsPopupSuite {
protected:
    void SetUp() override
    {
        CSettingsPopupSuite::SetUp();
        // The base suite's database is replaced after its SetUp and before a popup is made. Both
        // pointers name the same object, and the factory must be given it too, so that code asking
        // the factory sees the same settings and profile as the test.
        m_spBackgroundsDb = std::make_shared<ktvclienttest::CSettingsProfileDatabase>();
        m_spDatabase = m_spBackgroundsDb;
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CDateTimeUtil::SetFixedTime(1'700'000'000);
        m_spRecorder = std::make_shared<CDestinationRecorder>();
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        // Taken off before the base suite tears down and before a new recorder replaces the
        // pointer; otherwise a Restart could leave the old one registered.
        ktvpokertest::CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
        CSettingsPopupSuite::TearDown();
        // The frozen time is process-wide state, so it is reset for the tests that follow.
        CDateTimeUtil::Reset();
    }
    // A fresh popup, database and stage for the next case of a table.
    void Restart()
    {
        TearDown();
        SetUp();
    }
    // The profile: owned, locked and new backgrounds, as the server answers "getplayerprofile".
    void Profile(const char* pszAll, const char* pszLocked, const char* pszNew)
    {
        // The three arguments are JSON lists with their own brackets, placed side by side in one
        // outer list: "[1,2,3]", "[3]" and "[]" become [[1,2,3],[3],[]]. An empty argument would
        // leave a bare comma and break the JSON.
        const std::string str = std::string(R"({"profile":[["ann",501],[["ann",501]],0,14,[)") + pszAll + "," +
                                pszLocked + "," + pszNew + R"(],[[501],[],[],[]],[[],[],[]],[3,0]]})";
        m_spBackgroundsDb->m_profile.Update(ktvpokertest::Json(str.c_str()), "getplayerprofile");
    }
    // Layout 0 is a table and 1 the lobby. The extra texts are spliced in behind existing members,
    // so a non-empty one must begin with a comma. False means that the popup could not be made or
    // opened.
    bool MakeBackgroundsPopup(int nLayout, const std::string& strCreationExtra = "",
                              const std::string& strConfigExtra = "")
    {
        if (!MakePopup(ktvclienttest::PopupDefinitions(
                           R"({"pageType": 5, "pageCreationData": {"pageContainerDefPrefix": "bgDef",
                               "defPrefixDataProvider": "bgp")" +
                               strCreationExtra + "}}",
                           ktvclienttest::BackgroundsPageDefinitions(strConfigExtra)),
                       nLayout))
            return false;
        // Both assignments come before Open, so the page type and the stage are known by the time
        // the page appears.
        m_spPopup->m_vecApplicationTypes = {5};
        m_spRecorder->m_pPageStage = m_upHarness->Stage();
        return Open();
    }
    // Null when the page was not created or is of another class; the last test relies on this.
    Page* BackgroundsPage() const { return dynamic_cast<Page*>(m_spPopup->GetCreatedPage(5)); }
    std::vector<std::string> Listed()
    {
        std::vector<std::string> vec;
        // Writes a new background as its id with an "n", so one comparison covers ids, order and
        // new marks.
        for (const auto& record : BackgroundsPage()->GetBackgroundsList())
            vec.push_back(std::to_string(record.id) + (record.isNew ? "n" : ""));
        return vec;
    }
    int ClickCell(int nRow, int nCell)
    {
        // Cells are 60 wide and the click lands 25 into one: cell 2 is hit at 145.
        const int nResult = ktvclienttest::ClickGridList(*m_upHarness, BackgroundsPage(), LIST, nRow, nCell * 60 + 25);
        // Collect runs before the result is returned, so callers look at the recorder only
        // afterwards.
        ktvpokertest::CBroadcastWitness().Collect();
        return nResult;
    }
    bool Stored(const char* pszKey, CKtvVariant& value) { return m_spDatabase->User().GetValue(pszKey, value); }
    // A row of the list as the list view asks for it.
    std::shared_ptr<libzarn::IDisplayObject> Row(int nRow)
    {
        // The stage stays locked while the provider builds the row; the shared pointer keeps the
        // row alive after the lock is gone.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return BackgroundsPage()->GetProvider()->GetDisplayObject(nRow, nullptr);
    }

    std::shared_ptr<ktvclienttest::CSettingsProfileDatabase> m_spBackgroundsDb;
    std::shared_ptr<CDestinationRecorder> m_spRecorder;
    // Built once per test and not replaced by Restart, unlike the database and the recorder.
    ktvclienttest::CSettingsTextureServices m_textures;
};

// The two check boxes have opposite senses: a tick means every table in the lobby, but only this
// one at a table. Only the ticked table case leaves the background unstored, and it tells the
// table's own stage first and the lobby's second.
TEST_F(SettingsPageBackgroundsTest, ChoiceIsStoredAndAnnouncedByHostAndCheckBox)
{
    struct SCase {
        const char* pszName;
        int nLayout;
        bool bTicked;
        bool bStored;
        std::vector<std::string> vecAnnounced;
    } cases[] = {
        {"lobby, apply to all", 1, true, true, {"all:12"}},
        {"lobby, not to all", 1, false, true, {"lobby:12"}},
        {"table, only this table", 0, true, false, {"table:12", "lobby:12"}},
        {"table, every table", 0, false, true, {"all:12"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        Profile("[10,11,12]", "[]", "[]");
        ASSERT_TRUE(MakeBackgroundsPopup(c.nLayout));
        const char* pszCheck = c.nLayout == 0 ? CHECK_ONLY : CHECK_ALL;
        EXPECT_TRUE(m_upHarness->Find(pszCheck)->GetVisible());
        EXPECT_FALSE(m_upHarness->Find(c.nLayout == 0 ? CHECK_ALL : CHECK_ONLY)->GetVisible());
        m_upHarness->Find(pszCheck)->SetSelectedState(c.bTicked);
        // Drops what opening the popup and setting the box may have announced, so only the click
        // is compared.
        m_spRecorder->Take();
        ASSERT_EQ(ClickCell(0, 2), 0);
        CKtvVariant value;
        EXPECT_EQ(Stored(Page::BACKGROUND_KEY, value), c.bStored);
        if (c.bStored) {
            EXPECT_EQ(value.GetType(), CKtvVariant::Type::INT);
            EXPECT_EQ(dbread::Int(&value), 12);
        }
        // The time of the change is stored in all four cases, even where the background itself is
        // not.
        ASSERT_TRUE(Stored(Page::BACKGROUND_CHANGED_AT_KEY, value));
        EXPECT_EQ(dbread::UInt64(&value), 1'700'000'000u);
        EXPECT_EQ(m_spRecorder->Take(), c.vecAnnounced);
        Restart();
    }
}

TEST_F(SettingsPageBackgroundsTest, ListsOwnedUnlockedBackgroundsWithTheirNewLabels)
{
    // Of the seven owned ids, 3 and 6 are locked and drop out, leaving 1, 2, 4, 5 and 7 in profile
    // order. Five images fill exactly one row, so the count is 2 with the filler.
    Profile("[1,2,3,4,5,6,7]", "[3,6]", "[2,7]");
    ASSERT_TRUE(MakeBackgroundsPopup(1));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"1", "2n", "4", "5", "7n"}));
    // Five a row and the filler row.
    Provider* pProvider = BackgroundsPage()->GetProvider();
    EXPECT_EQ(pProvider->GetImagesPerRow(), 5);
    EXPECT_EQ(pProvider->GetCount(), 2);
    EXPECT_EQ(pProvider->GetItemViewType(0), Provider::VIEW_TYPE_ITEM);
    EXPECT_EQ(pProvider->GetItemViewType(1), Provider::VIEW_TYPE_FILLER);
    const auto spRow = Row(0);
    ASSERT_TRUE(spRow);
    // Looks at the third child of a cell, its new label. Cells 0, 1 and 4 hold ids 1, 2 and 7, of
    // which the last two are new.
    const auto label = [&spRow](int nCell) { return spRow->GetChildAt(nCell)->GetChildAt(2)->GetVisible(); };
    EXPECT_FALSE(label(0));
    EXPECT_TRUE(label(1));
    EXPECT_TRUE(label(4));
    // A click on the filler row chooses nothing.
    ClickCell(1, 0);
    CKtvVariant value;
    // This key is the one to check, because a choice for a single table stores the time but no
    // background.
    EXPECT_FALSE(Stored(Page::BACKGROUND_CHANGED_AT_KEY, value));
}

// The second inner list is the filter. [5, 1, 9] yields 1 and 5: the order stays that of the
// profile, and 9 is not added because the player does not own it. An empty or missing second list
// sets no limit, while the locked 3 is left out in every case.
TEST_F(SettingsPageBackgroundsTest, AvailableBackgroundsLimitTheListOnlyWhenGiven)
{
    struct SCase {
        const char* pszAvailable;
        std::vector<std::string> vecListed;
    } cases[] = {
        {R"(, "availableBackgrounds": [[1], [5, 1, 9]])", {"1", "5"}},
        {R"(, "availableBackgrounds": [[1], []])", {"1", "2", "5"}},
        {R"(, "availableBackgrounds": [[1]])", {"1", "2", "5"}},
        {"", {"1", "2", "5"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszAvailable);
        Profile("[1,2,3,5]", "[3]", "[]");
        ASSERT_TRUE(MakeBackgroundsPopup(1, c.pszAvailable));
        EXPECT_EQ(Listed(), c.vecListed);
        Restart();
    }
}

TEST_F(SettingsPageBackgroundsTest, CurrentBackgroundIsFramedAndThumbnailsAreReleasedOnHide)
{
    Profile("[1,2,3]", "[]", "[]");
    // Stored before the popup is made, so the page finds 2 as the current background; that is cell
    // 1 of the row.
    m_spDatabase->User().SetValue(Page::BACKGROUND_KEY, CKtvVariant(2));
    ASSERT_TRUE(MakeBackgroundsPopup(1));
    const auto spRow = Row(0);
    ASSERT_TRUE(spRow);
    // A colour of another kind keeps the default.
    EXPECT_EQ(spRow->GetChildAt(1)->GetChildAt(0)->GetColor().m_uARGB, Provider::FRAME_SELECTED);
    EXPECT_EQ(spRow->GetChildAt(0)->GetChildAt(0)->GetColor().m_uARGB, 0xFF101010u);
    // Three backgrounds leave the fourth of the five cells without an image, and it must be
    // hidden.
    EXPECT_FALSE(spRow->GetChildAt(3)->GetVisible());
    ASSERT_FALSE(m_textures.UserRequests().empty());
    // All thumbnails requested during one opening share one positive subscriber id, so closing can
    // release them with a single call.
    const int64_t llFirst = m_textures.UserRequests().front().llSubscriber;
    EXPECT_GT(llFirst, 0);
    EXPECT_EQ(m_textures.UserRequests().front().strTexture, "tableBkgThumb1");
    EXPECT_EQ(m_textures.UserRequests().front().strFile, "cache:app:/assets/common/backgrounds/bkgThumb-1.jpg");
    for (const auto& request : m_textures.UserRequests())
        EXPECT_EQ(request.llSubscriber, llFirst);

    Close();
    EXPECT_EQ(m_textures.ReleasedSubscribers(), std::vector<int64_t>{llFirst});
    ASSERT_TRUE(Open());
    // Building the row again makes the page ask for textures, now under a higher subscriber id
    // than the released one.
    Row(0);
    EXPECT_GT(m_textures.UserRequests().back().llSubscriber, llFirst);
}

// The path is a printf format that receives one integer. A %s or a second conversion would read an
// argument of the wrong kind or one that was not passed, %n would write to memory, and without a
// conversion all ids would share a file. Flags and width as in %05u are accepted, but a bare
// "%d.png" is refused although it has one conversion.
TEST_F(SettingsPageBackgroundsTest, ThumbnailPathNeedsExactlyOneIntegerConversion)
{
    struct SCase {
        const char* pszPath;
        bool bTaken;
    } cases[] = {
        {"cache:app:/assets/other/thumb-%d.png", true},  {"cache:app:/assets/other/thumb-%05u.png", true},
        {"cache:app:/assets/other/thumb-%s.png", false}, {"cache:app:/assets/other/thumb-%d-%d.png", false},
        {"cache:app:/assets/other/thumb.png", false},     {"cache:app:/assets/other/%n-%d.png", false},
        {"%d.png", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszPath);
        Profile("[4]", "[]", "[]");
        ASSERT_TRUE(MakeBackgroundsPopup(1, "", std::string(R"(, "assetsFileLoadingPath": ")") + c.pszPath + "\""));
        const std::string strPath = BackgroundsPage()->GetProvider()->GetThumbnailPathFormat().c_str();
        EXPECT_EQ(strPath == c.pszPath, c.bTaken);
        // A refused path is replaced by the default, not left empty.
        if (!c.bTaken) {
            EXPECT_EQ(strPath, Provider::DEFAULT_THUMB_PATH);
        }
        Restart();
    }
}

TEST_F(SettingsPageBackgroundsTest, PageWithoutProviderPrefixIsNotAdded)
{
    EXPECT_TRUE(MakePopup(ktvclienttest::PopupDefinitions(
        R"({"pageType": 5, "pageCreationData": {"pageContainerDefPrefix": "bgDef"}})", ktvclienttest::BackgroundsPageDefinitions())));
    m_spPopup->m_vecApplicationTypes = {5};
    // The result is not checked, since the popup's only page is expected to be missing; making the
    // popup itself must still succeed.
    Open();
    EXPECT_EQ(BackgroundsPage(), nullptr);
}

} // namespace

} // namespace backgroundspagetest
