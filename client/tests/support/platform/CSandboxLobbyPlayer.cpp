#include "client/tests/support/platform/CSandboxLobbyPlayer.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <set>
#include <thread>
#include <utility>

#include "client/lobby/CTalvekLobby.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/ui/tabs/CKtvWindowsTilingPopup.h"

using namespace std::chrono_literals;

namespace ktvclienttest {

namespace {

using Player = CSandboxLobbyPlayer;
using ClientRun = CSandboxClientViewsRun;

constexpr const char* CHECK = "buttonTablePlayerActionCheck";
constexpr const char* CALL = "buttonTablePlayerActionCall";
constexpr const char* FOLD = "buttonTablePlayerActionFold";

// An amount as the currency formatter shows it ("$1,234.50", "$2"), in hundredths; -1 for no amount.
long long Cents(const std::string& strText)
{
    long long llWhole = 0;
    long long llCents = 0;
    int nDecimals = -1;
    bool bDigits = false;
    for (char c : strText) {
        if (c == '.' && nDecimals < 0) {
            nDecimals = 0;
        } else if (c >= '0' && c <= '9') {
            bDigits = true;
            if (nDecimals < 0)
                llWhole = llWhole * 10 + (c - '0');
            else if (nDecimals < 2)
                llCents = llCents * 10 + (c - '0'), ++nDecimals;
        }
    }
    if (nDecimals == 1)
        llCents *= 10;
    return bDigits ? llWhole * 100 + llCents : -1;
}

// Asks fnDone once per round and answers its last answer: one that acts (a click) must not be asked once more.
bool AskUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (fnDone())
            return true;
        if (std::chrono::steady_clock::now() >= tpEnd)
            return false;
        std::this_thread::sleep_for(10ms);
    }
}

} // namespace

Player::CSandboxLobbyPlayer(const ClientRun::SClient& client, ktvsandbox::CSandboxControl& control,
                            std::string strJid)
    : m_client(client), m_control(control), m_strJid(std::move(strJid))
{
}

namespace {

// The open tables whose stages are made and whose parameters fnOf picks.
template <typename Fn>
std::vector<Player::Table> OpenTables(Fn&& fnOf)
{
    std::vector<Player::Table> vecTables;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    for (int i = 0; pModules && i < 16; ++i) {
        auto spTable =
            std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerTableBase>(pModules->GetGameModuleInstanceByIndex(i));
        if (!spTable)
            continue;
        const ktvpokerlib::CKtvPokerTableBase::SHeldView held = spTable->GetHeldView();
        if (fnOf(held.params) && held.pLayoutStage && held.pModalStage && Player::NativeWindowOf(held.pLayoutStage))
            vecTables.push_back(spTable);
    }
    return vecTables;
}

} // namespace

std::vector<Player::Table> Player::CashTables(int nGame)
{
    return OpenTables([nGame](const auto& params) { return params.m_nCashGameId == nGame; });
}

std::vector<Player::Table> Player::SitAndGoTables(int nQueue)
{
    return OpenTables([nQueue](const auto& params) { return params.m_nSngId == nQueue; });
}

std::vector<Player::Table> Player::ReplayerTables(uint64_t uHandId)
{
    return OpenTables([uHandId](const auto& params) { return params.m_uReplayedHandId == uHandId; });
}

libzarn::IStage* Player::ModalOf(const Table& spTable)
{
    return spTable ? spTable->GetHeldView().pModalStage : nullptr;
}

libzarn::IStage* Player::LayoutOf(const Table& spTable)
{
    return spTable ? spTable->GetHeldView().pLayoutStage : nullptr;
}

libzarn::IStage* Player::TableLayout() const
{
    return m_spTable ? m_spTable->GetHeldView().pLayoutStage : nullptr;
}

libzarn::IStage* Player::TableModal() const
{
    return m_spTable ? m_spTable->GetHeldView().pModalStage : nullptr;
}

bool Player::WaitLoggedIn()
{
    return ClientRun::WaitUntil([&] {
        return m_client.spLobby->IsLoggedIn() && Shown(LobbyStage(), "lobbyMainSDIContainerMainMenuContainer");
    }, 90s);
}

std::vector<std::string> Player::CashListTexts() const
{
    return ShownTexts(LobbyStage(), "lobbyCashGamesPlaySubPageGamesListView");
}

bool Player::ShowCashGames(const std::vector<std::string>& vecNames)
{
    return ClickUntil(LobbyStage(), TextIn("lobbyMainSDIContainerMainMenu", "Cash games"), [&] {
        const std::vector<std::string> vecTexts = CashListTexts();
        return std::all_of(vecNames.begin(), vecNames.end(), [&](const std::string& strName) {
            return std::find(vecTexts.begin(), vecTexts.end(), strName) != vecTexts.end();
        });
    });
}

bool Player::ChooseCashGame(const std::string& strName, const std::string& strStakes)
{
    libzarn::IStage* pStage = LobbyStage();
    return ClickUntil(pStage, TextIn("lobbyCashGamesPlaySubPageGamesListView", strName), [&] {
        return Shown(pStage, TextIn("lobbyCashGamesPlaySubPagePanel", strStakes)) &&
               Shown(pStage, "lobbyCashGamesPlaySubPageButtonPlay");
    });
}

bool Player::OpenCashGame(const std::string& strName, const std::string& strStakes, int nGame)
{
    return ChooseCashGame(strName, strStakes) && PressPlay(nGame);
}

bool Player::PressPlay(int nGame, const std::string& strButton)
{
    libzarn::IStage* pStage = LobbyStage();
    const FnFind fnPlay = ById(strButton);
    const size_t nJoins = Requests("jointables").size();
    const auto fnOpen = [&] {
        const std::vector<Table> vecTables = CashTables(nGame);
        m_spTable = vecTables.empty() ? nullptr : vecTables.front();
        return m_spTable && NativeWindowOf(TableModal()) && NativeWindowOf(TableLayout());
    };
    // Clicked again only while the client has sent no join: a Play clicked twice would open the table twice.
    for (int nTry = 0; nTry < 3; ++nTry) {
        SettledRect(pStage, fnPlay);
        if (!AskUntil([&] { return ClickOn(pStage, fnPlay); }, 10s))
            return false;
        if (ClientRun::WaitUntil([&] { return fnOpen() || Requests("jointables").size() > nJoins; }, 10s))
            return ClientRun::WaitUntil(fnOpen);
    }
    return false;
}

bool Player::BuyIn(int nClicks)
{
    libzarn::IStage* pModal = TableModal();
    if (!ClientRun::WaitUntil([&] {
            return Shown(pModal, "cashGameBuyInPopup") &&
                   !TextOf(pModal, ById("cashGameBuyInPopupTextMinBuyInValue")).empty();
        }))
        return false;
    SettledRect(pModal, ById("cashGameBuyInPopupButtonBuyIn"));
    if (!AskUntil([&] { return ClickOn(pModal, ById("cashGameBuyInPopupButtonBuyIn"), nClicks); }, 10s))
        return false;
    return ClientRun::WaitUntil([&] { return !Shown(pModal, "cashGameBuyInPopup"); });
}

std::string Player::Choice(long long llCallLimit) const
{
    libzarn::IStage* pLayout = TableLayout();
    if (Shown(pLayout, CHECK))
        return CHECK;
    if (Shown(pLayout, CALL)) {
        const long long llCall = Cents(TextOf(pLayout, ById("textButtonTablePlayerActionCallAmount")));
        if (llCall >= 0 && llCall <= llCallLimit)
            return CALL;
    }
    return Shown(pLayout, FOLD) ? FOLD : "";
}

std::string Player::PlayTurn(long long llCallLimit, const std::function<bool()>& fnStop, int nClicks)
{
    const size_t nBefore = HeroActions();
    std::string strButton;
    libzarn::IStage* pLayout = nullptr;
    std::string strHand;
    ClientRun::WaitUntil([&] {
        pLayout = TableLayout();
        strButton = Choice(llCallLimit);
        strHand = HandNumberShown(m_spTable);
        // The turn answered last is shown until the server's answer reaches the table (on a slow run well after
        // the action reached the game service): a click at it is no action, and the next turn may want another
        // button.
        if (strButton.empty())
            m_mapAnswered.erase(pLayout);
        else if (StillAnswered(m_spTable, pLayout, strHand))
            strButton.clear();
        return !strButton.empty() || fnStop();
    }, 90s);
    if (strButton.empty())
        return "";
    // The panel takes a click on a button shown for less than this for a misclick.
    std::this_thread::sleep_for(ktvpokerlib::CKtvPokerTablePlayerActionUI::MIN_VISIBLE_BEFORE_CLICK + 100ms);
    const auto fnSent = [&] { return HeroActions() > nBefore; };
    const int32_t nDecisions = DecisionsPosted(m_spTable);
    // A click the loaded machine let through too early is given again while the button still shows; the stage
    // may be waiting for a layout when the click is due.
    for (int nTry = 0; nTry < 5; ++nTry) {
        if (!AskUntil([&] { return fnSent() || ClickOn(TableLayout(), ById(strButton), nClicks); }, 10s))
            return "";
        if (ClientRun::WaitUntil(fnSent, 10s)) {
            m_mapAnswered[pLayout] = {strHand, std::chrono::steady_clock::now(), nDecisions};
            return strButton;
        }
    }
    return "";
}

bool Player::Leave()
{
    libzarn::IStage* pLayout = TableLayout();
    libzarn::IStage* pModal = TableModal();
    const FnFind fnLeaveRow = TextIn("tableLeaveSitOutPopupList", "Leave table");
    if (!ClickUntil(pLayout, ById("ktvPokerTableExitButton"), [&] { return Shown(pModal, fnLeaveRow); }))
        return false;
    // The panel takes no click while it slides.
    const FnFind fnOk = TextIn("appFullScreenMsgBox", "OK");
    if (!ClickUntil(pModal, fnLeaveRow, [&] { return Shown(pModal, fnOk); }, 30s))
        return false;
    SettledRect(pModal, fnOk);
    if (!AskUntil([&] { return ClickOn(pModal, fnOk); }, 10s))
        return false;
    const int nGame = m_spTable->GetHeldView().params.m_nCashGameId;
    m_spTable.reset();
    return ClientRun::WaitUntil([&] { return CashTables(nGame).empty(); });
}

bool Player::RegisterSitAndGos(const std::string& strTab, const std::string& strBuyIn, const std::string& strTotal,
                               int nQueue, int nTables)
{
    libzarn::IStage* pStage = LobbyStage();
    libzarn::IStage* pModal = m_client.pModalStage;
    const std::string strList = "lobbySngPlaySubPageGamesListView";
    // The tab's list: the queue's row (its buy-in and its players) alone.
    const auto fnTabShown = [&] {
        return ShownTexts(pStage, strList).size() == 2 && Shown(pStage, TextIn(strList, strBuyIn));
    };
    const auto fnShows = [&](const std::string& strText) {
        const std::vector<std::string> vecTexts = ShownTexts(pModal, "sngBuyInPopup");
        return Shown(pModal, "sngBuyInPopup") && std::find(vecTexts.begin(), vecTexts.end(), strText) != vecTexts.end();
    };
    if (!ClickUntil(pStage, TextIn("lobbyMainSDIContainerMainMenu", "Sit & Go"),
                    [&] { return Shown(pStage, "lobbyGamesSelectorSngPage"); }) ||
        !ClickUntil(pStage, TextIn("lobbyGamesSelectorSngPagePagerStrip", strTab), fnTabShown))
        return false;
    SettledRect(pStage, TextIn(strList, strBuyIn));
    if (!AskUntil([&] { return ClickOn(pStage, TextIn(strList, strBuyIn)); }, 10s) ||
        !ClientRun::WaitUntil([&] { return Shown(pStage, "lobbySngPlaySubPageButtonPlay"); }))
        return false;
    SettledRect(pStage, ById("lobbySngPlaySubPageButtonPlay"));
    if (!AskUntil([&] { return ClickOn(pStage, ById("lobbySngPlaySubPageButtonPlay")); }, 10s) ||
        !ClientRun::WaitUntil([&] { return fnShows(strBuyIn); }))
        return false;
    const FnFind fnCount = ById("sngBuyInPopupSelectGames" + std::to_string(nTables - 1));
    if (!ClickUntil(pModal, fnCount, [&] { return fnShows(strTotal); }, 30s))
        return false;
    SettledRect(pModal, ById("sngBuyInPopupButtonPlay"));
    if (!AskUntil([&] { return ClickOn(pModal, ById("sngBuyInPopupButtonPlay")); }, 10s))
        return false;
    return ClientRun::WaitUntil([&] {
        m_vecSitAndGos = SitAndGoTables(nQueue);
        return static_cast<int>(m_vecSitAndGos.size()) >= nTables;
    }, 90s);
}

size_t Player::PlayTurnsAt(const std::vector<Table>& vecTables, long long llCallLimit)
{
    struct STurn {
        Table spTable;
        libzarn::IStage* pLayout;
        std::string strButton;
        std::string strHand;
        int32_t nDecisions;
    };
    // Earlier clicks whose decisions have come since count now, and their turns as answered.
    size_t nCounted = SettleLateClicks();
    std::vector<STurn> vecTurns;
    for (const Table& spTable : vecTables) {
        m_spTable = spTable;
        libzarn::IStage* pLayout = TableLayout();
        const std::string strButton = Choice(llCallLimit);
        const std::string strHand = HandNumberShown(spTable);
        if (strButton.empty())
            m_mapAnswered.erase(pLayout);
        else if (!StillAnswered(spTable, pLayout, strHand))
            vecTurns.push_back({spTable, pLayout, strButton, strHand, DecisionsPosted(spTable)});
    }
    m_spTable.reset();
    if (vecTurns.empty())
        return nCounted;
    const size_t nBefore = HeroActions();
    // The panel takes a click on a button shown for less than this for a misclick.
    std::this_thread::sleep_for(ktvpokerlib::CKtvPokerTablePlayerActionUI::MIN_VISIBLE_BEFORE_CLICK + 100ms);
    size_t nClicked = 0;
    for (const STurn& turn : vecTurns) {
        if (!AskUntil([&] { return ClickOn(turn.pLayout, ById(turn.strButton)); }, 5s))
            continue;
        // An earlier click at the same turn, still undecided, and this one come to one decision: the panel answers
        // a turn once.
        std::erase_if(m_vecLateClicks, [&](const SLateClick& late) {
            return late.pLayout == turn.pLayout && late.nDecisionsBefore == turn.nDecisions;
        });
        // A click counts once the panel takes it: one it refuses (a turn shown anew just before it, taken for a
        // misclick) is no decision, and the turn is played again at the next look. One whose decision comes later
        // than this wait (a loaded machine) counts when it comes.
        if (!ClientRun::WaitUntil([&] { return DecisionsPosted(turn.spTable) > turn.nDecisions; }, 10s)) {
            m_vecLateClicks.push_back({turn.spTable, turn.pLayout, turn.strHand, turn.nDecisions});
            continue;
        }
        ++nClicked;
        m_mapAnswered[turn.pLayout] = {turn.strHand, std::chrono::steady_clock::now(), turn.nDecisions};
    }
    ClientRun::WaitUntil([&] { return HeroActions() >= nBefore + nClicked; }, 10s);
    return nCounted + nClicked;
}

size_t Player::LateClicksDecided(std::chrono::milliseconds wait)
{
    ClientRun::WaitUntil([&] {
        return std::all_of(m_vecLateClicks.begin(), m_vecLateClicks.end(), [](const SLateClick& late) {
            const Table spTable = late.wpTable.lock();
            return !spTable || DecisionsPosted(spTable) > late.nDecisionsBefore;
        });
    }, wait);
    return SettleLateClicks();
}

size_t Player::SettleLateClicks()
{
    size_t nDecided = 0;
    std::erase_if(m_vecLateClicks, [&](const SLateClick& late) {
        const Table spTable = late.wpTable.lock();
        if (spTable && DecisionsPosted(spTable) <= late.nDecisionsBefore)
            return false;
        if (spTable) {
            ++nDecided;
            m_mapAnswered[late.pLayout] = {late.strHand, std::chrono::steady_clock::now(), late.nDecisionsBefore};
        }
        return true;
    });
    return nDecided;
}

bool Player::StillAnswered(const Table& spTable, libzarn::IStage* pLayout, const std::string& strHand) const
{
    const auto it = m_mapAnswered.find(pLayout);
    if (it == m_mapAnswered.end())
        return false;
    // Once the panel has taken the click (one more decision than before it), the turn it shows is the answered one
    // as long as it stays decided: the next turn, however soon it follows, is shown undecided.
    const std::shared_ptr<ktvpokerlib::CKtvPokerTablePlayerActionUI> spPanel = ActionPanel(spTable);
    if (spPanel && spPanel->GetDecisionsPosted() > it->second.nDecisionsBefore)
        return spPanel->IsTurnDecided();
    // A click the panel has not taken yet: the server's answer reaches a table well within this once the game
    // service has the action, even in the checked builds on a loaded machine; a turn shown later is the next one,
    // in the same hand.
    constexpr auto ANSWER_TIME = 15s;
    return it->second.strHand == strHand && std::chrono::steady_clock::now() < it->second.tpAnswered + ANSWER_TIME;
}

std::shared_ptr<ktvpokerlib::CKtvPokerTablePlayerActionUI> Player::ActionPanel(const Table& spTable)
{
    return spTable ? spTable->GetActionPanel() : nullptr;
}

int32_t Player::DecisionsPosted(const Table& spTable)
{
    const std::shared_ptr<ktvpokerlib::CKtvPokerTablePlayerActionUI> spPanel = ActionPanel(spTable);
    return spPanel ? spPanel->GetDecisionsPosted() : 0;
}

std::string Player::TurnShownAt(const Table& spTable, long long llCallLimit)
{
    m_spTable = spTable;
    std::string strButton = Choice(llCallLimit);
    m_spTable.reset();
    return strButton;
}

bool Player::ArrangeTables(const Table& spTable, int nColumns, int nRows)
{
    libzarn::IStage* pLayout = spTable ? spTable->GetHeldView().pLayoutStage : nullptr;
    libzarn::IStage* pModal = ModalOf(spTable);
    const FnFind fnRow = TextIn("tableMainSlideMenuContainer", "Arrange tables");
    const int nCell = (nRows - 1) * ktvpokerlib::CKtvWindowsTilingPopup::CELLS_PER_ROW + nColumns - 1;
    const FnFind fnCell = ById("tablesTilingPopupCell" + std::to_string(nCell));
    const FnFind fnFit = ById("tablesTilingPopupButtonResize");
    const auto fnPopupShown = [&] { return Shown(pModal, "tablesTilingPopup"); };
    // The menu slides in and its row takes clicks once it stands still.
    if (!ClickUntil(pLayout, ById("tableMainMenuButton"), [&] { return Shown(pModal, fnRow); }, 30s) ||
        !ClickUntil(pModal, fnRow, fnPopupShown, 90s, 40s))
        return false;
    SettledRect(pModal, fnCell);
    if (!AskUntil([&] { return ClickOn(pModal, fnCell); }, 10s))
        return false;
    SettledRect(pModal, fnFit);
    // Fit closes the popup and moves the windows: a second click given while the first waits to be taken would
    // land on the table under the popup, perhaps on an action button at the hero's turn.
    return ClickUntil(pModal, fnFit, [&] { return !fnPopupShown(); }, 90s, 40s);
}

std::optional<libzarn::TRect<int>> Player::WindowFrame(const Table& spTable)
{
    libzarn::IStage* pLayout = spTable ? spTable->GetHeldView().pLayoutStage : nullptr;
    const libzarn::IWindow* pWindow = pLayout ? pLayout->GetWindowDevice() : nullptr;
    if (!pWindow)
        return std::nullopt;
    const libzarn::TPoint<int> pos = pWindow->GetPos();
    const libzarn::TSize<int> size = pWindow->GetWindowSize();
    return libzarn::TRect<int>(pos.x, pos.y, pos.x + size.width, pos.y + size.height);
}

std::string Player::HandNumberShown(const Table& spTable)
{
    return TextOf(spTable ? spTable->GetHeldView().pLayoutStage : nullptr, ById("textCurrentHandId"));
}

size_t Player::HeroActions() const
{
    static const std::set<std::string> setVerbs = {"fold", "check", "call", "bet", "all-in"};
    size_t nActions = 0;
    for (const ktvsandbox::SSandboxRecord& record : m_control.GameRequests({{"from", m_strJid}}))
        nActions += setVerbs.count(record.action);
    return nActions;
}

std::vector<ktvsandbox::SSandboxRecord> Player::Requests(const std::string& strAction) const
{
    return m_control.GameRequests({{"from", m_strJid}, {"action", strAction}});
}

std::string Player::HeroAddress() const
{
    const std::vector<ktvsandbox::SSandboxRecord> vecRecords = m_control.GameRequests({{"from", m_strJid}});
    return vecRecords.empty() ? "" : vecRecords.back().from;
}

std::string Player::WorldTable(int nGame) const
{
    const std::vector<std::string> vecIds = WorldTables(nGame);
    return vecIds.empty() ? "" : vecIds.back();
}

std::vector<std::string> Player::WorldTables(int nGame) const
{
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> spWorld(
        cJSON_Parse(m_control.Call("GET", "/_sandbox/game/world").c_str()), &cJSON_Delete);
    std::vector<std::string> vecIds;
    const cJSON* pTable = nullptr;
    cJSON_ArrayForEach(pTable, cJSON_GetObjectItemCaseSensitive(spWorld.get(), "tables"))
    {
        const cJSON* pGame = cJSON_GetObjectItemCaseSensitive(pTable, "gameId");
        const cJSON* pId = cJSON_GetObjectItemCaseSensitive(pTable, "id");
        if (cJSON_IsNumber(pGame) && static_cast<int>(pGame->valuedouble) == nGame && cJSON_IsString(pId))
            vecIds.push_back(pId->valuestring);
    }
    return vecIds;
}

CSandboxTableRecord Player::TableRecord(const std::string& strTableId) const
{
    return CSandboxTableRecord(m_control.TableState(strTableId).json);
}

} // namespace ktvclienttest
