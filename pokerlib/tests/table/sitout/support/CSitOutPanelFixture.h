#pragma once
// The leave and sit-out panel of a cash table in the view harness, without a server: the table and layout of
// SitOutTableAndLayout.h; the table's sit-in and sit-out requests read at the request sink; the slide stepped on a
// test juggler and render-frame events sent by hand.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/window/IWindow.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutListDataProvider.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutUI.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/table/sitout/support/SitOutTableAndLayout.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokertest {

// One sit-in or sit-out request as the sink saw it.
struct SSitRequest {
    std::string strAction;
    uint64_t uTableId = 0;
    int nMode = -1;
    std::string strAddress;
};

// Reads every table request; a request is "sent" unless the test refuses them.
class CSitRequestSink {
public:
    CSitRequestSink()
    {
        pokerapi::helpers::SetRequestSink(
            [this](const CKtvObject& request, const TKtvString<char>& strAddress, bool) {
                CKtvVariant action, params, tid;
                request.GetParameter("action", action);
                request.GetParameter("params", params);
                SSitRequest record;
                record.strAction = action.GetType() == CKtvVariant::Type::STRING ? action.AsString().c_str() : "";
                if (const CKtvVariant* pTid = params.GetType() == CKtvVariant::Type::MAP ? params.GetFromMap("tid") : nullptr)
                    record.uTableId = pTid->AsUInt64();
                if (const CKtvVariant* pMode =
                        params.GetType() == CKtvVariant::Type::MAP ? params.GetFromMap("sitoutmode") : nullptr)
                    record.nMode = pMode->AsInt();
                record.strAddress = strAddress.c_str();
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_bRefuse)
                    m_vecRequests.push_back(record);
                return !m_bRefuse;
            });
    }
    ~CSitRequestSink() { pokerapi::helpers::SetRequestSink({}); }
    CSitRequestSink(const CSitRequestSink&) = delete;
    CSitRequestSink& operator=(const CSitRequestSink&) = delete;

    std::vector<SSitRequest> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_vecRequests, {});
    }
    void Refuse(bool bRefuse)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bRefuse = bRefuse;
    }

private:
    std::mutex m_mutex;
    std::vector<SSitRequest> m_vecRequests;
    bool m_bRefuse = false;
};

// One table's panel on a harness stage of its own.
class CSitOutPanel {
public:
    // With bWindowJuggler the slide runs on the window's own juggler and render thread.
    CSitOutPanel(uint64_t uTableId, int32_t nCashGameId, const std::string& strPrefix = "", bool bWindowJuggler = false)
    {
        m_upHarness = std::make_unique<CViewHarnessModule>();
        m_upHarness->Stage()->SetLayoutDesignedSize(320, 240);
        m_upHarness->Build(SitOutLayout(strPrefix));
        m_upTable = std::make_unique<CSitOutTable>(m_upHarness->Stage(), uTableId, nCashGameId);
        m_spPanel = std::make_shared<ktvpokerlib::CKtvPokerTableLeaveSitOutUI>(m_upTable.get());
        m_spJuggler = std::make_shared<libzarn::CJuggler>();
        if (!bWindowJuggler)
            m_spPanel->SetJuggler(m_spJuggler);
        m_definitions = CViewHarnessModule::Definitions(SitOutDefinitions());
        m_bCreated = m_upHarness->Bind(m_spPanel, strPrefix + "tableLeaveSitOutPopup", &m_definitions);
    }
    ~CSitOutPanel()
    {
        m_upHarness->Pump();
        m_spPanel.reset();
        m_upHarness.reset();
    }
    CSitOutPanel(const CSitOutPanel&) = delete;
    CSitOutPanel& operator=(const CSitOutPanel&) = delete;

    ktvpokerlib::CKtvPokerTableLeaveSitOutUI& Panel() { return *m_spPanel; }
    ktvpokerlib::CKtvPokerTableLeaveSitOutListDataProvider& Provider() { return *m_spPanel->GetDataProvider(); }
    CViewHarnessModule& Harness() { return *m_upHarness; }
    CSitOutTable& Table() { return *m_upTable; }
    libzarn::CJuggler& Juggler() { return *m_spJuggler; }
    bool Created() const { return m_bCreated; }
    std::shared_ptr<libzarn::IDisplayObject> Find(const std::string& id) { return m_upHarness->Find(id); }
    bool Visible(const std::string& id)
    {
        auto spObject = Find(id);
        return spObject && spObject->GetVisible();
    }
    std::string Text(const std::string& id)
    {
        auto spObject = Find(id);
        auto* pText = spObject ? static_cast<libzarn::ITextField*>(
                                     spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                               : nullptr;
        return pText ? std::string(pText->GetText().c_str()) : "<none>";
    }
    float MarginTop(const std::string& id)
    {
        CKtvVariant value;
        auto spObject = Find(id);
        return spObject && spObject->GetPropertyValue("layout_marginTop", value) ? value.AsFloat() : -99.0f;
    }
    // A message from the table's stage, as the table posts its events, handed to the panel.
    void FromTable(int nId, const CKtvVariant& payload)
    {
        m_upHarness->Stage()->PostFrameworkMessage(nId, payload);
        m_upHarness->Pump();
    }
    void Frame(bool bStarts)
    {
        libzarn::IWindow* pWindow = m_upHarness->Window();
        pWindow->DispatchEventWith(bStarts ? libzarn::IWindow::EVENT_RENDER_FRAME_STARTED
                                           : libzarn::IWindow::EVENT_RENDER_FRAME_FINISHES,
                                   false, pWindow);
        m_upHarness->Pump();
    }
    // Runs the slide on: frames and juggler time until the panel no longer animates; false when it still does.
    bool Settle(long long nStepMs = 1000)
    {
        for (int i = 0; i < 16 && m_spPanel->IsAnimating(); ++i) {
            Frame(true);
            Frame(false);
            m_spJuggler->AdvanceTime(nStepMs);
            m_upHarness->Pump();
        }
        return !m_spPanel->IsAnimating();
    }
    // Pumps until the condition holds, within a generous budget; for slides on the window's render thread.
    template <typename TCondition>
    bool PumpUntil(TCondition condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline || !m_upHarness->Pump())
                return false;
            std::this_thread::yield();
        }
        return true;
    }
    bool Open()
    {
        return m_spPanel->Show(true) && Settle() && m_spPanel->GetVisible();
    }
    // Clicks a visible row as the list reports it.
    void Choose(int nRow)
    {
        CKtvVariant click;
        click.AddToMap("selection", nRow);
        m_upHarness->Post("tableLeaveSitOutPopupList", 4098, click);
        m_upHarness->Pump();
    }
    // {"seconds", "timeReceived"} counted from now.
    static CKtvVariant SitoutInfo(long long nSeconds, long long nReceivedOffset = 0)
    {
        CKtvVariant info;
        info.AddToMap("seconds", nSeconds);
        info.AddToMap("timeReceived", static_cast<unsigned long long>(ktvpokerlib::CDateTimeUtil::GetTimestamp() +
                                                                       nReceivedOffset));
        return info;
    }

private:
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::unique_ptr<CSitOutTable> m_upTable;
    std::shared_ptr<ktvpokerlib::CKtvPokerTableLeaveSitOutUI> m_spPanel;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler;
    CKtvObject m_definitions;
    bool m_bCreated = false;
};

class CSitOutPanelFixture : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_localizer.Labels({{"table.sitout.removedTimer", "Removed in {0}"},
                            {"table.sitout.header", "You are sitting out"},
                            {"table.leave.header", "You leave after this hand"},
                            {"units.days", "days"}});
    }

    CScopedDefaultLocalizer m_localizer;
    CSitRequestSink m_requests;
};

} // namespace ktvpokertest
