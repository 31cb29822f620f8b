// A loaded nine-seat table fed one message after another while its window's render thread draws it and a second
// thread reads its seats under the game stage's lock, as a frame does: a seat shows its alias with the balance of
// the same message, never one message's alias beside another's balance; and the balance and action texts a frame
// sees beside an alias are those the seat shows once that alias's message is staged.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using namespace ktvpokerlib;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::CTestPokerTable;

namespace {

constexpr int SEATS = 9;
constexpr int MESSAGES = 120;

// The balance of every seat in message n: a step of a whole unit, which any money format tells apart.
long long Balance(int n)
{
    return 500000 + 100LL * n;
}

std::string Repeated(const std::string& strValue, const char* pszSeparator)
{
    std::string strOut;
    for (int i = 0; i < SEATS; ++i)
        strOut += (i ? pszSeparator : "") + strValue;
    return strOut;
}

// Message n of one hand: every seat is named "p<n>" and holds Balance(n); the first opens the hand, the others
// are acts of seat n % SEATS, each the action given.
CKtvObject SeatsMessage(int n, int nAction = 3)
{
    const std::string strCommon = "[\"" + Repeated("p" + std::to_string(n), "|") + "\",[" + Repeated("1", ",") +
                                  "],[" + Repeated(std::to_string(Balance(n)), ",") + "],[" +
                                  Repeated("0", ",") + "],[],\"\",\"\",\"\",3," + std::to_string(n + 1) +
                                  ",0,0,0,0,[" + Repeated("4", ",") + "],20000,0,10000,0]";
    std::string strPayload = R"({"p":["mt1",4,0,"AsAd"],"hid":700001,"tid":1001,"c":)" + strCommon;
    if (n > 0)
        strPayload += ",\"d\":[" + std::to_string(n % SEATS) + "," + std::to_string(nAction) + ",200]";
    return ktvpokertest::TableMessage(n == 0 ? "init" : "act", strPayload + "}");
}

// Nine seats, each with its alias and balance texts in its data container and its action text beside it.
std::string TableDefinition()
{
    std::string strSeats, strConfigs;
    for (int i = 0; i < SEATS; ++i) {
        strSeats += R"({"type": "group", "id": "tablePlayerPos)" + std::to_string(i) + R"(", "x": )" +
                    std::to_string(20 + 200 * (i % 5)) + R"(, "y": )" + std::to_string(40 + 300 * (i / 5)) +
                    R"(, "children": [{"type": "group", "children": [)"
                    R"({"type": "text", "width": 120, "height": 20, "text": ""},)"
                    R"({"type": "text", "y": 24, "width": 120, "height": 20, "text": ""}]},)"
                    R"({"type": "text", "y": 48, "width": 120, "height": 20, "text": ""}]}, )";
        strConfigs += std::string(i ? ", " : "") + R"({"dealPos": [10, 20]})";
    }
    return R"({"designedViewportVars": {"stageDesignedWidth": 1024, "stageDesignedHeight": 576},
        "variables": {"playerCommonConfig": {"childrenPatterns": {"playerDataContainer": "0", "aliasText": "0/0",
                                                                  "balanceText": "0/1", "actionText": "1"}},
                      "playerSeatConfig": {"9": [)" +
           strConfigs + R"(]}},
        "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [)" +
           strSeats + R"({"type": "group", "id": "pokerTableGameStageMainContainer"}]}]})";
}

class TableModuleStageHoldsTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
    }
    void TearDown() override
    {
        m_vecSeats.clear();
        m_spTable.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
    }

    // Opens the table, stages its first message and binds its game stage and seats.
    void OpenTable()
    {
        IKtvPokerTable::CPokerTableParameters params;
        params.m_nCashGameId = 11;
        params.m_strInstance = "cg000001";
        m_upHarness = std::make_unique<CTableTestHarness>(CTableTestHarness::DEFAULT_PRELOADER, TableDefinition());
        ASSERT_EQ(m_upHarness->Open(params), 0);
        ASSERT_TRUE(m_upHarness->WaitLoaded());
        m_spTable = m_upHarness->Table();
        ASSERT_TRUE(m_spTable);
        ASSERT_TRUE(Stage(0));
        m_pStage = m_spTable->GetTableGameStage();
        ASSERT_NE(m_pStage, nullptr);
        m_vecSeats.assign(SEATS, nullptr);
        for (size_t i = 0; i < m_vecSeats.size(); ++i)
            ASSERT_TRUE(m_spTable->GetPlayerContainer(static_cast<int>(i), m_vecSeats[i]) && m_vecSeats[i]);
    }
    // Message n applied and staged.
    bool Stage(int n, int nAction = 3)
    {
        const int nUpdates = m_spTable->Record().nStageUpdates;
        m_upHarness->Push(SeatsMessage(n, nAction));
        const size_t nApplied = static_cast<size_t>(n) + 1;
        return m_spTable->WaitUntil([nApplied, nUpdates](const auto& r) {
            return r.vecApplied.size() == nApplied && r.nStageUpdates > nUpdates;
        });
    }
    // Waits until the reader counting nReads read twice since the last message was staged (at most 10 s).
    static void AwaitTwoReads(const std::atomic<int>& nReads, const std::atomic<bool>& bGiveUp)
    {
        const int nReadsBefore = nReads.load();
        const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (nReads.load() < nReadsBefore + 2 && !bGiveUp.load() && std::chrono::steady_clock::now() < tpEnd)
            std::this_thread::yield();
    }

    // The factory holds the formatter weakly.
    const std::shared_ptr<CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<CKtvPokerCurrencyFormatter>(CKtvVariant());
    // A test's labels outlive its table, whose texts listen to them.
    std::optional<ktvpokertest::CScopedDefaultLocalizer> m_optLocalizer;
    std::unique_ptr<CTableTestHarness> m_upHarness;
    std::shared_ptr<CTestPokerTable> m_spTable;
    libzarn::CStage* m_pStage = nullptr;
    std::vector<std::shared_ptr<CKtvPokerTablePlayerContainer>> m_vecSeats;
};

// What the seats show in one hold of the game stage's lock, as a frame reads them; empty when every seat shows its
// alias beside the balance of the same message, else what the first seat that does not shows.
std::string SeatsMismatch(const std::vector<std::shared_ptr<CKtvPokerTablePlayerContainer>>& vecSeats,
                          libzarn::CStage& stage, const std::vector<std::string>& vecBalanceTexts,
                          std::vector<std::string>& vecAliases)
{
    std::vector<std::string> vecBalances(vecSeats.size());
    vecAliases.assign(vecSeats.size(), {});
    stage.Lock();
    for (size_t i = 0; i < vecSeats.size(); ++i)
        if (const auto* pSet = vecSeats[i]->GetCurrentObjectsSet(); pSet && pSet->m_spAliasText && pSet->m_spBalanceText) {
            vecAliases[i] = pSet->m_spAliasText->GetText().c_str();
            vecBalances[i] = pSet->m_spBalanceText->GetText().c_str();
        }
    stage.Unlock();
    for (size_t i = 0; i < vecSeats.size(); ++i) {
        const std::string& strAlias = vecAliases[i];
        const bool bNamed = strAlias.size() > 1 && strAlias[0] == 'p' &&
                            strAlias.find_first_not_of("0123456789", 1) == std::string::npos;
        const size_t n = bNamed ? std::stoul(strAlias.substr(1)) : vecBalanceTexts.size();
        if (n >= vecBalanceTexts.size() || vecBalances[i] != vecBalanceTexts[n])
            return "seat " + std::to_string(i) + " shows \"" + strAlias + "\" beside \"" + vecBalances[i] + "\"";
    }
    return {};
}

TEST_F(TableModuleStageHoldsTest, AFrameNeverShowsOneMessagesAliasBesideAnothersBalance)
{
    ASSERT_NO_FATAL_FAILURE(OpenTable());
    const std::shared_ptr<CTestPokerTable>& spTable = m_spTable;
    libzarn::CStage* pStage = m_pStage;
    const std::vector<std::shared_ptr<CKtvPokerTablePlayerContainer>>& vecSeats = m_vecSeats;
    // The balance text of every message, as the table formats it (its rules do not change within the hand).
    std::vector<std::string> vecBalanceTexts;
    for (int n = 0; n < MESSAGES; ++n)
        vecBalanceTexts.push_back(spTable
                                      ->FormatMoney(Balance(n), MONEY_FORMAT_LONG,
                                                    IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED)
                                      .c_str());
    ASSERT_NE(vecBalanceTexts[0], vecBalanceTexts[1]) << "the balances must tell the messages apart";
    std::vector<std::string> vecAliases;
    ASSERT_EQ(SeatsMismatch(vecSeats, *pStage, vecBalanceTexts, vecAliases), "");
    ASSERT_EQ(vecAliases, std::vector<std::string>(SEATS, "p0"));

    // The reader takes the game stage's lock again and again, as frames do, while the window draws as well.
    std::atomic<bool> bStop{false};
    std::atomic<bool> bMismatch{false};
    std::atomic<int> nReads{0};
    std::string strMismatch;
    std::thread reader([&] {
        std::vector<std::string> vecSeen;
        while (!bStop.load() && !bMismatch.load()) {
            strMismatch = SeatsMismatch(vecSeats, *pStage, vecBalanceTexts, vecSeen);
            bMismatch.store(!strMismatch.empty());
            ++nReads;
        }
    });
    // One message at a time, each staged and read at least once before the next is pushed.
    int nStaged = 1;
    for (; nStaged < MESSAGES && !bMismatch.load() && Stage(nStaged); ++nStaged)
        AwaitTwoReads(nReads, bMismatch);
    bStop.store(true);
    reader.join();
    EXPECT_EQ(strMismatch, "");
    ASSERT_EQ(nStaged, MESSAGES) << "message " << nStaged << " was not staged";
    EXPECT_EQ(SeatsMismatch(vecSeats, *pStage, vecBalanceTexts, vecAliases), "");
    EXPECT_EQ(vecAliases, std::vector<std::string>(SEATS, "p" + std::to_string(MESSAGES - 1)));
}

// The alias, balance and action texts of every seat in one hold of the game stage's lock, as a frame reads them.
using SeatTexts = std::array<std::string, 3>;
std::vector<SeatTexts> ReadSeatTexts(const std::vector<std::shared_ptr<CKtvPokerTablePlayerContainer>>& vecSeats,
                                     libzarn::CStage& stage)
{
    std::vector<SeatTexts> vecTexts(vecSeats.size());
    stage.Lock();
    for (size_t i = 0; i < vecSeats.size(); ++i)
        if (const auto* pSet = vecSeats[i]->GetCurrentObjectsSet())
            for (const auto& [nSlot, pText] : {std::pair{0, pSet->m_spAliasText.get()},
                                               std::pair{1, pSet->m_spBalanceText.get()},
                                               std::pair{2, pSet->m_spActionText.get()}})
                vecTexts[i][static_cast<size_t>(nSlot)] = pText ? pText->GetText().c_str() : "-";
    stage.Unlock();
    return vecTexts;
}

// The seats' action texts change from message to message (a seat shows the action it took before its last one,
// a call in one round of the seats and a check in the next), while their balances and aliases change with each.
TEST_F(TableModuleStageHoldsTest, AFrameSeesASeatsBalanceAndActionTextsOfTheMessageItsAliasNames)
{
    m_optLocalizer.emplace();
    m_optLocalizer->Labels({{"table.player.actions.call", "Call"}, {"table.player.actions.check", "Check"}});
    ASSERT_NO_FATAL_FAILURE(OpenTable());
    libzarn::CStage* pStage = m_pStage;
    const std::vector<std::shared_ptr<CKtvPokerTablePlayerContainer>>& vecSeats = m_vecSeats;

    // Every distinct (seat, texts) a frame saw while the messages were staged, and what each seat showed once
    // each message was staged.
    std::atomic<bool> bStop{false};
    std::atomic<int> nReads{0};
    std::set<std::pair<size_t, SeatTexts>> setSeen;
    std::thread reader([&] {
        while (!bStop.load()) {
            const std::vector<SeatTexts> vecTexts = ReadSeatTexts(vecSeats, *pStage);
            for (size_t i = 0; i < vecTexts.size(); ++i)
                setSeen.insert({i, vecTexts[i]});
            ++nReads;
        }
    });
    std::map<std::string, std::vector<SeatTexts>> mapStaged{{"p0", ReadSeatTexts(vecSeats, *pStage)}};
    int nStaged = 1;
    for (; nStaged < MESSAGES && Stage(nStaged, (nStaged / SEATS) % 2 ? 1 : 2); ++nStaged) {
        mapStaged["p" + std::to_string(nStaged)] = ReadSeatTexts(vecSeats, *pStage);
        AwaitTwoReads(nReads, bStop);
    }
    bStop.store(true);
    reader.join();
    ASSERT_EQ(nStaged, MESSAGES) << "message " << nStaged << " was not staged";
    // The texts must tell the messages apart: each staged message shows other balances, and some seat's action
    // text changes within a round.
    ASSERT_NE(mapStaged["p1"][0][1], mapStaged["p2"][0][1]);
    std::set<std::string> setActions;
    for (const auto& [strAlias, vecTexts] : mapStaged)
        for (const SeatTexts& texts : vecTexts)
            setActions.insert(texts[2]);
    ASSERT_GE(setActions.size(), 3u) << "the action texts must change with the messages";
    for (const auto& [nSeat, texts] : setSeen) {
        const auto it = mapStaged.find(texts[0]);
        ASSERT_NE(it, mapStaged.end()) << "seat " << nSeat << " shows the alias \"" << texts[0] << "\"";
        EXPECT_EQ(texts, it->second[nSeat]) << "seat " << nSeat;
    }
}

} // namespace
