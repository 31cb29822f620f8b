// The money bubble and the coin rain on a stage with test skeletons: what plays on each of the table's messages,
// the burst's end and the close telling the table, the burst sound once, the sound setting, the expression scan,
// the asset loading that waits and never loops, and the orientation resume.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/mtt/itm/CKtvMttItmBubbleTableAnimation.h"
#include "pokerlib/table/mtt/itm/CKtvMttItmCoinRainTableAnimation.h"
#include "pokerlib/tests/support/CCapturedBossLog.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvpokerlib;
using Bubble = CKtvMttItmBubbleTableAnimation;
using Rain = CKtvMttItmCoinRainTableAnimation;
using Spine = CSpineAnimation;
constexpr auto kPortrait = static_cast<libzarn::IDevice::eDeviceOrientation>(1);

// The path ends with a slash because the callers append the bare file names.
std::string SpineDir()
{
    return std::string(KTV_POKERLIB_REFERENCE_DIR) + "/../../../assets/spine/itm/";
}

// Two JSON members without braces, so the same text fits a Spine's definition as well as the
// property objects of the configuration.
std::string SpineFiles()
{
    return R"("atlas": ")" + SpineDir() + R"(itm.atlas", "dataFile": ")" + SpineDir() + R"(itm.json")";
}

// The configuration with the test skeleton's animations; the assets entry as given (empty: none).
std::string Configuration(const std::string& strAssets, const std::string& strExpression = "itmBubble[0-9]+")
{
    // An empty strAssets leaves the assets key out, which keeps both animations from playing,
    // while "{}" means there is nothing to load and they play at once. The raw text leaves the
    // outer brace open for the optional entry; the return closes it. Of the rain's properties only
    // landscape has files.
    std::string strConfig = R"({"itmBubbleSpineAnimationIds": ["bubble", "burst"], "itmBubbleBurstSoundId": "burstSound",
        "animationObjectsRegExpression": ")" + strExpression + R"(",
        "itmBubbleSpineAnimationObjectProps": {)" + SpineFiles() + R"(},
        "itmCoinRainSpineAnimationId": "rain", "itmCoinRainSoundId": "rainSound",
        "itmCoinRainSpineAnimationObjectProps": {"landscape": {)" + SpineFiles() + R"(}, "portrait": {}})";
    if (!strAssets.empty())
        strConfig += R"(, "itmBubbleAndCoinRainAnimationAssets": )" + strAssets;
    return strConfig + "}";
}

// Puts the bubble and the rain on a stage with a fake database and a fake sounds manager, and
// steps the Spines' clocks by hand. Messages go straight into OnMessage, while what the animations
// post is recorded by the window and counted by the tests.
class ItmAnimationsTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    void SetUp() override
    {
        CDisplayObjectStageFixture::SetUp();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // Answers for the sounds manager and refuses other services. The lambda holds this
        // fixture's pointer, so it must be taken out again before the fixture goes, which the
        // Reset in TearDown does.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvPokerSoundsManager::IID) != 0)
                return false;
            *ppService = static_cast<IKtvPokerSoundsManager*>(&m_sounds);
            return true;
        });
        // Handles count up from 0, so the first sound gets a handle that code testing for "greater
        // than zero" would take for no sound.
        m_sounds.AnswerHandlesFrom(0);
        // The stage shows: the bubble starts only on shown stages.
        m_spStage->SetVisible(true);
        BuildTree(*m_spStage, m_vecBubbles);
    }
    void TearDown() override
    {
        // The animations go first, while the database and the sounds manager are still registered.
        m_spBubble.reset();
        m_spRain.reset();
        CKtvPokerLibApplicationFactory::Reset();
        CDisplayObjectStageFixture::TearDown();
    }

    // With bFiles false the Spine has no skeleton of its own and depends on the files named in the
    // configuration's properties, as the rain's Spine does.
    static std::shared_ptr<Spine> MakeSpine(const char* pszId, bool bFiles = true)
    {
        const std::string strDefinition =
            std::string(R"({"id": ")") + pszId + "\"" + (bFiles ? ", " + SpineFiles() : std::string()) + "}";
        return std::dynamic_pointer_cast<Spine>(Spine::CreateWithInit(Json(strDefinition.c_str())));
    }
    // Two bubble Spines, a Spine the expression does not name, the bubble's container and the rain's tree.
    void BuildTree(libzarn::CStage& stage, std::vector<std::shared_ptr<Spine>>& vecBubbles)
    {
        auto spRoot = libzarn::CFrameLayout::Create();
        for (const char* pszId : {"itmBubble0", "itmBubble1"}) {
            vecBubbles.push_back(MakeSpine(pszId));
            spRoot->AddChild(vecBubbles.back(), false);
        }
        // This Spine has files and could play, so its standing still shows that the expression
        // picks the bubbles.
        spRoot->AddChild(MakeSpine("otherSpine"), false);
        auto spContainer = libzarn::CFrameLayout::Create();
        spContainer->SetID("mttItmBubbleAnimationMainAnimation");
        spRoot->AddChild(spContainer, false);
        auto spRain = libzarn::CFrameLayout::Create();
        spRain->SetID("mttItmCoinRainTableView");
        // The rain's root begins hidden; a start has to show it.
        spRain->SetVisible(false);
        spRain->AddChild(MakeSpine("mttItmCoinRainTableViewSpineAnimation", false), false);
        spRoot->AddChild(spRain, false);
        stage.AddChild(spRoot, false);
    }
    // Sets the configuration first, since Create is given the definitions. A second call within a
    // test replaces both animations but keeps the stage's Spines, so state held by an animation,
    // such as its scan or its burst sound, starts afresh. A failed ASSERT here leaves only this
    // helper, not the test.
    void CreateBoth(const std::string& strConfiguration)
    {
        m_definitions.SetParameter(CKtvMttItmAssetsLoader::CONFIGURATION, Json(strConfiguration.c_str()));
        m_spBubble = std::make_shared<Bubble>();
        ASSERT_TRUE(m_spBubble->Create(m_spStage->GetDisplayObjectPtr("mttItmBubbleAnimationMainAnimation"),
                                       &m_definitions));
        m_spRain = std::make_shared<Rain>();
        ASSERT_TRUE(m_spRain->Create(m_spStage->GetDisplayObjectPtr("mttItmCoinRainTableView"), &m_definitions));
    }
    // The table's message, as it posts them (the stage as sender).
    int Post(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        auto* pHandler = dynamic_cast<libzarn::IWindowMessageCallback*>(pTarget);
        return pHandler ? pHandler->OnMessage(m_spStage.get(), nId, payload) : -1;
    }
    // Calls the handler directly with the stage as sender, so the effect is there on return; 0
    // means the message was handled.
    int ToBubble(int nId) { return m_spBubble->OnMessage(m_spStage.get(), nId, CKtvVariant()); }
    int ToRain(int nId) { return m_spRain->OnMessage(m_spStage.get(), nId, CKtvVariant()); }
    // Runs the Spines' clocks; the stop notices the bubble's listener posted are handed back as the window would.
    void Advance(long long llMs)
    {
        for (auto& spSpine : m_vecBubbles)
            spSpine->UpdateFrame(llMs);
        // Recorded payloads pile up, so the count of those already delivered marks where the new
        // ones begin; otherwise each step would hand over old stops again.
        const size_t nBefore = m_nStopsDelivered;
        const auto vecStops = m_window.Payloads(Bubble::ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_INTERNAL_STOPPED);
        for (size_t i = nBefore; i < vecStops.size(); ++i)
            m_spBubble->OnMessage(m_spStage.get(), Bubble::ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_INTERNAL_STOPPED, vecStops[i]);
        // Set from the copy taken above, so a stop posted while the loop runs is left for the next
        // call.
        m_nStopsDelivered = vecStops.size();
    }
    // Counts what the window has recorded since its last Clear, so tests with several cases clear
    // it first or expect a running total.
    size_t BurstEnds() { return m_window.Payloads(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_FINISHED).size(); }
    size_t Plays(const char* pszSound)
    {
        size_t n = 0;
        for (const std::string& str : m_sounds.Played())
            n += str == pszSound ? 1 : 0;
        return n;
    }
    Spine& RainSpine()
    {
        return *std::dynamic_pointer_cast<Spine>(m_spStage->GetDisplayObjectPtr("mttItmCoinRainTableViewSpineAnimation"));
    }
    bool RainRootVisible() { return m_spStage->GetDisplayObjectPtr("mttItmCoinRainTableView")->GetVisible(); }

    std::shared_ptr<ktvpokertest::CFakeAppDatabase> m_spDatabase = std::make_shared<ktvpokertest::CFakeAppDatabase>();
    ktvpokertest::CFakePokerSoundsManager m_sounds;
    CKtvObject m_definitions;
    std::vector<std::shared_ptr<Spine>> m_vecBubbles;
    std::shared_ptr<Bubble> m_spBubble;
    std::shared_ptr<Rain> m_spRain;
    // Tied to the window's record: whoever clears the window must set this to 0 too, or Advance
    // would skip the first new stops.
    size_t m_nStopsDelivered = 0;
};

// Without the assets entry the messages are still answered with 0, as handled, but neither Spines
// nor sounds start.
TEST_F(ItmAnimationsTest, WithoutTheAssetsEntryNothingEverPlays)
{
    CreateBoth(Configuration(""));
    for (int nId : {ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START, ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2})
        EXPECT_EQ(ToBubble(nId), 0);
    EXPECT_EQ(ToRain(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START), 0);
    for (auto& spSpine : m_vecBubbles)
        EXPECT_FALSE(spSpine->IsPlaying());
    EXPECT_FALSE(RainSpine().IsPlaying());
    EXPECT_FALSE(m_spBubble->GetVisible());
    EXPECT_FALSE(m_spRain->GetVisible());
    EXPECT_TRUE(m_sounds.Played().empty());
}

TEST_F(ItmAnimationsTest, TheBubbleLoopsUntilTheBurstWhichPlaysOnceOnTheSameObjectsAndTellsTheTable)
{
    CreateBoth(Configuration("{}"));
    ASSERT_EQ(ToBubble(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START), 0);
    // Three Spines stand on the stage, and two have ids that the expression matches.
    ASSERT_EQ(m_spBubble->GetStageAnimationsCount(m_spStage.get()), 2u);
    for (auto& spSpine : m_vecBubbles) {
        EXPECT_TRUE(spSpine->IsPlaying());
        EXPECT_EQ(spSpine->GetCurrentAnimationId(), "bubble");
        EXPECT_EQ(spSpine->GetRepeat(), 0) << "the bubble loops";
        EXPECT_TRUE(spSpine->GetVisible());
    }
    auto spOther = std::dynamic_pointer_cast<Spine>(m_spStage->GetDisplayObjectPtr("otherSpine"));
    EXPECT_FALSE(spOther->IsPlaying()) << "only the objects the expression names bubble";

    Advance(0);
    Advance(300);
    // Taken after some time has passed, so that a restart would show as a frame back at the
    // beginning.
    const int nFrame = m_vecBubbles[0]->GetCurrentFrame();
    EXPECT_GT(nFrame, 0);
    ToBubble(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START);
    EXPECT_EQ(m_vecBubbles[0]->GetCurrentFrame(), nFrame) << "a running bubble is not restarted";

    // The second start message switches the running objects from the endless bubble to the single
    // burst; no hide is needed in between.
    ToBubble(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2);
    for (auto& spSpine : m_vecBubbles) {
        EXPECT_TRUE(spSpine->IsPlaying());
        EXPECT_EQ(spSpine->GetCurrentAnimationId(), "burst");
        EXPECT_EQ(spSpine->GetRepeat(), 1) << "the burst plays once";
    }
    // Two Spines burst, yet the sound is played once for the whole sequence.
    EXPECT_EQ(Plays("burstSound"), 1u);
    EXPECT_EQ(BurstEnds(), 0u);

    Advance(0);
    // Long enough for the burst to run out. The Spines' stops reach the bubble through Advance,
    // which hands back the recorded notices.
    Advance(700);
    // Two Spines stopped but the table is told once, so the end belongs to the sequence and not to
    // each object.
    EXPECT_EQ(BurstEnds(), 1u);
    for (auto& spSpine : m_vecBubbles) {
        EXPECT_FALSE(spSpine->IsPlaying());
        EXPECT_FALSE(spSpine->GetVisible());
    }
    EXPECT_FALSE(m_spBubble->GetVisible());

    // The server tells of the money again: the burst plays and ends again, without a second sound.
    ToBubble(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2);
    EXPECT_TRUE(m_vecBubbles[0]->IsPlaying());
    Advance(0);
    Advance(700);
    EXPECT_EQ(BurstEnds(), 2u);
    EXPECT_EQ(Plays("burstSound"), 1u);
}

// The table waits for the end of a burst, so a close during one must still report it; a close of
// the looping bubble has no such end and posts nothing.
TEST_F(ItmAnimationsTest, ClosingEndsTheBubbleAndTellsTheTableOnlyDuringTheBurst)
{
    struct SCase {
        const char* pszName;
        int nStart;
        size_t nEnds;
    };
    const SCase aCases[] = {
        {"closed while bubbling", ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START, 0},
        {"closed during the burst", ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2, 1},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The cases share one window. Its record and the delivered count have to be reset
        // together, or the second case would count the first one's posts.
        m_window.Clear();
        m_nStopsDelivered = 0;
        CreateBoth(Configuration("{}"));
        ToBubble(c.nStart);
        ASSERT_TRUE(m_vecBubbles[0]->IsPlaying());
        EXPECT_EQ(ToBubble(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_HIDE), 0);
        // Passes no time; it hands the stop notices that the close caused back to the bubble, so
        // an end posted in answer to them would be counted below.
        Advance(0);
        EXPECT_EQ(BurstEnds(), c.nEnds);
        for (auto& spSpine : m_vecBubbles) {
            EXPECT_FALSE(spSpine->IsPlaying());
            EXPECT_FALSE(spSpine->GetVisible());
            EXPECT_TRUE(spSpine->GetSpineDataFile().empty()) << "its files are let go";
        }
        // The next start loads the files again through the configured properties.
        ToBubble(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START);
        EXPECT_TRUE(m_vecBubbles[0]->IsPlaying());
        // The same Spines serve the next case, which has to begin with them stopped.
        ToBubble(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_HIDE);
    }
}

// A stored false silences both sounds; a setting that was never stored counts as on.
TEST_F(ItmAnimationsTest, TheSoundSettingDecidesTheBurstAndRainSounds)
{
    struct SCase {
        const char* pszName;
        int nSetting; // -1 absent, else the value
        size_t nPlays;
    };
    const SCase aCases[] = {{"setting off", 0, 0}, {"setting absent", -1, 1}, {"setting on", 1, 1}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        auto spDatabase = std::make_shared<ktvpokertest::CFakeAppDatabase>();
        // For -1 nothing is written, so the database has no entry at all, which differs from an
        // entry that says false.
        if (c.nSetting >= 0)
            spDatabase->m_settings.Set(CKtvMttItmAssetsLoader::SOUNDS_SETTING, CKtvVariant(c.nSetting == 1));
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        ktvpokertest::CFakePokerSoundsManager sounds;
        m_sounds.AnswerHandlesFrom(-1);
        // The list of played sounds grows over the three cases, so each one is judged by the
        // difference.
        const size_t nBurstBefore = Plays("burstSound");
        const size_t nRainBefore = Plays("rainSound");
        // New animations for each case, because a bubble plays its burst sound once and would stay
        // silent in the third case after playing in the second.
        CreateBoth(Configuration("{}"));
        ToBubble(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2);
        ToRain(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START);
        EXPECT_EQ(Plays("burstSound") - nBurstBefore, c.nPlays);
        EXPECT_EQ(Plays("rainSound") - nRainBefore, c.nPlays);
        ToBubble(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_HIDE);
        ToRain(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_HIDE);
    }
}

TEST_F(ItmAnimationsTest, TheExpressionIsScannedOncePerStageAndAnInvalidOneNamesNothing)
{
    // A lone "(" is no valid regular expression. Create still succeeds, and the bubble then
    // matches no object instead of failing.
    CreateBoth(Configuration("{}", "("));
    EXPECT_FALSE(m_spBubble->HasValidExpression());
    ToBubble(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START);
    EXPECT_FALSE(m_vecBubbles[0]->IsPlaying());
    EXPECT_EQ(m_spBubble->GetStageAnimationsCount(m_spStage.get()), 0u);

    CreateBoth(Configuration("{}"));
    ToBubble(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START);
    EXPECT_EQ(m_spBubble->GetStageAnimationsCount(m_spStage.get()), 2u);
    // An object added later is not looked for again: the stage's objects were found at the first start.
    auto spLate = MakeSpine("itmBubble7");
    // Its id fits the expression, so the scan kept from the first start is what leaves it out.
    m_spStage->AddChild(spLate, false);
    // A running bubble ignores another start, so it is hidden first to make the next message a
    // real start that could scan again.
    ToBubble(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_HIDE);
    ToBubble(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START);
    EXPECT_FALSE(spLate->IsPlaying());
    EXPECT_EQ(m_spBubble->GetStageAnimationsCount(m_spStage.get()), 2u);
}

// The frame is remembered before the change, the old stage's Spines are stopped and hidden, and
// the same sequence goes on from that frame on the new stage's objects. Both the looping bubble
// and the burst are tried.
TEST_F(ItmAnimationsTest, AnOrientationChangeContinuesTheSequenceFromItsFrameOnTheNewStage)
{
    for (int nSequence : {ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START, ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2}) {
        SCOPED_TRACE(nSequence);
        CreateBoth(Configuration("{}"));
        ToBubble(nSequence);
        Advance(0);
        Advance(200);
        const int nFrame = m_vecBubbles[0]->GetCurrentFrame();
        ASSERT_GT(nFrame, 0);
        m_spBubble->OnBeforeOrientationChanged(kPortrait);
        EXPECT_FALSE(m_vecBubbles[0]->IsPlaying());
        EXPECT_FALSE(m_vecBubbles[0]->GetVisible());

        libzarn::CStage portrait(&m_window);
        // The bubble starts only on a shown stage, so without this the resume would play nothing.
        portrait.SetVisible(true);
        std::vector<std::shared_ptr<Spine>> vecPortrait;
        BuildTree(portrait, vecPortrait);
        m_spBubble->OnOrientationChanged(kPortrait, &portrait);
        for (auto& spSpine : vecPortrait) {
            EXPECT_TRUE(spSpine->IsPlaying());
            EXPECT_EQ(spSpine->GetCurrentAnimationId(), nSequence == ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START ? "bubble" : "burst");
            // A step of 0 moves no time on, so the frame read next is the one the resume set.
            spSpine->UpdateFrame(0);
            EXPECT_EQ(spSpine->GetCurrentFrame(), nFrame) << "from the remembered frame";
        }
        EXPECT_EQ(BurstEnds(), 0u) << "a stop for the orientation change is no burst end";
        // The bubble is let go while the local stage it now plays on still exists; the stage is
        // destroyed at the end of this pass of the loop.
        m_spBubble.reset();
    }
}

// The texture cannot be found, so the load ends with nothing. Starts in the meantime change which
// sequence is wanted but play nothing, and the failed load is neither repeated nor logged a second
// time.
TEST_F(ItmAnimationsTest, AStartWhileAssetsLoadWaitsForTheLoadAndALoadThatBringsNothingIsNotRepeated)
{
    ktvpokertest::CCapturedBossLog log;
    CreateBoth(Configuration(R"({"textures": [{"id": "itmMissingTexture", "file": "itm/missing.png"}]})"));
    ToBubble(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START);
    EXPECT_TRUE(m_spBubble->IsLoadingAssets());
    ToBubble(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2);
    EXPECT_EQ(m_spBubble->GetSequence(), Bubble::SEQUENCE_BURST) << "the latest start is kept for the load's end";
    EXPECT_FALSE(m_vecBubbles[0]->IsPlaying());

    // The cache had nothing: the helper's notice ends the attempt, which does not ask again.
    const auto vecDone = m_window.Payloads(CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE);
    // Guards the back() below; the notice was recorded by the window and is delivered by hand.
    ASSERT_FALSE(vecDone.empty());
    EXPECT_EQ(m_spBubble->OnMessage(m_spStage.get(), CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE,
                                    vecDone.back()),
              0);
    // The attempt is over and not begun anew. A fresh load at this point would post another
    // notice, and a missing file would keep the two going round.
    EXPECT_FALSE(m_spBubble->IsLoadingAssets());
    EXPECT_FALSE(m_vecBubbles[0]->IsPlaying());
    EXPECT_EQ(log.LinesContaining("itmMissingTexture").size(), 1u);

    // A close while loading forgets the start: the load's late notice starts nothing.
    ToRain(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START);
    // The rain has the same assets entry and runs a load of its own, although the bubble's has
    // just failed.
    ASSERT_TRUE(m_spRain->IsLoadingAssets());
    // Counted before the close, so that a notice posted afterwards can be told from the earlier
    // ones.
    const size_t nNotices = m_window.Payloads(CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE).size();
    ToRain(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_HIDE);
    EXPECT_FALSE(m_spRain->IsLoadingAssets());
    const auto vecLate = m_window.Payloads(CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE);
    if (vecLate.size() > nNotices)
        m_spRain->OnMessage(m_spStage.get(), CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE,
                            vecLate.back());
    EXPECT_FALSE(RainSpine().IsPlaying());
    EXPECT_FALSE(m_spRain->GetVisible());
}

// Three ways to end the rain, each from a different sender, and each must stop the Spine, hide the
// root and stop the sound by its handle. The start before each case also shows that the rain can
// run again after a close.
TEST_F(ItmAnimationsTest, TheRainStartsOnceAndEachCloseStopsItAndItsSound)
{
    struct SCase {
        const char* pszName;
        int nId;
        int nSender; // 0 the stage, 1 the root, 2 the Spine
    };
    const SCase aCases[] = {
        {"the table closes it", ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_HIDE, 0},
        {"a click on it", libzarn::ZRM_LCLICK_END, 1},
        {"its animation ended", libzarn::ZRM_ANIMATION_STOPPED, 2},
    };
    CreateBoth(Configuration("{}"));
    // The fake gives handles 0, 1 and 2 to the three cases, so this number is both the expected
    // handle and the count of earlier plays.
    int64_t llHandle = 0;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_EQ(ToRain(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START), 0);
        EXPECT_TRUE(RainSpine().IsPlaying());
        EXPECT_EQ(RainSpine().GetCurrentAnimationId(), "rain");
        EXPECT_TRUE(RainRootVisible());
        EXPECT_EQ(m_spRain->GetSoundHandle(), llHandle);
        // While the rain runs, a further start must not play the sound again. In the first case
        // that leaves 0 + 1 = 1 play, in the third 2 + 1 = 3.
        ToRain(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START);
        EXPECT_EQ(Plays("rainSound"), static_cast<size_t>(llHandle + 1)) << "a second start does nothing";

        // The sender decides whether a message is the rain's: a click has to come from its root
        // and the animation's end from its Spine.
        libzarn::IDisplayObject* pSender = c.nSender == 1   ? m_spStage->GetDisplayObject("mttItmCoinRainTableView")
                                           : c.nSender == 2 ? static_cast<libzarn::IDisplayObject*>(&RainSpine())
                                                            : static_cast<libzarn::IDisplayObject*>(m_spStage.get());
        EXPECT_EQ(m_spRain->OnMessage(pSender, c.nId, CKtvVariant()), 0);
        EXPECT_FALSE(m_spRain->GetVisible());
        EXPECT_FALSE(RainSpine().IsPlaying());
        EXPECT_FALSE(RainRootVisible());
        ASSERT_FALSE(m_sounds.Stopped().empty());
        EXPECT_EQ(m_sounds.Stopped().back(), llHandle) << "handle 0 is a sound too";
        // Back to -1, the value for no sound, so handle 0 and no sound stay distinct.
        EXPECT_EQ(m_spRain->GetSoundHandle(), -1);
        ++llHandle;
    }
    // A click elsewhere is not the rain's.
    ToRain(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START);
    // The same click from the stage is answered with -1, not handled, and the rain goes on.
    EXPECT_EQ(m_spRain->OnMessage(m_spStage.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    EXPECT_TRUE(m_spRain->GetVisible());
}

// The rain keeps its frame over the change as the bubble does. The target is landscape because
// only those properties name the skeleton's files, and the rain's Spine is built without any.
TEST_F(ItmAnimationsTest, TheRainContinuesFromItsFrameAfterAnOrientationChange)
{
    CreateBoth(Configuration("{}"));
    ToRain(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START);
    // Stepped directly, since Advance moves only the bubbles' clocks.
    RainSpine().UpdateFrame(0);
    RainSpine().UpdateFrame(250);
    const int nFrame = RainSpine().GetCurrentFrame();
    ASSERT_GT(nFrame, 0);
    m_spRain->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(RainSpine().IsPlaying());
    EXPECT_FALSE(RainRootVisible());

    libzarn::CStage other(&m_window);
    std::vector<std::shared_ptr<Spine>> vecOther;
    BuildTree(other, vecOther);
    m_spRain->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, &other);
    auto spSpine = std::dynamic_pointer_cast<Spine>(other.GetDisplayObjectPtr("mttItmCoinRainTableViewSpineAnimation"));
    ASSERT_TRUE(spSpine);
    EXPECT_TRUE(spSpine->IsPlaying());
    spSpine->UpdateFrame(0);
    EXPECT_EQ(spSpine->GetCurrentFrame(), nFrame);
    // BuildTree hides the root on each stage it fills, so the resume itself must have shown this
    // one.
    EXPECT_TRUE(other.GetDisplayObjectPtr("mttItmCoinRainTableView")->GetVisible());
    // Released before the local stage whose objects it plays goes out of scope.
    m_spRain.reset();
}

} // namespace
