// The client's lobby bundle: the statistics pages of sections 4 to 6 are created from their shipped definitions,
// their content trees bound by their patterns (the graph, the played items, the avatars, the images, the podiums).

#include <filesystem>

#include "client/lobby/playerProfile/gameLab/mtt/CGameLabSectionMttPage.h"
#include "client/lobby/playerProfile/gameLab/vortan20/CGameLabVortan20Level1Page.h"
#include "client/lobby/playerProfile/gameLab/vortan20/CGameLabVortan20Level2Page.h"
#include "client/lobby/playerProfile/gameLab/zentrix/CGameLabSectionZentrixPage.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabStatisticsSuite.h"

namespace {

using namespace ktvclienttest::gamelab;

// Works on the definitions that ship with the client instead of small test trees, so a content
// path that no longer fits a page class shows up here.
class GameLabStatisticsBundleTest : public CGameLabStatisticsSuite {
protected:
    // Makes a page of the given class for a section and level, and returns null if its creation
    // fails. The fixture keeps the page, so a pointer from an earlier call is no longer valid
    // after the next one.
    template <typename TPage>
    TPage* Create(CKtvObject& lobby, int nSection, int nLevel, const char* pszPrefix)
    {
        auto upPage = std::make_unique<TPage>();
        // The typed pointer is taken before the ownership moves into m_upPage, since the caller
        // needs the members of the concrete class.
        TPage* pPage = upPage.get();
        m_upPage = std::move(upPage);
        // The base and bookmark prefixes are the same for all pages; the last prefix selects the
        // content tree.
        pPage->SetCreationParams(ktvpokertest::CViewHarnessModule::DefinitionValue(
            R"({"level": )" + std::to_string(nLevel) + R"(, "sectionType": )" + std::to_string(nSection) +
            R"(, "sectionSubType": 0, "prefixPageBaseDefId": "lobbyGameLabPageBase",
                "prefixPageBookmarkDefId": "lobbyGameLabBookmark", "prefixPageDefId": ")" + pszPrefix + "\"}"));
        return pPage->Create(m_upHarness->Find("host"), &lobby) ? pPage : nullptr;
    }
};

TEST_F(GameLabStatisticsBundleTest, EveryStatisticsPageIsMadeFromTheShippedDefinitions)
{
    // The assets are looked up next to the client's executable, whose path the build supplies as a
    // macro, so the bundle has to be in place there before the test runs.
    const std::filesystem::path bundle = std::filesystem::path(KTV_CLIENT_EXECUTABLE).parent_path();
    CKtvObject lobby;
    lobby.Deserialize((bundle / "assets/lobby/lobby-Desktop.rdf.bin").c_str());
    // Ends the test here if nothing was read; otherwise each page below would fail for want of
    // definitions and hide the cause.
    ASSERT_FALSE(lobby.GetParameters().empty());

    auto* pZentrix = Create<CGameLabSectionZentrixPage>(lobby, 4, 1, "lobbyGameLabZentrixLevel1");
    ASSERT_NE(pZentrix, nullptr);
    EXPECT_NE(pZentrix->GetCurrentSet()->pGraph, nullptr) << "the graph is made by its type name";
    // The sizes come from the patterns in the definitions, so a change of the shipped layout has
    // to be matched here.
    EXPECT_EQ(pZentrix->GetCurrentSet()->vecPlayedItems.size(), 8u);
    EXPECT_EQ(pZentrix->GetCurrentSet()->vecPlayedGamesTexts.size(), 8u);
    EXPECT_EQ(pZentrix->GetCurrentSet()->vecWonItems.size(), 5u);
    EXPECT_EQ(pZentrix->GetCurrentSet()->vecLostTexts.size(), 5u);

    auto* pMtt = Create<CGameLabSectionMttPage>(lobby, 5, 1, "lobbyGameLabMttLevel1");
    ASSERT_NE(pMtt, nullptr);
    EXPECT_EQ(pMtt->GetCurrentSet()->vecBigFieldSuccessTexts.size(), 3u);
    EXPECT_NE(pMtt->GetCurrentSet()->pAvatarStrikeTeam, nullptr);
    EXPECT_NE(pMtt->GetCurrentSet()->pAvatarHatTrickHero, nullptr);

    auto* pLevel1 = Create<CGameLabVortan20Level1Page>(lobby, 6, 1, "lobbyGameLabVortan20Level1");
    ASSERT_NE(pLevel1, nullptr);
    EXPECT_EQ(pLevel1->GetCurrentSet()->vecAvatarImages.size(), 8u);
    // The size alone would not reveal an entry whose path found no image, so each pointer is
    // checked too.
    for (const libzarn::CImage* pImage : pLevel1->GetCurrentSet()->vecAvatarImages)
        EXPECT_NE(pImage, nullptr);

    auto* pLevel2 = Create<CGameLabVortan20Level2Page>(lobby, 6, 2, "lobbyGameLabVortan20Level2");
    ASSERT_NE(pLevel2, nullptr);
    // The podiums: three buttons in one group and three win values in the other.
    EXPECT_EQ(pLevel2->GetCurrentSet()->euro.vecButtons.size(), 3u);
    EXPECT_EQ(pLevel2->GetCurrentSet()->bigBlinds.vecWinValues.size(), 3u);
    for (const auto* pText : pLevel2->GetCurrentSet()->bigBlinds.vecDates)
        EXPECT_NE(pText, nullptr);
}

} // namespace
