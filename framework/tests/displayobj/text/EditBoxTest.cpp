// The edit box's text model: the editing keys with their notifications, the maximum, masks, the clipboard, the
// password form, setting the text, focus and the definition keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/CDevice.h"
#include "framework/displayobj/text/CEditBox.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/tests/displayobj/support/CEditBoxFixture.h"
#include "shared/text/KtvStringUtils.h"

namespace {

using libzarn::CEditBox;
using libzarn::CEditBoxStub;
using libzarn::IEditBox;

constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27, kHome = 36, kLeft = 37, kRight = 39, kDelete = 46,
              kA = 65, kC = 67, kV = 86, kX = 88;

CKtvVariant Def(std::initializer_list<std::pair<const char*, CKtvVariant>> entries)
{
    CKtvVariant map;
    for (const auto& [key, value] : entries)
        map.AddToMap(key, value);
    return map;
}

// Fills the clipboard that the box's own copy, cut and paste use, replacing whatever was there.
void Clip(const char* text)
{
    libzarn::CDevice::GetInstance()->CopyTextToClipboard(text);
}

class EditBoxTest : public ktvtest::CEditBoxFixture {};

// One row of the editing table: a start text with cursor and selection, keys, and what must follow.
struct SEditCase {
    const char* name;
    const char* text;
    int cursor;
    // Equal start and end mean that nothing is selected.
    int selStart;
    int selEnd;
    // 0 sets no limit and a negative value refuses every typed character.
    int maxChars;
    std::vector<std::pair<int, bool>> keys; // key, shift
    const char* typed;                     // characters typed after the keys
    const char* expected;
    int expectedCursor;
    // Counts notifications, not differences in the text: Backspace at position 0 changes nothing
    // but notifies once, while a refused character does not notify.
    int expectedChanges; // "editbox.text_changed" events
};

TEST_F(EditBoxTest, TheEditingTable)
{
    // In the row with shift+left, two steps from 4 select "cd" and Q replaces them, giving "abQ"
    // with the cursor at 3; only the typing notifies. In the row at the maximum of 4, the selected
    // "bc" goes first, so Z fits.
    const std::vector<SEditCase> cases = {
        {"insert in the middle", "abcd", 2, 0, 0, 80, {}, "X", "abXcd", 3, 1},
        {"backspace at 0 notifies but keeps the text", "abc", 0, 0, 0, 80, {{kBackspace, false}}, "", "abc", 0, 1},
        {"delete at the end notifies but keeps the text", "abc", 3, 0, 0, 80, {{kDelete, false}}, "", "abc", 3, 1},
        {"backspace removes before the cursor", "abc", 2, 0, 0, 80, {{kBackspace, false}}, "", "ac", 1, 1},
        {"delete removes at the cursor", "abc", 1, 0, 0, 80, {{kDelete, false}}, "", "ac", 1, 1},
        {"backspace removes a selection", "abcdef", 4, 1, 4, 80, {{kBackspace, false}}, "", "aef", 1, 1},
        {"typing replaces a selection even at the maximum", "abcd", 3, 1, 3, 4, {}, "Z", "aZd", 2, 1},
        {"a character past the maximum is refused", "abcd", 4, 0, 0, 4, {}, "e", "abcd", 4, 0},
        {"a maximum of 0 sets no limit", "abcd", 4, 0, 0, 0, {}, "ef", "abcdef", 6, 2},
        {"a negative maximum refuses typing", "", 0, 0, 0, -1, {}, "a", "", 0, 0},
        {"shift+left selects and typing replaces", "abcd", 4, 0, 0, 80, {{kLeft, true}, {kLeft, true}}, "Q", "abQ",
         3, 1},
        {"home and end move without selecting", "abcd", 2, 0, 0, 80, {{kHome, false}}, "<", "<abcd", 1, 1},
        {"shift+home then delete", "abcd", 3, 0, 0, 80, {{kHome, true}, {kDelete, false}}, "", "d", 0, 1},
        {"right at the end stays", "ab", 2, 0, 0, 80, {{kRight, false}}, "c", "abc", 3, 1},
        {"control characters and DEL are not typed", "ab", 2, 0, 0, 80, {}, "\x01\x7f\t", "ab", 2, 0},
    };
    for (const SEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The box starts without a maximum so that the row's text goes in whole; the row's own
        // maximum follows. The cursor and markers come after the text because they are clamped to
        // its length.
        CEditBox& box = Make(Def({{"max_chars", 0}}));
        box.SetText(c.text);
        box.SetMaxChars(c.maxChars);
        box.SetCursorPos(c.cursor);
        box.SetTextMarkers(c.selStart, c.selEnd, false);
        // Only what the keys and characters cause is to be counted, not the preparation.
        m_vecEvents.clear();
        for (const auto& [key, shift] : c.keys)
            EXPECT_TRUE(Press(key, shift));
        // A typed character arrives as a key event with key code 0 and the character beside it.
        // The result is not checked, since some rows type characters that are refused.
        for (const char* p = c.typed; *p; ++p)
            box.OnKeyDown(Key(0, static_cast<unsigned char>(*p)));
        EXPECT_EQ(Text(), c.expected);
        EXPECT_EQ(box.GetCursorPos(), c.expectedCursor);
        // The event carries the new text after its name, so only the beginning is compared. The
        // window message below must report the same number of changes.
        EXPECT_EQ(static_cast<int>(std::count_if(m_vecEvents.begin(), m_vecEvents.end(),
                                                 [](const std::string& e) { return e.rfind("editbox.text_changed", 0) == 0; })),
                  c.expectedChanges);
        EXPECT_EQ(m_window.CountMessages(libzarn::ZRM_EN_CHANGE), c.expectedChanges);
        m_spBox->RemoveFromParent(false);
        // One window serves all the rows, so its messages are cleared before the next one counts
        // its own.
        m_window.ClearMessages();
    }
}

TEST_F(EditBoxTest, CharactersOutsideUnicodeOrLoneSurrogatesAreRefused)
{
    CEditBox& box = Make();
    // The range from 0xD800 to 0xDFFF is reserved for surrogates and 0x10FFFF is the last code
    // point. 127, 31 and 0 are control characters.
    for (int c : {0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0x110000, 0x11FFFF, 127, 31, 0})
        box.InputChar(static_cast<wchar_t>(c));
    EXPECT_EQ(box.GetWideText().size(), 0u);
    // A character beyond 0xFFFF takes one wide character here, so the cast needs a wchar_t of 32
    // bits. The two characters give a length of 2 and eight bytes of UTF-8.
    box.InputChar(static_cast<wchar_t>(0x1F600));
    box.InputChar(static_cast<wchar_t>(0x10FFFF));
    EXPECT_EQ(box.GetWideText().size(), 2u);
    EXPECT_EQ(Text(), "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
    EXPECT_EQ(m_vecEvents.back(), "editbox.text_changed:" + Text());
}

TEST_F(EditBoxTest, CopyCutAndPasteGoThroughTheClipboard)
{
    CEditBox& box = Make();
    box.SetText("hello world");
    box.SetTextMarkers(0, 5, false);
    EXPECT_TRUE(Press(kC, false, true));
    EXPECT_EQ(std::wstring(libzarn::CDevice::GetInstance()->GetTextFromClipboard()), L"hello");
    // The cut removes positions 5 to 11, which are " world" with its blank, and leaves the cursor
    // where the selection began.
    box.SetTextMarkers(5, 11, false);
    EXPECT_TRUE(Press(kX, false, true));
    EXPECT_EQ(Text(), "hello");
    EXPECT_EQ(std::wstring(libzarn::CDevice::GetInstance()->GetTextFromClipboard()), L" world");
    EXPECT_EQ(box.GetCursorPos(), 5);
    // A single-line box drops the line breaks from a paste, so two characters go in and the cursor
    // moves from 5 to 7.
    Clip("\r\nX\nY");
    EXPECT_TRUE(Press(kV, false, true));
    EXPECT_EQ(Text(), "helloXY");
    EXPECT_EQ(box.GetCursorPos(), 7);
    EXPECT_TRUE(Press(kA, false, true));
    EXPECT_EQ(box.GetSelectionStart(), 0);
    EXPECT_EQ(box.GetSelectionEnd(), 7);
    // Everything is still selected from the step before, so the paste replaces the whole text.
    Clip("Z");
    EXPECT_TRUE(Press(kV, false, true));
    EXPECT_EQ(Text(), "Z");
}

TEST_F(EditBoxTest, APastePastTheMaximumChangesNothingButStillNotifies)
{
    CEditBox& box = Make(Def({{"max_chars", 5}}));
    box.SetText("abc");
    // Three characters on top of three would make six. The paste is refused as a whole and not cut
    // to what fits. "de" then makes exactly five, which is allowed.
    Clip("def");
    m_vecEvents.clear();
    EXPECT_TRUE(Press(kV, false, true));
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(m_window.CountMessages(libzarn::ZRM_EN_CHANGE), 1);
    Clip("de");
    EXPECT_TRUE(Press(kV, false, true));
    EXPECT_EQ(Text(), "abcde");
}

TEST_F(EditBoxTest, AHugePasteUnderAMaskNeitherCrashesNorMatchesAtLength)
{
    // Matching a very long candidate would exhaust the stack in the standard matcher: it is refused first.
    CEditBox& box = Make(Def({{"input_mask", "[a-z]*"}, {"max_chars", 0}}));
    // About a million letters, each of which the mask would accept, so the refusal comes from the
    // length. It must hold with no maximum as well as with one of 80.
    const std::string huge(1 << 20, 'a');
    Clip(huge.c_str());
    EXPECT_TRUE(Press(kV, false, true));
    EXPECT_EQ(Text(), "");
    box.SetMaxChars(80);
    EXPECT_TRUE(Press(kV, false, true));
    EXPECT_EQ(Text(), "");
    // A short paste still goes in, which shows that the box and its mask keep working after the
    // refusals.
    Clip("abc");
    EXPECT_TRUE(Press(kV, false, true));
    EXPECT_EQ(Text(), "abc");
}

TEST_F(EditBoxTest, TheMaskIsAFullMatchOfEveryCandidate)
{
    CEditBox& box = Make(Def({{"input_mask", "[0-9]*"}}));
    // Each candidate is the whole text as it would become: "12a" fails and is dropped, then "123"
    // passes. A paste is judged in the same way, so "45x" adds nothing, not even its digits.
    // SetText is held to the mask too.
    Type(L"12a3");
    EXPECT_EQ(Text(), "123");
    Clip("45x");
    Press(kV, false, true);
    EXPECT_EQ(Text(), "123");
    Clip("45");
    Press(kV, false, true);
    EXPECT_EQ(Text(), "12345");
    box.SetText("letters");
    EXPECT_EQ(Text(), "12345");
    // The unclosed group is not a valid expression. The call reports failure and the old mask text
    // is still returned, but no mask is applied afterwards, as the accepted 'z' shows.
    EXPECT_FALSE(box.SetInputMask("([0-9]"));
    EXPECT_EQ(box.GetInputMask(), "[0-9]*");
    Type(L"z");
    EXPECT_EQ(Text(), "12345z");
    // Setting a valid mask again does not recheck the text already there: the 'z' stays, while the
    // next candidate has to match in full.
    EXPECT_TRUE(box.SetInputMask("[0-9]*"));
    Type(L"y");
    EXPECT_EQ(Text(), "12345z");
}

TEST_F(EditBoxTest, TheMaskForEditOnlyLetsSetTextThrough)
{
    CEditBox& box = Make(Def({{"input_mask", "[0-9]*"}, {"useInputMaskForEditOnly", true}}));
    // With the mask alone this text would be refused, as "letters" is in the test above.
    box.SetText("abc");
    EXPECT_EQ(Text(), "abc");
}

TEST_F(EditBoxTest, SetTextDropsLineBreaksByModeAndSendsNothing)
{
    CEditBox& single = Make();
    // A single-line box drops both characters of the break, a multi-line box only the carriage
    // return. The cursor goes to the end of what is left, here 2.
    single.SetText("a\r\nb");
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(single.GetCursorPos(), 2);
    EXPECT_TRUE(m_vecEvents.empty());
    CEditBox& multi = Make(Def({{"multiline", true}}));
    multi.SetText("a\r\nb");
    EXPECT_EQ(Text(), "a\nb");
    EXPECT_EQ(m_window.CountMessages(libzarn::ZRM_EN_CHANGE), 0);
    // 0xC3 opens a two-byte sequence and 0x28 cannot continue it. The earlier text stays as it
    // was.
    multi.SetText("\xC3\x28");
    EXPECT_EQ(Text(), "a\nb") << "text that is not UTF-8 is refused";
}

TEST_F(EditBoxTest, APasswordBoxShowsAsterisksAndRefusesCopy)
{
    CEditBox& box = Make(Def({{"input_flag", "password"}}));
    // A known text on the clipboard shows whether copy or cut wrote to it.
    Clip("keep");
    box.SetText("abc");
    // The text field gets one asterisk for each character, while the box keeps the real text.
    EXPECT_EQ(std::string(box.GetTextFieldObject()->GetText().c_str()), "***");
    box.SelectAllText();
    Press(kC, false, true);
    Press(kX, false, true);
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(std::wstring(libzarn::CDevice::GetInstance()->GetTextFromClipboard()), L"keep");
}

TEST_F(EditBoxTest, APasswordBoxFitsWhatItShows)
{
    // Wide characters and the asterisks that stand for them measure alike here: 24 pixels hold three of either.
    CEditBox& box = Make(Def({{"input_flag", "password"}, {"max_chars", 0}}), true, 24, 16);
    Type(L"abcd");
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(std::string(box.GetTextFieldObject()->GetText().c_str()), "***");
}

TEST_F(EditBoxTest, TabAndEnterNotifyInOrder)
{
    CEditBox& box = Make();
    EXPECT_TRUE(Press(kTab));
    // The Tab message goes out before the focus is lost. With Enter the order is reversed: the
    // focus goes first and the Enter message comes last.
    EXPECT_EQ(MessageIds(), (std::vector<int>{libzarn::ZRM_EN_TAB_NEXT, libzarn::ZRM_EN_KILLFOCUS}));
    EXPECT_EQ(m_vecEvents, std::vector<std::string>{"editbox.killFocus"});
    EXPECT_FALSE(box.IsEditModeActive());
    EXPECT_FALSE(Press(kTab)) << "out of edit mode keys are not handled";
    m_window.ClearMessages();
    box.SetFocusedState(true);
    EXPECT_TRUE(Press(kEnter));
    EXPECT_EQ(MessageIds(),
              (std::vector<int>{libzarn::ZRM_EN_SETFOCUS, libzarn::ZRM_EN_KILLFOCUS, libzarn::ZRM_EN_ENTER}));
    // The focus is given back before the messages are cleared, so that its own message does not
    // stand in front of the one for shift+Tab.
    box.SetFocusedState(true);
    m_window.ClearMessages();
    EXPECT_TRUE(Press(kTab, true));
    EXPECT_EQ(MessageIds().front(), libzarn::ZRM_EN_TAB_PREVIOUS);
}

TEST_F(EditBoxTest, EnterInAMultiLineBoxTypesALineFeedAndCmdEnterLeaves)
{
    CEditBox& box = Make(Def({{"multiline", true}}), true, 200, 64);
    Type(L"a");
    Press(kEnter);
    Type(L"b");
    EXPECT_EQ(Text(), "a\nb");
    EXPECT_TRUE(Press(kEnter, false, true));
    EXPECT_FALSE(box.IsEditModeActive());
    // The count of one belongs to Cmd+Enter: the plain Enter before it only typed a line feed and
    // sent no such message.
    EXPECT_EQ(m_window.CountMessages(libzarn::ZRM_EN_ENTER), 1);
    CEditBox& single = Make();
    EXPECT_TRUE(Press(kEnter, false, true));
    EXPECT_TRUE(single.IsEditModeActive()) << "Cmd+Enter in a single-line box only counts as handled";
}

TEST_F(EditBoxTest, EscAndIgnoredKeysLeaveTheBox)
{
    CKtvVariant ignored;
    ignored.AddToVector(113);
    ignored.AddToVector(300 + 2); // read as a byte: 46, Delete
    CEditBox& box = Make(Def({{"exitByEscKey", true}, {"keysIgnoreHandling", ignored}}));
    EXPECT_EQ(box.GetIgnoredKeyCodes(), (std::vector<unsigned char>{113, 46}));
    box.SetText("abc");
    // An ignored key is reported as unhandled and ends editing before it can act, so Delete
    // removes nothing.
    EXPECT_FALSE(Press(kDelete));
    EXPECT_FALSE(box.IsEditModeActive());
    EXPECT_EQ(Text(), "abc");
    box.SetFocusedState(true);
    EXPECT_TRUE(Press(kEsc));
    EXPECT_FALSE(box.IsEditModeActive());
    // Without exitByEscKey, Esc still counts as handled but the box stays in edit mode.
    CEditBox& plain = Make();
    EXPECT_TRUE(Press(kEsc));
    EXPECT_TRUE(plain.IsEditModeActive());
}

TEST_F(EditBoxTest, ATouchDeviceLeavesKeysUnhandled)
{
    // Left is handled in the editing table above; the device type alone makes the difference here.
    libzarn::CDevice::SetDeviceTypeForTesting(2);
    Make();
    EXPECT_FALSE(Press(kLeft));
}

TEST_F(EditBoxTest, ADisabledBoxRefusesRemovalAndPasteButTakesTyping)
{
    CEditBox& box = Make();
    box.SetText("abc");
    box.SetEnabled(false);
    Press(kBackspace);
    Clip("x");
    Press(kV, false, true);
    EXPECT_EQ(Text(), "abc");
    // Disabling the box does not end editing, so this character still goes in at the end.
    Type(L"d");
    EXPECT_EQ(Text(), "abcd");
}

TEST_F(EditBoxTest, MarkersAndCursorAreClampedToTheText)
{
    CEditBox& box = Make();
    box.SetText("abc");
    // The start is raised to 0 and the end lowered to 3, the length of the text.
    box.SetTextMarkers(-5, 99, false);
    EXPECT_EQ(box.GetSelectionStart(), 0);
    EXPECT_EQ(box.GetSelectionEnd(), 3);
    box.SetCursorPos(50);
    EXPECT_EQ(box.GetCursorPos(), 3);
    // Copying uses the clamped end, so markers 1 and 99 give "bc".
    box.SetTextMarkers(1, 99, false);
    Press(kC, false, true);
    EXPECT_EQ(std::wstring(libzarn::CDevice::GetInstance()->GetTextFromClipboard()), L"bc");
    // A maximum below the present length cuts the text at once. The markers and the cursor have to
    // follow, or they would point past its end.
    box.SetMaxChars(2);
    EXPECT_EQ(Text(), "ab");
    EXPECT_LE(box.GetSelectionEnd(), 2);
    EXPECT_LE(box.GetCursorPos(), 2);
}

TEST_F(EditBoxTest, DefinitionWordsAndNumbers)
{
    EXPECT_EQ(CEditBoxStub::GetInputModeFromDefinitionString(""), IEditBox::INPUT_MODE_SINGLELINE);
    // Words are matched without regard to case, and an unknown word gives the default instead of
    // an error.
    EXPECT_EQ(CEditBoxStub::GetInputModeFromDefinitionString("EMAIL"), IEditBox::INPUT_MODE_EMAIL);
    EXPECT_EQ(CEditBoxStub::GetInputFlagFromDefinitionString(""), IEditBox::INPUT_FLAG_ALL);
    EXPECT_EQ(CEditBoxStub::GetInputFlagFromDefinitionString("Caps_All"), IEditBox::INPUT_FLAG_CAPS_ALL);
    EXPECT_EQ(CEditBoxStub::GetKeyboardReturnTypeFromDefinitionString("nonsense"), IEditBox::KEYBOARD_RETURN_DEFAULT);
    EXPECT_EQ(CEditBoxStub::GetKeyboardReturnTypeFromDefinitionString("go"), IEditBox::KEYBOARD_RETURN_GO);
    // Only values above 0 and up to 1 are kept; everything else becomes 1. NaN has a row of its
    // own because it compares false with every number, so a plain range test can let it through.
    struct {
        CKtvVariant value;
        float stored;
    } heights[] = {{0.0, 1.0f}, {-1.0, 1.0f}, {1.5, 1.0f}, {0.5, 0.5f}, {std::nan(""), 1.0f}};
    for (const auto& h : heights) {
        CEditBox& box = Make(Def({{"cursorHeightRelative", h.value}}));
        EXPECT_FLOAT_EQ(box.GetCursorHeightRelative(), h.stored);
    }
    CEditBox& box = Make(Def({{"prompt_text", "Name"}}), false);
    // The pointer has to be that of the IEditBox part, which may differ from the address of the
    // box itself, hence the cast before comparing.
    EXPECT_EQ(box.QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX), static_cast<IEditBox*>(&box));
    // While the box is empty and without focus, the prompt is shown in place of the text field.
    // Any text hides it.
    EXPECT_TRUE(box.GetPromptTextFieldObject()->GetVisible());
    EXPECT_FALSE(box.GetTextFieldObject()->GetVisible());
    box.SetText("x");
    EXPECT_FALSE(box.GetPromptTextFieldObject()->GetVisible());
    EXPECT_EQ(box.GetCursorType(), libzarn::APP_CURSOR_IBEAM);
}

TEST_F(EditBoxTest, LosingTheFocusClearsTheSelectionAndCursor)
{
    CEditBox& box = Make();
    box.SetText("abcdef");
    box.SetTextMarkers(1, 4, false);
    box.SetFocusedState(false);
    // The markers only have to be equal, which means no selection; the cursor must be back at 0.
    EXPECT_EQ(box.GetSelectionStart(), box.GetSelectionEnd());
    EXPECT_EQ(box.GetCursorPos(), 0);
    // The list holds this single event, so setting the text and the markers sent none.
    EXPECT_EQ(m_vecEvents, std::vector<std::string>{"editbox.killFocus"});
}

} // namespace
