// The games-type strip on a harness stage with the real configuration and games-exclusion tables: the
// availability and exclusion filters, no refiltering on a second showing until a disconnection or the valid-user
// start-up, and picks broadcasting their type's message (or nothing without one).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/bottombar/CTalvekLobbyBottomBarGamesSelector.h"
#include "client/tests/lobby/bottombar/support/CLobbyBarTestDatabase.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

using Selector = CTalvekLobbyBottomBarGamesSelector;

// The bar is not marked hidden here, so when a test finds it hidden after binding, the selector
// has done that.
constexpr const char* GAMES_BAR_TREE = R"({"type": "group", "id": "gamesBar", "width": 320, "height": 40, "children": [
    {"type": "pagerstrip", "id": "gamesBarPagerStrip", "width": 320, "height": 40}]})";

// Sit and go depends on the configuration value sngOn, and because the key must exist, a missing
// value hides it just as false does. The last type has no actionMsg, for the case where a pick has
// nothing to broadcast.
constexpr const char* GAMES_BAR_DEFINITIONS = R"({
  "defLobbyBottomBarGamesSelectorPagerStripDataProviderConfig": {"items": [
    {"text": "Cash", "tableType": 0, "actionMsg": 120601},
    {"text": "Tournaments", "tableType": 1, "actionMsg": 120602},
    {"text": "Sit and go", "tableType": 2, "actionMsg": 120603, "availabilityFilter": [
      {"storageType": 2, "storageKey": "sngOn", "compareResult": true, "keyMustExists": true}]},
    {"text": "No action", "tableType": 3}]},
  "defLobbyBottomBarGamesSelectorPagerStripDataProviderItemLandscape": {"type": "group", "width": 80,
    "height": 40, "children": [{"type": "text", "width": 80, "height": 40}]}})";

class LobbyBottomBarGamesSelectorTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(GAMES_BAR_TREE));
        m_definitions = CViewHarnessModule::Definitions(GAMES_BAR_DEFINITIONS);
        // Excludes table type 1, Tournaments in the definitions, for DK. The rule takes effect
        // because the same jurisdiction is made current below.
        const CKtvVariant rules = Json(R"({"DK": {"1": {"all": true}}})");
        m_db.Tables().m_exclusion.UpdateExclusionsData(&rules);
        m_db.Tables().m_exclusion.SetCurrentJurisdiction("DK");
    }
    void TearDown() override
    {
        // The selector is released before the harness that owns the strip it was bound to.
        m_spSelector.reset();
        m_upHarness.reset();
    }
    void Bind()
    {
        // Replaces any earlier selector, so each call starts with one that has not filtered its
        // list yet.
        m_spSelector = std::make_shared<Selector>();
        ASSERT_TRUE(m_upHarness->Bind(m_spSelector, "gamesBar", &m_definitions));
    }
    std::vector<std::string> Shown()
    {
        std::vector<std::string> vec;
        CKtvVariant record;
        // Walks until the provider refuses an index instead of trusting GetCount, which lets a
        // test compare the two.
        for (int i = 0; m_spSelector->GetDataProvider()->GetItemRecord(i, record); ++i)
            vec.push_back(std::string(record.GetFromMap("text")->AsString().c_str()));
        // The same record is reused for every row, so this shows that the refused call empties it
        // and does not leave the last row in it.
        EXPECT_EQ(record.GetType(), CKtvVariant::Type::NONE) << "an empty record outside the list";
        return vec;
    }
    int Pick(int nSelection)
    {
        // The selection is an index into the shown list, not into the configured items. The strip
        // itself is passed as the source, because the selector ignores picks from other objects.
        CKtvVariant data;
        data.AddToMap("selection", nSelection);
        return m_spSelector->OnMessage(m_upHarness->Find("gamesBarPagerStrip").get(),
                                       Selector::ZRM_ITEM_SELECTED_CLICKED, data);
    }

    // Declared first, so the tables outlive the selector and the harness when the fixture is
    // destroyed.
    ktvpokertest::CLobbyBarTestDatabase m_db;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<Selector> m_spSelector;
};

TEST_F(LobbyBottomBarGamesSelectorTest, ShownTypesPassTheAvailabilityAndExclusionFilters)
{
    const struct {
        const char* pszName;
        bool bSngOn;
        bool bExclusionTable;
        std::vector<std::string> shown;
    } cases[] = {
        {"tournaments excluded, sit and go off", false, true, {"Cash", "No action"}},
        {"tournaments excluded, sit and go on", true, true, {"Cash", "Sit and go", "No action"}},
        {"no exclusion table: only the filters", true, false, {"Cash", "Tournaments", "Sit and go", "No action"}},
    };
    // The rule for type 1 removes Tournaments in the first two cases, and sngOn decides on Sit and
    // go. Without the exclusion table Tournaments comes back, so a missing table excludes nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Set before the first showing, since that is when the filters are applied.
        m_db.Tables().m_config.AddCustomParameter("sngOn", CKtvVariant(c.bSngOn));
        m_db.Tables().bExclusions = c.bExclusionTable;
        Bind();
        EXPECT_TRUE(Shown().empty()) << "nothing before the first showing";
        {
            // The inner block gives the stage lock back before Show is called.
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            EXPECT_FALSE(m_upHarness->Find("gamesBar")->GetVisible()) << "created hidden";
        }
        ASSERT_TRUE(m_spSelector->Show(true));
        EXPECT_EQ(Shown(), c.shown);
        // The count has to agree with the number of records that can actually be read.
        EXPECT_EQ(m_spSelector->GetDataProvider()->GetCount(), static_cast<int>(c.shown.size()));
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        EXPECT_TRUE(m_upHarness->Find("gamesBar")->GetVisible());
    }
}

TEST_F(LobbyBottomBarGamesSelectorTest, TheListIsRebuiltOnlyAfterADisconnectionOrTheValidUserStartUp)
{
    Bind();
    ASSERT_TRUE(m_spSelector->Show(true));
    // sngOn has not been set yet, so Sit and go is missing because its key does not exist.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Cash", "No action"}));
    // The filter would now let Sit and go through, so a list that stays the same proves it was not
    // filtered again.
    m_db.Tables().m_config.AddCustomParameter("sngOn", CKtvVariant(true));
    ASSERT_TRUE(m_spSelector->Show(false));
    ASSERT_TRUE(m_spSelector->Show(true));
    // The bar is already shown, so the call changes nothing and returns false; the hide and show
    // before it each changed the state and returned true.
    EXPECT_FALSE(m_spSelector->Show(true));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Cash", "No action"})) << "not filtered again";
    // Start-up refilters at once while the bar is visible, with no new showing needed.
    m_spSelector->OnMessage(nullptr, Selector::ZRM_KTVPOKERLIB_VALID_USER_STARTUP_FINISHED, CKtvVariant());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Cash", "Sit and go", "No action"}));
    m_db.Tables().m_config.AddCustomParameter("sngOn", CKtvVariant(false));
    // A disconnection only empties the list. It is filled again at the next showing, which by then
    // reads sngOn as false.
    m_spSelector->OnMessage(nullptr, Selector::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    EXPECT_TRUE(Shown().empty());
    ASSERT_TRUE(m_spSelector->Show(false));
    ASSERT_TRUE(m_spSelector->Show(true));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Cash", "No action"}));
}

TEST_F(LobbyBottomBarGamesSelectorTest, APickBroadcastsItsTypesMessageAndOtherwiseNothing)
{
    // Makes the shown list Cash, Sit and go, No action, so that shown positions differ from
    // configured ones.
    m_db.Tables().m_config.AddCustomParameter("sngOn", CKtvVariant(true));
    Bind();
    EXPECT_EQ(Pick(0), Selector::MESSAGE_PASSED_ON) << "hidden";
    ASSERT_TRUE(m_spSelector->Show(true));
    const struct {
        int nSelection;
        int nBroadcast; // 0: nothing
    } cases[] = {{0, 120601}, {1, 120603}, {2, 0}, {3, 0}, {-1, 0}};
    // Selection 1 gives 120603, the message of Sit and go, because Tournaments is filtered out;
    // taking the configured index would give 120602. Selection 2 has no message, and 3 and -1 lie
    // outside the list. All are consumed, since the strip sent them while shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nSelection);
        // A new witness for each case, so broadcasts of earlier picks are not counted again.
        ktvpokertest::CBroadcastWitness witness;
        EXPECT_EQ(Pick(c.nSelection), Selector::MESSAGE_CONSUMED);
        std::vector<int> vecIds;
        for (const auto& message : witness.Collect()) {
            // Keeps only the ids of the configured types, so unrelated broadcasts cannot disturb
            // the comparison.
            if (message.id >= 120601 && message.id <= 120603)
                vecIds.push_back(message.id);
        }
        EXPECT_EQ(vecIds, c.nBroadcast ? std::vector<int>{c.nBroadcast} : std::vector<int>{});
    }
    // A pick from elsewhere is not the strip's.
    EXPECT_EQ(m_spSelector->OnMessage(m_upHarness->Find("gamesBar").get(), Selector::ZRM_ITEM_SELECTED_CLICKED,
                                      Json(R"({"selection": 0})")),
              Selector::MESSAGE_PASSED_ON);
}

TEST_F(LobbyBottomBarGamesSelectorTest, CreateFailsWithoutTheProviderDefinitions)
{
    Selector selector;
    CKtvObject empty = CViewHarnessModule::Definitions("{}");
    // Create reports each missing input by returning false: first the provider entries, then the
    // definitions as a whole, then the display object.
    EXPECT_FALSE(selector.Create(m_upHarness->Find("gamesBar"), &empty));
    EXPECT_FALSE(selector.Create(m_upHarness->Find("gamesBar"), nullptr));
    EXPECT_FALSE(selector.Create(nullptr, &m_definitions));
}

} // namespace
