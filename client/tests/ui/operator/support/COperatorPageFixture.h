#pragma once
// Operator web views on a stage of the headless root window over the scripted web engine: the page's calls are
// played through the engine, and every message reaching the root window is recorded with whether it came from a
// display object (a post to the view's own window) or from none (a broadcast or a root-window post).

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/displayobject/webview/support/CScriptedWebEngine.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CWindowFramesBarrier.h"
#include "pokerlib/tests/support/CWindowMessagesBarrier.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "framework/window/IWindowMessageCallback.h"

namespace ktvpokertest {

class CSenderRecorder : public libzarn::IWindowMessageCallback {
public:
    struct SMessage {
        int nId = 0;
        CKtvVariant payload;
        libzarn::IDisplayObject* pSender = nullptr;
    };
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override
    {
        std::lock_guard lock(m_mutex);
        m_vecMessages.push_back({nId, payload, pSender});
        m_cv.notify_all();
        return -1;
    }
    // Every message so far, once the marker posted now arrived (the root window hands messages out in order).
    std::vector<SMessage> Drain(libzarn::IWindow* pWindow)
    {
        const int nMarker = ++m_nMarker;
        pWindow->PostDisplayObjectMessage(nullptr, MARKER, CKtvVariant(nMarker));
        std::unique_lock lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::seconds(60), [&] {
            for (const SMessage& m : m_vecMessages)
                if (m.nId == MARKER && m.payload.AsInt() == nMarker)
                    return true;
            return false;
        });
        std::vector<SMessage> vec;
        for (const SMessage& m : m_vecMessages)
            if (m.nId != MARKER)
                vec.push_back(m);
        return vec;
    }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_vecMessages.clear();
    }
    static constexpr int MARKER = 990417;

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<SMessage> m_vecMessages;
    int m_nMarker = 0;
};

class COperatorPageFixture : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDatabase = std::make_shared<CConfigAppDatabase>();
        m_spDatabase->m_mapValues["operatorPublicWebHost"] = CKtvVariant("www.operator.example");
        m_spDatabase->m_mapValues["operatorAuthWebHost"] = CKtvVariant("auth.operator.example");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_pWindow = CHeadlessFramework::RootWindow();
        ASSERT_NE(m_pWindow, nullptr);
        m_pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
        ASSERT_NE(m_pStage, nullptr);
        m_pStage->SetSize(1024, 768);
        // In use: a game module made on the root window claims a stage of its own, never this one.
        m_pStage->SetInUse(true);
        m_spRecorder = std::make_shared<CSenderRecorder>();
        m_pWindow->RegisterWindowMessageCallback(m_spRecorder);
        m_engine.emplace();
        ASSERT_TRUE(m_engine->IsReady());
    }
    void TearDown() override
    {
        Messages();
        m_pWindow->UnregisterWindowMessageCallback(m_spRecorder);
        if (m_pStage) {
            m_pStage->RemoveChildren(0, -1, false);
            m_pWindow->RemoveStage(m_pStage);
        }
        // The views of the stages removed above (and of the modules a test closed) die with the windows' threads'
        // last hold of their stages; they call the web view service the engine owns.
        CWindowMessagesBarrier::Wait();
        CWindowFramesBarrier::Wait();
        m_engine.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    static CKtvVariant Json(const std::string& strText)
    {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.data(), static_cast<int>(strText.size()), {}, {});
        CKtvVariant value;
        EXPECT_TRUE(parser.ParseJson(value)) << strText;
        return value;
    }
    std::vector<CSenderRecorder::SMessage> Messages() { return m_spRecorder->Drain(m_pWindow); }
    // The messages of one id so far.
    std::vector<CSenderRecorder::SMessage> MessagesOf(int nId)
    {
        std::vector<CSenderRecorder::SMessage> vec;
        for (const auto& m : Messages())
            if (m.nId == nId)
                vec.push_back(m);
        return vec;
    }
    void Pump() { m_engine->Pump(); }
    std::vector<std::string> Calls(const std::string& strOp) const { return m_engine->Calls(strOp); }
    // The page's engine.call(name, args...) in the main frame.
    void PageCall(const std::string& strName, KetraGaming::CefV8ValueList args, int nRequestId = 7)
    {
        args.insert(args.begin(), {KetraGaming::CefV8Value::CreateString(strName),
                                   KetraGaming::CefV8Value::CreateInt(nRequestId)});
        m_engine->PageCalls("main", "SendMessage", args);
    }
    static KetraGaming::CefRefPtr<KetraGaming::CefV8Value> S(const std::string& str)
    {
        return KetraGaming::CefV8Value::CreateString(str);
    }
    static KetraGaming::CefRefPtr<KetraGaming::CefV8Value> I(int n) { return KetraGaming::CefV8Value::CreateInt(n); }

    std::shared_ptr<CConfigAppDatabase> m_spDatabase;
    libzarn::IWindow* m_pWindow = nullptr;
    libzarn::CStage* m_pStage = nullptr;
    std::shared_ptr<CSenderRecorder> m_spRecorder;
    std::optional<CScriptedWebEngine> m_engine;
};

} // namespace ktvpokertest
