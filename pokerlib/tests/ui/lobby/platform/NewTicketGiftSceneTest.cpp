// The new-ticket gift scene on a headless stage over the real tickets table, the real skeletal animation with a
// small skeleton of three animations written to the build folder, and a fake theme service: the ticket texts and
// counter, theme overrides, the touch-driven sequence through the animations' own stop notices, on-demand assets
// and their bounded retries; and the whole sequence led by the window's pointer, its animations on the test's own
// clock, with what the window draws read back at each step.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/animation/IAnimateable.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/IDevice.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/base/TPoint.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/render/ColorFormat.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/tests/support/CFakeThemeService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyNewTicketGiftScene.h"

using ktvpokerlib::CKtvPokerLobbyNewTicketGiftScene;
using ktvpokerlib::CSpineAnimation;
using ktvpokertest::CViewHarnessModule;
using Scene = CKtvPokerLobbyNewTicketGiftScene;

namespace {

// Make writes this number and the next as plain literals into the scene's configuration, so a
// change here must be made there too, or PostedCount looks for a message the scene does not send.
constexpr int OPEN_NOTIFY = 210401;
constexpr int CLOSE_NOTIFY = 210402;
// AddGiftTexture files the atlas texture under this group and TearDown removes the group by the
// same name, so the texture does not stay in the shared assets manager for the next test.
const char* const TEXTURE_GROUP = "gift_scene_test";

// What the window draws where: the scene's backdrop, the gift's skeleton (its atlas page of one colour) and the
// reveal's panel, each as {r, g, b}.
using Rgb = std::array<uint8_t, 3>;
// Tree gives the backdrop quad the colour 4280299616, which is 0xFF203060: opaque alpha, then
// these three bytes. The two have to change together.
constexpr Rgb BACKDROP_RGB = {0x20, 0x30, 0x60};
constexpr Rgb GIFT_RGB = {40, 200, 60};
// The panel's quad in Tree has the colour 4292902944, which is 0xFFE08020, so these bytes must
// match it.
constexpr Rgb PANEL_RGB = {0xE0, 0x80, 0x20};
// A point only the backdrop covers: the skeletons take x 300 to 500 and y 150 to 350, the panel x
// 40 to 240 and y 380 to 460. It therefore tells whether the scene is drawn at all.
const libzarn::TPoint<int> BACKDROP_AT(700, 60);
// The centre of the skeletons' 200 by 200 box placed at (300, 150), and also the centre of the 800
// by 500 scene. UserTouch clicks here as well, since the touch cover spans the whole scene.
const libzarn::TPoint<int> GIFT_AT(400, 250);
// The centre of the 200 by 80 panel at (40, 380): 40 + 100 and 380 + 40. Before the panel fades
// in, the backdrop shows here.
const libzarn::TPoint<int> PANEL_AT(140, 420);

// The one region, "box", fills the whole 16 by 16 page, so the skeleton's box is drawn in the
// single colour of the texture from AddGiftTexture.
const char* const kAtlas = "gift.png\nsize: 16, 16\nbox\n  bounds: 0, 0, 16, 16\n";
// One box on the root and three one-second animations of it.
const char* const kSkeleton = R"({"skeleton": {"width": 40, "height": 40},
 "bones": [{"name": "root"}], "slots": [{"name": "box", "bone": "root", "attachment": "box"}],
 "skins": [{"name": "default", "attachments": {"box": {"box": {"width": 16, "height": 16}}}}],
 "animations": {
   "intro": {"bones": {"root": {"scale": [{"time": 0, "x": 0.5, "y": 0.5}, {"time": 1, "x": 1, "y": 1}]}}},
   "idle": {"bones": {"root": {"rotate": [{"time": 0, "value": -5}, {"time": 1, "value": 5}]}}},
   "open": {"bones": {"root": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 2, "y": 2}]}}}}})";

// Puts a real tickets table behind the fake application database, so the scene looks its ticket up
// in the same table code the program uses, filled by SetUp.
class CGiftDatabase : public ktvpokertest::CFakeAppDatabase {
public:
    // The caller gets the table as a bare void pointer and reads it back as the interface. The
    // cast to the interface comes first because a base's address may differ from that of the whole
    // object.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBCashGamesTicketsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBCashGamesTicketsTable*>(&m_tickets);
            return true;
        }
        return CFakeAppDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    // Held by value, so the pointer given out above is valid only as long as this database; the
    // fixture keeps the database in a shared pointer of its own.
    ktvpokerlib::CKtvPokerDBCashGamesTicketsTable m_tickets;
};

// A clock of the test's own for objects the stage advances on every drawn frame: taken off the stage's frame
// updates, they move only when the test advances this juggler, each step under the stage lock as a frame takes it.
class CSceneClock {
public:
    // False when the object was not on the stage's frame updates.
    bool Take(libzarn::CStage& stage, const std::shared_ptr<libzarn::IDisplayObject>& spObject)
    {
        // Taking the object off the stage's updates is what makes the clock its only driver. If it
        // stayed registered, drawn frames would move it too and the test's times would no longer
        // hold.
        if (!spObject || !stage.UnregisterForUpdateFrameCall(spObject.get()))
            return false;
        // The list shares ownership of each step, so the steps live as long as the clock, however
        // the juggler holds them.
        m_vecSteps.push_back(std::make_shared<CStep>(stage, spObject));
        m_juggler.Add(m_vecSteps.back());
        return true;
    }
    // In steps of a frame at 50 frames a second.
    void Advance(long long nMs)
    {
        // Whole steps are taken until the time is reached, so an uneven time rounds up: 500 gives
        // 25 steps, while 30 gives two steps and moves the objects by 40 ms. Zero or less moves
        // nothing.
        for (long long nDone = 0; nDone < nMs; nDone += STEP_MS)
            m_juggler.AdvanceTime(STEP_MS);
    }

private:
    static constexpr long long STEP_MS = 20;
    // Fits a display object to the juggler: one advance of the juggler becomes one UpdateFrame of
    // the object.
    class CStep : public libzarn::IAnimateable {
    public:
        CStep(libzarn::CStage& stage, const std::shared_ptr<libzarn::IDisplayObject>& spObject)
            : m_stage(stage), m_wpObject(spObject)
        {
        }
        // The lock keeps the window's frames from working on the object during the update. Without
        // an object left the step does nothing, but the stage is locked either way and so must
        // still exist.
        void AdvanceTime(long long nMs) override
        {
            m_stage.Lock();
            if (const auto spObject = m_wpObject.lock())
                spObject->UpdateFrame(nMs);
            m_stage.Unlock();
        }

    private:
        // A plain reference, so the clock must not be advanced once the harness that holds the
        // stage has been reset.
        libzarn::CStage& m_stage;
        // Weak, so that a step does not keep a display object alive after its tree has been taken
        // down.
        std::weak_ptr<libzarn::IDisplayObject> m_wpObject;
    };
    libzarn::CJuggler m_juggler;
    std::vector<std::shared_ptr<CStep>> m_vecSteps;
};

// Carries the setting for one scene at a time: SetUp builds the display tree, Make binds a new
// scene to it, and the helpers drive and read the scene by object ids. Posted notices reach the
// scene through the harness's Pump, so a helper that triggers some also pumps before the test
// looks at the result.
class NewTicketGiftSceneTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The order matters: the skeleton files, the spine type, the services and the texture must be
    // in place before Build, because the tree names the files and the type and its skeletons read
    // the atlas.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The process id and the test's name make the folder unique, so tests run side by side in
        // several processes do not overwrite or delete each other's files.
        m_strDir = (std::filesystem::path(KTV_POKERLIB_TZ_DB).parent_path() /
                    ("gift-scene-" + std::to_string(getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                       .string();
        std::filesystem::create_directories(m_strDir);
        // The unnamed stream is closed at the end of the statement, so the file is complete on
        // disk before anything reads it. The same goes for the skeleton below.
        std::ofstream(m_strDir + "/gift.atlas") << kAtlas;
        std::ofstream(m_strDir + "/gift.json") << kSkeleton;
        // SetUp runs before each test, so the type is registered only when the creator does not
        // know it yet.
        if (libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
            pCreator && !pCreator->IsObjectRegisteredByType("spineanimation"))
            pCreator->Register("spineanimation", CSpineAnimation::CreateWithInit);
        // Ticket 7: 10 flops granted, 12 played.
        m_spDatabase->m_tickets.Update(
            CViewHarnessModule::DefinitionValue(R"({"cgtickets": [[7, "Gift ticket", 100, 1000, 4102444800, 500, 12, 10,
                                                   {}, "active", 1798416000, 0]]})"),
            false);
        // The database, the formatter and the service query are set for the whole application, not
        // for this scene alone, which is why TearDown has to reset the factory.
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        // The flag and the theme are read at each query and not copied here, so a test can switch
        // the theme between two scenes. False means that the service does not exist.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (!m_bTheme || std::strcmp(pszIID, ktvpokerlib::IKtvAppGlobalThemeService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvAppGlobalThemeService*>(&m_theme);
            return true;
        });
        // The first label shows the number put in for {0} in the flops text; the second exists for
        // the cases that name a header by language id.
        m_localizer.Labels({{"myProfile.ticketOverlay.flopsLeftWithNumber", "{0} flops left"}, {"gift.header", "A gift"}});
        AddGiftTexture();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(Tree()));
    }
    // Takes things down from the user to the used: the scene is hidden and released first, then
    // the tree, then the services, the texture and the files.
    void TearDown() override
    {
        // A test may end without a scene in this member, either because SetUp failed early or
        // because it made its own as a local.
        if (m_spScene)
            m_spScene->Show(false);
        m_spScene.reset();
        m_upHarness.reset();
        // The window's message thread may still hold the removed stage from the last message it handed over: a
        // round trip through it lets the stage and its text fields go there before the scoped localizer goes here.
        ktvpokertest::CBroadcastWitness().Collect();
        CKtvPokerLibApplicationFactory::Reset();
        // Comes after the harness is gone, so that the skeletons drawn with this texture no longer
        // need it.
        EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(TEXTURE_GROUP, false));
        std::filesystem::remove_all(m_strDir);
    }
    // The atlas page, one colour, in the shared assets manager before the skeletons read their atlas.
    static void AddGiftTexture()
    {
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        ASSERT_TRUE(pDriver && pAssets);
        std::vector<unsigned char> pixels;
        // 256 pixels of four bytes each, 1024 bytes in all, with full alpha so that nothing behind
        // the box shines through into the colour read back.
        for (int n = 0; n < 16 * 16; ++n)
            pixels.insert(pixels.end(), {GIFT_RGB[0], GIFT_RGB[1], GIFT_RGB[2], 0xFF});
        auto spTexture = pDriver->AddTexture(pixels.data(), 16, 16, libzarn::ECF_A8R8G8B8, false, false, false, false);
        ASSERT_NE(spTexture, nullptr);
        // The atlas calls its page "gift.png", but no such file is written. The texture registered
        // here under "gift" is what gives the skeleton its colour.
        pAssets->AddTexture("gift", spTexture, TEXTURE_GROUP);
    }
    // The reveal's panel that fades in once the gift is open, for the fixtures that draw the whole sequence.
    virtual bool WithTicketAnimation() const { return false; }
    // Placed by layout parameters, as the window's layout pass places the bundle's objects: a backdrop over the
    // scene, the skeletons in its middle, the cover over everything (clear: a colour number always draws opaque).
    std::string Tree() const
    {
        // A fragment that begins with a comma, because it is appended to the properties of both
        // skeletons. They share one place and the same files.
        const std::string strSpine = R"(, "layout_gravity": "top|left", "layout_size": [200, 200], "layout_marginLeft": 300,
            "layout_marginTop": 150, "atlas": ")" + m_strDir + R"(/gift.atlas", "dataFile": ")" + m_strDir + R"(/gift.json")";
        // The fade runs once in 400 ms. It starts hidden and not playing, so it can appear only
        // when the scene starts it. The comma at the end joins it to the cover that follows in the
        // children.
        const std::string strTicket = R"({"type": "tweenanimation", "id": "giftTicketAppearsAnimation",
            "layout_gravity": "top|left", "layout_size": [200, 80], "layout_marginLeft": 40, "layout_marginTop": 380,
            "repeat": 1, "play": false, "visible": false, "tweens": [{"time": 0, "alpha": 0}, {"time": 400, "alpha": 1}],
            "children": [{"type": "quad", "layout_gravity": "top|left", "layout_size": [200, 80], "color": 4292902944}]},)";
        // The touch cover is the last child and so lies above the rest. It starts hidden, and the
        // scene shows it when a touch may lead on.
        return R"({"type": "framelayout", "id": "gift", "layout_gravity": "top|left", "layout_size": [800, 500],
            "visible": false, "tag": {"configurationDefId": "giftConfig"}, "children": [
              {"type": "quad", "layout_gravity": "top|left", "layout_size": [800, 500], "color": 4280299616},
              {"type": "spineanimation", "id": "giftMainSpineAnimation", "visible": false)" + strSpine + R"(},
              {"type": "spineanimation", "id": "giftSubLoopAnimation", "visible": false)" + strSpine + R"(},
              {"type": "text", "id": "giftTextHeader", "text": ""}, {"type": "text", "id": "giftTextSubHeader", "text": ""},
              {"type": "text", "id": "giftTextTicketCurrentValue", "text": ""},
              {"type": "text", "id": "giftTextTicketExpiredDateValue", "text": ""},
              {"type": "text", "id": "giftTextTicketName", "text": ""},
              {"type": "text", "id": "giftTextTicketFlopsLeftValue", "text": ""},
              {"type": "framelayout", "id": "giftContainerTicketsCounter", "children": [
                 {"type": "text", "id": "giftTextTicketsCount", "text": ""}]},)" +
               (WithTicketAnimation() ? strTicket : std::string()) +
               R"({"type": "quad", "id": "giftTouchCover", "layout_gravity": "top|left", "layout_size": [800, 500],
                "color": [0, 0, 0, 0], "touchable": true, "visible": false}]})";
    }
    // Binds a new scene to the tree that SetUp built. The extra text is pasted in behind the last
    // property, so it must be empty or begin with a comma; the ids are a JSON array in the order
    // intro, loop, opening.
    Scene& Make(const std::string& strConfigExtra = "", const char* pszIds = R"(["intro", "idle", "open"])")
    {
        // Stored in a member because Bind takes its address. The header colour 4294967040 is
        // 0xFFFFFF00, which the theme test expects back unchanged.
        m_definitions = CViewHarnessModule::Definitions(std::string(R"({"giftConfig": {"spineMainAnimationIds": )") + pszIds +
                                                        R"(, "textHeader": "Gift", "colorTextHeader": 4294967040,
            "sceneOpenNotifyMessageId": 210401, "sceneCloseNotifyMessageId": 210402)" +
                                                        strConfigExtra + "}}");
        // The previous scene is hidden first, since the new one works on the same display objects
        // and should find them at rest.
        if (m_spScene)
            m_spScene->Show(false);
        m_spScene = std::make_shared<Scene>();
        EXPECT_TRUE(m_upHarness->Bind(m_spScene, "gift", &m_definitions));
        return *m_spScene;
    }
    // Puts the common prefix in front: "TouchCover" finds "giftTouchCover", and an empty suffix
    // finds the root "gift".
    std::shared_ptr<libzarn::IDisplayObject> Find(const std::string& strSuffix) { return m_upHarness->Find("gift" + strSuffix); }
    // The object found is used without a check, so the suffix must name an object of Tree.
    // "TicketAppearsAnimation" exists only where WithTicketAnimation returns true.
    bool Visible(const std::string& strSuffix) { return Find(strSuffix)->GetVisible(); }
    // An object without a text interface gives "?", which none of the tests expects, so the
    // comparison fails with a visible reason.
    std::string Text(const std::string& strSuffix)
    {
        auto* pField = static_cast<libzarn::ITextField*>(Find(strSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? pField->GetText().c_str() : "?";
    }
    // The shared pointer is gone when this returns. The reference stays good because the tree
    // still owns the animation.
    CSpineAnimation& Main() { return *std::dynamic_pointer_cast<CSpineAnimation>(Find("MainSpineAnimation")); }
    // Runs the main animation to its end under the stage lock, then hands its notices to the scene.
    void FinishMain()
    {
        // The first step after a shown frame lands on it; the next ones run the animation out.
        m_upHarness->Stage()->Lock();
        // A step of five seconds is longer than each of the one-second animations. The limit of
        // four ends the loop even for an animation that repeats and would keep playing.
        for (int nStep = 0; nStep < 4 && Main().IsPlaying(); ++nStep)
            Main().UpdateFrame(5000);
        // The lock is released before the pump, so the scene handles the stop notice without the
        // test holding the stage.
        m_upHarness->Stage()->Unlock();
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Hands the click message straight to the scene, with no pointer and no hit test, so it works
    // even while the cover is hidden. The tests that need the real path use UserTouch.
    void Touch()
    {
        EXPECT_EQ(m_spScene->OnMessage(Find("TouchCover").get(), Scene::ZRM_LCLICK_END, CKtvVariant()), 0);
        // The touch only stops the loop; the scene moves on when the stop notice arrives, so the
        // pump has to follow.
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Pumps first, so a notice still waiting in the queue is counted too. The count runs from the
    // last ClearPosted.
    size_t PostedCount(int nId)
    {
        EXPECT_TRUE(m_upHarness->Pump());
        return m_upHarness->Posted(nId).size();
    }

    std::string m_strDir;
    // The scene formats with this same object, so the expected amount can be computed in the test
    // instead of being written out with its symbols and separators.
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    std::shared_ptr<CGiftDatabase> m_spDatabase = std::make_shared<CGiftDatabase>();
    ktvpokertest::CFakeThemeService m_theme;
    // Off by default: the scene then finds no theme service and shows its own definition
    // unchanged.
    bool m_bTheme = false;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<Scene> m_spScene;
};

// The scenes here are created directly, since a refused configuration is the expected result. The
// ids "a", "b" and "c" are not in the skeleton and still pass: Create wants three ids and does not
// need them to be playable.
TEST_F(NewTicketGiftSceneTest, CreateNeedsTheConfigurationWithExactlyThreeAnimationIds)
{
    struct SCase {
        const char* pszWhat;
        const char* pszDefinitions;
        bool bExpected;
    } const cases[] = {
        {"three ids", R"({"giftConfig": {"spineMainAnimationIds": ["a", "b", "c"]}})", true},
        {"two ids", R"({"giftConfig": {"spineMainAnimationIds": ["a", "b"]}})", false},
        {"no ids", R"({"giftConfig": {}})", false},
        {"no configuration entry", R"({"other": {"spineMainAnimationIds": ["a", "b", "c"]}})", false},
    };
    for (const SCase& test : cases) {
        CKtvObject definitions = CViewHarnessModule::Definitions(test.pszDefinitions);
        Scene scene;
        EXPECT_EQ(scene.Create(Find(""), &definitions), test.bExpected) << test.pszWhat;
    }
}

// The large id is 2^32 + 7. Cut down to 32 bits it would become 7, the ticket that exists, so it
// must be refused before any narrowing.
TEST_F(NewTicketGiftSceneTest, ShowParametersNameATicketOfTheTableOrNothingShows)
{
    struct SCase {
        const char* pszWhat;
        const char* pszParams;
        bool bShown;
    } const cases[] = {
        {"a known ticket", R"({"ticketId": 7, "newTicketsCount": 2})", true},
        {"an unknown ticket", R"({"ticketId": 8})", false},
        {"an id beyond 32 bits that wraps to a known one", R"({"ticketId": 4294967303})", false},
        {"an id of the wrong kind", R"({"ticketId": "7"})", false},
        {"a negative id", R"({"ticketId": -7})", false},
        {"empty parameters", R"({})", false},
    };
    for (const SCase& test : cases) {
        Scene& scene = Make();
        scene.SetShowParams(CViewHarnessModule::DefinitionValue(test.pszParams));
        EXPECT_EQ(scene.Show(true), test.bShown) << test.pszWhat;
        // The root's visibility is checked along with the result, so a refused showing must leave
        // nothing on the stage.
        EXPECT_EQ(Visible(""), test.bShown) << test.pszWhat;
        scene.Show(false);
    }
}

// The counter is for more than one new ticket: with a count of 1 it stays hidden, yet its text is
// still set to "1".
TEST_F(NewTicketGiftSceneTest, TheTicketTextsAndTheCounterFollowTheTicketAndTheCount)
{
    struct SCase {
        int nCount;
        bool bCounter;
    } const cases[] = {{1, false}, {2, true}, {5, true}};
    for (const SCase& test : cases) {
        Scene& scene = Make();
        scene.SetShowParams(CViewHarnessModule::DefinitionValue(R"({"ticketId": 7, "newTicketsCount": )" +
                                                                std::to_string(test.nCount) + "}"));
        ASSERT_TRUE(scene.Show(true)) << test.nCount;
        EXPECT_EQ(Visible("ContainerTicketsCounter"), test.bCounter) << test.nCount;
        EXPECT_EQ(Text("TextTicketsCount"), std::to_string(test.nCount));
        EXPECT_EQ(Text("TextTicketName"), "Gift ticket");
        // Ten granted less twelve played would be -2; the text stops at zero.
        EXPECT_EQ(Text("TextTicketFlopsLeftValue"), "0 flops left") << "12 of 10 flops played";
        EXPECT_EQ(Text("TextTicketCurrentValue"), m_spFormatter->FormatEuro(500, libzarn::FORMAT_AMOUNT_AUTO).c_str());
        // Guards the line above, which would also pass if the formatter gave an empty text on both
        // sides.
        EXPECT_FALSE(Text("TextTicketCurrentValue").empty());
        scene.Show(false);
        // Hiding puts the parameters back: no ticket, and a count of one. A later showing
        // therefore needs its parameters set again.
        EXPECT_EQ(scene.GetTicketId(), 0u);
        EXPECT_EQ(scene.GetNewTicketsCount(), 1);
    }
}

// The theme is laid over the definition key by key. A language id beats a plain text wherever
// either comes from: in the last case the definition's id wins over the theme's text.
TEST_F(NewTicketGiftSceneTest, TheThemeReplacesOnlyTheKeysItHoldsAndALanguageIdWins)
{
    struct SCase {
        const char* pszWhat;
        const char* pszTheme; // nullptr: no theme service
        const char* pszConfigExtra;
        const char* pszHeader;
        bool bLangId;
    } const cases[] = {
        {"no theme", nullptr, "", "Gift", false},
        {"a theme with only the header text", R"({"textHeader": "Winter gift"})", "", "Winter gift", false},
        {"a language id of the theme", R"({"textHeader": "Winter gift", "textHeaderLangId": "gift.header"})", "", "", true},
        {"a language id of the definition", R"({"textHeader": "Winter gift"})", R"(, "textHeaderLangId": "gift.header")", "",
         true},
    };
    for (const SCase& test : cases) {
        // The flag and the theme's properties are set before the scene is made and shown, so each
        // case meets its own theme from the start.
        m_bTheme = test.pszTheme != nullptr;
        m_theme.m_properties =
            test.pszTheme ? CViewHarnessModule::DefinitionValue(std::string(R"({"lobbyNewTicketGiftScene": )") +
                                                                test.pszTheme + "}")
                          : CKtvVariant();
        Scene& scene = Make(test.pszConfigExtra);
        scene.SetShowParams(CViewHarnessModule::DefinitionValue(R"({"ticketId": 7})"));
        ASSERT_TRUE(scene.Show(true)) << test.pszWhat;
        auto* pHeader = static_cast<libzarn::ITextField*>(Find("TextHeader")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        // With a language id the test compares the id and not the text, so those cases leave their
        // expected header empty.
        if (test.bLangId)
            EXPECT_EQ(std::string(pHeader->GetTextLangId().c_str()), "gift.header") << test.pszWhat;
        else
            EXPECT_EQ(Text("TextHeader"), test.pszHeader) << test.pszWhat;
        EXPECT_EQ(pHeader->GetFontColor().m_uARGB, 4294967040u) << "the definition's colour stays: " << test.pszWhat;
        // The theme cases name no message id, so this shows that a key missing from the theme
        // keeps the definition's value.
        EXPECT_EQ(scene.GetActiveConfiguration().nSceneOpenNotifyMessageId, OPEN_NOTIFY) << test.pszWhat;
        scene.Show(false);
    }
}

// Goes through the whole sequence without a ticket animation. FinishMain ends the intro and the
// opening by time, while the loop ends only by a touch.
TEST_F(NewTicketGiftSceneTest, TouchesLeadThroughIntroLoopOpeningAndTheClose)
{
    Scene& scene = Make();
    scene.SetShowParams(CViewHarnessModule::DefinitionValue(R"({"ticketId": 7, "newTicketsCount": 2})"));
    // Notices left from building and binding are delivered and dropped here, so the count after
    // Show holds only what the showing itself posted.
    ASSERT_TRUE(m_upHarness->Pump());
    m_upHarness->ClearPosted();
    ASSERT_TRUE(scene.Show(true));
    EXPECT_EQ(PostedCount(OPEN_NOTIFY), 1u);
    EXPECT_EQ(scene.GetSequenceStage(), Scene::SPINE_ANIMATION_SEQUENCE_INTRO);
    EXPECT_EQ(Main().GetCurrentAnimationId(), "intro");
    EXPECT_TRUE(Visible("MainSpineAnimation"));
    EXPECT_TRUE(Visible("SubLoopAnimation"));
    EXPECT_FALSE(Visible("TouchCover"));

    FinishMain();
    EXPECT_EQ(scene.GetSequenceStage(), Scene::SPINE_ANIMATION_SEQUENCE_LOOP);
    EXPECT_EQ(Main().GetCurrentAnimationId(), "idle");
    EXPECT_TRUE(Main().IsPlaying()) << "the loop plays until touched";
    EXPECT_TRUE(Visible("TouchCover"));

    Touch();
    EXPECT_EQ(scene.GetSequenceStage(), Scene::SPINE_ANIMATION_SEQUENCE_OPENING) << "the stopped loop's own notice";
    EXPECT_EQ(Main().GetCurrentAnimationId(), "open");
    EXPECT_FALSE(Visible("TouchCover"));

    FinishMain();
    EXPECT_TRUE(Visible("TouchCover")) << "without a ticket animation the cover waits for the last touch";
    EXPECT_TRUE(scene.GetVisible());
    Touch();
    EXPECT_FALSE(scene.GetVisible());
    EXPECT_FALSE(Visible(""));
    EXPECT_EQ(PostedCount(CLOSE_NOTIFY), 1u);
    // An empty data file means the skeleton was unloaded. To be shown again it needs its files
    // again, which SkeletonFiles provides in the orientation test.
    EXPECT_TRUE(Main().GetSpineDataFile().empty()) << "unloaded on hide by default";
}

// With an empty second id there is no loop to enter: the stage stays at the intro after it ends,
// the cover appears, and the touch closes the scene without playing "open".
TEST_F(NewTicketGiftSceneTest, WithoutALoopIdATouchOnTheCoverCloses)
{
    Scene& scene = Make("", R"(["intro", "", "open"])");
    scene.SetShowParams(CViewHarnessModule::DefinitionValue(R"({"ticketId": 7})"));
    ASSERT_TRUE(scene.Show(true));
    FinishMain();
    EXPECT_EQ(scene.GetSequenceStage(), Scene::SPINE_ANIMATION_SEQUENCE_INTRO);
    EXPECT_TRUE(Visible("TouchCover"));
    Touch();
    EXPECT_FALSE(scene.GetVisible());
}

// An animation that is not in the skeleton cannot play and so sends no stop notice. If the cover
// waited for one, the user could never get on.
TEST_F(NewTicketGiftSceneTest, AnUnknownIntroShowsTheCoverAtOnce)
{
    Scene& scene = Make("", R"(["missing", "idle", "open"])");
    scene.SetShowParams(CViewHarnessModule::DefinitionValue(R"({"ticketId": 7})"));
    ASSERT_TRUE(scene.Show(true));
    EXPECT_TRUE(Visible("TouchCover"));
}

// The counterpart of the unload by default: the animation is hidden all the same, but its data
// file stays set.
TEST_F(NewTicketGiftSceneTest, HidingWithoutUnloadKeepsTheSkeletonFiles)
{
    Scene& scene = Make(R"(, "unloadSpineAssetsOnHide": false)");
    scene.SetShowParams(CViewHarnessModule::DefinitionValue(R"({"ticketId": 7})"));
    ASSERT_TRUE(scene.Show(true));
    ASSERT_TRUE(scene.Show(false));
    EXPECT_FALSE(Main().GetSpineDataFile().empty());
    EXPECT_FALSE(Visible("MainSpineAnimation"));
}

TEST_F(NewTicketGiftSceneTest, MissingSceneAssetsHoldTheShowUntilLoadedAndGiveUpAfterThreeLoads)
{
    // A texture whose file cannot be read: every load ends without it.
    Scene& scene = Make(R"(, "sceneAssets": {"textures": [{"id": "giftMissingTexture", "file": ")" + m_strDir +
                        R"(/none.png"}]})");
    scene.SetShowParams(CViewHarnessModule::DefinitionValue(R"({"ticketId": 7})"));
    // False here does not mean refused. The scene keeps the ticket and loads on, which
    // IsLoadingAssets shows below.
    EXPECT_FALSE(scene.Show(true));
    EXPECT_FALSE(Visible("")) << "nothing shows while the assets load";
    EXPECT_TRUE(scene.IsLoadingAssets());
    // The loads end on the loader's thread; their notices are handed over as they arrive.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The ticket id going back to zero is the sign that the scene has given up. The deadline keeps
    // the test from hanging if that never comes, and the check after the loop then fails.
    while (scene.GetTicketId() != 0 && std::chrono::steady_clock::now() < deadline) {
        ASSERT_TRUE(m_upHarness->Pump());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(scene.GetTicketId(), 0u) << "the showing was given up";
    EXPECT_FALSE(scene.IsLoadingAssets());
    EXPECT_FALSE(scene.GetVisible());
}

// The scene with the reveal's panel, its skeletons and the panel's fade on the test's clock: the sequence stands
// still between the test's steps however slowly the window draws, and the window's pointer and frames are real.
class NewTicketGiftScenePointerTest : public NewTicketGiftSceneTest {
protected:
    // Tree asks this during the base SetUp. The override already counts there, because the fixture
    // is fully constructed before SetUp runs.
    bool WithTicketAnimation() const override { return true; }
    void SetUp() override
    {
        NewTicketGiftSceneTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // lines below would use a harness that may not have been built.
        if (HasFatalFailure())
            return;
        // Taken before any scene is shown, so no animation has yet been moved by a drawn frame.
        for (const char* pszSuffix : {"MainSpineAnimation", "SubLoopAnimation", "TicketAppearsAnimation"})
            ASSERT_TRUE(m_clock.Take(*m_upHarness->Stage(), Find(pszSuffix))) << pszSuffix;
    }
    // The animations moved on by that much, then the notices they posted handed to the scene.
    void Advance(long long nMs)
    {
        // The notices are handed over only after the whole time has passed. What the scene starts
        // in answer therefore begins at zero, with no share of the time left over.
        m_clock.Advance(nMs);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // A press and release of the window's pointer in the scene's middle, handled on a drawn frame, then the
    // messages it gave handed to the scene.
    void UserTouch()
    {
        // The first frame brings the window up to the scene's present state, so the click meets
        // the cover as it is now. The click is handled on the second frame, and only then is there
        // a message to pump.
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "the window drawn before the touch";
        ktvpokertest::CHeadlessWindows::UserClick(m_upHarness->Window(), GIFT_AT);
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "the touch handled on a frame";
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // The colours a newly drawn frame shows at the backdrop's, the gift's and the panel's points.
    struct SDrawn {
        Rgb backdrop{}, gift{}, panel{};
    };
    static SDrawn Drawn()
    {
        const auto frame = ktvpokertest::PresentRootWindow();
        EXPECT_TRUE(frame.has_value());
        // Without a frame the three colours are black. Black is not near any of the expected
        // colours, as the backdrop's blue alone is 96 away.
        if (!frame)
            return {};
        return {frame->Rgb(BACKDROP_AT.x, BACKDROP_AT.y), frame->Rgb(GIFT_AT.x, GIFT_AT.y),
                frame->Rgb(PANEL_AT.x, PANEL_AT.y)};
    }
    // Each channel may be off by up to 24, which leaves room for blending and rounding. The
    // colours still stay apart: the gift and the backdrop differ by only 8 in red but by 152 in
    // green.
    static bool Near(const Rgb& rgb, const Rgb& expected)
    {
        for (size_t n = 0; n < rgb.size(); ++n) {
            if (std::abs(rgb[n] - expected[n]) > 24)
                return false;
        }
        return true;
    }
    // The configuration's way of giving both skeletons their files at every showing and layout, as hiding or an
    // orientation change clears them.
    std::string SkeletonFiles() const
    {
        // Closes the brace that each object entry below opens, so the two must be changed
        // together.
        const std::string strFiles = R"(, "atlas": ")" + m_strDir + R"(/gift.atlas", "dataFile": ")" + m_strDir + R"(/gift.json"})";
        return R"(, "sceneAssets": {"objectsPropsUpdate": [{"id": "giftMainSpineAnimation")" + strFiles +
               R"(, {"id": "giftSubLoopAnimation")" + strFiles + "]}";
    }
    // The device turned as the lobby module turns it: the scene told before and after, with its stage.
    void Turn(Scene& scene)
    {
        // Landscape both times: the size stays the same, so the points read back stay valid, while
        // the scene still goes through its stop and restart.
        scene.OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
        scene.OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
        ASSERT_TRUE(m_upHarness->Pump());
    }
    bool Playing(const std::string& strSuffix)
    {
        auto* pAnimation =
            static_cast<libzarn::IAnimation*>(Find(strSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
        // The drawn frames work on the animation under this lock, so its state is read under it
        // too.
        m_upHarness->Stage()->Lock();
        const bool bPlaying = pAnimation && pAnimation->IsPlaying();
        m_upHarness->Stage()->Unlock();
        return bPlaying;
    }

    CSceneClock m_clock;
};

// The intro, the opening and the fade are each touched while they run, and none may be cut short.
// The times add up past each length: 500 + 700 for the one-second animations and 500 for the fade
// of 400.
TEST_F(NewTicketGiftScenePointerTest, TheWindowsPointerLeadsThroughTheSequenceOnlyWhileTheCoverWaits)
{
    Scene& scene = Make();
    scene.SetShowParams(CViewHarnessModule::DefinitionValue(R"({"ticketId": 7, "newTicketsCount": 2})"));
    ASSERT_TRUE(scene.Show(true));
    SDrawn drawn = Drawn();
    EXPECT_TRUE(Near(drawn.backdrop, BACKDROP_RGB)) << "the scene drawn";
    EXPECT_TRUE(Near(drawn.gift, GIFT_RGB)) << "the gift's skeleton drawn";
    EXPECT_TRUE(Near(drawn.panel, BACKDROP_RGB)) << "no ticket before the gift opens";

    UserTouch();
    Advance(500);
    UserTouch();
    EXPECT_EQ(scene.GetSequenceStage(), Scene::SPINE_ANIMATION_SEQUENCE_INTRO) << "touches do not cut the intro short";
    EXPECT_EQ(Main().GetCurrentAnimationId(), "intro");
    EXPECT_TRUE(Playing("MainSpineAnimation"));
    EXPECT_FALSE(Visible("TouchCover"));

    Advance(700);
    ASSERT_EQ(scene.GetSequenceStage(), Scene::SPINE_ANIMATION_SEQUENCE_LOOP) << "the intro's second has run out";
    EXPECT_TRUE(Visible("TouchCover"));
    // Three times the length of "idle", so an animation that played only once would have stopped
    // by now.
    Advance(3000);
    EXPECT_EQ(Main().GetCurrentAnimationId(), "idle");
    EXPECT_TRUE(Playing("MainSpineAnimation")) << "the loop plays until touched";

    UserTouch();
    EXPECT_EQ(scene.GetSequenceStage(), Scene::SPINE_ANIMATION_SEQUENCE_OPENING);
    EXPECT_EQ(Main().GetCurrentAnimationId(), "open");
    EXPECT_FALSE(Visible("TouchCover"));
    Advance(500);
    UserTouch();
    EXPECT_TRUE(Playing("MainSpineAnimation")) << "the opening plays out";
    EXPECT_FALSE(Visible("TicketAppearsAnimation"));

    Advance(700);
    EXPECT_TRUE(Visible("TicketAppearsAnimation")) << "the opening has ended: the ticket appears";
    EXPECT_TRUE(Playing("TicketAppearsAnimation"));
    EXPECT_FALSE(Visible("TouchCover")) << "the cover waits for the ticket";
    drawn = Drawn();
    EXPECT_TRUE(Near(drawn.gift, GIFT_RGB)) << "the opened gift stays";
    // The opening ended during the last advance, but the fade was started by the pump after it, so
    // it still stands at alpha 0 and the backdrop shows through.
    EXPECT_TRUE(Near(drawn.panel, BACKDROP_RGB)) << "the ticket's fade begins transparent";
    UserTouch();
    EXPECT_TRUE(scene.GetVisible()) << "a touch during the fade leaves the scene shown";

    Advance(500);
    EXPECT_FALSE(Playing("TicketAppearsAnimation"));
    EXPECT_TRUE(Visible("TouchCover"));
    drawn = Drawn();
    EXPECT_TRUE(Near(drawn.panel, PANEL_RGB)) << "the ticket's panel faded in";
    EXPECT_TRUE(Near(drawn.backdrop, BACKDROP_RGB));
    EXPECT_EQ(Text("TextTicketsCount"), "2");

    // Drops the notices of the showing, so the count below holds only what the closing touch
    // posts.
    m_upHarness->ClearPosted();
    UserTouch();
    EXPECT_FALSE(scene.GetVisible()) << "the last touch closes the scene";
    EXPECT_EQ(PostedCount(CLOSE_NOTIFY), 1u);
    drawn = Drawn();
    // The points are read once more because a hidden flag alone would not prove that the window
    // stopped drawing the scene.
    EXPECT_FALSE(Near(drawn.backdrop, BACKDROP_RGB)) << "the scene no longer drawn";
    EXPECT_FALSE(Near(drawn.gift, GIFT_RGB));
    EXPECT_FALSE(Near(drawn.panel, PANEL_RGB));
}

// An orientation change stops the animations and starts them again on the new layout where they were; the stop
// notices that arrive after that restart do not move the sequence on.
TEST_F(NewTicketGiftScenePointerTest, AnOrientationChangeResumesTheStepItInterrupted)
{
    // The scene clears the skeletons' files on a turn, so without these entries there would be
    // nothing to resume.
    Scene& scene = Make(SkeletonFiles());
    scene.SetShowParams(CViewHarnessModule::DefinitionValue(R"({"ticketId": 7})"));
    ASSERT_TRUE(scene.Show(true));
    Advance(500);
    Turn(scene);
    EXPECT_EQ(scene.GetSequenceStage(), Scene::SPINE_ANIMATION_SEQUENCE_INTRO) << "the intro goes on";
    EXPECT_EQ(Main().GetCurrentAnimationId(), "intro");
    EXPECT_TRUE(Playing("MainSpineAnimation"));
    EXPECT_FALSE(Visible("TouchCover"));
    // Shows that the intro resumed and did not start over: 500 + 700 passes its one second, while
    // 700 alone would leave it still playing.
    Advance(700);
    ASSERT_EQ(scene.GetSequenceStage(), Scene::SPINE_ANIMATION_SEQUENCE_LOOP);

    // Stopping the loop is also what a touch does, so this is the critical turn: its stop notice
    // must not be taken for the touch and open the gift.
    Turn(scene);
    EXPECT_EQ(scene.GetSequenceStage(), Scene::SPINE_ANIMATION_SEQUENCE_LOOP) << "the loop still waits for the touch";
    EXPECT_EQ(Main().GetCurrentAnimationId(), "idle");
    EXPECT_TRUE(Playing("MainSpineAnimation"));
    EXPECT_TRUE(Visible("TouchCover"));
    const SDrawn drawn = Drawn();
    EXPECT_TRUE(Near(drawn.backdrop, BACKDROP_RGB)) << "the scene drawn again";
    EXPECT_TRUE(Near(drawn.gift, GIFT_RGB)) << "the skeleton given its files again";
    UserTouch();
    EXPECT_EQ(scene.GetSequenceStage(), Scene::SPINE_ANIMATION_SEQUENCE_OPENING) << "the touch opens the gift";
    EXPECT_TRUE(scene.GetVisible());
    EXPECT_EQ(Main().GetCurrentAnimationId(), "open");

    Advance(1200);
    ASSERT_TRUE(Playing("TicketAppearsAnimation"));
    // Halfway through the fade of 400 ms, so the turn meets it while it is running.
    Advance(200);
    Turn(scene);
    EXPECT_TRUE(Visible("TicketAppearsAnimation"));
    EXPECT_TRUE(Playing("TicketAppearsAnimation")) << "the fade goes on";
    EXPECT_FALSE(Visible("TouchCover")) << "the cover still waits for the ticket";
    Advance(500);
    EXPECT_TRUE(Visible("TouchCover"));
    UserTouch();
    EXPECT_FALSE(scene.GetVisible());
}

} // namespace
