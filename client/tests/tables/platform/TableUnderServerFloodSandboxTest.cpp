// The whole client run in this process, headless, against the sandbox, with a cash table of the table engine open
// while the server floods the player: messages for 3,000 tables the client does not have, a lobby list of several
// megabytes and a notice of a million characters for the open table. The tables manager keeps the messages of the
// newest thousand unknown tables only, the list arrives whole, and the notice's box lays its text out to the text
// field's bound; the hero's decisions clicked after the flood reach the engine once each and the hand goes on to its
// end; the lobby's window keeps drawing the lobby and still answers a click; the client ends with 0 when asked.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <standin/headless.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/app/CTalvekApp.h"
#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/log/CClientLog.h"
#include "client/platform/CTerminationSignals.h"
#include "client/startup/CTalvekModuleFactories.h"
#include "client/tests/support/CAppRunScope.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "client/tests/support/CClientProcess.h"
#include "framework/app/CBoss.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/table/TablesManagerMessageIds.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "framework/tests/support/CFrameRequest.h"

using namespace std::chrono_literals;

// This file's helpers in a namespace of their own: other sandbox tests have helpers of the same names.
namespace tableunderfloodtest {

namespace {

namespace fs = std::filesystem;
using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;

// player10: no other test logs this player in.
constexpr size_t USER = 9;
// The cash game, which is also its table's id.
constexpr int GAME = 7960;
constexpr int FLOODED_TABLES = 3000;
// Games of the large lobby list besides the table's own: about 4.5 MB.
constexpr int LISTED_GAMES = 45000;
constexpr int FIRST_LISTED_GAME = 100000;
// The notice's text: a phrase of eight code points in eleven bytes, 125,000 times.
constexpr const char* NOTICE_PHRASE = "N\xC3\xB6tig \xE2\x82\xAC ";
constexpr const wchar_t* NOTICE_PHRASE_WIDE = L"N\u00F6tig \u20AC ";
constexpr int NOTICE_PHRASES = 125000;
// A hand message for a table the client does not have, named by the flood's number.
constexpr const char* FLOOD_MESSAGE = R"({"tags":["act"],"payLoad":{"p":["flood{n}",0,0],"d":[0,0,0]}})";

// The server's cash games list with the table's game first, then the listed games: several megabytes.
std::string LargeLobbyList()
{
    std::string strList = R"({"tags":["getcashgames","ok"],"payLoad":{"cashgames":[[)" + std::to_string(GAME) +
                          R"(,"Flooded","trad","HoldEm","NL",50,100,2000,10000,0,"",0])";
    for (int i = 0; i < LISTED_GAMES; ++i) {
        const std::string strId = std::to_string(FIRST_LISTED_GAME + i);
        strList += ",[" + strId + R"(,"Listed table )" + strId + R"( of a long lobby list","trad","HoldEm","NL",)" +
                   R"(50,100,2000,10000,0,"",0])";
    }
    return strList + "]}}";
}

// The server's notice for every table of the player, shown in a box: its body is the phrase many times over.
std::string LongNotice()
{
    std::string strText;
    for (int i = 0; i < NOTICE_PHRASES; ++i)
        strText += NOTICE_PHRASE;
    return R"({"tags":["notify"],"payLoad":{"popup":{"type":"modal","scope":["all"]},"msg":[0,0],)"
           R"("props":{"body":")" + strText + R"("}}})";
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ClickOn(libzarn::IStage* pStage, const std::string& strId)
{
    return Pointer::ClickMapped(pStage, ClientRun::ById(strId));
}

bool Shown(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(strId);
    const bool bShown = spObject && spObject->GetVisible();
    pStage->Unlock();
    return bShown;
}

// The colour at a point of a frame the window presented after this call and begun after it: three presents later,
// as the shown frame may lag the layer's presents and one frame may be in flight at the call.
std::optional<std::array<int, 3>> FreshPixel(libzarn::ZarneloWindow* pNative, int x, int y)
{
    for (int i = 0; pNative && i < 3; ++i) {
        const auto last = standin::headless::LastPresentedFrame(pNative);
        // An unchanged window presents nothing: each wait asks for the frame it waits for.
        ktvtest::CFrameRequest::Ask(pNative);
        if (!standin::headless::WaitForPresent(pNative, last ? last->serial : 0, 10000))
            return std::nullopt;
    }
    const auto frame = pNative ? standin::headless::LastPresentedFrame(pNative) : std::nullopt;
    if (!frame)
        return std::nullopt;
    const auto bgra = frame->Pixel(x, y);
    return std::array<int, 3>{bgra[2], bgra[1], bgra[0]};
}

// The message box of a stage, its text and its first button, found as the box binds them; under the stage's lock.
struct SBox {
    std::shared_ptr<libzarn::IDisplayObject> spBox;
    std::shared_ptr<libzarn::IDisplayObject> spText;
    std::shared_ptr<libzarn::IDisplayObject> spButton;
};

SBox BoxOn(libzarn::IStage* pStage)
{
    SBox box;
    box.spBox = pStage->GetDisplayObjectPtr(std::string(talveklobby::APP_FULL_SCREEN_MSG_BOX));
    const CKtvVariant* pPatterns = box.spBox ? box.spBox->GetTag().GetFromMap("childrenPatterns") : nullptr;
    const CKtvVariant* pText = pPatterns ? pPatterns->GetFromMap("text") : nullptr;
    const CKtvVariant* pButtons = pPatterns ? pPatterns->GetFromMap("buttons") : nullptr;
    const CKtvVariant* pFirst = pButtons && pButtons->GetType() == CKtvVariant::Type::VECTOR && pButtons->GetSize() > 0
                                    ? pButtons->VectorAt(0)
                                    : nullptr;
    if (pText && pText->GetType() == CKtvVariant::Type::STRING)
        box.spText = libzarn::CDisplayObject::GetChildByIndexPattern(box.spBox.get(), pText->AsString());
    if (pFirst && pFirst->GetType() == CKtvVariant::Type::STRING)
        box.spButton = libzarn::CDisplayObject::GetChildByIndexPattern(box.spBox.get(), pFirst->AsString());
    return box;
}

bool BoxShown(libzarn::IStage* pStage)
{
    pStage->Lock();
    const SBox box = BoxOn(pStage);
    const bool bShown = box.spBox && box.spBox->GetVisible();
    pStage->Unlock();
    return bShown;
}

// What the box's text field lays out and draws.
std::wstring DrawnBoxText(libzarn::IStage* pStage)
{
    pStage->Lock();
    const SBox box = BoxOn(pStage);
    auto* pField = dynamic_cast<libzarn::CTextField*>(box.spText.get());
    std::wstring strDrawn = pField ? std::wstring(pField->GetDrawnText().c_str(), pField->GetDrawnText().size())
                                   : std::wstring();
    pStage->Unlock();
    return strDrawn;
}

// The newest instances the tables manager keeps missed messages for, counted from the flood's last one back to the
// first it no longer keeps; and how many of the flood's instances it keeps in all.
struct SKept {
    int nNewest = 0;
    int nAll = 0;
};

SKept KeptFloodTables(ktvpokerlib::CKtvPokerTablesManager& tables)
{
    SKept kept;
    bool bRun = true;
    for (int n = FLOODED_TABLES - 1; n >= 0; --n) {
        const TKtvString<char> strInstance(("flood" + std::to_string(n)).c_str());
        const bool bKept = tables.GetMissedTableMessagesCount(strInstance) == 1;
        bRun = bRun && bKept;
        kept.nNewest += bRun ? 1 : 0;
        kept.nAll += bKept ? 1 : 0;
    }
    return kept;
}

// The engine's scenario once it waits for the hero at a turn after the one given (aid 0: any); the last state read
// when the time ran out.
ktvsandbox::SSandboxTableState HeroTurnAfter(ktvsandbox::CSandboxControl& control, const std::string& strId, long nAid)
{
    const auto tpEnd = std::chrono::steady_clock::now() + 90s;
    for (;;) {
        ktvsandbox::SSandboxTableState state = control.TableState(strId, "hero", 10s);
        if ((state.waiting == "hero" && state.aid != nAid) || state.phase == "ended" ||
            std::chrono::steady_clock::now() >= tpEnd)
            return state;
        std::this_thread::sleep_for(10ms);
    }
}

// The player's hand requests of one verb since the test began that name the turn's action id.
size_t RequestsForTurn(ktvsandbox::CSandboxControl& control, const std::string& strJid, long nAfter,
                       const char* pszVerb, long nAid)
{
    size_t n = 0;
    const std::string strAid = "\"aid\":" + std::to_string(nAid);
    for (const auto& record :
         control.GameRequests({{"from", strJid}, {"action", pszVerb}, {"after", std::to_string(nAfter)}})) {
        const size_t at = record.body.find(strAid);
        n += at != std::string::npos && at + strAid.size() < record.body.size() &&
                     (record.body[at + strAid.size()] == ',' || record.body[at + strAid.size()] == '}')
                 ? 1
                 : 0;
    }
    return n;
}

// What the test reaches of the running client, taken on the main thread once the lobby has its stages.
struct SClient {
    std::shared_ptr<CTalvekLobby> spLobby;
    libzarn::IStage* pLobbyStage = nullptr;
    libzarn::ZarneloWindow* pLobbyWindow = nullptr;
};

class TableUnderServerFlood : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(m_state.users.size(), USER) << "the sandbox fixture starts twenty players";
        m_user = m_state.users[USER];
        // One owner across runs: a run ended by its time-out leaves its table and rules behind, which the next
        // run (the retry) clears before it starts the same table again.
        m_strOwner = "table-flood";
        m_control.StopTables(m_strOwner);
        m_control.RemoveGameRules(m_strOwner);
        // The client's folders below the build folder.
        m_root = fs::path(KTV_CLIENT_TEST_SCRATCH_DIR) / ("table-flood-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        const fs::path profile = m_root / "operator.json";
        std::ofstream(profile) << "{\"name\":\"test\",\"configServiceBase\":" << Quote(m_state.httpsBase)
                               << ",\"reachabilityUrl\":" << Quote(m_state.httpsBase + "/ping")
                               << ",\"caFile\":" << Quote(m_state.caFile)
                               << ",\"monitorPassword\":" << Quote(m_state.monitorPassword) << "}";
        chmod(profile.c_str(), 0600);
        setenv("KTV_OPERATOR_FILE", profile.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("STANDIN_BACKEND", "headless", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        // The game service's default answers to a client and to the tables manager's login round, for this player.
        for (const char* pszProfile : {"client-default", "tables-default"})
            m_control.Call("POST", "/_sandbox/game/rules", OwnRules(pszProfile));
        for (const auto& record : m_control.GameRequests({{"from", m_user.jid}}))
            m_nAfter = std::max(m_nAfter, record.seq);
        m_strTable = m_control.StartTable(Script());
    }
    void TearDown() override
    {
        m_control.StopTables(m_strOwner);
        m_control.RemoveGameRules(m_strOwner);
        unsetenv("KTV_OPERATOR_FILE");
        fs::remove_all(m_root);
    }

    static std::string Quote(const std::string& strText) { return ktvsandbox::CSandboxControl::Quote(strText); }
    // A profile's rules under this test's owner, for this player's connections only.
    std::string OwnRules(const std::string& strProfile) const
    {
        std::string strRules = ReadFile(fs::path(KTV_SOURCE_DIR) / "sandbox/profiles" / (strProfile + ".json"));
        const std::string strOwner = "\"" + strProfile + "\"";
        for (size_t at = strRules.find(strOwner); at != std::string::npos; at = strRules.find(strOwner, at))
            strRules.replace(at, strOwner.size(), Quote(m_strOwner) + ",\"from\":" + Quote(m_user.jid));
        return strRules;
    }
    // Heads-up at 50/100: the button calls, the hero in the big blind checks; on the flop the hero checks, the
    // button bets and the hero folds.
    std::string Script() const
    {
        const std::string strGame = std::to_string(GAME);
        return R"({"owner":)" + Quote(m_strOwner) + R"(,"script":{"hero":)" + Quote(m_user.jid) +
               R"(,"kind":"cash","instance":null,"seed":5,"join":{"cashGameId":)" + strGame +
               R"(,"autoSeat":true},"table":{"tableId":)" + strGame + R"(,"jid":"t)" + strGame +
               R"(@game.localhost/1","handJid":"h{hid}@game.localhost/)" + strGame + R"(","firstHid":)" + strGame +
               R"(001,"heroSeat":1,"actSec":60,"blinds":[50,100],"name":"Flooded"},)"
               R"("players":[{"seat":0,"name":"Alva","stack":10000},{"seat":1,"hero":true,"stack":10000}],)"
               R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":600000},)"
               R"("hands":[{"dealer":0,"pre":["0:call","1:hero"],"flop":["1:hero","0:bet:200","1:hero"],)"
               R"("expectHero":["check","check","fold"]}],"afterScript":"end"}})";
    }

    // Runs the client with the player's ticket while fnDrive acts as the user; the run's exit code. fnDrive's
    // thread notes whether the client still ran when it was done.
    int RunClient(const std::function<void(const SClient&)>& fnDrive)
    {
        const ktvclienttest::CAppRunScope appRun;
        standin::headless::SetArguments({"ketrapoker", "ticket=T" + std::to_string(USER + 1)});
        standin::headless::SetMainBundleFolder(KTV_CLIENT_BUNDLE_DIR);
        CTalvekModuleFactories::RegisterBuiltModules();
        const fs::path previous = fs::current_path();
        fs::current_path(KTV_CLIENT_BUNDLE_DIR);
        std::mutex mutex;
        std::optional<SClient> published;
        bool bDone = false;
        // The lobby is looked for from the driver, once the window's thread has run a pass (the framework is up): on
        // that thread, its lock could wait for a lobby thread that itself waits for the window's thread to make a
        // table's window.
        std::atomic<bool> bPassed{false};
        standin::headless::SetPassHook([&bPassed] { bPassed = true; });
        const auto fnPublish = [&] {
            // The modal stage, read under the lobby's lock, comes once the lobby has made its stages.
            std::shared_ptr<CTalvekLobby> spLobby = ClientRun::FindLobby();
            libzarn::IStage* pStage =
                spLobby && spLobby->GetModalStage() ? spLobby->GetValidGameModuleMainStage() : nullptr;
            if (Pointer::NativeWindowOf(pStage))
                published = SClient{spLobby, pStage, Pointer::NativeWindowOf(pStage)};
        };
        std::thread driver([&] {
            std::optional<SClient> client;
            ClientRun::WaitUntil([&] {
                std::lock_guard<std::mutex> lock(mutex);
                if (!published && !bDone && bPassed)
                    fnPublish();
                client = published;
                return client.has_value();
            }, 90s);
            try {
                if (client)
                    fnDrive(*client);
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
            }
            if (!client)
                ADD_FAILURE() << "the lobby never made its stages";
            client.reset();
            {
                std::lock_guard<std::mutex> lock(mutex);
                published.reset();
                bDone = true;
            }
            CTerminationSignals::Request();
        });
        int nResult = -1;
        {
            CTalvekApp app;
            nResult = app.Run();
            m_bRunEnded = true;
        }
        driver.join();
        standin::headless::SetPassHook({});
        fs::current_path(previous);
        CClientLog::GetInstance().Flush();
        return nResult;
    }
    std::string Log() const { return ReadFile(m_root / "data" / "ketrapoker" / "Poker_log.txt"); }

    // The hero's click on an action button at the engine's open turn, as a player clicks: once the button has been
    // shown long enough for the panel to take it, and again only while it stays shown and the turn stays open (a
    // click that came while the stage changed). True once the engine has left the turn.
    bool Act(libzarn::IStage* pLayout, const std::string& strButton, long nAid)
    {
        using Clock = std::chrono::steady_clock;
        const auto tpEnd = Clock::now() + 90s;
        std::optional<Clock::time_point> shownSince;
        Clock::time_point clickedAt;
        for (; Clock::now() < tpEnd; std::this_thread::sleep_for(10ms)) {
            const ktvsandbox::SSandboxTableState state = m_control.TableState(m_strTable);
            if (state.waiting != "hero" || state.aid != nAid)
                return true;
            if (!Shown(pLayout, strButton)) {
                shownSince.reset();
                continue;
            }
            if (!shownSince)
                shownSince = Clock::now();
            const auto wait = ktvpokerlib::CKtvPokerTablePlayerActionUI::MIN_VISIBLE_BEFORE_CLICK + 50ms;
            if (Clock::now() - *shownSince >= wait && Clock::now() - clickedAt >= 10s && ClickOn(pLayout, strButton))
                clickedAt = Clock::now();
        }
        return false;
    }
    // The player opens the cash game's table as the lobby's list does; the table once the engine has dealt to the
    // hero and the table's stages are there, else null.
    std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> OpenTable(ktvpokerlib::CKtvPokerTablesManager& tables)
    {
        const TKtvString<char> strInstance =
            CKtvPokerLibApplicationFactory::GetAppDatabase()->GetNextUniqueInstance(false);
        CKtvVariant open;
        open.AddToMap("cashGameId", static_cast<uint32_t>(GAME));
        open.AddToMap("instance", strInstance);
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ktvpokerlib::ZRM_KTVPOKERLIB_OPEN_CASH_TABLE, open);
        const ktvsandbox::SSandboxTableState turn = HeroTurnAfter(m_control, m_strTable, 0);
        if (turn.waiting != "hero" || turn.street != 0)
            return nullptr;
        std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable;
        ClientRun::WaitUntil([&] {
            spTable = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerTableBase>(tables.GetTable(strInstance));
            return spTable && Pointer::NativeWindowOf(spTable->GetLayoutStage()) && spTable->GetModalStage();
        });
        return spTable && Pointer::NativeWindowOf(spTable->GetLayoutStage()) && spTable->GetModalStage()
                   ? spTable
                   : nullptr;
    }
    // Messages for tables the client does not have, the large list and the notice, to the player's connection.
    void Flood()
    {
        const auto vecRequests = m_control.GameRequests({{"from", m_user.jid}, {"after", std::to_string(m_nAfter)}});
        ASSERT_FALSE(vecRequests.empty());
        const std::string strJid = vecRequests.back().from;
        m_control.FloodMessages(strJid, "hflood@game.localhost/" + std::to_string(GAME), FLOOD_MESSAGE, FLOODED_TABLES);
        const std::string strList = LargeLobbyList();
        ASSERT_GT(strList.size(), 4'000'000u);
        m_control.PushMessage(strJid, "cgctrl", strList);
        m_control.PushMessage(strJid, "notify", LongNotice());
    }
    size_t Requests(const char* pszVerb, long nAid)
    {
        return RequestsForTurn(m_control, m_user.jid, m_nAfter, pszVerb, nAid);
    }
    // The box's OK button clicked until the box is gone.
    bool CloseBox(libzarn::IStage* pModal)
    {
        for (int nTry = 0; nTry < 20 && BoxShown(pModal); ++nTry) {
            if (Pointer::ClickMapped(pModal, [](libzarn::IStage* pStage) { return BoxOn(pStage).spButton; }))
                ClientRun::WaitUntil([&] { return !BoxShown(pModal); }, 5s);
            else
                std::this_thread::sleep_for(50ms);
        }
        return !BoxShown(pModal);
    }

    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    ktvsandbox::SSandboxUser m_user;
    std::string m_strOwner;
    std::string m_strTable;
    // The player's last request recorded before the test.
    long m_nAfter = 0;
    fs::path m_root;
    std::atomic<bool> m_bRunEnded{false};
};

// The lobby's about popup shown by a click on the version text; true once it is shown. The lobby's window takes its
// clicks on a queue of its own, which the flood can hold up for seconds, and a second click that came after the first
// had shown the popup would land on its shaded area and close it: the version text is clicked again only once a click
// has had long to come and the popup is still not shown (a click that came while the stage changed).
bool ShowAboutPopup(const SClient& client)
{
    auto fnShown = [&] {
        const auto spPopup = client.spLobby->GetView(talveklobby::APP_ABOUT_POPUP);
        return spPopup && spPopup->GetVisible();
    };
    for (int nTry = 0; nTry < 3 && !fnShown(); ++nTry) {
        if (ClientRun::WaitUntil([&] { return ClickOn(client.pLobbyStage, talveklobby::TOPBAR_VERSION_TEXT); }, 10s))
            ClientRun::WaitUntil(fnShown, 30s);
    }
    return fnShown();
}

// The tables manager of the running client.
ktvpokerlib::CKtvPokerTablesManager* TablesManager()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerTablesManager::IID, &pService))
        return nullptr;
    auto* pTables = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(pService);
    return dynamic_cast<ktvpokerlib::CKtvPokerTablesManager*>(pTables);
}

ktvpokerlib::IKtvPokerDBCashGamesTable* CashGames()
{
    const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    return spDatabase ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBCashGamesTable>(*spDatabase) : nullptr;
}

// What the notice's box lays out: the text's first characters, then an ellipsis.
std::wstring NoticeAsLaidOut()
{
    std::wstring strText;
    while (strText.size() < libzarn::CTextField::MAX_DRAWN_CHARACTERS)
        strText += NOTICE_PHRASE_WIDE;
    strText.resize(libzarn::CTextField::MAX_DRAWN_CHARACTERS);
    return strText + L'\u2026';
}

TEST_F(TableUnderServerFlood, TheTableKeepsTakingTheHerosTurnsAndTheLobbyKeepsDrawing)
{
    const int nResult = RunClient([&](const SClient& client) {
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return client.spLobby->IsLoggedIn() && client.spLobby->IsReadyReported(); }, 90s));
        ktvpokerlib::CKtvPokerTablesManager* pTables = TablesManager();
        ktvpokerlib::IKtvPokerDBCashGamesTable* pGames = CashGames();
        ASSERT_TRUE(pTables && pGames);
        const std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable = OpenTable(*pTables);
        ASSERT_NE(spTable, nullptr) << "the table opens and the engine deals";
        libzarn::IStage* pLayout = spTable->GetLayoutStage();
        libzarn::IStage* pModal = spTable->GetModalStage();

        // Before the flood: the hero checks its big blind and the flop comes.
        const long nPreflopAid = m_control.TableState(m_strTable).aid;
        ASSERT_TRUE(Act(pLayout, "buttonTablePlayerActionCheck", nPreflopAid));
        const ktvsandbox::SSandboxTableState flop = HeroTurnAfter(m_control, m_strTable, nPreflopAid);
        ASSERT_TRUE(flop.waiting == "hero" && flop.street == 1) << "the flop comes to the hero: " << flop.json;
        EXPECT_EQ(Requests("check", nPreflopAid), 1u);
        const auto lobbyBefore = FreshPixel(client.pLobbyWindow, 20, 400);
        ASSERT_TRUE(lobbyBefore.has_value());
        const uint64_t uLobbyFrames = standin::headless::LastPresentedFrame(client.pLobbyWindow)->serial;

        // The flood while the hero's flop turn is open. The notice comes last: its box shows once the rest has come.
        ASSERT_NO_FATAL_FAILURE(Flood());
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return BoxShown(pModal); }, 90s)) << "the notice's box on the table";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return pGames->IsCashGameExist(FIRST_LISTED_GAME + LISTED_GAMES - 1); }))
            << "the list arrived whole";
        EXPECT_TRUE(pGames->IsCashGameExist(GAME) && pGames->IsCashGameExist(FIRST_LISTED_GAME));
        const SKept kept = KeptFloodTables(*pTables);
        EXPECT_EQ(kept.nAll, static_cast<int>(ktvpokerlib::CKtvPokerTablesManager::MISSED_MESSAGES_MAX_INSTANCES));
        EXPECT_EQ(kept.nNewest, kept.nAll) << "the newest tables' messages are the ones kept";
        EXPECT_TRUE(DrawnBoxText(pModal) == NoticeAsLaidOut()) << "the box lays out the text's start and an ellipsis";

        // The lobby still draws and answers: its version text shows the about popup, whose shade covers it.
        ASSERT_TRUE(ShowAboutPopup(client)) << "the version text shows the about popup";
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            const auto lobbyAfter = FreshPixel(client.pLobbyWindow, 20, 400);
            return lobbyAfter && (*lobbyAfter)[1] * 2 < (*lobbyBefore)[1];
        })) << "the shade over the lobby";
        EXPECT_GT(standin::headless::LastPresentedFrame(client.pLobbyWindow)->serial, uLobbyFrames);

        // After the flood the hero closes the notice, checks the flop, and folds to the bet behind the check.
        ASSERT_TRUE(CloseBox(pModal)) << "the box's OK button closes it";
        ASSERT_TRUE(Act(pLayout, "buttonTablePlayerActionCheck", flop.aid));
        const ktvsandbox::SSandboxTableState bet = HeroTurnAfter(m_control, m_strTable, flop.aid);
        ASSERT_TRUE(bet.waiting == "hero" && bet.street == 1) << "the bet comes to the hero: " << bet.json;
        EXPECT_EQ(Requests("check", flop.aid), 1u) << "the check after the flood, once";
        ASSERT_TRUE(Act(pLayout, "buttonTablePlayerActionFold", bet.aid));
        const ktvsandbox::SSandboxTableState end = m_control.TableState(m_strTable, "ended", 60s);
        EXPECT_EQ(end.phase, "ended") << end.json;
        EXPECT_NE(end.json.find("the script has no more hands"), std::string::npos) << end.json;
        EXPECT_TRUE(end.errorKinds.empty()) << "nothing refused: " << end.json;
        EXPECT_EQ(Requests("fold", bet.aid), 1u);
        EXPECT_FALSE(m_bRunEnded) << "the client ran all along";
    });
    EXPECT_EQ(0, nResult);
    const std::string strLog = Log();
    EXPECT_EQ(1u, ktvclienttest::CClientProcess::Occurrences(strLog, "] User logged in")) << "no new login: " << strLog;
}

} // namespace

} // namespace tableunderfloodtest
