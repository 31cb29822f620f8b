// The check-box frame: parts by index path, the three-state cycle and its event data, the sign rule of the
// three-state setter, the manual mode, the selected filter and the raw state colours.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"

namespace {

using ktvpokerlib::CCheckBox2Frame;

// A bare run of keys without outer braces, so a test can append its own keys after a leading comma
// and Build can wrap the whole. The children have indices 0 to 3: the quad at 0 serves as
// background, the image at 1 as icon, and the texts stay unbound unless a test adds textData.
constexpr const char* kOverlay = R"("overlay": [{"type": "quad"}, {"type": "image"}, {"type": "text"},
    {"type": "text"}], "backgroundData": {"indexPattern": "0"}, "iconData": {"indexPattern": "1"})";

class CheckBox2FrameTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    // The listener is attached after creation, so only events raised from then on are recorded.
    // Calling this again replaces the held frame, but neither clears m_vecEvents nor takes the
    // earlier frame off the stage.
    void Build(const std::string& keys)
    {
        const std::string text = "{" + keys + "}";
        m_spFrame = std::static_pointer_cast<CCheckBox2Frame>(CCheckBox2Frame::CreateWithInit(Json(text.c_str())));
        m_spStage->AddChild(m_spFrame, false);
        m_spListener = libzarn::CEventListener::Create(CCheckBox2Frame::EVENT_MANUAL_SELECTION_CHANGED,
                                                       [this](libzarn::IEvent* e) {
                                                           // The user data must point to a bool. Its value is
                                                           // copied during the callback, so no test depends on
                                                           // how long the event's data lives.
                                                           m_vecEvents.push_back(*static_cast<bool*>(e->GetUserData()));
                                                       });
        m_spFrame->AddEventListener(m_spListener);
    }
    void Click()
    {
        m_spFrame->OnLClick(Pointer(1, 1));
        m_spFrame->OnLClickEnd(Pointer(1, 1));
    }
    // Dereferences the part without a check, so it is only for parts whose index path has found an
    // object.
    uint32_t Color(CCheckBox2Frame::ePart part) const { return m_spFrame->GetPart(part)->GetColor().m_uARGB; }

    std::shared_ptr<CCheckBox2Frame> m_spFrame;
    std::shared_ptr<libzarn::CEventListener> m_spListener;
    std::vector<bool> m_vecEvents;
};

TEST_F(CheckBox2FrameTest, ThreeStateCycle)
{
    Build(std::string(kOverlay) + R"(, "enable3State": true)");
    std::vector<int> values;
    std::vector<bool> selected;
    // Starting from 0, three clicks pass through every value, and the fourth shows that the cycle
    // wraps round to 1.
    for (int i = 0; i < 4; ++i) {
        Click();
        values.push_back(m_spFrame->GetCheck3StateValue());
        selected.push_back(m_spFrame->GetSelectedState());
    }
    EXPECT_EQ(values, (std::vector<int>{1, -1, 0, 1}));
    // Only the value 1 counts as selected. Since -1 and 0 both read as false, the second and third
    // clicks announce false twice in a row: an event marks a step of the cycle, not a change of
    // the bool.
    EXPECT_EQ(selected, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(m_vecEvents, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(m_window.Payloads(514).size(), 4u);
}

TEST_F(CheckBox2FrameTest, ThreeStateValueIsTheSign)
{
    Build(std::string(kOverlay) + R"(, "enable3State": true)");
    // Only the sign is kept: 7 is stored as 1 and -3 as -1.
    m_spFrame->SetCheck3StateValue(7);
    EXPECT_EQ(m_spFrame->GetCheck3StateValue(), 1);
    EXPECT_TRUE(m_spFrame->GetSelectedState());
    m_spFrame->SetCheck3StateValue(-3);
    EXPECT_EQ(m_spFrame->GetCheck3StateValue(), -1);
    EXPECT_FALSE(m_spFrame->GetSelectedState());
    // With the third state switched off the setter is ignored, so the 1 passed next does not
    // replace the stored -1, which the getter still returns.
    m_spFrame->SetEnable3State(false);
    m_spFrame->SetCheck3StateValue(1);
    EXPECT_EQ(m_spFrame->GetCheck3StateValue(), -1);
    EXPECT_TRUE(m_vecEvents.empty());
}

TEST_F(CheckBox2FrameTest, ManualModeLeavesTheStateToTheCaller)
{
    Build(std::string(kOverlay) + R"(, "manualStateHandling": true, "enable3State": true)");
    // The click changes no value and raises no selection event, yet its 514 message still goes
    // out, which leaves the owner something to react to.
    Click();
    EXPECT_EQ(m_spFrame->GetCheck3StateValue(), 0);
    EXPECT_TRUE(m_vecEvents.empty());
    EXPECT_EQ(m_window.Payloads(514).size(), 1u);
}

TEST_F(CheckBox2FrameTest, SelectedFilterWithoutNormalFilter)
{
    // No "filter" key is given, so the unselected state has none to put back. Deselecting must
    // therefore remove the selected filter instead of leaving it in place.
    Build(std::string(kOverlay) + R"(, "filter_selected": {"filter": "blur", "filter_data": {"x": 2, "y": 2}})");
    EXPECT_FALSE(m_spFrame->GetFilter());
    Click();
    EXPECT_TRUE(m_spFrame->GetFilter());
    Click();
    EXPECT_FALSE(m_spFrame->GetFilter());
}

TEST_F(CheckBox2FrameTest, RawColoursByState)
{
    // This repeats two keys that kOverlay already holds, and the expected colours come from the
    // later entries. The numbers are used as they stand, with no alpha added: 16777215 gives
    // 0x00FFFFFF.
    Build(std::string(kOverlay) + R"(, "enable3State": true,
        "backgroundData": {"indexPattern": "0", "color": 1, "color_disabled": 4, "color_selected": 16,
                           "color_selected_down": 18, "color_undefined": 32, "color_undefined_over": 33},
        "iconData": {"indexPattern": "1", "color": 16777215})");
    EXPECT_EQ(Color(CCheckBox2Frame::PART_BACKGROUND), 1u);
    EXPECT_EQ(Color(CCheckBox2Frame::PART_ICON), 0x00FFFFFFu);
    // An unchecked frame has no pressed colour.
    m_spFrame->OnLClick(Pointer(1, 1));
    EXPECT_EQ(Color(CCheckBox2Frame::PART_BACKGROUND), 1u);
    m_spFrame->OnLClickEnd(Pointer(1, 1));
    EXPECT_EQ(Color(CCheckBox2Frame::PART_BACKGROUND), 16u);
    // A checked one shows its pressed variant while the pointer is down.
    m_spFrame->OnLClick(Pointer(1, 1));
    EXPECT_EQ(Color(CCheckBox2Frame::PART_BACKGROUND), 18u);
    m_spFrame->OnLClickEnd(Pointer(1, 1));
    // The second release moves the value from 1 to -1, which selects the "undefined" group of
    // colours.
    EXPECT_EQ(Color(CCheckBox2Frame::PART_BACKGROUND), 32u);
    m_spFrame->OnMouseOver(Pointer(1, 1));
    EXPECT_EQ(Color(CCheckBox2Frame::PART_BACKGROUND), 33u);
    // Disabling also resets the value from -1 to 0, so the plain disabled colour 4 applies
    // although the frame was in the undefined state and hovered.
    m_spFrame->SetEnabled(false);
    EXPECT_EQ(Color(CCheckBox2Frame::PART_BACKGROUND), 4u);
    EXPECT_EQ(m_spFrame->GetCheck3StateValue(), 0);
}

TEST_F(CheckBox2FrameTest, IndexPatternsThatFindNothingLeaveThePartEmpty)
{
    // The overlay has indices 0 to 2, so 9 and -1 are out of range. The pattern "2" does find a
    // child, but an image cannot serve as the text part.
    for (const char* pattern : {"9/9/9", "-1", "0//1", "", "2"}) {
        Build(std::string(R"("overlay": [{"type": "quad"}, {"type": "quad"}, {"type": "image"}],
                                 "textData": {"indexPattern": ")") + pattern + R"(", "color": 5})");
        EXPECT_FALSE(m_spFrame->GetPart(CCheckBox2Frame::PART_TEXT)) << pattern;
        // Nothing is checked after these two calls. They are here because setting a text and
        // clicking must both survive an absent text part.
        m_spFrame->SetText("x");
        Click();
    }
    // Each part is looked up on its own: the quad is refused as text while the image in the same
    // overlay still becomes the icon.
    Build(std::string(R"("overlay": [{"type": "quad"}, {"type": "image"}], "iconData": {"indexPattern": "1"},
                          "textData": {"indexPattern": "0"})"));
    EXPECT_TRUE(m_spFrame->GetPart(CCheckBox2Frame::PART_ICON));
    EXPECT_FALSE(m_spFrame->GetPart(CCheckBox2Frame::PART_TEXT));
}

TEST_F(CheckBox2FrameTest, TextLanguageIdsFollowTheState)
{
    Build(std::string(kOverlay) + R"(, "enable3State": true, "textData": {"indexPattern": "2",
        "langid_text": "a", "langid_text_selected": "b", "langid_text_undefined": "c"})");
    // Reads the id from the frame held at the time of the call. The part must exist and offer the
    // text field interface, since neither result is checked for null.
    auto id = [this] {
        CKtvVariant value;
        auto* field = static_cast<libzarn::ITextField*>(
            m_spFrame->GetPart(CCheckBox2Frame::PART_TEXT)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return std::string(field->GetTextLangId().c_str());
    };
    std::vector<std::string> ids;
    // The clicks give 1, -1 and 0, hence the selected id, the undefined id and, back at the start,
    // the plain one.
    for (int i = 0; i < 3; ++i) {
        Click();
        ids.push_back(id());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"b", "c", "a"}));
}

} // namespace
