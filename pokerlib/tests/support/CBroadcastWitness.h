#pragma once
// Collects the framework broadcasts that reach the root window: Collect broadcasts a sentinel after what the test
// did and answers everything that came before it, so "nothing was broadcast" is checked without waiting blindly.
// The witness drains the broadcasts still on their way when it goes, so that none reaches a later test.

#include <cstring>
#include <memory>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/window/IWindow.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace ktvpokertest {

class CBroadcastWitness {
public:
    static constexpr int SENTINEL_ID = 999001;

    CBroadcastWitness() : m_spRecorder(std::make_shared<CMessageRecorder>())
    {
        if (libzarn::IWindow* pRoot = CHeadlessFramework::RootWindow())
            pRoot->RegisterWindowMessageCallback(m_spRecorder);
    }
    // Drains first: what the test broadcast has reached the root window before the next test's witness listens.
    ~CBroadcastWitness()
    {
        if (libzarn::IWindow* pRoot = CHeadlessFramework::RootWindow()) {
            Collect();
            pRoot->UnregisterWindowMessageCallback(m_spRecorder);
        }
    }
    CBroadcastWitness(const CBroadcastWitness&) = delete;
    CBroadcastWitness& operator=(const CBroadcastWitness&) = delete;

    // Every message that arrived before the sentinel, then forgets them.
    std::vector<CMessageRecorder::SMessage> Collect()
    {
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(SENTINEL_ID, CKtvVariant());
        std::vector<CMessageRecorder::SMessage> vecAll =
            m_spRecorder->WaitUntil([](const CMessageRecorder::SMessage& m) { return m.id == SENTINEL_ID; });
        m_spRecorder->Clear();
        std::vector<CMessageRecorder::SMessage> vecBefore;
        for (const auto& message : vecAll) {
            if (message.id == SENTINEL_ID)
                break;
            vecBefore.push_back(message);
        }
        return vecBefore;
    }
    CMessageRecorder& Recorder() { return *m_spRecorder; }

private:
    std::shared_ptr<CMessageRecorder> m_spRecorder;
};

// The value of a JSON text as the server reader builds it (integers stay integers).
inline CKtvVariant Json(const char* pszText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(pszText, static_cast<int>(std::strlen(pszText)), {}, {});
    parser.ParseJson(value);
    return value;
}

} // namespace ktvpokertest
