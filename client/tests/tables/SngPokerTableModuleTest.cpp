// The client's sit-and-go table as the application registers it: its factory makes a sit-and-go table module
// under the name the application knows, and its application views stay absent.

#include <gtest/gtest.h>

#include <memory>

#include "client/app/CTalvekApp.h"
#include "client/tables/CSngPokerTable.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace {

class SngPokerTableModuleTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(SngPokerTableModuleTest, FactoryMakesASitAndGoTableUnderItsApplicationName)
{
    EXPECT_STREQ(CSngPokerTable::GetGameModuleName(), "sngPokerTable");
    EXPECT_TRUE(CTalvekApp::SetGameModuleFactory(CSngPokerTable::GetGameModuleName(),
                                                 &CSngPokerTable::CreateSngPokerTableGameModule));
    const std::shared_ptr<libzarn::IGameModule> spModule = CSngPokerTable::CreateSngPokerTableGameModule();
    auto* pTable = dynamic_cast<CSngPokerTable*>(spModule.get());
    ASSERT_NE(pTable, nullptr);
    EXPECT_EQ(pTable->GetPokerTableType(), ktvpokerlib::POKER_TABLE_TYPE_SNG);
    EXPECT_TRUE(pTable->IsBuyInPopupPending());
    EXPECT_FALSE(pTable->CreateSettingsPopupInstance());
    EXPECT_FALSE(pTable->CreateCombinedPromotionsViewInstance());
}

} // namespace
