// The hand replayer without a window. Byte 0 even: the step machine. A hand of up to 48 messages whose kinds
// come from the input (turn, time bank, action, init, flop, finished, empty, or a short text), half of them hand
// messages with a hero block of any length and cards of any kind, fuzzed flop, turn and river indices, then up to
// 256 operations: the eleven controls and moves to one of three hands. Every message played is applied to the
// table's state and the hero's cards restored from the earlier ones. Invariants: it terminates, the step stays in
// [-1, n] and every message played has an index in [0, n).
// Byte 0 odd: a download answer: a transfer code, an HTTP code, a fuzzed "zentrixTableColors" block and theme
// property (as JSON texts) and the answer's bytes, through the hand-over to the message thread. Invariants: no
// crash on any kind, an answer above 8 MiB is refused, the colours of a hand come from the blocks or the defaults.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <standin/app.h>
#include <standin/headless.h>

#include "framework/app/CBoss.h"
#include "framework/app/MainAppThread.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzReader.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/replayer/CKtvReplayerTableColors.h"
#include "pokerlib/table/replayer/CReplayerTableLibBase.h"
#include "pokerlib/table/replayer/ReplayerMessageIds.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;
using Hand = IKtvPokerDBHandHistoryTable::CHandMessageHistory;

const CFuzzCheck Check("fuzz_pokerlib_replayer");
constexpr size_t kMaxMessages = 48;
constexpr size_t kMaxOperations = 256;

CKtvVariant ParseJson(const std::string& strText)
{
    CKtvVariant value;
    if (strText.empty() || strText.size() > static_cast<size_t>(INT32_MAX))
        return value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        value.Clear();
    }
    return value;
}

// Three hands of one instance, ids 1 to 3; the record of each is the fuzzed one.
class CFuzzHands : public IKtvPokerDBHandHistoryTable {
public:
    uint64_t GetNextHandId(uint64_t n) override { return n >= 1 && n < 3 ? n + 1 : 0; }
    uint64_t GetPreviousHandId(uint64_t n) override { return n > 1 && n <= 3 ? n - 1 : 0; }
    bool IsHandRecordExist(uint64_t n, bool) override { return n >= 1 && n <= 3; }
    TKtvString<char> GetTableInstance(uint64_t) override { return "t1"; }
    uint64_t GetFirstHandIdByTableInstance(const TKtvString<char>&) override { return 1; }
    uint64_t GetLastHandIdByTableInstance(const TKtvString<char>&) override { return 3; }
    HistoryPtr GetHandHistoryMessageData(uint64_t n) override { return IsHandRecordExist(n, true) ? spHand : nullptr; }
    CKtvObject GetHandMessage(uint64_t, uint32_t) override { return {}; }
    int32_t GetHandFlopIndex(uint64_t) override { return -1; }
    int32_t GetHandTurnIndex(uint64_t) override { return -1; }
    int32_t GetHandRiverIndex(uint64_t) override { return -1; }
    int32_t GetHandEndIndex(uint64_t) override { return -1; }
    uint32_t GetHistoryLength(uint64_t n) override
    {
        return spHand && IsHandRecordExist(n, true) ? static_cast<uint32_t>(spHand->m_vecMessages.size()) : 0;
    }
    CKtvVariant GetStoredHandIds() override { return {}; }
    void OnHandMessage(const CKtvObject&) override {}
    bool AddBountyRevealMessage(uint64_t, const CKtvVariant&) override { return false; }
    void Reset() override {}
    void AddHandMessage(const CKtvObject&) override {}

    std::shared_ptr<Hand> spHand;
};

class CFuzzReplayer : public CReplayerTableLibBase {
public:
    explicit CFuzzReplayer(IKtvPokerDBHandHistoryTable* pHands)
    {
        m_pHandHistoryTable = pHands;
        Parameters params;
        params.m_uReplayedHandId = 1;
        m_spParameters.Reset(std::move(params));
        CreateCurrentTableState();
    }
    // A played message goes straight to the table's state and the hero's cards, as the drain would apply it.
    void PushServerMessage(const CKtvObject& message) override
    {
        CKtvVariant payload;
        message.GetParameter("payLoad", payload);
        const int nIndex = dbread::Int(dbread::Find(payload, "i"), -1);
        Check(nIndex >= 0 && nIndex < MessageCount(), "a played message lies in the hand");
        UpdateGameState(message);
    }
    void Loaded() { m_serverMessages.SetPreloading(false); }
    void SetColours(const CKtvVariant& block) { m_varZentrixTableColors = block; }
    // No window to show: loaded means the queue drains.
    void OnGameLoadedAndReady() override { Loaded(); }
    using CReplayerTableLibBase::HandleControl;
    using CReplayerTableLibBase::HandleDownloadDone;
    using CReplayerTableLibBase::MessageCount;

    int nLayouts = 0;

protected:
    void BuildReplayLayout() override { ++nLayouts; }
    bool ShowReplayErrorBox(const Str&) override { return true; }
};

const char* const kKinds[] = {"pturn", "manualtb", "act", "init", "flop", "finished", "", nullptr};

// A message of the replayed hand (id 1) of a three-seat table with a hero block of 4 to 8 entries whose cards
// slot is a text (fuzzed, or none) or a number.
CKtvVariant HandPayload(CFuzzReader& in, int nIndex)
{
    const uint8_t uShape = in.Byte();
    std::string strText = uShape % 3 == 1 ? in.Text() : std::string();
    std::erase_if(strText, [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
    const std::string strCards = uShape % 3 == 0 ? "7" : "\"" + strText + "\"";
    std::string strHero = R"("t1",1,0,)" + strCards;
    for (int n = 4; n < 4 + (uShape / 3) % 5; ++n)
        strHero += ",0";
    CKtvVariant payload = ParseJson(R"({"hid":1,"tid":1,"p":[)" + strHero +
                                    R"(],"c":["s0|s1|s2",[1,1,1],[500000,500000,500000],[0,0,0],[],"","","",2,)" +
                                    std::to_string(nIndex + 1) + R"(,2,0,0,)" + std::to_string(in.Byte() % 5) +
                                    R"(,[4,4,4],2000,0,1000,0]})");
    if (!dbread::IsMap(&payload))
        payload.Clear();
    payload.AddToMap("i", nIndex);
    return payload;
}

void RunSteps(CFuzzReader& in)
{
    CFuzzHands hands;
    hands.spHand = std::make_shared<Hand>();
    Hand& hand = *hands.spHand;
    const size_t nMessages = in.Byte() % (kMaxMessages + 1);
    for (size_t i = 0; i < nMessages; ++i) {
        const uint8_t uKind = in.Byte() % 8;
        const std::string strKind = kKinds[uKind] ? kKinds[uKind] : in.Text();
        CKtvObject message;
        if (uKind != 6) {
            CKtvVariant tags;
            // Every other message is of the hand, with the hero's block: the played state and the hero's cards.
            CKtvVariant payload = in.Byte() % 2 ? HandPayload(in, static_cast<int>(i)) : CKtvVariant();
            if (!dbread::IsMap(&payload))
                payload.AddToMap("i", static_cast<int>(i));
            tags.AddToVector(strKind.c_str());
            message.SetParameter("tags", tags);
            message.SetParameter("payLoad", payload);
        }
        hand.m_vecMessages.push_back(message);
    }
    hand.m_iFlopIndex = static_cast<int8_t>(in.Byte());
    hand.m_iTurnIndex = static_cast<int8_t>(in.Byte());
    hand.m_iRiverIndex = static_cast<int8_t>(in.Byte());
    CFuzzReplayer table(&hands);
    table.OnCreateTableLayout();
    table.Loaded();
    table.GoToHandNow(1);
    const int32_t nCount = static_cast<int32_t>(nMessages);
    for (size_t nOp = 0; nOp < kMaxOperations && !in.Empty(); ++nOp) {
        const uint8_t uOp = in.Byte() % 14;
        if (uOp < 11)
            table.HandleControl(ZRM_KTVPOKERLIB_REPLAY_CONTROL_1 + uOp);
        else
            table.GoToHandNow(uOp - 10);
        Check(table.GetReplayStep() >= -1 && table.GetReplayStep() <= nCount, "the step stays in [-1, n]");
    }
}

void RunDownload(CFuzzReader& in)
{
    const int nTransfer = static_cast<int>(in.Byte() % 4 == 0 ? in.Byte() : 0);
    const int nCode = in.Byte() % 2 ? 200 : static_cast<int>(in.Byte()) * 3;
    const CKtvVariant colours = ParseJson(in.Text() + in.Text() + in.Text());
    const CKtvVariant theme = ParseJson(in.Text() + in.Text() + in.Text());
    std::vector<unsigned char> vecBody;
    while (!in.Empty())
        vecBody.push_back(in.Byte());
    // Now and then an answer past the limit: refused like any unusable answer.
    const bool bHuge = !vecBody.empty() && vecBody[0] == 0xff;
    if (bHuge)
        vecBody.resize(CReplayerTableLibBase::kMaxAnswerBytes + 1, ' ');
    CFuzzHands hands;
    CFuzzReplayer table(&hands);
    table.SetColours(colours);
    std::thread worker([&] { table.OnDownloadFinished(nTransfer, nCode, vecBody); });
    worker.join();
    table.HandleDownloadDone(0);
    table.HandleDownloadDone(0);
    Check(table.nLayouts <= 1, "one answer builds the layout at most once");
    Check(!bHuge || table.nLayouts == 0, "an answer above 8 MiB is refused");
    if (const std::shared_ptr<Hand>& spHand = table.GetHand()) {
        Check(table.nLayouts == 1, "a taken hand builds the layout");
        CKtvReplayerTableColors::ApplyThemeData(theme, *spHand);
    }
    Hand hand;
    hand.m_llPrizePool = static_cast<int64_t>(in.Bits());
    hand.m_llBuyIn = static_cast<int64_t>(vecBody.size() % 7);
    hand.m_iBackgroundId = static_cast<int32_t>(vecBody.size() % 9);
    CKtvReplayerTableColors::ApplyDefinitionColours(&colours, hand);
    CKtvReplayerTableColors::ApplyThemeData(theme, hand);
    const auto optKey = CKtvReplayerTableColors::RatioKey(hand.m_llPrizePool, hand.m_llBuyIn);
    if (optKey)
        Check(!optKey->empty() && optKey->c_str()[0] != '-', "a ratio key is a non-negative decimal");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    standin::headless::Reset();
    standin::ui::Application::CreateShared(standin::Backend::Headless);
    g_idLibzarneloMainAppThread = std::this_thread::get_id();
    libzarn::CBoss::GetInstance()->Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFuzzReader in(pData, nSize);
    if (in.Byte() % 2 == 0)
        RunSteps(in);
    else
        RunDownload(in);
    return 0;
}
