// A text field drawn with a real face (DejaVuSans of fonts-dejavu-core) through the headless Metal driver and read
// back: its glyphs appear in its colour inside its rectangle and nowhere else, coloured parts keep their own
// colours, an emptied text leaves nothing on the next frame, and a font loaded by the assets manager draws and
// follows the manager's font substitutions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/assets/CAssetsManager.h"
#include "framework/assets/fonts/CTTFont.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/tests/assets/support/CRecordingWindowsHost.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"

namespace {

using libzarn::CRenderSupport;
using libzarn::CStage;
using libzarn::CTextField;
using libzarn::CTTFont;
using libzarn::ITTFont;
using libzarn::SColor;
using libzarn::metaltest::MetalDriverTest;
using libzarn::metaltest::Rgba;
using libzarn::metaltest::SFrame;

// Count visits every x below kWidth and every y below kHeight, so the frame read back has to be at
// least 64 by 48 pixels.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// The three colour counts cover the whole frame. A pixel outside the field's rectangle adds to
// outside and to its colour as well, so the fields do not add up to a number of pixels.
struct SCount {
    int red = 0, green = 0, other = 0, outside = 0;
};

class TextFieldRenderTest : public MetalDriverTest {
protected:
    void SetUp() override
    {
        MetalDriverTest::SetUp();
        // A fatal failure in the base SetUp returns only from that call, so it is asked for here
        // before the driver and the window are used.
        if (HasFatalFailure())
            return;
        m_spFont = CTTFont::Create(std::string(KTV_DEJAVU_FONT_DIR) + "/DejaVuSans.ttf");
        ASSERT_TRUE(m_spFont) << "fonts-dejavu-core is installed";
        auto font = m_spFont;
        // The resolver answers any name with the one face and holds its own share of the font. It
        // is static to the text field class, so it stays in force until TearDown replaces it with
        // an empty one.
        CTextField::SetFontResolver([font](const TKtvString<char>&) -> std::shared_ptr<ITTFont> { return font; });
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        m_spStage = std::make_shared<CStage>(&m_window);
    }
    void TearDown() override
    {
        m_spStage.reset();
        m_upSupport.reset();
        CTextField::SetFontResolver({});
    }
    // Renders one frame and hands back its pixels. The stage is drawn under its lock between
    // StartRender and FinishQuadBatch, and the batch is finished before EndFrame, so that the
    // quads gathered by then belong to the picture returned.
    SFrame Frame()
    {
        EXPECT_TRUE(m_driver.BeginScene(false, false, false));
        m_upSupport->StartRender();
        m_spStage->Lock();
        m_spStage->Render(m_upSupport.get(), 1.0f);
        m_spStage->Unlock();
        m_upSupport->FinishQuadBatch();
        return EndFrame();
    }
    // Drawn pixels by colour, and those outside the rectangle (8, 8)-(56, 40).
    static SCount Count(const SFrame& frame)
    {
        SCount count;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgba p = frame.At(x, y);
                // Pixels under half alpha are skipped before any count, so the faint edge of a
                // smoothed glyph counts neither as a colour nor as outside.
                if (p[3] < 128)
                    continue;
                // The right and bottom edges are exclusive and follow from the position and size
                // set in AddField: 8 + 48 = 56 and 8 + 32 = 40. A change there has to be made here
                // too.
                if (x < 8 || x >= 56 || y < 8 || y >= 40)
                    ++count.outside;
                // A colour counts only when its channel is above 128 and the other two are below
                // 64. A darker blend such as (100, 0, 0) with enough alpha goes to other.
                if (p[0] > 128 && p[1] < 64 && p[2] < 64)
                    ++count.red;
                else if (p[1] > 128 && p[0] < 64 && p[2] < 64)
                    ++count.green;
                else
                    ++count.other;
            }
        }
        return count;
    }
    // The text is set last, when the position, size, font and font size are already in place.
    // Callers may still change the field afterwards, since the stage holds the same object that is
    // returned.
    std::shared_ptr<CTextField> AddField(const char* text)
    {
        auto field = CTextField::Create();
        field->SetPos(8, 8);
        field->SetSize(48, 32);
        field->SetFont("DejaVuSans");
        field->SetFontSize(static_cast<unsigned short>(20));
        field->SetText(text);
        m_spStage->AddChild(field, false);
        return field;
    }

    std::shared_ptr<CTTFont> m_spFont;
    std::unique_ptr<CRenderSupport> m_upSupport;
    std::shared_ptr<CStage> m_spStage;
};

TEST_F(TextFieldRenderTest, GlyphsAppearInTheTextColourInsideTheField)
{
    auto field = AddField("HH");
    field->SetFontColor(SColor(0xFFFF0000u));
    const SCount count = Count(Frame());
    // A lower bound instead of an exact number, as the covered pixels depend on the face and its
    // smoothing. Blended edge pixels may land in other, so that count is not checked here.
    EXPECT_GT(count.red, 40) << "the two glyphs";
    EXPECT_EQ(count.outside, 0);
    EXPECT_EQ(count.green, 0);

    // All three colour counts are added up, so a leftover of any colour at half alpha or more
    // would show.
    field->SetText("");
    const SCount empty = Count(Frame());
    EXPECT_EQ(empty.red + empty.green + empty.other, 0) << "an emptied text leaves nothing";
}

TEST_F(TextFieldRenderTest, ColouredPartsKeepTheirColoursUnderAColourChange)
{
    auto field = AddField("");
    // Tags count the palette from 1: {c1} takes the red entry and {c2} the green one.
    field->SetTextColorData({SColor(0xFFFF0000u), SColor(0xFF00FF00u)});
    field->SetText("{c1}H{c2}H");
    // Blue has no red or green in it, so a tint multiplied over the glyphs would bring both counts
    // below to 0.
    field->SetColor(SColor(0xFF0000FFu)); // as a button does on every refresh
    const SCount count = Count(Frame());
    EXPECT_GT(count.red, 15);
    EXPECT_GT(count.green, 15);
    EXPECT_EQ(count.outside, 0);
}

// A host that lends its assets manager.
class CAssetsHost : public libzarn::test::CRecordingWindowsHost {
public:
    // Gives null until a test sets m_pAssets, which lets a test see the field both without and
    // with a manager. The host does not own the manager.
    libzarn::CAssetsManager* GetSharedAssetsManager() const override { return m_pAssets; }
    libzarn::CAssetsManager* m_pAssets = nullptr;
};

TEST_F(TextFieldRenderTest, AFontLoadedByTheAssetsManagerDraws)
{
    // The fixture's resolver answers any name, so it has to go before the manager can be asked for
    // a font.
    CTextField::SetFontResolver({});
    CAssetsHost host;
    libzarn::CAssetsManager assets;
    ASSERT_TRUE(assets.Init(&m_driver));
    ASSERT_TRUE(assets.SetNonThreadedMode(true));
    auto field = AddField("HH");
    EXPECT_TRUE(field->GetFont().empty()) << "without an assets manager the name is dropped";

    host.m_pAssets = &assets;
    int64_t llID = 0;
    ASSERT_EQ(assets.StartTransaction(llID), libzarn::CAssetsManager::AR_OK);
    ASSERT_EQ(assets.EnqueueTTFont(llID, std::string(KTV_DEJAVU_FONT_DIR) + "/DejaVuSans.ttf", "sans", "", true),
              libzarn::CAssetsManager::AR_QUEUED);
    ASSERT_EQ(assets.LoadQueue(llID, {}), libzarn::CAssetsManager::AR_QUEUED);
    // The frame events drive the load on this thread. The limit of 20 turns a load that never ends
    // into a failure of the next check instead of a hang.
    for (int i = 0; i < 20 && assets.IsActiveTransaction(llID); ++i)
        assets.OnNextFrameEvent(nullptr);
    ASSERT_TRUE(assets.GetTTFont("sans", true));

    field->SetFont("sans");
    EXPECT_EQ(field->GetFont(), "sans");
    field->SetFontColor(SColor(0xFFFF0000u));
    const SCount count = Count(Frame());
    EXPECT_GT(count.red, 40) << "the two glyphs in the loaded face";
    EXPECT_EQ(count.outside, 0);

    // The field showed red glyphs in the frame before, so 0 here means that the old font was let
    // go and not kept as a fallback.
    field->SetFont("unknown");
    EXPECT_EQ(Count(Frame()).red, 0) << "a name the manager does not hold leaves no font";
    assets.RemoveAll();
}

TEST_F(TextFieldRenderTest, AShownFieldFollowsTheManagersFontSubstitutions)
{
    CTextField::SetFontResolver({});
    CAssetsHost host;
    libzarn::CAssetsManager assets;
    ASSERT_TRUE(assets.Init(&m_driver));
    ASSERT_TRUE(assets.SetNonThreadedMode(true));
    host.m_pAssets = &assets;
    int64_t llID = 0;
    ASSERT_EQ(assets.StartTransaction(llID), libzarn::CAssetsManager::AR_OK);
    const std::string dir = KTV_DEJAVU_FONT_DIR;
    ASSERT_EQ(assets.EnqueueTTFont(llID, dir + "/DejaVuSans.ttf", "sans", "", true),
              libzarn::CAssetsManager::AR_QUEUED);
    ASSERT_EQ(assets.EnqueueTTFont(llID, dir + "/DejaVuSans-Bold.ttf", "bold", "", true),
              libzarn::CAssetsManager::AR_QUEUED);
    ASSERT_EQ(assets.LoadQueue(llID, {}), libzarn::CAssetsManager::AR_QUEUED);
    // The same bounded loop as for a single font, with twice the turns for the two fonts queued.
    for (int i = 0; i < 40 && assets.IsActiveTransaction(llID); ++i)
        assets.OnNextFrameEvent(nullptr);
    const auto sans = assets.GetTTFont("sans", false);
    const auto bold = assets.GetTTFont("bold", false);
    ASSERT_TRUE(sans && bold);

    auto field = AddField("HH");
    field->SetFont("sans");
    field->SetFontColor(SColor(0xFFFF0000u));
    ASSERT_EQ(field->GetFontObject(), sans);
    // The count in the regular face is the base for both later comparisons: more red with the bold
    // face, and the very same number once the substitution is removed.
    const int regular = Count(Frame()).red;

    ASSERT_TRUE(assets.AddFontSubstitution("sans", "bold"));
    EXPECT_EQ(field->GetFontObject(), bold) << "the substitute replaces the shown font";
    EXPECT_EQ(field->GetFont(), "sans") << "the field keeps the name it was given";
    EXPECT_GT(Count(Frame()).red, regular) << "bold strokes cover more pixels";

    // The field was given the name "sans", so a substitution announced for "other" must leave its
    // font object alone.
    ASSERT_TRUE(assets.AddFontSubstitution("other", "bold"));
    EXPECT_EQ(field->GetFontObject(), bold) << "another font's substitution changes nothing";
    ASSERT_TRUE(assets.RemoveFontSubstitution("sans"));
    EXPECT_EQ(field->GetFontObject(), sans);
    EXPECT_EQ(Count(Frame()).red, regular);
    assets.RemoveAll();
}

// A field registers with the manager for font substitutions; one that goes must not stay in the manager's list,
// which is walked only when a substitution is announced.
TEST_F(TextFieldRenderTest, AFieldThatGoesLeavesNothingInTheManagersSubstitutionListeners)
{
    CTextField::SetFontResolver({});
    CAssetsHost host;
    libzarn::CAssetsManager assets;
    ASSERT_TRUE(assets.Init(&m_driver));
    host.m_pAssets = &assets;
    const char* const EVENT = libzarn::CAssetsManager::EVENT_FONT_SUBSTITUTION_CHANGED;
    // Neither field joins a stage or gets a loaded font: giving the name is enough to register, as
    // the first check on the listeners shows.
    auto kept = CTextField::Create();
    kept->SetFont("sans");
    auto gone = CTextField::Create();
    gone->SetFont("sans");
    // The manager only tells whether some listener is left, not how many. Letting the two fields
    // go one at a time shows both that the first takes only its own entry along and that the last
    // leaves the list empty.
    ASSERT_TRUE(assets.HasEventListener(EVENT));
    gone.reset();
    EXPECT_TRUE(assets.HasEventListener(EVENT)) << "the field still alive listens on";
    kept.reset();
    EXPECT_FALSE(assets.HasEventListener(EVENT)) << "a field that went is still in the manager's list";
    assets.RemoveAll();
}

} // namespace
