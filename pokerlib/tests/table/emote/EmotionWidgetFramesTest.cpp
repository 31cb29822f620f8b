// A seat's image emote drawn on the headless root window and read back: the picture shows where its image lies
// while the emote is shown, and a press on it by real input ends it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/window/CWindowStub.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/emote/support/CEmoteWidgetFixture.h"

using ktvpokerlib::IKtvPokerTableChatService;

namespace {

// The emote image's centre on the root window: the container at (40, 40), the image 40 x 40 at its corner.
constexpr int IX = 60;
constexpr int IY = 60;

class EmotionWidgetFramesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvPokerTableChatService::IID) != 0)
                return false;
            *ppService = static_cast<IKtvPokerTableChatService*>(&chat);
            return true;
        });
        // Opaque, strongly red or strongly blue whichever way the driver orders the bytes.
        ASSERT_TRUE(textures.AddBytes("emoteFramesRed", {0x10, 0x10, 0xF0, 0xFF}));
        chat.Put(ktvpokertest::ImageRecord(1, "emoteFramesRed"));
        upSeat = std::make_unique<ktvpokertest::CEmoteSeat>();
        ASSERT_TRUE(upSeat->Build());
    }
    void TearDown() override
    {
        upSeat.reset();
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    }
    static bool Coloured(const ktvpokertest::SPresentedFrame& frame, int x, int y)
    {
        const auto rgb = frame.Rgb(x, y);
        return std::abs(int(rgb[0]) - int(rgb[2])) > 150;
    }

    ktvpokertest::CFakeEmoteChatService chat;
    ktvpokertest::CEmoteTextures textures{"emoteFramesTest"};
    std::unique_ptr<ktvpokertest::CEmoteSeat> upSeat;
};

TEST_F(EmotionWidgetFramesTest, TheImageShowsWhileTheEmoteIsShown)
{
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_FALSE(Coloured(*frame, IX, IY)) << "nothing before the emote";

    ASSERT_TRUE(upSeat->spWidget->ShowEmotion(1, 30));
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_TRUE(Coloured(*frame, IX, IY));
    EXPECT_FALSE(Coloured(*frame, IX + 40, IY + 25)) << "only the image's square";

    ASSERT_TRUE(upSeat->spWidget->Show(false));
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_FALSE(Coloured(*frame, IX, IY));
}

TEST_F(EmotionWidgetFramesTest, APressByRealInputEndsTheEmote)
{
    ASSERT_TRUE(upSeat->spWidget->ShowEmotion(1, 30));
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    auto* pStub = dynamic_cast<libzarn::CWindowStub*>(upSeat->upHarness->Window());
    ASSERT_NE(pStub, nullptr);
    CKtvVariant message;
    message.AddToMap("message", libzarn::ZRM_LCLICK);
    message.AddToMap("x", IX);
    message.AddToMap("y", IY);
    pStub->PushSystemMessageQueue(message);
    message.AddToMap("message", libzarn::ZRM_LCLICK_END);
    pStub->PushSystemMessageQueue(message);
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    ASSERT_TRUE(upSeat->upHarness->Pump());
    EXPECT_FALSE(upSeat->spWidget->GetVisible());
}

} // namespace
