// The table's emote popup with its group list, pages and emote grid on the headless framework, against a chat
// service whose allowance, mute and emotes the test sets: the counter and the cover at the limit, mute and unmute,
// the page chosen at each opening, the group names, the grid's rows and slots, and what a click on the grid sends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopup.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopupGroupsListDataProvider.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopupItemsListDataProvider.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopupPage.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/table/emote/support/CFakeChatPopupService.h"
#include "pokerlib/tests/table/emote/support/ChatPopupLayouts.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace chatpopuptest {

using namespace ktvpokerlib;
using ktvpokertest::CFakeChatPopupService;
using ktvpokertest::CViewHarnessModule;
using Popup = CKtvPokerTableChatPopup;
using Items = CKtvPokerTableChatPopupItemsListDataProvider;
using ktvpokertest::ChatPopupTree;
using ktvpokertest::ChatPopupDefinitions;

// Drives the popup through the messages its controls and its service would post, then reads back
// what is visible, which page is chosen and which calls the service received. A test fills the
// fake service first, then calls Make to build the layout and bind a popup, then Open, since a
// popup without groups refuses to bind. Post pumps the harness after each message, so effects can
// be checked at once, while page slides and list layout also need frames to be presented. The
// constant is the id prefix of the popup's objects.
constexpr const char* C = "chat";

class ChatPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        IKtvPokerTable::CPokerTableParameters params;
        params.m_strInstance = "cg000042";
        params.m_uTableId = 77;
        params.m_strTableJid = "table77@games";
        params.m_nCashGameId = 5;
        m_table.m_eTableType = POKER_TABLE_TYPE_CASH;
        m_table.Initialize(nullptr, &params);
    }
    // The counter test fixes the clock; resetting it after each test keeps that time from reaching
    // the next one.
    void TearDown() override { CDateTimeUtil::Reset(); }

    // Can be called again within a test and replaces both harness and popup. False means the
    // harness did not come up, the layout could not be built or the popup refused to bind; the
    // refusal test relies on the last.
    bool Make(const char* pszConfigId = "cfg", const std::string& strDefinitions = ChatPopupDefinitions())
    {
        // The old popup goes before the harness that holds the objects it is bound to.
        m_spPopup.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        if (!m_upHarness->IsUp() || !m_upHarness->Build(ChatPopupTree(pszConfigId)))
            return false;
        // Kept in a member because Bind receives a pointer to it.
        m_definitions = CViewHarnessModule::Definitions(strDefinitions);
        m_spPopup = std::make_shared<Popup>(&m_table);
        return m_upHarness->Bind(m_spPopup, C, &m_definitions);
    }
    void Open()
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_spPopup->Show(true));
        m_upHarness->Pump();
    }
    void Close()
    {
        m_spPopup->Show(false);
        m_upHarness->Pump();
    }
    // An empty suffix finds the popup's own root object. The raw pointer is good only as long as
    // the harness keeps the object in its tree.
    libzarn::IDisplayObject* Obj(const std::string& strSuffix) const { return m_upHarness->Find(C + strSuffix).get(); }
    bool Visible(const std::string& strSuffix) const { return Obj(strSuffix)->GetVisible(); }
    std::string Text(const std::string& strSuffix) const
    {
        auto* pText = static_cast<libzarn::ITextField*>(Obj(strSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pText ? pText->GetText().c_str() : "<none>";
    }
    // An empty suffix posts with an empty id, not to the popup's root object; the service's
    // notices are sent this way.
    void Post(const std::string& strSuffix, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        m_upHarness->Post(strSuffix.empty() ? "" : C + strSuffix, nId, payload);
        m_upHarness->Pump();
    }
    static CKtvVariant InstancePayload(const char* pszInstance)
    {
        CKtvVariant payload;
        payload.AddToMap("instance", CKtvVariant(TKtvString<char>(pszInstance)));
        return payload;
    }
    // Frames until the page switch's slide to the page completes (bounded), its completion handed to the popup.
    void SettlePageSwitch(int nPage)
    {
        // The bound of 600 frames lets a slide that never completes end in a failed expectation of
        // the caller instead of an endless loop.
        for (int i = 0; i < 600 && m_spPopup->GetSelectedPageIndex() != nPage; ++i) {
            ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
            m_upHarness->Pump();
        }
    }
    // Asks the page switch itself, whereas the popup's GetSelectedPageIndex gives the popup's
    // view; the first opening checks both.
    int SelectedPage() const { return dynamic_cast<libzarn::CPageSwitch*>(Obj("PageSwitch"))->GetSelectedPageIndex(); }
    CKtvPokerTableChatPopupPage* ShownPage() const
    {
        return dynamic_cast<CKtvPokerTableChatPopupPage*>(m_spPopup->GetPage(m_spPopup->GetSelectedPageIndex()));
    }
    // The payloads of the hidden messages posted so far, in the order the harness returns them;
    // their number tells how often the popup has announced its closing.
    std::vector<CKtvVariant> Hidden() const
    {
        std::vector<CKtvVariant> out;
        for (const auto& posted : m_upHarness->Posted(Popup::ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_HIDDEN))
            out.push_back(posted.payload);
        return out;
    }
    // A completed click on the shown page's grid at the stage's x, as the list reports it.
    void ClickGrid(int nRow, int nStageX)
    {
        // A frame is presented first so that the list is laid out before a row is selected.
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        CKtvPokerTableChatPopupPage* pPage = ShownPage();
        ASSERT_NE(pPage, nullptr);
        auto* pList = dynamic_cast<libzarn::CListView*>(m_upHarness->Find("cpPageListView").get());
        ASSERT_NE(pList, nullptr);
        {
            CKtvStageLock lock(m_upHarness->Stage());
            // No pointer is involved here, so the selection a real click would make is set by
            // hand, and the click message follows below. The lock ends with this scope, before the
            // next frame is presented.
            pList->SetSelectedItem(nRow);
        }
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        CKtvVariant click;
        click.AddToMap("selection", CKtvVariant(nRow));
        click.AddToMap("x", CKtvVariant(nStageX));
        m_upHarness->Post("cpPageListView", libzarn::ZRM_ITEM_SELECTED_CLICKED, click);
        m_upHarness->Pump();
    }
    // The stage x of a slot's centre on the first shown row of the grid.
    int SlotX(int nSlot) const
    {
        // An EXPECT, because ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        libzarn::TRect<int> rc;
        auto spList = m_upHarness->Find("cpPageListView");
        CKtvStageLock lock(m_upHarness->Stage());
        spList->GetBounds(m_upHarness->Stage(), rc);
        // Slots repeat every 60 pixels with their centre 25 in, so slot 2 is at left + 145.
        return rc.left + nSlot * 60 + 25;
    }

    // Table and service are declared before the popup and so destroyed after it.
    ktvpokertest::CFakeTableModule m_table{"table"};
    CFakeChatPopupService m_service;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<Popup> m_spPopup;
};

TEST_F(ChatPopupTest, TheCounterAndTheCoverFollowTheAllowance)
{
    CDateTimeUtil::SetFixedTime(1'000'000);
    // A count at or over the maximum is treated alike: 4 of 3 gives the cover and no counter, just
    // as 3 of 3 does. Only the configuration with the countdown keeps the counter visible at the
    // limit, where its text becomes the time left.
    struct SCase {
        const char* pszName;
        const char* pszConfig;
        int nRequested;
        int nMax;
        bool bCounter;
        bool bCover;
        const char* pszText; // null: the countdown to the next request
    } const aCases[] = {
        {"one of three", "cfg", 1, 3, true, false, "1/3"},
        {"none used", "cfg", 0, 3, true, false, "0/3"},
        {"at the limit", "cfg", 3, 3, false, true, ""},
        {"a maximum lowered under the count", "cfg", 4, 3, false, true, ""},
        {"at the limit with the countdown", "cfgTime", 3, 3, true, true, nullptr},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The fake service lives through all cases, so the previous group is removed before the
        // next is added.
        m_service.m_vecGroups.clear();
        m_service.AddGroup(2, "All", "", {}, {1, 2});
        m_service.m_nRequested = c.nRequested;
        m_service.m_nMax = c.nMax;
        // 65 after the fixed time, so the countdown has something left to show.
        m_service.m_uNextTime = 1'000'065;
        ASSERT_TRUE(Make(c.pszConfig));
        Open();
        EXPECT_EQ(Visible("ContainerAvailableRequestsIndicator"), c.bCounter);
        EXPECT_EQ(Visible("CoverItemsNoAccess"), c.bCover);
        if (c.pszText) {
            EXPECT_EQ(Text("TextAvailableRequests"), c.pszText);
            EXPECT_EQ(Obj("TextAvailableRequests")->GetTimerSetValue(), 0);
        } else {
            EXPECT_EQ(Text("TextAvailableRequests"), CDateTimeUtil::FormatTimeLeftTo(1'000'065, false).c_str());
            // The countdown runs on a timer of the text object itself; in the other cases that
            // timer has to be 0.
            EXPECT_EQ(Obj("TextAvailableRequests")->GetTimerSetValue(), Popup::NEXT_REQUEST_TIMER_MS);
            // The window frees a request: the counter comes back and the countdown stops.
            m_service.m_nRequested = 2;
            Post("", IKtvPokerTableChatService::ZRM_KTVPOKERLIB_TABLE_CHAT_AVAILABLE_EMOTIONS_CHANGED,
                 InstancePayload("cg000042"));
            EXPECT_EQ(Text("TextAvailableRequests"), "2/3");
            EXPECT_EQ(Obj("TextAvailableRequests")->GetTimerSetValue(), 0);
            EXPECT_FALSE(Visible("CoverItemsNoAccess"));
        }
        m_spPopup.reset();
        m_upHarness.reset();
    }
}

TEST_F(ChatPopupTest, AnotherTablesNoticesChangeNothing)
{
    m_service.AddGroup(2, "All", "", {}, {1});
    m_service.m_nRequested = 1;
    ASSERT_TRUE(Make());
    Open();
    // The service's state has really changed by now. If the popup took the other table's notices
    // for its own, it would read 3 of 3 and the mute and show both.
    m_service.m_nRequested = 3;
    m_service.m_mapMuted["cg000042"] = true;
    for (int nId : {IKtvPokerTableChatService::ZRM_KTVPOKERLIB_TABLE_CHAT_MUTE_CHANGED,
                    IKtvPokerTableChatService::ZRM_KTVPOKERLIB_TABLE_CHAT_AVAILABLE_EMOTIONS_CHANGED})
        Post("", nId, InstancePayload("cg000099"));
    EXPECT_EQ(Text("TextAvailableRequests"), "1/3");
    EXPECT_TRUE(Visible("ButtonMute"));
    // The same state, announced for the popup's own instance, now takes effect.
    Post("", IKtvPokerTableChatService::ZRM_KTVPOKERLIB_TABLE_CHAT_MUTE_CHANGED, InstancePayload("cg000042"));
    EXPECT_FALSE(Visible("ButtonMute"));
    EXPECT_TRUE(Visible("ButtonUnmute"));
    EXPECT_TRUE(Visible("CoverItemsNoAccess"));
}

TEST_F(ChatPopupTest, MuteAndUnmuteCloseThePopupAndTheNextOpeningOffersTheOther)
{
    m_service.AddGroup(2, "All", "", {}, {1});
    ASSERT_TRUE(Make());
    Open();
    EXPECT_TRUE(Visible("ButtonMute"));
    EXPECT_FALSE(Visible("ButtonUnmute"));
    Post("ButtonMute", libzarn::ZRM_LCLICK_END);
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_FALSE(Visible(""));
    EXPECT_EQ(m_service.m_vecMuteChanges, std::vector<bool>{true});
    ASSERT_EQ(Hidden().size(), 1u);
    // The popup was closed by muting and not by sending, so the flag is false.
    EXPECT_FALSE(dbread::Bool(dbread::Find(Hidden()[0], "emotion"), true));
    // The same popup is shown again without a new Make, so the buttons must be chosen at each
    // opening.
    Open();
    EXPECT_FALSE(Visible("ButtonMute"));
    EXPECT_TRUE(Visible("ButtonUnmute"));
    Post("ButtonUnmute", libzarn::ZRM_LCLICK_END);
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_EQ(m_service.m_vecMuteChanges, (std::vector<bool>{true, false}));
}

TEST_F(ChatPopupTest, TheFirstOpeningShowsTheFirstGroupWithEmotesAndLaterOnesTheLastSeen)
{
    // Pages go by position in the list and not by group id: the empty group 1 is page 0 and is
    // passed over, group 2 is page 1 and group 10 is page 2.
    m_service.AddGroup(1, "Recent", "", {}, {});
    m_service.AddGroup(2, "All", "table.chat.group.all", {}, {1, 2});
    m_service.AddGroup(10, "Classic", "", {3}, {4});
    ASSERT_TRUE(Make());
    Open();
    EXPECT_EQ(SelectedPage(), 1);
    EXPECT_EQ(m_spPopup->GetSelectedPageIndex(), 1);
    CKtvVariant pick;
    pick.AddToMap("selection", CKtvVariant(2));
    Post("ListGroups", libzarn::ZRM_ITEM_SELECTED_CLICKED, pick);
    // The popup's index follows only once the slide has completed and its message is pumped.
    SettlePageSwitch(2);
    EXPECT_EQ(m_spPopup->GetSelectedPageIndex(), 2);
    Close();
    Open();
    // The wait allows for a slide at reopening; page 2 comes from the earlier choice, as nothing
    // is picked this time.
    SettlePageSwitch(2);
    EXPECT_EQ(m_spPopup->GetSelectedPageIndex(), 2);
    // The names: a group without a language id shows its name; the shown group's name has the selected colour.
    auto* pList = dynamic_cast<libzarn::CListView*>(Obj("ListGroups"));
    ASSERT_NE(pList, nullptr);
    auto spProvider = std::dynamic_pointer_cast<CKtvPokerTableChatPopupGroupsListDataProvider>(pList->GetDataProvider());
    ASSERT_NE(spProvider, nullptr);
    for (int i = 0; i < 3; ++i) {
        CKtvStageLock lock(m_upHarness->Stage());
        // Rows are requested straight from the provider, with no old row to reuse.
        auto spRow = spProvider->GetDisplayObject(i, nullptr);
        ASSERT_NE(spRow, nullptr);
        auto spText = spRow->GetChildAt(0);
        auto* pText = static_cast<libzarn::ITextField*>(spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        if (i == 1)
            EXPECT_EQ(pText->GetTextLangId(), "table.chat.group.all");
        else
            EXPECT_EQ(pText->GetText(), i == 0 ? "Recent" : "Classic");
        // Row 2 is the page shown since the reopening, so it alone has the selected colour.
        EXPECT_EQ(spText->GetColor().m_uARGB, i == 2 ? spProvider->GetSelectedColor() : spProvider->GetNormalColor());
    }
}

TEST_F(ChatPopupTest, ATableWithoutGroupsOrWithoutItsConfigurationGetsNoPopup)
{
    ASSERT_FALSE(Make()) << "no groups";
    // With a group present, the next two refusals can only come from the configuration. The last
    // call succeeds with the same service and the default arguments.
    m_service.AddGroup(2, "All", "", {}, {1});
    EXPECT_FALSE(Make("missingConfig"));
    EXPECT_FALSE(Make("cfg", R"({"cfg": {"pageConfig": {}}})")) << "no groups list configuration";
    EXPECT_TRUE(Make());
}

TEST_F(ChatPopupTest, TheGridLaysOutAnimationsThenPicturesWithAnEmptyRowPastTheLimit)
{
    // Kinds are 0 for a row of animations, 1 for pictures and 2 for the empty row at the end.
    // Seven pictures at three a row make rows of 3, 3 and 1. The limit cuts nothing off: three
    // rows with a limit of two all stay and an empty fourth is added, along with a third view
    // type, while two rows at a limit of two add neither. A limit of zero or less is exceeded by a
    // single row.
    struct SCase {
        const char* pszName;
        std::vector<int32_t> vecAnimations;
        std::vector<int32_t> vecPictures;
        // The first pair applies to animations, the second to pictures. Both numbers of a pair are
        // equal in all cases here, so these cases do not tell them apart. Zero a row gives no
        // rows. Nine a row puts seven pictures into one row, of which the five slots show only 1
        // to 5.
        const char* pszPerRow;
        int nMaxRows;
        std::vector<int> vecKinds;
        int nViewTypes;
        // Per row, the visible slots' asset ids.
        std::vector<std::vector<int32_t>> vecShown;
    } const aCases[] = {
        {"seven pictures three a row", {}, {1, 2, 3, 4, 5, 6, 7}, "[[3, 3], [3, 3]]", 65535, {1, 1, 1}, 2,
         {{1, 2, 3}, {4, 5, 6}, {7}}},
        {"four animations two a row, five pictures three a row", {11, 12, 13, 14}, {1, 2, 3, 4, 5},
         "[[2, 2], [3, 3]]", 65535, {0, 0, 1, 1}, 2, {{11, 12}, {13, 14}, {1, 2, 3}, {4, 5}}},
        {"three rows past a limit of two", {}, {1, 2, 3, 4, 5, 6, 7}, "[[3, 3], [3, 3]]", 2, {1, 1, 1, 2}, 3,
         {{1, 2, 3}, {4, 5, 6}, {7}, {}}},
        {"two rows at a limit of two", {}, {1, 2, 3, 4, 5, 6}, "[[3, 3], [3, 3]]", 2, {1, 1}, 2, {{1, 2, 3}, {4, 5, 6}}},
        {"no emotes per row configured", {11}, {1}, "[[0, 0], [0, 0]]", 65535, {}, 2, {}},
        {"a limit of zero", {}, {1}, "[[5, 5], [5, 5]]", 0, {1, 2}, 3, {{1}, {}}},
        {"a negative limit", {}, {1}, "[[5, 5], [5, 5]]", -4, {1, 2}, 3, {{1}, {}}},
        {"more per row than a row has slots", {}, {1, 2, 3, 4, 5, 6, 7}, "[[9, 9], [9, 9]]", 65535, {1}, 2,
         {{1, 2, 3, 4, 5}}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_service.m_vecGroups.clear();
        m_service.AddGroup(2, "All", "", c.vecAnimations, c.vecPictures);
        ASSERT_TRUE(Make("cfg", ChatPopupDefinitions(c.pszPerRow, c.nMaxRows)));
        Open();
        CKtvPokerTableChatPopupPage* pPage = ShownPage();
        ASSERT_NE(pPage, nullptr);
        Items& items = *pPage->GetItemsProvider();
        // Held to the end of the case, since the provider creates display objects while the rows
        // are read.
        CKtvStageLock lock(m_upHarness->Stage());
        ASSERT_EQ(items.GetCount(), static_cast<int>(c.vecKinds.size()));
        EXPECT_EQ(items.GetViewTypeCount(), c.nViewTypes);
        for (int r = 0; r < items.GetCount(); ++r) {
            EXPECT_EQ(items.GetItemViewType(r), c.vecKinds[static_cast<size_t>(r)]) << "row " << r;
            auto spRow = items.GetDisplayObject(r, nullptr);
            ASSERT_NE(spRow, nullptr);
            std::vector<int32_t> vecShown;
            // A slot counts only if it is visible and carries an asset id other than 0, so the
            // unused slots of a short row and those of the empty row drop out.
            for (int j = 0; j < spRow->GetChildrenCount(); ++j)
                if (spRow->GetChildAt(j)->GetVisible() && CKtvPokerTableChatPopupPage::TaggedAssetId(*spRow->GetChildAt(j)))
                    vecShown.push_back(CKtvPokerTableChatPopupPage::TaggedAssetId(*spRow->GetChildAt(j)));
            EXPECT_EQ(vecShown, c.vecShown[static_cast<size_t>(r)]) << "row " << r;
        }
        // An index just past the end or below zero yields null.
        EXPECT_EQ(items.GetDisplayObject(items.GetCount(), nullptr), nullptr);
        EXPECT_EQ(items.GetDisplayObject(-1, nullptr), nullptr);
    }
}

TEST_F(ChatPopupTest, AClickOnAnEmoteSendsItAndClosesThePopupAndAMissSendsNothing)
{
    m_service.AddGroup(2, "All", "", {}, {1, 2, 3, 4, 5, 6, 7});
    ASSERT_TRUE(Make("cfg", ChatPopupDefinitions("[[3, 3], [3, 3]]")));
    Open();
    // Between two slots, on the third row's hidden slots and left of the row: nothing is sent.
    ClickGrid(0, SlotX(0) + 30);
    // Row 2 holds emote 7 in slot 0 only, so slot 1 is hidden there. The click before it lands at
    // left + 55, between slot 0 and slot 1, and the one after it at left - 15.
    ClickGrid(2, SlotX(1));
    ClickGrid(0, SlotX(0) - 40);
    EXPECT_TRUE(m_service.m_vecRequests.empty());
    EXPECT_TRUE(m_spPopup->GetVisible());
    // Row 1, slot 2 at three a row is position 1 * 3 + 2 = 5 counted from zero, which is emote 6.
    ClickGrid(1, SlotX(2));
    ASSERT_EQ(m_service.m_vecRequests.size(), 1u);
    EXPECT_EQ(m_service.m_vecRequests[0].nAssetId, 6);
    EXPECT_EQ(m_service.m_vecRequests[0].uTableId, 77u);
    EXPECT_EQ(m_service.m_vecRequests[0].strInstance, "cg000042");
    EXPECT_EQ(m_service.m_vecRequests[0].strJid, "table77@games");
    EXPECT_FALSE(m_spPopup->GetVisible());
    ASSERT_EQ(Hidden().size(), 1u);
    EXPECT_TRUE(dbread::Bool(dbread::Find(Hidden()[0], "emotion")));
}

TEST_F(ChatPopupTest, SendingLiftsTheMuteOnlyForARequestThatIsMade)
{
    // At the limit the service is not asked at all and the mute stays. When the service refuses,
    // it has been asked once, and the table must be muted again afterwards with the popup still
    // open.
    struct SCase {
        const char* pszName;
        int nRequested;
        bool bAccept;
        size_t nRequests;
        bool bMutedAfter;
        bool bOpenAfter;
    } const aCases[] = {
        {"sent while muted", 0, true, 1, false, false},
        {"at the limit", 3, true, 0, true, true},
        {"refused by the service", 1, false, 1, true, true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_service.m_vecGroups.clear();
        m_service.m_vecRequests.clear();
        m_service.AddGroup(2, "All", "", {}, {1, 2});
        m_service.m_mapMuted["cg000042"] = true;
        m_service.m_nRequested = c.nRequested;
        m_service.m_bAccept = c.bAccept;
        ASSERT_TRUE(Make());
        Open();
        ClickGrid(0, SlotX(1));
        // An ASSERT, because the next check reads the first request.
        ASSERT_EQ(m_service.m_vecRequests.size(), c.nRequests);
        if (c.nRequests) {
            // The fake notes the mute at the moment of the request, so this proves the order: the
            // mute is lifted first, then the request goes out.
            EXPECT_FALSE(m_service.m_vecRequests[0].bMutedWhenAsked) << "the request goes out unmuted";
        }
        EXPECT_EQ(m_service.m_mapMuted["cg000042"], c.bMutedAfter);
        EXPECT_EQ(m_spPopup->GetVisible(), c.bOpenAfter);
        m_spPopup.reset();
        m_upHarness.reset();
    }
}

TEST_F(ChatPopupTest, TheRecentPageIsRebuiltFromItsOwnCopiesWhenTheServiceReplacesItsList)
{
    // Tells the fake service which of its groups is the recent one.
    m_service.m_nRecentId = 1;
    m_service.AddGroup(1, "Recent", "", {}, {4, 5});
    ASSERT_TRUE(Make());
    Open();
    ASSERT_NE(ShownPage(), nullptr);
    // The service moves the sent emote to the front: the records it handed out before are freed.
    m_service.ReplaceEmotes(1, {}, {7, 4, 5});
    // This notice carries no instance, unlike those for the mute and the allowance.
    Post("", IKtvPokerTableChatService::ZRM_KTVPOKERLIB_TABLE_CHAT_RECENT_GROUP_UPDATED);
    CKtvPokerTableChatPopupPage* pPage = ShownPage();
    ASSERT_EQ(pPage->GetEmotes().size(), 3u) << "rebuilt, not appended";
    // Index 1 counts the pictures, the kind to which all three emotes belong.
    EXPECT_EQ(pPage->GetCountsPerKind()[1], 3);
    EXPECT_EQ(pPage->GetEmotes()[0].nId, 7);
    EXPECT_EQ(pPage->GetEmotes()[0].strResourceId, "emote7");
    // The service's list is emptied without a notice. The page still shows its three copies, so a
    // click on the first slot must send 7.
    m_service.ReplaceEmotes(1, {}, {});
    ClickGrid(0, SlotX(0));
    ASSERT_EQ(m_service.m_vecRequests.size(), 1u);
    EXPECT_EQ(m_service.m_vecRequests[0].nAssetId, 7);
}

} // namespace chatpopuptest

namespace chatpopuptest {

TEST_F(ChatPopupTest, APopupReleasedWhileShownLeavesItsListAndPageSwitchWithoutIt)
{
    m_service.AddGroup(2, "All", "", {}, {1, 2, 3});
    ASSERT_TRUE(Make());
    Open();
    // Only the popup is released; the harness with the list and the page switch lives on and keeps
    // being drawn.
    m_spPopup.reset();
    // The stage lays out and draws its list and page switch again: they ask the popup's provider and adapter no more.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    auto* pList = dynamic_cast<libzarn::CListView*>(Obj("ListGroups"));
    ASSERT_NE(pList, nullptr);
    // Both links have to be cleared when the popup goes, as the controls outlive it.
    EXPECT_EQ(pList->GetDataProvider(), nullptr);
    EXPECT_EQ(dynamic_cast<libzarn::CPageSwitch*>(Obj("PageSwitch"))->GetPageSwitchAdapter(), nullptr);
}

} // namespace chatpopuptest

namespace chatpopuptest {

TEST_F(ChatPopupTest, AnOrientationChangeKeepsThePageShownAndItsEmotes)
{
    m_service.AddGroup(1, "Recent", "", {}, {});
    m_service.AddGroup(2, "All", "", {}, {1, 2, 3});
    ASSERT_TRUE(Make());
    Open();
    ASSERT_EQ(m_spPopup->GetSelectedPageIndex(), 1);
    CKtvPokerTableChatPopupPage* pPage = ShownPage();
    ASSERT_NE(pPage, nullptr);
    {
        // Both orientation calls are made directly and under one stage lock, which is released
        // before the messages are pumped.
        CKtvStageLock lock(m_upHarness->Stage());
        m_spPopup->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
        // Between the two calls the popup's root is hidden, while the page object itself remains
        // visible.
        EXPECT_FALSE(Visible(""));
        EXPECT_TRUE(pPage->GetVisible()) << "the page switch let its page go without hiding it";
        m_spPopup->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    }
    m_upHarness->Pump();
    SettlePageSwitch(1);
    EXPECT_TRUE(Visible(""));
    EXPECT_EQ(m_spPopup->GetSelectedPageIndex(), 1);
    // The same page object is shown again, which is why its three emotes are still there.
    EXPECT_EQ(ShownPage(), pPage);
    EXPECT_EQ(pPage->GetEmotes().size(), 3u);
    // The adapter has to be attached once more after the change.
    EXPECT_NE(dynamic_cast<libzarn::CPageSwitch*>(Obj("PageSwitch"))->GetPageSwitchAdapter(), nullptr);
}

} // namespace chatpopuptest
