/*
 * Gives web view tests a stage, a scripted web engine and short helpers that forward to that
 * engine. A test asks for a view, which is parsed from JSON, put on the stage and, if wanted, laid
 * out; pumping the engine then moves browser creation and page calls forward. The engine exists
 * only between SetUp and TearDown, so the helpers must not be called outside that span.
 */
#pragma once
// Web views on a stage over the scripted web engine, with the recording application (system-browser addresses,
// cursor): views are made from definitions (JSON text) and laid out at 320 x 200.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "pokerlib/tests/displayobject/webview/support/CScriptedWebEngine.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/support/CRecordingApp.h"

namespace ktvpokertest {

class CWebViewFixture : public CDisplayObjectStageFixture {
protected:
    using Browser = CScriptedWebEngine::Browser;

    void SetUp() override
    {
        // The stage comes first because views are added to it; the engine is built anew for each
        // test, so recorded calls don't carry over.
        CDisplayObjectStageFixture::SetUp();
        m_engine.emplace();
        ASSERT_TRUE(m_engine->IsReady());
    }
    void TearDown() override
    {
        // The fixture's own view references go before the engine, whose destructor destroys the
        // service, and the stage is torn down last.
        m_vecViews.clear();
        m_engine.reset();
        CDisplayObjectStageFixture::TearDown();
    }
    std::shared_ptr<ktvpokerlib::CPokerWebView> View(const std::string& strDefinition = "{}", bool bLaidOut = true)
    {
        auto spView = std::static_pointer_cast<ktvpokerlib::CPokerWebView>(
            ktvpokerlib::CPokerWebView::CreateWithInit(Json(strDefinition.c_str())));
        m_spStage->AddChild(spView, false);
        if (bLaidOut)
            spView->Layout(0, 0, 320, 200);
        m_vecViews.push_back(spView);
        return spView;
    }
    // The view with its browser, created in one pump.
    std::shared_ptr<ktvpokerlib::CPokerWebView> LiveView(const std::string& strDefinition)
    {
        // CreateView alone is not enough: the browser exists only after the pump that follows.
        auto spView = View(strDefinition);
        spView->CreateView();
        Pump();
        EXPECT_TRUE(spView->IsViewCreated());
        return spView;
    }
    void Pump() { m_engine->Pump(); }
    Browser LastBrowser() const { return m_engine->LastBrowser(); }
    std::vector<std::string> Calls(const std::string& strOp) const { return m_engine->Calls(strOp); }
    void PageCalls(const std::string& strFrame, const std::string& strFunction, const CefV8ValueList& args)
    {
        m_engine->PageCalls(strFrame, strFunction, args);
    }
    void PageFunction(const std::string& strName, const std::string& strText, int nRequestId = 1)
    {
        m_engine->PageFunction(strName, strText, nRequestId);
    }
    void BindingsReady(const std::string& strFrame = "main") { m_engine->BindingsReady(strFrame); }
    KetraGaming::scripted::CBackend& Backend() { return m_engine->m_backend; }

    CRecordingApp m_app;
    std::optional<CScriptedWebEngine> m_engine;
    std::vector<std::shared_ptr<ktvpokerlib::CPokerWebView>> m_vecViews;
};

} // namespace ktvpokertest
