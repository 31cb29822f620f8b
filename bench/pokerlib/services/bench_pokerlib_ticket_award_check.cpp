// Three hot paths of the account services, each against its bare form in the same run:
// - the new-ticket award check on a cash-game tickets update: 20 award records with name filters against 300
//   cash tickets, against a bare loop that takes the same ticket list and applies the same string tests (goal 2x);
// - the achievements trigger service offered every root-window message: a delivery of 64 messages (payload copied,
//   the callback reached through the weak hold a window keeps) to the service, against the same delivery to an empty
//   callback (goal 1.5x);
// - the feeder's inflating of a pushed hand in 50-byte steps, against one inflate into a large buffer (reported).

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/crypt/KtvCrypt.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/achievements/CAchievementsTriggerService.h"
#include "pokerlib/services/handhistory/CKtvPokerHandHistoryExportService.h"
#include "pokerlib/services/tickets/CKtvNewTicketAwardService.h"
#include "pokerlib/tests/services/tickets/support/CTicketAwardDatabase.h"
#include "shared/files/CKtvBlob.h"

namespace {

constexpr int kRecords = 20;
constexpr int kTickets = 300;
constexpr int kMessages = 64;

CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

class CQuietAward : public ktvpokerlib::CKtvNewTicketAwardService {
protected:
    void Broadcast(int, const CKtvVariant&) override {}
    bool RequestCashGamesTickets() override { return true; }
    bool RequestTournamentsTickets() override { return true; }
};

const char* const kWords[] = {"Freeroll", "Cash", "Welcome", "Turbo", "Holdem"};

std::string TicketName(int i) { return std::string(kWords[i % 5]) + " ticket " + std::to_string(i); }

void BM_TicketAwardCheck(benchmark::State& state)
{
    auto spDatabase = std::make_shared<ktvpokertest::CTicketAwardDatabase>();
    spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    std::string strTickets = "{\"cgtickets\": [";
    for (int i = 1; i <= kTickets; ++i) {
        strTickets += (i > 1 ? ", [" : "[") + std::to_string(i) + ", \"" + TicketName(i) + "\", 1, " +
                      std::to_string(10 * (i % 7)) + ", 4102444800, 500, 0, 10, {\"game\": \"holdem\"}, \"active\", " +
                      std::to_string(1000 + i) + ", 0]";
    }
    spDatabase->m_cashTickets.Update(Json(strTickets + "]}"), false);
    std::string strRecords = "{\"cashgames\": [";
    for (int r = 1; r <= kRecords; ++r) {
        strRecords += (r > 1 ? ", " : "") + std::string("{\"id\": ") + std::to_string(r) +
                      ", \"broadcastMsgId\": [[5000]], \"ticketFilter\": {\"nameStartsWith\": \"" + kWords[r % 5] +
                      "\", \"nameConsistsNoCase\": \"TICKET\", \"gameType\": \"holdem\"}}";
    }
    CKtvVariant block(CKtvVariant::VariantMap{});
    block.AddToMap("newTicketAwardService", Json(strRecords + "]}"));
    CQuietAward service;
    service.InitializeService(block);
    service.StartService();
    // The same tests, written out: the ticket list, then per record the state, game, name and time tests.
    auto fnBare = [&] {
        std::vector<ktvpokerlib::CCashGameTicketDBTableRecord> vecTickets;
        spDatabase->m_cashTickets.GetTicketsListByGameFilter(vecTickets, 0, CKtvVariant(CKtvVariant::VariantMap{}));
        int nMatches = 0;
        for (int r = 1; r <= kRecords; ++r) {
            const TKtvString<char> strPrefix = kWords[r % 5];
            for (const auto& ticket : vecTickets) {
                TKtvString<char> strLower = ticket.m_strName;
                strLower.ToLower();
                const auto it = ticket.m_mapRestrictions.find("game");
                nMatches += ticket.m_eStatus == 0 && it != ticket.m_mapRestrictions.end() &&
                            ktvpokerlib::dbread::String(it->second.get()) == "holdem" &&
                            ticket.m_strName.starts_with(strPrefix) && strLower.find("ticket") != TKtvString<char>::npos &&
                            ticket.m_uId != 0 && ticket.m_ullCreated > 5000;
            }
        }
        benchmark::DoNotOptimize(nMatches);
    };
    ktvbench::RunPaired(state, [&] { service.HandleCashGamesTicketsUpdate(false); }, fnBare);
    service.StopService();
    CKtvPokerLibApplicationFactory::Reset();
}

class CEmptyCallback : public libzarn::IWindowMessageCallback {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
};

class CQuietTriggers : public ktvpokerlib::CAchievementsTriggerService {
protected:
    bool SendTrigger(const TKtvString<char>&) override { return true; }
    libzarn::IWindow* GetRootWindow() override { return nullptr; }
    int GetDeviceType() override { return DEVICE_TYPE_DESKTOP; }
};

// A window's delivery of a batch of messages: each payload copied into the queue, then handed to the callback the
// window holds weakly.
void Deliver(const std::weak_ptr<libzarn::IWindowMessageCallback>& wpCallback, const CKtvVariant& payload)
{
    for (int i = 0; i < kMessages; ++i) {
        const CKtvVariant queued(payload);
        if (std::shared_ptr<libzarn::IWindowMessageCallback> sp = wpCallback.lock())
            benchmark::DoNotOptimize(sp->OnMessage(nullptr, 100000 + i, queued));
    }
}

void BM_AchievementsOnMessage(benchmark::State& state)
{
    auto spService = std::make_shared<CQuietTriggers>();
    spService->InitializeService(Json(R"({"achievementsService": {"messagesCatch": {
        "108993": [{"achId": "login"}], "100007": [{"achId": "a", "conditions": [{"type": 1, "key": "k", "value": 1}]}],
        "109209": [{"achId": "b"}], "110305": [{"achId": "c"}]}}})"));
    spService->StartService();
    auto spEmpty = std::make_shared<CEmptyCallback>();
    const std::weak_ptr<libzarn::IWindowMessageCallback> wpService = spService;
    const std::weak_ptr<libzarn::IWindowMessageCallback> wpEmpty = spEmpty;
    const CKtvVariant payload = Json(R"({"instance": "1001", "k": 2})");
    ktvbench::RunPaired(state, [&] { Deliver(wpService, payload); }, [&] { Deliver(wpEmpty, payload); });
    spService->DestroyService();
}

void BM_FeederInflateSteps(benchmark::State& state)
{
    std::string strHand;
    for (int i = 0; i < 200; ++i)
        strHand += "Seat " + std::to_string(i % 9 + 1) + ": player" + std::to_string(i) + " calls 0.10\n";
    uLongf nSize = compressBound(static_cast<uLong>(strHand.size()));
    std::vector<Bytef> vecStream(nSize);
    compress(vecStream.data(), &nSize, reinterpret_cast<const Bytef*>(strHand.data()), static_cast<uLong>(strHand.size()));
    vecStream.resize(nSize);
    CKtvBlob blob;
    blob.m_vecData.assign(vecStream.begin(), vecStream.end());
    TKtvString<char> strBase64;
    ktvpokerlib::crypt::KtvCryptBinaryToBase64(blob, strBase64);
    std::string strOut;
    auto fnOneInflate = [&] {
        CKtvBlob decoded;
        ktvpokerlib::crypt::KtvCryptBase64ToBinaryProtectData(strBase64, decoded);
        std::vector<unsigned char> vecOut(strHand.size() * 2);
        uLongf nOut = static_cast<uLongf>(vecOut.size());
        uncompress(vecOut.data(), &nOut, decoded.GetData(), static_cast<uLong>(decoded.GetSize()));
        benchmark::DoNotOptimize(nOut);
    };
    ktvbench::RunPaired(
        state, [&] { ktvpokerlib::CKtvPokerHandHistoryExportService::InflateHandText(strBase64, strOut); }, fnOneInflate);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("ticket_award_check_20x300", BM_TicketAwardCheck)->Iterations(200)->UseManualTime();
    benchmark::RegisterBenchmark("achievements_on_message", BM_AchievementsOnMessage)->Iterations(20000)->UseManualTime();
    benchmark::RegisterBenchmark("feeder_inflate_50_byte_steps", BM_FeederInflateSteps)->Iterations(2000)->UseManualTime();
    return ktvbench::RunAndReport(argc, argv,
                                  {{"ticket_award_check_20x300", 2.0},
                                   {"achievements_on_message", 1.5},
                                   {"feeder_inflate_50_byte_steps", 0.0}});
}
