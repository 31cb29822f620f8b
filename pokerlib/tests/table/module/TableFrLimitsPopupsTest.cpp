// The French limits popups a table hosts on its modal stage: a refused request whose code is a priority error
// shows the priority-errors box with the configured text (other codes keep the table's own message), the French
// item's requests open the time-limit and interdiction popups, and the one-touch layer keeps one of them open.

#include <gtest/gtest.h>

#include <string>

#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/ui/compliance/CInterdictionFrInfoPopup.h"
#include "pokerlib/ui/compliance/CPriorityErrorsFrMessageBox.h"
#include "pokerlib/ui/compliance/CTimeLimitFrInfoPopup.h"

namespace {

using ktvpokertest::CDirectTable;
using ktvpokertest::CDirectTableStage;
using ktvpokertest::CScriptedTableState;
using Box = ktvpokerlib::CPriorityErrorsFrMessageBox;
using InfoPopup = ktvpokerlib::CTimeLimitFrInfoPopup;
using Interdiction = ktvpokerlib::CInterdictionFrInfoPopup;

// The keys are numbers written as strings, while the tests refuse with names: BETLIMIT_NOT_SET is
// expected to give the text of "2" and PLAYER_SELF_EXCLUDED that of "3". Entry "3" has no
// deepLinkId, so an entry without a link is covered as well.
constexpr const char* kDefinitions = R"({"defPriorityErrorsFrMsgBoxConfiguration": {"errorCodeVariables": {
    "2": {"infoTextLangId": "fr.betLimitNotSet", "deepLinkId": "linkBetLimit"},
    "3": {"infoTextLangId": "fr.selfExcluded"}}}})";

// Each container starts hidden, so a test that finds one visible knows the table showed it. The
// child ids matter too: the tests look up the buttons and the info text by them.
constexpr const char* kLayouts[] = {
    R"({"type": "group", "id": "priorityErrorsFrMsgBox", "width": 300, "height": 100, "visible": false,
        "children": [{"type": "group", "id": "priorityErrorsFrMsgBoxButtonOK", "width": 40, "height": 20},
        {"type": "text", "id": "priorityErrorsFrMsgBoxInfoText", "width": 200, "height": 20}]})",
    R"({"type": "group", "id": "timelimitFRInfoPopup", "width": 300, "height": 100, "visible": false,
        "children": [{"type": "group", "id": "timelimitFRInfoPopupButtonClose", "width": 20, "height": 20}]})",
    R"({"type": "group", "id": "interdictionFrInfoPopup", "width": 300, "height": 100, "visible": false,
        "children": [{"type": "group", "id": "interdictionFrInfoPopupButtonClose", "width": 20, "height": 20}]})",
};

// The direct table whose modal stage is its main stage, with the French boxes' definitions.
class CFrLimitsTable : public CDirectTable {
public:
    // The base constructor has already run when m_objModuleDef is filled, so the definitions can
    // only be read by what happens after construction.
    explicit CFrLimitsTable(libzarn::CStage* pStage) : CDirectTable(pStage)
    {
        CKtvVariant definition = CScriptedTableState::Parse(kDefinitions);
        m_objModuleDef = CKtvObject(&definition.AsMap());
    }
    libzarn::IStage* GetActiveModalStageByCurrentOrientation() override { return m_pMainStage; }
};

class TableFrLimitsPopupsTest : public ::testing::Test {
protected:
    // The containers are put on the stage before the table is built on it, so they are there from
    // the table's first use of the stage.
    void SetUp() override
    {
        m_localizer.Labels({{"fr.betLimitNotSet", "Set a bet limit"}, {"fr.selfExcluded", "You are excluded"}});
        for (const char* pszLayout : kLayouts)
            m_stage.Add(pszLayout);
        m_upTable = std::make_unique<CFrLimitsTable>(m_stage.Stage());
    }
    // The table goes before the stage whose raw pointer it was given. A second call is harmless,
    // since resetting an empty pointer does nothing; the first test relies on this by calling it
    // in its loop.
    void TearDown() override { m_upTable.reset(); }

    // False means either hidden or not on the stage at all, so a negative check alone does not
    // prove that the object exists.
    bool Visible(const char* pszId) const
    {
        auto spObject = m_stage.Stage()->GetDisplayObjectPtr(pszId);
        return spObject && spObject->GetVisible();
    }
    std::string InfoText() const
    {
        auto* pText = dynamic_cast<libzarn::CTextField*>(
            m_stage.Stage()->GetDisplayObjectPtr("priorityErrorsFrMsgBoxInfoText").get());
        return pText ? pText->GetTextLangId().c_str() : "<none>";
    }
    void Refused(const char* pszPayload)
    {
        m_upTable->HandleTableEvent(CScriptedTableState::Parse(pszPayload), "joinSNGQueues", "error", "");
    }
    // A request the stage delivers, then the notices it made the popups post.
    void Request(int nId)
    {
        m_upTable->OnMessage(m_stage.Stage(), nId, CKtvVariant());
        m_stage.Deliver(*m_upTable);
    }

    // Members are destroyed in reverse order: the table first, then the stage, then the localizer.
    // Keep the table declared last.
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    CDirectTableStage m_stage;
    std::unique_ptr<CFrLimitsTable> m_upTable;
};

TEST_F(TableFrLimitsPopupsTest, ARefusedRequestWithAPriorityCodeShowsTheBoxWithItsConfiguredText)
{
    // The code must match exactly and be a string: the lower-case name shows no box, nor does the
    // number 2, although "2" is a key in the definitions.
    const struct {
        const char* pszPayload;
        bool bBox;
        const char* pszLangId;
    } cases[] = {
        {R"({"errorcode": "BETLIMIT_NOT_SET"})", true, "fr.betLimitNotSet"},
        {R"({"errorcode": "PLAYER_SELF_EXCLUDED"})", true, "fr.selfExcluded"},
        {R"({"errorcode": "betlimit_not_set"})", false, ""},
        {R"({"errorcode": "TABLE_FULL"})", false, ""},
        {R"({"errorcode": 2})", false, ""},
    };
    // The stage outlives the cases, so each one hides the box, clears the text and takes a new
    // table. Otherwise the third case, which expects "", would still read "fr.selfExcluded" from
    // the second.
    for (const auto& c : cases) {
        TearDown();
        m_stage.Stage()->GetDisplayObjectPtr(Box::CONTAINER_ID)->SetVisible(false);
        if (auto* pText = dynamic_cast<libzarn::CTextField*>(
                m_stage.Stage()->GetDisplayObjectPtr("priorityErrorsFrMsgBoxInfoText").get()))
            pText->SetTextLangId("");
        m_upTable = std::make_unique<CFrLimitsTable>(m_stage.Stage());
        Refused(c.pszPayload);
        EXPECT_EQ(c.bBox, Visible(Box::CONTAINER_ID)) << c.pszPayload;
        EXPECT_EQ(c.pszLangId, InfoText()) << c.pszPayload;
    }
}

TEST_F(TableFrLimitsPopupsTest, TheBoxsButtonHidesItAndTheNextRefusalShowsItAgain)
{
    Refused(R"({"errorcode": "BETLIMIT_NOT_SET"})");
    ASSERT_TRUE(Visible(Box::CONTAINER_ID));
    auto spOk = m_stage.Stage()->GetDisplayObjectPtr("priorityErrorsFrMsgBoxButtonOK");
    // The button itself is passed as the sender, whereas Request passes the stage. The box is
    // hidden within this call, with no delivery needed.
    m_upTable->OnMessage(spOk.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    EXPECT_FALSE(Visible(Box::CONTAINER_ID));
    // A different code from the first refusal, so the text check proves the box was filled anew
    // and not merely made visible again.
    Refused(R"({"errorcode": "PLAYER_SELF_EXCLUDED"})");
    EXPECT_TRUE(Visible(Box::CONTAINER_ID)) << "the one box shows the next refusal";
    EXPECT_EQ("fr.selfExcluded", InfoText());
}

TEST_F(TableFrLimitsPopupsTest, TheFrenchItemsRequestsOpenTheInfoPopupsOneAtATime)
{
    Request(InfoPopup::ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOW);
    EXPECT_TRUE(Visible(InfoPopup::CONTAINER_ID));
    Request(Interdiction::ZRM_KTVPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOW);
    EXPECT_TRUE(Visible(Interdiction::CONTAINER_ID));
    EXPECT_FALSE(Visible(InfoPopup::CONTAINER_ID)) << "the newly shown popup closes the other";
    auto spClose = m_stage.Stage()->GetDisplayObjectPtr("interdictionFrInfoPopupButtonClose");
    m_upTable->OnMessage(spClose.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    m_stage.Deliver(*m_upTable);
    EXPECT_FALSE(Visible(Interdiction::CONTAINER_ID));
    // This popup was closed by the other one, not by its own button, and must still open again.
    Request(InfoPopup::ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOW);
    EXPECT_TRUE(Visible(InfoPopup::CONTAINER_ID)) << "made once, shown again";
}

TEST_F(TableFrLimitsPopupsTest, WithoutTheirContainersTheRequestsShowNothing)
{
    CDirectTableStage bare(false);
    // This table still has the French definitions, so the refusal below carries a configured code
    // and only the container to show it in is lacking. Declared after the stage, the table is also
    // destroyed before it.
    CFrLimitsTable table(bare.Stage());
    table.OnMessage(bare.Stage(), InfoPopup::ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOW, CKtvVariant());
    table.OnMessage(bare.Stage(), Interdiction::ZRM_KTVPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOW, CKtvVariant());
    table.HandleTableEvent(CScriptedTableState::Parse(R"({"errorcode": "BETLIMIT_NOT_SET"})"), "joinSNGQueues",
                           "error", "");
    EXPECT_EQ(nullptr, bare.Stage()->GetDisplayObjectPtr(Box::CONTAINER_ID));
}

} // namespace
