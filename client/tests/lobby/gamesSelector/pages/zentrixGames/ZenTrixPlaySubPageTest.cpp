// The multiplier play sub-page over the real multiplier play page and queues table with the recording sounds
// manager: the ambient loop started and stopped by the page's showing and the lobby's messages (a first handle of
// 0 stopped like any other, never two loops at once), the loop moved with an orientation change, the choice of a
// game by message, and the thumbnail of the page's tree.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/pages/zentrixGames/CLobbyGamesSelectorZenTrixPlaySubPage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/pages/support/CPlayPageDatabase.h"
#include "pokerlib/tests/ui/pages/support/PlayPageDefinition.h"
#include "pokerlib/tests/ui/pages/support/PlayPageHarness.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using ktvpokertest::Json;

namespace {

using SubPage = CLobbyGamesSelectorZenTrixPlaySubPage;
// Runs one play sub-page in a view harness, with fakes answering its service queries, and checks
// what it asks of the sounds manager. Open builds, binds and shows the page over three queues;
// Broadcast hands it a message and pumps the harness. The tests then compare the page's own sound
// handle, where -1 means none, with the starts, stops and stage moves the fake recorded. The page
// must be released before the services are taken away, since its going stops a loop that still
// plays.
constexpr int64_t NOW = 1'800'000'000;

class ZenTrixPlaySubPageTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        // The query keeps this and returns plain pointers to fixture members, so it must not
        // outlive the fixture; TearDown resets the factory for that. m_bSounds is read at each
        // query, so a test can withdraw the sounds manager after SetUp, as long as it does so
        // before Open.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            using namespace ktvpokerlib;
            // Each service is cast to its interface before it becomes a void pointer. The type is
            // lost there, and the address of the fake itself need not be that of its interface
            // part.
            void* pService = nullptr;
            if (std::strcmp(pszIID, IKtvPokerTablesManager::IID) == 0)
                pService = static_cast<IKtvPokerTablesManager*>(&m_manager);
            else if (std::strcmp(pszIID, IPromotionsHelperService::IID) == 0)
                pService = static_cast<IPromotionsHelperService*>(&m_promotions);
            else if (std::strcmp(pszIID, IKtvPokerSoundsManager::IID) == 0 && m_bSounds)
                pService = static_cast<IKtvPokerSoundsManager*>(&m_sounds);
            if (!pService)
                return false;
            *ppService = pService;
            return true;
        });
        m_manager.m_nSpecificFits = 99;
        m_upHarness = ktvpokertest::PlayPageHarness();
        ASSERT_NE(m_upHarness, nullptr);
        // Buy-ins of 4100, 4200 and 4300, so the queues have distinct stakes in the order of their
        // ids. The tests rely on 41 being selected at first and 43 being at slider position 2.
        for (uint32_t nId : {41u, 42u, 43u})
            AddQueue(nId, 100 * nId);
        // Starts at 0 so that the first loop gets a handle that a test for "not zero" would take
        // for no sound.
        m_sounds.HandOutFeatureHandlesFrom(0);
    }
    void TearDown() override
    {
        // The page goes first, while the sounds manager can still be reached through the factory,
        // then the harness. The factory and the fixed time are global, so both are put back for
        // the tests that follow.
        m_spPage.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // Every queue carries the tag "zx", which is the filter Open gives the page; a queue without
    // it would not match that filter.
    void AddQueue(uint32_t nId, int64_t nBuyIn)
    {
        const std::string str = "{\"sngid\":" + std::to_string(nId) +
                                ",\"playing\":7,\"queued\":0,\"rules\":{\"buyIn\":" + std::to_string(nBuyIn) +
                                R"(,"type":"JPSNG","tournamentType":"JPSNG","game":"HoldEm",
            "minimumPlayers":3,"tournamentTags":["zx"],"maxMultiplier":0}})";
        m_spDatabase->m_queues.Update(Json(str.c_str()), "rules");
    }
    void Open()
    {
        m_spPage = std::make_shared<SubPage>();
        // Creation parameters are given before the page is bound and the show parameters before it
        // is shown.
        m_spPage->SetCreationParams(Json(R"({"pageContainerDefPrefix": "ppPage"})"));
        std::string strDefinitions = ktvpokertest::PlayPageDefinitions();
        const std::string strTag = R"("tag": {"pageTitleLangId": "play.title"})";
        // Adds a thumbnail to the tag for the last test to read. If the definitions no longer hold
        // exactly this text, find gives npos and replace throws std::out_of_range, so a change
        // there shows up at once.
        strDefinitions.replace(strDefinitions.find(strTag), strTag.size(),
                               R"("tag": {"pageTitleLangId": "play.title", "pageThumbnail": "thumbs/zentrix"})");
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(strDefinitions);
        // Registered as the games page holds it: as a sub-page.
        const std::shared_ptr<ILobbyGameSelectorSubPage> spAsSubPage = m_spPage;
        // Bind receives the address of the definitions, which is why they are a member and not a
        // local of Open.
        ASSERT_TRUE(m_upHarness->Bind(spAsSubPage, "pageHolder", &m_definitions));
        m_spPage->SetShowParams(Json(R"({"gameTypeFilter": {"gameType": "HoldEm", "tags": ["zx"]}})"));
        ASSERT_TRUE(m_spPage->Show(true));
        ASSERT_TRUE(m_upHarness->Pump());
    }
    void Broadcast(int nId, const CKtvVariant& payload = CKtvVariant())
    {
        // Calls the page directly instead of going through a dispatcher, so a hidden page gets the
        // message too and has to ignore it by itself.
        m_spPage->OnMessage(nullptr, nId, payload);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    ktvpokerlib::CSlider* Slider() const
    {
        return dynamic_cast<ktvpokerlib::CSlider*>(m_upHarness->Find("ppBuyInSlider").get());
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CPlayPageDatabase> m_spDatabase = std::make_shared<ktvpokertest::CPlayPageDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    ktvpokertest::CFakeTablesManager m_manager;
    ktvpokertest::CFakePromotionsHelper m_promotions;
    ktvpokertest::CFakePokerSoundsManager m_sounds;
    // False makes the service query fail for the sounds manager, as if none were installed.
    bool m_bSounds = true;
    CKtvObject m_definitions;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<SubPage> m_spPage;
};

// The handle 0 must count as a playing loop: hiding has to stop it, and only then does the page's
// handle become -1.
TEST_F(ZenTrixPlaySubPageTest, ShowingStartsTheLoopOnceAndHidingStopsAFirstHandleOf0)
{
    Open();
    const auto vecSounds = m_sounds.FeatureSounds();
    ASSERT_EQ(vecSounds.size(), 1u);
    EXPECT_EQ(vecSounds[0].strSoundId, "zentrix_lobby_ambient");
    EXPECT_EQ(vecSounds[0].pStage, m_upHarness->Stage());
    EXPECT_TRUE(vecSounds[0].bLoop);
    EXPECT_EQ(vecSounds[0].llPlayAfterId, -1);
    EXPECT_FLOAT_EQ(vecSounds[0].fVolume, 1.0f);
    EXPECT_FALSE(vecSounds[0].bWithoutWindow);
    EXPECT_EQ(m_spPage->GetAmbientSoundHandle(), 0);
    ASSERT_TRUE(m_spPage->Show(false));
    EXPECT_EQ(m_sounds.Stops(), (std::vector<int64_t>{0}));
    EXPECT_EQ(m_spPage->GetAmbientSoundHandle(), -1);
    // Shown again, and the lobby's show message on top: one loop.
    ASSERT_TRUE(m_spPage->Show(true));
    Broadcast(SubPage::ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW);
    // Two starts in all, one for each showing. The lobby's message came while handle 1 was already
    // playing and added none.
    EXPECT_EQ(m_sounds.FeatureSounds().size(), 2u);
    EXPECT_EQ(m_sounds.PlayingHandles(), (std::vector<int64_t>{1}));
    m_spPage.reset();
    EXPECT_TRUE(m_sounds.PlayingHandles().empty()) << "a page that goes takes its loop with it";
}

TEST_F(ZenTrixPlaySubPageTest, TheLobbysMessagesStopAndStartTheLoopWhileShown)
{
    // Each pair is a message that silences the loop and one that brings it back. The setting uses
    // the same message for both, told apart by its boolean payload.
    const struct {
        const char* pszName;
        int nStop;
        CKtvVariant stopPayload;
        int nStart;
        CKtvVariant startPayload;
    } cases[] = {
        {"a table shown, then the lobby", SubPage::ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED, CKtvVariant(),
         SubPage::ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW, CKtvVariant()},
        {"the ambient setting off and on", SubPage::ZRM_KTVPOKERLIB_LOBBY_AMBIENT_SOUND_SETTING_CHANGED,
         CKtvVariant(false), SubPage::ZRM_KTVPOKERLIB_LOBBY_AMBIENT_SOUND_SETTING_CHANGED, CKtvVariant(true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Open();
        const int64_t llFirst = m_spPage->GetAmbientSoundHandle();
        ASSERT_GE(llFirst, 0);
        Broadcast(c.nStop, c.stopPayload);
        EXPECT_EQ(m_spPage->GetAmbientSoundHandle(), -1);
        EXPECT_EQ(m_sounds.Stops().back(), llFirst);
        Broadcast(c.nStart, c.startPayload);
        // The start message is sent twice on purpose: the second must find the loop playing. With
        // a first handle of 0 the page then holds 1; a second start would have made it 2.
        Broadcast(c.nStart, c.startPayload);
        EXPECT_EQ(m_spPage->GetAmbientSoundHandle(), llFirst + 1) << "started once";
        EXPECT_EQ(m_sounds.PlayingHandles(), (std::vector<int64_t>{llFirst + 1}));
        m_spPage.reset();
        EXPECT_TRUE(m_sounds.PlayingHandles().empty());
        // Each case uses two handles, so after 0 and 1 the next one begins at 2 and its handles
        // cannot be mistaken for earlier ones in the recorded stops.
        m_sounds.HandOutFeatureHandlesFrom(llFirst + 2);
    }
}

TEST_F(ZenTrixPlaySubPageTest, MessagesOfAHiddenPageChangeNoSound)
{
    Open();
    ASSERT_TRUE(m_spPage->Show(false));
    // Counted after hiding, which has itself stopped the loop; from here on the number must not
    // grow.
    const size_t nStops = m_sounds.Stops().size();
    Broadcast(SubPage::ZRM_KTVPOKERLIB_LOBBY_AMBIENT_SOUND_SETTING_CHANGED, CKtvVariant(true));
    Broadcast(SubPage::ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW);
    Broadcast(SubPage::ZRM_KTVPOKERLIB_LOBBY_AMBIENT_SOUND_SETTING_CHANGED, CKtvVariant(false));
    // A selection message without an id starts the loop on a shown page, so it is tried on the
    // hidden one as well.
    Broadcast(SubPage::ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME, Json(R"({})"));
    EXPECT_EQ(m_sounds.FeatureSounds().size(), 1u);
    EXPECT_EQ(m_sounds.Stops().size(), nStops);
    EXPECT_EQ(m_spPage->GetAmbientSoundHandle(), -1);
}

TEST_F(ZenTrixPlaySubPageTest, WithoutASoundsManagerNothingPlaysAndTheHandleStaysNone)
{
    // Set before Open, because showing the page is already the first attempt to start the loop.
    // The two messages then try a start and a stop, and neither may reach the fake.
    m_bSounds = false;
    Open();
    Broadcast(SubPage::ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW);
    Broadcast(SubPage::ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED);
    ASSERT_TRUE(m_spPage->Show(false));
    EXPECT_EQ(m_spPage->GetAmbientSoundHandle(), -1);
    EXPECT_TRUE(m_sounds.FeatureSounds().empty());
    EXPECT_TRUE(m_sounds.Stops().empty());
}

TEST_F(ZenTrixPlaySubPageTest, AGameChosenByMessageMovesTheSliderAndAnUnknownOneChangesNothing)
{
    // bStarts tells a refused id from an absent one. A message with an id that cannot be used
    // leaves both the selection and the silence as they were, while a message with no id keeps
    // queue 41 but still starts the loop.
    const struct {
        const char* pszName;
        const char* pszPayload;
        uint32_t uSelected;
        bool bStarts;
    } cases[] = {
        {"the third queue", R"({"selectGameId": 43})", 43, true},
        {"a queue not listed", R"({"selectGameId": 99})", 41, false},
        {"an id that is no number", R"({"selectGameId": "43"})", 41, false},
        {"a negative id", R"({"selectGameId": -43})", 41, false},
        {"no id", R"({"tags": ["zx"]})", 41, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Open();
        ASSERT_EQ(m_spPage->GetSelectedZenTrixGameId(), 41u);
        // Silences the loop first; otherwise the one started by Open would hide whether the
        // selection message starts it.
        Broadcast(SubPage::ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED);
        ASSERT_EQ(m_spPage->GetAmbientSoundHandle(), -1);
        const int64_t llSlider = Slider()->GetValue();
        Broadcast(SubPage::ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME, Json(c.pszPayload));
        EXPECT_EQ(m_spPage->GetSelectedZenTrixGameId(), c.uSelected);
        // Slider positions count from 0, so the third queue is at 2. In the other cases the slider
        // must stay where it was before the message.
        EXPECT_EQ(Slider()->GetValue(), c.uSelected == 43 ? 2 : llSlider);
        EXPECT_EQ(m_spPage->GetAmbientSoundHandle() >= 0, c.bStarts);
        m_spPage.reset();
    }
}

// The loop is moved, not restarted: the recorded move carries the handle the page got when it was
// shown. The harness has a single stage, so the test looks for the recorded call and its
// arguments, not for a different stage.
TEST_F(ZenTrixPlaySubPageTest, AnOrientationChangeMovesThePlayingLoopToTheNewStage)
{
    Open();
    const int64_t llHandle = m_spPage->GetAmbientSoundHandle();
    m_spPage->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    m_spPage->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    const auto vecMoves = m_sounds.StageMoves();
    ASSERT_EQ(vecMoves.size(), 1u);
    EXPECT_EQ(vecMoves[0].llHandle, llHandle);
    EXPECT_EQ(vecMoves[0].pStage, m_upHarness->Stage());
    // Hidden, no loop plays and nothing is moved.
    ASSERT_TRUE(m_spPage->Show(false));
    // The count stays at the one move made while shown, since hiding gave up the handle and left
    // nothing to move.
    m_spPage->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    EXPECT_EQ(m_sounds.StageMoves().size(), 1u);
}

TEST_F(ZenTrixPlaySubPageTest, TheThumbnailComesFromTheRootsTagAndThePageHasNoCarouselWithoutItsContainer)
{
    Open();
    // The value Open wrote into the root's tag; the title further down comes from the same tag and
    // is expected to be its language id unchanged.
    EXPECT_EQ(std::string(m_spPage->GetPageThumbnail().c_str()), "thumbs/zentrix");
    EXPECT_FALSE(m_spPage->HasBannersCarousel());
    EXPECT_FALSE(m_spPage->IsBannersCarouselAvailable());
    EXPECT_NE(m_spPage->GetPageContainerDispObject(), nullptr);
    EXPECT_EQ(std::string(m_spPage->GetPageTitle().c_str()), "play.title");
}

} // namespace
