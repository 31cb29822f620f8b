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
#include "client/tests/lobby/history/support/CHandHistoryTabDefinitions.h"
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
