// The push button: its state machine under press, move, leave and release (the drag rectangle's edge at +25 and
// +26 stage pixels), sounds and the order of its events, the look chosen per state with the selected and
// disabled fallbacks, the content offsets of its scale factors, its definition keys, textures by name from the
// assets manager, the state's scale area on the image, and the text-led, image-led and fallback measures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/controls/CButton.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/CStage.h"
#include "framework/tests/assets/support/CRecordingWindowsHost.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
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

// Hands out a new object on each call, so a test can tell by pointer which state's texture is
// shown even when two textures have the same size.
std::shared_ptr<ITexture> Texture(int width, int height)
{
    return std::make_shared<libzarn::test::CTestTexture>(
        TSize<int>(width, height), std::vector<std::vector<unsigned char>>{{0}}, false, false, false);
}

// Builds the pointer data the button's handlers read. The same numbers go in as local and as stage
// coordinates, so the tests give stage positions: (150, 120) is the middle of the button at (100,
// 100).
CKtvVariant Point(int x, int y)
{
    CKtvVariant m;
    m.AddToMap("x", CKtvVariant(x));
    m.AddToMap("y", CKtvVariant(y));
    m.AddToMap("xstage", CKtvVariant(x));
    m.AddToMap("ystage", CKtvVariant(y));
    return m;
}

// A 100 x 40 button at (100, 100) on a 400 x 400 stage, with sounds for press and release. The log
// writes an event as its name, "@" and the number of sounds played so far, so one string proves
// both which event fired and whether it came before or after a sound.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // CBoss is a singleton that gets the address of a fixture member here, so TearDown has to
        // take it back before the fixture is destroyed.
        libzarn::CBoss::GetInstance()->SetSoundsManager(&m_sounds);
        m_spStage = std::make_shared<CStage>(nullptr);
        m_spStage->SetSize(400, 400);
        // Needed for clicks: with an empty viewport a release counts as outside wherever it lands.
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
            // The callback captures the fixture and reads the sound count when the event fires,
            // not when the listener is made.
            auto listener = CEventListener::Create(name, [this, name](libzarn::IEvent*) {
                m_vecLog.push_back(std::string(name) + "@" + std::to_string(m_sounds.Plays().size()));
            });
            m_spButton->AddEventListener(listener);
            // The fixture keeps its own share of the listeners, so they live through the whole
            // test whatever the button itself holds on to.
            m_vecListeners.push_back(listener);
        }
    }
    void TearDown() override { libzarn::CBoss::GetInstance()->SetSoundsManager(nullptr); }

    // Reaches the button's image side through its interface query. The static cast is unchecked,
    // so its type must be the one that the interface id stands for.
    IImage* Image() const
    {
        return static_cast<IImage*>(m_spButton->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
    }
    // The pressed and over looks scale and shift this inner container while the button keeps its
    // own position, so the tests read the look from here.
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
    // No Measure or Layout has run: the size comes straight from the up texture given in SetUp.
    EXPECT_EQ(m_spButton->GetSize(), TSize<int>(100, 40));
    EXPECT_EQ(Image()->GetTexture(), m_spUp);
    EXPECT_NE(m_spButton->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD), nullptr);
    // The expected pointer is cast to the interface first, because a base class may lie at another
    // address than the button object, and the query has to return that base's address.
    EXPECT_EQ(m_spButton->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_BUTTON),
              static_cast<libzarn::IButtonObject*>(m_spButton.get()));
    EXPECT_EQ(m_spButton->GetCursorType(), libzarn::APP_CURSOR_HAND);
    m_spButton->SetEnabled(false);
    EXPECT_EQ(m_spButton->GetCursorType(), libzarn::APP_CURSOR_ARROW);
    // Enabled again first, so that the second arrow cursor can come from the touchable flag alone.
    // The hand needs both flags.
    m_spButton->SetEnabled(true);
    m_spButton->SetTouchable(false);
    EXPECT_EQ(m_spButton->GetCursorType(), libzarn::APP_CURSOR_ARROW);
}

// Presses in the middle and releases at points on both sides of the drag rectangle's edge. With 25
// pixels added, x runs from 75 to 225 and y from 75 to 165, so 225 is a click and 226 is not.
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
        // The fake keeps counting sounds across the cases, so the expectations are relative to the
        // count at the start of the case.
        const size_t plays = m_sounds.Plays().size();
        ASSERT_TRUE(m_spButton->OnLClick(Point(150, 120)));
        EXPECT_TRUE(m_spButton->IsDown());
        EXPECT_EQ(m_spButton->OnLClickEnd(Point(c.releaseX, c.releaseY)), c.click) << c.releaseX << "," << c.releaseY;
        EXPECT_FALSE(m_spButton->GetPressedState());
        // The press plays the down sound in any case; a click adds the up sound.
        EXPECT_EQ(m_sounds.Plays().size(), plays + (c.click ? 2 : 1));
        // In the first case no sound has played yet, so the log must read began@1, then
        // eventTouchEnd@2 and the ended event @2. The second case starts at 2 sounds and gives @3
        // and @4.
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

// Tells apart two ways of going away: moving outside suspends the down look but keeps the press,
// while a leave drops the press altogether.
TEST_F(ButtonTest, MovingOutAndBackWhilePressed)
{
    ASSERT_TRUE(m_spButton->OnLClick(Point(150, 120)));
    // A press while one is held is refused and makes no sound, which is why the tests that press
    // repeatedly end the press in between.
    EXPECT_FALSE(m_spButton->OnLClick(Point(150, 120))) << "a second press";
    EXPECT_EQ(m_sounds.Plays().size(), 1u);
    // x 300 is past the drag rectangle's right edge at 225, so the button stops being down
    // although the press is still held.
    m_spButton->OnMouseMove(Point(300, 120));
    EXPECT_TRUE(m_spButton->GetPressedState());
    EXPECT_FALSE(m_spButton->IsDown());
    EXPECT_FALSE(m_spButton->IsOver());
    EXPECT_EQ(ContentPos(), libzarn::TPoint<int>(0, 0)) << "the up look";
    // Coming back restores the down look without a new press and without a second down sound.
    m_spButton->OnMouseMove(Point(160, 120));
    EXPECT_TRUE(m_spButton->IsDown());
    EXPECT_TRUE(m_spButton->IsOver());
    // Scaling keeps the content centred, so the offset is half of what the size loses: 100 * 0.1 /
    // 2 = 5 and 40 * 0.1 / 2 = 2. No factor was set here, so 0.9 is the default.
    EXPECT_EQ(ContentPos(), libzarn::TPoint<int>(5, 2)) << "the down look at scale 0.9";

    m_spButton->OnMouseLeave(Point(300, 300));
    EXPECT_FALSE(m_spButton->GetPressedState()) << "leaving ends the press";
    // The point is well inside the button, yet the release is no click because the leave has
    // already ended the press.
    EXPECT_FALSE(m_spButton->OnLClickEnd(Point(150, 120)));
    EXPECT_EQ(m_sounds.Plays().size(), 1u) << "no up sound";
}

// Checks the centring offset for the down and the over look. Factors above 1 give negative
// offsets, as the content grows past the button on both sides.
TEST_F(ButtonTest, ContentOffsetsOfTheScaleFactors)
{
    struct SCase {
        bool down;
        float scale;
        libzarn::TPoint<int> offset;
    };
    // 0.95 is the case that separates the two looks: 100 * 0.05 / 2 is 2.5, which becomes 3 when
    // down and 2 when over. With 0.9 and 1.1 the halves are whole numbers and both looks agree.
    const SCase cases[] = {{true, 0.95f, {3, 1}}, {false, 0.95f, {2, 1}}, {true, 0.9f, {5, 2}},
                           {false, 0.9f, {5, 2}}, {false, 1.1f, {-5, -2}}, {true, 1.1f, {-5, -2}}};
    for (const SCase& c : cases) {
        // Both factors get the same value, so a difference in the offset can only come from the
        // state.
        m_spButton->SetDownStateScaleFactor(c.scale);
        m_spButton->SetOverStateScaleFactor(c.scale);
        if (c.down)
            m_spButton->OnLClick(Point(150, 120));
        else
            m_spButton->OnMouseOver(Point(150, 120));
        EXPECT_EQ(ContentPos(), c.offset) << (c.down ? "down " : "over ") << c.scale;
        EXPECT_FLOAT_EQ(m_spButton->GetContentContainer()->GetScaleX(), c.scale);
        // Ends the press or the hover, so that the next case starts from the up look at offset (0,
        // 0).
        m_spButton->OnMouseLeave(Point(0, 0));
        EXPECT_EQ(ContentPos(), libzarn::TPoint<int>(0, 0));
    }
}

// Walks through the texture fallbacks: a disabled button without its own texture shows the up one,
// dimmed and tinted, and a selected button looks for a selected texture before the plain over one.
TEST_F(ButtonTest, DisabledAndSelectedFallBackToTheTexturesTheyHave)
{
    // The alpha byte of this number is zero, yet the image's colour reads back with 0xFF there.
    // The over colour below is passed as an SColor with its alpha written out.
    m_spButton->SetDisabledStateColor(0x00FF0000u);
    m_spButton->SetEnabled(false);
    EXPECT_EQ(Image()->GetTexture(), m_spUp) << "no disabled texture";
    EXPECT_FLOAT_EQ(m_spButton->GetContentContainer()->GetAlpha(), 0.5f);
    EXPECT_EQ(m_spButton->GetImage()->GetColor(), SColor(0xFFFF0000u)) << "the unsigned form is opaque";
    EXPECT_FALSE(m_spButton->OnLClick(Point(150, 120)));

    m_spButton->SetEnabled(true);
    auto selected = Texture(100, 40);
    m_spButton->SetUpSelectedStateTexture(selected);
    // There is an over texture to choose, so the expectation below shows that the up-selected one
    // goes before it while the button is selected.
    m_spButton->SetOverStateTexture(Texture(100, 40));
    m_spButton->SetOverStateColor(SColor(0xFF00FF00u));
    m_spButton->SetSelectedState(true);
    EXPECT_EQ(Image()->GetTexture(), selected);
    m_spButton->OnMouseOver(Point(150, 120));
    EXPECT_EQ(Image()->GetTexture(), selected) << "no over-selected texture: the up-selected one stays";
    auto down = Texture(100, 40);
    m_spButton->SetDownStateTexture(down);
    // Pressing differs from hovering: with no selected down texture set, the plain down texture is
    // shown and not the up-selected one.
    m_spButton->OnLClick(Point(150, 120));
    EXPECT_EQ(Image()->GetTexture(), down);
}

// Gives the colours, the scale area and the label through definition keys, then steps through
// over, selected and leave to see which colour each state takes.
TEST_F(ButtonTest, DefinitionColoursScaleAreaAndTextColours)
{
    auto font = std::make_shared<ktvtest::CFakeTTFont>();
    // The resolver is static and so shared by all text fields. It holds a share of the font and
    // must be emptied at the end, or later tests would get the fake font too.
    CTextField::SetFontResolver([font](const TKtvString<char>&) -> std::shared_ptr<libzarn::ITTFont> { return font; });
    CKtvVariant d;
    // Colours travel as long long because 0xFF0000FF is above the largest signed 32-bit int; the
    // wider type keeps the value positive.
    d.AddToMap("color_selected", CKtvVariant(static_cast<long long>(0xFF0000FF)));
    d.AddToMap("color_over", CKtvVariant(static_cast<long long>(0xFF00FF00)));
    d.AddToMap("color_selected_over", CKtvVariant(static_cast<long long>(0xFF112233)));
    CKtvVariant area;
    // The key holds x, y, width and height, while the rectangle read back holds edges: 4 + 10
    // gives 14 for the right and the bottom.
    for (int v : {4, 4, 10, 10})
        area.AddToVector(CKtvVariant(v));
    d.AddToMap("scale_area", area);
    d.AddToMap("text", CKtvVariant("label"));
    d.AddToMap("font", CKtvVariant("any"));
    d.AddToMap("text_color_selected", CKtvVariant(static_cast<long long>(0xFFABCDEF)));
    d.AddToMap("text_color_over", CKtvVariant(static_cast<long long>(0xFF123456)));
    auto made = CButton::CreateWithInit(d);
    auto* button = static_cast<CButton*>(made.get());
    // Set after the definition on purpose: the scale area from the definition has to outlast a
    // texture that arrives later.
    button->SetUpStateTexture(Texture(50, 20));
    EXPECT_EQ(button->GetShownScaleArea(), TRect<int>(4, 4, 14, 14));
    auto* text = static_cast<CTextField*>(button->GetTextField().get());
    EXPECT_EQ(text->GetText(), "label");
    EXPECT_EQ(text->GetColor(), SColor(0xFFABCDEFu)) << "the selected text colour, unselected too";
    button->OnMouseOver(Point(10, 10));
    EXPECT_EQ(text->GetColor(), SColor(0xFF123456u));
    EXPECT_EQ(button->GetImage()->GetColor(), SColor(0xFF00FF00u));
    // The pointer is still over the button, so selecting it moves from the over colour to the
    // selected-over one.
    button->SetSelectedState(true);
    EXPECT_EQ(button->GetImage()->GetColor(), SColor(0xFF112233u)) << "a later selected-over colour wins";
    // Leaving ends the hover but not the selection, so the image falls back to the selected
    // colour.
    button->OnMouseLeave(Point(0, 0));
    EXPECT_EQ(button->GetImage()->GetColor(), SColor(0xFF0000FFu));
    CTextField::SetFontResolver({});
}

// An empty map takes the definition path with no keys at all. UpdateState then passes the state's
// text colour on to the label, which is zero in all channels, alpha included.
TEST_F(ButtonTest, WithoutTextColourTheLabelGetsColourZero)
{
    auto made = CButton::CreateWithInit(CKtvVariant(CKtvVariant::VariantMap{}));
    auto* button = static_cast<CButton*>(made.get());
    button->UpdateState();
    EXPECT_EQ(button->GetTextField()->GetColor(), SColor(0u));
}

// Releases at the very point of the press, so the refused click can only come from the empty
// viewport or the absent stage. The press itself needs neither and is accepted in both halves.
TEST_F(ButtonTest, AnEmptyViewportOrNoStageCountsAsOutside)
{
    m_spStage->SetViewport(TRect<int>(0, 0, 0, 0));
    ASSERT_TRUE(m_spButton->OnLClick(Point(150, 120)));
    EXPECT_FALSE(m_spButton->OnLClickEnd(Point(150, 120)));
    auto loose = CButton::Create();
    loose->SetUpStateTexture(Texture(10, 10));
    ASSERT_TRUE(loose->OnLClick(Point(5, 5)));
    loose->OnMouseMove(Point(5, 5));
    EXPECT_FALSE(loose->OnLClickEnd(Point(5, 5)));
}

// Lets the label decide the button's width. The label is wider than the button may become, so it
// has to be measured a second time with the room that is left.
TEST_F(ButtonTest, TheTextLedMeasureKeepsWithinTheMaximumWidth)
{
    auto font = std::make_shared<ktvtest::CFakeTTFont>();
    CTextField::SetFontResolver([font](const TKtvString<char>&) -> std::shared_ptr<libzarn::ITTFont> { return font; });
    CKtvVariant d;
    d.AddToMap("textFieldMasterOnMeasure", CKtvVariant(true));
    d.AddToMap("font", CKtvVariant("any"));
    d.AddToMap("text", CKtvVariant(std::string(38, 'w').c_str())); // 304 pixels
    auto made = CButton::CreateWithInit(d);
    auto* button = static_cast<CButton*>(made.get());
    // The constraint would allow 1000, so it is this maximum that binds: 200 less the margins of 5
    // and 5 leaves the label 190, well under its natural 304.
    button->SetMaximumWidth(200);
    auto* params = button->GetTextField()->GetLayoutParams();
    params->m_nMarginLeft = 5;
    params->m_nMarginRight = 5;
    button->Measure(CMeasureConstraint::Make(1000, CMeasureConstraint::AT_MOST),
                    CMeasureConstraint::Make(100, CMeasureConstraint::AT_MOST));
    EXPECT_EQ(button->GetMeasuredWidth(), 200);
    EXPECT_EQ(button->GetTextField()->GetMeasuredWidth(), 190) << "measured again with exactly 200 less margins";
    CTextField::SetFontResolver({});
}

// A host that lends its assets manager (or none).
class CAssetsHost : public libzarn::test::CRecordingWindowsHost {
public:
    // Reads the pointer on each call, so a test can start without a manager and lend one later
    // through the same host.
    libzarn::CAssetsManager* GetSharedAssetsManager() const override { return m_pAssets; }
    libzarn::CAssetsManager* m_pAssets = nullptr;
};

// Follows texture names through three situations: no manager to ask, names the manager knows, and
// a name it does not know.
TEST_F(ButtonTest, NamedTexturesComeFromTheAssetsManager)
{
    CAssetsHost host;
    libzarn::test::CTestVideoDriver driver;
    libzarn::CAssetsManager assets;
    ASSERT_TRUE(assets.Init(&driver));
    auto up = Texture(60, 30);
    auto down = Texture(60, 30);
    assets.AddTexture("btn_up", up, "");
    assets.AddTexture("btn_down", down, "");

    m_spButton->SetUpStateTexture(TKtvString<char>("btn_up"));
    EXPECT_EQ(Image()->GetTexture(), m_spUp) << "without an assets manager a name changes nothing";

    // From here on names resolve, and the same name that changed nothing above now replaces the up
    // texture.
    host.m_pAssets = &assets;
    CKtvVariant d;
    d.AddToMap("texture", CKtvVariant("btn_up"));
    d.AddToMap("texture_down", CKtvVariant("btn_down"));
    m_spButton->SetPropertiesAsVariant(d);
    EXPECT_EQ(Image()->GetTexture(), up);
    ASSERT_TRUE(m_spButton->OnLClick(Point(150, 120)));
    EXPECT_EQ(Image()->GetTexture(), down);
    // Ends the press without a click. Without this the next OnLClick would be refused as a second
    // press.
    m_spButton->OnLClickCancel(Point(150, 120));

    // An unknown name clears that state: pressing then keeps the up texture.
    m_spButton->SetDownStateTexture(TKtvString<char>("no_such"));
    ASSERT_TRUE(m_spButton->OnLClick(Point(150, 120)));
    EXPECT_EQ(Image()->GetTexture(), up);
    EXPECT_NE(m_spButton->GetContentContainer()->GetScale().x, 1.0f) << "still scaled as pressed";
    m_spButton->OnLClickCancel(Point(150, 120));
    assets.RemoveAll();
}

// Checks that the nine-part split survives a change of texture, both for the up texture and for a
// down texture set after the definition.
TEST_F(ButtonTest, EveryStatesTextureGetsTheStatesScaleArea)
{
    CKtvVariant d;
    CKtvVariant area;
    for (int v : {4, 4, 10, 10})
        area.AddToVector(CKtvVariant(v));
    d.AddToMap("scale_area", area);
    m_spButton->SetPropertiesAsVariant(d);
    auto* image = static_cast<libzarn::CImage*>(m_spButton->GetImage().get());
    EXPECT_EQ(image->GetScaleArea(), TRect<int>(4, 4, 14, 14));
    // The area cuts the 100 x 40 texture into columns of 4, 10 and 86 and rows of 4, 10 and 26
    // pixels, which makes 3 * 3 parts.
    EXPECT_EQ(image->GetScaledParts().size(), 9u);

    // A new texture drops the image's scale area; the refresh gives the state's again.
    auto down = Texture(100, 40);
    m_spButton->SetDownStateTexture(down);
    ASSERT_TRUE(m_spButton->OnLClick(Point(150, 120)));
    EXPECT_EQ(image->GetTexture(), down);
    EXPECT_EQ(image->GetScaleArea(), TRect<int>(4, 4, 14, 14));
    EXPECT_EQ(image->GetScaledParts().size(), 9u);
    // The EXPECT before it lets the test run on, so this stops it before front() is called on an
    // empty vector.
    ASSERT_FALSE(image->GetScaledParts().empty());
    EXPECT_EQ(image->GetScaledParts().front()->GetTexture()->GetOriginalSize(), TSize<int>(4, 4))
        << "the corner cut from the down texture";
}

// With an adjusting image in the lead, the button takes the image's measured size and the other
// content follows it.
TEST_F(ButtonTest, TheImageLedMeasureFollowsTheAdjustingImage)
{
    CKtvVariant d;
    d.AddToMap("adjustViewBounds", CKtvVariant(true));
    auto made = CButton::CreateWithInit(d);
    auto* button = static_cast<CButton*>(made.get());
    button->SetUpStateTexture(Texture(40, 20));
    // This image has no texture and so no size of its own; that it still ends up at 30 x 15 shows
    // that the leading image's result is handed to its siblings.
    auto overlay = libzarn::CImage::Create();
    button->GetContentContainer()->AddChild(overlay, false);
    const int widthSpec = CMeasureConstraint::Make(30, CMeasureConstraint::AT_MOST);
    const int heightSpec = CMeasureConstraint::Make(100, CMeasureConstraint::AT_MOST);
    button->Measure(widthSpec, heightSpec);
    EXPECT_EQ(button->GetMeasuredWidth(), 30);
    EXPECT_EQ(button->GetMeasuredHeight(), 15) << "the aspect of 40 x 20 kept within 30";
    EXPECT_EQ(overlay->GetMeasuredWidth(), 30);
    EXPECT_EQ(overlay->GetMeasuredHeight(), 15);
}

// The fallback measure called directly, as it is reached when the leading text field could not be made.
class CButtonWithoutLeader : public CButton {
public:
    // Asks for the text-led measure in the definition, so the button is in the setup from which
    // the fallback is reached. The texture is 40 x 20, an aspect of 2 to 1.
    static std::shared_ptr<CButtonWithoutLeader> Make(bool adjust, int padding)
    {
        auto button = std::shared_ptr<CButtonWithoutLeader>(new CButtonWithoutLeader());
        CKtvVariant d;
        d.AddToMap("textFieldMasterOnMeasure", CKtvVariant(true));
        d.AddToMap("adjustViewBounds", CKtvVariant(adjust));
        button->SetPropertiesAsVariant(d);
        button->SetPadding(padding, padding, padding, padding);
        button->SetUpStateTexture(Texture(40, 20));
        return button;
    }
    // Goes straight to the fallback and reads the result back from the button, where the measure
    // stores it.
    TSize<int> MeasureWithoutLeader(int widthSpec, int heightSpec)
    {
        MeasureFallback(widthSpec, heightSpec);
        return {GetMeasuredWidth(), GetMeasuredHeight()};
    }
};

// Runs the fallback for limits that bind on width, on height or not at all. Only the adjusting
// image gives up its other side to keep the aspect.
TEST(ButtonFallbackMeasure, KeepsTheTexturesAspectOnlyForAnAdjustingImage)
{
    using MC = CMeasureConstraint;
    // With padding 2 the content has 30 - 4 = 26 pixels of width, so 13 of height, and 13 + 4
    // gives 17. Padding 20 leaves no width at all: the height stays at the texture's 20 plus 40 of
    // padding, which is 60. An exact width of 30 also leaves the height at 20, where a limit of 30
    // gives 15.
    struct SCase {
        const char* name;
        bool adjust;
        int padding;
        int widthSpec, heightSpec;
        TSize<int> expected;
    } const cases[] = {
        {"fits", true, 0, MC::Make(100, MC::AT_MOST), MC::Make(100, MC::AT_MOST), {40, 20}},
        {"narrower: height follows", true, 0, MC::Make(30, MC::AT_MOST), MC::Make(100, MC::AT_MOST), {30, 15}},
        {"lower: width follows", true, 0, MC::Make(100, MC::AT_MOST), MC::Make(10, MC::AT_MOST), {20, 10}},
        {"padding outside the aspect", true, 2, MC::Make(30, MC::AT_MOST), MC::Make(100, MC::AT_MOST), {30, 17}},
        {"exact width: height from it", true, 0, MC::Make(30, MC::EXACTLY), MC::Make(100, MC::AT_MOST), {30, 20}},
        {"padding wider than the room", true, 20, MC::Make(30, MC::AT_MOST), MC::Make(100, MC::AT_MOST), {30, 60}},
        {"not adjusting", false, 0, MC::Make(30, MC::AT_MOST), MC::Make(100, MC::AT_MOST), {30, 20}},
    };
    for (const SCase& c : cases) {
        auto button = CButtonWithoutLeader::Make(c.adjust, c.padding);
        const TSize<int> size = button->MeasureWithoutLeader(c.widthSpec, c.heightSpec);
        // The mask keeps just the size bits of the measured value, so other bits packed into it
        // cannot upset the comparison.
        EXPECT_EQ(size.width & MC::SIZE_MASK, c.expected.width) << c.name;
        EXPECT_EQ(size.height & MC::SIZE_MASK, c.expected.height) << c.name;
    }
}

} // namespace
