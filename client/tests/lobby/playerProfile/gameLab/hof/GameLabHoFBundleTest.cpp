// The client's lobby bundle: each hall of fame level's page is created from its shipped definitions, its content
// tree bound by its patterns (level 4 with its five best cards and eight rows).

#include <filesystem>

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel4Page.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabHoFSuite.h"

namespace {

using ktvclienttest::gamelab::CGameLabHoFSuite;

class GameLabHoFBundleTest : public CGameLabHoFSuite {};

TEST_F(GameLabHoFBundleTest, EveryLevelIsMadeFromTheShippedDefinitions)
{
    const std::filesystem::path bundle = std::filesystem::path(KTV_CLIENT_EXECUTABLE).parent_path();
    CKtvObject lobby;
    lobby.Deserialize((bundle / "assets/lobby/lobby-Desktop.rdf.bin").c_str());
    ASSERT_FALSE(lobby.GetParameters().empty());
    for (int nLevel = 1; nLevel <= 7; ++nLevel) {
        std::unique_ptr<IGameLabSectionPage> upPage = CGameLabHoFPageFactory::MakePage(nLevel - 1);
        ASSERT_NE(upPage, nullptr);
        upPage->SetCreationParams(ktvpokertest::CViewHarnessModule::DefinitionValue(
            R"({"level": )" + std::to_string(nLevel) + R"(, "sectionType": 3, "sectionSubType": 0,
                "prefixPageBaseDefId": "lobbyGameLabPageBase", "prefixPageBookmarkDefId": "lobbyGameLabBookmark",
                "prefixPageDefId": "lobbyGameLabHallOfFameLevel)" + std::to_string(nLevel) + "\"}"));
        EXPECT_TRUE(upPage->Create(m_upHarness->Find("host"), &lobby)) << nLevel;
        if (auto* pLevel4 = dynamic_cast<CGameLabHoFLevel4Page*>(upPage.get())) {
            ASSERT_NE(pLevel4->GetCurrentSet(), nullptr);
            EXPECT_EQ(pLevel4->GetCurrentSet()->vecHeroBestCards.size(), 5u);
            EXPECT_EQ(pLevel4->GetCurrentSet()->vecReplayButtons.size(), 8u);
        }
    }
}

} // namespace
