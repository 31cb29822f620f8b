// A seat's indicators and touch areas: touches on the plate, avatar and areas, the hero's rebuy or add-on mark,
// the big-blind toggle and rebuy areas, the low-big-blind warning, the leader mark, the bounty badge and its offset,
// the layout by HUD mode and the emotes handed to the seat's emotion view.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/CFrameAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/cash/CashTableMessageIds.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatIndicators.h"
#include "pokerlib/table/seats/IKtvPokerTableSeatBountyBadge.h"
#include "pokerlib/table/seats/IKtvPokerTableSeatEmotionView.h"
#include "pokerlib/tests/table/seats/support/CFakeHUDService.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

namespace {

using namespace ktvpokerlib;

// A table state that answers one record for its client seat.
class CIndicatorsTableState : public ktvpokertest::CSeatsTableState {
public:
    // Compares the stored record's own client seat with the seat asked for, so a record for seat 0
    // answers 0 and seat 3 gets null. With no record stored, each seat gets null.
    SeatPtr GetPlayerData(int32_t nClientSeat) override
    {
        return m_spPlayer && m_spPlayer->GetClientSideSeatPosition() == nClientSeat ? m_spPlayer : nullptr;
    }
    // Shared with the test that sets it, so a later change to the record, such as a new status,
    // shows up in the next lookup without storing it again.
    SeatPtr m_spPlayer;
};

// A table whose rebuy, add-on and big-blind answers the test sets.
class CIndicatorsTable : public ktvpokertest::CSeatsTable {
public:
    // Hands out the base table's state until m_bAnswerRecords is set. Tests that write to m_state,
    // for example to change the table type, need the flag left false, because m_recordState does
    // not receive those writes.
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override
    {
        return m_bAnswerRecords ? &m_recordState : CSeatsTable::GetCurrentTableState();
    }
    CIndicatorsTableState m_recordState;
    bool m_bAnswerRecords = false;
    bool IsSpectatingTable() override { return m_bSpectating; }
    bool IsMttRebuyAvailable() override { return m_bMttRebuy; }
    bool IsMttAddonAvailable() override { return m_bMttAddon; }
    bool IsCashGameRebuyAvailableByPlayerStack() override { return m_bCashRebuy; }
    bool IsShowValuesInBBUnits(bool) override { return m_bInBB; }
    // Initialises the table again with new parameters and no first argument. An id of 0 stands for
    // a table that is no cash game, as the rebuy cases use it. The table id matters to the HUD
    // test, where statistics are matched against 77.
    void SetCashGame(int32_t nId, uint64_t uTableId = 77)
    {
        Parameters params;
        params.m_nCashGameId = nId;
        params.m_uTableId = uTableId;
        Initialize(nullptr, &params);
    }
    // The overrides read these flags at the moment of the call. Changing one tells the seat
    // nothing; the seat must be given a record or a message before it asks again.
    bool m_bSpectating = false;
    bool m_bMttRebuy = false;
    bool m_bMttAddon = false;
    bool m_bCashRebuy = false;
    bool m_bInBB = false;
};

// An emotion view that records what the seat asks of it.
struct SEmotionLog {
    // Counts each Create call, including those that fail, so a retry after a failure shows as 2.
    int nCreated = 0;
    // An input rather than a record: the test sets it to choose whether the next Create succeeds.
    bool bCreateResult = true;
    libzarn::IDisplayObject* pContainer = nullptr;
    std::vector<std::pair<int32_t, int32_t>> vecShown;
    std::vector<bool> vecMirrored;
    // Counts only Show(false) calls; Show(true) adds nothing.
    int nHidden = 0;
    std::vector<int> vecOrientationsLeft;
    std::vector<int> vecOrientationsEntered;
};

// Writes into a log owned by the test, held by reference. The view lives inside the seat, so the
// log has to be declared before the seat to be destroyed after it.
class CRecordingEmotionView : public IKtvPokerTableSeatEmotionView {
public:
    explicit CRecordingEmotionView(SEmotionLog& log) : m_log(log) {}
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject*) override
    {
        ++m_log.nCreated;
        m_log.pContainer = spContainer.get();
        return m_log.bCreateResult;
    }
    void SetPlayerHorzMirroredView(bool bMirrored) override { m_log.vecMirrored.push_back(bMirrored); }
    // Logs the request before judging it, so refused emotes can be checked too. The result is true
    // only if both numbers are non-zero: (4, 3) gives true, while (4, 0) and (0, 3) give false.
    bool ShowEmotion(int32_t nId, int32_t nSeconds) override
    {
        m_log.vecShown.emplace_back(nId, nSeconds);
        return nId != 0 && nSeconds != 0;
    }
    void Show(bool bShow) override { m_log.nHidden += bShow ? 0 : 1; }
    void OnBeforeOrientationChanged(int nOrientation) override { m_log.vecOrientationsLeft.push_back(nOrientation); }
    void OnOrientationChanged(int nOrientation, libzarn::IStage*) override
    {
        m_log.vecOrientationsEntered.push_back(nOrientation);
    }
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }

private:
    SEmotionLog& m_log;
};

// What the seats' bounty badges were given, by all the badges one factory made.
struct SBountyLog {
    int nMade = 0;
    int nDestroyed = 0;
    // Set by the test to make the next Create calls fail; the other fields are filled by the
    // badges.
    bool bCreateFails = false;
    // These shared pointers keep the container and the root alive until the log is reset or
    // destroyed, even after the seat that passed them is gone.
    std::shared_ptr<libzarn::IDisplayObject> spContainer;
    std::shared_ptr<libzarn::IDisplayObject> spRoot;
    std::vector<std::string> vecBounties; // "<text>|<alternative 0 or 1>"
    std::vector<libzarn::TPoint<int>> vecOffsets;
};

// Adds to one log shared by all badges of the factory, so nMade and nDestroyed together tell how
// many badges are still alive. The log is held by reference and must outlive the seat, since the
// destructor writes to it.
class CRecordingBountyBadge : public IKtvPokerTableSeatBountyBadge {
public:
    explicit CRecordingBountyBadge(SBountyLog& log) : m_log(log) { ++m_log.nMade; }
    ~CRecordingBountyBadge() override { ++m_log.nDestroyed; }
    void SetDispObjContainer(const std::shared_ptr<libzarn::IDisplayObject>& spContainer) override
    {
        m_log.spContainer = spContainer;
    }
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spRoot, CKtvObject* pDefinitions) override
    {
        m_log.spRoot = spRoot;
        // Succeeds only when the seat passes no definitions. A seat that did pass some would end
        // up without a badge, and the check for a non-null badge would stop the test.
        return !m_log.bCreateFails && pDefinitions == nullptr;
    }
    void SetBounty(const TKtvString<char>& strText, bool bAlternative) override
    {
        // Folds both arguments into one string so that a whole sequence compares in one step: "$5"
        // with false becomes "$5|0", and a cleared bounty becomes "|0".
        m_log.vecBounties.push_back(std::string(strText.c_str()) + (bAlternative ? "|1" : "|0"));
    }
    void OffsetPosition(const libzarn::TPoint<int>& ptOffset) override { m_log.vecOffsets.push_back(ptOffset); }

private:
    SBountyLog& m_log;
};

// Builds the two-element list a seat takes as its bounty: the text at index 0 and the alternative
// flag at index 1. The order matters, as the test reads the text back from index 0.
CKtvVariant Bounty(const char* pszText, bool bAlternative)
{
    CKtvVariant::VariantVector vec;
    vec.push_back(std::make_shared<CKtvVariant>(TKtvString<char>(pszText)));
    vec.push_back(std::make_shared<CKtvVariant>(bAlternative));
    return CKtvVariant(std::move(vec));
}

class SeatIndicatorsTest : public ktvpokertest::CSeatsStageFixture {
protected:
    // Each pattern is a chain of child indexes from the seat's root, so "0/2/1" is the second
    // child of the fadeable group's third child. The indexes 7 to 13 must agree with the order in
    // which MakeIndicatorsSeat adds its children. The warning image's "0" is different: the
    // warning test finds that image as the warning's own first child.
    static constexpr const char* INDICATORS_CONFIG = R"([{}, {"childrenPatterns": {
        "fadeableGroup": "0", "playerPlateImage": "0/0", "avatar": "0/1", "playerDataContainer": "0/2",
        "aliasText": "0/2/0", "balanceText": "0/2/1", "actionText": "0/3", "handStrengthText": "0/4",
        "sitoutIndicatorImage": "0/5", "statusIndicatorsContainer": "0/6", "lowBBWarningIndicator": "0/7",
        "lowBBWarningImage": "0", "rebuyImage": "0/8", "touchRebuyQuad": "0/9", "touchBBToggleQuad": "0/10",
        "emotionsContainer": "0/11", "imageDailySpecialsLeaderIndicator": "0/12", "bountyContainer": "0/13"},
        "playerPlateHeightNormal": 40, "playerPlateHeightExtended": 60}])";

    // The factories are static and the ones set here capture a log on the test's stack by
    // reference. Left in place, they would be called in a later test with a dangling reference.
    void TearDown() override
    {
        IKtvPokerTableSeatEmotionView::SetFactory(nullptr);
        IKtvPokerTableSeatBountyBadge::SetFactory(nullptr);
        CSeatsStageFixture::TearDown();
    }
    // A seat whose tree also has the warning, the rebuy mark, both touch areas, the emotes and the leader mark.
    std::unique_ptr<Seat> MakeIndicatorsSeat(int n = 0, const char* entry = "{}",
                                             std::shared_ptr<libzarn::IDisplayObject> lowBB = nullptr)
    {
        // The base tree must already fill children 0 to 6 of the group, because the additions
        // below are expected at 7 onwards. Inserting or reordering an AddChild call here shifts
        // the paths in INDICATORS_CONFIG and the numbers given to Group.
        auto root = AddSeatTree(n);
        auto group = root->GetChildAt(0);
        // The default warning is a hidden frame animation holding one image. A caller can pass
        // another object to see how the seat treats a warning of the wrong type.
        if (!lowBB) {
            lowBB = libzarn::CFrameAnimation::Create();
            lowBB->SetVisible(false);
            lowBB->AddChild(libzarn::CImage::Create(), false);
        }
        group->AddChild(lowBB, false);
        auto rebuy = libzarn::CImage::Create();
        // The decimal colours are 0x111111 for a rebuy and 0x222222 for an add-on. They carry no
        // alpha, and the rebuy test expects them back as 0xFF111111 and 0xFF222222.
        CKtvVariant tag = Json(R"({"colorRebuy": 1118481, "colorAddon": 2236962})");
        rebuy->SetTag(tag);
        group->AddChild(rebuy, false);
        auto rebuyTouch = libzarn::CImage::Create();
        // This starting width is meant to differ from the result: on a cash table the area is
        // expected to grow from 50 to 90.
        rebuyTouch->SetSize(50, 40);
        group->AddChild(rebuyTouch, false);
        auto toggle = libzarn::CImage::Create();
        toggle->SetSize(30, 40);
        // Starts hidden, like the warning and the leader mark, so a visible one in a test was
        // shown by the seat.
        toggle->SetVisible(false);
        group->AddChild(toggle, false);
        group->AddChild(libzarn::CFrameLayout::Create(), false);
        auto leader = libzarn::CImage::Create();
        leader->SetVisible(false);
        group->AddChild(leader, false);
        group->AddChild(libzarn::CFrameLayout::Create(), false);
        // The seat gets m_indicatorsTable and not the fixture's m_table, so the flags of
        // CIndicatorsTable are the ones that reach it.
        auto seat = std::make_unique<Seat>(&m_indicatorsTable);
        // The common configuration comes before Create because it holds the paths by which the
        // seat finds its objects. The seat's own entry follows in Configure, once those objects
        // and the index are in place.
        seat->SetCommonConfig(Json(INDICATORS_CONFIG));
        // A non-fatal check, since Google Test's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(seat->Create(root, &m_definitions));
        seat->SetLocalIndex(n);
        seat->Configure(6, Json(entry));
        return seat;
    }
    // Seats a player who is in play by notifying the seat with a fresh record. Calling it again
    // with another name therefore acts as a new player taking the same seat.
    void Seated(Seat& seat, int n, bool hero, const char* name = "ann")
    {
        seat.OnPlayerDataChangedNotify(Record(n, POKER_TABLE_PLAYER_STATUS_IN_PLAY, name, 5000, 0, hero));
    }
    // Takes the same child numbers as the paths in INDICATORS_CONFIG, so 9 is the rebuy touch area
    // and 13 the bounty container. The raw pointer is good only while the seat's tree keeps the
    // child.
    static libzarn::IDisplayObject* Group(const Seat& seat, int child)
    {
        return seat.GetFadeableGroupObj()->GetChildAt(child).get();
    }
    // Sends the end of a click straight to the seat with the target as sender, bypassing hit
    // testing, visibility and touchability. The seat's return value is passed back.
    int Click(Seat& seat, libzarn::IDisplayObject* target)
    {
        return seat.OnMessage(target, libzarn::ZRM_LCLICK_END, CKtvVariant());
    }

    // Google Test makes a new fixture for each test, so the flags start false each time. As a
    // member, the table also outlives the seats that are local to a test body.
    CIndicatorsTable m_indicatorsTable;
};

// A click on the hero's own plate, or on the hero's avatar without a HUD, posts nothing. With a
// HUD the avatar opens the statistics popup instead, the hero's included, except when the user is
// only spectating. Notes are asked for only in the spectating case.
TEST_F(SeatIndicatorsTest, TouchesOnThePlateAvatarAndAreasPostWhatTheSeatAndTheTableCallFor)
{
    // The values index the targets array further down, so both must keep the same order.
    enum Target { PLATE, AVATAR, REBUY, TOGGLE };
    struct Case {
        const char* name;
        Target target;
        bool hero;
        bool hud;
        bool spectating;
        int expectedId;      // 0: nothing posted
        int expectedIndex;   // the posted index, or -1 for a map or an empty payload
        bool showNotes;
    };
    const Case cases[] = {
        {"opponent plate", PLATE, false, false, false, ZRM_KTVPOKERLIB_TABLE_PLAYER_CONTAINER_TOUCHED, 3, false},
        {"hero plate", PLATE, true, false, false, 0, -1, false},
        {"opponent avatar", AVATAR, false, false, false, ZRM_KTVPOKERLIB_TABLE_PLAYER_CONTAINER_TOUCHED, 3, false},
        {"hero avatar", AVATAR, true, false, false, 0, -1, false},
        {"avatar, HUD", AVATAR, false, true, false, ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOW, -1, false},
        {"hero avatar, HUD", AVATAR, true, true, false, ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOW, -1, false},
        {"avatar, HUD, spectating", AVATAR, false, true, true, ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOW, -1, true},
        {"hero avatar, HUD, spectating", AVATAR, true, true, true, 0, -1, false},
        {"rebuy area", REBUY, false, false, false, ZRM_KTVPOKERLIB_TABLE_BALANCE_POPUP_SHOW, -1, false},
        {"hero toggle", TOGGLE, true, false, false, ZRM_KTVPOKERLIB_TABLE_BB_UNITS_TOGGLED, 3, false},
        {"opponent toggle", TOGGLE, false, false, false, 0, -1, false},
    };
    const int ids[] = {ZRM_KTVPOKERLIB_TABLE_PLAYER_CONTAINER_TOUCHED, ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOW,
                       ZRM_KTVPOKERLIB_TABLE_BALANCE_POPUP_SHOW, ZRM_KTVPOKERLIB_TABLE_BB_UNITS_TOGGLED};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The seat is never handed this service; its lifetime alone decides whether the case runs
        // with a HUD. Being declared before the seat, it is destroyed after it.
        std::unique_ptr<ktvpokertest::CFakeHUDService> hud;
        if (c.hud)
            hud = std::make_unique<ktvpokertest::CFakeHUDService>();
        m_indicatorsTable.m_bSpectating = c.spectating;
        auto seat = MakeIndicatorsSeat(3);
        Seated(*seat, 3, c.hero);
        // The window keeps its messages across the cases, so only growth counts. The second case
        // that posts a container touch finds one already there and must add exactly one. The
        // counts are taken after seating, which leaves out whatever seating itself posted.
        std::vector<size_t> before;
        for (int id : ids)
            before.push_back(m_window.Payloads(id).size());
        libzarn::IDisplayObject* targets[] = {Group(*seat, 0), Group(*seat, 1), Group(*seat, 9), Group(*seat, 10)};
        // The click returns 0 also in the cases where nothing is posted, so a silent click still
        // counts as handled.
        EXPECT_EQ(Click(*seat, targets[c.target]), 0);
        for (size_t i = 0; i < std::size(ids); ++i) {
            const auto payloads = m_window.Payloads(ids[i]);
            const size_t added = payloads.size() - before[i];
            // Checks that the other messages stayed away as well. With an expected id of 0 no
            // entry matches, so all four must show no growth.
            if (ids[i] != c.expectedId) {
                EXPECT_EQ(added, 0u) << ids[i];
                continue;
            }
            ASSERT_EQ(added, 1u);
            const CKtvVariant& payload = payloads.back();
            // The payload depends on the message: a seat index for the plate touch and the toggle,
            // a map with index and notes flag for the HUD popup, and an empty value for the
            // balance popup.
            if (c.expectedIndex >= 0) {
                EXPECT_EQ(payload.AsInt(), c.expectedIndex);
            } else if (c.expectedId == ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOW) {
                EXPECT_EQ(payload.AsMap().at("idxPlayer")->AsInt(), 3);
                EXPECT_EQ(payload.AsMap().at("showNotes")->AsBool(), c.showNotes);
            } else {
                EXPECT_EQ(payload.GetType(), CKtvVariant::Type::NONE);
            }
        }
    }
    m_indicatorsTable.m_bSpectating = false;
}

// The table gives three independent answers, and the cases fix how they combine. The stack rule
// counts only with a non-zero cash game id, an add-on wins over a rebuy when both are open, and an
// opponent gets no mark even with all three set.
TEST_F(SeatIndicatorsTest, TheHerosRebuyMarkTakesTheRebuyOrAddOnColourAndShowsItsTouchArea)
{
    struct Case {
        const char* name;
        int32_t cashGameId;
        bool cashRebuy, mttRebuy, mttAddon, hero;
        bool shown;
        uint32_t color;
    };
    const Case cases[] = {
        {"cash rebuy", 12, true, false, false, true, true, 0xFF111111},
        {"cash without a rebuy", 12, false, false, false, true, false, 0},
        {"stack rule off a cash game", 0, true, false, false, true, false, 0},
        {"tournament add-on", 0, false, true, true, true, true, 0xFF222222},
        {"tournament rebuy", 0, false, true, false, true, true, 0xFF111111},
        {"opponent", 12, true, true, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is set up before the seat is filled, because the hero's record is what makes
        // the seat ask for the rebuy state.
        m_indicatorsTable.SetCashGame(c.cashGameId);
        m_indicatorsTable.m_bCashRebuy = c.cashRebuy;
        m_indicatorsTable.m_bMttRebuy = c.mttRebuy;
        m_indicatorsTable.m_bMttAddon = c.mttAddon;
        auto seat = MakeIndicatorsSeat();
        Seated(*seat, 0, c.hero);
        const CKtvPokerTableSeatIndicators& indicators = *seat->GetIndicators();
        EXPECT_EQ(indicators.GetRebuyImage()->GetVisible(), c.shown);
        EXPECT_EQ(indicators.GetRebuyTouchArea()->GetVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(indicators.GetRebuyImage()->GetColor().m_uARGB, c.color);
        }
        // Without a HUD service the hero's avatar is touchable exactly while the mark shows.
        if (c.hero) {
            EXPECT_EQ(seat->GetAvatarDisplayObj()->GetTouchable(), c.shown);
        }
    }
}

// Neither message carries the new state; both only make the seat ask the table again. That is why
// the message ending in SHOW hides the mark here: by then the table offers no rebuy.
TEST_F(SeatIndicatorsTest, TheRebuyStateMessagesRecheckTheHerosMark)
{
    auto seat = MakeIndicatorsSeat();
    Seated(*seat, 0, true);
    const CKtvPokerTableSeatIndicators& indicators = *seat->GetIndicators();
    ASSERT_FALSE(indicators.GetRebuyImage()->GetVisible());
    m_indicatorsTable.m_bMttRebuy = true;
    // The result is -1, unlike the 0 of a click the seat has handled, although the mark is
    // updated.
    EXPECT_EQ(seat->OnMessage(nullptr, ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE, CKtvVariant()), -1);
    EXPECT_TRUE(indicators.GetRebuyImage()->GetVisible());
    m_indicatorsTable.m_bMttRebuy = false;
    seat->OnMessage(nullptr, ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_SHOW, CKtvVariant());
    EXPECT_FALSE(indicators.GetRebuyImage()->GetVisible());
}

// Cash tables look at the two settings and ignore the table's display: the first case shows the
// toggle with inBB false, the third hides it with inBB true. Tournaments do the reverse and follow
// inBB alone.
TEST_F(SeatIndicatorsTest, TheHerosBigBlindToggleFollowsTheCashSettingsOrTheTablesBigBlindDisplay)
{
    struct Case {
        const char* name;
        ePokerTableTypes type;
        bool toggleOff, playInBB, inBB;
        bool shown;
    };
    const Case cases[] = {
        {"cash, on", POKER_TABLE_TYPE_CASH, false, true, false, true},
        {"cash, toggle off wins", POKER_TABLE_TYPE_CASH, true, true, true, false},
        {"cash, not in big blinds", POKER_TABLE_TYPE_CASH, false, false, true, false},
        {"tournament in big blinds", POKER_TABLE_TYPE_MTT, true, false, true, true},
        {"tournament in chips", POKER_TABLE_TYPE_MTT, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_indicatorsTable.m_state.UpdateTableType(c.type);
        m_indicatorsTable.Set("playInBBCashGamesTableToggleOff", c.toggleOff);
        m_indicatorsTable.Set("playInBBCashGames", c.playInBB);
        m_indicatorsTable.m_bInBB = c.inBB;
        auto seat = MakeIndicatorsSeat();
        Seated(*seat, 0, true);
        EXPECT_EQ(seat->GetIndicators()->GetBBToggleArea()->GetVisible(), c.shown);
        // The street change asks again.
        m_indicatorsTable.m_bInBB = !c.inBB;
        seat->OnMessage(nullptr, ZRM_KTVPOKERLIB_TABLE_STREET_CHANGED, CKtvVariant());
        if (c.type != POKER_TABLE_TYPE_CASH) {
            EXPECT_EQ(seat->GetIndicators()->GetBBToggleArea()->GetVisible(), !c.inBB);
        }
    }
}

TEST_F(SeatIndicatorsTest, OnACashTableTheRebuyAreaSpansThePlateUpToTheToggle)
{
    m_indicatorsTable.m_state.UpdateTableType(POKER_TABLE_TYPE_CASH);
    auto seat = MakeIndicatorsSeat();
    Seated(*seat, 0, true);
    // The plate spans 0 to 120 in the group, the toggle is 30 wide; the avatar does not count while the HUD
    // statistics are pending.
    const auto& area = seat->GetIndicators()->GetRebuyTouchArea();
    EXPECT_EQ(area->GetPosX(), 0);
    // The plate's 120 less the toggle's 30 gives 90, so the two touch areas do not overlap.
    EXPECT_EQ(area->GetWidth(), 90);
}

TEST_F(SeatIndicatorsTest, TheLowBigBlindWarningPlaysOverThePlate)
{
    auto seat = MakeIndicatorsSeat();
    const auto& warning = seat->GetIndicators()->GetLowBBIndicator();
    seat->ShowLowBBWarning(true);
    EXPECT_TRUE(warning->GetVisible());
    EXPECT_TRUE(seat->IsLowBBWarningShown());
    const auto image = warning->GetChildAt(0);
    // The image was created without a size, so the 120 comes from the seat fitting it to the
    // plate's width.
    EXPECT_EQ(image->GetWidth(), 120);
    // An empty action text leaves the plate at its normal height.
    EXPECT_EQ(seat->GetCurrentObjectsSet()->m_spPlateImage->GetHeight(), 40);
    seat->ShowLowBBWarning(false);
    EXPECT_FALSE(warning->GetVisible());
    EXPECT_FALSE(seat->IsLowBBWarningShown());
}

// The seat plays the warning as a frame animation. Given a plain image it must neither fail nor
// show it, which is why the image is hidden beforehand.
TEST_F(SeatIndicatorsTest, AWarningThatIsNoAnimationIsLeftAlone)
{
    auto still = libzarn::CImage::Create();
    still->SetVisible(false);
    auto seat = MakeIndicatorsSeat(0, "{}", still);
    seat->ShowLowBBWarning(true);
    EXPECT_FALSE(still->GetVisible());
}

// The whole alias has to match, with case ignored: "aNN" lights Ann's seat, "Anna" does not, and
// an empty leader name lights nobody.
TEST_F(SeatIndicatorsTest, TheLeaderMarkLightsTheSeatWhoseAliasMatchesInAnyCase)
{
    auto seat = MakeIndicatorsSeat();
    Seated(*seat, 0, false, "Ann");
    seat->SetDailySpecialsPromoLeaderIndicatorTexture("promo/leader");
    const auto& leader = seat->GetIndicators()->GetLeaderIndicator();
    std::string texture;
    leader->GetTextureName(texture);
    EXPECT_EQ(texture, "promo/leader");
    const struct {
        const char* leader;
        bool lit;
    } cases[] = {{"aNN", true}, {"Ann", true}, {"Anna", false}, {"", false}};
    for (const auto& c : cases) {
        seat->ShowDailySpecialsPromoLeaderIndicatorByPlayerAlias(c.leader);
        EXPECT_EQ(leader->GetVisible(), c.lit) << c.leader;
    }
    // A new player on the seat is checked against the leader kept.
    seat->ShowDailySpecialsPromoLeaderIndicatorByPlayerAlias("bob");
    EXPECT_FALSE(leader->GetVisible());
    // No new leader call follows; the seat itself has to compare the new alias "BOB" with the kept
    // "bob".
    Seated(*seat, 0, false, "BOB");
    EXPECT_TRUE(leader->GetVisible());
}

// The avatar setting picks which list is read. A list of the wrong length or with a non-number is
// dropped as a whole: ["3", 4] gives 0 and 0, not 0 and 4.
TEST_F(SeatIndicatorsTest, TheBountyOffsetComesFromTheAvatarModeListsOfExactlyTwoNumbers)
{
    struct Case {
        const char* name;
        const char* entry;
        bool avatars;
        libzarn::TPoint<int> offset;
    };
    const Case cases[] = {
        {"with avatars", R"({"bountyOffset": [3, 4], "bountyNoAvatarOffset": [5, 6]})", true, {3, 4}},
        {"without avatars", R"({"bountyOffset": [3, 4], "bountyNoAvatarOffset": [5, 6]})", false, {5, 6}},
        {"three numbers", R"({"bountyOffset": [3, 4, 5]})", true, {0, 0}},
        {"not numbers", R"({"bountyOffset": ["3", 4]})", true, {0, 0}},
        {"none", "{}", true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_table.m_bAvatars = c.avatars;
        m_indicatorsTable.m_bAvatars = c.avatars;
        auto seat = MakeIndicatorsSeat(0, c.entry);
        EXPECT_EQ(seat->CalculateBountyBadgeOffset().x, c.offset.x);
        EXPECT_EQ(seat->CalculateBountyBadgeOffset().y, c.offset.y);
    }
}

TEST_F(SeatIndicatorsTest, AHUDModeLaysTheSeatOutAndAddsItsBountyOffsetOnceSubscribed)
{
    ktvpokertest::CFakeHUDService hud;
    // The mode is set before the seat is made, so configuring the seat already applies the layout
    // for mode 2.
    hud.m_eMode = IKtvPokerTableHUDService::HUD_UI_MODE_2;
    // The table id must be 77 for the second statistics message below to count as this table's
    // own.
    m_indicatorsTable.SetCashGame(5, 77);
    // The HUD entries are keyed by the mode's number as text. Mode 1 deliberately has three
    // numbers for its badge offset, which makes that offset unusable.
    const char* entry = R"({"bountyOffset": [3, 4], "hudModeObjectsProps": {
        "2": {"imagePlayerPlate": {"width": 200}, "textAlias": {"x": 7}, "bountyBadge": [10, 20]},
        "1": {"bountyBadge": [1, 1, 1]}}})";
    auto seat = MakeIndicatorsSeat(0, entry);
    const auto& plate = seat->GetCurrentObjectsSet()->m_spPlateImage;
    const auto& alias = seat->GetCurrentObjectsSet()->m_spAliasText;
    EXPECT_EQ(plate->GetWidth(), 200);
    EXPECT_EQ(alias->GetPosX(), 7);
    // Not subscribed yet: the HUD's bounty offset waits.
    EXPECT_EQ(seat->CalculateBountyBadgeOffset().x, 3);
    // Statistics for another table change nothing; this table's clear the pending flag.
    seat->OnMessage(nullptr, IKtvPokerTableHUDService::ZRM_KTVPOKERLIB_HUD_STATS_UPDATED, Json(R"({"tid": 78})"));
    EXPECT_TRUE(seat->GetIndicators()->IsHUDStatsPending());
    seat->OnMessage(nullptr, IKtvPokerTableHUDService::ZRM_KTVPOKERLIB_HUD_STATS_UPDATED, Json(R"({"tid": 77})"));
    EXPECT_FALSE(seat->GetIndicators()->IsHUDStatsPending());
    // The HUD offset is added to the configured one: 3 + 10 = 13 across and 4 + 20 = 24 down.
    EXPECT_EQ(seat->CalculateBountyBadgeOffset().x, 13);
    EXPECT_EQ(seat->CalculateBountyBadgeOffset().y, 24);
    // A mode with a malformed offset keeps only the configured one.
    hud.m_eMode = IKtvPokerTableHUDService::HUD_UI_MODE_1;
    seat->OnMessage(nullptr, IKtvPokerTableHUDService::ZRM_KTVPOKERLIB_HUD_MODE_CHANGED, CKtvVariant(1));
    EXPECT_EQ(seat->CalculateBountyBadgeOffset().x, 3);
    // A mode without an entry and no default puts the objects back as designed.
    hud.m_eMode = IKtvPokerTableHUDService::HUD_UI_MODE_OFF;
    seat->OnMessage(nullptr, IKtvPokerTableHUDService::ZRM_KTVPOKERLIB_HUD_MODE_CHANGED, CKtvVariant(0));
    // The seat has to remember the designed values from before mode 2 changed them, since 120 and
    // 0 appear nowhere in the entry.
    EXPECT_EQ(plate->GetWidth(), 120);
    EXPECT_EQ(alias->GetPosX(), 0);
    EXPECT_EQ(seat->CalculateBountyBadgeOffset().x, 3);
}

// The seat cleans the request before passing it on. Seconds are held between 0 and 60, so 100000
// becomes 60 and -5 becomes 0. Values that are not numbers become 0, as does the id 8589934592,
// which is 2 to the power of 33 and does not fit 32 bits. The view is still called with the zeros,
// and its answer is what ShowEmotion returns.
TEST_F(SeatIndicatorsTest, EmotesGoToTheSeatsEmotionViewWithTheirIdAndSeconds)
{
    SEmotionLog log;
    IKtvPokerTableSeatEmotionView::SetFactory(
        [&log](IKtvPokerTable*) { return std::make_unique<CRecordingEmotionView>(log); });
    auto seat = MakeIndicatorsSeat(0, R"({"avatar_align": "right"})");
    const struct {
        const char* request;
        int32_t id, seconds;
        bool shown;
    } cases[] = {
        {R"({"assetid": 4, "showtime": 3})", 4, 3, true},
        {R"({"assetid": 4, "showtime": 0})", 4, 0, false},
        {R"({"assetid": 0, "showtime": 3})", 0, 3, false},
        {R"({"assetid": 4, "showtime": 100000})", 4, 60, true},
        {R"({"assetid": 4, "showtime": -5})", 4, 0, false},
        {R"({"assetid": 8589934592, "showtime": 3})", 0, 3, false},
        {R"({"assetid": "4", "showtime": [3]})", 0, 0, false},
        {R"({})", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(seat->ShowEmotion(Json(c.request)), c.shown);
        ASSERT_FALSE(log.vecShown.empty());
        EXPECT_EQ(log.vecShown.back().first, c.id);
        EXPECT_EQ(log.vecShown.back().second, c.seconds);
    }
    // One view, made on the emotions container, mirrored for the avatar on the right.
    EXPECT_EQ(log.nCreated, 1);
    EXPECT_EQ(log.pContainer, Group(*seat, 11));
    ASSERT_FALSE(log.vecMirrored.empty());
    EXPECT_TRUE(log.vecMirrored.back());
    // The table's id and the seat's hiding hide the emote.
    const int hidden = log.nHidden;
    seat->OnMessage(seat->GetDisplayGroup().get(), ZRM_KTVPOKERLIB_TABLE_ID_SET, CKtvVariant());
    EXPECT_EQ(log.nHidden, hidden + 1);
}

// A view whose Create fails must not be kept or asked to show anything. The second emote then
// makes a fresh one, which brings the count of Create calls to 2.
TEST_F(SeatIndicatorsTest, AnEmotionViewThatFailsIsDroppedAndMadeAgainOnTheNextEmote)
{
    SEmotionLog log;
    log.bCreateResult = false;
    IKtvPokerTableSeatEmotionView::SetFactory(
        [&log](IKtvPokerTable*) { return std::make_unique<CRecordingEmotionView>(log); });
    auto seat = MakeIndicatorsSeat();
    EXPECT_FALSE(seat->ShowEmotion(Json(R"({"assetid": 4, "showtime": 3})")));
    EXPECT_TRUE(log.vecShown.empty());
    log.bCreateResult = true;
    EXPECT_TRUE(seat->ShowEmotion(Json(R"({"assetid": 4, "showtime": 3})")));
    EXPECT_EQ(log.nCreated, 2);
    // Without a factory a seat shows no emotes and does not fail.
    IKtvPokerTableSeatEmotionView::SetFactory(nullptr);
    // A new seat is needed here, because the first one already holds a working view and would not
    // ask for a factory.
    auto plain = MakeIndicatorsSeat(1);
    EXPECT_FALSE(plain->ShowEmotion(Json(R"({"assetid": 4, "showtime": 3})")));
}

// The first call gets the orientation being left and hides the seat; the second gets the one
// entered and restores the look from what the seat and the table remember. The test wipes objects
// between the two to stand in for a freshly loaded layout.
TEST_F(SeatIndicatorsTest, AnOrientationChangeCarriesTheSeatsLookWarningAndLeaderMarkAcrossWithoutAnimating)
{
    const auto portrait = static_cast<Seat::Orientation>(1);
    const auto landscape = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    SEmotionLog log;
    IKtvPokerTableSeatEmotionView::SetFactory([&log](IKtvPokerTable*) {
        return std::make_unique<CRecordingEmotionView>(log);
    });
    auto seat = MakeIndicatorsSeat(0);
    auto player = Record(0, POKER_TABLE_PLAYER_STATUS_FOLDED, "ann", 5000, 0, true);
    // The table's state and the seat share this one record, so a lookup during the change finds
    // the same folded player the seat already shows.
    m_indicatorsTable.m_recordState.m_spPlayer = player;
    m_indicatorsTable.m_bAnswerRecords = true;
    seat->OnPlayerDataChangedNotify(player);
    // Lets the fade of the folded player finish at 0.7 before the change. Otherwise the later
    // check could not tell a restored alpha from one still moving.
    Step(300);
    m_window.Deliver(*seat);
    ASSERT_FLOAT_EQ(seat->GetFadeableGroupObj()->GetAlpha(), 0.7f);
    seat->ShowEmotion(Json(R"({"assetid": 4, "showtime": 5})"));
    seat->SetDailySpecialsPromoLeaderIndicatorTexture("promo/leader");
    seat->ShowDailySpecialsPromoLeaderIndicatorByPlayerAlias("ANN");
    seat->ShowLowBBWarning(true);
    const auto& leader = seat->GetIndicators()->GetLeaderIndicator();
    const auto& alias = seat->GetCurrentObjectsSet()->m_spAliasText;
    const auto root = seat->GetDisplayGroup();
    // Folding may already have posted state changes, so the count is taken just before the
    // orientation changes.
    const size_t stateChanges = m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_PLAYER_STATE_CHANGED).size();

    seat->OnBeforeOrientationChanged(landscape);
    EXPECT_FALSE(root->GetVisible());
    EXPECT_FALSE(seat->GetIndicators()->GetLowBBIndicator()->GetVisible());
    EXPECT_EQ(log.vecOrientationsLeft, std::vector<int>{landscape});
    // What the other orientation's layout would lose.
    leader->SetTexture(std::string());
    leader->SetVisible(false);
    alias->SetText("");

    seat->OnOrientationChanged(portrait, m_spStage.get());
    EXPECT_EQ(seat->GetOrientation(), portrait);
    EXPECT_TRUE(root->GetVisible());
    // No time is stepped since the change, so 0.7 must have been set directly.
    EXPECT_FLOAT_EQ(seat->GetFadeableGroupObj()->GetAlpha(), 0.7f) << "restored at once, not faded again";
    EXPECT_TRUE(seat->IsLowBBWarningShown());
    EXPECT_TRUE(seat->GetIndicators()->GetLowBBIndicator()->GetVisible());
    std::string texture;
    leader->GetTextureName(texture);
    EXPECT_EQ(texture, "promo/leader");
    EXPECT_TRUE(leader->GetVisible());
    EXPECT_EQ(std::string(alias->GetText().c_str()), "ann");
    EXPECT_EQ(log.vecOrientationsEntered, std::vector<int>{portrait});
    // The restoring state has to end with the call; later updates must not be treated as part of
    // the orientation change.
    EXPECT_FALSE(seat->GetDataRestoringFlag());
    EXPECT_EQ(m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_PLAYER_STATE_CHANGED).size(), stateChanges)
        << "the seat's state did not change";

    // The orientation it is in already only takes the stage.
    root->SetVisible(false);
    seat->OnOrientationChanged(portrait, m_spStage.get());
    EXPECT_FALSE(root->GetVisible());
    EXPECT_EQ(log.vecOrientationsEntered, std::vector<int>{portrait});
}

// An empty seat still has a record, one with the status for no player. The restore after an
// orientation change meets that record again and must not take it for a player who has just left.
TEST_F(SeatIndicatorsTest, AnEmptySeatStaysHiddenAcrossAnOrientationChangeAndIsNotReportedEmptyAgain)
{
    auto seat = MakeIndicatorsSeat(0);
    auto player = Record(0, POKER_TABLE_PLAYER_STATUS_IN_PLAY);
    seat->OnPlayerDataChangedNotify(player);
    // Changes the same record in place, so the next notification reports the seated player as
    // gone.
    Update(*player, POKER_TABLE_PLAYER_STATUS_NO_PLAYER);
    m_indicatorsTable.m_recordState.m_spPlayer = player;
    m_indicatorsTable.m_bAnswerRecords = true;
    seat->OnPlayerDataChangedNotify(player);
    // Gives the departure time to finish and delivers its messages, so that the root is hidden and
    // the emptied message already counted before the change.
    Step(600);
    m_window.Deliver(*seat);
    const auto root = seat->GetDisplayGroup();
    ASSERT_FALSE(root->GetVisible());
    const size_t emptied = m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_SEAT_EMPTIED).size();
    seat->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    seat->OnOrientationChanged(static_cast<Seat::Orientation>(1), m_spStage.get());
    // Time is stepped a second time so that a delayed repeat of the emptied message would have
    // arrived before the final count.
    Step(600);
    m_window.Deliver(*seat);
    EXPECT_FALSE(root->GetVisible());
    EXPECT_EQ(m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_SEAT_EMPTIED).size(), emptied);
}

TEST_F(SeatIndicatorsTest, ABountyTextMakesTheSeatsBadgeOnceAndEveryLaterBountyGoesToIt)
{
    // Without avatars the seat reads bountyNoAvatarOffset, the only list this entry has.
    m_indicatorsTable.m_bAvatars = false;
    const char* entry = R"({"bountyNoAvatarOffset": [3, 4]})";
    SBountyLog log;
    {
        SCOPED_TRACE("no factory: the text is kept only");
        auto seat = MakeIndicatorsSeat(0, entry);
        seat->SetBounty(Bounty("$5", true));
        EXPECT_EQ(dbread::String(dbread::At(seat->GetBounty(), 0)), "$5");
        EXPECT_EQ(seat->GetIndicators()->GetBountyBadge(), nullptr);
        // Clears the stage so that the next block's tree for seat 0 does not join the one left by
        // this seat.
        m_spStage->RemoveChildren(0, -1, false);
    }
    IKtvPokerTableSeatBountyBadge::SetFactory([&log] { return std::make_unique<CRecordingBountyBadge>(log); });
    {
        SCOPED_TRACE("a badge that cannot be built is dropped and the next text tries again");
        log.bCreateFails = true;
        auto seat = MakeIndicatorsSeat(0, entry);
        seat->SetBounty(Bounty("$5", false));
        seat->SetBounty(Bounty("$6", false));
        // Two texts make two badges and both are destroyed, so a failed badge is neither kept nor
        // given the bounty.
        EXPECT_EQ(log.nMade, 2);
        EXPECT_EQ(log.nDestroyed, 2);
        EXPECT_EQ(seat->GetIndicators()->GetBountyBadge(), nullptr);
        EXPECT_TRUE(log.vecBounties.empty());
        m_spStage->RemoveChildren(0, -1, false);
    }
    // Resets the log in place, which also lets Create succeed again. The factory holds a reference
    // to this same object, so it needs no new registration.
    log = SBountyLog();
    {
        SCOPED_TRACE("the first text makes the badge, later ones and the alias's clearing go to it");
        auto seat = MakeIndicatorsSeat(0, entry);
        Seated(*seat, 0, false, "ann");
        seat->SetBounty(CKtvVariant());
        EXPECT_EQ(log.nMade, 0) << "an empty bounty without a badge makes none";
        seat->SetBounty(Bounty("$5", false));
        ASSERT_NE(seat->GetIndicators()->GetBountyBadge(), nullptr);
        EXPECT_EQ(log.spContainer.get(), Group(*seat, 13));
        EXPECT_EQ(log.spRoot, seat->GetDisplayGroup());
        // The offset is given once, when the badge is made; the later bounties do not move it.
        ASSERT_EQ(log.vecOffsets.size(), 1u);
        EXPECT_EQ(log.vecOffsets[0].x, 3);
        EXPECT_EQ(log.vecOffsets[0].y, 4);
        seat->SetBounty(Bounty("$7", true));
        // The new alias clears the old player's bounty. The badge stays and receives an empty
        // text, which is the final "|0" in the list.
        Seated(*seat, 0, false, "bob");
        EXPECT_EQ(log.nMade, 1);
        EXPECT_EQ(log.vecBounties, (std::vector<std::string>{"$5|0", "$7|1", "|0"}));
        // The seat owns its badge, so destroying the seat must destroy the one badge made since
        // the reset.
        seat.reset();
        EXPECT_EQ(log.nDestroyed, 1);
    }
}

} // namespace
