// The casino tile drawn on the headless root window: the free-spins counter and the "new" label shown for a new
// game with free spins and gone for a game without, and a press by real input (a window message, and a click of the
// window's own pointer input) launching the game.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/window/CWindowStub.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/widgets/support/CFakeCIPService.h"
#include "pokerlib/ui/widgets/CKtvPokerTableCIPWidgetCtrl.h"

using ktvpokerlib::CKtvPokerTableCIPWidgetCtrl;

namespace {

// Over a dark background at (100, 100): the label (a white image, 20 x 10 at the tile's top left) and the counter
// (a green fill with its text, 20 x 20 at the bottom right).
constexpr const char* FRAMES_TILE = R"({"type": "group", "id": "root", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "tableCasinoTile", "x": 100, "y": 100, "width": 60, "height": 60, "visible": false,
     "touchable": true,
     "tag": {"childrenPatterns": {"imageNewLabel": "1", "containerFreeSpinsCounter": "2",
       "textFreeSpinsCounter": "2/1"}},
     "children": [{"type": "group", "width": 60, "height": 60, "objectFill": true, "objectFillColor": [30, 30, 30],
        "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15},
       {"type": "image", "width": 20, "height": 10},
       {"type": "group", "x": 40, "y": 40, "width": 20, "height": 20, "children": [
        {"type": "group", "width": 20, "height": 20, "objectFill": true, "objectFillColor": [0, 255, 0],
         "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15},
        {"type": "text", "width": 20, "height": 20}]}]}]})";

// Unlike the tests that read the state of display objects, these look at the pixels of a presented
// frame and send input by position. The layout's numbers and the points used in the tests belong
// together.
class TableCIPWidgetFramesTest : public ktvpokertest::CFrameworkSuite {
protected:
    bool Make()
    {
        // The harness has to be up before the driver is asked for below. A false from here stops
        // the test at its ASSERT_TRUE.
        if (!m_harness.IsUp() || !m_harness.Build(FRAMES_TILE) || !m_harness.Bind(m_spTile, "tableCasinoTile", nullptr))
            return false;
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        if (!pDriver)
            return false;
        // 20 x 10 pixels of 4 bytes make 800 bytes, all 0xFF: opaque white. With equal bytes the
        // order of the channels has no effect on the colour.
        std::vector<unsigned char> pixels(20 * 10 * 4, 0xFF);
        m_spLabel = pDriver->AddTexture(pixels.data(), 20, 10, libzarn::ECF_A8R8G8B8, false, false, false, false);
        return m_spLabel != nullptr;
    }
    // The label's texture as a loaded one would be put on it.
    void PutLabelTexture()
    {
        // The texture is exchanged under the stage's lock. A child that is no image skips the call
        // but still reaches the Unlock, so the lock is not left held.
        m_harness.Stage()->Lock();
        auto* pImage = static_cast<libzarn::IImage*>(
            m_harness.Find("tableCasinoTile")->GetChildAt(1)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
        if (pImage)
            pImage->SetTexture(m_spLabel);
        m_harness.Stage()->Unlock();
    }

    ktvpokertest::CFakeCIPService m_cip;
    ktvpokertest::CScopedWidgetServices m_services{&m_cip, nullptr};
    ktvpokertest::CViewHarnessModule m_harness;
    std::shared_ptr<CKtvPokerTableCIPWidgetCtrl> m_spTile = std::make_shared<CKtvPokerTableCIPWidgetCtrl>();
    std::shared_ptr<libzarn::ITexture> m_spLabel;
};

TEST_F(TableCIPWidgetFramesTest, CounterAndLabelShownAndHidden)
{
    ASSERT_TRUE(Make());
    // The four games cover each combination of new or not and spins or none, so a label tied to
    // the counter, or the other way round, would fail in slot9 or slot10.
    struct SCase {
        const char* pszGame;
        bool bNew;
        uint32_t uSpins;
    } const cases[] = {{"slot7", true, 3}, {"slot8", false, 0}, {"slot9", true, 0}, {"slot10", false, 2}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszGame);
        m_cip.SetGame(c.pszGame, c.bNew, c.uSpins);
        // Closes the tile left open by the round before, so every game is shown by a fresh
        // opening. In the first round the tile is still closed, and the result is ignored.
        m_spTile->Show(false);
        m_spTile->SetCIPGameId(c.pszGame);
        // Has to come after Show(false), since closing detaches the textures. Put on earlier, the
        // white image would be gone when the frame is drawn.
        PutLabelTexture();
        ASSERT_TRUE(m_spTile->Show(true));
        const auto frame = ktvpokertest::PresentRootWindow();
        ASSERT_TRUE(frame.has_value());
        // The label covers x 100 to 119 and y 100 to 109, so (105, 105) lies inside it. White
        // gives red 255 there; without the label the tile's own fill shows with red 30.
        EXPECT_EQ(frame->Rgb(105, 105)[0] > 200, c.bNew) << "the new label";
        // The counter starts at 100 + 40 = 140 and ends at 159, so (155, 155) is inside. Its fill
        // has green 255 and red 0; the dark fill has 30 in both and fails the first half of the
        // test.
        EXPECT_EQ(frame->Rgb(155, 155)[1] > 200 && frame->Rgb(155, 155)[0] < 50, c.uSpins > 0) << "the counter";
        // (130, 130) lies outside both the label and the counter, so the dark fill with red 30
        // must be seen there in all four cases.
        EXPECT_LT(frame->Rgb(130, 130)[0], 60) << "the tile itself";
    }
}

TEST_F(TableCIPWidgetFramesTest, APressByRealInputLaunchesTheGame)
{
    ASSERT_TRUE(Make());
    m_cip.SetGame("slot7", false, 0);
    m_spTile->SetCIPGameId("slot7");
    ASSERT_TRUE(m_spTile->Show(true));
    // The message queue used below belongs to the stub window, so with another kind of window the
    // test stops here instead of calling through null.
    auto* pStub = dynamic_cast<libzarn::CWindowStub*>(m_harness.Window());
    ASSERT_NE(pStub, nullptr);
    CKtvVariant message;
    message.AddToMap("message", libzarn::ZRM_LCLICK);
    // 130 - 100 = 30 puts the press in the middle of the 60 x 60 tile, off the label and the
    // counter. The release uses the same point.
    message.AddToMap("x", 130);
    message.AddToMap("y", 130);
    pStub->PushSystemMessageQueue(message);
    // The press goes into the queue before the release, as from a real mouse. Only the "message"
    // entry changes between the two.
    message.AddToMap("message", libzarn::ZRM_LCLICK_END);
    pStub->PushSystemMessageQueue(message);
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    ASSERT_TRUE(m_harness.Pump());
    EXPECT_EQ(m_cip.Launched(), std::vector<std::string>{"slot7"});
}

TEST_F(TableCIPWidgetFramesTest, AClickOfTheWindowsPointerLaunchesTheGame)
{
    ASSERT_TRUE(Make());
    // Three free spins keep the counter visible, which the second case needs to have something to
    // click on.
    m_cip.SetGame("slot7", true, 3);
    m_spTile->SetCIPGameId("slot7");
    ASSERT_TRUE(m_spTile->Show(true));
    // The expected lists add up, because the fake never clears its launches: none after the miss,
    // one after the counter, two after the tile. The order of the cases is therefore part of the
    // test.
    struct SCase {
        const char* pszWhat;
        // (60, 60) is left of and above the tile's corner at 100. (150, 150) falls on the counter
        // at 140 to 159, a child of the tile, and still has to launch the game.
        int x, y;
        std::vector<std::string> vecLaunched;
    } const cases[] = {{"beside the tile", 60, 60, {}},
                       {"on the free-spins counter", 150, 150, {"slot7"}},
                       {"on the tile", 130, 130, {"slot7", "slot7"}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ktvpokertest::CHeadlessWindows::UserClick(m_harness.Window(), libzarn::TPoint<int>(c.x, c.y));
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        ASSERT_TRUE(m_harness.Pump());
        EXPECT_EQ(m_cip.Launched(), c.vecLaunched);
    }
}

} // namespace
