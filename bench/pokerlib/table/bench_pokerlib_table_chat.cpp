// The table chat service is offered every root-window message. 10,000 pre-built server message records (108996),
// 90% hand messages that are none of its business and 10% emotes for four open tables, through its OnMessage,
// against the bare work: read the tag, compare it, and for an emote look the table up and push the message.
// Goal: 1.5 times the bare work.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/PairedRatio.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/table/chat/CKtvPokerTableChatService.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "shared/variant/CKtvVariantBinaryWriter.h"

namespace {

using namespace ktvpokerlib;

// A table that only counts what it is given.
class CCountingTable : public ktvpokertest::CFakeTableModule {
public:
    CCountingTable() : CFakeTableModule("cashGamesTable") {}
    // Both sides end here, so the work per delivered message is the same. Looking at the
    // parameters makes it read the message; one without parameters isn't counted.
    void PushServerMessage(const CKtvObject& message) override
    {
        m_nPushed.fetch_add(message.GetParameters().size() ? 1 : 0, std::memory_order_relaxed);
    }
    std::atomic<uint64_t> m_nPushed{0};
};

// The tables manager with four open tables found by instance.
class CFourTables : public CKtvPokerTablesManager {
public:
    CFourTables()
    {
        for (int i = 0; i < 4; ++i)
            m_mapTables["cg00c00" + std::to_string(i)] = std::make_shared<CCountingTable>();
    }
    // Gives null for an unknown instance, which the bare side checks before it pushes.
    std::shared_ptr<IKtvPokerTable> GetTable(const TKtvString<char>& strInstance) override
    {
        const auto it = m_mapTables.find(strInstance);
        return it != m_mapTables.end() ? it->second : nullptr;
    }
    std::map<TKtvString<char>, std::shared_ptr<CCountingTable>> m_mapTables;
};

CKtvVariant Parse(const std::string& strText)
{
    CKtvVariant value;
    dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

// Builds one record as a shared variant. The instance follows n % 4, so record 5 is an act for
// "cg00c001" and record 10 an emote for "cg00c002". "tableChatMsg" is left out of acts altogether,
// not set to false.
std::shared_ptr<CKtvVariant> Record(bool bEmote, int n)
{
    auto spRecord = std::make_shared<CKtvVariant>();
    const std::string strInstance = "cg00c00" + std::to_string(n % 4);
    CKtvVariant data = Parse(bEmote ? R"({"tags":["emote"],"payLoad":{"instance":")" + strInstance + R"(","seat":2,"assetid":7}})"
                                    : R"({"tags":["act"],"payLoad":{"instance":")" + strInstance + R"(","seat":3,"amount":125}})");
    data.AddToMap("fromjid", "t9101@game.localhost");
    spRecord->AddToMap("data", data);
    spRecord->AddToMap("tag", bEmote ? "emote" : "act");
    spRecord->AddToMap("handMsg", !bEmote);
    if (bEmote)
        spRecord->AddToMap("tableChatMsg", true);
    return spRecord;
}

// Writes the definition file's layout: two leading bytes, the number of entries, then for each
// entry the length of its name, the name and its value. Two entries therefore begin 2, 1, 2, 0, 0,
// 0, followed by the first name's length.
std::vector<unsigned char> DefinitionBytes(const CKtvVariant& parameters)
{
    std::vector<unsigned char> out{2, 1};
    auto appendInt32 = [&out](uint32_t n) {
        // Lowest byte first, whatever the byte order of the machine: 23 becomes 23, 0, 0, 0.
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(n >> (8 * i)));
    };
    appendInt32(static_cast<uint32_t>(parameters.AsMap().size()));
    for (const auto& [strName, spValue] : parameters.AsMap()) {
        appendInt32(static_cast<uint32_t>(strName.size()));
        out.insert(out.end(), strName.begin(), strName.end());
        // A writer of its own for each value, finished before the next name is appended, keeps the
        // entries in sequence.
        CKtvVariantBinaryWriter writer(out);
        writer.WriteValue(*spValue);
        writer.Finish();
    }
    return out;
}

// Offer's two lambdas capture nothing and reach the tables, the service and the messages through
// these globals, so main must fill them before the benchmarks run.
CFourTables* g_pTables = nullptr;
CKtvPokerTableChatService* g_pChat = nullptr;
std::vector<CKtvVariant> g_vecMessages;

void Offer(benchmark::State& state)
{
    ktvbench::RunPaired(
        state,
        [] {
            for (const CKtvVariant& message : g_vecMessages)
                benchmark::DoNotOptimize(g_pChat->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, message));
        },
        [] {
            for (const CKtvVariant& message : g_vecMessages) {
                // Each message wraps a shared record, so the bare side also has to go through the
                // pointer first.
                const CKtvVariant& record = *message.AsVariantPtr();
                const CKtvVariant* pTag = dbread::Find(record, "tag");
                // Nine records in ten stop here, so this tag check makes up much of the bare
                // figure.
                if (!pTag || pTag->AsString() != "emote")
                    continue;
                const CKtvVariant* pData = dbread::Find(record, "data");
                // The look-ups go unchecked because Record puts "data", "payLoad" and "instance"
                // into each message.
                const CKtvVariant* pInstance = dbread::Find(*dbread::Find(*pData, "payLoad"), "instance");
                if (std::shared_ptr<IKtvPokerTable> spTable = g_pTables->GetTable(pInstance->AsString())) {
                    CKtvObject object;
                    object.Copy(pData->AsMap());
                    spTable->PushServerMessage(object);
                }
            }
        });
}

} // namespace

int main(int argc, char** argv)
{
    // The order matters at exit: statics are destroyed in reverse, so the chat service goes before
    // the tables it looks up.
    static CFourTables s_tables;
    static CKtvPokerTableChatService s_chat;
    g_pTables = &s_tables;
    g_pChat = &s_chat;
    // Installed before the service is initialized, and answers for the tables manager alone.
    CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, IKtvPokerTablesManager::IID) != 0)
            return false;
        *ppService = static_cast<IKtvPokerTablesManager*>(g_pTables);
        return true;
    });
    // The process id keeps runs at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ktv-bench-table-chat-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Asset 7 is the one the emote records name in "assetid".
    const std::vector<unsigned char> vecBytes = DefinitionBytes(Parse(
        R"({"defPokerTableChatGroups":[{"id":2,"fillType":1}],
            "defPokerTableChatAssets":[{"id":7,"type":2,"resourceId":"emote07"}]})"));
    // The unnamed stream closes at the end of this statement, so the bytes are on file before the
    // service is started.
    std::ofstream(dir / "tableChatDefinition.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(vecBytes.data()), static_cast<std::streamsize>(vecBytes.size()));
    CKtvVariant block;
    // Given without the ".bin" ending that the file on disk has.
    block.AddToMap("defFilename", TKtvString<char>((dir / "tableChatDefinition").string()));
    CKtvVariant config;
    config.AddToMap("pokerTableChatService", block);
    const bool bReady = s_chat.InitializeService(config) && s_chat.StartService();
    // Removed before the result is looked at, so a failed start leaves no directory behind either.
    std::filesystem::remove_all(dir);
    if (!bReady) {
        std::fprintf(stderr, "the chat service did not start\n");
        return 1;
    }
    // Gives 1,000 emotes and 9,000 acts, spread evenly and built ahead of any timing.
    for (int i = 0; i < 10000; ++i)
        g_vecMessages.emplace_back(Record(i % 10 == 0, i));
    benchmark::RegisterBenchmark("table_chat/offer_10000_records", Offer)->UseManualTime()->Unit(benchmark::kMicrosecond);
    const int nResult = ktvbench::RunAndReport(argc, argv, {{"table_chat/offer_10000_records", 1.5}});
    s_chat.DestroyService();
    return nResult;
}
