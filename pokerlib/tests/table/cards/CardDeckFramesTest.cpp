// What the headless root window shows of a board deck in a 3D scene, against reference frames (within 2 per
// channel): the hidden pile, boards of three, four and five cards, a board with its winning pair lit, and a
// rabbit-hunt board whose turn and river carry the veil.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CTextureAtlas.h"
#include "framework/displayobj/scene3d/C3DSceneDisplayObject.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/CStage.h"
#include "pokerlib/displayobject/cards/CKtvPokerPlayingCard3D.h"
#include "pokerlib/table/cards/CKtvPokerCardDeck.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CReferenceFrame.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Deck = ktvpokerlib::CKtvPokerCardDeck;
using Str = TKtvString<char>;

// Draws a card deck in a small 3D scene and compares the presented pixels with stored frames.
// SetUp registers the card type and paints a texture atlas in memory, so the pictures depend on no
// asset files. For each case Frame builds a new scene and deck, deals without animation, presents
// the root window once and copies the stage's pixels, and Check compares them. All cases share one
// stage, so Frame takes its scene off again before it returns.
constexpr int kWidth = ktvpokertest::CViewStage::WIDTH;
constexpr int kHeight = ktvpokertest::CViewStage::HEIGHT;
constexpr int kTolerance = 2;
// 64 / 16 gives four cells in a row; the eight regions below fill the first two rows and the rest
// stays transparent.
constexpr int kAtlasSize = 64;
constexpr int kRegionSize = 16;

// Faces in plain colours, the back blue, the highlight a white frame four texels wide.
struct SRegion {
    const char* name;
    // Cell numbers, not texels: column 2, row 1 starts at texel 32, 16.
    int column, row;
    uint32_t argb;
    bool frameOnly;
};
// The part before the slash is the deck id that Frame sets, and the card names use lower-case
// codes although the deals below write them as "Ah" or "Kd". The highlight region must keep the
// name that the default setup gives as textureHighlight.
constexpr SRegion kRegions[] = {
    {"fd/card-ah", 0, 0, 0xFFFF0000u, false}, {"fd/card-kd", 1, 0, 0xFF00FF00u, false},
    {"fd/card-2c", 2, 0, 0xFFFFFF00u, false}, {"fd/card-9s", 3, 0, 0xFF00FFFFu, false},
    {"fd/card-th", 0, 1, 0xFFFF00FFu, false}, {"fd/card-back", 1, 1, 0xFF0000FFu, false},
    {"fd/frame", 2, 1, 0xFFFFFFFFu, true},
    // The rabbit-hunt veil: half-transparent white over the face.
    {"fd/rabbit", 3, 1, 0x80FFFFFFu, false},
};

// A text that does not parse fails the test with the text in the message, but the function still
// returns, so the failure can show up a second time further on.
CKtvVariant Json(const std::string& text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()), {}, {});
    CKtvVariant value;
    EXPECT_TRUE(parser.ParseJson(value)) << text;
    return value;
}

// A timeline that brings its card from the pile to x on the board.
std::string To(int x)
{
    // To(-60), for example, starts at x 0, y 60, where the default setup puts the pile, and ends
    // 100 ms later at x -60, y 0.
    return R"([{"time":0,"x":0,"y":60},{"time":100,"x":)" + std::to_string(x) + R"(,"y":0}])";
}

class CardDeckFramesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
        // Definitions names this type as the child of every card object, so it has to be
        // registered before a deck is created.
        boss->GetDisplayObjectsCreator()->Register(CKtvPokerPlayingCard3D::TYPE_NAME,
                                                   CKtvPokerPlayingCard3D::CreateWithInit);
        m_pAssets = boss->GetSharedAssetsManager();
        ASSERT_NE(m_pAssets, nullptr);
        // A fatal failure in SetUp keeps the test body from running, so no frame is compared
        // without the atlas.
        ASSERT_TRUE(AddAtlas());
        ASSERT_NE(m_stage.Stage(), nullptr);
        m_stage.Stage()->Lock();
        m_stage.Stage()->DisableStageLayoutMode(true);
        m_stage.Stage()->Unlock();
    }
    void TearDown() override
    {
        // The pointer is still null if SetUp stopped before it fetched the manager. The atlas sits
        // in the shared manager, so it is taken out under the same id.
        if (m_pAssets)
            m_pAssets->RemoveTextureAtlas(ATLAS_ID, true);
    }

    bool AddAtlas()
    {
        libzarn::IVideoDriver* driver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        if (!driver)
            return false;
        // Filled with zeros, so whatever is not painted, the middle of the highlight frame
        // included, stays fully transparent.
        std::vector<unsigned char> pixels(kAtlasSize * kAtlasSize * 4, 0);
        for (const SRegion& r : kRegions) {
            for (int y = 0; y < kRegionSize; ++y) {
                for (int x = 0; x < kRegionSize; ++x) {
                    // With a 16-texel cell this holds for 0 to 3 and 12 to 15 in either direction,
                    // which leaves an 8 by 8 hole in the middle.
                    const bool edge = x < 4 || y < 4 || x >= kRegionSize - 4 || y >= kRegionSize - 4;
                    if (r.frameOnly && !edge)
                        continue;
                    // The index counts texels over the whole atlas. The first texel of the cell at
                    // column 2, row 1 is (16 + 0) * 64 + 32 + 0 = 1056, so its bytes begin at
                    // 4224.
                    const int at = (r.row * kRegionSize + y) * kAtlasSize + r.column * kRegionSize + x;
                    unsigned char* p = &pixels[static_cast<size_t>(at) * 4];
                    // The bytes are written as red, green, blue, alpha. The veil's 0x80FFFFFF
                    // becomes 255, 255, 255, 128.
                    p[0] = (r.argb >> 16) & 0xFF;
                    p[1] = (r.argb >> 8) & 0xFF;
                    p[2] = r.argb & 0xFF;
                    p[3] = r.argb >> 24;
                }
            }
        }
        auto texture = driver->AddTexture(pixels.data(), kAtlasSize, kAtlasSize, libzarn::ECF_A8R8G8B8, false, false,
                                          false, false);
        if (!texture)
            return false;
        // An empty list serves as the atlas description, because the regions are added by hand
        // right after.
        CKtvVariant none;
        none.Reset(CKtvVariant::Type::VECTOR);
        auto atlas = std::make_shared<libzarn::CTextureAtlas>(texture, none);
        for (const SRegion& r : kRegions) {
            const int x = r.column * kRegionSize, y = r.row * kRegionSize;
            // Right and bottom are one past the last texel: the cell at column 3, row 1 spans 48,
            // 16 to 64, 32.
            atlas->AddRegion(r.name, libzarn::TRect<int>(x, y, x + kRegionSize, y + kRegionSize),
                             libzarn::TRect<int>(0, 0, 0, 0), false);
        }
        m_pAssets->AddTextureAtlas(ATLAS_ID, atlas, "carddeckframes");
        return true;
    }

    static CKtvObject Definitions()
    {
        CKtvObject definitions;
        const char* cardObject = R"({"type":"tweenanimation_ltd","children":[{"type":"ktvpokerplayingcard3d"}]})";
        definitions.AddParameter("defTableCard3dObject", Json(cardObject));
        // The five timelines end at x -60, -30, 0, 30 and 60, so the board is a row centred on the
        // camera's axis.
        definitions.AddParameter("defTable3dCardsAnimations",
                                 Json(R"({"flopCard0":)" + To(-60) + R"(,"flopCard1":)" + To(-30) +
                                      R"(,"flopCard2":)" + To(0) + R"(,"turn":)" + To(30) + R"(,"river":)" + To(60) +
                                      "}"));
        definitions.AddParameter("defTableCardDeckDefaultSetup",
                                 Json(R"({"size3d":[10,14,0.35],"textureHighlight":"fd/frame","x":0,"y":60,"z":0})"));
        return definitions;
    }

    // The deck dealt by the step in a scene of its own, drawn once; the frame's part that shows the stage.
    std::vector<uint8_t> Frame(const std::function<void(Deck&)>& deal)
    {
        auto scene = libzarn::C3DSceneDisplayObject::Create();
        scene->SetID("tableCardsScene");
        scene->SetSize(kWidth, kHeight);
        // At 90 degrees and a distance of 100 the view reaches 100 units to either side along the
        // axis the angle applies to, so a row from -60 to 60 fits. The near and far planes at 50
        // and 200 enclose that distance.
        scene->SetFOVDegrees(90.0f);
        scene->GetCamera().SetPosition(0, 0, 100);
        scene->SetZNearPlane(50.0f);
        scene->SetZFarPlane(200.0f);
        libzarn::CStage* stage = m_stage.Stage();
        Deck deck;
        // With the pile hidden, only dealt cards are drawn, and the first case should show none at
        // all.
        deck.SetVisibleMode(false);
        deck.SetNumberOfCards(5);
        deck.SetDeckId("fd");
        CKtvObject definitions = Definitions();
        // The lock is held from adding the scene to the end of the deal, so a stage update cannot
        // come in between and see a half-dealt board.
        stage->Lock();
        stage->AddChild(scene, false);
        const bool created = deck.Create(scene, &definitions);
        if (created)
            deal(deck);
        stage->Unlock();
        // Checked only after the unlock; the deal is skipped if Create failed, but the stage is
        // released either way.
        EXPECT_TRUE(created);
        const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        stage->Lock();
        stage->RemoveChild(scene.get(), false);
        stage->Unlock();
        std::vector<uint8_t> rgba;
        // No frame gives an empty vector, which the size check in the test turns into a failure.
        if (!frame)
            return rgba;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::array<uint8_t, 3> rgb = frame->Rgb(x, y);
                // Only colour is read from the frame, so alpha is set to 255 to complete the four
                // bytes that the comparison takes.
                rgba.insert(rgba.end(), {rgb[0], rgb[1], rgb[2], 255});
            }
        }
        return rgba;
    }
    static std::string Check(const char* name, const std::vector<uint8_t>& rgba)
    {
        // An empty string means the frames match; otherwise the text explains the failure in the
        // test's output.
        return ktvpokertest::CReferenceFrame::Check(name, kWidth, kHeight, rgba,
                                                    KTV_POKERLIB_REFERENCE_DIR "/../table/cards/reference",
                                                    KTV_POKERLIB_FRAMES_OUT_DIR "/carddeck", kTolerance);
    }

    static constexpr const char* ATLAS_ID = "atlas_card_deck_frames";
    libzarn::CAssetsManager* m_pAssets = nullptr;
    ktvpokertest::CViewStage m_stage;
};

TEST_F(CardDeckFramesTest, HiddenPileBoardsAndAWinningPairMatchTheirFrames)
{
    const auto flop = [](Deck& deck) {
        // The third argument turns animation off, so the cards lie in their final places when the
        // call returns and a single frame is enough. The last one marks a rabbit-hunt card.
        deck.DealFlop({Str("Ah"), Str("Kd"), Str("2c")}, Str(), false, 0, -1, false);
    };
    // Each board builds on the one before by calling it. These lambdas refer to each other by
    // reference, so they must stay in scope as long as the cases that use them.
    const auto turn = [&](Deck& deck) {
        flop(deck);
        deck.DealTurn(Str("9s"), Str(), false, 0, -1, false);
    };
    const auto river = [&](Deck& deck) {
        turn(deck);
        deck.DealRiver(Str("Th"), Str(), false, 0, -1, false);
    };
    struct SCase {
        const char* name;
        std::function<void(Deck&)> deal;
    } cases[] = {
        {"pile-hidden", [](Deck&) {}},
        {"board-3", flop},
        {"board-4", turn},
        {"board-5", river},
        {"winning-pair", [&](Deck& deck) {
             river(deck);
             // These are the first two flop cards, so the other three must be drawn without the
             // white frame.
             deck.HighlightTableWinCards(Str("AhKd"));
         }},
        {"rabbit-hunt", [&](Deck& deck) {
             flop(deck);
             deck.DealTurn(Str("9s"), Str(), false, 0, -1, true);
             deck.DealRiver(Str("Th"), Str(), false, 0, -1, true);
         }},
    };
    for (const SCase& c : cases) {
        const std::vector<uint8_t> rgba = Frame(c.deal);
        // The size comes first and is fatal, since Check is told the width and height and relies
        // on four bytes for each pixel.
        ASSERT_EQ(rgba.size(), static_cast<size_t>(kWidth * kHeight * 4)) << c.name;
        EXPECT_EQ(Check(c.name, rgba), "") << c.name;
    }
}

} // namespace
