// The hand-history feeder against the sandbox through the client's own connection: "hhfeed" pushes a table of the
// game service sends the player's session (each hand a real zlib stream in Base64) reach the feeder by the root
// window's messages; while the player's setting is off they write nothing, once it is on each hand is appended to
// the day's file of its table below the documents folder, one after another, and a push naming a file outside the
// feeder folder writes nothing anywhere.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "framework/app/CBoss.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/services/handhistory/support/CHandHistoryExportFixture.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/db/DBValueReaders.h"

using namespace std::chrono_literals;

namespace handhistoryfeedsandboxtest {

namespace {

namespace fs = std::filesystem;

// Player 101: no other test logs in with it; the session is this test's own.
constexpr size_t FEED_USER_INDEX = 100;
// Noon of 2026-01-15 in UTC: that day in every time zone the player may have.
constexpr long long HAND_TIME = 1768478400;
constexpr int SETTINGS_CHANGED = 108705;

// The root window's messages handed to the service, as the poker manager offers them to its services.
class CServiceMessages : public libzarn::IWindowMessageCallback {
public:
    explicit CServiceMessages(ktvpokerlib::CKtvPokerHandHistoryExportService& service) : m_service(service) {}
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override
    {
        return m_service.OnMessage(pTarget, nId, data);
    }

private:
    ktvpokerlib::CKtvPokerHandHistoryExportService& m_service;
};

class HandHistoryFeedSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::path(KTV_SANDBOX_SCRATCH_DIR) / ("hhfeed-" + m_session.Resource());
        fs::remove_all(m_root);
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        m_spService->m_strDocuments = (m_root / "docs").string() + "/";
        CKtvVariant config;
        ktvpokerlib::dbread::ParseJsonText(R"({"handHistoryExportService": {}})", config);
        ASSERT_TRUE(m_spService->InitializeService(config));
        ASSERT_TRUE(m_spService->StartService());
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spMessages);
    }
    void TearDown() override
    {
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spMessages);
        m_spService.reset();
        fs::remove_all(m_root);
    }
    // The hand pushed from a table of the game service, once the root window has handed that push on.
    void Push(const std::string& strHand, const std::string& strWhere)
    {
        const std::string strBase64 = ktvpokertest::PushedHand(strHand);
        m_session.m_control.PushMessage(m_session.MasterJid(), TABLE_JID,
                                        R"({"tags":["hhfeed"],"payLoad":{"hh":")" + strBase64 + "\"," + strWhere + "}}");
        const auto fnThisPush = [&](const ktvpokertest::CMessageRecorder::SMessage& m) {
            const CKtvVariant* pRecord = m.id == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED
                                             ? m.payload.AsVariantPtr().get()
                                             : nullptr;
            const CKtvVariant* pData = pRecord ? ktvpokerlib::dbread::Find(*pRecord, "data") : nullptr;
            const CKtvVariant* pPayLoad = pData ? ktvpokerlib::dbread::Find(*pData, "payLoad") : nullptr;
            return pPayLoad && ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(*pPayLoad, "hh")) == strBase64.c_str();
        };
        ASSERT_FALSE(m_session.m_spRecorder->WaitUntil(fnThisPush, 20s).empty()) << "the push reached the client";
    }
    void SetStoreLocally(bool bStore)
    {
        CKtvVariant change{CKtvVariant::VariantMap{}};
        change.AddToMap("settingStoreHHLocally", bStore);
        libzarn::CBoss::GetInstance()->PostMessageRootWindow(nullptr, SETTINGS_CHANGED, change);
    }
    fs::path Feeder() const { return m_root / "docs/History/Exports/Automatic"; }
    static bool WaitUntil(const std::function<bool()>& fnDone)
    {
        for (int i = 0; i < 2000 && !fnDone(); ++i)
            std::this_thread::sleep_for(10ms);
        return fnDone();
    }

    static constexpr const char* TABLE_JID = "t15318@game.localhost/1";
    ktvpokertest::CSandboxSession m_session{FEED_USER_INDEX};
    fs::path m_root;
    std::unique_ptr<ktvpokertest::CTestExportService> m_spService = std::make_unique<ktvpokertest::CTestExportService>();
    std::shared_ptr<CServiceMessages> m_spMessages = std::make_shared<CServiceMessages>(*m_spService);
};

TEST_F(HandHistoryFeedSandboxTest, PushedHandsAreAppendedToTheirTablesFileOnlyWhileThePlayerStoresThem)
{
    const std::string strWhere = "\"timestamp\":" + std::to_string(HAND_TIME) + ",\"instance\":\"cg1531\"";
    Push("Hand #1 while the setting is off", strWhere);
    SetStoreLocally(true);
    ASSERT_TRUE(WaitUntil([&] { return m_spService->IsFeederEnabledByUser(); })) << "the player stores hands";
    EXPECT_TRUE(fs::is_empty(Feeder())) << "the hand before the setting was not stored";

    Push("Hand #2\nSeat 1: player (1000)", strWhere);
    Push("Hand #3\nSeat 1: player (1005)", strWhere);
    // Outside the feeder folder: refused.
    Push("Hand #4", R"("filename":"../escaped.txt")");
    const fs::path file = Feeder() / "HH2026-01-15 Tcg1531.txt";
    const std::string strExpected = "Hand #2\nSeat 1: player (1000)\n\n\nHand #3\nSeat 1: player (1005)\n\n\n";
    EXPECT_TRUE(WaitUntil([&] { return ktvpokertest::ReadFile(file) == strExpected; })) << ktvpokertest::ReadFile(file);
    // The feeder handles pushes in order: the refused one came before this last one, which is written.
    Push("Hand #5", R"("filename":"last.txt")");
    EXPECT_TRUE(WaitUntil([&] { return ktvpokertest::ReadFile(Feeder() / "last.txt") == "Hand #5\n\n\n"; }));
    EXPECT_FALSE(fs::exists(Feeder().parent_path() / "escaped.txt"));
    size_t nFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(m_root / "docs"))
        nFiles += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(2u, nFiles) << "the table's file and the named one, nothing else";
}

} // namespace

} // namespace handhistoryfeedsandboxtest
