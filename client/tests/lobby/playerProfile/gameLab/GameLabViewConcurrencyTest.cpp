// The Game Lab view's data poll on a thread of its own (as the render pass runs it) while the message thread shows,
// hides, opens sections and takes level changes, and the table takes answers from a third thread: the poll only
// asks the table, which guards its own requests, so nothing races (run under TSan).

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabViewDefinitions.h"
#include "framework/animation/CJuggler.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvpokertest::CViewHarnessModule;
using namespace ktvclienttest::gamelab;

namespace {

class CPolledView : public CLobbyPlayerProfileGameLabView {
public:
    libzarn::CJuggler juggler;

protected:
    libzarn::IJuggler* GetPollingJuggler() const override { return const_cast<libzarn::CJuggler*>(&juggler); }
};

class GameLabViewConcurrencyTest : public ktvpokertest::CFrameworkSuite {
protected:
    CGameLabEnvironment m_env;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
};

TEST_F(GameLabViewConcurrencyTest, ThePollRunsWhileTheViewChanges)
{
    RegisterGameLabTypes();
    CViewHarnessModule harness;
    ASSERT_TRUE(harness.IsUp());
    ASSERT_TRUE(harness.Build(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})"));
    const std::string strSections = R"([{"type": 2, "pages": )" + PagesList(3) + R"(}, {"type": 3, "pages": )" +
                                    PagesList(2) + "}]";
    CKtvObject definitions =
        CViewHarnessModule::Definitions("{" + ViewDefinitions(strSections, R"("intervalRequestDataUpdate": 1)") + "}");
    auto upView = std::make_unique<CPolledView>();
    upView->SetCreationParams(CViewHarnessModule::DefinitionValue(R"({"pageContainerDefPrefix": "gl"})"));
    ASSERT_TRUE(upView->Create(harness.Find("host"), &definitions));
    m_env.m_table.AnswerLevel(1);
    ASSERT_TRUE(upView->Show(true));

    std::atomic<bool> bStop{false};
    std::thread render([&] {
        while (!bStop.load())
            upView->juggler.AdvanceTime(60000);
    });
    std::thread server([&] {
        for (int n = 0; n < 200 && !bStop.load(); ++n)
            m_env.m_table.AnswerLevel(1 + n % 4);
    });
    constexpr int kLevelChanged = ktvpokerlib::IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_LOYALTY_LEVEL_CHANGED;
    for (int n = 0; n < 100; ++n) {
        upView->OnMessage(nullptr, kLevelChanged, CKtvVariant(1 + n % 4));
        if (n % 10 == 5)
            upView->ShowOrSelectSpecificSectionAndPage(2 + n % 2, 0, n % 3);
        if (n % 10 == 9) {
            upView->Show(false);
            upView->Show(true);
        }
    }
    server.join();
    bStop = true;
    render.join();
    EXPECT_TRUE(upView->GetVisible());
    EXPECT_TRUE(upView->IsPolling());
    EXPECT_FALSE(m_env.m_table.TakeAsked().empty());
    upView.reset();
}

} // namespace
