// The push button: its state machine under press, move, leave and release (the drag rectangle's edge at +25 and
// +26 stage pixels), sounds and the order of its events, the look chosen per state with the selected and
// disabled fallbacks, the content offsets of its scale factors, its definition keys and the text-led measure.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/displayobj/CButton.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/CTextField.h"
#include "framework/displayobj/IImage.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/CStage.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "framework/tests/support/CFakeSoundsManager.h"
#include "framework/tests/support/CFakeTTFont.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CButton;
using libzarn::CEventListener;
using libzarn::CMeasureConstraint;
using libzarn::CStage;
using libzarn::CTextField;
using libzarn::IImage;
using libzarn::ITexture;
using libzarn::SColor;
using libzarn::TRect;
using libzarn::TSize;

// Each call makes a new object, so the tests can tell textures of equal size apart by pointer.
std::shared_ptr<ITexture> Texture(int width, int height)
{
    return std::make_shared<libzarn::test::CTestTexture>(
        TSize<int>(width, height), std::vector<std::vector<unsigned char>>{{0}}, false, false, false);
}

// The payload of a mouse event. The plain and the stage keys carry the same numbers, so the points
// in these tests read as stage pixels: (150, 120) is the middle of the fixture's button.
CKtvVariant Point(int x, int y)
{
    CKtvVariant m;
    m.AddToMap("x", CKtvVariant(x));
    m.AddToMap("y", CKtvVariant(y));
    m.AddToMap("xstage", CKtvVariant(x));
    m.AddToMap("ystage", CKtvVariant(y));
    return m;
}

// A 400 x 400 stage with one button at (100, 100). The button takes the size of its 100 x 40
// texture and so covers (100, 100) to (200, 140), which the points in the tests rely on. Sounds go
// to a fake that records them, and three of the button's events go to a log.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager is set on a process-wide object but belongs to this fixture, so TearDown
        // must take it out again before the fixture dies.
        libzarn::CBoss::GetInstance()->SetSoundsManager(&m_sounds);
        m_spStage = std::make_shared<CStage>(nullptr);
        m_spStage->SetSize(400, 400);
        m_spStage->SetViewport(TRect<int>(0, 0, 400, 400));
        m_spStage->DisableStageLayoutMode(true);
        m_spButton = CButton::Create();
        m_spButton->SetPos(100, 100);
        m_spStage->AddChild(m_spButton, false);
        m_spUp = Texture(100, 40);
        m_spButton->SetUpStateTexture(m_spUp);
        m_spButton->SetDownStateSoundID("down");
        m_spButton->SetUpStateSoundID("up");
        for (const char* name : {CButton::TOUCH_BEGAN, CButton::TOUCH_ENDED, "eventTouchEnd"}) {
            auto listener = CEventListener::Create(name, [this, name](libzarn::IEvent*) {
                // The number after the @ is how many sounds had been played when the event came,
                // which shows the order of sounds and events: on a first press, @1 on the began
                // event means that the down sound was already requested.
                m_vecLog.push_back(std::string(name) + "@" + std::to_string(m_sounds.Plays().size()));
            });
            m_spButton->AddEventListener(listener);
            m_vecListeners.push_back(listener);
        }
    }
    void TearDown() override { libzarn::CBoss::GetInstance()->SetSoundsManager(nullptr); }

    // Reaches the image through the button's interface query, so the texture checks cover that
    // path as well.
    IImage* Image() const
    {
        return static_cast<IImage*>(m_spButton->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
    }
    // The offset of the inner container that holds the look. It is (0, 0) at full size and moves
    // when a state scales the content, to keep it centred.
    libzarn::TPoint<int> ContentPos() const { return m_spButton->GetContentContainer()->GetPos(); }

    ktvtest::CFakeSoundsManager m_sounds;
    std::shared_ptr<CStage> m_spStage;
    std::shared_ptr<CButton> m_spButton;
    std::shared_ptr<ITexture> m_spUp;
    std::vector<std::shared_ptr<CEventListener>> m_vecListeners;
    std::vector<std::string> m_vecLog;
};

TEST_F(ButtonTest, TakesItsUpTexturesSizeAndAnswersItsInterfaces)
{
    EXPECT_EQ(m_spButton->GetSize(), TSize<int>(100, 40));
    EXPECT_EQ(Image()->GetTexture(), m_spUp);
    EXPECT_NE(m_spButton->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD), nullptr);
    EXPECT_EQ(m_spButton->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_BUTTON),
              static_cast<libzarn::IButtonObject*>(m_spButton.get()));
    EXPECT_EQ(m_spButton->GetCursorType(), libzarn::APP_CURSOR_HAND);
    m_spButton->SetEnabled(false);
    EXPECT_EQ(m_spButton->GetCursorType(), libzarn::APP_CURSOR_ARROW);
    // Enabled again first, so that the arrow below can come only from the button not being
    // touchable.
    m_spButton->SetEnabled(true);
    m_spButton->SetTouchable(false);
    EXPECT_EQ(m_spButton->GetCursorType(), libzarn::APP_CURSOR_ARROW);
}

TEST_F(ButtonTest, AReleaseUpTo25PixelsOutsideIsAClick)
{
    struct SCase {
        int releaseX;
        int releaseY;
        bool click;
    };
    // Bounds (100, 100)-(200, 140); the drag rectangle reaches 25 pixels beyond, edges included.
    const SCase cases[] = {{150, 120, true}, {225, 120, true}, {226, 120, false}, {75, 75, true},
                           {74, 120, false}, {150, 165, true}, {150, 166, false}};
    for (const SCase& c : cases) {
        m_vecLog.clear();
        // The log is cleared for each case but the recorded sounds are not, so the expected counts
        // are relative to this number.
        const size_t plays = m_sounds.Plays().size();
        ASSERT_TRUE(m_spButton->OnLClick(Point(150, 120)));
        EXPECT_TRUE(m_spButton->IsDown());
        EXPECT_EQ(m_spButton->OnLClickEnd(Point(c.releaseX, c.releaseY)), c.click) << c.releaseX << "," << c.releaseY;
        EXPECT_FALSE(m_spButton->GetPressedState());
        // A press always plays the down sound; the up sound is added only when the release counts
        // as a click.
        EXPECT_EQ(m_sounds.Plays().size(), plays + (c.click ? 2 : 1));
        // In the first case plays is 0, so the log is began@1 and then both end events @2. The
        // third case, released at x = 226, starts at 4 plays and logs began@5 alone.
        const std::string began = std::string(CButton::TOUCH_BEGAN) + "@" + std::to_string(plays + 1);
        std::vector<std::string> expected{began};
        if (c.click) {
            expected.push_back("eventTouchEnd@" + std::to_string(plays + 2));
            expected.push_back(std::string(CButton::TOUCH_ENDED) + "@" + std::to_string(plays + 2));
        }
        EXPECT_EQ(m_vecLog, expected) << "began after the down sound, ended after the up sound and the base";
    }
    EXPECT_EQ(m_sounds.Plays().front().assetId, "down");
    EXPECT_EQ(m_sounds.Plays().front().playAfterId, -1);
}

TEST_F(ButtonTest, MovingOutAndBackWhilePressed)
{
    ASSERT_TRUE(m_spButton->OnLClick(Point(150, 120)));
    // While pressed, another press is refused and plays no second down sound.
    EXPECT_FALSE(m_spButton->OnLClick(Point(150, 120))) << "a second press";
    EXPECT_EQ(m_sounds.Plays().size(), 1u);
    // x = 300 is beyond the drag edge at 225. The press itself goes on, but the button no longer
    // counts as down or over, so coming back can restore the down look without a new press.
    m_spButton->OnMouseMove(Point(300, 120));
    EXPECT_TRUE(m_spButton->GetPressedState());
    EXPECT_FALSE(m_spButton->IsDown());
    EXPECT_FALSE(m_spButton->IsOver());
    EXPECT_EQ(ContentPos(), libzarn::TPoint<int>(0, 0)) << "the up look";
    m_spButton->OnMouseMove(Point(160, 120));
    EXPECT_TRUE(m_spButton->IsDown());
    EXPECT_TRUE(m_spButton->IsOver());
    // No scale factor was set, so this is the default one: 100 x 40 shrinks to 90 x 36, and half
    // of the difference is (5, 2).
    EXPECT_EQ(ContentPos(), libzarn::TPoint<int>(5, 2)) << "the down look at scale 0.9";

    m_spButton->OnMouseLeave(Point(300, 300));
    EXPECT_FALSE(m_spButton->GetPressedState()) << "leaving ends the press";
    // The release point is inside the button, but with the press already ended it is no click.
    EXPECT_FALSE(m_spButton->OnLClickEnd(Point(150, 120)));
    EXPECT_EQ(m_sounds.Plays().size(), 1u) << "no up sound";
}

// The offset is half of the size lost by scaling, and negative when the content grows: at 1.1 the
// 100 x 40 content becomes 110 x 44 and moves by (-5, -2).
TEST_F(ButtonTest, ContentOffsetsOfTheScaleFactors)
{
    struct SCase {
        bool down;
        float scale;
        libzarn::TPoint<int> offset;
    };
    // At 0.95 the exact offset is (2.5, 1). The down state gives 3 and the over state 2, so the
    // two treat the half differently; the other factors give whole numbers and agree.
    const SCase cases[] = {{true, 0.95f, {3, 1}}, {false, 0.95f, {2, 1}}, {true, 0.9f, {5, 2}},
                           {false, 0.9f, {5, 2}}, {false, 1.1f, {-5, -2}}, {true, 1.1f, {-5, -2}}};
    for (const SCase& c : cases) {
        m_spButton->SetDownStateScaleFactor(c.scale);
        m_spButton->SetOverStateScaleFactor(c.scale);
        if (c.down)
            m_spButton->OnLClick(Point(150, 120));
        else
            m_spButton->OnMouseOver(Point(150, 120));
        EXPECT_EQ(ContentPos(), c.offset) << (c.down ? "down " : "over ") << c.scale;
        EXPECT_FLOAT_EQ(m_spButton->GetContentContainer()->GetScaleX(), c.scale);
        // Ends both the press and the hover, so the next case starts from the up look.
        m_spButton->OnMouseLeave(Point(0, 0));
        EXPECT_EQ(ContentPos(), libzarn::TPoint<int>(0, 0));
    }
}

TEST_F(ButtonTest, DisabledAndSelectedFallBackToTheTexturesTheyHave)
{
    m_spButton->SetDisabledStateColor(0x00FF0000u);
    m_spButton->SetEnabled(false);
    EXPECT_EQ(Image()->GetTexture(), m_spUp) << "no disabled texture";
    EXPECT_FLOAT_EQ(m_spButton->GetContentContainer()->GetAlpha(), 0.5f);
    EXPECT_EQ(m_spButton->GetImage()->GetColor(), SColor(0xFFFF0000u)) << "the unsigned form is opaque";
    EXPECT_FALSE(m_spButton->OnLClick(Point(150, 120)));

    m_spButton->SetEnabled(true);
    auto selected = Texture(100, 40);
    m_spButton->SetUpSelectedStateTexture(selected);
    // A plain over texture exists as well, so the check after OnMouseOver shows that a selected
    // button prefers its up-selected texture to the unselected over one.
    m_spButton->SetOverStateTexture(Texture(100, 40));
    m_spButton->SetOverStateColor(SColor(0xFF00FF00u));
    m_spButton->SetSelectedState(true);
    EXPECT_EQ(Image()->GetTexture(), selected);
    m_spButton->OnMouseOver(Point(150, 120));
    EXPECT_EQ(Image()->GetTexture(), selected) << "no over-selected texture: the up-selected one stays";
    auto down = Texture(100, 40);
    m_spButton->SetDownStateTexture(down);
    m_spButton->OnLClick(Point(150, 120));
    // The down state falls back the other way: with no selected variant for it, the plain down
    // texture wins over the up-selected one.
    EXPECT_EQ(Image()->GetTexture(), down);
}

TEST_F(ButtonTest, DefinitionColoursScaleAreaAndTextColours)
{
    auto font = std::make_shared<ktvtest::CFakeTTFont>();
    // The resolver is static and shared by all text fields, so the test clears it at the end;
    // otherwise later tests would get this font.
    CTextField::SetFontResolver([font](const TKtvString<char>&) -> std::shared_ptr<libzarn::ITTFont> { return font; });
    CKtvVariant d;
    // 0xFF0000FF does not fit into a 32-bit signed int; as long long it keeps its positive value.
    d.AddToMap("color_selected", CKtvVariant(static_cast<long long>(0xFF0000FF)));
    d.AddToMap("color_over", CKtvVariant(static_cast<long long>(0xFF00FF00)));
    d.AddToMap("color_selected_over", CKtvVariant(static_cast<long long>(0xFF112233)));
    CKtvVariant area;
    // The definition gives x, y, width and height, while TRect holds edges: 4, 4, 10, 10 becomes
    // (4, 4, 14, 14).
    for (int v : {4, 4, 10, 10})
        area.AddToVector(CKtvVariant(v));
    d.AddToMap("scale_area", area);
    d.AddToMap("text", CKtvVariant("label"));
    d.AddToMap("font", CKtvVariant("any"));
    d.AddToMap("text_color_selected", CKtvVariant(static_cast<long long>(0xFFABCDEF)));
    d.AddToMap("text_color_over", CKtvVariant(static_cast<long long>(0xFF123456)));
    auto made = CButton::CreateWithInit(d);
    auto* button = static_cast<CButton*>(made.get());
    button->SetUpStateTexture(Texture(50, 20));
    EXPECT_EQ(button->GetShownScaleArea(), TRect<int>(4, 4, 14, 14));
    auto* text = static_cast<CTextField*>(button->GetTextField().get());
    EXPECT_EQ(text->GetText(), "label");
    EXPECT_EQ(text->GetColor(), SColor(0xFFABCDEFu)) << "the selected text colour, unselected too";
    button->OnMouseOver(Point(10, 10));
    EXPECT_EQ(text->GetColor(), SColor(0xFF123456u));
    EXPECT_EQ(button->GetImage()->GetColor(), SColor(0xFF00FF00u));
    // The pointer is still over the button, so selecting it now brings up the selected-over
    // colour; leaving afterwards leaves the plain selected colour.
    button->SetSelectedState(true);
    EXPECT_EQ(button->GetImage()->GetColor(), SColor(0xFF112233u)) << "a later selected-over colour wins";
    button->OnMouseLeave(Point(0, 0));
    EXPECT_EQ(button->GetImage()->GetColor(), SColor(0xFF0000FFu));
    CTextField::SetFontResolver({});
}

TEST_F(ButtonTest, WithoutTextColourTheLabelGetsColourZero)
{
    // An empty definition names no text colour, and the label then gets 0 in all four channels,
    // alpha included.
    auto made = CButton::CreateWithInit(CKtvVariant(CKtvVariant::VariantMap{}));
    auto* button = static_cast<CButton*>(made.get());
    button->UpdateState();
    EXPECT_EQ(button->GetTextField()->GetColor(), SColor(0u));
}

TEST_F(ButtonTest, AnEmptyViewportOrNoStageCountsAsOutside)
{
    // With nothing visible the press is still accepted, but a release at the very same point lies
    // outside and is no click.
    m_spStage->SetViewport(TRect<int>(0, 0, 0, 0));
    ASSERT_TRUE(m_spButton->OnLClick(Point(150, 120)));
    EXPECT_FALSE(m_spButton->OnLClickEnd(Point(150, 120)));
    // This button is never added to a stage. Press, move and release must all cope with that, and
    // the release is again no click.
    auto loose = CButton::Create();
    loose->SetUpStateTexture(Texture(10, 10));
    ASSERT_TRUE(loose->OnLClick(Point(5, 5)));
    loose->OnMouseMove(Point(5, 5));
    EXPECT_FALSE(loose->OnLClickEnd(Point(5, 5)));
}

TEST_F(ButtonTest, TheTextLedMeasureKeepsWithinTheMaximumWidth)
{
    auto font = std::make_shared<ktvtest::CFakeTTFont>();
    CTextField::SetFontResolver([font](const TKtvString<char>&) -> std::shared_ptr<libzarn::ITTFont> { return font; });
    CKtvVariant d;
    d.AddToMap("textFieldMasterOnMeasure", CKtvVariant(true));
    d.AddToMap("font", CKtvVariant("any"));
    // The fake font makes each character 8 pixels wide, so 38 of them give 304, well over the
    // maximum width set below.
    d.AddToMap("text", CKtvVariant(std::string(38, 'w').c_str())); // 304 pixels
    auto made = CButton::CreateWithInit(d);
    auto* button = static_cast<CButton*>(made.get());
    button->SetMaximumWidth(200);
    auto* params = button->GetTextField()->GetLayoutParams();
    params->m_nMarginLeft = 5;
    params->m_nMarginRight = 5;
    // The limit of 1000 leaves room for the text and its margins, 304 + 10 = 314, so only the
    // maximum width of 200 can hold the button back.
    button->Measure(CMeasureConstraint::Make(1000, CMeasureConstraint::AT_MOST),
                    CMeasureConstraint::Make(100, CMeasureConstraint::AT_MOST));
    EXPECT_EQ(button->GetMeasuredWidth(), 200);
    // 200 less the margins of 5 on either side.
    EXPECT_EQ(button->GetTextField()->GetMeasuredWidth(), 190) << "measured again with exactly 200 less margins";
    CTextField::SetFontResolver({});
}

} // namespace
