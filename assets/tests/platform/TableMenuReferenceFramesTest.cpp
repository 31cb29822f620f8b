// The table's main slide menu as the bundle defines it: each table kind's modal-stage objects made by the table
// itself (the menu on the bundle's "tableMainSlideMenuContainer" with the cash table's definitions), the rows the
// menu shows at a seated cash table with a server table id, one without, a railed and a replayed table for a Swedish
// player on the desktop, and the reference frame of the menu open at the cash table. Compared within 2 per channel
// as the other screens; KTV_UPDATE_REFERENCE_FRAMES=1 rewrites the committed image.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/tests/ui/menus/support/CMenuTestDatabase.h"
#include "pokerlib/ui/menus/CKtvGenericSlideMenuDataProvider.h"
#include "pokerlib/ui/menus/CKtvPokerPlayTableSlideMenu.h"

namespace {

using ktvbundletest::CScreenRun;
using ktvbundletest::SRgbaFrame;
using libzarn::IStage;
using Parameters = ktvpokerlib::IKtvPokerTable::CPokerTableParameters;

using ktvbundletest::definitions::CASH_TABLE;

// A table with the cash table's definitions and open parameters of the test; replaying when asked.
class CMenuTable : public ktvpokerlib::CKtvPokerTableBase {
public:
    CMenuTable(const Parameters& params, bool bReplayer) : m_bReplayer(bReplayer)
    {
        m_spParameters.Reset(params);
        m_objModuleDef = ktvbundletest::CBundleDefinitions::Load(CASH_TABLE);
        CreateCurrentTableState();
    }
    ~CMenuTable() override { DestroyUIComponents(); }
    bool IsReplayerTable() override { return m_bReplayer; }

private:
    bool m_bReplayer;
};

// The label ids of the rows the menu shows.
std::vector<std::string> Rows(ktvpokerlib::CKtvPokerPlayTableSlideMenu& menu)
{
    std::vector<std::string> vec;
    const auto spProvider = menu.GetDataProvider();
    for (int i = 0; spProvider && i < spProvider->GetCount(); ++i)
        vec.push_back(ktvpokerlib::dbread::String(spProvider->GetItem(i).GetFromMap("textId")).c_str());
    return vec;
}

struct SKind {
    const char* pszWhat;
    uint64_t uTableId;
    bool bRailing;
    bool bReplayer;
    std::vector<std::string> vecRows;
};

Parameters ParametersOf(const SKind& kind)
{
    Parameters params;
    params.m_nCashGameId = 11;
    params.m_uTableId = kind.uTableId;
    params.m_bRailing = kind.bRailing;
    params.m_strInstance = "cg000011";
    params.m_nGameModuleId = 7;
    return params;
}

TEST(TableMenuReferenceFrames, EachTableShowsItsRowsAndTheCashTablesMenuOpensBelowItsButton)
{
    // The player's jurisdiction, for the whole run.
    ktvpokertest::CMenuTestDatabase database;
    database.Install();
    database.LogIn("SE");
    static std::unique_ptr<CMenuTable> s_upTable;
    CScreenRun::SScreen screen;
    screen.strDefinition = CASH_TABLE;
    screen.vecLayoutKeys = {"stageGameLandscape", "stageUILayoutLandscape", "stageModalLandscape"};
    screen.fnPrepare = [](IStage& stage) {
        stage.GetDisplayObject(std::string("pokerTableGameStageMainContainer"))->SetVisible(true);
        stage.GetDisplayObject(std::string("gameGroup"))->SetVisible(true);
        // A slide of a millisecond, over before the frame is read.
        const std::shared_ptr<libzarn::IDisplayObject> spContainer =
            stage.GetDisplayObjectPtr(std::string("tableMainSlideMenuContainer"));
        ASSERT_NE(spContainer, nullptr);
        CKtvVariant tag;
        tag.CopyFrom(spContainer->GetTag());
        tag.AddToMap(ktvpokerlib::CKtvPokerPlayTableSlideMenu::KEY_SLIDE_ANIMATION_TIME, 1);
        spContainer->SetTag(tag);
        // No tiling service, no one-window mode, no leaderboards; the window is not in full screen.
        const std::vector<std::string> vecSeated = {"table.menu.fullScreen", "table.menu.settings",
                                                    "table.menu.loyalty", "table.menu.limits",
                                                    "table.menu.leaveTable"};
        std::vector<std::string> vecWithDeposit = vecSeated;
        vecWithDeposit.insert(vecWithDeposit.begin() + 3, "table.menu.deposit");
        const std::vector<std::string> vecWatching = {"table.menu.fullScreen", "table.menu.settings",
                                                      "table.menu.limits", "table.menu.stopWatching"};
        const SKind kinds[] = {{"cash without a server table id", 0, false, false, vecSeated},
                               {"railed cash table", 77, true, false, vecWatching},
                               {"replayed hand", 77, false, true, vecWatching},
                               {"cash with a server table id", 77, false, false, vecWithDeposit}};
        auto* pStage = dynamic_cast<libzarn::CStage*>(&stage);
        ASSERT_NE(pStage, nullptr);
        for (const SKind& kind : kinds) {
            s_upTable.reset();
            s_upTable = std::make_unique<CMenuTable>(ParametersOf(kind), kind.bReplayer);
            s_upTable->CreateModalStageUIElements(pStage);
            const auto spMenu = s_upTable->GetMainSlideMenu();
            ASSERT_NE(spMenu, nullptr) << kind.pszWhat;
            ASSERT_TRUE(spMenu->Show(true)) << kind.pszWhat;
            EXPECT_EQ(Rows(*spMenu), kind.vecRows) << kind.pszWhat;
        }
    };
    screen.fnRelease = [](IStage&) { s_upTable.reset(); };
    SRgbaFrame frame;
    ktvbundletest::CReferenceFrameCheck::Check("table-main-slide-menu", screen, frame);
}

} // namespace
