// The 3D playing card: its box model and index list, the picture names it looks up in the deck atlas, the mirrored
// back and the side squares, rabbit and highlight rules, the model matrix against a reference, its draws and
// buffers on the recording driver, and what the headless root window shows of it in a 3D scene.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CTextureAtlas.h"
#include "framework/displayobj/scene3d/C3DSceneDisplayObject.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"
#include "pokerlib/displayobject/cards/CKtvPokerPlayingCard3D.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using Card = CKtvPokerPlayingCard3D;
using libzarn::SRenderVertexData;

// A text that does not parse fails the test but does not end it; the caller gets whatever value
// the parser left.
CKtvVariant CardDefinition(const char* pszJson)
{
    ktvdefparser::CKtvDefinitionParser2 parser(pszJson, static_cast<int>(std::strlen(pszJson)), {}, {});
    CKtvVariant value;
    EXPECT_TRUE(parser.ParseJson(value)) << pszJson;
    return value;
}

// The atlas of the tests: 16 x 16 regions of a 64 x 64 texture, in rows of four.
struct SRegion {
    const char* pszName;
    // Counted in cells of 16 pixels, not in pixels.
    int column, row;
};
// The part before the slash is the deck id that the tests set, the rest is the picture's name in
// that deck. Deck "nr" has no rabbit, and its one face is "ks", so a card with the face "as" finds
// nothing there. "hl/frame" belongs to the highlight and is named in full by the definitions.
constexpr SRegion kRegions[] = {
    {"t/card-as", 0, 0},   {"t/card-back", 1, 0}, {"t/card-back-gold", 2, 0}, {"t/rabbit", 3, 0},
    {"hl/frame", 0, 1},    {"nr/card-back", 1, 1}, {"nr/card-ks", 2, 1},
};
// With cells of 16 in a texture of 64, a region is 0.25 wide and high in texture coordinates.
constexpr int kAtlasSize = 64;
constexpr int kRegionSize = 16;

// The atlas registered with the shared assets manager for as long as the object lives.
class CScopedDeckAtlas {
public:
    explicit CScopedDeckAtlas(const std::shared_ptr<libzarn::ITexture>& spTexture) : m_pAssets(Assets())
    {
        // An empty list in place of an atlas description; the regions are added by hand below.
        CKtvVariant none;
        none.Reset(CKtvVariant::Type::VECTOR);
        auto spAtlas = std::make_shared<libzarn::CTextureAtlas>(spTexture, none);
        for (const SRegion& region : kRegions) {
            // For example, "hl/frame" in column 0 and row 1 covers x from 0 to 16 and y from 16 to
            // 32.
            const int x = region.column * kRegionSize, y = region.row * kRegionSize;
            spAtlas->AddRegion(region.pszName, libzarn::TRect<int>(x, y, x + kRegionSize, y + kRegionSize),
                               libzarn::TRect<int>(0, 0, 0, 0), false);
        }
        // The manager may be null, and this constructor cannot fail a test. The fixture that draws
        // on the recording driver asserts the manager before it creates the atlas.
        if (m_pAssets)
            m_pAssets->AddTextureAtlas(ATLAS_ID, spAtlas, "cardtests");
    }
    // Removes by id, so the cards that use the atlas should have left the stage by then.
    ~CScopedDeckAtlas()
    {
        if (m_pAssets)
            m_pAssets->RemoveTextureAtlas(ATLAS_ID, true);
    }
    // A copy would remove the atlas in its own destructor while the first object still counted on
    // it.
    CScopedDeckAtlas(const CScopedDeckAtlas&) = delete;
    CScopedDeckAtlas& operator=(const CScopedDeckAtlas&) = delete;

    static libzarn::CAssetsManager* Assets() { return libzarn::CBoss::GetInstance()->GetSharedAssetsManager(); }
    // The default corners (0, 1), (1, 1), (0, 0), (1, 0) of a region in the atlas.
    static std::vector<std::pair<float, float>> Corners(const char* pszName)
    {
        for (const SRegion& region : kRegions) {
            if (std::strcmp(region.pszName, pszName) != 0)
                continue;
            // For "t/card-back" in column 1 and row 0 this gives l = 0.25, r = 0.5, t = 0 and b =
            // 0.25, so the corners are (0.25, 0.25), (0.5, 0.25), (0.25, 0), (0.5, 0). The bottom
            // has the larger v.
            const float l = float(region.column * kRegionSize) / kAtlasSize;
            const float t = float(region.row * kRegionSize) / kAtlasSize;
            const float r = l + float(kRegionSize) / kAtlasSize;
            const float b = t + float(kRegionSize) / kAtlasSize;
            return {{l, b}, {r, b}, {l, t}, {r, t}};
        }
        // An unknown name gives an empty list, and the tests index the result without a check, so
        // they must ask for names from kRegions.
        return {};
    }

private:
    // One fixed id, so two objects must not live at the same time: the first to go would take the
    // id away from the other.
    static constexpr const char* ATLAS_ID = "atlas_cards_tests";
    libzarn::CAssetsManager* m_pAssets;
};

// Cards on a disabled-layout stage of a recording window, drawn on a recording driver.
class PlayingCard3DTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The base class prepares the framework first, because the atlas goes into the shared assets
    // manager. Layout mode is switched off because a card on a stage with it draws nothing.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        ASSERT_NE(CScopedDeckAtlas::Assets(), nullptr);
        m_upAtlas = std::make_unique<CScopedDeckAtlas>(m_driver.MakeTexture(kAtlasSize, kAtlasSize));
        m_spStage->DisableStageLayoutMode(true);
    }
    // The cards leave the stage first, and only then is the atlas they take their pictures from
    // removed.
    void TearDown() override
    {
        m_spStage->RemoveChildren(0, -1, false);
        m_upAtlas.reset();
    }
    // The card is put on the stage at once, since a card without a stage is not drawn. The stage
    // and the caller then share it.
    std::shared_ptr<Card> Make(const char* pszJson)
    {
        auto card = std::static_pointer_cast<Card>(Card::CreateWithInit(CardDefinition(pszJson)));
        m_spStage->AddChild(card, false);
        return card;
    }
    // Returns the driver's own list, which the next call clears and fills again. Read a result
    // before drawing another card.
    const std::vector<libzarn::test::CRecordingVideoDriver::SDraw>& Draw(Card& card, float alpha = 1.0f)
    {
        m_driver.ClearRecords();
        card.Render(m_upSupport.get(), alpha);
        return m_driver.GetDraws();
    }
    // Counts the vertex buffers created since the test began and leaves the index buffers out.
    // Clearing the records before a draw does not reset this count, which lets a test see whether
    // a later draw made a new buffer.
    size_t VertexBuffers() const
    {
        size_t count = 0;
        for (const auto& buffer : m_driver.GetCreatedBuffers())
            count += buffer->GetType() == libzarn::IGPUBufferObject::BUFFER_TYPE_VERTEX ? 1 : 0;
        return count;
    }
    // The text names the vertex in the failure message, as most callers run this in a loop.
    static void ExpectUv(const SRenderVertexData& vertex, std::pair<float, float> uv, const std::string& what)
    {
        EXPECT_NEAR(vertex.u, uv.first, 1e-6f) << what;
        EXPECT_NEAR(vertex.v, uv.second, 1e-6f) << what;
    }

    // Comes first because the initialisers of the program and the render support below use it, and
    // members are initialised in the order they are declared.
    libzarn::test::CRecordingVideoDriver m_driver;
    // Registered under the shader name that a card reports, so the card's draws go through it. The
    // matrix test reads back the uniforms it recorded.
    libzarn::test::CRecordingGPUProgram* m_pProgram =
        m_driver.AddProgram(libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP);
    std::unique_ptr<libzarn::CRenderSupport> m_upSupport = std::make_unique<libzarn::CRenderSupport>(&m_driver);
    ktvtest::CRecordingWindow m_window;
    // Built on the window above, which therefore has to be declared before it.
    std::shared_ptr<libzarn::CStage> m_spStage = std::make_shared<libzarn::CStage>(&m_window);
    // Filled in by SetUp() and not by an initialiser, as it needs the framework to be ready.
    std::unique_ptr<CScopedDeckAtlas> m_upAtlas;
};

TEST_F(PlayingCard3DTest, TheBoxModelForASize)
{
    auto card = Make(R"({"size3d": [30, 40, 0.5]})");
    EXPECT_EQ(card->GetGPUPorgram(), libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP);
    EXPECT_TRUE(card->GetDepthTestEnabled());
    const auto& model = card->GetCardModel();
    ASSERT_EQ(model.size(), 32u);
    // The first two sizes are distances from the centre to the edges, so the card is 60 by 80,
    // while the third is the whole thickness: the faces lie at 0.5 / 2 = 0.25. The rabbit quads
    // lie at 0.3125, a little outside the faces, so that they are not hidden by them.
    const float w = 30, h = 40, f = 0.25f, o = 0.3125f;
    // Eight quads of four vertices: front, back, right, top, left, bottom, then the rabbit's front
    // and back. The order matters to the index list and to the texture checks of other tests,
    // which address the quads by their position.
    const float expected[32][3] = {
        {-w, -h, f},  {w, -h, f},  {-w, h, f},  {w, h, f},   {-w, -h, -f}, {w, -h, -f}, {-w, h, -f}, {w, h, -f},
        {w, -h, f},   {w, -h, -f}, {w, h, f},   {w, h, -f},  {-w, h, f},   {w, h, f},   {-w, h, -f}, {w, h, -f},
        {-w, -h, -f}, {-w, -h, f}, {-w, h, -f}, {-w, h, f},  {-w, -h, -f}, {w, -h, -f}, {-w, -h, f}, {w, -h, f},
        {-w, -h, o},  {w, -h, o},  {-w, h, o},  {w, h, o},   {-w, -h, -o}, {w, -h, -o}, {-w, h, -o}, {w, h, -o},
    };
    for (int i = 0; i < 32; ++i) {
        EXPECT_FLOAT_EQ(model[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(model[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(model[i].z, expected[i][2]) << i;
        EXPECT_EQ(model[i].unit, 0.0f) << i;
    }
    const auto& highlight = card->GetHighlightModel();
    ASSERT_EQ(highlight.size(), 4u);
    // The highlight is 1.2 times the card: 30 * 1.2 = 36 and 40 * 1.2 = 48. It lies in the plane
    // of the front face.
    const float corners[4][2] = {{-36, -48}, {36, -48}, {-36, 48}, {36, 48}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(highlight[i].x, corners[i][0]) << i;
        EXPECT_FLOAT_EQ(highlight[i].y, corners[i][1]) << i;
        EXPECT_FLOAT_EQ(highlight[i].z, f) << i;
    }
    // Lists of another length, texts and numbers that are not finite change nothing.
    for (const char* pszBad : {R"({"size3d": [1, 2]})", R"({"size3d": [1, 2, 3, 4]})", R"({"size3d": [1, "2", 3]})",
                               R"({"size3d": [1e39, 2, 3]})"}) {
        // A list is taken as a whole or not at all. In [1, "2", 3] the first and last entries
        // would be usable, so both the width and the thickness are checked. 1e39 is a valid double
        // but beyond the range of a float.
        card->SetPropertiesAsVariant(CardDefinition(pszBad));
        EXPECT_FLOAT_EQ(card->GetSizeIn3DSpace().width, 30.0f) << pszBad;
        EXPECT_FLOAT_EQ(card->GetCardThickness(), 0.5f) << pszBad;
    }
}

TEST_F(PlayingCard3DTest, TheIndexListWindsTheBackQuadsTheOtherWay)
{
    std::vector<uint16_t> expected;
    // Quad k uses the vertices 4k to 4k + 3. Quads 1 and 7 are the card's back and the rabbit's
    // back. Their vertices run from left to right as seen from the front, so their triangles are
    // turned round to be counter-clockwise when seen from behind, like the other quads from their
    // own outer side.
    for (uint16_t k = 0; k < 8; ++k) {
        const uint16_t a = static_cast<uint16_t>(4 * k);
        // The casts are needed because the sums are ints, which a braced list of uint16_t does not
        // accept without them.
        const std::vector<uint16_t> quad =
            k == 1 || k == 7 ? std::vector<uint16_t>{uint16_t(a + 1), a, uint16_t(a + 3), a, uint16_t(a + 2),
                                                     uint16_t(a + 3)}
                             : std::vector<uint16_t>{a, uint16_t(a + 1), uint16_t(a + 2), uint16_t(a + 1),
                                                     uint16_t(a + 3), uint16_t(a + 2)};
        // 8 quads of 6 indices make 48. The first 36 are the box and the last 12 the rabbit, so
        // leaving out the rabbit is a matter of drawing fewer indices.
        expected.insert(expected.end(), quad.begin(), quad.end());
    }
    EXPECT_EQ(std::vector<uint16_t>(std::begin(Card::ms_vecCardIndicies), std::end(Card::ms_vecCardIndicies)),
              expected);
}

TEST_F(PlayingCard3DTest, FaceBackAndRabbitAreLookedUpByName)
{
    auto card = Make(R"({"deckId": "t", "faceId": "as"})");
    EXPECT_EQ(card->GetDeckId(), "t");
    EXPECT_EQ(card->GetFaceId(), "as");
    ASSERT_NE(card->GetDeckTexture(), nullptr);
    // Kept as a reference, so the checks further down see the model after the back and the face
    // have been changed.
    const auto& model = card->GetCardModel();
    const auto face = CScopedDeckAtlas::Corners("t/card-as");
    for (int i = 0; i < 4; ++i)
        ExpectUv(model[i], face[i], "face " + std::to_string(i));
    // The back mirrored; the sides on a square of 0.003 of the back's width at its bottom-left corner.
    const auto back = CScopedDeckAtlas::Corners("t/card-back");
    // Swaps left and right within the bottom pair and within the top pair, so that the picture on
    // the back reads correctly when the card is turned over.
    const int mirrored[4] = {1, 0, 3, 2};
    for (int i = 0; i < 4; ++i)
        ExpectUv(model[4 + i], back[mirrored[i]], "back " + std::to_string(i));
    // The back's region is 0.25 wide, so the square measures 0.25 * 0.003 = 0.00075. The sides
    // thus show the colour of one corner of the back and not a squeezed picture.
    const float s = (back[1].first - back[2].first) * 0.003f;
    const std::pair<float, float> side[4] = {back[0],
                                             {back[0].first + s, back[0].second},
                                             {back[0].first, back[0].second - s},
                                             {back[0].first + s, back[0].second - s}};
    // Vertices 8 to 23 are the four sides, and v % 4 is the corner within a side because each quad
    // starts at a multiple of four.
    for (int v = 8; v < 24; ++v)
        ExpectUv(model[v], side[v % 4], "side " + std::to_string(v));
    EXPECT_FALSE(card->IsRabbitMissing());
    const auto rabbit = CScopedDeckAtlas::Corners("t/rabbit");
    // The rabbit follows the card's own rule: as it stands on the front, mirrored on the back.
    for (int i = 0; i < 4; ++i) {
        ExpectUv(model[24 + i], rabbit[i], "front rabbit " + std::to_string(i));
        ExpectUv(model[28 + i], rabbit[mirrored[i]], "back rabbit " + std::to_string(i));
    }

    // A named back, then an unknown face: the front shows that back and the face id is empty.
    card->SetCardBackId("gold");
    // The named back is the plain back's name with a dash and the id added, here
    // "t/card-back-gold".
    const auto gold = CScopedDeckAtlas::Corners("t/card-back-gold");
    for (int i = 0; i < 4; ++i)
        ExpectUv(model[4 + i], gold[mirrored[i]], "gold back " + std::to_string(i));
    for (const char* pszFace : {"zz", ""}) {
        // An unknown id and an empty one end the same way. The front shows the back unmirrored,
        // since it is seen from the front.
        card->SetFaceId(pszFace);
        EXPECT_EQ(card->GetFaceId(), "") << pszFace;
        for (int i = 0; i < 4; ++i)
            ExpectUv(model[i], gold[i], std::string("front of ") + pszFace);
    }
}

TEST_F(PlayingCard3DTest, AnUnknownBackLeavesTheCardUndrawnAndAFaceWaitsForItsDeck)
{
    // The face comes before the deck here. It is kept until SetDeckId() brings the pictures, so
    // the order of the two does not matter to the caller.
    auto card = Make(R"({"faceId": "as"})");
    EXPECT_TRUE(Draw(*card).empty()) << "no deck yet";
    card->SetDeckId("t");
    ASSERT_EQ(Draw(*card).size(), 1u);
    EXPECT_EQ(card->GetFaceId(), "as");
    const auto face = CScopedDeckAtlas::Corners("t/card-as");
    ExpectUv(card->GetCardModel()[3], face[3], "face after the deck");

    card->SetDeckId("missing");
    // A failed change of deck drops the texture and with it the drawing, yet the id still names
    // the last deck that was found.
    EXPECT_EQ(card->GetDeckTexture(), nullptr);
    EXPECT_EQ(card->GetDeckId(), "t") << "the deck id stays";
    EXPECT_TRUE(Draw(*card).empty());

    // The face exists in the deck, but there is no back called "nope". An unknown face can fall
    // back on the back picture; an unknown back has nothing to fall back on, so the card stays
    // without a texture.
    auto unknownBack = Make(R"({"brand": "nope", "deckId": "t", "faceId": "as"})");
    EXPECT_EQ(unknownBack->GetDeckTexture(), nullptr);
    EXPECT_TRUE(Draw(*unknownBack).empty());
}

TEST_F(PlayingCard3DTest, TheRabbitNeedsItsPictureAndAddsTwoQuads)
{
    struct SCase {
        const char* pszJson;
        bool shown;
        unsigned long indices;
    };
    // 36 indices are the six quads of the box, and 48 include the rabbit's two. The last row asks
    // for a rabbit in a deck that has none, and is drawn like a card without one.
    const SCase cases[] = {
        {R"({"deckId": "t", "faceId": "as", "rabbit": true})", true, 48},
        {R"({"deckId": "t", "faceId": "as", "rabbit": false})", false, 36},
        {R"({"deckId": "nr", "faceId": "ks", "rabbit": true})", false, 36},
    };
    for (const SCase& c : cases) {
        auto card = Make(c.pszJson);
        EXPECT_EQ(card->IsRabbitShown(), c.shown) << c.pszJson;
        const auto& draws = Draw(*card);
        ASSERT_EQ(draws.size(), 1u) << c.pszJson;
        EXPECT_EQ(draws[0].indexCount, c.indices) << c.pszJson;
        EXPECT_TRUE(draws[0].bDepthTest) << c.pszJson;
    }
    // Moving to a deck without a rabbit turns it off.
    auto card = Make(R"({"deckId": "t", "rabbit": true})");
    // The deck is changed on a card that already shows its rabbit, so the flag has to be cleared
    // by the change and not just be refused when it is set.
    card->SetDeckId("nr");
    EXPECT_FALSE(card->IsRabbitShown());
    EXPECT_TRUE(card->IsRabbitMissing());
}

TEST_F(PlayingCard3DTest, TheHighlightMovesTheCardOnceAndDrawsOverIt)
{
    // The colour list is in the order alpha, red, green, blue. The offset has two entries, and its
    // z is taken as 0.
    auto card = Make(R"({"deckId": "t", "faceId": "as", "textureHighlight": "hl/frame", )"
                     R"("highlightColor": [128, 255, 0, 0], "highlightMovementOffset": [0, 5]})");
    EXPECT_EQ(card->GetHighlightColor(), 0x80FF0000u);
    // Red stays 1.0 beside an alpha of 128 / 255: the highlight's model holds the colour without
    // the alpha multiplied in.
    EXPECT_FLOAT_EQ(card->GetHighlightModel()[0].r, 1.0f);
    EXPECT_NEAR(card->GetHighlightModel()[0].a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(card->GetHighlightMovementOffset(), libzarn::TPoint3D<float>(0, 5, 0));
    const auto frame = CScopedDeckAtlas::Corners("hl/frame");
    for (int i = 0; i < 4; ++i)
        ExpectUv(card->GetHighlightModel()[i], frame[i], "highlight " + std::to_string(i));
    EXPECT_EQ(Draw(*card).size(), 1u) << "a hidden highlight is not drawn";

    card->SetPos3D(libzarn::TPoint3D<float>(10, 20, 30));
    card->ShowCardHighlight(true);
    // The second call must change nothing. If it added the offset again, y would be 30 instead of
    // 25, and hiding the highlight would not bring the card back to 20.
    card->ShowCardHighlight(true);
    EXPECT_EQ(card->GetPos3D(), libzarn::TPoint3D<float>(10, 25, 30));
    const auto& draws = Draw(*card);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].indexCount, 6u);
    // The highlight lies at the same depth as the front face, so with the depth test on, the two
    // would compete for the same pixels.
    EXPECT_FALSE(draws[1].bDepthTest);
    EXPECT_TRUE(m_driver.IsDepthTestEnabled() == false) << "the driver's state is set back";
    // Hiding takes the offset off again, so showing and hiding leave the position as it was.
    card->ShowCardHighlight(false);
    EXPECT_EQ(card->GetPos3D(), libzarn::TPoint3D<float>(10, 20, 30));
}

TEST_F(PlayingCard3DTest, TheMatrixIsTranslateTurnsAndScaleWithoutPivot)
{
    auto card = Make(R"({"deckId": "t"})");
    card->SetPos3D(libzarn::TPoint3D<float>(10, 20, 30));
    card->SetRotation(30);
    card->SetRotationY(45);
    card->SetRotationX(60);
    card->SetScale(libzarn::TPoint3D<float>(2, 3, 4));
    // A pivot other than zero, which must not show up in the matrix.
    card->SetPivot(7, 9);
    glm::mat4 reference = glm::translate(glm::mat4(1.0f), glm::vec3(10, 20, 30));
    // glm multiplies from the right, so a vertex is scaled first, then turned about x, y and z in
    // that order, and moved last. The angles differ from one another so that turns in another
    // order would give a different matrix.
    reference = glm::rotate(reference, glm::radians(30.0f), glm::vec3(0, 0, 1));
    reference = glm::rotate(reference, glm::radians(45.0f), glm::vec3(0, 1, 0));
    reference = glm::rotate(reference, glm::radians(60.0f), glm::vec3(1, 0, 0));
    reference = glm::scale(reference, glm::vec3(2, 3, 4));
    const glm::mat4 matrix = card->GetTransformationMatrix();
    // glm indexes the column first and the row second.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(matrix[c][r], reference[c][r], 1e-4f) << c << "," << r;
    Draw(*card);
    // The 16 floats lie one after another from matrix[0][0], column by column, which is how the
    // uniform is compared here.
    EXPECT_EQ(m_pProgram->GetFloatUniforms().at("ZRC_MMatrix"), std::vector<float>(&matrix[0][0], &matrix[0][0] + 16));
    EXPECT_EQ(m_pProgram->GetFloatUniforms().at("ZRC_VMatrix"),
              std::vector<float>(&m_upSupport->GetCameraMatrix()[0][0], &m_upSupport->GetCameraMatrix()[0][0] + 16));
}

TEST_F(PlayingCard3DTest, AlphaTweensRefillTheBuffersInPlace)
{
    auto card = Make(R"({"deckId": "t", "faceId": "as", "textureHighlight": "hl/frame"})");
    // A grey of 128 / 255, so that the product of colour and alpha can be told from the alpha
    // alone.
    card->SetColor(libzarn::SColor(0xFF808080u));
    card->ShowCardHighlight(true);
    // The first draw creates the buffers; the count taken after it is what the later draws are
    // measured against.
    Draw(*card);
    const size_t warm = VertexBuffers();
    EXPECT_EQ(warm, 2u) << "the card's and the highlight's";
    for (int frame = 1; frame <= 10; ++frame) {
        const float alpha = 1.0f - 0.05f * frame;
        card->SetAlpha(alpha);
        // With true as the last argument, the card itself moves as well, so position and alpha
        // change together in each frame, as in a tween.
        card->SetPos3DInDeck(libzarn::TPoint3D<float>(float(frame), 0, 0), true);
        const auto& draws = Draw(*card);
        ASSERT_EQ(draws.size(), 2u);
        // The six quads of the box have 24 vertices; the rabbit's 8 are not part of this draw.
        ASSERT_EQ(draws[0].vecVertices.size(), 24u) << "the vertices of the 36 indices";
        EXPECT_NEAR(draws[0].vecVertices[0].a, alpha, 1e-6f) << frame;
        // The card's colour has the alpha multiplied in: in the first frame red is 0.95 * 128 /
        // 255.
        EXPECT_NEAR(draws[0].vecVertices[0].r, alpha * 128.0f / 255.0f, 1e-6f) << frame;
        EXPECT_NEAR(draws[1].vecVertices[0].a, alpha, 1e-6f) << frame;
    }
    // Deck "nr" has no face "as", so the model gets new texture coordinates. The alpha of the last
    // frame, 1 - 0.05 * 10 = 0.5, has to survive that, and the existing buffers have to take the
    // new data.
    card->SetDeckId("nr");
    Draw(*card);
    EXPECT_EQ(VertexBuffers(), warm) << "no buffer is made after the first draw";
    EXPECT_NEAR(card->GetCardModel()[0].a, 0.5f, 1e-6f) << "a rebuilt model is coloured by the alpha again";
}

TEST_F(PlayingCard3DTest, OnlyStagesWithoutLayoutModeDrawTheCard)
{
    auto card = Make(R"({"deckId": "t", "faceId": "as"})");
    EXPECT_EQ(Draw(*card).size(), 1u);
    // The same card that was just drawn stops being drawn, so the mode is looked at in each draw
    // and not just when the card is added.
    m_spStage->DisableStageLayoutMode(false);
    EXPECT_TRUE(Draw(*card).empty());
    // Made without Make(), which would have put it on the stage.
    auto loose = std::static_pointer_cast<Card>(Card::CreateWithInit(CardDefinition(R"({"deckId": "t"})")));
    EXPECT_TRUE(Draw(*loose).empty()) << "off stage";
}

TEST_F(PlayingCard3DTest, DeckPlacesAreNamedPropertiesThatDoNotMoveTheCard)
{
    auto card = Make("{}");
    card->SetPropertyValue("x3dInDeck", CKtvVariant(4.0));
    card->SetPropertyValue("y3dInDeck", CKtvVariant(5.0));
    card->SetPropertyValue("z3dInDeck", CKtvVariant(6.0));
    EXPECT_EQ(card->GetPos3DInDeck(), libzarn::TPoint3D<float>(4, 5, 6));
    EXPECT_EQ(card->GetPos3D(), libzarn::TPoint3D<float>(0, 0, 0));
    // False as the last argument stores the place without applying it to the card.
    card->SetScale3DInDeck(libzarn::TPoint3D<float>(2, 2, 2), false);
    for (const char* pszName :
         {"x3dInDeck", "y3dInDeck", "z3dInDeck", "xScaleInDeck", "yScaleInDeck", "zScaleInDeck"}) {
        CKtvVariant value;
        ASSERT_TRUE(card->GetPropertyValue(pszName, value)) << pszName;
        // An S as the second letter marks a scale, which is 2 on the three axes. Otherwise the
        // first letter gives the number: 'x' is 4, 'y' is 5 and 'z' is 6, as they were set above.
        const float expected = pszName[1] == 'S' ? 2.0f : float(pszName[0] - 'x' + 4);
        EXPECT_FLOAT_EQ(value.AsFloat(), expected) << pszName;
    }
    card->SetPos3DInDeck(libzarn::TPoint3D<float>(1, 2, 3), true);
    EXPECT_EQ(card->GetPos3D(), libzarn::TPoint3D<float>(1, 2, 3));
    // Names that are not deck places must still reach the ordinary properties.
    card->SetPropertyValue("alpha", CKtvVariant(0.5));
    EXPECT_FLOAT_EQ(card->GetAlpha(), 0.5f);
}

// Cards in a 3D scene on a disabled-layout stage of the headless root window.
class PlayingCard3DPixelTest : public ktvpokertest::CFrameworkSuite {
protected:
    static constexpr int CX = ktvpokertest::CViewStage::WIDTH / 2;
    static constexpr int CY = ktvpokertest::CViewStage::HEIGHT / 2;
    // Colours of the regions: face red, backs blue, rabbit yellow, the highlight a white frame, 4 texels wide.
    static std::shared_ptr<libzarn::ITexture> AtlasTexture()
    {
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        // Without a driver the result is null, and SetUp() ends the test there.
        if (!pDriver)
            return {};
        std::vector<unsigned char> pixels(kAtlasSize * kAtlasSize * 4, 0);
        // Paints one cell. With frameOnly, the inner 8 x 8 texels keep the zeros they were created
        // with and stay transparent, so the highlight has a hole through which the card can be
        // seen.
        auto fill = [&](int column, int row, uint32_t argb, bool frameOnly) {
            for (int y = 0; y < kRegionSize; ++y) {
                for (int x = 0; x < kRegionSize; ++x) {
                    const bool edge = x < 4 || y < 4 || x >= kRegionSize - 4 || y >= kRegionSize - 4;
                    if (frameOnly && !edge)
                        continue;
                    unsigned char* p = &pixels[((row * kRegionSize + y) * kAtlasSize + column * kRegionSize + x) * 4];
                    p[0] = (argb >> 16) & 0xFF; // RGBA
                    p[1] = (argb >> 8) & 0xFF;
                    p[2] = argb & 0xFF;
                    p[3] = argb >> 24;
                }
            }
        };
        // The regions of deck "nr" are left transparent, as the pixel test uses deck "t".
        fill(0, 0, 0xFFFF0000u, false);
        fill(1, 0, 0xFF0000FFu, false);
        fill(2, 0, 0xFF00FF00u, false);
        fill(3, 0, 0xFFFFFF00u, false);
        fill(0, 1, 0xFFFFFFFFu, true);
        return pDriver->AddTexture(pixels.data(), kAtlasSize, kAtlasSize, libzarn::ECF_A8R8G8B8, false, false, false,
                                   false);
    }

    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spTexture = AtlasTexture();
        ASSERT_NE(m_spTexture, nullptr);
        // The atlas is the same as in the other fixture, but on a real texture of the window's
        // driver, because here the colours are read from the screen.
        m_upAtlas = std::make_unique<CScopedDeckAtlas>(m_spTexture);
        ASSERT_NE(m_stage.Stage(), nullptr);
        m_stage.Stage()->Lock();
        m_stage.Stage()->DisableStageLayoutMode(true);
        m_stage.Stage()->Unlock();
    }
    void TearDown() override { m_upAtlas.reset(); }

    // The card alone in a scene whose camera looks at it from 100 units with a 90 degree field of view: one unit
    // is 1.2 pixels of the 240-pixel-high stage.
    std::optional<ktvpokertest::SPresentedFrame> Show(const char* pszJson, float rotationY, bool highlight)
    {
        auto scene = libzarn::C3DSceneDisplayObject::Create();
        // The scene covers the whole stage, which puts the card's centre at (CX, CY).
        scene->SetSize(ktvpokertest::CViewStage::WIDTH, ktvpokertest::CViewStage::HEIGHT);
        scene->SetFOVDegrees(90.0f);
        scene->GetCamera().SetPosition(0, 0, 100);
        // The card is 100 units from the camera. Turned edge-on, it reaches from 70 to 130, well
        // within the planes at 50 and 200.
        scene->SetZNearPlane(50.0f);
        scene->SetZFarPlane(200.0f);
        auto card = std::static_pointer_cast<Card>(Card::CreateWithInit(CardDefinition(pszJson)));
        card->SetRotationY(rotationY);
        card->ShowCardHighlight(highlight);
        // The scene is put together before it joins the stage, so this part is done without the
        // stage's lock.
        scene->AddChild(card, false);
        m_stage.Stage()->Lock();
        m_stage.Stage()->AddChild(scene, false);
        m_stage.Stage()->Unlock();
        std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        m_stage.Stage()->Lock();
        // The scene is taken off again so that the next case shows its own card and nothing from
        // this one.
        m_stage.Stage()->RemoveChild(scene.get(), false);
        m_stage.Stage()->Unlock();
        return frame;
    }
    static std::string Colour(const std::array<uint8_t, 3>& rgb)
    {
        // A channel between 50 and 200 becomes '?', which matches neither '0' nor '1', so a
        // blended or half-covered pixel fails the comparison instead of being rounded.
        auto on = [](uint8_t c) { return c > 200 ? '1' : c < 50 ? '0' : '?'; };
        return {on(rgb[0]), on(rgb[1]), on(rgb[2])};
    }

    std::shared_ptr<libzarn::ITexture> m_spTexture;
    std::unique_ptr<CScopedDeckAtlas> m_upAtlas;
    ktvpokertest::CViewStage m_stage;
};

TEST_F(PlayingCard3DPixelTest, FaceUpFaceDownEdgeOnHighlightAndRabbit)
{
    struct SCase {
        const char* pszName;
        const char* pszJson;
        float rotationY;
        bool highlight;
        // "rgb" on/off at the centre, 10 units right of it (inside the card and the highlight's hole) and 33 units
        // right (outside the card, on the highlight's frame).
        const char* centre;
        const char* inside;
        const char* outside;
    };
    // Left without its closing brace, so that a further key can be added before it is closed.
    const char* kCard = R"({"size3d": [30, 40, 0.35], "deckId": "t", "faceId": "as", "textureHighlight": "hl/frame")";
    // The cases keep pointers into these two strings, which must therefore live as long as the
    // table.
    const std::string plain = std::string(kCard) + "}";
    const std::string rabbit = std::string(kCard) + R"(, "rabbit": true})";
    // The card reaches 30 units from its centre and the highlight 36. The frame takes 4 of 16
    // texels, a quarter of 72, so it covers 18 to 36 units: its hole shows the face at 10 units,
    // and the frame shows beside the card at 33.
    const SCase cases[] = {
        {"face up", plain.c_str(), 0.0f, false, "100", "100", "000"},
        {"face down", plain.c_str(), 180.0f, false, "001", "001", "000"},
        {"edge-on", plain.c_str(), 90.0f, false, "???", "000", "000"},
        {"highlight", plain.c_str(), 0.0f, true, "100", "100", "111"},
        {"rabbit", rabbit.c_str(), 0.0f, false, "110", "110", "000"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::optional<ktvpokertest::SPresentedFrame> frame = Show(c.pszJson, c.rotationY, c.highlight);
        ASSERT_TRUE(frame.has_value());
        if (std::string(c.centre) != "???") {
            EXPECT_EQ(Colour(frame->Rgb(CX, CY)), c.centre);
        }
        // 10 units are 12 pixels and 33 units are 39.6, taken as 40. The card's edge is at 36
        // pixels and the highlight's at about 43, so both points keep some distance from an edge.
        EXPECT_EQ(Colour(frame->Rgb(CX + 12, CY)), c.inside);
        EXPECT_EQ(Colour(frame->Rgb(CX + 40, CY)), c.outside);
    }
}

} // namespace
