// The perspective text field on the recording driver with the fake font: the rectangle fitted to the text
// texture's aspect and used part, premultiplied colours, colour and alpha setters, buffers rebuilt only on change,
// a texture of no size left unfitted, and a dropped texture drawing nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/scene3d/CPerspectiveTextField.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/ITexture.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "framework/tests/support/CFakeTTFont.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using libzarn::CPerspectiveTextField;
using libzarn::CRenderSupport;
using libzarn::CStage;
using libzarn::CTextField;
using libzarn::IBitmap;
using libzarn::ITexture;
using libzarn::ITTFont;
using libzarn::SColor;
using libzarn::TSize;
using libzarn::test::CRecordingVideoDriver;
using libzarn::test::CTestTexture;

CKtvVariant ParseDefinition(const char* text)
{
    CKtvVariant out;
    ktvdefparser::CKtvDefinitionParser2 parser(text, static_cast<int>(std::char_traits<char>::length(text)), {}, {});
    parser.ParseJson(out);
    return out;
}

// A texture whose content covers only part of its allocation.
class CPaddedTexture : public CTestTexture {
public:
    // The base gets the allocated size but just four bytes of data, so the sizes of this texture
    // are meaningful and its pixels are not.
    CPaddedTexture(TSize<int> allocated, TSize<int> content)
        : CTestTexture(allocated, {std::vector<unsigned char>(4)}, false, false, false), m_content(content)
    {
    }
    // Reports the used part, while the base keeps the allocation; the field needs both to work out
    // its texture coordinates.
    const TSize<int>& GetOriginalSize() const override { return m_content; }

private:
    TSize<int> m_content;
};

// Text bitmaps become textures of the sizes the test chooses.
class CTextDriver : public CRecordingVideoDriver {
public:
    using CRecordingVideoDriver::AddTexture;
    // Declaring this overload hides the inherited ones of the same name, which the using
    // declaration above brings back. The bitmap is ignored: the text does not influence the
    // texture's size.
    std::shared_ptr<ITexture> AddTexture(const std::shared_ptr<IBitmap>&, bool, bool, bool, bool) override
    {
        ++textures;
        return std::make_shared<CPaddedTexture>(allocated, content);
    }
    // Equal by default, so the texture has no padding unless a test changes one of them.
    TSize<int> allocated{600, 100};
    TSize<int> content{600, 100};
    int textures = 0;
};

// The field is staged with a font and a text, and its program is registered, so a plain Draw gives
// one draw call. Driver and window are declared first and outlive the support and stage.
class PerspectiveTextFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto font = std::make_shared<ktvtest::CFakeTTFont>();
        // The resolver belongs to the class, not to one field, so it stays set for later tests
        // until TearDown clears it. The lambda holds the font and returns the same one for any
        // name.
        CTextField::SetFontResolver([font](const TKtvString<char>&) -> std::shared_ptr<ITTFont> { return font; });
        m_driver.AddProgram(libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP);
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        m_spStage = std::make_shared<CStage>(&m_window);
        m_spField = CPerspectiveTextField::Create();
        m_spField->SetSize(200, 40);
        m_spStage->AddChild(m_spField, false);
        m_spField->SetFont("fake");
        m_spField->SetText("hello");
    }
    void TearDown() override { CTextField::SetFontResolver({}); }
    void Draw(float alpha = 1.0f) { m_spField->Render(m_upSupport.get(), alpha); }
    // Counts vertex buffers created so far, so the tests look at the difference between two calls.
    size_t VertexBuffers() const
    {
        size_t count = 0;
        for (const auto& buffer : m_driver.GetCreatedBuffers())
            count += buffer->GetType() == libzarn::IGPUBufferObject::BUFFER_TYPE_VERTEX ? 1 : 0;
        return count;
    }

    ktvtest::CRecordingWindow m_window;
    CTextDriver m_driver;
    std::unique_ptr<CRenderSupport> m_upSupport;
    std::shared_ptr<CStage> m_spStage;
    std::shared_ptr<CPerspectiveTextField> m_spField;
};

TEST_F(PerspectiveTextFieldTest, BeforeAnyTextureTheRectangleHasItsInitialCorners)
{
    // Not the fixture's field: this one has no text, stage or draw behind it.
    auto field = CPerspectiveTextField::Create();
    // Columns are x, y, u, v. The rectangle is 300 by 440 around the origin, and v runs against y:
    // the low edge has v = 1, the high edge v = 0.
    const float corners[4][4] = {{-150, -220, 0, 1}, {150, -220, 1, 1}, {-150, 220, 0, 0}, {150, 220, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        const auto& v = field->GetRenderVertices()[i];
        EXPECT_EQ(v.x, corners[i][0]);
        EXPECT_EQ(v.y, corners[i][1]);
        EXPECT_EQ(v.u, corners[i][2]);
        EXPECT_EQ(v.v, corners[i][3]);
        EXPECT_EQ(v.a, 1.0f);
    }
    EXPECT_EQ(field->GetGPUPorgram(), libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP);
    EXPECT_FALSE(field->GetDepthTestEnabled());
}

TEST_F(PerspectiveTextFieldTest, TheRectangleFollowsTheTextAspectAndItsUsedPart)
{
    struct SCase {
        TSize<int> allocated, content;
        float halfHeight, u1, v1;
    };
    // The height follows the content: 300 * 100 / 600 = 50, half of it 25. In the padded case the
    // allocation's aspect would give 37.5 instead. The coordinates stop at the used part: 600 /
    // 1024 = 0.5859375 and 100 / 128 = 0.78125.
    const SCase cases[] = {
        {{600, 100}, {600, 100}, 25.0f, 1.0f, 1.0f},
        {{1024, 128}, {600, 100}, 25.0f, 0.5859375f, 0.78125f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.allocated.width);
        m_driver.allocated = c.allocated;
        m_driver.content = c.content;
        m_spField->SetPropertiesAsVariant(ParseDefinition(R"({"width3d": 300})"));
        // The text has to change in each case, so that the field asks the driver for a texture
        // with the sizes just set.
        m_spField->SetText(c.allocated.width == 600 ? "one" : "two");
        m_driver.ClearRecords();
        Draw();
        ASSERT_EQ(m_driver.GetDraws().size(), 1u);
        const auto& vertices = m_driver.GetDraws()[0].vecVertices;
        ASSERT_EQ(vertices.size(), 4u);
        EXPECT_FLOAT_EQ(vertices[0].x, -150.0f);
        EXPECT_FLOAT_EQ(vertices[3].x, 150.0f);
        EXPECT_FLOAT_EQ(vertices[0].y, -c.halfHeight);
        EXPECT_FLOAT_EQ(vertices[3].y, c.halfHeight);
        // Vertex 1 is the low right corner, where both u and v are at their far end.
        EXPECT_FLOAT_EQ(vertices[1].u, c.u1);
        EXPECT_FLOAT_EQ(vertices[1].v, c.v1);
    }
}

TEST_F(PerspectiveTextFieldTest, ATextureOfNoSizeLeavesTheRectangleAlone)
{
    // The aspect would be 0 / 0, so fitting is skipped and the initial corners remain, not a NaN
    // height.
    m_driver.allocated = {0, 0};
    m_driver.content = {0, 0};
    Draw();
    EXPECT_EQ(m_spField->GetRenderVertices()[0].y, -220.0f);
    EXPECT_EQ(m_spField->GetRenderVertices()[0].x, -150.0f);
}

TEST_F(PerspectiveTextFieldTest, PremultipliedColoursAndTheColourSetter)
{
    // Opaque red drawn at 0.5: premultiplied, red becomes 1 * 0.5 while alpha is 0.5 itself.
    // Without the flag red would stay 1.
    m_spField->SetColor(SColor(0xFFFF0000u));
    m_spField->SetPremultipliedAlpha(true);
    EXPECT_TRUE(m_spField->GetPremultipliedAlpha());
    Draw(0.5f);
    ASSERT_EQ(m_driver.GetDraws().size(), 1u);
    for (const auto& v : m_driver.GetDraws()[0].vecVertices) {
        EXPECT_FLOAT_EQ(v.r, 0.5f);
        EXPECT_FLOAT_EQ(v.g, 0.0f);
        EXPECT_FLOAT_EQ(v.b, 0.0f);
        EXPECT_FLOAT_EQ(v.a, 0.5f);
    }
    // The colour's alpha byte becomes the field's alpha: 0x80 is 128, so 128 / 255.
    m_spField->SetColor(SColor(0x80FFFFFFu));
    EXPECT_FLOAT_EQ(m_spField->GetAlpha(), 128.0f / 255.0f);
}

TEST_F(PerspectiveTextFieldTest, TheBufferIsRebuiltOnlyAfterAChange)
{
    Draw();
    const size_t first = VertexBuffers();
    Draw();
    EXPECT_EQ(VertexBuffers(), first);
    // A different alpha from above changes the vertex data, which costs one buffer.
    Draw(0.5f);
    EXPECT_EQ(VertexBuffers(), first + 1);
    // The field's own alpha counts as well, although the alpha passed to the draw is still 0.5.
    m_spField->SetAlpha(0.25f);
    Draw(0.5f);
    EXPECT_EQ(VertexBuffers(), first + 2);
    // The flag is already false, so this must not mark the vertices as changed.
    m_spField->SetPremultipliedAlpha(false);
    Draw(0.5f);
    EXPECT_EQ(VertexBuffers(), first + 2) << "an unchanged flag does nothing";
}

TEST_F(PerspectiveTextFieldTest, WithoutStageOrFontNothingIsDrawn)
{
    // Has a font and a text but no stage.
    auto loose = CPerspectiveTextField::Create();
    loose->SetFont("fake");
    loose->SetText("x");
    loose->Render(m_upSupport.get(), 1.0f);
    EXPECT_TRUE(m_driver.GetDraws().empty());
    // From here no font can be resolved, so the next field is on stage but has none. TearDown
    // clears the resolver again, which changes nothing.
    CTextField::SetFontResolver({});
    auto fontless = CPerspectiveTextField::Create();
    m_spStage->AddChild(fontless, false);
    fontless->Render(m_upSupport.get(), 1.0f);
    EXPECT_TRUE(m_driver.GetDraws().empty());
}

TEST_F(PerspectiveTextFieldTest, TheCreatorBuildsPerspectiveTextFields)
{
    libzarn::CDisplayObjectsCreator creator;
    auto object = creator.CreateDisplayObject("text_perspective", ParseDefinition(R"({"width3d": 120, "premultipliedAlpha": true})"));
    auto* field = dynamic_cast<CPerspectiveTextField*>(object.get());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetWidthIn3D(), 120.0f);
    EXPECT_TRUE(field->GetPremultipliedAlpha());
    // Half of 120. The width moves the corners when it is set, before any texture or draw.
    EXPECT_EQ(field->GetRenderVertices()[1].x, 60.0f);
}

} // namespace
