// The table module hands its chip flight timelines ("tableChipsAnimationsConfig") to the chip towers while it
// builds its game stage: they are published for its definitions, as a copy of their own.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "pokerlib/table/chips/CKtvPokerTableChipStackRenderer.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"

namespace {

using ktvpokerlib::CKtvPokerTableChipStackRenderer;
using ktvpokertest::CTableTestHarness;

// Splices a flight timeline into the text of a table definition, opens and loads that table, and
// then asks the renderer for the timelines published for the table's own configuration value. That
// value, read from the table's module variables, serves both as the argument of the lookup and as
// the original to compare with.
class TableChipTimelinesTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(TableChipTimelinesTest, TheTablesFlightTimelinesArePublishedForItsDefinitions)
{
    std::string table = CTableTestHarness::DEFAULT_TABLE;
    const std::string variables = R"("variables": {)";
    // Inserted right behind the opening brace and ended with a comma, so the variables already
    // there still follow as valid JSON. The marker has to occur in the default table exactly as
    // spelled.
    table.insert(table.find(variables) + variables.size(),
                 R"("tableChipsAnimationsConfig": {"chip_stack_move_animation": [{"time": 0, "x": "from_x"},
                    {"time": 250, "x": "target_x"}, {"time": 300, "y": "target_y"}]}, )");
    CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, table);
    ktvpokerlib::IKtvPokerTable::CPokerTableParameters params;
    params.m_nCashGameId = 11;
    params.m_strInstance = "cg000081";
    ASSERT_EQ(harness.Open(params), 0);
    ASSERT_TRUE(harness.WaitLoaded(std::chrono::seconds(10)));
    auto spTable = harness.Table();
    ASSERT_TRUE(spTable);
    const CKtvVariant* config = spTable->ModuleVariables().GetFromMap("tableChipsAnimationsConfig");
    ASSERT_NE(config, nullptr);
    const auto published = CKtvPokerTableChipStackRenderer::GetAnimationTimeLines(config);
    // One element for each key time spliced in: 0, 250 and 300.
    EXPECT_EQ(published->m_varToPot.GetSize(), 3u);
    // Compares the addresses of the first elements, since equal contents would not show whether
    // they are shared.
    EXPECT_NE(published->m_varToPot.AsVector()[0].get(),
              config->GetFromMap("chip_stack_move_animation")->AsVector()[0].get())
        << "a copy, not the table's own elements";
}

} // namespace
