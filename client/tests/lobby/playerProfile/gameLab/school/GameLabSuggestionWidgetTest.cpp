// The suggestion widget on a headless stage: what Create needs, the message shown by language id or fixed text and
// emptied on hiding, and the colour reaching exactly the coloured objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/lobby/playerProfile/gameLab/school/CGameLabSuggestionWidget.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "shared/variant/CKtvObject.h"

using ktvpokertest::CViewHarnessModule;

namespace {

// Drives one suggestion widget over a small stage tree and a definitions object, both written as
// JSON. SetUp builds the two afresh for each test, Make creates the widget on the hidden "box",
// and the tests then compare what the widget was told with what the stage objects under the box
// hold. The widget works on objects of the harness's stage, so the harness has to outlive it.
constexpr const char* kLayout = R"({"type": "framelayout", "id": "host", "width": 300, "height": 100, "children": [
    {"type": "framelayout", "id": "box", "visible": false, "children": [
        {"type": "text", "id": "message", "text": ""},
        {"type": "quad", "id": "frame", "width": 10, "height": 10, "color": 4278190080},
        {"type": "quad", "id": "plain", "width": 10, "height": 10, "color": 4278190080},
        {"type": "quad", "id": "arrow", "width": 10, "height": 10, "color": 4278190080}]}]})";

// The patterns are child positions in "box": 0 is the message, 1 the frame, 2 the plain quad, 3
// the arrow. Position 9 has no child, so three listed paths give two coloured objects.
// "noLandscape" has a portrait pattern alone, which makes Create fail although the entry exists.
constexpr const char* kDefinitions = R"({"suggestion": {"childrenPatterns": {
    "landscape": {"textMessage": "0", "coloredObjects": ["1", "9", "3"]}}},
    "noLandscape": {"childrenPatterns": {"portrait": {"textMessage": "0"}}}})";

class GameLabSuggestionWidgetTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        // A failed ASSERT here keeps the test body from running, so the tests use the harness
        // without checking it again.
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(kLayout));
        m_definitions = CViewHarnessModule::Definitions(kDefinitions);
    }
    void TearDown() override
    {
        // The widget goes first, while the stage objects it was created on still exist.
        m_upWidget.reset();
        m_upHarness.reset();
    }
    // Returns null when Create fails. The fixture keeps ownership, so the pointer is good until
    // the next Make or TearDown.
    CGameLabSuggestionWidget* Make()
    {
        m_upWidget = std::make_unique<CGameLabSuggestionWidget>();
        m_upWidget->SetCreateParams(CKtvVariant("suggestion"));
        return m_upWidget->Create(m_upHarness->Find("box"), &m_definitions) ? m_upWidget.get() : nullptr;
    }
    libzarn::ITextField* Message() const
    {
        // Find's result is used unchecked: the layout must keep an object with the id "message".
        return static_cast<libzarn::ITextField*>(
            m_upHarness->Find("message")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    }
    uint32_t ColorOf(const char* pszId) const { return m_upHarness->Find(pszId)->GetColor().m_uARGB; }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<CGameLabSuggestionWidget> m_upWidget;
};

TEST_F(GameLabSuggestionWidgetTest, CreateNeedsAContainerDefinitionsAndALandscapeEntry)
{
    struct SCase {
        const char* pszWhat;
        CKtvVariant param;
        bool bContainer;
        bool bDefinitions;
    };
    // Each case spoils one input and leaves the others good, so a refusal can be put down to that
    // input. A new widget per case keeps one attempt from affecting the next.
    for (const SCase& c : {SCase{"not a string", CKtvVariant(3), true, true},
                           SCase{"no such entry", CKtvVariant("missing"), true, true},
                           SCase{"no landscape patterns", CKtvVariant("noLandscape"), true, true},
                           SCase{"no container", CKtvVariant("suggestion"), false, true},
                           SCase{"no definitions", CKtvVariant("suggestion"), true, false}}) {
        CGameLabSuggestionWidget widget;
        widget.SetCreateParams(c.param);
        EXPECT_FALSE(widget.Create(c.bContainer ? m_upHarness->Find("box") : nullptr,
                                   c.bDefinitions ? &m_definitions : nullptr))
            << c.pszWhat;
    }
    CGameLabSuggestionWidget* pWidget = Make();
    ASSERT_NE(pWidget, nullptr);
    // The arguments are the ones that just succeeded; the refusal comes from the widget already
    // having a container.
    EXPECT_FALSE(pWidget->Create(m_upHarness->Find("box"), &m_definitions)) << "a second container";
}

TEST_F(GameLabSuggestionWidgetTest, TheMessageFollowsTheLanguageIdOrTheTextAndHidingEmptiesIt)
{
    CGameLabSuggestionWidget* pWidget = Make();
    ASSERT_NE(pWidget, nullptr);
    // Both are set before showing, so the check on the language id below also proves that it wins
    // over the text.
    pWidget->SetText("fixed");
    pWidget->SetTextLangId("school.hint");
    EXPECT_TRUE(pWidget->Show(true));
    EXPECT_FALSE(pWidget->Show(true)) << "already shown";
    EXPECT_TRUE(m_upHarness->Find("box")->GetVisible());
    EXPECT_EQ(Message()->GetTextLangId(), "school.hint");

    EXPECT_TRUE(pWidget->Show(false));
    EXPECT_FALSE(m_upHarness->Find("box")->GetVisible());
    // Hiding clears the field on the stage, while the widget keeps its own copy for the next Show.
    EXPECT_EQ(Message()->GetTextLangId(), "");
    EXPECT_EQ(Message()->GetText(), "");
    EXPECT_EQ(pWidget->GetTextLangId(), "school.hint") << "the stored message stays";

    // "fixed" was stored before the first Show and has survived a show and a hide.
    pWidget->SetTextLangId("");
    EXPECT_TRUE(pWidget->Show(true));
    EXPECT_EQ(Message()->GetText(), "fixed") << "an empty language id falls back to the text";
}

TEST_F(GameLabSuggestionWidgetTest, TheColourReachesTheColouredObjectsOnlyWhenItChanges)
{
    CGameLabSuggestionWidget* pWidget = Make();
    ASSERT_NE(pWidget, nullptr);
    ASSERT_TRUE(pWidget->Show(true));
    pWidget->SetColor(libzarn::SColor(0xFF00FF00u));
    EXPECT_EQ(ColorOf("frame"), 0xFF00FF00u);
    EXPECT_EQ(ColorOf("arrow"), 0xFF00FF00u);
    // The layout's 4278190080 is 0xFF000000, opaque black, so the plain quad still has its
    // starting colour.
    EXPECT_EQ(ColorOf("plain"), 0xFF000000u) << "not listed";
    ASSERT_NE(pWidget->GetCurrentSet(), nullptr);
    EXPECT_EQ(pWidget->GetCurrentSet()->vecColoredObjects.size(), 2u) << "a path that resolves nothing is skipped";

    // The frame is painted blue behind the widget's back. If SetColor wrote the same green again,
    // the blue would be lost; its survival shows that the widget compares with the colour it last
    // set, not with the object's.
    m_upHarness->Find("frame")->SetColor(libzarn::SColor(0xFF0000FFu));
    pWidget->SetColor(libzarn::SColor(0xFF00FF00u));
    EXPECT_EQ(ColorOf("frame"), 0xFF0000FFu) << "the same colour touches nothing";
    pWidget->SetColor(libzarn::SColor(0xFFFF0000u));
    EXPECT_EQ(ColorOf("frame"), 0xFFFF0000u);
}

} // namespace
