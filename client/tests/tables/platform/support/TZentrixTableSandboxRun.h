#pragma once
// What the whole-client multiplier-table tests share: the client of one sandbox player run in this process with
// the operator's CDN serving the bundle, the multiplier scenario they start, the player's confirmation of the queue
// in the lobby and the table it opens, and the player's queue joins since the test began.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvclienttest {

// nUser: the index of the sandbox player (player nUser + 1 of client/tests/support/README.md).
template <size_t nUser>
class TZentrixTableSandboxRun : public ::testing::Test {
protected:
    explicit TZentrixTableSandboxRun(const std::string& strName)
        : m_run{nUser, strName}, m_strOwner{strName + "-" + std::to_string(getpid())}
    {
    }
    void SetUp() override
    {
        ASSERT_GT(m_run.State().users.size(), nUser) << "the sandbox fixture starts the players";
        m_strJid = m_run.State().users[nUser].jid;
        // The operator's CDN serves the bundle, so that the table's own pictures load through the file cache.
        m_upCdn = std::make_unique<CSandboxBundleCdn>(m_control, m_run.State(), m_strOwner, KTV_CLIENT_BUNDLE_DIR);
        m_run.SetConfigServiceBase(m_upCdn->ConfigServiceBase());
        m_run.InstallRules("tables-default");
        for (const auto& record : m_control.GameRequests({{"from", m_strJid}}))
            m_nAfter = std::max(m_nAfter, record.seq);
    }
    void TearDown() override
    {
        m_control.StopTables(m_strOwner);
        m_upCdn.reset();
    }

    // The multiplier table of the queue, once its layout stage is in a window.
    static std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> FindTable(int nSng)
    {
        return CSandboxClientViewsRun::FindModuleOf<ktvpokerlib::CKtvPokerTableBase>(
            [nSng](ktvpokerlib::CKtvPokerTableBase& table) {
                const ktvpokerlib::CKtvPokerTableBase::SHeldView view = table.GetHeldView();
                return view.params.m_nSngId == nSng && CSandboxStagePointer::NativeWindowOf(view.pLayoutStage);
            });
    }

    // Once the lobby is ready, the player confirms the queue as the lobby's multiplier buy-in popup does on Play; the
    // table it opens, or none.
    static std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> ConfirmInTheLobby(const CSandboxClientViewsRun::SClient& client,
                                                                             int nSng)
    {
        using namespace std::chrono_literals;
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        if (!CSandboxClientViewsRun::WaitUntil([&] { return spLobby->IsLoggedIn() && spLobby->IsReadyReported(); },
                                               90s) ||
            !spLobby->GetModalStage())
            return nullptr;
        CKtvVariant done;
        done.AddToMap("id", static_cast<int32_t>(nSng));
        spLobby->GetModalStage()->PostFrameworkMessage(talveklobby::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_DONE, done);
        std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable;
        CSandboxClientViewsRun::WaitUntil([&] { return (spTable = FindTable(nSng)) != nullptr; }, 60s);
        return spTable;
    }

    std::vector<ktvsandbox::SSandboxRecord> Joins()
    {
        return m_control.GameRequests(
            {{"from", m_strJid}, {"action", "joinSNGQueues"}, {"after", std::to_string(m_nAfter)}});
    }

    CSandboxClientViewsRun m_run;
    ktvsandbox::CSandboxControl m_control{m_run.State()};
    const std::string m_strOwner;
    std::string m_strJid;
    std::string m_strTable;
    long m_nAfter = 0;
    std::unique_ptr<CSandboxBundleCdn> m_upCdn;
};

} // namespace ktvclienttest
