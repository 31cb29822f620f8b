// The table's rows of the seat and chat popups: the chat button's request makes the emote popup once on the
// layout stage and shows it, its shown and hidden notices set and clear the one-touch item, the HUD popup is made
// only with a HUD service (the application has none), and the HUD hover box is made at the first hover.

#include <gtest/gtest.h>

#include <memory>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopup.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seatpopups/CKtvPokerTableHUDStatsHoverInfoBox.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/table/emote/support/CFakeChatPopupService.h"

namespace tableseatpopupstest {

using namespace ktvpokerlib;
using Parameters = IKtvPokerTable::CPokerTableParameters;

// A table whose main and layout stage is the fixture's stage, with the test's chat service and definitions.
class CSeatPopupsTable : public CKtvPokerTableBase {
public:
    // Fills in by hand the members the tested handlers use. The chat service is held as a plain
    // pointer, so it must outlive the table. The HUD service is left null, which the second test
    // relies on.
    CSeatPopupsTable(const std::shared_ptr<libzarn::CStage>& spStage, IKtvPokerTableChatService* pChat,
                     const CKtvObject& definitions)
    {
        m_pMainStage = spStage.get();
        m_spLayoutStageLandscape = spStage;
        Parameters params;
        params.m_strInstance = "cg000011";
        m_spParameters.Reset(std::move(params));
        m_pChatService = pChat;
        m_pHudService = nullptr;
        m_objModuleDef = definitions;
    }
    ~CSeatPopupsTable() override
    {
        // The popups are destroyed first, while both stage pointers are still set. This has to
        // happen in this destructor, because the base's one runs later, when the pointers are
        // already cleared.
        DestroyUIComponents();
        m_spLayoutStageLandscape.reset();
        m_pMainStage = nullptr;
    }
    // Hands the message straight to the table's handler with the main stage as sender, so its
    // effects can be checked as soon as the call returns.
    int Post(int nId, const CKtvVariant& payload = CKtvVariant()) { return OnMessage(m_pMainStage, nId, payload); }
    // Null until the first request makes the popup, so tests assert on it before using it.
    CKtvPokerTableChatPopup* ChatPopup() const { return m_spChatPopup.get(); }
    CKtvPokerTableHUDStatsHoverInfoBox* HoverBox() const { return m_spHUDHoverInfoBox.get(); }
    bool HasHUDPopup() const { return m_spHUDStatsPopup != nullptr; }
    IKtvOneTouchCloseLayerUIItem* OneTouchItem() const { return m_oneTouchCloseLayer.GetShownItem(); }
};

class TableSeatPopupsTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    void SetUp() override
    {
        CDisplayObjectStageFixture::SetUp();
        // The table finds its popups by these ids. The tags name entries of the definitions below:
        // "cfg" for the chat popup and "hudCfg" for the HUD popup, so a key renamed in one place
        // must be renamed in the other.
        const char* pszTree = R"({"type": "framelayout", "id": "layoutRoot", "layout_size": [1000, 600], "children": [
            {"type": "framelayout", "id": "tableChatPopup", "tag": {"popupConfigDefId": "cfg"}, "children": [
                {"type": "listview", "id": "tableChatPopupListGroups"},
                {"type": "pageswitch", "id": "tableChatPopupPageSwitch"}]},
            {"type": "framelayout", "id": "tableHUDStatsPopup", "tag": {"configuraionDefId": "hudCfg"}},
            {"type": "framelayout", "id": "tableLayoutStageContainerDynamicPopups"}]})";
        m_spStage->AddChild(
            libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                Json(pszTree)),
            false);
        // Prefixes in the configuration are completed to full definition names: the group prefix
        // "g" leads to "gLandscape". The colour given for colorVpip is the one the hover test
        // reads back.
        m_definitions = CKtvObject(&Json(R"({"cfg": {"pageConfig": {"pageContainerDefPrefix": "p",
                "assetsListData": {"itemDefPrefix": "r"}}, "assetsGroupsListConfig": {"itemDefPrefix": "g",
                "childrenPatterns": {}}},
            "gLandscape": {"type": "text"}, "hudCfg": {},
            "defTableHUDElementsConfiguration": {"colorVpip": 4278255360},
            "defTableHudElementsStatHoverInfoBoxLandscape": {"type": "framelayout", "id": "hoverBox"}})").AsMap());
        m_service.AddGroup(2, "All", "", {}, {1, 2});
    }

    // Fixture members, so they outlive the table each test makes on its own stack and which points
    // to the service.
    ktvpokertest::CFakeChatPopupService m_service;
    CKtvObject m_definitions;
};

TEST_F(TableSeatPopupsTest, TheChatButtonsRequestMakesTheEmotePopupOnceAndItsNoticesDriveTheOneTouchLayer)
{
    CSeatPopupsTable table(m_spStage, &m_service, m_definitions);
    EXPECT_EQ(table.Post(ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_SHOW), 0);
    CKtvPokerTableChatPopup* pPopup = table.ChatPopup();
    ASSERT_NE(pPopup, nullptr);
    EXPECT_TRUE(pPopup->GetVisible());
    // The popup's own notice is recorded by the fixture's window and does not reach the table by
    // itself, so the test posts it to the table on the next line.
    EXPECT_EQ(m_window.Payloads(CKtvPokerTableChatPopup::ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_SHOWN).size(), 1u);
    table.Post(CKtvPokerTableChatPopup::ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_SHOWN);
    EXPECT_EQ(table.OneTouchItem(), pPopup);

    // The one-touch layer closes it; the hidden notice clears the item, and the next request shows the same popup.
    pPopup->CloseItemByOneTouchLayer();
    // The payload says the popup was closed without an emotion being chosen.
    CKtvVariant hidden;
    hidden.AddToMap("emotion", CKtvVariant(false));
    table.Post(CKtvPokerTableChatPopup::ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_HIDDEN, hidden);
    EXPECT_EQ(table.OneTouchItem(), nullptr);
    table.Post(ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_SHOW);
    // Comparing addresses proves that the second request reused the first popup instead of making
    // another.
    EXPECT_EQ(table.ChatPopup(), pPopup);
    EXPECT_TRUE(pPopup->GetVisible());
}

TEST_F(TableSeatPopupsTest, WithoutAHUDServiceTheHUDRequestMakesNothingAndTheHoverBoxStillWorks)
{
    CSeatPopupsTable table(m_spStage, &m_service, m_definitions);
    CKtvVariant request;
    request.AddToMap("idxPlayer", CKtvVariant(3));
    request.AddToMap("showNotes", CKtvVariant(true));
    // The request counts as handled, returning 0, although no popup comes of it.
    EXPECT_EQ(table.Post(ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOW, request), 0);
    EXPECT_FALSE(table.HasHUDPopup());

    CKtvVariant hover;
    hover.AddToMap("show", CKtvVariant(true));
    hover.AddToMap("clientSeatIdx", CKtvVariant(3));
    hover.AddToMap("normalizedX", CKtvVariant(0.5));
    EXPECT_EQ(table.Post(ZRM_KTVPOKERLIB_TABLE_HUD_HOVER_INFO, hover), 0);
    // The box does not depend on the HUD service: the first hover makes it. The assert stops the
    // test before the null pointer would be used.
    ASSERT_NE(table.HoverBox(), nullptr);
    EXPECT_TRUE(table.HoverBox()->GetVisible());
    // Colour 0 equals the colorVpip value in the fixture's definitions, so the box has read its
    // configuration by the time it is shown.
    EXPECT_EQ(table.HoverBox()->GetColor(0), 4278255360u);
    CKtvVariant leave;
    // Leaving needs no seat or position, just the show flag. The box is hidden but kept, which is
    // why it can still be asked for its visibility.
    leave.AddToMap("show", CKtvVariant(false));
    table.Post(ZRM_KTVPOKERLIB_TABLE_HUD_HOVER_INFO, leave);
    EXPECT_FALSE(table.HoverBox()->GetVisible());
}

} // namespace tableseatpopupstest
