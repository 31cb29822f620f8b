/*
 * Checks how ZarneloWindow turns native mouse, wheel and keyboard events into the variant messages
 * it hands to the windows manager. The fixture puts a recording manager behind the windows host,
 * so a test feeds events to the window and reads back the fields of the recorded messages. Most
 * tests build an event and call the window's handler directly; one injects input and pumps the
 * event loop to cover the whole path. The key table is tested apart from this, by calling its
 * lookup function without a window.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <standin/app.h>
#include <standin/headless.h>
#include <standin/window.h>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/platform/osx/OSXInputTranslation.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/tests/platform/osx/support/OsxTestSupport.h"

namespace libzarn::osxtest {
namespace {

namespace ui = standin::ui;
namespace mf = standin::ui::ModifierFlags;

// One native key code and the virtual key expected for it; 0 stands for a code that has no virtual
// key.
struct KeyCase {
    uint16_t native;
    int virtualKey;
};

// Rows of the table chosen where a wrong offset or a swapped pair shows: both ends, the duplicates, the gaps.
const KeyCase KEY_CASES[] = {
    {0, 65},    {1, 83},    {9, 86},    {10, 192},  {11, 66},   {15, 82},   {18, 49},   {22, 54},   {23, 53},
    {24, 187},  {27, 189},  {29, 48},   {30, 221},  {33, 219},  {36, 13},   {39, 222},  {41, 186},  {42, 220},
    {47, 190},  {48, 9},    {49, 32},   {50, 192},  {51, 8},    {52, 0},    {53, 27},   {54, 93},   {55, 91},
    {56, 160},  {57, 20},   {58, 164},  {59, 162},  {60, 161},  {61, 165},  {62, 163},  {63, 0},    {64, 128},
    {65, 110},  {66, 0},    {67, 106},  {69, 107},  {71, 12},   {72, 175},  {73, 174},  {74, 173},  {75, 111},
    {76, 13},   {77, 0},    {78, 109},  {79, 129},  {80, 130},  {81, 187},  {82, 96},   {89, 103},  {90, 131},
    {91, 104},  {92, 105},  {93, 0},    {96, 116},  {99, 114},  {102, 0},   {103, 122}, {105, 124}, {106, 127},
    {107, 125}, {109, 121}, {111, 123}, {112, 0},   {113, 126}, {114, 45},  {115, 36},  {116, 33},  {117, 46},
    {118, 115}, {119, 35},  {120, 113}, {121, 34},  {122, 112}, {123, 37},  {124, 39},  {125, 40},  {126, 38},
    {127, 0},   {128, 0},   {0xFFFF, 0},
};

TEST(OsxKeyCodeTable, MapsNativeCodesToVirtualKeys)
{
    // Several native codes share a virtual key, such as 36 and 76 for 13 or 10 and 50 for 192, so
    // the mapping cannot be reversed. Codes from 128 up, tried with 128 and 0xFFFF, must give 0
    // and not read past the table.
    for (const KeyCase& c : KEY_CASES)
        EXPECT_EQ(WindowsKeyCodeForKeyCode(c.native), c.virtualKey) << "native " << c.native;
}

class OsxInputTranslationTest : public OsxTest {
protected:
    void SetUp() override
    {
        OsxTest::SetUp();
        // The window finds its manager through the host, so this assignment is what directs its
        // messages into m_manager.
        m_host.m_pManager = &m_manager;
        // The height of 200 matters to the tests below: the expected y values are worked out from
        // it.
        m_spWindow = ui::Window::Create<ZarneloWindow>({{100, 100}, {320, 200}}, 15, ui::Backing::Buffered, false);
        ASSERT_NE(m_spWindow, nullptr);
    }
    void TearDown() override
    {
        // The window is released before the base fixture takes down what it was created on.
        m_spWindow.reset();
        OsxTest::TearDown();
    }

    // Builds a pointer event in the platform's coordinates, where y counts upwards from the bottom
    // edge of the window.
    ui::Event Pointer(ui::EventType type, double x, double yBottomUp, uint64_t flags = 0)
    {
        ui::Event e;
        e.type = type;
        e.window = m_spWindow.get();
        e.locationInWindow = {x, yBottomUp};
        e.modifierFlags = flags;
        return e;
    }
    // The characters are UTF-16 units as the platform supplies them, and are independent of the
    // key code, so a test can pair the two freely.
    ui::Event Key(bool down, uint16_t code, std::u16string chars, uint64_t flags = 0, bool repeat = false)
    {
        ui::Event e;
        e.type = down ? ui::EventType::KeyDown : ui::EventType::KeyUp;
        e.window = m_spWindow.get();
        e.keyCode = code;
        e.characters = std::move(chars);
        e.modifierFlags = flags;
        e.isARepeat = repeat;
        return e;
    }

    CRecordingWindowsManager m_manager;
    std::shared_ptr<ZarneloWindow> m_spWindow;
};

// The plain button handlers look at the event type and ignore one that does not fit, while the
// right-button handlers send a right click whatever the type says.
TEST_F(OsxInputTranslationTest, ButtonsFollowTheEventTypeAndTheMethod)
{
    struct Case {
        void (ZarneloWindow::*method)(const ui::Event&);
        ui::EventType type;
        int expected; // 0: nothing sent
    };
    const Case cases[] = {
        {&ZarneloWindow::MouseDown, ui::EventType::LeftMouseDown, ZRM_LCLICK},
        {&ZarneloWindow::MouseDown, ui::EventType::RightMouseDown, ZRM_RCLICK},
        {&ZarneloWindow::MouseDown, ui::EventType::OtherMouseDown, 0},
        {&ZarneloWindow::RightMouseDown, ui::EventType::OtherMouseDown, ZRM_RCLICK},
        {&ZarneloWindow::MouseUp, ui::EventType::LeftMouseUp, ZRM_LCLICK_END},
        {&ZarneloWindow::MouseUp, ui::EventType::RightMouseUp, ZRM_RCLICK_END},
        {&ZarneloWindow::MouseUp, ui::EventType::LeftMouseDown, 0},
        {&ZarneloWindow::RightMouseUp, ui::EventType::LeftMouseUp, ZRM_RCLICK_END},
        {&ZarneloWindow::MouseMoved, ui::EventType::MouseMoved, ZRM_MOUSE_MOVE},
        {&ZarneloWindow::MouseDragged, ui::EventType::LeftMouseDragged, ZRM_MOUSE_MOVE},
    };
    for (const Case& c : cases) {
        // The manager keeps adding to its list, so it is emptied before each case to make the
        // counts below refer to one event.
        m_manager.m_vecMessages.clear();
        (m_spWindow.get()->*c.method)(Pointer(c.type, 10, 20));
        if (c.expected == 0) {
            EXPECT_TRUE(m_manager.m_vecMessages.empty()) << static_cast<int>(c.type);
            continue;
        }
        ASSERT_EQ(m_manager.m_vecMessages.size(), 1u);
        EXPECT_EQ(IntField(m_manager.m_vecMessages[0], "message"), c.expected);
        // The message identifies the window by its ui::Window base, hence the cast before
        // comparing addresses.
        EXPECT_EQ(PointerField(m_manager.m_vecMessages[0], "window"), static_cast<ui::Window*>(m_spWindow.get()));
    }
}

TEST_F(OsxInputTranslationTest, PointerIsTopDownWithModifiers)
{
    // 200 rows: row 0 from the bottom is row 199 from the top.
    m_spWindow->MouseDown(Pointer(ui::EventType::LeftMouseDown, 12.9, 0.5, mf::Shift | mf::Command));
    // Row 199 from the bottom is the top row: 200 - 199 - 1 = 0.
    m_spWindow->MouseMoved(Pointer(ui::EventType::MouseMoved, 0, 199, mf::Control | mf::Option | mf::CapsLock));
    ASSERT_EQ(m_manager.m_vecMessages.size(), 2u);
    const CKtvVariant& down = m_manager.m_vecMessages[0];
    // The fraction of 12.9 is cut off, not rounded up to 13.
    EXPECT_EQ(IntField(down, "x"), 12);
    EXPECT_EQ(IntField(down, "y"), 198); // (int)(200 - 0.5 - 1)
    EXPECT_TRUE(BoolField(down, "shift"));
    EXPECT_FALSE(BoolField(down, "ctrl"));
    EXPECT_FALSE(BoolField(down, "alt"));
    EXPECT_TRUE(BoolField(down, "cmd"));
    const CKtvVariant& move = m_manager.m_vecMessages[1];
    EXPECT_EQ(IntField(move, "y"), 0);
    EXPECT_FALSE(BoolField(move, "shift"));
    EXPECT_TRUE(BoolField(move, "ctrl"));
    EXPECT_TRUE(BoolField(move, "alt"));
    EXPECT_FALSE(BoolField(move, "cmd"));
    // Caps Lock was set in this event, yet pointer messages have no such field at all; the key
    // messages do.
    EXPECT_FALSE(move.KeyExists("capslock"));
}

TEST_F(OsxInputTranslationTest, WheelRoundsDeltasAndIgnoresZeroScrolls)
{
    struct Case {
        double dx, dy, dz;
        bool sent;
        double delta, deltaX, deltaZ;
    };
    // Halves round upwards, towards positive infinity: 2.5 gives 3, -0.5 gives 0 and -1.5 gives
    // -1. A scroll counts as empty when its raw x and y are both zero, so 0.4 is still sent
    // although it rounds to 0, while a movement in z alone is dropped.
    const Case cases[] = {
        {0, 0.4, 0, true, 0.0, 0.0, 0.0},    {0, 0, 3, false, 0, 0, 0},        {0, -0.5, 0, true, 0.0, 0.0, 0.0},
        {0, -0.6, 0, true, -1.0, 0.0, 0.0},  {2.5, 0, 1.4, true, 0.0, 3.0, 1.0}, {-1.5, 7.49, 0, true, 7.0, -1.0, 0.0},
    };
    for (const Case& c : cases) {
        m_manager.m_vecMessages.clear();
        ui::Event e = Pointer(ui::EventType::ScrollWheel, 5, 150);
        e.deltaX = c.dx;
        e.deltaY = c.dy;
        e.deltaZ = c.dz;
        m_spWindow->ScrollWheel(e);
        ASSERT_EQ(m_manager.m_vecMessages.size(), c.sent ? 1u : 0u) << c.dx << " " << c.dy;
        if (!c.sent)
            continue;
        const CKtvVariant& m = m_manager.m_vecMessages[0];
        EXPECT_EQ(IntField(m, "message"), ZRM_MOUSE_WHEEL);
        // The value is whole after rounding but must still be stored as a double, which the
        // field's readers depend on.
        EXPECT_EQ(m.GetFromMap("delta")->GetType(), CKtvVariant::Type::DOUBLE);
        EXPECT_EQ(DoubleField(m, "delta"), c.delta);
        EXPECT_EQ(DoubleField(m, "deltaX"), c.deltaX);
        EXPECT_EQ(DoubleField(m, "deltaZ"), c.deltaZ);
        // The event sits 150 above the bottom edge, so 200 - 150 - 1 = 49 from the top.
        EXPECT_EQ(IntField(m, "y"), 49);
    }
}

TEST_F(OsxInputTranslationTest, KeyDownSendsCharacterOnlyForReturnAndPrintables)
{
    struct Case {
        uint16_t code;
        std::u16string chars;
        int key;
        int charField;
        int typed; // 0: no 258
    };
    // Control characters and the private-use units from 0xF700 to 0xF8FF give a char of 0 and no
    // typed message. Return is the exception: what it types follows from the virtual key 13, so
    // keypad Enter types 13 as well although its own character is 3.
    const Case cases[] = {
        {36, u"\r", 13, 0, 13},              // Return: its character is a control code, still typed
        {76, u"\x3", 13, 0, 13},             // keypad Enter maps to Return too
        {126, u"\xF700", 38, 0, 0},          // up arrow: private-use character
        {0, u"a", 65, 'a', 'a'},             // letter
        {0, u"A", 65, 'A', 'A'},             // with Shift the character changes, the key does not
        {51, u"\x7F", 8, 0, 0},              // Backspace: delete character
        {53, u"\x1B", 27, 0, 0},             // Escape
        {48, u"\t", 9, 0, 0},                // Tab
        {49, u" ", 32, ' ', ' '},            // Space is printable
        {10, u"\x00A7", 192, 0xA7, 0xA7},    // section sign on the key left of 1
        {52, u"x", 0, 'x', 'x'},             // no table entry, the character still counts
        {200, u"", 0, 0, 0},                 // beyond the table, no character
        {122, u"\xF704", 112, 0, 0},         // F1
        {0, u"\xF8FF", 65, 0, 0},            // last private-use unit
        {0, u"\xF900", 65, 0xF900, 0xF900},  // first unit after it
    };
    for (const Case& c : cases) {
        m_manager.m_vecMessages.clear();
        m_spWindow->KeyDown(Key(true, c.code, c.chars));
        // The key-down is sent in each case, even with neither a virtual key nor a character; the
        // typed message follows it when there is something to type.
        const size_t expected = c.typed ? 2u : 1u;
        ASSERT_EQ(m_manager.m_vecMessages.size(), expected) << "native " << c.code;
        const CKtvVariant& down = m_manager.m_vecMessages[0];
        EXPECT_EQ(IntField(down, "message"), ZRM_KEY_DOWN);
        EXPECT_EQ(IntField(down, "key"), c.key) << "native " << c.code;
        EXPECT_EQ(IntField(down, "char"), c.charField) << "native " << c.code;
        EXPECT_EQ(IntField(down, "nativeKey"), c.code);
        if (c.typed) {
            const CKtvVariant& typed = m_manager.m_vecMessages[1];
            EXPECT_EQ(IntField(typed, "message"), ZRM_KEY_CHAR);
            // In a character message "key" holds the character and not the virtual key: for "a" it
            // is 97, while the key-down before it says 65.
            EXPECT_EQ(IntField(typed, "key"), c.typed) << "native " << c.code;
            EXPECT_EQ(IntField(typed, "nativeKey"), c.code);
        }
    }
}

TEST_F(OsxInputTranslationTest, TextInputTypesOneCharacterPerCodePoint)
{
    // A character beyond the basic plane arrives as a surrogate pair and is typed whole; a run of several code
    // points types each in turn; an unpaired surrogate types nothing.
    m_manager.m_vecMessages.clear();
    // The literal is split because a hex escape takes in as many hex digits as follow, and the
    // letter a is one. The pair D83D DE00 combines to 0x1F600, and the lone D800 before 0xE9 is
    // skipped without swallowing its neighbour.
    m_spWindow->KeyDown(Key(true, 0xFF, u"\xD83D\xDE00" u"a\xD800" u"\x00E9"));
    std::vector<std::pair<int, int>> seen; // message, char of key-downs / key of char messages
    // The character sits in "char" for a key-down and in "key" for a character message, so the
    // field is chosen by the message id.
    for (const CKtvVariant& m : m_manager.m_vecMessages)
        seen.emplace_back(IntField(m, "message"), IntField(m, IntField(m, "message") == ZRM_KEY_DOWN ? "char" : "key"));
    const std::vector<std::pair<int, int>> expected = {
        {ZRM_KEY_DOWN, 0x1F600}, {ZRM_KEY_CHAR, 0x1F600}, {ZRM_KEY_DOWN, 'a'},
        {ZRM_KEY_CHAR, 'a'},     {ZRM_KEY_DOWN, 0xE9},    {ZRM_KEY_CHAR, 0xE9}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(IntField(m_manager.m_vecMessages[2], "key"), 0) << "further code points come with no key";
}

TEST_F(OsxInputTranslationTest, KeyUpCarriesRepeatAndEveryModifier)
{
    m_spWindow->KeyUp(Key(false, 0, u"a", mf::CapsLock | mf::NumLock | mf::Option, true));
    m_spWindow->KeyDown(Key(true, 1, u"s", mf::Shift | mf::Control | mf::Command, false));
    // The release gives one message and no character, although it carries "a"; the press of "s"
    // gives a key-down and a character message.
    ASSERT_EQ(m_manager.m_vecMessages.size(), 3u);
    const CKtvVariant& up = m_manager.m_vecMessages[0];
    EXPECT_EQ(IntField(up, "message"), ZRM_KEY_UP);
    EXPECT_EQ(IntField(up, "key"), 65);
    EXPECT_TRUE(BoolField(up, "autorepeat"));
    EXPECT_TRUE(BoolField(up, "capslock"));
    EXPECT_TRUE(BoolField(up, "numlock"));
    EXPECT_TRUE(BoolField(up, "alt"));
    EXPECT_FALSE(BoolField(up, "shift"));
    EXPECT_FALSE(BoolField(up, "ctrl"));
    EXPECT_FALSE(BoolField(up, "cmd"));
    // Both messages of the press have to carry the same modifiers, so the character message is
    // checked exactly like the key-down.
    for (int i = 1; i < 3; ++i) {
        const CKtvVariant& m = m_manager.m_vecMessages[i];
        EXPECT_FALSE(BoolField(m, "autorepeat"));
        EXPECT_TRUE(BoolField(m, "shift"));
        EXPECT_TRUE(BoolField(m, "ctrl"));
        EXPECT_TRUE(BoolField(m, "cmd"));
        EXPECT_FALSE(BoolField(m, "capslock"));
        EXPECT_FALSE(BoolField(m, "numlock"));
    }
}

TEST_F(OsxInputTranslationTest, InjectedInputReachesTheManagerThroughThePump)
{
    // Both calls come before the injection, so that the window already accepts mouse moves and is
    // the key window when the events are handled.
    m_spWindow->SetAcceptsMouseMovedEvents(true);
    m_spWindow->MakeKeyAndOrderFront();
    standin::headless::InjectMouse(m_spWindow.get(), ui::EventType::MouseMoved, 30, 40);
    standin::headless::InjectKey(m_spWindow.get(), true, 36, u"\r", 0, true);
    // Injected events wait in the queue until this call, which hands them to the window in the
    // order they were injected.
    PumpEvents();
    ASSERT_EQ(m_manager.m_vecMessages.size(), 3u);
    EXPECT_EQ(IntField(m_manager.m_vecMessages[0], "message"), ZRM_MOUSE_MOVE);
    EXPECT_EQ(IntField(m_manager.m_vecMessages[0], "x"), 30);
    // Injection takes y from the top, unlike the Pointer helper, so 40 goes in and 40 comes out.
    EXPECT_EQ(IntField(m_manager.m_vecMessages[0], "y"), 40);
    EXPECT_EQ(IntField(m_manager.m_vecMessages[1], "message"), ZRM_KEY_DOWN);
    EXPECT_TRUE(BoolField(m_manager.m_vecMessages[1], "autorepeat"));
    EXPECT_EQ(IntField(m_manager.m_vecMessages[2], "message"), ZRM_KEY_CHAR);
}

TEST_F(OsxInputTranslationTest, NothingIsSentWithoutAWindowsManager)
{
    // Two separate gaps are tried: a host that has no manager, then no host at all. With a manager
    // in place the Return key alone would have produced two messages.
    m_host.m_pManager = nullptr;
    m_spWindow->KeyDown(Key(true, 36, u"\r"));
    IWindowsHost::Set(nullptr);
    m_spWindow->MouseMoved(Pointer(ui::EventType::MouseMoved, 1, 1));
    // The fixture's host is put back so that the teardown finds the state that its set-up left.
    IWindowsHost::Set(&m_host);
    EXPECT_TRUE(m_manager.m_vecMessages.empty());
}

} // namespace
} // namespace libzarn::osxtest
