// The token win overlay on a harness stage whose animations stand still: refused and repeated requests, the
// spin timeline over many seeds (the winning token last, on the right jumbotron, hidden after it shows), the
// definitions it refuses, the slowdown stretch and its floor, and the end when both jumbotrons have stopped.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/variants/zentrix/CZentrix21TokenWinAnimation.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/table/variants/zentrix/support/Zentrix21TokenWinLayout.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CZentrix21TokenWinAnimation;
using KeyList = CZentrix21TokenWinAnimation::KeyList;

constexpr int TOKEN_WIN_SHOWN = CZentrix21TokenWinAnimation::ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOWN;
constexpr int TOKEN_WIN_HIDDEN = CZentrix21TokenWinAnimation::ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_HIDDEN;

CKtvVariant TokenWinRequest(const char* pszJson)
{
    CKtvVariant request;
    ktvpokerlib::dbread::ParseJsonText(pszJson, request);
    return request;
}

// A key without a time reads as -1, so the later check for times of at least 0 also catches a
// missing one.
double TokenKeyTime(const std::shared_ptr<CKtvVariant>& spKey)
{
    return ktvpokerlib::dbread::Double(ktvpokerlib::dbread::Find(*spKey, "time"), -1.0);
}

// All three conditions count: the frame must be 11, "visible" must be present, and it must be
// false. A missing or unreadable "visible" is not taken as hiding, because the fallback is true.
bool IsTokenHideKey(const std::shared_ptr<CKtvVariant>& spKey)
{
    const CKtvVariant* pFrame = ktvpokerlib::dbread::Find(*spKey, "frame");
    const CKtvVariant* pVisible = ktvpokerlib::dbread::Find(*spKey, "visible");
    return ktvpokerlib::dbread::Int(pFrame, -1) == 11 && pVisible && !ktvpokerlib::dbread::Bool(pVisible, true);
}

size_t TokenHideKeys(const KeyList& list)
{
    size_t nCount = 0;
    for (const auto& spKey : list)
        nCount += IsTokenHideKey(spKey) ? 1 : 0;
    return nCount;
}

// The overlay runs on a real layout whose animations share a clock that never advances. Time
// therefore plays no part: tests read the built key lists from GetLastTimeline, and animations end
// only through Stop or through the overlay itself.
class Zentrix21TokenWinAnimationTest : public CFrameworkSuite {
protected:
    // Every animation of the tree keeps to the test's clock, which stands still: only the test stops them.
    static void HoldTree(const std::shared_ptr<libzarn::IDisplayObject>& spObject,
                         const std::shared_ptr<ktvtest::CManualClock>& spClock)
    {
        // An object of another class keeps its own clock, but its children are still visited, so a
        // whole subtree is never skipped.
        if (auto* pObject = dynamic_cast<libzarn::CDisplayObject*>(spObject.get()))
            pObject->SetClock(spClock);
        for (int i = 0; i < spObject->GetChildrenCount(); ++i)
            HoldTree(spObject->GetChildAt(i), spClock);
    }
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
    }
    void TearDown() override
    {
        // The overlay is bound to objects of the harness stage, so it is released before the
        // harness.
        m_spView.reset();
        m_upHarness.reset();
    }
    // Builds the layout and the overlay; false when Create refuses.
    bool Make(const std::string& strDefinitions = TokenWinDefinitions(), bool bDiamond = true)
    {
        auto spTree = m_upHarness->Build(TokenWinLayout(bDiamond));
        if (!spTree)
            return false;
        // The clock is set before the overlay is bound, so no animation can run on real time once
        // the overlay starts it.
        HoldTree(spTree, m_spClock);
        m_definitions = CViewHarnessModule::Definitions(strDefinitions);
        m_spView = std::make_shared<CZentrix21TokenWinAnimation>();
        return m_upHarness->Bind(m_spView, "z21win", &m_definitions);
    }
    // Pumps the queue first and counts all messages since the harness was built or since the last
    // ClearPosted.
    size_t Count(int nId)
    {
        EXPECT_TRUE(m_upHarness->Pump());
        return m_upHarness->Posted(nId).size();
    }
    // The layout's ids are "z21win" followed by a suffix. A null result means that no object has
    // that id or that the object is not an animation.
    libzarn::IAnimation* Anim(const char* pszSuffix) const
    {
        auto spObject = m_upHarness->Find(std::string("z21win") + pszSuffix);
        return spObject ? static_cast<libzarn::IAnimation*>(
                              spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                        : nullptr;
    }
    // The animation stops as a played-out one does, and says so to the overlay.
    void Stop(const char* pszSuffix)
    {
        auto spObject = m_upHarness->Find(std::string("z21win") + pszSuffix);
        // Both steps are needed: the first makes IsPlaying false, the second tells the overlay,
        // which then checks what is still playing.
        Anim(pszSuffix)->Play(false);
        m_spView->OnMessage(spObject.get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    }

    std::shared_ptr<ktvtest::CManualClock> m_spClock = std::make_shared<ktvtest::CManualClock>();
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CZentrix21TokenWinAnimation> m_spView;
};

TEST_F(Zentrix21TokenWinAnimationTest, ARequestWithoutAPlayableTierOnlyReportsTheEnd)
{
    ASSERT_TRUE(Make());
    // The tiers run from 0 to 3, so -1 and 4 lie just outside on either side. The other requests
    // have no tier, a tier that is no number, or are no object at all.
    for (const char* pszRequest : {R"({"x": 10, "y": 20})", R"({"tier": -1, "x": 10, "y": 20})", R"({"tier": 4})",
                                   R"({"tier": "two"})", R"([1, 2])"}) {
        // All requests use the same view, so the earlier end messages are cleared to let each pass
        // expect exactly one.
        m_upHarness->ClearPosted();
        m_spView->Start(TokenWinRequest(pszRequest));
        // A refused request still posts the hidden message, so a receiver that waits for the end
        // of the overlay gets it even though nothing was shown.
        EXPECT_EQ(Count(TOKEN_WIN_HIDDEN), 1u) << pszRequest;
        EXPECT_EQ(Count(TOKEN_WIN_SHOWN), 0u) << pszRequest;
        EXPECT_FALSE(m_spView->GetVisible()) << pszRequest;
        EXPECT_FALSE(m_upHarness->Find("z21win")->GetVisible()) << pszRequest;
    }
}

TEST_F(Zentrix21TokenWinAnimationTest, ASecondRequestWhileRunningEndsTheOverlayAndStartsNothing)
{
    ASSERT_TRUE(Make());
    m_spView->Start(TokenWinRequest(R"({"tier": 1, "x": 100, "y": 50})"));
    EXPECT_EQ(Count(TOKEN_WIN_SHOWN), 1u);
    EXPECT_TRUE(m_spView->GetVisible());
    EXPECT_TRUE(m_upHarness->Find("z21win")->GetVisible());
    EXPECT_TRUE(Anim("JumbotronSpinAnimationMetal")->IsPlaying());
    // The built spin replaced the jumbotron's own 100 ms: it runs past the intro and the fast phase.
    EXPECT_GT(Anim("JumbotronSpinAnimationMetal")->GetTimeLength(), 900 + m_spView->GetSpinDuration());
    // The second request ends the running overlay and is itself dropped: the shown count stays at
    // 1, and tier 2 is not played afterwards either.
    m_spView->Start(TokenWinRequest(R"({"tier": 2})"));
    EXPECT_EQ(Count(TOKEN_WIN_SHOWN), 1u) << "no second start";
    EXPECT_EQ(Count(TOKEN_WIN_HIDDEN), 1u);
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_FALSE(Anim("JumbotronSpinAnimationMetal")->IsPlaying());
    EXPECT_FALSE(m_upHarness->Find("z21win")->GetVisible());
}

TEST_F(Zentrix21TokenWinAnimationTest, TheSpinEndsOnTheWonTierAndHidesItsWinnerAfterItShows)
{
    ASSERT_TRUE(Make());
    for (int nTier = 0; nTier < 4; ++nTier) {
        for (uint64_t ullSeed = 1; ullSeed <= 60; ++ullSeed) {
            // Multiplying by 7919 and adding the tier gives each of the 240 runs its own seed, and
            // a failing case can be repeated from the tier and seed in its message.
            m_spView->SetRandomSeedForTest(ullSeed * 7919 + static_cast<uint64_t>(nTier));
            // Called outside a run, the preparation has to succeed, or fail only because no tier
            // has been set yet.
            ASSERT_TRUE(m_spView->PrepareAndStartJumbotronSpinAnimations(false) || m_spView->GetTier() < 0);
            m_spView->Start(TokenWinRequest(("{\"tier\": " + std::to_string(nTier) + "}").c_str()));
            ASSERT_TRUE(m_spView->GetVisible());
            const CZentrix21TokenWinAnimation::STimeline& timeline = m_spView->GetLastTimeline();
            const std::string strCase = "tier " + std::to_string(nTier) + " seed " + std::to_string(ullSeed);
            // The default definitions give three slow steps. The last one is where the spin comes
            // to rest, so it must be the won tier whatever the seed drew before it.
            ASSERT_EQ(timeline.vecSlowTokens.size(), 3u) << strCase;
            EXPECT_EQ(timeline.vecSlowTokens.back(), nTier) << strCase;
            const int nSpin = m_spView->GetSpinDuration();
            EXPECT_GE(nSpin, 1000);
            EXPECT_LE(nSpin, 1500);
            // One fast token per 100 ms, rounded half up: a spin of 1249 ms gives 12 tokens and
            // one of 1250 ms gives 13.
            EXPECT_EQ(timeline.vecFastTokens.size(), static_cast<size_t>(std::floor(nSpin / 100.0 + 0.5))) << strCase;
            // Tier 3 is shown on the diamond jumbotron and tiers 0 to 2 on the metal one. Only the
            // winner's list may contain a hide key.
            const KeyList& winner = nTier == 3 ? timeline.diamond : timeline.metal;
            const KeyList& other = nTier == 3 ? timeline.metal : timeline.diamond;
            ASSERT_GE(winner.size(), 2u) << strCase;
            EXPECT_TRUE(IsTokenHideKey(winner.back())) << strCase;
            EXPECT_EQ(TokenHideKeys(winner), 1u) << strCase;
            EXPECT_EQ(TokenHideKeys(other), 0u) << strCase;
            // The winning token stays for exactly 1000 ms: the hide key is the last one and
            // follows the key before it by that time.
            EXPECT_DOUBLE_EQ(TokenKeyTime(winner.back()) - TokenKeyTime(winner[winner.size() - 2]), 1000.0) << strCase;
            // For the diamond the key before the hiding one must also switch it visible, as
            // otherwise the winner would never be seen there.
            if (nTier == 3) {
                EXPECT_TRUE(ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(*winner[winner.size() - 2], "visible")));
            }
            // The win keys of the glow carry the tier's colour; the text animates after the fast phase.
            ASSERT_FALSE(timeline.glow.empty());
            // The glow's last key must have the colour found at the tier's index in the configured
            // colour list.
            EXPECT_EQ(ktvpokerlib::dbread::Int64(ktvpokerlib::dbread::Find(*timeline.glow.back(), "color")),
                      ktvpokerlib::dbread::Int64(ktvpokerlib::dbread::At(
                          CViewHarnessModule::DefinitionValue(TOKEN_WIN_COLORS), static_cast<size_t>(nTier))))
                << strCase;
            EXPECT_FALSE(timeline.tierText.empty()) << strCase;
            // Times come out of divisions during the slowdown, so every key is checked for
            // infinity, for not-a-number and for a negative or missing value.
            for (const KeyList* pList : {&timeline.metal, &timeline.diamond, &timeline.glow, &timeline.tierText})
                for (const auto& spKey : *pList)
                    ASSERT_TRUE(std::isfinite(TokenKeyTime(spKey)) && TokenKeyTime(spKey) >= 0.0) << strCase;
            // The run has to be ended here, because a Start during a running overlay would only
            // end it and build no new timeline.
            m_spView->Show(false);
        }
    }
}

TEST_F(Zentrix21TokenWinAnimationTest, WithoutSlowdownStepsOnlyTheFastPhaseIsBuilt)
{
    // With no slow steps there is no winning token, so the text list and the hide keys are missing
    // as well. The spin still starts and consists of the fast steps alone.
    ASSERT_TRUE(Make(TokenWinDefinitions(R"("numberOfSlowdownColorIterations": 0)")));
    for (uint64_t ullSeed = 1; ullSeed <= 40; ++ullSeed) {
        m_spView->SetRandomSeedForTest(ullSeed);
        m_spView->Start(TokenWinRequest(R"({"tier": 3})"));
        ASSERT_TRUE(m_spView->GetVisible());
        const CZentrix21TokenWinAnimation::STimeline& timeline = m_spView->GetLastTimeline();
        EXPECT_TRUE(timeline.vecSlowTokens.empty());
        EXPECT_TRUE(timeline.tierText.empty());
        // The slow phase and the win would each add glow keys, so equal sizes show that neither
        // was built.
        EXPECT_EQ(timeline.glow.size(), timeline.vecFastTokens.size()) << "one step key per fast step, no win keys";
        EXPECT_EQ(TokenHideKeys(timeline.metal) + TokenHideKeys(timeline.diamond), 0u);
        m_spView->Show(false);
    }
}

TEST_F(Zentrix21TokenWinAnimationTest, TwoWinsOfOneTableSpinEquallyLong)
{
    ASSERT_TRUE(Make());
    m_spView->SetRandomSeedForTest(11);
    m_spView->Start(TokenWinRequest(R"({"tier": 0})"));
    // The duration is random but drawn only once per view. Hiding the overlay does not discard it,
    // so the later wins keep it although seed and tier change.
    const int nFirst = m_spView->GetSpinDuration();
    m_spView->Show(false);
    for (uint64_t ullSeed : {12u, 13u, 99u}) {
        m_spView->SetRandomSeedForTest(ullSeed);
        m_spView->Start(TokenWinRequest(R"({"tier": 2})"));
        EXPECT_EQ(m_spView->GetSpinDuration(), nFirst);
        EXPECT_EQ(m_spView->GetLastTimeline().vecFastTokens.size(), static_cast<size_t>(std::floor(nFirst / 100.0 + 0.5)));
        m_spView->Show(false);
    }
}

TEST_F(Zentrix21TokenWinAnimationTest, DefinitionsThatCannotMakeASpinRefuseTheStart)
{
    struct SCase {
        const char* pszWhat;
        std::string strDefinitions;
        bool bDiamond;
        const char* pszRequest;
    };
    // Leaves out the list for tier 3. The request below asks for tier 1, whose own list is
    // present, so the refusal shows that all four are required and not only the one being played.
    const std::string strThree =
        "[" + TokenWinColoredList(0) + "," + TokenWinColoredList(1) + "," + TokenWinColoredList(2) + "]";
    // Each row spoils one thing and leaves the rest as usual. The text colours [1, 2] cover tiers
    // 0 and 1 only, hence the request for tier 2. The last two rows ask for far too many steps: a
    // spin of 1000 with a step of 0.0001 would come to ten million.
    const SCase cases[] = {
        {"a zero step", TokenWinDefinitions("", "[" + TokenWinColoredList(0, "0") + "," + TokenWinColoredList(1) + "," +
                                                    TokenWinColoredList(2) + "," + TokenWinColoredList(3) + "]"),
         true, R"({"tier": 1})"},
        {"a negative step", TokenWinDefinitions("", TokenWinFourColored("-100")), true, R"({"tier": 1})"},
        {"three coloured lists", TokenWinDefinitions("", strThree), true, R"({"tier": 1})"},
        {"three glow colours", TokenWinDefinitions("", TokenWinFourColored(), "[1, 2, 3]"), true, R"({"tier": 1})"},
        {"no text colour for the tier", TokenWinDefinitions("", TokenWinFourColored(), TOKEN_WIN_COLORS, "[1, 2]"),
         true, R"({"tier": 2})"},
        {"no diamond jumbotron", TokenWinDefinitions(), false, R"({"tier": 0})"},
        {"a step so short the spin has no bound", TokenWinDefinitions("", TokenWinFourColored("0.0001")), true,
         R"({"tier": 0})"},
        {"more slowdown steps than a list holds",
         TokenWinDefinitions(R"("numberOfSlowdownColorIterations": 100000000000)"), true, R"({"tier": 0})"},
    };
    for (const SCase& c : cases) {
        TearDown();
        SetUp();
        // Create accepts all of these definitions; the refusal comes at Start. The view then
        // behaves as it does for an unplayable tier, with one hidden message and no shown one.
        ASSERT_TRUE(Make(c.strDefinitions, c.bDiamond)) << c.pszWhat;
        m_spView->Start(TokenWinRequest(c.pszRequest));
        EXPECT_EQ(Count(TOKEN_WIN_HIDDEN), 1u) << c.pszWhat;
        EXPECT_EQ(Count(TOKEN_WIN_SHOWN), 0u) << c.pszWhat;
        EXPECT_FALSE(m_spView->GetVisible()) << c.pszWhat;
    }
}

TEST_F(Zentrix21TokenWinAnimationTest, AReversedSpinRangeIsDrawnFromInOrder)
{
    // The minimum 2000 is above the maximum 1200. The limits are put in order before drawing, so
    // the duration must lie from 1200 to 2000.
    ASSERT_TRUE(Make(TokenWinDefinitions(R"("timeMinSpinLimit": 2000, "timeMaxSpinLimit": 1200)")));
    m_spView->Start(TokenWinRequest(R"({"tier": 1})"));
    EXPECT_GE(m_spView->GetSpinDuration(), 1200);
    EXPECT_LE(m_spView->GetSpinDuration(), 2000);
}

TEST_F(Zentrix21TokenWinAnimationTest, TheStretchSlowsLateKeysDownToTheSpeedFloor)
{
    // The key's time is divided by the speed. A key at 250 has x = 0.5 and moves to 500; one at
    // 400 has x = 1 and speed 0, which the floor of 0.3 turns into about 1333. A floor of 0 or
    // below is raised to 0.01, giving 40000 and no division by zero.
    struct SCase {
        const char* pszMinSpeed;
        float fKeyTime;
        float fExpected;
    };
    // Span 300 and constant 100, linear easing: speed = 1 - (key - 100) / 300, floored.
    const SCase cases[] = {
        {"0.3", 100.0f, 100.0f},          // x = 0: full speed
        {"0.3", 250.0f, 250.0f / 0.5f},   // x = 0.5
        {"0.3", 400.0f, 400.0f / 0.3f},   // x = 1: the floor
        {"0", 400.0f, 400.0f / 0.01f},    // a floor of 0 still divides by 0.01
        {"-2", 400.0f, 400.0f / 0.01f},
        {"0.3", 0.0f, 0.0f},              // x below 0: never faster than the key itself
    };
    for (const SCase& c : cases) {
        TearDown();
        SetUp();
        ASSERT_TRUE(Make(TokenWinDefinitions(std::string(R"("slowdownMinSpeed": )") + c.pszMinSpeed)));
        float fTime = c.fKeyTime;
        // The last argument is read and written in place, so it starts out as the key's own time.
        // The function needs only the definitions, which is why no Start comes before it.
        m_spView->ApplyRatioToTimeValue(libzarn::CTweenTransitions::GetTransition(libzarn::CTweenTransitions::LINEAR),
                                        300.0f, c.fKeyTime, 300.0f, fTime);
        EXPECT_NEAR(fTime, c.fExpected, 0.01f) << c.pszMinSpeed << " " << c.fKeyTime;
    }
}

TEST_F(Zentrix21TokenWinAnimationTest, TheOverlayHidesOnlyWhenBothJumbotronsHaveStopped)
{
    ASSERT_TRUE(Make());
    // Tier 3 puts the winner on the diamond, so the metal jumbotron can stop first without the
    // overlay having shown its result yet.
    m_spView->Start(TokenWinRequest(R"({"tier": 3})"));
    ASSERT_TRUE(m_spView->GetVisible());
    Stop("IntroFlyAnimation");
    EXPECT_FALSE(m_upHarness->Find("z21winIntroFlyAnimation")->GetVisible()) << "the intro hides at its end";
    Stop("JumbotronSpinAnimationMetal");
    EXPECT_TRUE(m_spView->GetVisible()) << "the diamond still plays";
    EXPECT_EQ(Count(TOKEN_WIN_HIDDEN), 0u);
    Stop("JumbotronSpinAnimationDiamond");
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_EQ(Count(TOKEN_WIN_HIDDEN), 1u);
    EXPECT_FALSE(m_upHarness->Find("z21win")->GetVisible());
    // A late stop and a second hide change nothing.
    Stop("JumbotronSpinAnimationMetal");
    EXPECT_FALSE(m_spView->Show(false));
    EXPECT_EQ(Count(TOKEN_WIN_HIDDEN), 1u);
}

TEST_F(Zentrix21TokenWinAnimationTest, AnOrientationChangeRebuildsTheSpinAndResumesWhatPlayed)
{
    ASSERT_TRUE(Make());
    m_spView->Start(TokenWinRequest(R"({"tier": 3})"));
    const int nSpin = m_spView->GetSpinDuration();
    m_upHarness->Stage()->Lock();
    // One animation is stopped on purpose before the turn, to tell resuming what was playing from
    // simply starting everything again.
    Anim("Glow")->Play(false);
    m_spView->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(m_upHarness->Find("z21win")->GetVisible());
    EXPECT_FALSE(Anim("JumbotronSpinAnimationMetal")->IsPlaying());
    EXPECT_FALSE(m_upHarness->Find("z21winIntroFlyAnimation")->GetVisible());
    // The key lists are built again for the new objects, but the duration and the tier belong to
    // the run and are kept: the spin is equally long and still ends on 3.
    m_spView->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    m_upHarness->Stage()->Unlock();
    EXPECT_TRUE(m_spView->GetVisible());
    EXPECT_TRUE(m_upHarness->Find("z21win")->GetVisible());
    EXPECT_TRUE(Anim("JumbotronSpinAnimationMetal")->IsPlaying());
    EXPECT_TRUE(Anim("JumbotronSpinAnimationDiamond")->IsPlaying());
    EXPECT_FALSE(Anim("Glow")->IsPlaying()) << "what was stopped stays stopped";
    EXPECT_EQ(m_spView->GetSpinDuration(), nSpin);
    EXPECT_EQ(m_spView->GetLastTimeline().vecSlowTokens.back(), 3);
    // The hiding and showing around the turn post nothing, so the run counts as one showing.
    EXPECT_EQ(Count(TOKEN_WIN_SHOWN), 1u) << "the same run goes on";
}

TEST_F(Zentrix21TokenWinAnimationTest, ShowingNeverStartsTheOverlay)
{
    ASSERT_TRUE(Make());
    // Only Start can bring the overlay up, since it needs a request with a tier. Show(true) is
    // refused, and Show(false) on a hidden overlay changes nothing and posts nothing.
    EXPECT_FALSE(m_spView->Show(true));
    EXPECT_FALSE(m_spView->Show(false));
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_EQ(Count(TOKEN_WIN_SHOWN) + Count(TOKEN_WIN_HIDDEN), 0u);
}

TEST_F(Zentrix21TokenWinAnimationTest, CreateNeedsAContainerOnAStageAndItsTweenDefinitions)
{
    auto spTree = m_upHarness->Build(TokenWinLayout());
    ASSERT_TRUE(spTree);
    CKtvObject none = CViewHarnessModule::Definitions(R"({"other": 1})");
    CKtvObject definitions = CViewHarnessModule::Definitions(TokenWinDefinitions());
    // This view is created directly and not through the harness's Bind, so each argument can be
    // spoiled on its own.
    CZentrix21TokenWinAnimation view;
    EXPECT_FALSE(view.Create(nullptr, &definitions));
    EXPECT_FALSE(view.Create(m_upHarness->Find("z21win"), nullptr));
    EXPECT_FALSE(view.Create(m_upHarness->Find("z21win"), &none));
    // The three refused attempts must leave the view unused, so that this complete call still
    // succeeds. After it any further Create is refused, even with the same arguments.
    EXPECT_TRUE(view.Create(m_upHarness->Find("z21win"), &definitions));
    EXPECT_FALSE(view.Create(m_upHarness->Find("z21win"), &definitions)) << "created once";
}

} // namespace
} // namespace ktvpokertest
