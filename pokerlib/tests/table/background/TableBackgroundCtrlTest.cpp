// The table background control: refusals of Create, the load of a background and its announcement, replaced and
// repeated requests, the layers of landscape and portrait lists, the release of the previous background, centring
// on landscape and portrait stages, and a load answered on another thread while the control is destroyed.

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "framework/displayobj/images/CImage.h"
#include "framework/render/ITexture.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"
#include "pokerlib/table/background/CKtvPokerTableBackgroundCtrl.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"

namespace {

using ktvpokerlib::CKtvPokerTableBackgroundCtrl;
using ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_BACKGROUND_TEXTURES_READY;
using TexturePtr = CKtvPokerTableBackgroundCtrl::TexturePtr;

// A fixture stage, a recording window and fake texture services surround one background control,
// and each test plays the loader. SetBackgroundId asks the services for a set of textures, the
// test answers with Deliver or by calling the held callback itself, and the control then puts the
// textures on its image layers and posts the ready message. Results are read from the layers, from
// the messages the window recorded and from the requests and removals the services recorded. A
// control has to be given a container on a stage before it is asked for a background, which is why
// most tests start with Created.
constexpr const char* kBackground = R"({"type": "group", "id": "tableBackground", "width": 1000, "height": 400,
    "children": [{"type": "image", "id": "bg0", "height": 500}, {"type": "image", "id": "bg1"},
                 {"type": "image", "id": "bg2"}]})";

class TableBackgroundCtrlTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    // Builds a definition and puts it on the fixture's stage, because Create refuses a container
    // that has no stage. A definition that cannot be built comes back as null and leaves the stage
    // as it was.
    std::shared_ptr<libzarn::IDisplayObject> AddTree(const char* pszJson)
    {
        auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            Json(pszJson));
        if (spTree)
            m_spStage->AddChild(spTree, false);
        return spTree;
    }
    // Stores the new tree in m_spContainer, so Layer without a second argument looks at the
    // container made last. The check is an EXPECT because a fatal ASSERT cannot be used in a
    // function that returns a value.
    std::shared_ptr<CKtvPokerTableBackgroundCtrl> Created(const char* pszJson = kBackground)
    {
        m_spContainer = AddTree(pszJson);
        auto spCtrl = std::make_shared<CKtvPokerTableBackgroundCtrl>();
        EXPECT_TRUE(spCtrl->Create(m_spContainer, nullptr));
        return spCtrl;
    }
    // The index is the child's position in the container, 0 to 2 here. A child that is not an
    // image gives null, which the callers do not expect since they use the result directly.
    std::shared_ptr<libzarn::CImage> Layer(int i, const std::shared_ptr<libzarn::IDisplayObject>& spContainer = {})
    {
        return std::dynamic_pointer_cast<libzarn::CImage>((spContainer ? spContainer : m_spContainer)->GetChildAt(i));
    }
    // The tests compare pointers, so separate textures are needed to tell which list entry landed
    // on which layer.
    std::vector<TexturePtr> Textures(size_t n)
    {
        std::vector<TexturePtr> vec;
        for (size_t i = 0; i < n; ++i)
            vec.push_back(m_driver.MakeTexture(16, 16));
        return vec;
    }
    // This is a running total for the whole test, not the news since the last call: 1 after a
    // load, 2 after the same id is set again.
    size_t Announced() { return m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_BACKGROUND_TEXTURES_READY).size(); }

    libzarn::test::CRecordingVideoDriver m_driver;
    ktvpokertest::CFakeTextureServices m_services;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
};

TEST_F(TableBackgroundCtrlTest, CreateRefusesAContainerItCannotKeep)
{
    // One control goes through both refused containers and the good one, so a refused Create must
    // leave it fit for a later Create.
    CKtvPokerTableBackgroundCtrl ctrl;
    EXPECT_FALSE(ctrl.Create(nullptr, nullptr));
    auto spLoose = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
        Json(kBackground));
    EXPECT_FALSE(ctrl.Create(spLoose, nullptr)) << "not on a stage";
    auto spNoId = AddTree(R"({"type": "group", "children": [{"type": "image"}]})");
    EXPECT_FALSE(ctrl.Create(spNoId, nullptr)) << "no id";
    auto spGood = AddTree(kBackground);
    // Hidden before Create, so the false read below can only come from the container, and the
    // first Show(true) has something to change.
    spGood->SetVisible(false);
    EXPECT_TRUE(ctrl.Create(spGood, nullptr));
    EXPECT_FALSE(ctrl.GetVisible()) << "the container's own visibility is taken";
    EXPECT_TRUE(ctrl.Show(true));
    EXPECT_TRUE(spGood->GetVisible());
    EXPECT_FALSE(ctrl.Show(true)) << "nothing to change";
}

TEST_F(TableBackgroundCtrlTest, ALoadPutsTheLayersOnAndAnnouncesThemAndTheSameIdOnlyAnnouncesAgain)
{
    auto spCtrl = Created();
    const std::vector<TexturePtr> vec = Textures(3);
    spCtrl->SetBackgroundId(7);
    // The repeat comes while 7 is still pending, so neither a second request nor an announcement
    // may follow.
    spCtrl->SetBackgroundId(7);
    EXPECT_EQ(m_services.BackgroundRequests(), std::vector<int>{7}) << "a pending id is asked for once";
    EXPECT_EQ(spCtrl->GetDelayedLoadBackgroundId(), 7);
    EXPECT_EQ(Announced(), 0u);
    ASSERT_EQ(m_services.Deliver(7, vec), 1);
    EXPECT_EQ(spCtrl->GetCurrentBackgroundId(), 7);
    // 0 means that no load is pending. Were the id left at 7, a later answer could be taken for
    // one that is still wanted.
    EXPECT_EQ(spCtrl->GetDelayedLoadBackgroundId(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Layer(i)->GetTexture(), vec[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(Announced(), 1u);
    spCtrl->SetBackgroundId(7);
    EXPECT_EQ(Announced(), 2u) << "the id on screen is announced again";
    EXPECT_EQ(m_services.BackgroundRequests().size(), 1u) << "and not loaded again";
    // Id 0 is no background: it neither starts a request nor takes 7 off the layers.
    spCtrl->SetBackgroundId(0);
    EXPECT_EQ(m_services.BackgroundRequests().size(), 1u);
    EXPECT_EQ(spCtrl->GetCurrentBackgroundId(), 7);
}

TEST_F(TableBackgroundCtrlTest, TexturesAlreadyLoadedAreAppliedAtOnce)
{
    // The set is in the services before the request and Deliver is not called, so everything
    // checked below must happen inside SetBackgroundId.
    m_services.SetLoadedBackground(3, Textures(3));
    auto spCtrl = Created();
    spCtrl->SetBackgroundId(3);
    EXPECT_EQ(spCtrl->GetCurrentBackgroundId(), 3);
    EXPECT_NE(Layer(0)->GetTexture(), nullptr);
    EXPECT_EQ(Announced(), 1u);
}

TEST_F(TableBackgroundCtrlTest, SwitchingReleasesThePreviousOnlyOnceTheNextIsOnAndOnlyTheLastRequestCounts)
{
    auto spCtrl = Created();
    spCtrl->SetBackgroundId(1);
    m_services.Deliver(1, Textures(3));
    spCtrl->SetBackgroundId(2);
    EXPECT_TRUE(m_services.RemovedBackgrounds().empty()) << "1 stays until 2 is on the layers";
    // The requests run 2, 4, 2. Each one drops the callback of the one before, so the first
    // request for 2 is dead as well, and the delivery of 2 reaches one receiver instead of two.
    spCtrl->SetBackgroundId(4);
    spCtrl->SetBackgroundId(2);
    EXPECT_EQ(m_services.Waiting(4).size(), 0u) << "a replaced request has lost its receiver";
    const std::vector<TexturePtr> vec = Textures(3);
    EXPECT_EQ(m_services.Deliver(2, vec), 1) << "only the last request of 2 is live";
    EXPECT_EQ(spCtrl->GetCurrentBackgroundId(), 2);
    EXPECT_EQ(Layer(1)->GetTexture(), vec[1]);
    // Background 4 was asked for but never reached the layers, so only 1 is released.
    EXPECT_EQ(m_services.RemovedBackgrounds(), std::vector<int>{1});
    // A list that is empty releases the callback and changes nothing.
    spCtrl->SetBackgroundId(5);
    m_services.Deliver(5, {});
    EXPECT_EQ(spCtrl->GetCurrentBackgroundId(), 2);
    EXPECT_EQ(Layer(1)->GetTexture(), vec[1]);
    // The empty answer for 5 has already ended the pending load, so three good textures handed
    // over directly must still be ignored.
    spCtrl->DelayedTextureLoadReady(Textures(3));
    EXPECT_EQ(spCtrl->GetCurrentBackgroundId(), 2) << "no pending load: nothing happens";
}

TEST_F(TableBackgroundCtrlTest, AReplacedLoadAnsweringLateFillsNothing)
{
    auto spCtrl = Created();
    // The vector copied from Waiting keeps the first callback alive after the control has let go
    // of it. That reproduces a loader which is about to call it when the replacement arrives.
    spCtrl->SetBackgroundId(1);
    // The services already hold the first request's callback when the second request replaces it.
    std::vector<ktvpokerlib::IKtvPokerTextureServices::TextureCallbackPtr> vecFirst = m_services.Waiting(1);
    ASSERT_EQ(vecFirst.size(), 1u);
    spCtrl->SetBackgroundId(2);
    (*vecFirst[0])(Textures(3));
    // -1 is the current id before any background has been on screen, as opposed to 0 for nothing
    // pending.
    EXPECT_EQ(spCtrl->GetCurrentBackgroundId(), -1);
    EXPECT_EQ(spCtrl->GetDelayedLoadBackgroundId(), 2);
    EXPECT_EQ(Layer(0)->GetTexture(), nullptr);
    EXPECT_EQ(Announced(), 0u);
    EXPECT_EQ(m_services.Deliver(2, Textures(3)), 1);
    EXPECT_EQ(spCtrl->GetCurrentBackgroundId(), 2);
}

TEST_F(TableBackgroundCtrlTest, ThreeTexturesLeaveThePortraitLayersEmptyAndSixFillBoth)
{
    auto spCtrl = Created();
    auto spPortrait = AddTree(R"({"type": "group", "id": "tableBackgroundP", "tag": {"orientation": "portrait"},
        "children": [{"type": "image"}, {"type": "image"}, {"type": "image"}]})");
    // The control keeps a set of layers for each container it is given. Returning to the first
    // container must find its set again, and both sets are filled by the loads below.
    spCtrl->AssignObjects(spPortrait);
    spCtrl->AssignObjects(m_spContainer); // back to the landscape layout: its set already exists
    struct SCase {
        size_t nTextures;
        bool bPortraitFilled;
        bool bLandscapeHighlight;
    };
    // The order matters: one texture comes after six, so the portrait layers and the landscape
    // highlight are full at that point and must be emptied, not merely left alone.
    const SCase aCases[] = {{3, false, true}, {6, true, true}, {1, false, false}};
    int nId = 10;
    for (const SCase& c : aCases) {
        const std::vector<TexturePtr> vec = Textures(c.nTextures);
        // Ids 11, 12 and 13 differ, so every case really loads; an id already on screen would only
        // be announced again.
        spCtrl->SetBackgroundId(++nId);
        m_services.Deliver(nId, vec);
        EXPECT_EQ(Layer(0)->GetTexture(), vec[0]) << c.nTextures;
        EXPECT_EQ(Layer(2)->GetTexture() != nullptr, c.bLandscapeHighlight) << c.nTextures;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Layer(i, spPortrait)->GetTexture() != nullptr, c.bPortraitFilled) << c.nTextures << " " << i;
        }
        if (c.bPortraitFilled) {
            // Of six textures, entries 0 to 2 belong to landscape and 3 to 5 to portrait, so the
            // first portrait layer takes entry 3.
            EXPECT_EQ(Layer(0, spPortrait)->GetTexture(), vec[3]);
        }
    }
}

TEST_F(TableBackgroundCtrlTest, TheHighlightColourTintsTheThirdLayer)
{
    auto spCtrl = Created();
    spCtrl->SetTableHighlightColor(libzarn::SColor(0xff204080u));
    EXPECT_EQ(Layer(2)->GetColor().m_uARGB, 0xff204080u);
    // The layer below must keep its own colour, which shows that the tint is not spread over the
    // whole container.
    EXPECT_NE(Layer(1)->GetColor().m_uARGB, 0xff204080u);
}

TEST_F(TableBackgroundCtrlTest, TheContainerIsCentredOnLandscapeAndPortraitStages)
{
    struct SCase {
        int nStageW, nStageH;
        const char* pszJson;
        int x, y;
    };
    // The expected x is half the stage width. On the landscape stage y is a quarter of the spare
    // height: (1080 - 1000) / 4 = 20 and (1080 - 600) / 4 = 120. On the portrait stage it is half
    // the stage height, 1920 / 2 = 960, whatever the container's height.
    const SCase aCases[] = {
        {1920, 1080, R"({"type": "group", "id": "bgA", "width": 800, "height": 1000})", 960, 20},
        {1080, 1920, R"({"type": "group", "id": "bgB", "width": 800, "height": 1000})", 540, 960},
        // No size of its own: the height of the first layer counts.
        {1920, 1080, R"({"type": "group", "id": "bgC", "children": [{"type": "image", "height": 600}]})", 960, 120},
    };
    for (const SCase& c : aCases) {
        // The stage gets its size before Create, because the position is read straight after
        // Create with no layout step between.
        m_spStage->SetSize(c.nStageW, c.nStageH);
        auto spContainer = AddTree(c.pszJson);
        CKtvPokerTableBackgroundCtrl ctrl;
        ASSERT_TRUE(ctrl.Create(spContainer, nullptr)) << c.pszJson;
        EXPECT_EQ(spContainer->GetPos().x, c.x) << c.pszJson;
        EXPECT_EQ(spContainer->GetPos().y, c.y) << c.pszJson;
    }
}

TEST_F(TableBackgroundCtrlTest, DestructionClearsTheLayersAndReleasesTheBackgroundOnScreen)
{
    auto spCtrl = Created();
    spCtrl->SetBackgroundId(9);
    m_services.Deliver(9, Textures(3));
    // This drops the only reference to the control, so its destructor runs here, while
    // m_spContainer keeps the layers alive for the checks.
    spCtrl.reset();
    EXPECT_EQ(m_services.RemovedBackgrounds(), std::vector<int>{9});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Layer(i)->GetTexture(), nullptr) << i;
}

TEST_F(TableBackgroundCtrlTest, ALoadAnsweredOnAnotherThreadNeverReachesADestroyedControl)
{
    // Repeated rounds give the delivery and the destruction a chance to meet in different orders.
    for (int round = 0; round < 20; ++round) {
        auto spCtrl = Created();
        spCtrl->SetBackgroundId(5);
        // Holding the callback here means the thread can still call it after the control is gone,
        // so the callback itself has to notice that.
        std::vector<ktvpokerlib::IKtvPokerTextureServices::TextureCallbackPtr> vecLive = m_services.Waiting(5);
        ASSERT_EQ(vecLive.size(), 1u);
        const std::vector<TexturePtr> vec = Textures(3);
        std::thread deliverer([&] { (*vecLive[0])(vec); });
        spCtrl.reset();
        // The thread uses vecLive and vec by reference, so it must be joined before the round's
        // locals go away. Nothing is asserted afterwards: the round passes by ending without a
        // crash.
        deliverer.join();
        m_services.Deliver(5, {});
    }
}

} // namespace
