// The table side bar on a stage of the headless root window: placeholders filled by priority with each type once,
// the replayer, tournament and leaderboard filters, the extra button chosen by the user setting (an index past the
// list drops it), no HUD or bingo button in this build, clicks sending the touch or selected message, the looks
// switched by message, and the seats configuration.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/widgets/CKtvPokerTableButtonsSideBar.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/table/actionui/support/CActionPanelTable.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

using namespace ktvpokerlib;

namespace {

using Bar = CKtvPokerTableButtonsSideBar;

// The buttons sit one level down, in child 0 of the root, which is what buttonsContainerPattern in
// CONFIGURATION points to. The third button differs from the others in having its image in a
// child, named by its own pattern.
constexpr const char* SIDE_BAR_LAYOUT = R"({"type": "group", "id": "tableSideBar", "width": 40, "height": 200,
    "tag": {"configurationId": "sideBar"}, "children": [{"type": "group", "width": 40, "height": 200, "children": [
        {"type": "group", "id": "side0", "width": 40, "height": 40},
        {"type": "group", "id": "side1", "y": 40, "width": 40, "height": 40},
        {"type": "group", "id": "side2", "y": 80, "width": 40, "height": 40,
         "tag": {"buttonImagePattern": "0"}, "children": [{"type": "group", "id": "side2Image"}]},
        {"type": "group", "id": "side3", "y": 120, "width": 40, "height": 40}]}]})";

// Each inner list belongs to one placeholder and gives its types in order of preference. Type 1 is
// the extra button with three alternatives, picked by the stored index: one allowed on replayers,
// one that needs leaderboards, and one without a filter whose touch message is 0. Type 9 has no
// entry under "buttons".
constexpr const char* CONFIGURATION = R"({"placeholdersButtonsAndPriority": [[2, 1], [1, 4, 9], [4, 3], [2]],
    "buttonsContainerPattern": "0",
    "seatsConfiguration6": {"x": 60}, "seatsConfiguration9": {"x": 90},
    "buttons": {
        "1": [{"filter": {"showOnReplayer": true}, "touchMsg": 120001, "touchMsgSelected": 120003,
               "textureNormalProps": {"alpha": 0.5}, "textureHighlightProps": {"alpha": 1.0},
               "setHighlightStateMessages": [120010], "setNormalStateMessages": [120011]},
              {"filter": {"leaderboard": true}, "touchMsg": {"msg": 120002, "msgParam": 7}},
              {"touchMsg": 0}],
        "2": {"textureNormalProps": {"alpha": 0.75}},
        "3": {},
        "4": {}}})";

// Differs from the message ids the tests look for, so its arrival can only mean the end of a
// batch.
constexpr int kSentinel = 999779;

// Six seats select seatsConfiguration6, so a new bar is expected at x 60.
class CSideBarTable : public ktvpokertest::CActionPanelTable {
public:
    int32_t GetUsedSeatsCountConfiguration() override { return 6; }
};

class ButtonsSideBarTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upDatabase = std::make_unique<ktvpokertest::CScopedAppDatabase>();
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        m_spRoot = m_upStage->Add(SIDE_BAR_LAYOUT);
        ASSERT_NE(m_spRoot, nullptr);
        // Stored under "sideBar", the configurationId in the layout's tag. Without that match
        // Create has nothing to work with.
        m_definitions.SetParameter("sideBar", ktvpokertest::ParseTableJson(CONFIGURATION));
        m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
        // Clicks post their messages to the window, so the recorder listens there and not on the
        // bar.
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        m_upBar.reset();
        ktvpokertest::CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
        m_spRoot.reset();
        m_upStage.reset();
        m_upDatabase.reset();
    }
    // A table of the type (0 cash, 1 tournament), a replayer or not, with the extra button index stored.
    void Make(int nTableType, bool bReplayer, int nExtraIndex)
    {
        (*m_upDatabase)->m_settings.Set("tableSideBarExtraButton", CKtvVariant(nExtraIndex));
        // A non-zero hand id marks the table as a replayer. This and the stored index are set
        // before the bar is created, because the buttons are arranged during Create.
        m_table.m_params.m_uReplayedHandId = bReplayer ? 55 : 0;
        m_upStage->Stage()->Lock();
        m_table.Apply(ktvpokertest::HandMessage({.strKind = "act", .nTableType = nTableType}));
        // The old bar is destroyed before a new one is created on the same root, so the two never
        // work on the same buttons.
        m_upBar.reset();
        // The root is shared by the cases of a test and is moved by the seats configuration, so
        // its place is reset first.
        m_spRoot->SetPosX(0);
        m_upBar = std::make_unique<Bar>(&m_table);
        const bool bCreated = m_upBar->Create(m_spRoot, &m_definitions);
        m_upStage->Stage()->Unlock();
        ASSERT_TRUE(bCreated);
    }
    // Returns 0 if the bar consumed the message and -1 if it goes on to other handlers.
    int Send(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        m_upStage->Stage()->Lock();
        const int nResult = m_upBar->OnMessage(pTarget, nId, payload);
        m_upStage->Stage()->Unlock();
        return nResult;
    }
    libzarn::IDisplayObject* Obj(const char* pszId) const { return m_upStage->Find(pszId).get(); }
    // The messages a click posted, once a sentinel posted after them arrived.
    std::vector<ktvpokertest::CMessageRecorder::SMessage> Posted(std::initializer_list<int> ids)
    {
        // Messages arrive in the order they were posted, so once the sentinel is there, whatever
        // the click posted is there too. This also makes it possible to prove that nothing was
        // sent.
        m_upStage->Stage()->PostFrameworkMessage(kSentinel, CKtvVariant());
        EXPECT_EQ(m_spRecorder->WaitFor(kSentinel, 1).size(), 1u);
        std::vector<ktvpokertest::CMessageRecorder::SMessage> vec;
        // Collects by id in the order asked for, not by arrival: 120001, 120003, 120001 comes back
        // as 120001, 120001, 120003. The zero count and timeout take what has already been
        // recorded without waiting.
        for (const int nId : ids)
            for (auto& message : m_spRecorder->WaitFor(nId, 0, std::chrono::milliseconds(0)))
                vec.push_back(message);
        // Empties the recorder, sentinel included, so the next call sees just what is posted after
        // this one.
        m_spRecorder->Clear();
        return vec;
    }

    std::unique_ptr<ktvpokertest::CScopedAppDatabase> m_upDatabase;
    CSideBarTable m_table;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spRoot;
    CKtvObject m_definitions;
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder;
    std::unique_ptr<Bar> m_upBar;
};

// In the tournament row, [2, 1] takes 2 and [1, 4, 9] takes 1. [4, 3] finds neither type available
// and [2] is already placed, so both give 0 and the types are 2, 1, 0, 0.
TEST_F(ButtonsSideBarTest, PlaceholdersTakeTheFirstAllowedTypeNotYetPlaced)
{
    struct SCase {
        const char* pszName;
        int nTableType;
        bool bReplayer;
        int nExtraIndex;
        std::vector<int32_t> vecTypes;
    };
    const SCase cases[] = {
        {"cash table: the extra button, no HUD or bingo", 0, false, 0, {1, 0, 0, 0}},
        {"tournament: information first, extra next, no second information", 1, false, 0, {2, 1, 0, 0}},
        {"replayer: only an extra button shown on replayers", 1, true, 0, {1, 0, 0, 0}},
        {"replayer with an extra button not for replayers", 0, true, 2, {0, 0, 0, 0}},
        {"leaderboard extra button without active leaderboards", 0, false, 1, {0, 0, 0, 0}},
        {"extra button index past the list", 1, false, 5, {2, 0, 0, 0}},
        {"negative extra button index", 1, false, -1, {2, 0, 0, 0}},
    };
    // The visibility check goes with the types: a placeholder left at 0 must be hidden, not just
    // unused.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        Make(c.nTableType, c.bReplayer, c.nExtraIndex);
        EXPECT_EQ(m_upBar->GetArrangedTypes(), c.vecTypes);
        const char* const ids[] = {"side0", "side1", "side2", "side3"};
        for (size_t i = 0; i < c.vecTypes.size(); ++i)
            EXPECT_EQ(Obj(ids[i])->GetVisible(), c.vecTypes[i] != 0) << ids[i];
    }
}

TEST_F(ButtonsSideBarTest, ClicksSendTheTouchOrTheSelectedMessage)
{
    Make(1, false, 0);
    // On a tournament table side0 holds the information button, whose message is built in and does
    // not come from CONFIGURATION.
    EXPECT_EQ(Send(Obj("side0"), libzarn::ZRM_LCLICK_END), 0);
    auto vec = Posted({ZRM_KTVPOKERLIB_TOURNAMENT_TABLE_INFO_POPUP_SHOW});
    ASSERT_EQ(vec.size(), 1u);
    // The extra button: normal sends its touch message, highlighted its selected one.
    EXPECT_FLOAT_EQ(Obj("side1")->GetAlpha(), 0.5f);
    Send(Obj("side1"), libzarn::ZRM_LCLICK_END);
    // 120010 is listed in setHighlightStateMessages and 120011 in setNormalStateMessages. They
    // switch the look, seen in the alpha, and with it the message that the next click sends.
    Send(nullptr, 120010);
    EXPECT_FLOAT_EQ(Obj("side1")->GetAlpha(), 1.0f);
    Send(Obj("side1"), libzarn::ZRM_LCLICK_END);
    Send(nullptr, 120011);
    EXPECT_FLOAT_EQ(Obj("side1")->GetAlpha(), 0.5f);
    Send(Obj("side1"), libzarn::ZRM_LCLICK_END);
    vec = Posted({120001, 120003});
    // Three clicks were made on the extra button, as normal, highlighted and normal. Posted groups
    // them by id, so the selected message comes last here although it was sent second.
    ASSERT_EQ(vec.size(), 3u);
    EXPECT_EQ(vec[0].id, 120001);
    EXPECT_EQ(vec[1].id, 120001);
    EXPECT_EQ(vec[2].id, 120003);
    // A click beside the buttons goes on.
    EXPECT_EQ(Send(m_spRoot.get(), libzarn::ZRM_LCLICK_END), -1);
}

TEST_F(ButtonsSideBarTest, TouchMessageZeroSendsNothing)
{
    Make(0, false, 2);
    // Index 2 has no filter: shown on a cash table, its touch message is 0.
    ASSERT_EQ(m_upBar->GetArrangedTypes()[0], 1);
    // The click is still consumed with 0, although no message follows from it.
    EXPECT_EQ(Send(Obj("side0"), libzarn::ZRM_LCLICK_END), 0);
    EXPECT_TRUE(Posted({0, 120001, 120002, 120003}).empty());
}

TEST_F(ButtonsSideBarTest, ExtraButtonSettingRebuildsTheButtons)
{
    Make(1, false, 0);
    ASSERT_EQ(m_upBar->GetArrangedTypes(), (std::vector<int32_t>{2, 1, 0, 0}));
    CKtvVariant change;
    change.AddToMap("tableSideBarExtraButton", CKtvVariant(7));
    // The new index is taken from the message, since the store still holds 0. Index 7 is past the
    // three alternatives, so type 1 drops out, and the second placeholder finds neither 4 nor 9 to
    // replace it.
    EXPECT_EQ(Send(nullptr, ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, change), -1);
    EXPECT_EQ(m_upBar->GetArrangedTypes(), (std::vector<int32_t>{2, 0, 0, 0}));
    EXPECT_FALSE(Obj("side1")->GetVisible());
    // Starts from an empty value, so the payload has one entry with the new index. Index 0 is
    // valid again and brings the first arrangement back.
    change = CKtvVariant();
    change.AddToMap("tableSideBarExtraButton", CKtvVariant(0));
    Send(nullptr, ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, change);
    EXPECT_EQ(m_upBar->GetArrangedTypes(), (std::vector<int32_t>{2, 1, 0, 0}));
}

TEST_F(ButtonsSideBarTest, SeatsConfigurationPlacesTheBar)
{
    Make(0, false, 0);
    // Make had set the position to 0, so 60 comes from the six-seat entry applied during Create.
    EXPECT_EQ(m_spRoot->GetPosX(), 60);
    CKtvVariant seats(9);
    Send(m_spRoot.get(), ZRM_KTVPOKERLIB_TABLE_PLAYERS_RECONFIGURED, seats);
    EXPECT_EQ(m_spRoot->GetPosX(), 90);
    // A count without an entry leaves the place.
    Send(m_spRoot.get(), ZRM_KTVPOKERLIB_TABLE_PLAYERS_RECONFIGURED, CKtvVariant(4));
    EXPECT_EQ(m_spRoot->GetPosX(), 90);
}

// The three failures are a missing "sideBar" entry, an entry without "buttons", and a missing root
// object. After them the bar must still count as not visible.
TEST_F(ButtonsSideBarTest, CreateNeedsItsConfiguration)
{
    Bar bar(&m_table);
    CKtvObject empty;
    EXPECT_FALSE(bar.Create(m_spRoot, &empty));
    CKtvObject noButtons;
    noButtons.SetParameter("sideBar", ktvpokertest::ParseTableJson(R"({"placeholdersButtonsAndPriority": [[1]]})"));
    EXPECT_FALSE(bar.Create(m_spRoot, &noButtons));
    EXPECT_FALSE(bar.Create(nullptr, &m_definitions));
    EXPECT_FALSE(bar.GetVisible());
}

} // namespace
