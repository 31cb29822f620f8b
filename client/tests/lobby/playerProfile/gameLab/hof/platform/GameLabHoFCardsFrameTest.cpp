// Hall of fame level 4 drawn headless and read back: the player's best royal flush shows each card's image of the
// current deck where its card image lies, images beyond the cards show nothing, and a deck that finishes loading
// draws the cards of the new deck.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel4Page.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabHoFSuite.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"

namespace gamelabhofcardsframetest {
namespace {

using namespace ktvclienttest::gamelab;

// The test textures are registered under this group name, so that TearDown can remove them
// together.
constexpr const char* GROUP = "gamelabHoFCards";
// Distance in pixels between the left edges of neighbouring card images. The images are 10 wide,
// so a gap of 10 keeps one card's colour out of the next one's sample.
constexpr int CARD_STEP = 20;

enum eColour { RED, BLUE, GREEN, NONE };

// Builds the level 4 page from definitions with real sizes, gives each card a plain colour as its
// texture and reads the presented frame back. A colour at a card's place then tells which texture
// was drawn there.
class GameLabHoFCardsFrameTest : public CGameLabHoFSuite {
protected:
    void TearDown() override
    {
        // The suite's teardown goes first and the textures are removed after it. The result is
        // checked, so a group that cannot be removed fails the test.
        CGameLabHoFSuite::TearDown();
        EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(GROUP, false));
    }
    // Returns void because ASSERT_NE leaves the function with a plain return.
    static void AddSolidTexture(const char* pszName, uint32_t uRgb)
    {
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        ASSERT_NE(pDriver, nullptr);
        std::vector<unsigned char> pixels;
        // Each pixel is four bytes, red, green, blue and full alpha. 0xFF0000 gives FF 00 00 FF,
        // and the 16 x 16 image takes 1024 bytes.
        for (int i = 0; i < 16 * 16; ++i)
            pixels.insert(pixels.end(), {uint8_t(uRgb >> 16), uint8_t(uRgb >> 8), uint8_t(uRgb), 0xFF});
        libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->AddTexture(
            pszName, pDriver->AddTexture(pixels.data(), 16, 16, libzarn::ECF_A8R8G8B8, false, false, false, false),
            GROUP);
    }
    // The level's definitions with drawn sizes, the card images one step apart in a row (the best hand's at the
    // top, the latest hand's below).
    static std::string DrawnDefinitions()
    {
        std::string strText = HoFDefinitions(4);
        // This must match the text of the suite's definitions character for character. An image
        // written differently is not placed in the row.
        const std::string strImage = R"({"type": "image", "width": 10, "height": 14})";
        int n = 0;
        // n counts the images found and gives their place: the column is n % 5 and the first five
        // go to the top row. Image 7, for example, lies at left 40, top 40.
        for (size_t nAt = strText.find(strImage); nAt != std::string::npos; nAt = strText.find(strImage, nAt), ++n) {
            const std::string strDrawn = R"({"type": "image", "layout_size": [10, 14], "layout_gravity": "top|left", )"
                                         R"("layout_marginLeft": )" + std::to_string(CARD_STEP * (n % 5)) +
                                         R"(, "layout_marginTop": )" + std::to_string(n < 5 ? 0 : 40) + "}";
            strText.replace(nAt, strImage.size(), strDrawn);
            // The search goes on behind the inserted text, which is longer than the text it
            // replaced.
            nAt += strDrawn.size();
        }
        // The remaining sizes are rewritten last. The card images no longer contain a "width" and
        // "height" pair by then, so their margins are left alone.
        return std::regex_replace(strText, std::regex(R"re("width": (\d+), "height": (\d+))re"),
                                  R"("layout_size": [$1, $2], "layout_gravity": "top|left")");
    }
    // The limits leave room for small differences in drawing. One channel must be above 200 and
    // the other two below 60, so no pixel can match two colours.
    static eColour ColourOf(const std::array<uint8_t, 3>& rgb)
    {
        if (rgb[0] > 200 && rgb[1] < 60 && rgb[2] < 60)
            return RED;
        if (rgb[2] > 200 && rgb[0] < 60 && rgb[1] < 60)
            return BLUE;
        if (rgb[1] > 200 && rgb[0] < 60 && rgb[2] < 60)
            return GREEN;
        return NONE;
    }
    // The colour drawn at the middle of each image's place in the row (a hidden image is not laid out), the
    // first image shown.
    static std::vector<eColour> Drawn(const std::vector<libzarn::CImage*>& vecImages)
    {
        // A new frame is presented on each call, so the colours show the page as it is now,
        // including a deck change just before.
        const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        // The point (5, 7) is the middle of a 10 x 14 image. Image 0 must be visible and laid out,
        // because the other places are counted from it.
        const libzarn::TPoint<int> first = vecImages[0]->LocalCoordinatesToGlobal(libzarn::TPoint<int>(5, 7));
        std::vector<eColour> vec;
        for (size_t k = 0; k < vecImages.size(); ++k) {
            const int x = first.x + CARD_STEP * static_cast<int>(k);
            // Without a frame every entry is NONE, so a test that expects any colour fails instead
            // of reading a missing frame.
            vec.push_back(frame ? ColourOf(frame->Rgb(x, first.y)) : NONE);
        }
        return vec;
    }

    CHoFDeckServices m_textures;
};

TEST_F(GameLabHoFCardsFrameTest, TheCardsOfTheDeckAreDrawnWhereTheirImagesLie)
{
    // The ace is red in the classic deck and green in the neon one, while the king is blue in
    // both. After the deck change only the aces may change colour.
    AddSolidTexture("classic/card-ah", 0xFF0000);
    AddSolidTexture("classic/card-kh", 0x0000FF);
    AddSolidTexture("neon/card-ah", 0x00FF00);
    AddSolidTexture("neon/card-kh", 0x0000FF);
    // Five cards in mixed case fill the best hand's row; two cards for the latest hand leave three
    // of its images without a card.
    Answer(4, R"({"royalFlush": [[["Ah", "Kh", "ah", "KH", "Ah"], 900, "me", 0, "Hold'em"],
                                 [["kh", "ah"], 1500, "ann", 1, "Omaha"]]})");
    // The definitions are kept in the suite's member, not in a local, and the page is made by hand
    // because it needs these drawn sizes.
    m_definitions = ktvpokertest::CViewHarnessModule::Definitions(DrawnDefinitions());
    // The factory counts from 0, so 3 makes the page of level 4. The suite's pointer owns it, and
    // pPage below only looks at it.
    m_upPage = CGameLabHoFPageFactory::MakePage(3);
    auto* pPage = dynamic_cast<CGameLabHoFLevel4Page*>(m_upPage.get());
    ASSERT_NE(pPage, nullptr);
    pPage->SetCreationParams(ktvpokertest::CViewHarnessModule::DefinitionValue(HoFCreationParams(4)));
    ASSERT_TRUE(pPage->Create(m_upHarness->Find("host"), &m_definitions));
    {
        // The stage is locked just while the page's container is added to the host; the block ends
        // the lock before the page is shown.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        m_upHarness->Find("host")->AddChild(*pPage->GetPageContainerDisplayObjectPtr(), true);
    }
    pPage->Show(true);
    const auto& set = *pPage->GetCurrentSet();
    ASSERT_EQ(set.vecHeroBestCards.size(), 5u);
    ASSERT_EQ(set.vecLatestCards.size(), 5u);
    // This first frame lays the page out. The image positions that Drawn asks for mean nothing
    // before that.
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "laid out";
    EXPECT_EQ(Drawn(set.vecHeroBestCards), (std::vector<eColour>{RED, BLUE, RED, BLUE, RED}));
    EXPECT_EQ(Drawn(set.vecLatestCards), (std::vector<eColour>{BLUE, RED, NONE, NONE, NONE}))
        << "two cards for five images";

    // As in a real deck change, the name changes first and the message follows, so the page finds
    // the new deck when it asks for its textures.
    m_textures.strDeck = "neon";
    pPage->OnMessage(nullptr, ktvpokerlib::IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED, CKtvVariant());
    EXPECT_EQ(Drawn(set.vecHeroBestCards), (std::vector<eColour>{GREEN, BLUE, GREEN, BLUE, GREEN}));
    EXPECT_EQ(Drawn(set.vecLatestCards), (std::vector<eColour>{BLUE, GREEN, NONE, NONE, NONE}));
}

} // namespace
} // namespace gamelabhofcardsframetest
