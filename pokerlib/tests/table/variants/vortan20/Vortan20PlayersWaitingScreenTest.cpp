// The levelled players-waiting screen: its main loop and slave animations found up to the first gap, the loop
// started from frame 0 when the screen shows (a playing loop left where it is), and every animation stopped at
// frame 0 and hidden when the screen goes away.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "pokerlib/table/variants/vortan20/CVortan20TablePlayersWaitingScreen.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Screen = ktvpokerlib::CVortan20TablePlayersWaitingScreen;

// An animation of two frames, so that frame 1 can be told from a rewind to frame 0. It starts
// invisible, so a test that finds it visible knows that something showed it after the layout was
// built.
std::string Animation(const std::string& strId)
{
    return R"({"type": "animation", "id": ")" + strId + R"(", "width": 10, "height": 10, "visible": false,
        "delays": [50, 50], "children": [{"type": "quad", "width": 10, "height": 10},
                                         {"type": "quad", "width": 10, "height": 10}]})";
}

class Vortan20PlayersWaitingScreenTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The screen "ws" with the named children (each an animation unless it is given as a plain group).
    void Build(const std::string& strChildren)
    {
        // Each call starts from a new stage, so the ids of an earlier layout cannot be found in
        // the next one.
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        m_spRoot = m_upStage->Add((R"({"type": "group", "id": "ws", "width": 320, "height": 240, "children": [)" +
                                   strChildren + "]}")
                                      .c_str());
        // A layout that could not be built stops here, before the screen is created on a null
        // root.
        ASSERT_NE(m_spRoot, nullptr);
        m_upScreen = std::make_unique<Screen>();
        CKtvObject definitions;
        // The screen gets an empty set of definitions, as everything these tests need is found
        // through the ids below the root.
        ASSERT_TRUE(m_upScreen->Create(m_spRoot, &definitions));
    }
    // Taken down in the reverse order of Build: the screen first, then the root it was created on,
    // then the stage.
    void TearDown() override
    {
        m_upScreen.reset();
        m_spRoot.reset();
        m_upStage.reset();
    }
    // The pointer is not owning. It is good as long as the current stage keeps the object, so it
    // must be fetched again after another Build.
    libzarn::IDisplayObject* Object(const std::string& strId)
    {
        return m_upStage->Stage()->GetDisplayObjectPtr(strId).get();
    }
    // For ids whose object is an animation. The plain groups that some layouts use under the same
    // ids are there because they offer no such interface.
    libzarn::IAnimation* AnimationOf(const std::string& strId)
    {
        return static_cast<libzarn::IAnimation*>(Object(strId)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // screen goes before the root and the stage.
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spRoot;
    std::unique_ptr<Screen> m_upScreen;
};

TEST_F(Vortan20PlayersWaitingScreenTest, SlavesAreCollectedUpToTheFirstGap)
{
    struct Case {
        const char* what;
        std::string children;
        size_t slaves;
        bool loopAnimation;
    };
    const std::string strLoop = Animation("wsAnimationMainLoop");
    // Slaves are numbered from 0 and the search ends at the first number that gives no animation.
    // With 0, 1 and 3 the missing 2 ends it, so 3 is not counted and the size is 2. A plain group
    // in place of slave 1 ends it just the same and leaves 1. Without a loop animation the
    // existing slave 0 is not collected either.
    const Case cases[] = {
        {"slaves 0, 1 and 3", strLoop + "," + Animation("wsAnimationSlave0") + "," + Animation("wsAnimationSlave1") +
                                   "," + Animation("wsAnimationSlave3"),
         2, true},
        {"a slave without an animation ends the list",
         strLoop + "," + Animation("wsAnimationSlave0") + R"(, {"type": "group", "id": "wsAnimationSlave1"},)" +
             Animation("wsAnimationSlave2"),
         1, true},
        {"no main loop: nothing", Animation("wsAnimationSlave0"), 0, false},
        {"a main loop without an animation: no slave",
         R"({"type": "group", "id": "wsAnimationMainLoop"},)" + Animation("wsAnimationSlave0"), 0, false},
    };
    for (const Case& c : cases) {
        Build(c.children);
        const Screen::__SVortan20DisplayObjectsSet__* pSet = m_upScreen->GetCurrentVortanSet();
        // The set itself exists also when no main loop was found; it is then just empty.
        ASSERT_NE(pSet, nullptr) << c.what;
        EXPECT_EQ(pSet->vecSlaves.size(), c.slaves) << c.what;
        EXPECT_EQ(pSet->pMainLoopAnimation != nullptr, c.loopAnimation) << c.what;
    }
}

TEST_F(Vortan20PlayersWaitingScreenTest, ShowingPlaysTheLoopAndHidingRewindsAndHidesEveryAnimation)
{
    Build(Animation("wsAnimationMainLoop") + "," + Animation("wsAnimationSlave0") + "," + Animation("wsAnimationSlave1"));
    // Fetched once and used to the end, which is fine because the layout is not built again in
    // this test.
    libzarn::IAnimation* pLoop = AnimationOf("wsAnimationMainLoop");
    ASSERT_TRUE(m_upScreen->Show(true));
    EXPECT_TRUE(pLoop->IsPlaying());
    EXPECT_TRUE(Object("wsAnimationMainLoop")->GetVisible());
    // The layout's own data plays the slaves meanwhile.
    for (const char* pszSlave : {"wsAnimationSlave0", "wsAnimationSlave1"}) {
        // The slaves are made visible, moved off frame 0 and set playing, so that each of the
        // three checks after hiding can fail. Untouched, they would pass without the screen doing
        // anything.
        Object(pszSlave)->SetVisible(true);
        AnimationOf(pszSlave)->ShowFrame(1);
        AnimationOf(pszSlave)->Play(true);
    }
    // Frame 1 marks the loop's position: a restart by the second Show would put it back to 0.
    pLoop->ShowFrame(1);
    // Show answers whether the visibility changed, so a repeated call gives false.
    EXPECT_FALSE(m_upScreen->Show(true)) << "unchanged";
    EXPECT_EQ(pLoop->GetCurrentFrame(), 1) << "a playing loop is left where it is";
    ASSERT_TRUE(m_upScreen->Show(false));
    // The main loop and both slaves have to meet the same three conditions, although the screen
    // itself started only the loop.
    for (const char* pszId : {"wsAnimationMainLoop", "wsAnimationSlave0", "wsAnimationSlave1"}) {
        EXPECT_FALSE(AnimationOf(pszId)->IsPlaying()) << pszId;
        EXPECT_EQ(AnimationOf(pszId)->GetCurrentFrame(), 0) << pszId;
        EXPECT_FALSE(Object(pszId)->GetVisible()) << pszId;
    }
    EXPECT_FALSE(m_spRoot->GetVisible());
    // Shown again, the loop starts from frame 0.
    ASSERT_TRUE(m_upScreen->Show(true));
    EXPECT_TRUE(pLoop->IsPlaying());
    // The frame is checked on the second showing too, since a rewind must also hold after a full
    // cycle of showing and hiding.
    EXPECT_EQ(pLoop->GetCurrentFrame(), 0);
}

TEST_F(Vortan20PlayersWaitingScreenTest, AMainLoopWithoutAnimationStillShowsAndHidesWithTheScreen)
{
    // The group starts invisible, so the visibility seen after Show comes from the screen. There
    // is no animation to play here, yet the object still has to follow the screen both ways.
    Build(R"({"type": "group", "id": "wsAnimationMainLoop", "visible": false})");
    ASSERT_TRUE(m_upScreen->Show(true));
    EXPECT_TRUE(Object("wsAnimationMainLoop")->GetVisible());
    ASSERT_TRUE(m_upScreen->Show(false));
    EXPECT_FALSE(Object("wsAnimationMainLoop")->GetVisible());
}

} // namespace
