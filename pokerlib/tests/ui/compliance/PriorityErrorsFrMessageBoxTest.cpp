// The French priority-errors box on host stages: the code table, the refusals of a stored code, the configured text
// and link, the OK button closing every box, the time-limit update closing a missing-limit box, and the layout of
// the orientation replacing the container.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/jurisdiction/support/CJurisdictionTestDatabase.h"
#include "pokerlib/ui/compliance/CPriorityErrorsFrMessageBox.h"

namespace {

using Box = ktvpokerlib::CPriorityErrorsFrMessageBox;
using ktvpokertest::CViewHarnessModule;

// Each key of errorCodeVariables is an error code as text. Code 3 has no entry, so a test that
// needs a text or link must use 1, 2, 4 or 5. The layout "boxLandscape" repeats the ids of the
// ordinary box and adds a LandscapeMark child, by which a test can tell which of the two is on the
// stage.
constexpr const char* kPriorityBoxDefinitions = R"({"defPriorityErrorsFrMsgBoxConfiguration": {"errorCodeVariables": {
    "1": {"infoTextLangId": "fr.timeLimitNotSet", "deepLinkId": "linkTimeLimit"},
    "2": {"infoTextLangId": "fr.betLimitNotSet", "deepLinkId": "linkBetLimit"},
    "4": {"infoTextLangId": "fr.lossLimitExceeded", "deepLinkId": "linkLossExceeded"},
    "5": {"infoTextLangId": "fr.lossLimitNotSet", "deepLinkId": "linkLossLimit"}}},
    "boxLandscape": {"type": "group", "id": "priorityErrorsFrMsgBox", "width": 300, "height": 100, "children": [
        {"type": "group", "id": "priorityErrorsFrMsgBoxButtonOK", "width": 40, "height": 20},
        {"type": "text", "id": "priorityErrorsFrMsgBoxInfoText", "width": 200, "height": 20},
        {"type": "group", "id": "priorityErrorsFrMsgBoxLandscapeMark", "width": 1, "height": 1}]}})";

// The tag text is spliced in directly after the height, so it must be empty or begin with a comma
// and form a complete member.
std::string PriorityBoxLayout(const std::string& strTag = "")
{
    // The ids match those in "boxLandscape", so the same lookups work before and after the
    // container is replaced.
    return R"({"type": "group", "id": "priorityErrorsFrMsgBox", "width": 300, "height": 200)" + strTag +
           R"(, "children": [{"type": "group", "id": "priorityErrorsFrMsgBoxButtonOK", "width": 40, "height": 20},
           {"type": "text", "id": "priorityErrorsFrMsgBoxInfoText", "width": 200, "height": 20}]})";
}

// The table is matched on the whole text, and 0 stands for no priority error.
TEST(PriorityErrorCodeTest, ServerTextsMapExactlyToTheirCodes)
{
    // Two texts share code 1, with and without the FR_ prefix. The rows with 0 fix the limits of
    // the match: lower case, a trailing space, an empty text, an unrelated server text and a null
    // pointer are all no match.
    const struct {
        const char* pszText;
        int32_t nCode;
    } cases[] = {{"FR_TIMELIMIT_NOT_SET", 1}, {"TIMELIMIT_NOT_SET", 1},      {"BETLIMIT_NOT_SET", 2},
                 {"PLAYER_SELF_EXCLUDED", 3}, {"LOSS_LIMIT_EXCEEDED", 4},    {"LOSSLIMIT_NOT_SET", 5},
                 {"timelimit_not_set", 0},    {"BETLIMIT_NOT_SET ", 0},      {"", 0},
                 {"TABLE_FULL", 0},           {nullptr, 0}};
    // The message names the row, since the loop would otherwise report the same source position
    // for each failure.
    for (const auto& c : cases)
        EXPECT_EQ(c.nCode, Box::GetPriorityErrorCode(c.pszText)) << (c.pszText ? c.pszText : "<null>");
}

// Holds up to two windows, each a harness with one box, over a shared fake database and one list
// of opened links. A test calls Make for a window before any other helper, because the helpers use
// that window's harness without checking it.
class PriorityErrorsFrMessageBoxTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Prepares what both windows share; the windows themselves are made on demand by Make.
    void SetUp() override
    {
        // The base comes first, before the application hooks are replaced.
        CFrameworkSuite::SetUp();
        // Links are recorded in order instead of being opened, so a test can check both which link
        // was asked for and that none was. The lambda keeps a pointer to the fixture and ignores
        // the second argument.
        CKtvPokerLibApplicationFactory::SetAppLinkOpener(
            [this](const TKtvString<char>& strLink, bool) { m_vecLinks.emplace_back(strLink.c_str()); });
        // Parsed once into a member, because Make hands its address to each box.
        m_definitions = CViewHarnessModule::Definitions(kPriorityBoxDefinitions);
    }
    // Lets go of all boxes before the first harness goes, since a box is bound to objects of its
    // harness.
    void TearDown() override
    {
        for (auto& spBox : m_aBoxes)
            spBox.reset();
        // Resetting a window that was never made does nothing, so tests with one window need no
        // special case.
        for (auto& upHarness : m_aHarness)
            upHarness.reset();
    }
    // Builds the stage, then creates the box and binds it to the container found under
    // CONTAINER_ID; the layout has to exist before the binding. The checks are EXPECT and not
    // ASSERT because ASSERT cannot be used in a function that returns a value.
    Box& Make(size_t nWindow = 0, const std::string& strLayout = PriorityBoxLayout())
    {
        m_aHarness[nWindow] = std::make_unique<CViewHarnessModule>();
        EXPECT_TRUE(m_aHarness[nWindow]->IsUp());
        EXPECT_NE(m_aHarness[nWindow]->Build(strLayout), nullptr);
        m_aBoxes[nWindow] = std::make_shared<Box>();
        EXPECT_TRUE(m_aHarness[nWindow]->Bind(m_aBoxes[nWindow], Box::CONTAINER_ID, &m_definitions));
        // The fixture keeps ownership; the reference is good until TearDown or another Make for
        // the same window.
        return *m_aBoxes[nWindow];
    }
    std::string LangId(size_t nWindow = 0) const
    {
        auto* pText = dynamic_cast<libzarn::CTextField*>(
            m_aHarness[nWindow]->Find("priorityErrorsFrMsgBoxInfoText").get());
        return pText ? pText->GetTextLangId().c_str() : "<none>";
    }
    // Looks at the display object on the stage, whereas the box's own GetVisible reports what the
    // box says; tests check both. The lookup is repeated on each call, so it also finds a
    // container that has replaced the first one.
    bool ContainerVisible(size_t nWindow = 0) const
    {
        auto spContainer = m_aHarness[nWindow]->Find(Box::CONTAINER_ID);
        return spContainer && spContainer->GetVisible();
    }
    // Posts the end of a click straight to the button, without a hit test, and pumps that window
    // only. Another window has to be pumped by the test itself.
    void ClickOK(size_t nWindow = 0)
    {
        m_aHarness[nWindow]->Post("priorityErrorsFrMsgBoxButtonOK", libzarn::ZRM_LCLICK_END);
        ASSERT_TRUE(m_aHarness[nWindow]->Pump());
    }
    // Pumps first, so messages still waiting are counted too; calling it therefore also moves the
    // window forward.
    size_t Posted(int nId, size_t nWindow = 0)
    {
        EXPECT_TRUE(m_aHarness[nWindow]->Pump());
        return m_aHarness[nWindow]->Posted(nId).size();
    }

    // Declared ahead of the harnesses and boxes, so it is destroyed after them and outlives their
    // use of it.
    ktvpokertest::CScopedJurisdictionDatabase m_database;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::vector<std::string> m_vecLinks;
    CKtvObject m_definitions;
    std::unique_ptr<CViewHarnessModule> m_aHarness[2];
    // Last in the class, so the boxes are also destroyed first if TearDown did not run, the same
    // order as there.
    std::shared_ptr<Box> m_aBoxes[2];
};

// Walks one box through a series of codes, where each step depends on the code left by the step
// before.
TEST_F(PriorityErrorsFrMessageBoxTest, StoredCodesAreRefusedAsTheRulesSay)
{
    auto& box = Make();
    // With a limit of 120 the code for a missing limit contradicts the database and is not stored,
    // which is why the following Show has nothing to show.
    m_database->SetTimeLimit(R"({"timelimit": 120, "timeleft": 60})");
    EXPECT_FALSE(box.SetCurrentErrorCode(1)) << "a limit is set";
    EXPECT_FALSE(box.Show(true)) << "no code stored";
    EXPECT_TRUE(box.SetCurrentErrorCode(2));
    EXPECT_FALSE(box.SetCurrentErrorCode(2)) << "the same code";
    // A null limit counts as missing. Code 1 is now accepted and replaces the stored 2, and after
    // that code 3 cannot push it out.
    m_database->SetTimeLimit(R"({"timelimit": null})");
    EXPECT_TRUE(box.SetCurrentErrorCode(1));
    EXPECT_FALSE(box.SetCurrentErrorCode(3)) << "a missing time limit sticks";
    EXPECT_EQ(1, box.GetCurrentErrorCode());
    // The database is asked again at Show, not only when the code is stored, so an accepted code 1
    // can still be refused later.
    m_database->SetTimeLimit(R"({"timelimit": 90})");
    EXPECT_FALSE(box.Show(true)) << "the limit was set meanwhile";
    EXPECT_FALSE(box.GetVisible());
}

TEST_F(PriorityErrorsFrMessageBoxTest, ACodeStoredWhileShownChangesTheLinkAndKeepsTheText)
{
    auto& box = Make();
    // Code 4 supplies the text on the first Show; the code stored later supplies the link.
    ASSERT_TRUE(box.SetCurrentErrorCode(4));
    ASSERT_TRUE(box.Show(true));
    EXPECT_TRUE(ContainerVisible());
    EXPECT_EQ("fr.lossLimitExceeded", LangId());
    EXPECT_EQ(1u, Posted(Box::ZRM_KTVPOKERLIB_PRIORITY_ERRORS_FR_MSG_BOX_SHOWN));
    // The new code is accepted while the box is open, but the second Show returns false and leaves
    // the text of code 4 in place.
    ASSERT_TRUE(box.SetCurrentErrorCode(5));
    EXPECT_FALSE(box.Show(true)) << "already shown";
    EXPECT_EQ("fr.lossLimitExceeded", LangId());
    ClickOK();
    // The link is chosen when OK is pressed: code 5 gives linkLossLimit, not the linkLossExceeded
    // of code 4 whose text is on display.
    EXPECT_EQ(std::vector<std::string>{"linkLossLimit"}, m_vecLinks);
    EXPECT_FALSE(box.GetVisible());
    EXPECT_FALSE(ContainerVisible());
    // Closing clears the stored code.
    EXPECT_EQ(0, box.GetCurrentErrorCode());
}

TEST_F(PriorityErrorsFrMessageBoxTest, OkInOneWindowClosesTheBoxInEveryWindow)
{
    // Two harnesses stand for two windows, each with its own message queue.
    auto& first = Make(0);
    auto& second = Make(1);
    for (Box* pBox : {&first, &second}) {
        ASSERT_TRUE(pBox->SetCurrentErrorCode(2));
        ASSERT_TRUE(pBox->Show(true));
    }
    ClickOK(0);
    // ClickOK pumped only window 0, so the second box gets the news of the closing here.
    ASSERT_TRUE(m_aHarness[1]->Pump());
    EXPECT_FALSE(first.GetVisible());
    EXPECT_FALSE(second.GetVisible());
    EXPECT_FALSE(ContainerVisible(1));
    EXPECT_EQ(std::vector<std::string>{"linkBetLimit"}, m_vecLinks) << "only the pressed box opens its link";
    EXPECT_GE(Posted(Box::ZRM_KTVPOKERLIB_PRIORITY_ERRORS_FR_MSG_BOX_HIDDEN, 1), 1u);
}

TEST_F(PriorityErrorsFrMessageBoxTest, ATimeLimitUpdateClosesAMissingLimitBoxOnlyForANonZeroLimit)
{
    auto& box = Make();
    m_database->SetTimeLimit(R"({"timelimit": null})");
    ASSERT_TRUE(box.SetCurrentErrorCode(1));
    ASSERT_TRUE(box.Show(true));
    // Four payloads that set no limit: zero, a missing member, null, and a number in place of an
    // object. The box must survive them one after another, with its code unchanged.
    for (const char* pszPayload : {R"({"timelimit": 0})", R"({"timeleft": 30})", R"({"timelimit": null})", "7"}) {
        m_aHarness[0]->Post("", ktvpokerlib::ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED,
                            CViewHarnessModule::DefinitionValue(pszPayload));
        ASSERT_TRUE(m_aHarness[0]->Pump());
        EXPECT_TRUE(box.GetVisible()) << pszPayload;
        EXPECT_EQ(1, box.GetCurrentErrorCode()) << pszPayload;
    }
    // The first non-zero limit closes the box. As no button was pressed, the list of links stays
    // empty.
    m_aHarness[0]->Post("", ktvpokerlib::ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED,
                        CViewHarnessModule::DefinitionValue(R"({"timelimit": 120})"));
    ASSERT_TRUE(m_aHarness[0]->Pump());
    EXPECT_FALSE(box.GetVisible());
    EXPECT_TRUE(m_vecLinks.empty());
}

TEST_F(PriorityErrorsFrMessageBoxTest, TheOrientationLayoutReplacesTheContainerOnFirstShow)
{
    // The prefix "box" leads to "boxLandscape" in the definitions. The tag text starts with a
    // comma, as PriorityBoxLayout needs.
    auto& box = Make(0, PriorityBoxLayout(R"(, "tag": {"viewLayoutCreateDefIdPrefix": "box"})"));
    EXPECT_EQ(nullptr, m_aHarness[0]->Find("priorityErrorsFrMsgBoxLandscapeMark")) << "nothing built before a show";
    ASSERT_TRUE(box.SetCurrentErrorCode(2));
    ASSERT_TRUE(box.Show(true));
    // The mark exists only in "boxLandscape", so finding it proves that the container was
    // replaced. The checks after it show that the new container is visible and has received its
    // text.
    EXPECT_NE(nullptr, m_aHarness[0]->Find("priorityErrorsFrMsgBoxLandscapeMark"));
    EXPECT_TRUE(ContainerVisible());
    EXPECT_EQ("fr.betLimitNotSet", LangId());
    // The button is looked up by id at this point, so the click goes to the one in the new
    // container and shows that the box listens to it.
    ClickOK();
    EXPECT_EQ(std::vector<std::string>{"linkBetLimit"}, m_vecLinks) << "the replacing layout's button";
}

} // namespace
