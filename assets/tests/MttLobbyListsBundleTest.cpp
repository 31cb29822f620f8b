// The tournament lobby's lists as the built lobby bundle defines them: the players, blinds and visited providers
// initialise from their prefixes, every child-index path of their rows reaches an element of the kind the row
// fills, the players list closes with an empty row, and the visited row's close button carries the id the view
// listens for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificBlindsListDataProvider.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificMyVisitedTournamentsView.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificPlayersListDataProvider.h"
#include "pokerlib/db/DBValueReaders.h"

// This file's helpers in a namespace of their own: the unity build puts other bundle tests' helpers beside them.
namespace mttlobbylistsbundletest {

namespace {

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;

CKtvVariant Definition(const CKtvObject& lobby, const std::string& strName)
{
    CKtvVariant value;
    lobby.GetParameter(strName.c_str(), value);
    return value;
}

// Every key's landscape path reaches a child of the kind its name says ("text…" texts, "image…" images, "button…"
// buttons, containers anything).
void CheckPaths(const CKtvObject& lobby, const std::string& strPrefix, const char* const* ppKeys, size_t nKeys)
{
    const CKtvVariant config = Definition(lobby, strPrefix + "Config");
    const CKtvVariant row = Definition(lobby, strPrefix + "ItemLandscape");
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    const CKtvVariant* pLandscape = pPatterns ? dbread::Find(*pPatterns, "landscape") : nullptr;
    ASSERT_TRUE(dbread::IsMap(pLandscape)) << strPrefix;
    for (size_t n = 0; n < nKeys; ++n) {
        const std::string strKey = ppKeys[n];
        const std::string strPath = dbread::String(dbread::Find(*pLandscape, ppKeys[n])).c_str();
        ASSERT_FALSE(strPath.empty()) << strPrefix << " " << strKey;
        const CKtvVariant* pChild = CBundleDefinitions::ChildAt(row, strPath);
        ASSERT_TRUE(pChild) << strPrefix << " " << strKey;
        const std::string strType = CBundleDefinitions::Text(*pChild, "type");
        std::string strWanted;
        if (strKey.rfind("text", 0) == 0)
            strWanted = "text";
        else if (strKey.rfind("image", 0) == 0)
            strWanted = "image";
        else if (strKey.rfind("button", 0) == 0)
            strWanted = "button";
        if (!strWanted.empty()) {
            EXPECT_EQ(strType, strWanted) << strPrefix << " " << strKey;
        }
    }
}

TEST(MttLobbyListsBundle, TheListsInitialiseAndTheirPathsReachTheirParts)
{
    const CKtvObject lobby = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    using Players = CTalvekLobbyMttSpecificPlayersListDataProvider;
    using Blinds = CTalvekLobbyMttSpecificBlindsListDataProvider;
    using Visited = CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider;
    Players players(nullptr);
    EXPECT_TRUE(players.Initialize(&lobby, Players::DEF_PREFIX));
    Blinds blinds(nullptr);
    EXPECT_TRUE(blinds.Initialize(&lobby, Blinds::DEF_PREFIX));
    Visited visited(nullptr);
    EXPECT_TRUE(visited.Initialize(&lobby, Visited::DEF_PREFIX));
    CheckPaths(lobby, Players::DEF_PREFIX, Players::CHILD_KEYS.data(), Players::CHILDREN);
    CheckPaths(lobby, Blinds::DEF_PREFIX, Blinds::CHILD_KEYS.data(), Blinds::CHILDREN);
    CheckPaths(lobby, Visited::DEF_PREFIX, Visited::CHILD_KEYS.data(), Visited::CHILDREN);
    // The players list closes with an empty row; no list has portrait rows on the desktop.
    EXPECT_EQ(Definition(lobby, std::string(Players::DEF_PREFIX) + "EmptyItemLandscape").GetType(),
              CKtvVariant::Type::MAP);
    EXPECT_EQ(Definition(lobby, std::string(Players::DEF_PREFIX) + "ItemPortrait").GetType(), CKtvVariant::Type::NONE);
    const CKtvVariant visitedRow = Definition(lobby, std::string(Visited::DEF_PREFIX) + "ItemLandscape");
    const CKtvVariant* pClose = CBundleDefinitions::ChildAt(visitedRow, "2");
    ASSERT_TRUE(pClose);
    EXPECT_EQ(CBundleDefinitions::Text(*pClose, "id"), CTalvekLobbyMttSpecificMyVisitedTournamentsView::CLOSE_BUTTON_ID);
}

} // namespace

} // namespace mttlobbylistsbundletest
