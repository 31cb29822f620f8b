// The features legend popup: its entries in order for a record, two per row with the unused cells hidden, the
// rebuild on a new language only, the placement at the top or the bottom, and showing twice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/lobby/mtt/CLobbyMttSpecificLegendView.h"
#include "client/tests/lobby/mtt/support/CMttListsSuite.h"
#include "framework/displayobj/CLayoutParams.h"

namespace ktvclienttest {
namespace {

// Binds a legend view to a small popup tree on the harness stage and checks which entries it
// derives from a record, how it fills its rows and where it places itself. Make has to run first,
// since it builds the tree, the definitions and the view. A test then pushes a record, selects it
// with SetTournamentId and calls Show, after which Cells reads the filled rows back. BuildEntries
// can also be asked directly, without showing anything.
class LegendViewTest : public CMttListsSuite {
protected:
    using Legend = CLobbyMttSpecificLegendView;

    void SetUp() override
    {
        CMttListsSuite::SetUp();
        // The texts are loaded as en_US, so the tests can compare plain English words and later
        // switch to another language name.
        ASSERT_TRUE(Localizer()->LoadBuffer(LEGEND_TEXTS, "en_US", true));
    }
    void TearDown() override
    {
        // The view is bound to objects of the tree, so it is released first, and both go before
        // the suite takes down its own parts.
        m_spLegend.reset();
        m_spTree.reset();
        CMttListsSuite::TearDown();
    }
    // The popup of that height (0 for the stage's) on the stage, with a stick-by-top margin.
    void Make(int nPopupHeight, double dStickByTop)
    {
        const std::string strHeight = std::to_string(nPopupHeight);
        // Make may run several times in a test. The old view and tree have to go first, because
        // the new tree uses the same ids on the same stage.
        m_spLegend.reset();
        if (m_spTree)
            m_spTree->RemoveFromParent(true);
        // The rows container starts without children; the view fills it from the row definitions
        // below. The margin is written through std::to_string, so 0.3 becomes 0.300000, which is
        // still a valid JSON number.
        m_spTree = m_upHarness->Build(R"({"type": "framelayout", "id": "stageRoot", "layout_size": [-1, -1],
            "children": [{"type": "linearlayout", "id": "mttSpecificLobbyViewLegendPopup", "layout_size": [400, )" +
                                      strHeight + R"(], "tag": {"stickByTopMargin": )" + std::to_string(dStickByTop) +
                                      R"(}, "children": [{"type": "linearlayout", "orientation": "vertical",
                "id": "mttSpecificLobbyViewLegendPopupTournamentSpecific", "layout_size": [400, -2]}]}]})");
        ASSERT_TRUE(m_spTree);
        // The image is child 0 and the text child 1. The childrenPatterns below name the same
        // positions, and Cells reads the text from child 1, so the three have to change together.
        const std::string strCell = R"({"type": "group", "children": [{"type": "image"}, {"type": "text"}]})";
        const std::string strRow = R"({"type": "linearlayout", "layout_size": [400, 30], "children": [)" + strCell +
                                   ", " + strCell + "]}";
        // Portrait and landscape get the same row and the same patterns, so the results do not
        // depend on the stage's orientation. Each feature has an icon name of its own, which lets
        // Icons tell the entries apart.
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(
            R"({"defMttSpecificLobbyLegendViewConfig": {"textures": {"statusIcons": {"turbo": "iTurbo",
                "texas": "iTexas", "omaha": "iOmaha", "bounty": "iBounty", "bountyJPPKO": "iJpPko", "twitch": "iTwitch",
                "qualifier": "iQualifier", "estimate": "iEstimate", "phased": "iPhased", "slow": "iSlow"}},
                "childrenPatterns": {"portrait": {"icon": "0", "text": "1"}, "landscape": {"icon": "0", "text": "1"}}},
             "defMttSpecificLobbyViewLegendPopupSpecificRowPortrait": )" + strRow +
            R"(, "defMttSpecificLobbyViewLegendPopupSpecificRowLandscape": )" + strRow + "}");
        m_spLegend = std::make_shared<Legend>();
        ASSERT_TRUE(m_upHarness->Bind(m_spLegend, "mttSpecificLobbyViewLegendPopup", &m_definitions));
    }
    libzarn::IDisplayObject* Popup() const { return m_spLegend->GetCurrentSet()->spPopup.get(); }
    // Every cell of the rows: its text, "-" when the cell or its row is hidden.
    std::vector<std::string> Cells() const
    {
        std::vector<std::string> vec;
        libzarn::IDisplayObject* pRows = m_spLegend->GetCurrentSet()->spRows.get();
        // Without a rows container the result is empty. The two cells per row match the row
        // definition built in Make.
        for (int nRow = 0; pRows && nRow < pRows->GetChildrenCount(); ++nRow)
            for (int nCell = 0; nCell < 2; ++nCell) {
                auto spRow = pRows->GetChildAt(nRow);
                auto spCell = spRow->GetChildAt(nCell);
                // A hidden row hides both of its cells, whatever their own flags say, so the row
                // is asked first.
                vec.push_back(!spRow->GetVisible() || !spCell->GetVisible() ? "-" : Shown(spCell, 1));
            }
        return vec;
    }
    // Reduces the entries to their icon names in order, which is enough to check both the choice
    // and the sequence, including features that have no text in LEGEND_TEXTS.
    static std::vector<std::string> Icons(const std::vector<Legend::SEntry>& vec)
    {
        std::vector<std::string> vecOut;
        for (const auto& entry : vec)
            vecOut.push_back(entry.strIcon);
        return vecOut;
    }

    // Holds texts for the entries whose cells are compared. Slow, phased and estimate have none
    // here, as the tests check those by icon.
    static constexpr const char* LEGEND_TEXTS = R"({"table": {"buyin": {"gameType": "Game"}},
        "common": {"gameType": {"texas": "Hold'em", "omaha": "Omaha"}},
        "schedule": {"speed": "Speed", "turbo": "Turbo"},
        "specificMttLobby": {"legendView": {"bounty": "Bounty", "bountyJPPKO": "Mystery", "qualifier": "Qualifier"}}})";

    std::shared_ptr<libzarn::IDisplayObject> m_spTree;
    std::shared_ptr<Legend> m_spLegend;
};

TEST_F(LegendViewTest, EntriesFollowTheRecordInTheirOrder)
{
    Make(300, 0);
    struct SCase {
        const char* pszRecord;
        std::vector<std::string> icons;
    };
    // The order is the view's own, not that of the tags: slow, satellite, phase comes out as
    // qualifier, phased, slow, with the game type ahead and the estimate last. Mystery progressive
    // replaces the bounty icon but adds nothing without the bounty tag. A stream link under
    // somebody else's key gives no entry, and a record without a game falls back to texas.
    const std::vector<SCase> cases = {
        {R"("tournamentTags": ["turbo", "bounty"])", {"iTexas", "iTurbo", "iBounty"}},
        {R"("tournamentTags": ["bounty"], "mysteryProgressive": true, "game": "Omaha")", {"iOmaha", "iJpPko"}},
        {R"("mysteryProgressive": true)", {"iTexas"}},
        {R"("extraLinks": {"twitch": "{\"someoneElse\": \"https://s.example/x\"}"})", {"iTexas"}},
        {R"("tournamentTags": ["slow", "satellite", "phase"], "durationEstimateSeconds": 60)",
         {"iTexas", "iQualifier", "iPhased", "iSlow", "iEstimate"}},
    };
    uint64_t nId = 2000;
    for (const SCase& c : cases) {
        // A new id per case keeps fields of an earlier record out of the next one.
        m_db.Push(++nId, "T", c.pszRecord);
        EXPECT_EQ(Icons(m_spLegend->BuildEntries(Record(nId))), c.icons) << c.pszRecord;
    }
    // A tournament the table does not know shows the game type alone.
    EXPECT_EQ(Icons(m_spLegend->BuildEntries(CKtvVariant())), std::vector<std::string>{"iTexas"});
}

TEST_F(LegendViewTest, RowsHoldTwoEntriesAndHideWhatIsUnused)
{
    Make(300, 0);
    m_db.Push(2101, "T", R"("tournamentTags": ["turbo", "bounty"])");
    m_db.Push(2102, "T", R"("tournamentTags": ["bounty"])");
    m_spLegend->SetTournamentId(2101);
    ASSERT_TRUE(m_spLegend->Show(true));
    // Showing a popup that is already shown changes nothing and reports false.
    EXPECT_FALSE(m_spLegend->Show(true));
    // Three entries need two rows, so the fourth cell is left over and hidden. The game type puts
    // its title and value on separate lines, while the speed joins them with a colon.
    EXPECT_EQ(Cells(), (std::vector<std::string>{"Game\nHold'em", "Speed: Turbo", "Bounty", "-"}));
    ASSERT_TRUE(m_spLegend->Show(false));
    // Fewer entries for the next tournament: the second row goes away as a whole.
    m_spLegend->SetTournamentId(2102);
    ASSERT_TRUE(m_spLegend->Show(true));
    // Four cells are still read, so the second row object stays in the container and is only
    // hidden, ready for a tournament with more entries.
    EXPECT_EQ(Cells(), (std::vector<std::string>{"Game\nHold'em", "Bounty", "-", "-"}));
}

TEST_F(LegendViewTest, ANewLanguageRebuildsTheTextsTheSameOneDoesNot)
{
    Make(300, 0);
    m_db.Push(2201, "T", R"("tournamentTags": ["bounty"])");
    m_spLegend->SetTournamentId(2201);
    ASSERT_TRUE(m_spLegend->Show(true));
    ASSERT_EQ(Cells()[1], "Bounty");
    ASSERT_TRUE(Localizer()->LoadBuffer(R"({"specificMttLobby": {"legendView": {"bounty": "Kopfgeld"}}})", "de_DE", true));
    // The popup is still open, and the message alone has to bring the new text into the existing
    // cells, without another Show.
    m_spLegend->OnMessage(nullptr, Legend::ZRM_LANGUAGE_CHANGED, CKtvVariant());
    EXPECT_EQ(Cells()[1], "Kopfgeld");
    // A different text under the same language name makes the two outcomes distinguishable: a
    // rebuild would show Andere, so Kopfgeld proves that the view compared the language and left
    // the cells alone.
    ASSERT_TRUE(Localizer()->LoadBuffer(R"({"specificMttLobby": {"legendView": {"bounty": "Andere"}}})", "de_DE", true));
    m_spLegend->OnMessage(nullptr, Legend::ZRM_LANGUAGE_CHANGED, CKtvVariant());
    EXPECT_EQ(Cells()[1], "Kopfgeld");
}

TEST_F(LegendViewTest, ThePopupSticksToTheBottomWhenTheTopMarginLeavesNoRoom)
{
    const int nStage = m_upHarness->Stage()->GetHeight();
    // The shares are cut to whole pixels below, so the stage has to be tall enough for that not to
    // tip the comparison.
    ASSERT_GT(nStage, 100);
    struct SCase {
        double dShare;
        int nGravity;
        float fTopMargin;
    };
    // 0.3 of the stage from the top against the room below the popup: 0.8 of the stage leaves 0.2, 0.5 leaves 0.5.
    for (const SCase& c : {SCase{0.8, Legend::GRAVITY_BOTTOM, 0.0f}, SCase{0.5, Legend::GRAVITY_TOP, 0.3f}}) {
        SCOPED_TRACE(c.dShare);
        Make(static_cast<int>(nStage * c.dShare), 0.3);
        // This tournament is not pushed. The legend then holds the game type alone, which is
        // enough for the placement.
        m_spLegend->SetTournamentId(2301);
        ASSERT_TRUE(m_spLegend->Show(true));
        // Between Show and the placement the popup takes part in the layout but is fully
        // transparent, so it is not seen at a position it is about to leave.
        EXPECT_TRUE(m_spLegend->IsListeningForLayout());
        EXPECT_FLOAT_EQ(Popup()->GetAlpha(), 0.0f);
        ASSERT_TRUE(m_upHarness->Pump());
        // Sets the height by hand after the layout pass, so the calculation works on this case's
        // share whatever height the pass produced.
        Popup()->SetHeight(static_cast<int>(nStage * c.dShare));
        m_spLegend->RecalculateLegendViewGravity();
        ASSERT_TRUE(Popup()->GetLayoutParams());
        // The mask keeps the vertical bits, so a horizontal gravity does not disturb the
        // comparison.
        EXPECT_EQ(Popup()->GetLayoutParams()->m_nGravity & Legend::GRAVITY_VERTICAL_MASK, c.nGravity);
        // Sticking to the bottom also clears the top margin to 0; at the top the configured 0.3 is
        // kept.
        EXPECT_FLOAT_EQ(Popup()->GetLayoutParams()->m_fMarginValueTop, c.fTopMargin);
        // Visible after its placement, even when no further layout pass comes.
        EXPECT_FLOAT_EQ(Popup()->GetAlpha(), 1.0f);
        // The placement ends the listening, so later layout passes do not start it again.
        EXPECT_FALSE(m_spLegend->IsListeningForLayout());
        m_spLegend->Show(false);
        m_spLegend.reset();
    }
}

TEST_F(LegendViewTest, TheOneTouchLayerClosesItFromOutside)
{
    Make(300, 0);
    ASSERT_TRUE(m_spLegend->Show(true));
    // The popup counts as inside, but its parent, the stage root, does not, so a touch there may
    // close it.
    EXPECT_TRUE(m_spLegend->IsTouchIsInsideOneTouchCloseLayerItem(Popup()));
    EXPECT_FALSE(m_spLegend->IsTouchIsInsideOneTouchCloseLayerItem(m_spTree.get()));
    // Closing has to reach both the view's own state and the popup object, which are checked
    // separately.
    m_spLegend->CloseItemByOneTouchLayer();
    EXPECT_FALSE(m_spLegend->GetVisible());
    EXPECT_FALSE(Popup()->GetVisible());
}

} // namespace
} // namespace ktvclienttest
