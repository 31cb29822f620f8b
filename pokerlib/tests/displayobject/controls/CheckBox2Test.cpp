// The check box: clicks toggle and announce before 514, the radio behaviour, disabling, the colour table with
// parsed and raw colours, the selected language id and the row that stays horizontal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"

namespace {

using ktvpokerlib::CCheckBox2;

constexpr int kClickEnd = 514;

// Builds a box from JSON keys, drives it with pointer calls and records each selection event
// together with the number of 514 messages sent by then. That pairing lets a test prove the order
// of the two.
class CheckBox2Test : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    // The keys come without outer braces. The listener is attached only after creation, so nothing
    // raised while the box is being built reaches the vectors.
    void Build(const std::string& keys)
    {
        const std::string text = "{" + keys + "}";
        m_spBox = std::static_pointer_cast<CCheckBox2>(CCheckBox2::CreateWithInit(Json(text.c_str())));
        m_spStage->AddChild(m_spBox, false);
        m_spListener = libzarn::CEventListener::Create(CCheckBox2::EVENT_MANUAL_SELECTION_CHANGED,
                                                       [this](libzarn::IEvent* e) {
                                                           m_vecEvents.push_back(*static_cast<bool*>(e->GetUserData()));
                                                           // Sampled inside the callback, because after the
                                                           // click both the event and the message have happened
                                                           // and their order could no longer be told.
                                                           m_vecClickEndsBeforeEvent.push_back(
                                                               m_window.Payloads(kClickEnd).size());
                                                       });
        m_spBox->AddEventListener(m_spListener);
    }
    void Click()
    {
        m_spBox->OnLClick(Pointer(1, 1));
        m_spBox->OnLClickEnd(Pointer(1, 1));
    }
    uint32_t TextColor() const { return m_spBox->GetTextField()->GetColor().m_uARGB; }
    uint32_t IconColor() const { return m_spBox->GetIcon()->GetColor().m_uARGB; }

    std::shared_ptr<CCheckBox2> m_spBox;
    std::shared_ptr<libzarn::CEventListener> m_spListener;
    std::vector<bool> m_vecEvents;
    // Runs parallel to m_vecEvents: entry i belongs to event i.
    std::vector<size_t> m_vecClickEndsBeforeEvent;
};

TEST_F(CheckBox2Test, ClickTogglesAndAnnouncesBeforeTheClickMessage)
{
    Build(R"("textObj": {"color": 1193046})");
    Click();
    EXPECT_TRUE(m_spBox->GetSelectedState());
    Click();
    EXPECT_FALSE(m_spBox->GetSelectedState());
    EXPECT_EQ(m_vecEvents, (std::vector<bool>{true, false}));
    // The first event sees no message and the second sees only that of the first click. If the
    // message went out first, the counts would be 1 and 2.
    EXPECT_EQ(m_vecClickEndsBeforeEvent, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(m_window.Payloads(kClickEnd).size(), 2u);
    // The setter is silent.
    m_spBox->SetSelectedState(true);
    EXPECT_EQ(m_vecEvents.size(), 2u);
}

TEST_F(CheckBox2Test, RadioClickOnASelectedBoxKeepsIt)
{
    Build(R"("radiobutton": true)");
    m_spBox->SetSelectedState(true);
    // In radio mode a click cannot clear a selected box, and as nothing changes, no event is
    // raised either.
    Click();
    EXPECT_TRUE(m_spBox->GetSelectedState());
    EXPECT_TRUE(m_vecEvents.empty());
}

TEST_F(CheckBox2Test, DisablingDeselectsAndIgnoresInput)
{
    Build(R"("textObj": {"color": 1193046})");
    m_spBox->SetSelectedState(true);
    // Disabling drops the selection silently. The handlers then return false for the press and the
    // release, and enabling again does not bring the old selection back.
    m_spBox->SetEnabled(false);
    EXPECT_FALSE(m_spBox->GetSelectedState());
    EXPECT_FALSE(m_spBox->OnLClick(Pointer(1, 1)));
    EXPECT_FALSE(m_spBox->OnLClickEnd(Pointer(1, 1)));
    EXPECT_FALSE(m_spBox->GetSelectedState());
    m_spBox->SetEnabled(true);
    EXPECT_FALSE(m_spBox->GetSelectedState());
    EXPECT_TRUE(m_vecEvents.empty());
}

TEST_F(CheckBox2Test, StateColours)
{
    // Text colours parsed (alpha added), icon colours raw.
    Build(R"("textObj": {"color": 1, "color_over": 2, "color_down": 3, "color_disabled": 4,
                         "color_selected": 16, "color_selected_over": 17, "color_selected_down": 18,
                         "color_selected_disabled": 19},
             "iconObj": {"color": 16777215, "color_over": 34, "color_selected": 4278190115})");
    struct SStep {
        const char* what;
        bool selected, hovered, pressed, enabled;
        uint32_t text, icon;
    };
    // Where the icon lacks a colour it falls back within its group: pressed shows the normal
    // colour and not the hover one, and selected hovered or pressed shows color_selected. No row
    // expects color_selected_disabled, because disabling clears the selection.
    const SStep steps[] = {
        {"normal", false, false, false, true, 0xFF000001u, 0x00FFFFFFu},
        {"hovered", false, true, false, true, 0xFF000002u, 0x00000022u},
        {"pressed", false, true, true, true, 0xFF000003u, 0x00FFFFFFu},
        {"selected", true, false, false, true, 0xFF000010u, 0xFF000023u},
        {"selected hovered", true, true, false, true, 0xFF000011u, 0xFF000023u},
        {"selected pressed", true, true, true, true, 0xFF000012u, 0xFF000023u},
        {"disabled", false, false, false, false, 0xFF000004u, 0x00FFFFFFu},
    };
    for (const SStep& s : steps) {
        // Each row first undoes the one before. The pressed rows never release the button, so the
        // pointer leaving is what ends both the hovered and the pressed look, and without a
        // release no click toggles the box.
        m_spBox->SetEnabled(true);
        m_spBox->OnMouseLeave(Pointer(900, 900));
        m_spBox->SetSelectedState(s.selected);
        if (s.hovered)
            m_spBox->OnMouseOver(Pointer(1, 1));
        if (s.pressed)
            m_spBox->OnLClick(Pointer(1, 1));
        // Disabling comes last, after the selection has been set, as it would clear that selection
        // anyway.
        if (!s.enabled)
            m_spBox->SetEnabled(false);
        EXPECT_EQ(TextColor(), s.text) << s.what;
        EXPECT_EQ(IconColor(), s.icon) << s.what;
    }
}

TEST_F(CheckBox2Test, OnlyPlainColourShowsInEveryState)
{
    // A three-entry vector is read as red, green and blue with full alpha: 10, 20, 30 gives
    // 0xFF0A141E. With no other colour defined, every state below must fall back to it, selected
    // ones included.
    Build(R"("textObj": {"color": [10, 20, 30]})");
    for (bool selected : {false, true}) {
        m_spBox->SetSelectedState(selected);
        m_spBox->OnMouseOver(Pointer(1, 1));
        EXPECT_EQ(TextColor(), 0xFF0A141Eu);
        m_spBox->OnLClick(Pointer(1, 1));
        EXPECT_EQ(TextColor(), 0xFF0A141Eu);
        // Ends the press without a release, so the second pass starts from the selection it sets
        // itself.
        m_spBox->OnMouseLeave(Pointer(900, 900));
    }
}

TEST_F(CheckBox2Test, AuxiliaryTextColoursAndRow)
{
    // The same number, 65535, is given for two selected states to show that they are read
    // differently: the normal entry gains full alpha, the hover entry stays raw.
    Build(R"("orientation": "vertical", "aux_text_orientation": "vertical",
             "auxTextObj": {"color_selected": 65535, "color_selected_over": 65535, "color": [1, 2]},
             "textObj": {"color": 1})");
    // Asserted because the checks below make sense only if the auxiliary text was created.
    ASSERT_TRUE(m_spBox->GetAuxiliaryTextField());
    const CCheckBox2::SPartColors& aux = m_spBox->GetAuxiliaryTextColors();
    EXPECT_EQ(aux.selected[CCheckBox2::COLOR_NORMAL].m_uARGB, 0xFF00FFFFu);
    EXPECT_EQ(aux.selected[CCheckBox2::COLOR_OVER].m_uARGB, 0x0000FFFFu);
    EXPECT_EQ(aux.plain[CCheckBox2::COLOR_NORMAL].m_uARGB, 0u); // a two-entry vector is no colour
    // The "orientation" key asks for vertical, but the box itself stays a horizontal row. Only the
    // auxiliary container follows its own key, aux_text_orientation.
    EXPECT_EQ(m_spBox->GetOrientation(), libzarn::ILinearLayout::LINEAR_LAYOUT_HORIZONTAL);
    // The auxiliary container counts as one child of the box and holds two children itself. The
    // assertion guards the access to child 1 that follows.
    ASSERT_EQ(m_spBox->GetChildrenCount(), 2);
    EXPECT_EQ(m_spBox->GetChildAt(1), m_spBox->GetAuxiliaryContainer());
    EXPECT_EQ(m_spBox->GetAuxiliaryContainer()->GetChildrenCount(), 2);
    EXPECT_EQ(m_spBox->GetAuxiliaryContainer()->GetOrientation(), libzarn::ILinearLayout::LINEAR_LAYOUT_VERTICAL);
}

TEST_F(CheckBox2Test, MalformedPartsAreSkipped)
{
    // Each value has the wrong shape: a number and an array where objects belong, a vector of five
    // entries, and a word as a colour. The box is still built with its two children, and the icon
    // colour comes out as 0.
    Build(R"("auxTextObj": 5, "textObj": [1, 2], "iconObj": {"color": [1, 2, 3, 4, 5], "color_over": "red"})");
    EXPECT_FALSE(m_spBox->GetAuxiliaryTextField());
    EXPECT_EQ(m_spBox->GetChildrenCount(), 2);
    EXPECT_EQ(IconColor(), 0u);
}

TEST_F(CheckBox2Test, SelectedLanguageId)
{
    Build(R"("textObj": {"langid_text": "plain.id", "langid_text_selected": "selected.id"})");
    // The selected id must replace the plain one only while the box is selected, so the test
    // switches there and back.
    m_spBox->SetSelectedState(true);
    EXPECT_EQ(std::string(m_spBox->GetTextField()->GetTextLangId().c_str()), "selected.id");
    m_spBox->SetSelectedState(false);
    EXPECT_EQ(std::string(m_spBox->GetTextField()->GetTextLangId().c_str()), "plain.id");
}

} // namespace
