#pragma once
// The hand-history tab inside a real history page on a harness stage, against the scripted listener: the page's
// and tab's layouts, the hands list's rows with a bottom filler, the texts the tab shows, and helpers to answer
// the list's and the details' requests and to hand the tab what it posted to its stage.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/history/CLobbyHistoryViewPageBase.h"
#include "client/lobby/history/CLobbyHistoryViewPageHandHistoryTabView.h"
#include "client/tests/lobby/history/support/CHistoryTabsTestRig.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace handhistorytest {

inline constexpr uint64_t TAB_PAST_DAY = 1700000000;

inline std::string HandHistoryTabDefinitions(bool bSeparated, int nMinRecordsForFiller)
{
    std::string strHeaders;
    const char* apszTags[] = {R"({"sortByInternalValue": 0})", R"({"sortByInternalValue": 1})",
                              R"({"sortByInternalValue": 2})", "{}"};
    for (int i = 0; i < 4; ++i)
        strHeaders += R"({"type": "group", "id": "hh157TabHeaderSortableColumn)" + std::to_string(i) +
                      R"(", "width": 40, "height": 20, "tag": )" + apszTags[i] + R"(}, {"type": "image", "id":
                      "hh157TabColumnSortOrderIndicator)" + std::to_string(i) + R"(", "width": 8, "height": 8},)";
    return R"({"hh157PageLandscape": {"type": "group", "id": "hh157Page", "width": 400, "height": 400, "children": [
        {"type": "group", "id": "hh157PageTabViewContainer", "width": 400, "height": 400}]},
      "hh157TabLandscape": {"type": "group", "id": "hh157Tab", "width": 400, "height": 400,
        "tag": {"separatedHandHistoryDetailsView": )" +
           std::string(bSeparated ? "true" : "false") + R"(}, "children": [
        {"type": "group", "id": "hh157TabFilterDay", "width": 60, "height": 20, "children": [
            {"type": "text", "id": "hh157TabFilterDayText", "width": 60, "height": 20}]},
        {"type": "group", "id": "hh157TabFilterBuyIn", "width": 60, "height": 20, "children": [
            {"type": "text", "id": "hh157TabFilterBuyInText", "width": 60, "height": 20}]},
        {"type": "group", "id": "hh157TabLayoutHandIdSearch", "width": 100, "height": 20, "children": [
            {"type": "quad", "id": "hh157TabBackgroundHandIdSearch", "width": 10, "height": 20},
            {"type": "editbox", "id": "hh157TabHandIdInput", "x": 30, "width": 70, "height": 20}]},
        {"type": "group", "id": "hh157TabFilterButtonHandIdSearch", "width": 20, "height": 20},
        {"type": "group", "id": "hh157TabFilterButtonTableTypeSelector", "width": 60, "height": 20, "children": [
            {"type": "text", "id": "hh157TabFilterTextTableTypeSelector", "width": 60, "height": 20}]},
        )" + strHeaders +
           R"(
        {"type": "listview", "id": "hh157TabHandsList", "y": 60, "width": 400, "height": 200},
        {"type": "group", "id": "hh157TabHandDetailsView", "y": 60, "width": 400, "height": 300, "children": [
            {"type": "scrolllayout", "id": "hh157TabDetailsViewList", "width": 400, "height": 300, "children": [
                {"type": "text", "id": "hh157TabDetailsViewTextDetails", "width": 400, "height": 300}]}]},
        {"type": "group", "id": "hh157TabHandItemContainer", "width": 400, "height": 30, "tag": {"childrenPatterns":
            {"timeText": "0", "cardsContainer": "1", "potText": "2", "winningsText": "3"}}, "children": [
            {"type": "text", "width": 80, "height": 30},
            {"type": "group", "width": 90, "height": 30, "children": [{"type": "image", "width": 20, "height": 30},
                {"type": "image", "width": 20, "height": 30}, {"type": "image", "width": 20, "height": 30}]},
            {"type": "text", "width": 80, "height": 30}, {"type": "text", "width": 80, "height": 30}]},
        {"type": "group", "id": "hh157TabDetailsViewButtonClose", "width": 20, "height": 20},
        {"type": "group", "id": "hh157TabDetailsViewButtonOpenReplayer", "width": 20, "height": 20},
        {"type": "group", "id": "hh157TabDetailsViewButtonCopy", "width": 20, "height": 20, "visible": false},
        {"type": "group", "id": "hh157TabDetailsButtonPrevHand", "width": 20, "height": 20},
        {"type": "group", "id": "hh157TabDetailsButtonNextHand", "width": 20, "height": 20},
        {"type": "group", "id": "hh157TabWaitingContainer", "width": 400, "height": 400, "visible": false,
         "children": [{"type": "text", "id": "hh157TabWaitingText", "width": 400, "height": 40}]},
        {"type": "group", "id": "historyViewFilterGamesPopup", "width": 200, "height": 200, "children": [
            {"type": "group", "id": "historyViewFilterGamesPopupButtonGame0", "width": 200, "height": 40},
            {"type": "group", "id": "historyViewFilterGamesPopupButtonGame1", "y": 40, "width": 200, "height": 40},
            {"type": "group", "id": "historyViewFilterGamesPopupButtonGame2", "y": 80, "width": 200, "height": 40}]}]},
      "hh157ListDataProviderConfig": {"minRecordsForEmptyItem": {"landscape": )" +
           std::to_string(nMinRecordsForFiller) + R"(, "portrait": -1}},
      "hh157ListItemLandscape": {"type": "group", "width": 400, "height": 30},
      "hh157ListItemPortrait": {"type": "group", "width": 400, "height": 30},
      "hh157ListEmptyBottomItemLandscape": {"type": "group", "width": 400, "height": 30},
      "hh157TableTypes": [{"tableType": -1, "text": "All"}, {"tableType": 0, "langId": "hh157.cash"},
                          {"tableType": 1, "text": "Tournaments"}, {"text": "no type"}]})";
}

// A hand entry of a gethands page: id, end stack, time, pot, (unused), game id, instance, cards, start stack.
inline std::string TabHand(uint64_t uId, uint64_t uGame = 7, const char* pszCards = "AhKd")
{
    return "[" + std::to_string(uId) + ",150," + std::to_string(TAB_PAST_DAY + uId) + ",40,0," + std::to_string(uGame) +
           ",\"t" + std::to_string(uId) + "\",\"" + pszCards + "\",100]";
}

inline std::string TabPage(const std::vector<uint64_t>& vecIds, const std::string& strRefs = R"({"7": "Holdem"})")
{
    std::string str = R"({"status": "ok", "hands": [)";
    for (size_t i = 0; i < vecIds.size(); ++i)
        str += (i ? "," : "") + TabHand(vecIds[i]);
    return str + "], \"refs\": " + strRefs + "}";
}

class CHandHistoryTabFixture : public ktvpokertest::CFrameworkSuite {
protected:
    using Tab = CLobbyHistoryViewPageHandHistoryTabView;

    void SetUp() override
    {
        ktvpokertest::CFrameworkSuite::SetUp();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(TAB_PAST_DAY + 3 * 86400 - 36000);
        m_localizer.Labels({{"lobby.historyView.errorOccuried", "Something went wrong"},
                            {"lobby.historyView.tapMessageToContinue", "Tap to continue"},
                            {"lobby.historyView.handIdNotFound", "No hand {0}"},
                            {"lobby.historyView.retrievingHandsData", "Loading hands"},
                            {"lobby.historyView.retrievingHandsDetailsData", "Loading the hand"},
                            {"lobby.historyView.searchingHandId", "Searching"},
                            {"jpSNGMainSelectionView.pageSelectGame.label.buyIn", "All games"},
                            {"hh157.cash", "Cash games"}});
    }
    void TearDown() override
    {
        Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // Everything made by Make gone, for a table of cases that makes it again.
    void Reset()
    {
        m_upPage.reset();
        m_upHarness.reset();
        m_upRig.reset();
    }
    // The page shown with its hand-history tab; the tab's first request is under way.
    void Make(bool bSeparated = false, const char* pszShowTableType = nullptr, int nMinRecordsForFiller = 1)
    {
        m_upRig = std::make_unique<CHistoryTabsRig>();
        for (const auto& [strKey, value] : m_mapConfig)
            m_upRig->m_spDatabase->m_mapConfig[strKey.c_str()] = value;
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(HandHistoryTabDefinitions(bSeparated, nMinRecordsForFiller));
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "group", "id": "hh157Host", "width": 400, "height": 400})"));
        m_upPage = std::make_unique<CLobbyHistoryViewPageBase>();
        CKtvVariant creation;
        creation.AddToMap("pageContainerDefPrefix", "hh157Page");
        creation.AddToMap("handHistoryContainerDefPrefix", "hh157Tab");
        creation.AddToMap("handsListDataProviderPrefix", "hh157List");
        creation.AddToMap("tableTypesSelectorTypesListDefId", "hh157TableTypes");
        m_upPage->SetCreationParams(creation);
        ASSERT_TRUE(m_upPage->Create(m_upHarness->Find("hh157Host"), &m_definitions));
        CKtvVariant show;
        if (pszShowTableType)
            show.AddToMap("tableType", std::stoi(pszShowTableType));
        m_upPage->SetShowParams(show);
        ASSERT_TRUE(m_upPage->Show(true));
        m_pTab = dynamic_cast<Tab*>(m_upPage->GetTabView(CLobbyHistoryViewPageBase::eLobbyHistoryViewTabHandHistory));
        ASSERT_NE(m_pTab, nullptr);
    }
    libzarn::IDisplayObject* Object(const std::string& strId) const { return m_upHarness->Find(strId).get(); }
    bool Visible(const std::string& strId) const { return Object(strId) && Object(strId)->GetVisible(); }
    std::string Text(const std::string& strId) const
    {
        auto* pText = dynamic_cast<libzarn::CTextField*>(Object(strId));
        return pText ? pText->GetText().c_str() : "<none>";
    }
    CScriptedListener& Listener() { return m_upRig->Listener(); }
    size_t Posts() { return Listener().m_vecPosts.size(); }
    const CKtvObject& LastBody() { return Listener().m_vecPosts.back().body; }
    // Answers the list's request with the hands and hands the tab the notice it posted.
    void AnswerList(const std::vector<uint64_t>& vecIds)
    {
        Listener().Answer(TabPage(vecIds));
        Deliver();
    }
    // Hands the tab, through the page, what it posted to its stage.
    void Deliver()
    {
        m_upHarness->Pump();
        for (const auto& posted : m_upHarness->Posted())
            if (posted.nId == 210201)
                m_upPage->OnMessage(m_upHarness->Stage(), posted.nId, posted.payload);
        m_upHarness->ClearPosted();
    }
    int Click(const std::string& strId)
    {
        return m_upPage->OnMessage(Object(strId), 514, CKtvVariant());
    }
    int SelectRow(int nPosition)
    {
        CKtvVariant selection;
        selection.AddToMap("selection", nPosition);
        return m_upPage->OnMessage(Object("hh157TabHandsList"), 4098, selection);
    }
    std::string Details(uint64_t uHandId, const std::string& strExtra = "")
    {
        return R"({"status": "ok", "hid": )" + std::to_string(uHandId) + R"(, "hh": "Hand #)" +
               std::to_string(uHandId) + R"( text")" + strExtra + "}";
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    // Client configuration added to the rig's by Make.
    std::map<std::string, CKtvVariant> m_mapConfig;
    std::unique_ptr<CHistoryTabsRig> m_upRig;
    CKtvObject m_definitions;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::unique_ptr<CLobbyHistoryViewPageBase> m_upPage;
    Tab* m_pTab = nullptr;
};

} // namespace handhistorytest
