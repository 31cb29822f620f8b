// The flip game's prize ladder on a layout-mode stage of a window with a stepped juggler: the tickets' layout
// numbers, the first and later wins, the reset, hiding during a win, smaller tiers, restores and hover.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/games/tumblo/CKtvTumbloPrizeLadderCtrl.h"
#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "client/games/tumblo/vortanFlips/CKtvVortanFlipsPrizeLadderCtrl.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/services/textures/CKtvPokerTextureServices.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {
namespace {

using ketra_tumblo::CKtvTumbloPrizeLadderCtrl;

// Runs the prize ladder without real time or drawing: a window with its own juggler lets the tests
// advance the tweens by hand, and layout passes on the stage turn the results into ticket margins.
// The base fixture builds tickets, configuration and container from JSON, attaches the prize data
// and creates the ladder through a replaceable factory function. Tests then report wins, restores
// or hover messages, step the time and compare margins, tints and indices. The derived fixture
// swaps in the levelled variant with ten prizes and a villains bar and reuses the rest. The stage
// is 1000 px wide and margins are fractions of that width, so 40 px reads as 0.04.
class CLadderJugglerWindow : public CPayloadRecordingWindow {
public:
    using CPayloadRecordingWindow::CPayloadRecordingWindow;
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }
    // Mutable because the const GetJuggler hands out a pointer through which the tests and the
    // ladder change it.
    mutable libzarn::CJuggler m_juggler;
};

// A text that does not parse is reported with its content, but the value is still returned and the
// test goes on.
CKtvVariant Json(const std::string& strText)
{
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    CKtvVariant value;
    EXPECT_TRUE(parser.ParseJson(value)) << strText;
    return value;
}

// Tier 0 has five prizes (the top one in two lines), tier 1 three.
constexpr const char* LOGIN = R"({"tags": ["login", "ok"], "payLoad": {"tokensAvailable": [3, 2], "prizeTable": [
    {"maxPosition": 5, "prizes": [[1, "P1"], [2, "P2"], [3, "P3"], [4, "P4"], [5, "Top\nPrize"]]},
    {"maxPosition": 3, "prizes": [[1, "Q1"], [2, "Q2"], [3, "Q3"]]}]}})";

// The three tints differ from each other, so reading a background's colour tells which state a
// ticket is in.
constexpr uint32_t WON = 0xFF102030;
constexpr uint32_t NORMAL = 0xFF808080;
constexpr uint32_t TOP = 0xFFFFFF00;
constexpr float D = 1000.0f;

// A villain: indicator group holding highlight image, avatar, avatar background and won mark.
constexpr const char* VILLAIN = R"({"type": "group", "width": 40, "height": 40, "children": [
    {"type": "image", "width": 40, "height": 40}, {"type": "ktvpokeravatar", "width": 40, "height": 40},
    {"type": "quad", "width": 40, "height": 40}, {"type": "image", "width": 10, "height": 10}]})";

// Tests fill this by position, as in {40, 0.0, 0.5, 0.2, true, {}, {}}, so the order of the
// members must stay as it is.
struct SConfig {
    int nHeight = 40;
    // The ratios are fractions of the ticket height. With 40 px, an overlap of 0 gives a top step
    // of 40 px, an overlap of 0.5 a stack step of 20 px, and a gap of 0.2 gives 8 px.
    double dOverlapTop = 0.0;
    double dOverlapStack = 0.5;
    double dGap = 0.2;
    bool bBackground = true;
    // Extra configuration entries, each followed by a comma.
    std::string strExtra;
    // Replaces the children patterns entry (followed by a comma) when not empty.
    std::string strPatterns;
};

// The window, the prize data and the definitions are declared before the ladder that is given
// pointers to them, so they outlive it. Some tests call TearDown and SetUp themselves to start
// afresh for each row of a table.
class TumbloPrizeLadderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The creator has to be in place before any object is built from a definition, and the
        // avatar type must be registered for the villain layout to be creatable.
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->Register(
            ktvpokerlib::CKtvPokerAvatar::TYPE_NAME, &ktvpokerlib::CKtvPokerAvatar::CreateWithInit);
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetLayoutDesignedAspectRatio(1000.0f / 600.0f);
        m_spStage->SetSize(1000, 600);
        m_storage.Parse(Json(LOGIN));
        // Selects the first prize table. Tests that want another tier set it after SetUp and
        // before Build.
        m_storage.SetManualGameRoundTier(0);
    }
    void TearDown() override
    {
        // The ladder goes before the stage that holds its objects, and the creator last. Resetting
        // empty pointers does nothing, so running this twice in a row is harmless.
        m_upLadder.reset();
        m_spStage.reset();
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
    }
    // Makes the ladder from a configuration and leaves it shown, enabled and laid out. The
    // children patterns are child indices within a ticket: 0 is the background quad, 1 and 2 are
    // the two texts.
    void Build(const SConfig& config)
    {
        const std::string strH = std::to_string(config.nHeight);
        const std::string strTicket =
            R"({"type": "framelayout", "width": 200, "height": )" + strH + R"(, "layout_size": [200, )" + strH +
            R"(], "layout_gravity": "top|left", "layout_marginTop": "0vw", "children": [
                {"type": "quad", "width": 200, "height": )" +
            strH + R"(, "layout_size": [200, )" + strH + R"(], "layout_gravity": "top|left"},
                {"type": "text", "width": 100, "height": 10, "layout_size": [100, 10]},
                {"type": "text", "width": 100, "height": 10, "layout_size": [100, 10]}]})";
        // Definitions are found by prefix plus orientation: "ticket" from the configuration leads
        // to "ticketLandscape". The villain definition is set here too, though only configurations
        // with a villain prefix refer to it.
        m_definitions.SetParameter("villainLandscape", Json(VILLAIN));
        m_definitions.SetParameter("ticketLandscape", Json(strTicket));
        // Without a background the entry is left out of the configuration entirely, while the quad
        // stays in the ticket.
        const std::string strBackground = config.bBackground ? R"("itemTicketImageBackground": "0", )" : "";
        // The container's tag names "ladderConfig" as its configuration, so the two strings must
        // agree. The overlaps and the gap are written as ratios, and the ladder works out the
        // steps from them and the ticket height.
        m_definitions.SetParameter(
            "ladderConfig",
            Json("{" + config.strExtra + R"("itemDefPrefix": "ticket", )" +
                 (config.strPatterns.empty()
                      ? R"("itemChildrenPatterns": {"landscape": {"itemContainerTouchArea": "", )" + strBackground +
                            R"("itemTicketTextPrizeMain": "1", "itemTicketTextPrizeRest": "2"}},)"
                      : config.strPatterns) +
                 R"(
                "colorTicketItemTopPrize": )" +
                 std::to_string(TOP) + R"(, "colorTicketItemNormal": )" + std::to_string(NORMAL) +
                 R"(, "colorTicketItemWon": )" + std::to_string(WON) + R"(, "ratioOverlapTopItem": )" +
                 std::to_string(config.dOverlapTop) + R"(, "ratioOverlapItemInStack": )" +
                 std::to_string(config.dOverlapStack) + R"(, "ratioYGapWonItemsStack": )" +
                 std::to_string(config.dGap) + R"(, "scaleFactorSelectTicketByUserInput": 1.5})"));
        auto spContainer = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()
                               ->CreateDisplayObjectFromDefWithChildren(Json(
                                   R"({"type": "framelayout", "id": "tumbloPrizeLadderCtrl", "visible": false,
                                   "layout_size": [300, 500], "layout_gravity": "top|left",
                                   "tag": {"configurationId": "ladderConfig"}})"));
        m_spStage->AddChild(spContainer, true);
        // The factory pointer lets the derived fixture build its own ladder type with the rest of
        // this method unchanged.
        m_upLadder = m_fnCreate();
        // The prize data is attached before Create, so the ladder has it when its tickets are
        // made.
        m_upLadder->AttachDataStorage(&m_storage);
        ASSERT_TRUE(m_upLadder->Create(spContainer, &m_definitions));
        ASSERT_TRUE(m_upLadder->Show(true));
        m_upLadder->SetEnabled(true);
        // The tickets get their margins in a layout pass, so one has to run before a test reads
        // them.
        Layout();
    }
    // Renders without a target: the pass is wanted for its layout, not for any drawing.
    void Layout() { m_spStage->Render(nullptr, 1.0f); }
    // Goes forward in slices of 50 ms with a layout pass after each, so follow-up tweens and
    // layout changes take effect on the way. Lengths are rounded up to whole slices: 120 would run
    // 150 ms.
    void Step(long long ms)
    {
        for (long long done = 0; done < ms; done += 50) {
            m_window.m_juggler.AdvanceTime(50);
            Layout();
        }
    }
    // Reads the layout property that the ladder animates, not a position on the stage, so the
    // value is independent of where the container lies.
    float Margin(size_t i) const
    {
        CKtvVariant value;
        m_upLadder->GetTicket(i)->spTicket->GetPropertyValue("layout_marginTop", value);
        return value.AsFloat();
    }
    // Hidden tickets are left out, so the size of the result is also the number of tickets in use.
    std::vector<float> Margins() const
    {
        std::vector<float> vec;
        for (size_t i = 0; i < m_upLadder->GetTicketsCount(); ++i)
            if (m_upLadder->GetTicket(i)->spTicket->GetVisible())
                vec.push_back(Margin(i));
        return vec;
    }
    // Needs a ticket with a background, so it must not be used with bBackground set to false.
    uint32_t Tint(size_t i) const { return m_upLadder->GetTicket(i)->spBackground->GetColor().m_uARGB; }
    // The size check ends the function before unequal vectors could be indexed past their end. The
    // tolerance of 1e-5 is a hundredth of a pixel on this stage.
    static void ExpectMargins(const std::vector<float>& vecActual, const std::vector<float>& vecExpected)
    {
        ASSERT_EQ(vecActual.size(), vecExpected.size());
        for (size_t i = 0; i < vecActual.size(); ++i)
            EXPECT_NEAR(vecActual[i], vecExpected[i], 1e-5f) << "ticket " << i;
    }

    CLadderJugglerWindow m_window{libzarn::TSize<int>(1000, 600)};
    std::shared_ptr<libzarn::CStage> m_spStage;
    ketra_tumblo::CKtvTumbloPromoGameDataStorage m_storage;
    CKtvObject m_definitions;
    std::unique_ptr<CKtvTumbloPrizeLadderCtrl> m_upLadder;
    // Has to be set before Build to take effect.
    std::unique_ptr<CKtvTumbloPrizeLadderCtrl> (*m_fnCreate)() = &CKtvTumbloPrizeLadderCtrl::CreateLadder;
};

TEST_F(TumbloPrizeLadderTest, LayoutPassSpacesTheTicketsByHeightAndOverlaps)
{
    // The expected values are fractions of the stage width, in the same unit as the margins.
    struct SCase {
        SConfig config;
        int nTier;
        float fItemHeight, fStackStep, fTopStep, fWonGap, fCompressed;
        std::vector<float> vecMargins;
    } cases[] = {
        // 40 px: top step 40, stack step 20, gap 8 px; y = 100 px, compressed (100 - 8 - 40 - 40) / 2.
        {{40, 0.0, 0.5, 0.2, true, {}, {}}, 0, 0.04f, 0.02f, 0.04f, 0.008f, 0.006f, {0.0f, 0.04f, 0.06f, 0.08f, 0.1f}},
        // 41 px rounds the half steps: top 20.5 -> 21, stack 20.5 -> 21.
        {{41, 0.5, 0.5, 0.2, true, {}, {}}, 0, 0.041f, 0.021f, 0.021f, 0.0082f, (0.084f - 0.0082f - 0.041f - 0.021f) / 2.0f,
         {0.0f, 0.021f, 0.042f, 0.063f, 0.084f}},
        // Three tickets: no compressed step.
        {{40, 0.0, 0.5, 0.2, true, {}, {}}, 1, 0.04f, 0.02f, 0.04f, 0.008f, 0.0f, {0.0f, 0.04f, 0.06f}},
    };
    for (const SCase& c : cases) {
        // Rebuilds the whole fixture for each case, as a second Build on the same stage would add
        // a second container. SetUp puts the tier back to 0, so the case's tier must be set after
        // it.
        TearDown();
        SetUp();
        m_storage.SetManualGameRoundTier(c.nTier);
        Build(c.config);
        EXPECT_NEAR(m_upLadder->GetItemHeight(), c.fItemHeight, 1e-6f);
        EXPECT_NEAR(m_upLadder->GetStackStep(), c.fStackStep, 1e-6f);
        EXPECT_NEAR(m_upLadder->GetTopStep(), c.fTopStep, 1e-6f);
        EXPECT_NEAR(m_upLadder->GetWonGap(), c.fWonGap, 1e-6f);
        // The compressed step is what the two middle tickets share once the bottom ticket is won.
        // In the first case ticket 3 then starts at 40 + 2 * 6 = 52 px and ends at 92, which
        // leaves the 8 px gap above the pile at 100.
        EXPECT_NEAR(m_upLadder->GetCompressedStep(), c.fCompressed, 1e-6f);
        ExpectMargins(Margins(), c.vecMargins);
    }
}

TEST_F(TumbloPrizeLadderTest, TicketsShowThePrizesTopFirstAndHideBeyondTheTier)
{
    Build({});
    ASSERT_EQ(m_upLadder->GetTicketsCount(), 5u);
    // Ticket 0 is the top prize, the reverse of the table's order, and its text is split at the
    // line break into the main and the second text.
    EXPECT_EQ(std::string(m_upLadder->GetTicket(0)->pTextMain->GetText()), "Top");
    EXPECT_EQ(std::string(m_upLadder->GetTicket(0)->pTextRest->GetText()), "Prize");
    EXPECT_EQ(std::string(m_upLadder->GetTicket(4)->pTextMain->GetText()), "P1");
    EXPECT_EQ(Tint(0), TOP);
    EXPECT_EQ(Tint(3), NORMAL);
    m_storage.SetManualGameRoundTier(1);
    // A new tier is picked up when the initial state is set again. The ladder keeps its tickets
    // and hides those beyond the tier: with three prizes, tickets 3 and 4.
    m_upLadder->SetInitialState();
    Layout();
    EXPECT_EQ(Margins().size(), 3u);
    EXPECT_FALSE(m_upLadder->GetTicket(3)->spTicket->GetVisible());
    EXPECT_EQ(std::string(m_upLadder->GetTicket(0)->pTextMain->GetText()), "Q3");
}

TEST_F(TumbloPrizeLadderTest, FirstWinClosesUpTheMiddleAndLaterWinsDropOntoThePile)
{
    Build({});
    const std::vector<float> vecInitial = Margins();
    m_upLadder->ShowPrizeWin(1);
    // The won pile starts at the number of prizes minus the wins, 5 - 1 = 4. The reached index
    // counts from zero, so the first win is 0.
    EXPECT_EQ(m_upLadder->GetWonStart(), 4);
    EXPECT_EQ(m_upLadder->GetReached(), 0);
    // The ticket changes colour for 1000 ms, then the middle tickets move for 350 ms; the last 50
    // ms are a spare slice.
    Step(1000 + 350 + 50);
    EXPECT_EQ(Tint(4), WON);
    // Tickets 0, 1 and the bottom stay; 2 and 3 move to the compressed step.
    ExpectMargins(Margins(), {vecInitial[0], vecInitial[1], 0.046f, 0.052f, vecInitial[4]});

    m_upLadder->ShowPrizeWin(2);
    // For a later win the fall of 250 ms follows the colour change.
    Step(1000 + 250 + 50);
    EXPECT_EQ(Tint(3), WON);
    // Ticket 3 falls by gap + height - compressed step, onto the pile.
    ExpectMargins(Margins(), {0.0f, 0.04f, 0.046f, 0.052f + 0.008f + 0.04f - 0.006f, 0.1f});
    // Ticket 3 comes to rest at 94 px, one compressed step above ticket 4 at 100 px. They overlap,
    // so the newer win must have the higher z-order to lie on top.
    EXPECT_GT(m_upLadder->GetTicket(3)->spTicket->GetLocalZOrder(),
              m_upLadder->GetTicket(4)->spTicket->GetLocalZOrder());

    // A loss rebuilds the initial stack.
    m_upLadder->ClearItemsProgress();
    Step(3000);
    ExpectMargins(Margins(), vecInitial);
    EXPECT_EQ(Tint(3), NORMAL);
    EXPECT_EQ(Tint(4), NORMAL);
    // The raised z-order is undone too: ticket 3 is back at its own index.
    EXPECT_EQ(m_upLadder->GetTicket(3)->spTicket->GetLocalZOrder(), 3);
}

TEST_F(TumbloPrizeLadderTest, WinsBeyondThePrizesOrOnSmallTiersMoveNothing)
{
    struct SCase {
        // Six or nine wins exceed the five prizes and zero is no win, so no pile starts. On the
        // three-prize tier a win does start one, at 3 - 1 = 2, but there are no middle tickets to
        // close up.
        int nTier;
        int nReached;
        int nWonStart;
    } cases[] = {{0, 6, -1}, {0, 9, -1}, {0, 0, -1}, {1, 1, 2}};
    for (const SCase& c : cases) {
        TearDown();
        SetUp();
        m_storage.SetManualGameRoundTier(c.nTier);
        Build({});
        const std::vector<float> vecInitial = Margins();
        m_upLadder->ShowPrizeWin(c.nReached);
        Step(2000);
        EXPECT_EQ(m_upLadder->GetWonStart(), c.nWonStart) << c.nReached;
        ExpectMargins(Margins(), vecInitial);
    }
}

TEST_F(TumbloPrizeLadderTest, HidingDuringAWinEndsItWithTheDataRefreshed)
{
    Build({});
    const std::vector<float> vecInitial = Margins();
    m_upLadder->ShowPrizeWin(1);
    // 500 ms is halfway through the colour change, so the middle tickets have not moved yet.
    Step(500);
    ASSERT_TRUE(m_upLadder->Show(false));
    // Hiding drops the progress and the tint at once. The time stepped afterwards shows that no
    // tween of the interrupted win is left to move a ticket.
    EXPECT_EQ(m_upLadder->GetReached(), -1);
    EXPECT_EQ(Tint(4), NORMAL);
    Step(2000);
    ExpectMargins(Margins(), vecInitial);
}

TEST_F(TumbloPrizeLadderTest, TicketWithoutBackgroundGoesOnWithoutWaiting)
{
    Build({40, 0.0, 0.5, 0.2, false, {}, {}});
    m_upLadder->ShowPrizeWin(1);
    // With no background to colour, the 1000 ms wait falls away and the move starts directly, so
    // 350 ms and one spare slice are enough.
    Step(350 + 50);
    ExpectMargins(Margins(), {0.0f, 0.04f, 0.046f, 0.052f, 0.1f});
}

TEST_F(TumbloPrizeLadderTest, RestoreAppliesAtTheNextLayoutPassWithoutAnimation)
{
    Build({});
    // Restoring zero wins is the same as no progress: no pile appears after the layout pass.
    m_upLadder->RestoreProgress(0);
    Layout();
    EXPECT_EQ(m_upLadder->GetWonStart(), -1);
    m_upLadder->RestoreProgress(2);
    // The restore is only remembered until the next layout pass, because the steps it needs are
    // worked out there.
    EXPECT_EQ(m_upLadder->GetWonStart(), -1);
    Layout();
    EXPECT_EQ(m_upLadder->GetWonStart(), 3);
    EXPECT_EQ(m_upLadder->GetReached(), 1);
    EXPECT_EQ(Tint(3), WON);
    EXPECT_EQ(Tint(2), NORMAL);
    // The same margins as after two animated wins, reached without advancing the juggler.
    ExpectMargins(Margins(), {0.0f, 0.04f, 0.046f, 0.052f + 0.008f + 0.04f - 0.006f, 0.1f});
}

TEST_F(TumbloPrizeLadderTest, HoverScalesUnwonTicketsOnlyWhileEnabled)
{
    Build({});
    // One restored win makes ticket 4 the won one; the rows rely on that.
    m_upLadder->RestoreProgress(1);
    Layout();
    const struct {
        bool bEnabled;
        size_t nTicket;
        int nResult;
        float fScale;
    } rows[] = {{true, 1, 0, 1.5f}, {true, 4, 0, 1.0f}, {false, 1, -1, 1.0f}};
    // An enabled ladder handles the message for a won ticket as well, returning 0, but leaves its
    // scale at 1. When disabled it does not handle the message at all. Leaving brings the scale
    // back, so each row starts from 1.
    for (const auto& row : rows) {
        m_upLadder->SetEnabled(row.bEnabled);
        libzarn::IDisplayObject* pArea = m_upLadder->GetTicket(row.nTicket)->spTouchArea.get();
        EXPECT_EQ(m_upLadder->OnMessage(pArea, libzarn::ZRM_MOUSE_OVER, CKtvVariant()), row.nResult);
        EXPECT_FLOAT_EQ(m_upLadder->GetTicket(row.nTicket)->spBackground->GetScaleX(), row.fScale);
        m_upLadder->OnMessage(pArea, libzarn::ZRM_MOUSE_LEAVE, CKtvVariant());
        EXPECT_FLOAT_EQ(m_upLadder->GetTicket(row.nTicket)->spBackground->GetScaleX(), 1.0f);
    }
    // A sender that is not a ticket's touch area is not handled, even apart from the ladder being
    // disabled by the last row.
    EXPECT_EQ(m_upLadder->OnMessage(m_spStage.get(), libzarn::ZRM_MOUSE_OVER, CKtvVariant()), -1);
}

// Ten prizes for the levelled variant.
constexpr const char* LOGIN_TEN = R"({"tags": ["login", "ok"], "payLoad": {"tokensAvailable": [3], "prizeTable": [
    {"maxPosition": 10, "prizes": [[1, "L1"], [2, "L2"], [3, "L3"], [4, "L4"], [5, "L5"], [6, "L6"], [7, "L7"],
     [8, "L8"], [9, "L9"], [10, "L10"]]}]}})";

// The bar's id must match the group that the fixture adds to the stage, and the prefix leads to
// "villainLandscape" among the definitions.
constexpr const char* VILLAIN_PATTERNS = R"("villainsBarUIControlId": "villainsBar",
    "villainsBarUIControlItemDefPrefix": "villain", "colorVillainItemNormal": 4278190335,
    "colorVillaiItemCurrent": 4294901760,)";
// One map serves two layouts: the ticket entries index the children of a ticket, the villain
// entries those of a villain. So "1" is the main text in one and the avatar in the other.
constexpr const char* VILLAIN_CHILDREN = R"("itemChildrenPatterns": {"landscape": {"itemContainerTouchArea": "",
    "itemTicketImageBackground": "0", "itemTicketTextPrizeMain": "1", "itemTicketTextPrizeRest": "2",
    "itemImageVillainCurrentLevelHighlight": "0", "itemVillainAvatar": "1", "itemImageVillainAvatarBackground": "2",
    "itemImageVillainWonLevelIndicator": "3", "itemContainerRenderUseStencil": "1"}},)";

// Calls to SetUp from the tests' loops reach the override below, so the factory, the ten prizes
// and the bar are set up again for each row.
class VortanFlipsPrizeLadderTest : public TumbloPrizeLadderTest {
protected:
    void SetUp() override
    {
        // The base goes first: it makes the stage and parses the five-prize login, which the
        // ten-prize one then replaces. The bar must be on the stage before Build, where the ladder
        // looks it up.
        TumbloPrizeLadderTest::SetUp();
        m_fnCreate = &ketra_tumblo::CKtvVortanFlipsPrizeLadderCtrl::CreateVortanLadder;
        m_storage.Parse(Json(LOGIN_TEN));
        m_spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()
                                ->CreateDisplayObjectFromDefWithChildren(Json(
                                    R"({"type": "group", "id": "villainsBar", "visible": false})")),
                            false);
    }
    // The cast holds only because the factory of this fixture makes that type, and it needs a
    // ladder, so call it after Build.
    ketra_tumblo::CKtvVortanFlipsPrizeLadderCtrl& Vortan()
    {
        return static_cast<ketra_tumblo::CKtvVortanFlipsPrizeLadderCtrl&>(*m_upLadder);
    }
    // The ticket that carries the highlight, -1 for none, -2 for more than one.
    int Current()
    {
        int nFound = -1;
        // A second highlight turns the index into -2, and further ones leave it there, so a wrong
        // count cannot pass as a valid ticket.
        for (size_t i = 0; i < m_upLadder->GetTicketsCount(); ++i)
            if (Vortan().GetVillain(i)->pCurrentLevelHighlight->GetVisible())
                nFound = nFound == -1 ? static_cast<int>(i) : -2;
        return nFound;
    }
};

TEST_F(VortanFlipsPrizeLadderTest, VillainsRunFromTheTopAvatarDownWithTheirOwnStencil)
{
    SConfig config;
    config.strExtra = VILLAIN_PATTERNS;
    config.strPatterns = VILLAIN_CHILDREN;
    Build(config);
    ASSERT_EQ(m_upLadder->GetTicketsCount(), 10u);
    libzarn::IDisplayObject* pBar = Vortan().GetVillainsBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_TRUE(pBar->GetVisible());
    ASSERT_EQ(pBar->GetChildrenCount(), 10);
    for (size_t i = 0; i < 10; ++i) {
        const auto* pVillain = Vortan().GetVillain(i);
        ASSERT_NE(pVillain->pAvatar, nullptr);
        // Without texture services here the avatar stays requested.
        const int nRequested = pVillain->pAvatar->GetPendingAvatarId() > 0 ? pVillain->pAvatar->GetPendingAvatarId()
                                                                           : pVillain->pAvatar->GetAvatarId();
        // The ids run from 5209 for ticket 0 down to 5200 for ticket 9.
        EXPECT_EQ(nRequested, 5209 - static_cast<int>(i));
        // Each avatar gets a value of its own, from 1 to 10, so neighbours in the bar do not share
        // a stencil value.
        EXPECT_EQ(pVillain->pAvatar->GetStencilReferenceValue(), static_cast<int>(i) + 1);
        // The bottom ticket's villain comes first in the bar.
        EXPECT_EQ(pBar->GetChildAt(9 - static_cast<int>(i)).get(), pVillain->pVillainIndicator);
    }
}

TEST_F(VortanFlipsPrizeLadderTest, HighlightClimbsOneTicketPerWinAndWonLevelsAreMarked)
{
    SConfig config;
    config.strExtra = VILLAIN_PATTERNS;
    config.strPatterns = VILLAIN_CHILDREN;
    Build(config);
    // Before any win the bottom ticket is the current one, and its avatar background has the
    // current colour while the one above has the normal colour.
    EXPECT_EQ(Current(), 9);
    EXPECT_EQ(Vortan().GetVillain(9)->pAvatarBackground->GetColor().m_uARGB, 4294901760u);
    EXPECT_EQ(Vortan().GetVillain(8)->pAvatarBackground->GetColor().m_uARGB, 4278190335u);
    for (int nReached = 1; nReached <= 3; ++nReached) {
        m_upLadder->ShowPrizeWin(nReached);
        // Long enough for the colour change and the move that follows, so each win is finished
        // before the next is reported.
        Step(2000);
        // After two wins the highlight is on ticket 7, and tickets 8 and 9 carry the won mark.
        EXPECT_EQ(Current(), 9 - nReached) << nReached;
        for (size_t i = 0; i < 10; ++i)
            EXPECT_EQ(Vortan().GetVillain(i)->pWonLevelIndicator->GetVisible(), i >= 10u - nReached) << i;
    }
    // Hidden and shown again, the bar comes back with the ladder.
    ASSERT_TRUE(m_upLadder->Show(false));
    EXPECT_FALSE(Vortan().GetVillainsBar()->GetVisible());
    ASSERT_TRUE(m_upLadder->Show(true));
    EXPECT_TRUE(Vortan().GetVillainsBar()->GetVisible());
    // Hiding has dropped the three wins, so the highlight starts at the bottom again.
    EXPECT_EQ(Current(), 9);
}

TEST_F(VortanFlipsPrizeLadderTest, WithoutABarTheVillainPartsAreFoundInTheTickets)
{
    // Tickets: background quad, two texts; the villain patterns point into the ticket.
    SConfig config;
    // No bar id is configured here, so the bar on the stage is not used and stays empty.
    config.strPatterns = R"("itemChildrenPatterns": {"landscape": {"itemTicketImageBackground": "0",
        "itemTicketTextPrizeMain": "1", "itemImageVillainAvatarBackground": "0"}},)";
    Build(config);
    EXPECT_EQ(Vortan().GetVillainsBar(), nullptr);
    EXPECT_EQ(m_spStage->GetDisplayObjectPtr("villainsBar")->GetChildrenCount(), 0);
    const auto* pVillain = Vortan().GetVillain(9);
    // Both patterns name child 0, so the villain's avatar background and the ticket's background
    // are one object. No villain colours are configured either, so the colour checked next is the
    // ladder's own default.
    EXPECT_EQ(pVillain->pAvatarBackground, pVillain->spBackground.get());
    EXPECT_EQ(pVillain->pAvatarBackground->GetColor().m_uARGB, 0xFFE9E8D6u);
}

TEST_F(VortanFlipsPrizeLadderTest, AvatarsAreKeptOnlyAcrossAnOrientationChange)
{
    // The real (unstarted) texture services keep their flag; the ladder finds them when it is made.
    ktvpokerlib::CKtvPokerTextureServices textures;
    ::CKtvPokerLibApplicationFactory::SetServiceQuery([&textures](const char* pszIID, void** ppService) {
        // Other services are reported as absent; only the texture services are answered.
        if (std::string(pszIID) != ktvpokerlib::IKtvPokerTextureServices::IID)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvPokerTextureServices*>(&textures);
        return true;
    });
    // The flag must be on during the change in every row and return to its earlier value
    // afterwards, whether the change completes or the ladder is destroyed midway.
    const struct {
        bool bKeptBefore;
        bool bDestroyedDuringChange;
        bool bKeptDuringChange;
        bool bKeptAfter;
    } rows[] = {{false, false, true, false}, {false, true, true, false}, {true, false, true, true},
                {true, true, true, true}};
    for (const auto& row : rows) {
        TearDown();
        SetUp();
        // Set before Build, so that the ladder meets the flag in the state the row asks for.
        textures.SetKeepNonUsedAvatars(row.bKeptBefore);
        SConfig config;
        config.strExtra = VILLAIN_PATTERNS;
        config.strPatterns = VILLAIN_CHILDREN;
        Build(config);
        // Turns on the keeping of avatars and hides the bar until the change is over.
        m_upLadder->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
        EXPECT_EQ(textures.GetKeepNonUsedAvatarsFlagValue(), row.bKeptDuringChange);
        EXPECT_FALSE(Vortan().GetVillainsBar()->GetVisible());
        if (row.bDestroyedDuringChange) {
            // OnOrientationChanged never comes for a destroyed ladder, so its destruction has to
            // put the flag back.
            m_upLadder.reset();
        } else {
            m_upLadder->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_spStage.get());
            EXPECT_TRUE(Vortan().GetVillainsBar()->GetVisible());
        }
        EXPECT_EQ(textures.GetKeepNonUsedAvatarsFlagValue(), row.bKeptAfter)
            << row.bKeptBefore << row.bDestroyedDuringChange;
    }
    // The texture services are a local object and the query captures them by reference. The ladder
    // must therefore be gone and the query cleared before this body ends, which is earlier than
    // the framework's own TearDown.
    TearDown();
    ::CKtvPokerLibApplicationFactory::SetServiceQuery({});
}

} // namespace
} // namespace ktvpokertest
