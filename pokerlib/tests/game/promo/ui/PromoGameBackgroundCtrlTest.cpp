// The mini-game background on a stage of the headless root window: refusals of Create, identification by tier and
// level, backgrounds of the texture services and textures of the game's own files, the animated replacement with
// its end, a load that brings nothing still telling, and the release of every background on hiding.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/render/ITexture.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameBackgroundCtrl.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {
namespace {

using Ctrl = ktvpokerlib::CKtvPromoGameBackgroundCtrl;
using TexturePtr = Ctrl::TexturePtr;

// The tag's "bgConfig" must be the name under which SetUp adds the configuration, or Create finds
// none. The change animation starts hidden and stopped, and its tween fades from 1 to 0 so that a
// picture laid over the main image can vanish.
constexpr const char* BACKGROUND = R"({"type": "group", "id": "bg", "width": 400, "height": 300,
    "tag": {"configurationDefId": "bgConfig"}, "children": [
    {"type": "image", "id": "bgMainImage", "width": 400, "height": 100},
    {"type": "tweenanimation", "id": "bgAnimationChange", "play": false, "visible": false,
     "tweens": [{"time": 0, "alpha": 1}, {"time": 100, "alpha": 0}],
     "children": [{"type": "image", "id": "bgImageChange", "width": 400, "height": 100}]}]})";

// Two tiers; landscape levels of tier 0: backgrounds 11, 12; of tier 1: texture "tierB0", then background 21.
constexpr const char* CONFIG = R"({"assetsGroupName": "wheelGroup",
    "textures": {"tierB0": {"file": "b0.png"}, "tierB2": {"file": "b2.png", "group": "own"}},
    "tiers": [{"levels": [[1], [11, 12]]}, {"levels": [[2], ["tierB0", 21, "tierB2"]]}]})";

// Gives each test a control that is already created and set to landscape. The fake services hold a
// request until the test calls Deliver, so a test decides when a texture arrives. The control gets
// plain pointers to m_services and m_definitions; it is declared after them and so is destroyed
// before them.
class PromoGameBackgroundCtrlTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        m_spContainer = m_upStage->Add(BACKGROUND);
        ASSERT_TRUE(m_spContainer);
        CKtvVariant config;
        ktvpokerlib::dbread::ParseJsonText(CONFIG, config);
        m_definitions.AddParameter("bgConfig", config);
        m_spRecorder = std::make_shared<CMessageRecorder>();
        // The recorder is registered before the control exists, so that no message the control
        // posts can be missed.
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
        m_upCtrl = std::make_unique<Ctrl>(&m_services);
        ASSERT_TRUE(m_upCtrl->Create(m_spContainer, &m_definitions));
        // The desktop runs landscape.
        m_upCtrl->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upStage->Stage());
    }
    // The control goes first, while the stage and services it works with still exist. The queue is
    // drained before the recorder is unregistered, so messages still waiting are delivered while
    // it listens.
    void TearDown() override
    {
        m_upCtrl.reset();
        m_upStage.reset();
        EXPECT_TRUE(DrainWindowMessages(CHeadlessFramework::RootWindow()));
        CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
    }
    std::shared_ptr<libzarn::CImage> Image(const char* pszName)
    {
        // Gives null when the name is missing or belongs to something other than an image. The
        // tests use the result unchecked, so they must pass the id of an image.
        return std::dynamic_pointer_cast<libzarn::CImage>(m_upStage->Find(pszName));
    }
    std::vector<TexturePtr> Textures(size_t n)
    {
        // The tests compare texture pointers, so the position in this vector is what tells which
        // texture of a delivery was taken.
        std::vector<TexturePtr> vec;
        for (size_t i = 0; i < n; ++i)
            vec.push_back(m_driver.MakeTexture(8, 8));
        return vec;
    }
    // Counts the messages with this id since SetUp, not since the last call, so expected numbers
    // add up in the course of a test. SIZE_MAX is a count that can't be reached, and the zero wait
    // makes the call return what was recorded.
    size_t Posted(int nId)
    {
        EXPECT_TRUE(DrainWindowMessages(CHeadlessFramework::RootWindow()));
        // Everything posted has been delivered: what is there is all there is.
        return m_spRecorder->WaitFor(nId, SIZE_MAX, std::chrono::milliseconds(0)).size();
    }

    libzarn::test::CRecordingVideoDriver m_driver;
    CFakeTextureServices m_services;
    std::unique_ptr<CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    CKtvObject m_definitions;
    std::shared_ptr<CMessageRecorder> m_spRecorder;
    std::unique_ptr<Ctrl> m_upCtrl;
};

TEST_F(PromoGameBackgroundCtrlTest, CreateNeedsTheConfigurationWithTiers)
{
    struct SCase {
        const char* pszTag;
        const char* pszConfig;
    };
    // The first two rows have a usable configuration that can't be found, as the tag names none or
    // a wrong one. The last three find it under "cfg", but its tiers are empty, not a list, or
    // absent.
    const SCase aCases[] = {
        {"{}", R"({"tiers": [{"levels": [[1]]}]})"},
        {R"({"configurationDefId": "other"})", R"({"tiers": [{"levels": [[1]]}]})"},
        {R"({"configurationDefId": "cfg"})", R"({"tiers": []})"},
        {R"({"configurationDefId": "cfg"})", R"({"tiers": 3})"},
        {R"({"configurationDefId": "cfg"})", R"({"textures": {}})"},
    };
    for (const SCase& c : aCases) {
        const std::string strTree = std::string(R"({"type": "group", "id": "other", "tag": )") + c.pszTag + "}";
        auto spContainer = m_upStage->Add(strTree.c_str());
        ASSERT_TRUE(spContainer);
        CKtvVariant config;
        ktvpokerlib::dbread::ParseJsonText(c.pszConfig, config);
        CKtvObject definitions;
        definitions.AddParameter("cfg", config);
        Ctrl ctrl(&m_services);
        // The control is new in each round, so a refusal comes from the row and not from an
        // earlier Create.
        EXPECT_FALSE(ctrl.Create(spContainer, &definitions)) << c.pszTag << c.pszConfig;
    }
    Ctrl ctrl(&m_services);
    EXPECT_FALSE(ctrl.Create(m_spContainer, nullptr));
    // The same arguments succeeded in SetUp, so only the repetition can be the reason for the
    // refusal.
    EXPECT_FALSE(m_upCtrl->Create(m_spContainer, &m_definitions)) << "created once";
}

TEST_F(PromoGameBackgroundCtrlTest, IdentifiesTheLevelValueOfATierTakingTheLastBeyondTheLists)
{
    struct SCase {
        int nTier;
        int nLevel;
        bool bFound;
        const char* pszTextureId;
        int nBackgroundId;
    };
    // The landscape lists are 11, 12 for tier 0 and "tierB0", 21, "tierB2" for tier 1. Level 9 of
    // tier 0 falls back to its last value, 12, and tier 5 to the last tier, where level 1 is 21.
    // Negative numbers are not clamped but refused. A found value fills either the texture id or
    // the background id and leaves the other empty or 0.
    const SCase aCases[] = {
        {0, 0, true, "", 11},     {0, 1, true, "", 12},      {0, 9, true, "", 12},
        {1, 0, true, "tierB0", 0}, {1, 1, true, "", 21},     {5, 1, true, "", 21},
        {-1, 0, false, "", 0},    {0, -1, false, "", 0},
    };
    for (const SCase& c : aCases) {
        // Both outputs are reset for each row, so a value left from the row before can't satisfy
        // the check.
        TKtvString<char> strTextureId;
        int nBackgroundId = 0;
        EXPECT_EQ(m_upCtrl->GetBackgroundTextureIndentification(c.nTier, c.nLevel, strTextureId, nBackgroundId),
                  c.bFound)
            << c.nTier << " " << c.nLevel;
        EXPECT_EQ(std::string(strTextureId.c_str()), c.pszTextureId) << c.nTier << " " << c.nLevel;
        EXPECT_EQ(nBackgroundId, c.nBackgroundId) << c.nTier << " " << c.nLevel;
    }
}

TEST_F(PromoGameBackgroundCtrlTest, ABackgroundIdIsRequestedOnceAndThePreviousReleasedWhenTheNextArrives)
{
    const auto vecFirst = Textures(5);
    // True tells that a load was started. The repeated call returns false, and the request list
    // still holds a single 11, so asking again while the load is under way costs nothing.
    EXPECT_TRUE(m_upCtrl->SetBackground(0, 0, false));
    EXPECT_FALSE(m_upCtrl->SetBackground(0, 0, false)) << "already requested";
    EXPECT_EQ(m_services.BackgroundRequests(), std::vector<int>{11});
    ASSERT_EQ(m_services.Deliver(11, vecFirst), 1);
    // Landscape takes the first of the five textures.
    EXPECT_EQ(Image("bgMainImage")->GetTexture(), vecFirst[0]) << "the landscape texture";
    EXPECT_EQ(m_upCtrl->GetShownBackgroundId(), 11);
    EXPECT_EQ(Posted(Ctrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY), 1u);
    EXPECT_FALSE(m_upCtrl->SetBackground(0, 0, false)) << "already shown";

    // Level 1 is background 12. Background 11 stays held while 12 is loading, since its texture is
    // still the one on screen; it is released once 12 has been delivered.
    EXPECT_TRUE(m_upCtrl->SetBackground(0, 1, false));
    EXPECT_TRUE(m_services.RemovedBackgrounds().empty()) << "kept until the next is on";
    const auto vecSecond = Textures(1);
    ASSERT_EQ(m_services.Deliver(12, vecSecond), 1);
    EXPECT_EQ(Image("bgMainImage")->GetTexture(), vecSecond[0]);
    EXPECT_EQ(m_services.RemovedBackgrounds(), std::vector<int>{11});

    // Hiding gives up the shown background as well. The list of removals is cumulative, so 12
    // joins the 11 released earlier, and the image must let go of its texture too.
    EXPECT_TRUE(m_upCtrl->Show(false));
    EXPECT_EQ(m_services.RemovedBackgrounds(), (std::vector<int>{11, 12}));
    EXPECT_EQ(Image("bgMainImage")->GetTexture(), nullptr);
    EXPECT_FALSE(m_spContainer->GetVisible());
}

TEST_F(PromoGameBackgroundCtrlTest, ATextureIdTakesTheLoadedTextureAndOnlyAgainWhenForced)
{
    const auto vec = Textures(1);
    // The texture is put under "wheelGroup", the configuration's general group, because the entry
    // for "tierB0" names no group of its own.
    ASSERT_TRUE(libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->AddTexture("tierB0", vec[0], "wheelGroup"));
    // False is no failure here: the texture is already loaded and is set during the call, so there
    // is nothing to wait for. The ready message is posted all the same.
    EXPECT_FALSE(m_upCtrl->SetBackground(1, 0, false));
    EXPECT_EQ(Image("bgMainImage")->GetTexture(), vec[0]);
    EXPECT_EQ(std::string(m_upCtrl->GetShownTextureId().c_str()), "tierB0");
    EXPECT_EQ(Posted(Ctrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY), 1u);
    EXPECT_FALSE(m_upCtrl->SetBackground(1, 0, false));
    EXPECT_EQ(Posted(Ctrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY), 1u) << "the shown id does nothing";
    // The last argument forces the texture to be set again although its id is the shown one, which
    // brings a second ready message.
    EXPECT_FALSE(m_upCtrl->SetBackgroundInt(1, 0, false, true));
    EXPECT_EQ(Posted(Ctrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY), 2u) << "unless forced";
    // Texture ids are served from the game's own files, so the services must not have been asked
    // at all.
    EXPECT_TRUE(m_services.BackgroundRequests().empty());
}

TEST_F(PromoGameBackgroundCtrlTest, ALoadThatBringsNoTextureStillEndsTheWaitAndKeepsThePicture)
{
    // A picture is put on first, because the test must show that a failed load leaves it in place.
    const auto vec = Textures(1);
    ASSERT_TRUE(libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->AddTexture("tierB0", vec[0], "wheelGroup"));
    EXPECT_FALSE(m_upCtrl->SetBackground(1, 0, false));
    ASSERT_EQ(Posted(Ctrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY), 1u);
    // Takes the message of the load that worked, to pin down the difference: a payload of type
    // BOOL is kept for loads that ended without a texture.
    const auto vecLoaded = m_spRecorder->WaitFor(Ctrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY, 1);
    EXPECT_FALSE((vecLoaded[0].payload.GetType() == CKtvVariant::Type::BOOL)) << "a texture that came carries no mark";
    using Helper = ktvpokerlib::CCachedAssetsLoadingHelper;
    // "tierB2" is in no file here: the loading helper's own notice says nothing came; or the load is canceled.
    for (const bool bCanceled : {false, true}) {
        // The count is cumulative, 1 in the first round and 2 in the second, so each round is
        // measured against its own starting value.
        const size_t nBefore = Posted(Ctrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY);
        // Level 2 of tier 1 is "tierB2". It can be asked for again in the second round, because
        // the failed load left it neither shown nor pending.
        EXPECT_FALSE(m_upCtrl->SetBackground(1, 2, false));
        // Either of the two messages counts as the helper's end. The canceled round waits for it
        // too, but then hands the control a cancel instead of what was recorded.
        const auto vecAll = m_spRecorder->WaitUntil([](const CMessageRecorder::SMessage& m) {
            return m.id == Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE ||
                   m.id == Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_COMPLETED;
        });
        EXPECT_TRUE(DrainWindowMessages(CHeadlessFramework::RootWindow()));
        if (bCanceled) {
            // OnMessage returns 0 for a message it has handled; the animation test below shows -1
            // for one it does not take.
            EXPECT_EQ(m_upCtrl->OnMessage(m_spContainer.get(), Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_CANCELED,
                                          CKtvVariant()), 0);
        } else {
            bool bForwarded = false;
            // The recorded messages are passed on by hand, and the list is filtered because the
            // recorder keeps other messages as well.
            for (const auto& message : vecAll)
                if (message.id == Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE ||
                    message.id == Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_COMPLETED) {
                    EXPECT_EQ(m_upCtrl->OnMessage(m_spContainer.get(), message.id, message.payload), 0);
                    bForwarded = true;
                }
            // Without this check, a helper that said nothing would look like a control that failed
            // to post its ready message.
            ASSERT_TRUE(bForwarded) << "the helper tells of its end";
        }
        const auto vecReady = m_spRecorder->WaitFor(Ctrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY, nBefore + 1);
        // Checks the exact number: even if both of the helper's messages were passed on, the wait
        // may end only once.
        ASSERT_EQ(Posted(Ctrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY), nBefore + 1) << bCanceled;
        // The newest message belongs to this round. False as a BOOL is the mark that the wait is
        // over but no texture came.
        const CKtvVariant& payload = vecReady.back().payload;
        EXPECT_TRUE(payload.GetType() == CKtvVariant::Type::BOOL && !payload.AsBool()) << "the load ended without it";
        EXPECT_EQ(Image("bgMainImage")->GetTexture(), vec[0]) << "the picture stays";
        // The notice of an end that concerns no pending load says nothing more.
        EXPECT_EQ(m_upCtrl->OnMessage(m_spContainer.get(), Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_CANCELED,
                                      CKtvVariant()), 0);
        EXPECT_EQ(Posted(Ctrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY), nBefore + 1);
    }
}

TEST_F(PromoGameBackgroundCtrlTest, PortraitTakesTheFourthOfAtLeastFiveTextures)
{
    // Replaces the landscape set in SetUp. Portrait uses the first list of a tier, so the
    // requested ids are 1 and 2 instead of landscape's 11 and "tierB0".
    m_upCtrl->OnOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1), m_upStage->Stage());
    struct SCase {
        int nLevelTier; // tier 0 and 1 have portrait backgrounds 1 and 2
        size_t nTextures;
        bool bTextured;
    };
    // Four textures are not enough although index 3 exists, so the image stays empty; with five,
    // index 3 is taken. The short delivery comes first, while the image has no texture yet.
    const SCase aCases[] = {{0, 4, false}, {1, 5, true}};
    for (const SCase& c : aCases) {
        const auto vec = Textures(c.nTextures);
        EXPECT_TRUE(m_upCtrl->SetBackground(c.nLevelTier, 0, false));
        // The portrait background of tier 0 is 1 and that of tier 1 is 2, hence the tier plus one.
        ASSERT_EQ(m_services.Deliver(c.nLevelTier + 1, vec), 1);
        EXPECT_EQ(Image("bgMainImage")->GetTexture(), c.bTextured ? vec[3] : nullptr) << c.nTextures;
    }
}

TEST_F(PromoGameBackgroundCtrlTest, APreparedBackgroundIsSwappedInWithTheChangeAnimation)
{
    const auto vecOld = Textures(1);
    m_upCtrl->SetBackground(0, 0, false);
    m_services.Deliver(11, vecOld);
    // Level 0 is refused because a replacement needs a level before it.
    EXPECT_FALSE(m_upCtrl->PrepareBackgroundReplacement(0, 0)) << "levels from 1";
    EXPECT_TRUE(m_upCtrl->PrepareBackgroundReplacement(0, 1));
    const auto vecNew = Textures(1);
    // The new texture arrives before the swap is asked for, so the change can start at once with
    // both pictures at hand.
    ASSERT_EQ(m_services.Deliver(12, vecNew), 1);
    EXPECT_TRUE(m_upCtrl->SetBackground(0, 1, true));
    // The new picture goes straight to the main image, and the old one moves to the image on top,
    // whose fade then uncovers the new one.
    EXPECT_EQ(Image("bgMainImage")->GetTexture(), vecNew[0]);
    EXPECT_EQ(Image("bgImageChange")->GetTexture(), vecOld[0]) << "the old picture is laid over";
    auto spAnimation = m_upStage->Find("bgAnimationChange");
    EXPECT_TRUE(spAnimation->GetVisible());
    // Background 11 must still be held here, as its texture is being shown by the change
    // animation.
    EXPECT_TRUE(m_services.RemovedBackgrounds().empty());

    // The end of the animation is sent by hand, so the test does not depend on time passing. Only
    // now is the overlay hidden and emptied and the old background released.
    EXPECT_EQ(m_upCtrl->OnMessage(spAnimation.get(), 4096, CKtvVariant()), 0);
    EXPECT_FALSE(spAnimation->GetVisible());
    EXPECT_EQ(Image("bgImageChange")->GetTexture(), nullptr);
    EXPECT_EQ(m_services.RemovedBackgrounds(), std::vector<int>{11});
    EXPECT_EQ(m_upCtrl->GetShownBackgroundId(), 12);
    EXPECT_EQ(Posted(Ctrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_EVENT), 1u);
    // The same message id from the container is not handled, so the sender counts as well as the
    // id.
    EXPECT_EQ(m_upCtrl->OnMessage(m_spContainer.get(), 4096, CKtvVariant()), -1) << "not the animation's end";
}

TEST_F(PromoGameBackgroundCtrlTest, EveryBackgroundHeldIsReleasedOnHidingOrDestruction)
{
    struct SCase {
        bool bDeliverShown;
        bool bPrepare;
        bool bHide; // else the control is destroyed
        std::vector<int> vecReleased;
    };
    // Level 0 gives 11 and the prepared level 1 gives 12, released in that order. The prepared one
    // is never delivered, so its request alone must be enough for it to be released.
    const SCase aCases[] = {
        {false, false, true, {11}},   // only requested
        {true, false, true, {11}},    // shown
        {true, true, true, {11, 12}}, // shown and prepared
        {true, true, false, {11, 12}},
        {false, false, false, {11}},  // a request still on its way is given up too
    };
    for (const SCase& c : aCases) {
        // Each row has its own services, so the list of removals starts empty. They are declared
        // before the control and so outlive it even if an assertion leaves the test early.
        CFakeTextureServices services;
        auto spContainer = m_upStage->Add(BACKGROUND);
        // This control is told no orientation, yet the rows expect 11 and 12, so it starts out in
        // landscape.
        auto upCtrl = std::make_unique<Ctrl>(&services);
        ASSERT_TRUE(upCtrl->Create(spContainer, &m_definitions));
        upCtrl->SetBackground(0, 0, false);
        if (c.bDeliverShown)
            services.Deliver(11, Textures(1));
        if (c.bPrepare) {
            EXPECT_TRUE(upCtrl->PrepareBackgroundReplacement(0, 1));
        }
        if (c.bHide) {
            EXPECT_TRUE(upCtrl->Show(false));
        } else {
            upCtrl.reset();
        }
        // The check comes before the reset below, so in the rows that hide, it sees what Show
        // released and not what the destructor adds.
        EXPECT_EQ(services.RemovedBackgrounds(), c.vecReleased) << c.bDeliverShown << c.bPrepare << c.bHide;
        upCtrl.reset();
        // The control is gone by now, so its container can be taken off the stage. This keeps the
        // containers of earlier rows from piling up there.
        m_upStage->Stage()->Lock();
        m_upStage->Stage()->RemoveChild(spContainer, false);
        m_upStage->Stage()->Unlock();
    }
}

TEST_F(PromoGameBackgroundCtrlTest, AnOrientationChangeLoadsTheCurrentBackgroundAgain)
{
    m_upCtrl->SetBackground(0, 1, false);
    m_services.Deliver(12, Textures(1));
    // The first half of the change empties the image and hides the container; the second half asks
    // for the background again and shows it when it arrives. The current tier and level must
    // survive in between.
    m_upCtrl->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_EQ(Image("bgMainImage")->GetTexture(), nullptr);
    EXPECT_FALSE(m_spContainer->GetVisible());
    m_upCtrl->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upStage->Stage());
    EXPECT_EQ(m_services.BackgroundRequests(), (std::vector<int>{12, 12})) << "forced, though it is the shown id";
    const auto vec = Textures(1);
    m_services.Deliver(12, vec);
    EXPECT_EQ(Image("bgMainImage")->GetTexture(), vec[0]);
    EXPECT_TRUE(m_spContainer->GetVisible());
    // The old and the new background are both 12. Releasing the old one on arrival, as is done
    // between different ids, would give up the one just shown.
    EXPECT_TRUE(m_services.RemovedBackgrounds().empty()) << "the same background is not released";
}

} // namespace
} // namespace ktvpokertest
