// The profile's pager page on a harness stage with the real pager strip and page switch, its sub-pages the real
// hand-history page: which entries become pages, creation refusals, the strip's texts, the pages the switch asks
// for, the strip and switch messages, hiding and showing again, and the disconnection.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/history/CLobbyHistoryViewPageBase.h"
#include "client/lobby/playerProfile/history/CLobbyPlayerProfileHistoryView.h"
#include "client/tests/lobby/support/CAppFrameworkSuite.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

using View = CLobbyPlayerProfileHistoryView;

// An empty group that serves as the parent into which the view is bound.
constexpr const char* HOST_TREE = R"({"type": "group", "id": "profileHost", "width": 320, "height": 240})";

// Six entries of which three become pages: positions 0, 4 and 5. Position 1 has another kind, 2 is
// no map and 3 names no kind. The last one has the right kind but empty creation data, so it is
// counted as a page and refused only when its page is to be made.
constexpr const char* DEFAULT_PAGES = R"([
    {"pageType": 1, "menuTitleLangId": "Hands", "menuIconId": "iconHands", "menuHighlightColor": 4278255360,
     "pageCreationData": {"pageContainerDefPrefix": "hhPage"}, "pageShowData": {"n": 0}, "settingsStoreValue": "h"},
    {"pageType": 2, "menuTitleLangId": "Other kind"},
    "not a map",
    {"menuTitleLangId": "No kind"},
    {"pageType": 1, "menuDynamicTitleLangId": "Dynamic", "pageCreationData": {"pageContainerDefPrefix": "hhPage"},
     "pageShowData": {"n": 1}},
    {"pageType": 1, "menuTitleLangId": "Broken", "pageCreationData": {}}])";

// The view finds its parts by composed names: the prefix "phv" plus "Landscape" gives the
// container, and the provider suffix "phvTabs" leads to its configuration and item. The prefix
// "hhPage" in the page entries leads to the sub-page's tree in the same way. Renaming a section
// here therefore means changing the prefix that refers to it too.
std::string Definitions(const std::string& strPages)
{
    // The page change time of 100 is tied to Settle, whose single step of 1000 has to exceed it.
    return R"({
  "phvLandscape": {"type": "group", "id": "phv", "width": 320, "height": 240, "children": [
    {"type": "pagerstrip", "id": "phvPagerStrip", "width": 320, "height": 40},
    {"type": "pageswitch", "id": "phvPageSwitch", "y": 40, "width": 320, "height": 200, "pageChangeTime": 100}]},
  "phvTabsDataProviderConfig": {"childrenPatterns": {"landscape": {"text": "0"}}},
  "phvTabsDataProviderItemLandscape": {"type": "group", "width": 80, "height": 40,
    "children": [{"type": "text", "width": 80, "height": 40}]},
  "hhPageLandscape": {"type": "group", "id": "hhPage", "width": 320, "height": 200, "children": [
    {"type": "group", "id": "hhPageTabButtonsHeader", "width": 320, "height": 40},
    {"type": "group", "id": "hhPageTabViewContainer", "y": 40, "width": 320, "height": 160}]},
  "phvSetup": {"supportedPages": )" +
           strPages + "}}";
}

// Names the setup section, the container prefix and the provider suffix. The refusal cases are
// this text with one name missing, emptied or pointing at nothing.
constexpr const char* CREATION = R"({"pagesSetupDataSectionId": "phvSetup", "pageContainerDefPrefix": "phv",
    "pagerStripDataProviderSuffix": "phvTabs"})";

// Binds the view to a harness stage and lets a test drive it in two ways: through the real strip
// and switch, whose messages travel when the harness is pumped, or by handing a message straight
// to the view.
class LobbyPlayerProfileHistoryViewTest : public ktvclienttest::CAppFrameworkSuite {
protected:
    void SetUp() override
    {
        CAppFrameworkSuite::SetUp();
        ASSERT_TRUE(Localizer()->LoadBuffer(R"({"Hands": "Hand history", "Dynamic": "Last hands"})", "en_US", true));
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(HOST_TREE));
    }
    void TearDown() override
    {
        // The view goes first, since its objects hang in the harness's tree.
        m_spView.reset();
        m_upHarness.reset();
        // The localizer belongs to the application singleton and outlives the fixture, so an empty
        // table replaces the labels and later tests don't see them.
        Localizer()->LoadBuffer("{}", "en_US", true);
    }
    static libzarn::CLangLocalizer* Localizer()
    {
        return libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    }
    void Bind(const std::string& strPages = DEFAULT_PAGES)
    {
        // Kept in a member because the view is given a pointer to the definitions, not a copy made
        // here.
        m_definitions = CViewHarnessModule::Definitions(Definitions(strPages));
        m_spView = std::make_shared<View>();
        m_spView->SetCreationParams(Json(CREATION));
        ASSERT_TRUE(m_upHarness->Bind(m_spView, "profileHost", &m_definitions));
    }
    libzarn::CPageSwitch* Switch() const
    {
        // Null until the view has a current set. The pointer is borrowed from that set, so it
        // should be fetched again rather than kept across a rebuild.
        return m_spView->GetCurrentSet() ? m_spView->GetCurrentSet()->spPageSwitch.get() : nullptr;
    }
    libzarn::CPagerStrip* Strip() const
    {
        return m_spView->GetCurrentSet() ? m_spView->GetCurrentSet()->spPagerStrip.get() : nullptr;
    }
    // The ids the view posted to its stage since the last call.
    std::vector<int> Posted()
    {
        // Pumping first brings queued messages into the harness's record. Other ids are left out,
        // and the record is cleared afterwards, so two calls in a row never report the same
        // message twice.
        m_upHarness->Pump();
        std::vector<int> vec;
        for (const auto& posted : m_upHarness->Posted())
            if (posted.nId == View::GM_KTVPOKER_PROFILE_HISTORY_VIEW_SHOWN ||
                posted.nId == View::GM_KTVPOKER_PROFILE_HISTORY_VIEW_HIDDEN)
                vec.push_back(posted.nId);
        m_upHarness->ClearPosted();
        return vec;
    }
    int Message(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        // Bypasses the stage, which gives the test the view's own verdict, consumed or passed on,
        // as the return value.
        return m_spView->OnMessage(pSender, nId, payload);
    }
    // Ends a running page change in one go: the frame step of 1000 is ten times the change time of
    // 100. The pump then delivers what the switch reported, and that is what moves the view's
    // current page.
    void Settle()
    {
        {
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            if (Switch())
                Switch()->UpdateFrame(1000);
        }
        // Runs after the lock's scope has closed, so messages are delivered without the test still
        // holding the stage.
        m_upHarness->Pump();
    }

    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    // Declared last, so it would also be destroyed before the harness and the definitions it uses.
    std::shared_ptr<View> m_spView;
};

TEST_F(LobbyPlayerProfileHistoryViewTest, CreateRefusesWhatItNeeds)
{
    m_definitions = CViewHarnessModule::Definitions(Definitions(DEFAULT_PAGES));
    // Each case spoils one thing in otherwise complete creation data. Only the name of the setup
    // section is required at creation; whether the section exists plays no part yet, since the
    // entries are read when the view is shown.
    const struct {
        const char* pszName;
        const char* pszCreation;
        bool bCreated;
    } cases[] = {
        {"everything", CREATION, true},
        {"a setup section the definitions lack is no refusal",
         R"({"pagesSetupDataSectionId": "none", "pageContainerDefPrefix": "phv", "pagerStripDataProviderSuffix": "phvTabs"})",
         true},
        {"no setup section's name", R"({"pageContainerDefPrefix": "phv", "pagerStripDataProviderSuffix": "phvTabs"})",
         false},
        {"an empty prefix",
         R"({"pagesSetupDataSectionId": "phvSetup", "pageContainerDefPrefix": "", "pagerStripDataProviderSuffix": "phvTabs"})",
         false},
        {"no provider suffix", R"({"pagesSetupDataSectionId": "phvSetup", "pageContainerDefPrefix": "phv"})", false},
        {"a provider without its configuration",
         R"({"pagesSetupDataSectionId": "phvSetup", "pageContainerDefPrefix": "phv", "pagerStripDataProviderSuffix": "none"})",
         false},
    };
    const std::shared_ptr<libzarn::IDisplayObject> spHost = m_upHarness->Find("profileHost");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A fresh view for each case, because a successful Create makes every further one on the
        // same view fail.
        auto spView = std::make_shared<View>();
        spView->SetCreationParams(Json(c.pszCreation));
        EXPECT_EQ(spView->Create(spHost, &m_definitions), c.bCreated);
        if (c.bCreated) {
            EXPECT_FALSE(spView->Create(spHost, &m_definitions)) << "a view is created once";
        }
    }
    // The creation data is complete here, so the null parent and the null definitions are the only
    // things left to refuse.
    auto spView = std::make_shared<View>();
    spView->SetCreationParams(Json(CREATION));
    EXPECT_FALSE(spView->Create(nullptr, &m_definitions));
    EXPECT_FALSE(spView->Create(spHost, nullptr));
}

TEST_F(LobbyPlayerProfileHistoryViewTest, TheHandHistoryEntriesBecomePagesWithTheirMenuTexts)
{
    Bind();
    ASSERT_TRUE(m_spView->Show(true));
    const std::vector<View::__SSubPageData__>& pages = m_spView->GetSubPageData();
    ASSERT_EQ(pages.size(), 3u);
    // nIndex is the entry's place in the configured list, skipped entries included. That is why
    // the three pages carry 0, 4 and 5, while the provider and the switch count them 0, 1 and 2.
    EXPECT_EQ(pages[0].nIndex, 0);
    EXPECT_EQ(pages[1].nIndex, 4);
    EXPECT_EQ(pages[2].nIndex, 5);
    EXPECT_EQ(std::string(pages[0].strSettingsValue.c_str()), "h");
    const auto spProvider = m_spView->GetPagerProvider();
    EXPECT_EQ(spProvider->GetCount(), 3);
    TKtvString<char> strText;
    ASSERT_TRUE(spProvider->GetTextForPosition(0, strText));
    EXPECT_EQ(std::string(strText.c_str()), "Hand history");
    // Position 1 is the entry with index 4, the second one that became a page.
    ASSERT_TRUE(spProvider->GetTextForPosition(1, strText));
    EXPECT_EQ(std::string(strText.c_str()), "Last hands") << "without a title, the dynamic title";
    // Positions run from 0 to 2. Outside them the provider returns false, so callers must look at
    // the result before using the text.
    EXPECT_FALSE(spProvider->GetTextForPosition(3, strText));
    EXPECT_FALSE(spProvider->GetTextForPosition(-1, strText));
    ASSERT_TRUE(spProvider->GetTextureIdForPosition(0, strText));
    EXPECT_EQ(std::string(strText.c_str()), "iconHands");
    libzarn::SColor color;
    ASSERT_TRUE(spProvider->GetHighlightColorForPosition(0, color));
    // The configured 4278255360 is 0xFF00FF00, opaque green in ARGB order.
    EXPECT_EQ(color, libzarn::SColor(0xFF00FF00u));
    ASSERT_TRUE(spProvider->GetHighlightColorForPosition(1, color));
    EXPECT_EQ(color, libzarn::SColor(View::DEFAULT_HIGHLIGHT_COLOR)) << "without a colour, white";
    EXPECT_FALSE(spProvider->GetHighlightColorForPosition(3, color));
}

TEST_F(LobbyPlayerProfileHistoryViewTest, TheSwitchGetsAHandHistoryPageMadeOnceAndShownWithItsShowData)
{
    Bind();
    ASSERT_TRUE(m_spView->Show(true));
    // Exactly one message, so showing the view doesn't announce itself twice.
    EXPECT_EQ(Posted(), std::vector<int>{View::GM_KTVPOKER_PROFILE_HISTORY_VIEW_SHOWN});
    ASSERT_NE(Switch(), nullptr);
    ASSERT_NE(Strip(), nullptr);
    EXPECT_TRUE(m_spView->GetPageContainerDispObject()->GetVisible());
    const auto spAdapter = m_spView->GetPageSwitchAdapter();
    EXPECT_EQ(spAdapter->GetPagesCount(), 3);
    // Asking the adapter makes the page if it isn't there yet, so GetSubPage can be relied on
    // below.
    const std::shared_ptr<libzarn::IDisplayObject> spFirst = spAdapter->GetPageContainerInstance(0);
    ASSERT_NE(spFirst, nullptr);
    auto* pPage = dynamic_cast<CLobbyHistoryViewPageBase*>(m_spView->GetSubPage(0));
    ASSERT_NE(pPage, nullptr) << "the entry's kind makes a hand-history page";
    EXPECT_TRUE(pPage->GetVisible());
    // The switch receives the page's own root and no wrapper around it, which lets the adapter and
    // the page share one object.
    EXPECT_EQ(spFirst.get(), pPage->GetPageContainerDispObject());
    EXPECT_EQ(spAdapter->GetPageContainerInstance(0), spFirst) << "made once, the same root again";
    // An entry whose creation data the page refuses gives the switch nothing, and invalid indexes nothing.
    EXPECT_EQ(spAdapter->GetPageContainerInstance(2), nullptr);
    EXPECT_EQ(m_spView->GetSubPage(2), nullptr);
    EXPECT_EQ(spAdapter->GetPageContainerInstance(3), nullptr);
    EXPECT_EQ(spAdapter->GetPageContainerInstance(-1), nullptr);
    // Detaching hides the page but doesn't destroy it: the pointer taken above is still used on
    // the next line.
    spAdapter->DetachPage(0, spFirst);
    EXPECT_FALSE(pPage->GetVisible());
}

TEST_F(LobbyPlayerProfileHistoryViewTest, TheStripAndTheSwitchMoveThePageAndAHiddenViewHandlesNeither)
{
    Bind();
    ASSERT_TRUE(m_spView->Show(true));
    // The current page is set by the switch's completion message, so the first page has to settle
    // before it can be read.
    Settle();
    CKtvVariant selection;
    // The strip sends its choice as a map with the key "selection", whereas the switch sends the
    // bare page index.
    selection.AddToMap("selection", 1);
    EXPECT_EQ(m_spView->GetCurrentPage(), 0) << "the switch reported the first page settled";
    // A click only starts the change. The view's current page follows after Settle, when the
    // switch reports completion.
    EXPECT_EQ(Message(Strip(), View::ZRM_ITEM_SELECTED_CLICKED, selection), View::MESSAGE_CONSUMED);
    Settle();
    EXPECT_EQ(Switch()->GetSelectedPageIndex(), 1);
    EXPECT_EQ(m_spView->GetCurrentPage(), 1);
    EXPECT_EQ(Strip()->GetSelectedItemPosition(), 1);
    // Sent by hand, this message moves the view's idea of the current page without turning the
    // switch, which shows that the view trusts the payload.
    EXPECT_EQ(Message(Switch(), View::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(0)), View::MESSAGE_CONSUMED);
    EXPECT_EQ(m_spView->GetCurrentPage(), 0);
    // Puts the remembered page back to 1, the value the second showing is measured against.
    EXPECT_EQ(Message(Switch(), View::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(1)), View::MESSAGE_CONSUMED);
    // The same ids from other senders are not the view's.
    EXPECT_EQ(Message(m_upHarness->Find("profileHost").get(), View::ZRM_ITEM_SELECTED_CLICKED, selection),
              View::MESSAGE_PASSED_ON);
    // A language change concerns other receivers too, so the view must not consume it.
    EXPECT_EQ(Message(nullptr, View::ZRM_LANGUAGE_CHANGED), View::MESSAGE_PASSED_ON);
    ASSERT_TRUE(m_spView->Show(false));
    // Hiding a hidden view returns false and posts nothing; the list below holds a single hidden
    // message.
    EXPECT_FALSE(m_spView->Show(false));
    EXPECT_EQ(Posted(), (std::vector<int>{View::GM_KTVPOKER_PROFILE_HISTORY_VIEW_SHOWN,
                                          View::GM_KTVPOKER_PROFILE_HISTORY_VIEW_HIDDEN}));
    EXPECT_FALSE(m_spView->GetPageContainerDispObject()->GetVisible());
    for (int n : {0, 1}) {
        // A sub-page exists only once the switch has asked for it, so null is allowed here.
        if (ILobbyGameSelectorSubPage* pPage = m_spView->GetSubPage(n)) {
            EXPECT_FALSE(pPage->GetVisible()) << n;
        }
    }
    libzarn::CPageSwitch* pSwitch = Switch();
    // If the hidden view took this message, the next showing would start at page 0 and the checks
    // after it would fail.
    EXPECT_EQ(Message(pSwitch, View::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(0)), View::MESSAGE_PASSED_ON);
    // Shown again, the page it settled on last.
    ASSERT_TRUE(m_spView->Show(true));
    // Strip and switch stand at the remembered page as soon as Show returns, before any frame has
    // run.
    EXPECT_EQ(Strip()->GetSelectedItemPosition(), 1);
    EXPECT_EQ(Switch()->GetSelectedPageIndex(), 1);
    Settle();
}

TEST_F(LobbyPlayerProfileHistoryViewTest, ADisconnectionDropsThePagesAndTheNextLoginsShowStartsAtTheFirst)
{
    Bind();
    ASSERT_TRUE(m_spView->Show(true));
    Settle();
    // Moves away from page 0 first; otherwise the reset to 0 could not be told from doing nothing.
    EXPECT_EQ(Message(Switch(), View::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(1)), View::MESSAGE_CONSUMED);
    // The pages are dropped, yet the message is passed on so that other receivers learn of the
    // disconnection too.
    EXPECT_EQ(Message(nullptr, View::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED), View::MESSAGE_PASSED_ON);
    EXPECT_TRUE(m_spView->GetSubPageData().empty());
    EXPECT_EQ(m_spView->GetCurrentPage(), 0);
    EXPECT_EQ(m_spView->GetPagerProvider()->GetCount(), 0);
    // The disconnection empties the view but doesn't hide it, so Show(false) still succeeds. The
    // entries come back with the next Show(true).
    ASSERT_TRUE(m_spView->Show(false));
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_EQ(m_spView->GetSubPageData().size(), 3u) << "the entries are read again";
    EXPECT_EQ(Switch()->GetSelectedPageIndex(), 0);
    Settle();
}

} // namespace
