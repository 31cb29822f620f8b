// The multiplier page's choice of a play sub-page (110208) in the real container over the real sit-and-go queues
// table: by the tags of a selected queue (handing its id over), or by the message's tags, every tag of a play
// sub-page's list among them (duplicates add nothing, an empty list matches no tags); the fallback otherwise.
// The page makes no sub-page yet, so its choice shows on the strip while shown and as the page to open when hidden.

#include <gtest/gtest.h>

#include <string>

#include "client/lobby/gamesSelector/pages/zentrixGames/CLobbyGamesSelectorZenTrixPage.h"
#include "client/lobby/gamesSelector/pages/zentrixGames/CLobbyGamesSelectorZenTrixPlaySubPage.h"
#include "client/tests/lobby/gamesSelector/pages/support/CGamesPageSuite.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "pokerlib/db/DBValueReaders.h"

namespace zentrixpage {

// Drives the real container with one message, SELECT_ZENTRIX_GAME, and checks which of six
// configured pages it settles on and whether a "gameId" was left in a page's external parameters.
// The fixture fills the queues table with three queues whose tags fit different pages, and most
// cases open the page, hide it behind another view and then send the message. The choice is then
// read from the current page index or, once the page is shown, from the strip and the sub-page it
// made.
constexpr int SELECT_ZENTRIX_GAME = CLobbyGamesSelectorZenTrixPage::ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME;

// The index in this list is what the tests expect as the choice. Index 0 is of another page type,
// so the fallback to the first play sub-page gives 1. The list at 1 is stricter than the one at 2,
// and the empty list stands at 3, so a changed order changes the expected numbers throughout.
// Indexes 4 and 5 hold a tag that is no text and no show data at all; no case expects either to be
// chosen.
constexpr const char* PAGES = R"([
    {"pageType": 2, "menuDynamicTitleLangId": "lobby.tickets", "pageShowData": {"gameTypeFilter": {"tags": []}}},
    {"pageType": 1, "pageShowData": {"gameTypeFilter": {"tags": ["zentrix", "turbo"]}}},
    {"pageType": 1, "pageShowData": {"gameTypeFilter": {"tags": ["zentrix"]}}},
    {"pageType": 1, "pageShowData": {"gameTypeFilter": {"tags": []}}},
    {"pageType": 1, "pageShowData": {"gameTypeFilter": {"tags": ["zentrix", 7]}}},
    {"pageType": 1}])";

std::string TenThousand(const char* pszTag)
{
    std::string str = "[";
    for (int n = 0; n < 10000; ++n)
        str += std::string(n ? "," : "") + "\"" + pszTag + "\"";
    return str + "]";
}

class ZenTrixPageTest : public ktvclienttest::CGamesPageSuite {
protected:
    void SetUp() override
    {
        CGamesPageSuite::SetUp();
        // Queue 31 carries the first list's tags in reverse order and one more, so neither order
        // nor extra tags may matter. Queue 33 shares no tag with any list, which leaves only the
        // empty one at 3.
        Tables().m_queues.UpdateBatch(ktvpokertest::Json(R"({"games": [
            {"sngId": 31, "playing": 0, "queued": 1, "rules": {"type": "JPSNG", "game": "HoldEm",
             "minimumPlayers": 3, "tournamentTags": ["turbo", "zentrix", "x"]}},
            {"sngId": 32, "playing": 0, "queued": 1, "rules": {"type": "JPSNG", "game": "HoldEm",
             "minimumPlayers": 3, "tournamentTags": ["zentrix"]}},
            {"sngId": 33, "playing": 0, "queued": 1, "rules": {"type": "JPSNG", "game": "HoldEm",
             "minimumPlayers": 3, "tournamentTags": ["other"]}}]})"));
    }
    // The page hidden behind another view, nothing chosen since.
    void OpenHidden()
    {
        Open(1, PAGES);
        HideByOtherView();
        ASSERT_FALSE(Frame()->GetVisible());
        ASSERT_EQ(Frame()->GetCurrentPageIndex(), -1);
    }
    // The page whose external parameters hold a "gameId" and that id; -1 and -1 for none.
    std::pair<int, int> GameIdGiven() const
    {
        // Searches all pages, not just the chosen one, so an id left at a wrong page shows up as a
        // wrong index.
        const auto& vecPages = Frame()->GetAvailablePages();
        for (size_t n = 0; n < vecPages.size(); ++n) {
            if (const CKtvVariant* pId = ktvpokerlib::dbread::Find(vecPages[n].varExternalParams, "gameId"))
                return {static_cast<int>(n), ktvpokerlib::dbread::Int(pId)};
        }
        return {-1, -1};
    }
};

TEST_F(ZenTrixPageTest, AQueueChoosesThePlaySubPageWhoseTagsItCarriesAndHandsItsIdOver)
{
    // Page 1 is also the fallback, so for a refused id only nGameIdAt tells the outcomes apart.
    // 4294967327 is 2^32 + 31: cut to 32 bits it would be queue 31, which gives page 1 as well but
    // leaves an id there. In the last case the tags alone would give 1, while queue 32 gives 2.
    struct SCase {
        const char* pszName;
        const char* pszPayload;
        int nChosen;
        int nGameIdAt;
    } const cases[] = {
        {"every tag of the first list", R"({"selectGameId": 31})", 1, 1},
        {"a queue without the first list's second tag", R"({"selectGameId": 32})", 2, 2},
        {"an empty list takes any queue", R"({"selectGameId": 33})", 3, 3},
        {"an unknown queue: the first play sub-page", R"({"selectGameId": 99})", 1, -1},
        {"an id as text", R"({"selectGameId": "31"})", 1, -1},
        {"an id past 32 bits", R"({"selectGameId": 4294967327})", 1, -1},
        {"the id takes precedence over tags", R"({"selectGameId": 32, "tags": ["turbo", "zentrix"]})", 2, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Opened anew for each case, because the fallback keeps a play sub-page chosen earlier and
        // one case would leak into the next.
        OpenHidden();
        Broadcast(SELECT_ZENTRIX_GAME, c.pszPayload);
        EXPECT_EQ(Frame()->GetCurrentPageIndex(), c.nChosen);
        const std::pair<int, int> given = GameIdGiven();
        EXPECT_EQ(given.first, c.nGameIdAt);
        if (c.nGameIdAt >= 0) {
            // The queue ids are picked to match the pages: 31 goes to page 1, 32 to 2 and 33 to 3.
            EXPECT_EQ(given.second, 30 + c.nChosen);
        }
    }
}

TEST_F(ZenTrixPageTest, TheMessagesTagsChooseThePlaySubPageAllOfWhoseTagsTheyHold)
{
    // Page 1 needs two different tags, so counting matches instead of tags would let "zentrix"
    // sent twice reach it; 2 is expected. The empty list, which takes any queue, takes no message:
    // "nothing" ends at the fallback 1, not at 3.
    struct SCase {
        const char* pszName;
        std::string strTags;
        int nChosen;
    } const cases[] = {
        {"both tags", R"(["zentrix", "turbo"])", 1},
        {"both tags and more, in any order", R"(["x", "turbo", "zentrix"])", 1},
        {"one tag twice is not two tags", R"(["zentrix", "zentrix"])", 2},
        {"ten thousand of one tag", TenThousand("zentrix"), 2},
        {"a tag no list holds: the first play sub-page, not the empty list", R"(["nothing"])", 1},
        {"no tags", "[]", 1},
        {"no texts", R"([7, true, {"a": 1}, ["zentrix"]])", 1},
        {"not a list", R"("zentrix")", 1},
        {"texts beside non-texts", R"([7, "zentrix", null])", 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        OpenHidden();
        Broadcast(SELECT_ZENTRIX_GAME, ktvpokertest::Json((R"({"tags": )" + c.strTags + "}").c_str()));
        EXPECT_EQ(Frame()->GetCurrentPageIndex(), c.nChosen);
        EXPECT_EQ(GameIdGiven().first, -1) << "tags hand nothing over";
    }
}

TEST_F(ZenTrixPageTest, TheFallbackKeepsAChosenPlaySubPageAndAShownPageMovesItsStrip)
{
    OpenHidden();
    Broadcast(SELECT_ZENTRIX_GAME, R"({"tags": ["zentrix"]})");
    ASSERT_EQ(Frame()->GetCurrentPageIndex(), 2);
    // Queue 99 is unknown, so the fallback runs. From a fresh page it gives 1, but here the
    // current page 2 is already a play sub-page and stays.
    Broadcast(SELECT_ZENTRIX_GAME, R"({"selectGameId": 99})");
    EXPECT_EQ(Frame()->GetCurrentPageIndex(), 2) << "a play sub-page is kept";
    Broadcast(SELECT_ZENTRIX_GAME, R"({})");
    EXPECT_EQ(Frame()->GetCurrentPageIndex(), 2);
    // Shown, the strip moves to the chosen tab.
    BackFromOtherView();
    ASSERT_TRUE(Frame()->GetVisible());
    libzarn::CPagerStrip* pStrip = Frame()->GetCurrentDisplaySet()->spPagerStrip.get();
    ASSERT_NE(pStrip, nullptr);
    EXPECT_EQ(pStrip->GetSelectedItemPosition(), 2) << "the page recorded while hidden";
    Broadcast(SELECT_ZENTRIX_GAME, R"({"tags": ["turbo", "zentrix"]})");
    EXPECT_EQ(pStrip->GetSelectedItemPosition(), 1);
    EXPECT_EQ(GameIdGiven().first, -1);
    // While the page is shown, choosing a tab also shows its sub-page, which takes the id at once.
    // That is why no page holds a "gameId" afterwards and the id is looked for in the sub-page
    // itself.
    Broadcast(SELECT_ZENTRIX_GAME, R"({"selectGameId": 33})");
    EXPECT_EQ(pStrip->GetSelectedItemPosition(), 3);
    // Not the current page: the id went with its showing, and the shown play sub-page took it.
    EXPECT_EQ(GameIdGiven(), std::make_pair(-1, -1)) << "handed over once";
    ILobbyGameSelectorSubPage* pShown = Frame()->GetSubPageInstanceByIndex(3);
    ASSERT_NE(pShown, nullptr);
    EXPECT_TRUE(pShown->GetVisible());
    auto* pPlay = dynamic_cast<CLobbyGamesSelectorZenTrixPlaySubPage*>(pShown);
    ASSERT_NE(pPlay, nullptr);
    EXPECT_EQ(pPlay->GetSelectedZenTrixGameId(), 33u);
}

TEST_F(ZenTrixPageTest, WithoutTheQueuesTableAQueueFallsBack)
{
    // With the table, queue 31 gives page 1 and leaves its id there. Without it the index is the
    // same through the fallback, so the missing id is what proves the queue was not found.
    Tables().bQueues = false;
    OpenHidden();
    Broadcast(SELECT_ZENTRIX_GAME, R"({"selectGameId": 31})");
    EXPECT_EQ(Frame()->GetCurrentPageIndex(), 1);
    EXPECT_EQ(GameIdGiven().first, -1);
}

} // namespace zentrixpage
