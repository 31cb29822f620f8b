// The client's tournament table as the application registers it: its factory makes a tournament table module
// under the name the tables manager asks for, and its application views stay absent.

#include <gtest/gtest.h>

#include <memory>

#include "client/app/CTalvekApp.h"
#include "client/tables/CMttPokerTable.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace {

class MttPokerTableModuleTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(MttPokerTableModuleTest, FactoryMakesATournamentTableUnderItsApplicationName)
{
    EXPECT_STREQ(CMttPokerTable::GetGameModuleName(), "mttPokerTable");
    EXPECT_TRUE(CTalvekApp::SetGameModuleFactory(CMttPokerTable::GetGameModuleName(),
                                                 &CMttPokerTable::CreateMttPokerTableGameModule));
    const std::shared_ptr<libzarn::IGameModule> spModule = CMttPokerTable::CreateMttPokerTableGameModule();
    auto* pTable = dynamic_cast<CMttPokerTable*>(spModule.get());
    ASSERT_NE(pTable, nullptr);
    EXPECT_EQ(pTable->GetPokerTableType(), ktvpokerlib::POKER_TABLE_TYPE_MTT);
    EXPECT_FALSE(pTable->IsMttRebuyAvailable());
    EXPECT_FALSE(pTable->IsMttAddonAvailable());
    EXPECT_TRUE(pTable->GetHUDGameType().empty());
    EXPECT_FALSE(pTable->CreateBreakAdvancedPopupInstance());
    EXPECT_FALSE(pTable->CreateSettingsPopupInstance());
    EXPECT_FALSE(pTable->CreateCombinedPromotionsViewInstance());
}

} // namespace
