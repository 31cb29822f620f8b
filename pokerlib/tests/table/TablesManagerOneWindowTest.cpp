// The tables manager with a one-window mode manager forced on: loading tables count against the one window's
// games limit, and a table that becomes ready when the one window cannot launch it is closed with the limit shown,
// never left running unseen.

#include <gtest/gtest.h>

#include <memory>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/onewindow/support/COneWindowModeSuite.h"
#include "pokerlib/tests/table/support/TablesManagerSuite.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ktvpokertest {
namespace {

class TablesManagerOneWindowTest : public TablesManagerSuite {
protected:
    void SetUp() override
    {
        TablesManagerSuite::SetUp();
        m_localizer.Labels({{"commom.notification.max_table_reached", "%d of %d games are open"}});
        m_upDefinition = std::make_unique<COneWindowDefinitionFile>(OneWindowDefinition().c_str());
        m_spOneWindow = std::make_shared<CTestOneWindowModeManager>();
        m_spOneWindow->m_strDefinition = m_upDefinition->Path();
        ASSERT_TRUE(m_spOneWindow->Initialize(true));
        m_spOneWindow->SetMaxAllowedOpenedGamesLimit(2);
        CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery(
            [this]() -> std::shared_ptr<ktvpokerlib::IKtvPokerAppOneWindowModeManager> { return m_spOneWindow; });
    }
    void TearDown() override
    {
        TablesManagerSuite::TearDown();
        m_spOneWindow.reset();
    }
    int32_t Open(const char* pszInstance)
    {
        const std::string strJson = std::string(R"({"cashGameId": 7, "instance": ")") + pszInstance + R"("})";
        return m_spManager->OpenNewTable(Tables::TABLE_TYPE_CASH_GAME, Json(strJson.c_str()));
    }

    CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<COneWindowDefinitionFile> m_upDefinition;
    std::shared_ptr<CTestOneWindowModeManager> m_spOneWindow;
};

TEST_F(TablesManagerOneWindowTest, LoadingTablesCountAgainstTheOneWindowsLimit)
{
    // A promotion game takes one of the two places; the tables limit alone would allow two tables.
    libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager();
    CFakeTableModule::Parameters params;
    params.m_strInstance = "promo";
    params.m_nGameModuleId = pModules->GenerateNextGameId();
    long long llPromo = params.m_nGameModuleId;
    ASSERT_EQ(pModules->CreateGameModule(llPromo, "ktvpokerplaytable", &params, nullptr), 0);
    ASSERT_TRUE(m_spOneWindow->AddNonPokerTableGameModuleItem(llPromo));

    EXPECT_EQ(Open("c0"), Tables::OPEN_TABLE_LOADING);
    EXPECT_EQ(m_spOneWindow->GetOpenedGamesCount(), 1) << "the table still loads";
    EXPECT_EQ(Open("c1"), Tables::OPEN_TABLE_LIMIT_REACHED);
    EXPECT_EQ(m_spModules->Find("c1"), nullptr) << "no module is made for it";

    ASSERT_TRUE(m_spModules->Find("c0")->MakeReady());
    EXPECT_EQ(m_spOneWindow->GetOpenedGamesCount(), 2);
    EXPECT_NE(m_spManager->GetTable("c0"), nullptr);
    EXPECT_EQ(Open("c1"), Tables::OPEN_TABLE_LIMIT_REACHED);
    pModules->DestroyGameModule(llPromo, true, true);
}

TEST_F(TablesManagerOneWindowTest, AReadyTableTheOneWindowCannotLaunchIsClosedAndTheLimitShown)
{
    ASSERT_EQ(OpenReady(Tables::TABLE_TYPE_CASH_GAME, R"({"cashGameId": 7, "instance": "c0"})"),
              Tables::OPEN_TABLE_LOADING);
    ASSERT_EQ(Open("c1"), Tables::OPEN_TABLE_LOADING);
    // The one window's limit drops while the second table loads (tiling ends, another module launches).
    m_spOneWindow->SetMaxAllowedOpenedGamesLimit(1);
    std::shared_ptr<CFakeTableModule> spSecond = m_spModules->Find("c1");
    ASSERT_NE(spSecond, nullptr);
    ASSERT_TRUE(spSecond->MakeReady());

    EXPECT_EQ(spSecond->m_nExits.load(), 1) << "closed, as after the user confirmed leaving";
    EXPECT_EQ(m_spManager->GetTable("c1"), nullptr);
    EXPECT_EQ(m_spOneWindow->GetOpenedGamesCount(), 1);
    std::shared_ptr<ktvpokerlib::CKtvFullScreenMsgBox> spBox = m_spOneWindow->GetFullScreenMsgBox();
    ASSERT_NE(spBox, nullptr);
    ASSERT_TRUE(spBox->IsShown());
    EXPECT_STREQ(spBox->GetText().c_str(), "1 of 1 games are open");
}

} // namespace
} // namespace ktvpokertest
