// The drawn prize on the multiplier table's felt: which of the four perspective texts show for cash and ticket
// prizes, the colour and designed prize-count opacity after every colour change, and the texts after a rotation.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/displayobj/scene3d/CPerspectiveTextField.h"
#include "pokerlib/table/variants/zentrix/CZentrixTableBackgroundLabels.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "shared/variant/CKtvObject.h"

namespace zentrixbackgroundlabelstest {

using namespace ktvpokerlib;
using ktvpokertest::CDirectTableStage;

// Both colours carry a full alpha byte, so comparing m_uARGB with them covers alpha as well as
// red, green and blue.
constexpr uint32_t GOLD = 0xffd4af37u;
constexpr uint32_t TEAL = 0xff008080u;

// Assembles the JSON by hand. The sub text brings its own trailing comma, so leaving it out with
// bWithSub false still gives a valid list of three children.
std::string Layout(bool bWithSub)
{
    // The id is spliced between two raw literals: the first ends with the opening quote of the id
    // value and the second starts with the closing one.
    auto text = [](const char* pszId) {
        return std::string(R"({"type": "text_perspective", "id": ")") + pszId + R"(", "width": 100, "height": 20})";
    };
    return R"({"type": "group", "id": "felt", "children": [{"type": "group", "id": "3dscene_table_background_texts",
        "children": [)" + text("table_background_main_text") + "," + (bWithSub ? text("table_background_sub_text") + "," : "") +
           text("table_background_main_ticket_text") + "," + text("table_background_prizescount_text") + "]}]}";
}

class ZentrixTableBackgroundLabelsTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Returns the inner text container rather than the outer "felt" group, because the labels are
    // created on the container.
    std::shared_ptr<libzarn::IDisplayObject> Build(CDirectTableStage& stage, bool bWithSub = true)
    {
        stage.Add(Layout(bWithSub).c_str());
        return stage.Stage()->GetDisplayObjectPtr(std::string("3dscene_table_background_texts"));
    }
    // A null result stands both for an id that is not on the stage and for an object of another
    // type, so callers check it unless their layout is known to hold the field.
    static libzarn::CPerspectiveTextField* Field(CDirectTableStage& stage, const char* pszSuffix)
    {
        return dynamic_cast<libzarn::CPerspectiveTextField*>(
            stage.Stage()->GetDisplayObject(std::string("table_background_") + pszSuffix));
    }
    // "text" when shown, "-" when hidden, per field: main, sub, main ticket, prize count.
    static std::string Shown(CDirectTableStage& stage)
    {
        std::string str;
        // The order of this list fixes the order of the parts in the expected strings.
        for (const char* pszSuffix : {"main_text", "sub_text", "main_ticket_text", "prizescount_text"}) {
            libzarn::CPerspectiveTextField* pField = Field(stage, pszSuffix);
            // A visible field with an empty text adds nothing before its bar. Four such fields
            // read "||||", while four hidden ones would read "-|-|-|-|".
            str += !pField ? "<none>" : pField->GetVisible() ? std::string(pField->GetText().c_str()) : "-";
            str += "|";
        }
        return str;
    }
    // Puts the parsed values under the key "variables", the place from which the labels take the
    // designed opacity.
    static CKtvObject Definitions(const char* pszVariables)
    {
        CKtvObject definitions;
        definitions.AddParameter("variables", ktvpokertest::CScriptedTableState::Parse(pszVariables));
        return definitions;
    }

    // Members are destroyed in reverse order, so the labels go before the stage on which they were
    // created.
    CDirectTableStage m_stage{false};
    CZentrixTableBackgroundLabels m_labels;
};

// Each refused container breaks one condition: there is none at all, it has an id but is on no
// stage, or it is on the stage but has no id.
TEST_F(ZentrixTableBackgroundLabelsTest, CreateRefusesAContainerWithoutIdOrStage)
{
    m_stage.Add(R"({"type": "group", "children": [{"type": "group"}]})");
    // This group has an id and is never added to a stage, so only the stage is lacking.
    auto spLoose = std::shared_ptr<libzarn::IDisplayObject>(
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            ktvpokertest::CScriptedTableState::Parse(R"({"type": "group", "id": "loose"})")));
    auto spAnonymous = std::shared_ptr<libzarn::IDisplayObject>(
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            ktvpokertest::CScriptedTableState::Parse(R"({"type": "group"})")));
    // Being on the stage leaves the lacking id as the reason for the refusal.
    m_stage.Stage()->AddChild(spAnonymous, false);
    EXPECT_FALSE(m_labels.Create(nullptr, nullptr));
    EXPECT_FALSE(m_labels.Create(spLoose, nullptr));
    EXPECT_FALSE(m_labels.Create(spAnonymous, nullptr));
    // No Create succeeded, so there is nothing to show and Show reports false.
    EXPECT_FALSE(m_labels.Show(true));
}

TEST_F(ZentrixTableBackgroundLabelsTest, LabelsShowForCashAndTicketPrizes)
{
    // With bTicket set, the main text goes to the ticket field and the plain main field is hidden.
    // An empty text hides its field: the row with only the count "2" reads "-|-|-|2|".
    struct SCase {
        const char* pszMain;
        const char* pszSub;
        const char* pszCount;
        bool bTicket;
        const char* pszShown;
    };
    // Rows follow each other on one shown set: every row sets every field again.
    const SCase aCases[] = {
        {"€1,000", "1st €600 2nd €300 3rd €100", "3", false, "€1,000|1st €600 2nd €300 3rd €100|-|3|"},
        {"Ticket €50", "", "", true, "-|-|Ticket €50|-|"},
        {"", "1st €10 2nd €5", "", true, "-|1st €10 2nd €5|-|-|"},
        {"", "", "2", false, "-|-|-|2|"},
        {"€20", "", "", false, "€20|-|-|-|"},
    };
    auto spContainer = Build(m_stage);
    ASSERT_TRUE(m_labels.Create(spContainer, nullptr));
    // Create hides the container itself; the layout does not ask for it.
    EXPECT_FALSE(spContainer->GetVisible());
    ASSERT_TRUE(m_labels.Show(true));
    // Show returns whether it changed something, so a second Show(true) gives false.
    EXPECT_FALSE(m_labels.Show(true));
    EXPECT_TRUE(spContainer->GetVisible());
    for (const SCase& c : aCases) {
        m_labels.SetLabels(c.pszMain, c.pszSub, c.pszCount, c.bTicket);
        EXPECT_EQ(Shown(m_stage), c.pszShown) << c.pszMain << " ticket " << c.bTicket;
    }
    ASSERT_TRUE(m_labels.Show(false));
    EXPECT_FALSE(spContainer->GetVisible());
}

TEST_F(ZentrixTableBackgroundLabelsTest, PrizeCountOpacityAfterEveryColour)
{
    struct SCase {
        const char* pszVariables; // null: no definitions
        float fOpacity;            // the prize count's alpha after each colour change
    };
    // Only a number counts as a designed opacity: the string "0.5" falls back to 1 like a missing
    // key. A designed 0 is kept as 0 and not taken for "not set".
    const SCase aCases[] = {
        {nullptr, 1.0f},
        {R"({"other": 1})", 1.0f},
        {R"({"backgroundPrizeCountOpacity": "0.5"})", 1.0f},
        {R"({"backgroundPrizeCountOpacity": 0.5})", 0.5f},
        {R"({"backgroundPrizeCountOpacity": 0})", 0.0f},
    };
    for (const SCase& c : aCases) {
        // A new stage and new labels per row keep the opacity of one row from reaching the next.
        CDirectTableStage stage{false};
        CZentrixTableBackgroundLabels labels;
        // Create receives the address of this object, so it is a named local that lives as long as
        // the row's checks and not a temporary.
        CKtvObject definitions = c.pszVariables ? Definitions(c.pszVariables) : CKtvObject();
        ASSERT_TRUE(labels.Create(Build(stage), c.pszVariables ? &definitions : nullptr));
        libzarn::CPerspectiveTextField* pCount = Field(stage, "prizescount_text");
        ASSERT_TRUE(pCount);
        // Two different colours show that the opacity is set with each change and that the second
        // colour replaces the first.
        for (uint32_t uColor : {GOLD, TEAL}) {
            // Something else changed the alpha in between: the designed opacity is set again.
            pCount->SetAlpha(1.0f);
            labels.SetColor(libzarn::SColor(uColor));
            // pszVariables is null in the first row, and a std::string must not be made from a
            // null pointer.
            const std::string strCase = c.pszVariables ? c.pszVariables : "<none>";
            EXPECT_FLOAT_EQ(pCount->GetAlpha(), c.fOpacity) << strCase;
            // The font colour has to keep its full alpha byte even where the count is drawn at 0.5
            // or 0, since the opacity goes to the object's alpha and not into the colour.
            for (const char* pszSuffix : {"main_text", "sub_text", "main_ticket_text", "prizescount_text"})
                EXPECT_EQ(Field(stage, pszSuffix)->GetFontColor().m_uARGB, uColor) << strCase << " " << pszSuffix;
        }
    }
}

TEST_F(ZentrixTableBackgroundLabelsTest, AMissingSubTextLeavesTheOthers)
{
    ASSERT_TRUE(m_labels.Create(Build(m_stage, false), nullptr));
    ASSERT_TRUE(m_labels.Show(true));
    m_labels.SetColor(libzarn::SColor(GOLD));
    m_labels.SetLabels("€500", "1st €300 2nd €200", "4", false);
    EXPECT_EQ(Shown(m_stage), "€500|<none>|-|4|");
}

TEST_F(ZentrixTableBackgroundLabelsTest, RotationReappliesColourAndTexts)
{
    CKtvObject definitions = Definitions(R"({"backgroundPrizeCountOpacity": 0.25})");
    ASSERT_TRUE(m_labels.Create(Build(m_stage), &definitions));
    // Colour and texts are set once, before the rotations, so what the later stages show can only
    // come from values the labels remember.
    m_labels.SetColor(libzarn::SColor(TEAL));
    m_labels.SetLabels("Ticket €11", "1st €8 2nd €3", "2", true);
    ASSERT_TRUE(m_labels.Show(true));

    CDirectTableStage hiddenStage{false};
    auto spHiddenContainer = Build(hiddenStage);
    m_labels.Show(false);
    m_labels.OnOrientationChanged(libzarn::IDevice::eDeviceOrientation{}, hiddenStage.Stage());
    // Four bars mean four fields that are still visible and empty, just as the layout made them.
    EXPECT_EQ(Shown(hiddenStage), "||||") << "hidden labels are not filled on the new stage";

    CDirectTableStage other{false};
    auto spOther = Build(other);
    // Hidden beforehand, so that its visibility after the rotation is the work of the labels.
    spOther->SetVisible(false);
    ASSERT_TRUE(m_labels.Show(true));
    m_labels.OnOrientationChanged(libzarn::IDevice::eDeviceOrientation{}, other.Stage());
    EXPECT_TRUE(spOther->GetVisible());
    // The ticket flag is remembered along with the texts: "Ticket €11" lands in the ticket field
    // and the plain main field stays hidden.
    EXPECT_EQ(Shown(other), "-|1st €8 2nd €3|Ticket €11|2|");
    EXPECT_EQ(Field(other, "sub_text")->GetFontColor().m_uARGB, TEAL);
    EXPECT_FLOAT_EQ(Field(other, "prizescount_text")->GetAlpha(), 0.25f);
}

} // namespace zentrixbackgroundlabelstest
