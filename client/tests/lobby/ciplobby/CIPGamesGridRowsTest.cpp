// The casino games grid's rows built from their definitions: which game each cell shows, the name and free-spins
// badge, the tag a click reads, the hidden cells past the last game and a recycled row taking other games.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/ciplobby/CCIPLobbyViewGenericGamesPageGamesListDataProvider.h"
#include "client/tests/lobby/ciplobby/CIPGamesGridDefinitions.h"
#include "framework/animation/CJuggler.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CAnsweringFileCache.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace cipgridrows {
namespace {

using Provider = CCIPLobbyViewGenericGamesPageGamesListDataProvider;
namespace dbread = ktvpokerlib::dbread;

const std::string DEFINITIONS = cipgridtest::Definitions("https://cdn.test/icons");

// The provider fetches its games through a callback into m_vecGames, so a test may call SetGames
// after Initialize and the next GetCount or GetDisplayObject works with the new list, without any
// notification.
class CIPGamesGridRowsTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        ktvpokertest::CFrameworkSuite::SetUp();
        // The icons' delayed calls wait for the test.
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_upProvider = std::make_unique<Provider>([this] { return m_vecGames; });
        CKtvObject defs = KtvJsonParse(DEFINITIONS.c_str());
        ASSERT_TRUE(m_upProvider->Initialize(&defs, "g"));
    }
    void TearDown() override
    {
        // The provider goes while the harness is still up, the reverse of SetUp. Clearing the
        // scheduler's juggler last keeps this test's juggler from staying set for the next test.
        m_upProvider.reset();
        m_upHarness.reset();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
    }
    // Ids, names and indices differ in form ("id4", "Game 4", 4), so a mix-up shows in a
    // comparison. Game 4 is the one game with free spins, which makes its badge visible while its
    // neighbours' stay hidden.
    void SetGames(size_t nGames)
    {
        m_vecGames.clear();
        for (size_t i = 0; i < nGames; ++i) {
            Provider::SGameData game;
            game.m_strGameId = ("id" + std::to_string(i)).c_str();
            game.m_strFullName = ("Game " + std::to_string(i)).c_str();
            game.m_nFreeSpinsCount = i == 4 ? 12 : 0;
            m_vecGames.push_back(game);
        }
    }
    // A null object or one of another type gives "<no text>", so a wrong child path fails as a
    // readable mismatch instead of a crash.
    static std::string Text(libzarn::IDisplayObject* pObject)
    {
        auto* pText = dynamic_cast<libzarn::CTextField*>(pObject);
        return pText ? pText->GetText().c_str() : "<no text>";
    }
    // "name#tag" of a shown cell, "-" of a hidden one with an empty tag.
    static std::string Cell(const std::shared_ptr<libzarn::IDisplayObject>& spCell)
    {
        // A hidden cell that kept its tag is reported separately, because a click finds its game
        // by the tag and could still reach the earlier game there.
        if (!spCell->GetVisible())
            return spCell->GetTag().GetType() == CKtvVariant::Type::NONE ? "-" : "hidden with a tag";
        // Child 1 is the cell's name field; the tag holds the game's index in the whole list, not
        // in its row. The fifth game, second in its row, reads "Game 4#4".
        return Text(spCell->GetChildAt(1).get()) + "#" + std::to_string(dbread::Int(&spCell->GetTag()));
    }
    // Walks all children, so comparing the result also checks the number of cells, hidden ones
    // included.
    static std::vector<std::string> NormalRow(const std::shared_ptr<libzarn::IDisplayObject>& spRow)
    {
        std::vector<std::string> vec;
        for (int i = 0; i < spRow->GetChildrenCount(); ++i)
            vec.push_back(Cell(spRow->GetChildAt(i)));
        return vec;
    }

    // Members are destroyed in reverse order, so the provider goes before the game list its
    // callback reads.
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    std::vector<Provider::SGameData> m_vecGames;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::unique_ptr<Provider> m_upProvider;
};

TEST_F(CIPGamesGridRowsTest, TheFirstRowAndTheNormalRowsShowTheirGamesAndHideTheRest)
{
    SetGames(8);
    // Three games in the first row, four in the second and the last one in a third.
    ASSERT_EQ(m_upProvider->GetCount(), 3);
    std::shared_ptr<libzarn::IDisplayObject> spFirst = m_upProvider->GetDisplayObject(0, nullptr);
    ASSERT_NE(spFirst, nullptr);
    // The first row keeps its cells in a container, its child 1, whereas a normal row's children
    // are the cells themselves.
    std::shared_ptr<libzarn::IDisplayObject> spCells = spFirst->GetChildAt(1);
    EXPECT_EQ(NormalRow(spCells), (std::vector<std::string>{"Game 0#0", "Game 1#1", "Game 2#2"}));

    std::shared_ptr<libzarn::IDisplayObject> spRow = m_upProvider->GetDisplayObject(1, nullptr);
    ASSERT_NE(spRow, nullptr);
    EXPECT_EQ(NormalRow(spRow), (std::vector<std::string>{"Game 3#3", "Game 4#4", "Game 5#5", "Game 6#6"}));
    EXPECT_FALSE(spRow->GetChildAt(0)->GetChildAt(3)->GetVisible()) << "no free spins: no badge";
    // Child 3 of a cell is the free-spins badge and the badge's child 0 is its count. Game 4 sits
    // in cell 1 of this row, since the row starts at game 3.
    ASSERT_TRUE(spRow->GetChildAt(1)->GetChildAt(3)->GetVisible());
    EXPECT_EQ(Text(spRow->GetChildAt(1)->GetChildAt(3)->GetChildAt(0).get()), "12");

    // Row 2 starts at game 3 + 4 = 7, so one cell is refilled and the other three have to lose
    // both their visibility and their old tags.
    std::shared_ptr<libzarn::IDisplayObject> spLast = m_upProvider->GetDisplayObject(2, spRow);
    EXPECT_EQ(spLast, spRow) << "the recycled row is filled again";
    EXPECT_EQ(NormalRow(spLast), (std::vector<std::string>{"Game 7#7", "-", "-", "-"}));
    EXPECT_FALSE(spLast->GetChildAt(0)->GetChildAt(3)->GetVisible()) << "the badge of game 4 went with it";
    // Rows run from 0 to 2 here; the first number past the end and a negative one both give null.
    EXPECT_EQ(m_upProvider->GetDisplayObject(3, nullptr), nullptr);
    EXPECT_EQ(m_upProvider->GetDisplayObject(-1, nullptr), nullptr);
}

TEST_F(CIPGamesGridRowsTest, AFirstRowWithFewerGamesHidesItsLastCells)
{
    SetGames(2);
    ASSERT_EQ(m_upProvider->GetCount(), 1);
    std::shared_ptr<libzarn::IDisplayObject> spFirst = m_upProvider->GetDisplayObject(0, nullptr);
    ASSERT_NE(spFirst, nullptr);
    EXPECT_EQ(NormalRow(spFirst->GetChildAt(1)), (std::vector<std::string>{"Game 0#0", "Game 1#1", "-"}));
    // The same provider sees the emptied list at once: row 0, valid a moment ago, now gives null.
    SetGames(0);
    EXPECT_EQ(m_upProvider->GetCount(), 0);
    EXPECT_EQ(m_upProvider->GetDisplayObject(0, nullptr), nullptr);
}

TEST_F(CIPGamesGridRowsTest, CellsShareOneDownloadPerIconAndARecycledCellWaitsOnlyForItsNewGame)
{
    // Declared before the provider that gets its address, so the cache outlives it. With held
    // timing the answers wait for ReleaseHeld, which lets the test look at the state while every
    // icon is still outstanding.
    ktvpokertest::CAnsweringFileCache cache("/nonexistent");
    cache.SetTiming(ktvpokertest::CAnsweringFileCache::ETiming::Held);
    Provider provider([this] { return m_vecGames; }, &cache);
    CKtvObject defs = KtvJsonParse(DEFINITIONS.c_str());
    ASSERT_TRUE(provider.Initialize(&defs, "g"));
    SetGames(8);
    // Games 3 and 5 share the second row and therefore the "new" badge's icon; game 7 lands in the
    // recycled row and needs the same icon again.
    m_vecGames[3].m_bNew = m_vecGames[5].m_bNew = m_vecGames[7].m_bNew = true;

    std::shared_ptr<libzarn::IDisplayObject> spFirst = provider.GetDisplayObject(0, nullptr);
    ASSERT_NE(spFirst, nullptr);
    std::shared_ptr<libzarn::IDisplayObject> spRow = provider.GetDisplayObject(1, nullptr);
    ASSERT_NE(spRow, nullptr);
    const std::string strBase = "https://cdn.test/icons/cip_gameicon_lobby_";
    // Requests are listed in the order they were made: cell by cell, a game's icon before its
    // badge. Game 5 is new too, but its badge adds no entry after category_id5.
    EXPECT_EQ(cache.Requested(),
              (std::vector<std::string>{strBase + "home_id0.png", strBase + "category_id1.png",
                                        strBase + "category_id2.png", strBase + "category_id3.png",
                                        strBase + "category_new.png", strBase + "category_id4.png",
                                        strBase + "category_id5.png", strBase + "category_id6.png"}))
        << "the home game's icon from the home location, the badge asked for once for two cells";
    using Waiting = std::vector<std::pair<TKtvString<char>, size_t>>;
    // Each pair is a texture id and the number of cells waiting for it, sorted by id. Games 3 and
    // 5 together make the 2 for the badge.
    EXPECT_EQ(provider.GetWaitingImages(),
              (Waiting{{"iconCipLobbyCategory-id1", 1}, {"iconCipLobbyCategory-id2", 1},
                       {"iconCipLobbyCategory-id3", 1}, {"iconCipLobbyCategory-id4", 1},
                       {"iconCipLobbyCategory-id5", 1}, {"iconCipLobbyCategory-id6", 1},
                       {"iconCipLobbyCategory-new", 2}, {"iconCipLobbyHome-id0", 1}}));

    // The row switches to games 7 and three empty cells before any icon arrived.
    ASSERT_EQ(provider.GetDisplayObject(2, spRow), spRow);
    // Icons 3 to 6 stay listed with a count of 0, because their requests are still open though no
    // cell waits. The badge loses the two old cells and gains game 7's, so 2 becomes 1. The first
    // row was not recycled and keeps its counts.
    EXPECT_EQ(provider.GetWaitingImages(),
              (Waiting{{"iconCipLobbyCategory-id1", 1}, {"iconCipLobbyCategory-id2", 1},
                       {"iconCipLobbyCategory-id3", 0}, {"iconCipLobbyCategory-id4", 0},
                       {"iconCipLobbyCategory-id5", 0}, {"iconCipLobbyCategory-id6", 0},
                       {"iconCipLobbyCategory-id7", 1}, {"iconCipLobbyCategory-new", 1},
                       {"iconCipLobbyHome-id0", 1}}))
        << "only game 7's icon and its badge wait on the recycled row";
    // A badge is requested after its game's icon, so a second badge request would have become the
    // last entry in place of this one.
    EXPECT_EQ(cache.Requested().back(), strBase + "category_id7.png") << "the badge was not asked for again";

    cache.ReleaseHeld(strBase + "category_id7.png", true);
    // The answer arrives on a worker thread; joining it first makes the readiness check below
    // independent of timing.
    cache.JoinWorkers();
    TKtvString<char> strPath;
    size_t nBytes = 0;
    ASSERT_TRUE(provider.IsRequestReady("iconCipLobbyCategory-id7", strPath, nBytes))
        << "answered on a worker and handed to a transaction";
    // The path is the cache's root, a slash and the whole requested address.
    EXPECT_EQ(strPath, "/nonexistent/" + strBase + "category_id7.png");
    // The badge's answer is still held, so one finished icon must not make another look ready.
    EXPECT_FALSE(provider.IsRequestReady("iconCipLobbyCategory-new", strPath, nBytes));
}

TEST_F(CIPGamesGridRowsTest, AnAnswerAfterTheProviderWentReachesNothing)
{
    ktvpokertest::CAnsweringFileCache cache("/nonexistent");
    cache.SetTiming(ktvpokertest::CAnsweringFileCache::ETiming::Held);
    auto upProvider = std::make_unique<Provider>([this] { return m_vecGames; }, &cache);
    CKtvObject defs = KtvJsonParse(DEFINITIONS.c_str());
    ASSERT_TRUE(upProvider->Initialize(&defs, "g"));
    SetGames(3);
    std::shared_ptr<libzarn::IDisplayObject> spFirst = upProvider->GetDisplayObject(0, nullptr);
    ASSERT_NE(spFirst, nullptr);
    // One icon for each of the three first-row games and no badge, as none of them is new. This
    // makes sure that answers are really outstanding when the provider goes.
    ASSERT_EQ(cache.HeldCount(), 3u);
    // Answers start on a worker while the provider goes; each is delivered whole or not at all (the sanitizer
    // builds see a use after free or a race otherwise).
    cache.ReleaseHeld({}, true);
    // There is deliberately no join before this reset: waiting for the workers first would let
    // every answer finish and leave no overlap to test. The join after it comes before the cache
    // and the game list go out of scope.
    upProvider.reset();
    cache.JoinWorkers();
}

} // namespace
} // namespace cipgridrows
