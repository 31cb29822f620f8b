// The lobby's incoming messages: the first byte picks a message id (and whether it comes from an object), the rest
// is JSON made into its payload (for 108996 the server message record). Never a crash; at most one box per
// message; a table opened only with a type of the opening table and, for a buy-in or a ticket, an integer id of
// at most 32 bits; a flash notification only for scope "all" or "lobby" with a message.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "framework/displayobj/CDisplayObject.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace {

constexpr int kIds[] = {108996, 108992, 108994, 108999, 109003, 108715, 108716, 108717, 108718, 110305,
                        111266, 111269, 111274, 111276, 111268, 111271, 210200, 210257, 111242, 111291,
                        110270, 208295, 111192, 111193, 111194, 111195, 111196, 111197, 108993, 109031,
                        108197, 4102, 210232, 208293, 110212, 109052};

// Records what the lobby opens, answering a code the input chose.
class CFuzzTables : public ktvpokerlib::IKtvPokerTablesManager {
public:
    struct SOpen {
        int nType;
        CKtvVariant params;
    };
    std::vector<SOpen> vecOpens;
    int32_t nCode = 0;
    uint32_t GetMaxAllowedOpenedTablesLimit() override { return 4; }
    uint32_t GetOpenedTablesCount(bool, bool) override { return 2; }
    uint32_t GetOpenedTablesCountByTableType(ktvpokerlib::ePokerTableTypes) override { return 0; }
    uint32_t GetUnopenedTablesCount() override { return 0; }
    bool OpenClosedActiveTables() override { return false; }
    void StoreTempCashGameInitialBuyInValue(const TKtvString<char>&, int64_t) override {}
    TKtvString<char> GetNewUniqueInstanceId() override { return "1000"; }
    bool IsAllowedToOpenNewTablesBySpecificTablesLimit(int32_t) override { return true; }
    int32_t GetSpecificTablesLimitValue() override { return 3; }
    int32_t OpenNewTable(eTableType eType, const CKtvVariant& params) override
    {
        vecOpens.push_back({eType, params});
        return nCode;
    }
    std::shared_ptr<ktvpokerlib::IKtvPokerTable> GetTable(const TKtvString<char>&) override { return nullptr; }
    std::shared_ptr<ktvpokerlib::IKtvPokerTable> GetTable(const uint64_t&) override { return nullptr; }
    ktvpokerlib::CPokerTablesPriorityQueue* GetPriorityQueue() override { return nullptr; }
    bool IsPriorityQueueActionBlocked() override { return false; }
    bool ChangeTableInstance(const TKtvString<char>&, const TKtvString<char>&) override { return false; }
    TKtvString<char> GetTableGameModuleNameByType(eTableType, const ktvpokerlib::IKtvPokerTable::CPokerTableParameters&) override
    {
        return {};
    }
    bool CloseQueuedTablesWithLeave() override { return false; }
    bool SubscribeCashGamesTopScoresUpdate(const TKtvString<char>&) override { return false; }
    bool UnsubscribeCashGamesTopScoresUpdate(const TKtvString<char>&) override { return false; }
    bool GetCashGameTopScores(uint32_t, std::vector<int64_t>&) override { return false; }
};

// The lobby without a window: its boxes are counted.
class CFuzzLobby : public CTalvekLobby {
public:
    int nBoxes = 0;
    bool ShowAppModalMessageBox(const SModalMessageBoxShowData& data) override
    {
        ++nBoxes;
        delete data.pResultFunc;
        return true;
    }
};

bool IsTableType(int nType)
{
    return nType == 0 || nType == 1 || nType == 2 || nType == 3 || nType == 100 || nType == 101;
}

// A whole number of 0 to 2^32 - 1 of an integer or real kind.
bool IsId32(const CKtvVariant* p)
{
    if (!p)
        return false;
    const auto t = p->GetType();
    if (t == CKtvVariant::Type::FLOAT || t == CKtvVariant::Type::DOUBLE) {
        const double d = p->AsDouble();
        return d >= 0 && d <= 4294967295.0 && static_cast<double>(static_cast<uint64_t>(d)) == d;
    }
    if (t < CKtvVariant::Type::BYTE || t > CKtvVariant::Type::UINT64)
        return false;
    return t == CKtvVariant::Type::UINT64 ? p->AsUInt64() <= 4294967295ull
                                          : p->AsInt64() >= 0 && p->AsInt64() <= 4294967295ll;
}

size_t SizeOf(const CKtvVariant& v)
{
    return v.GetType() == CKtvVariant::Type::VECTOR || v.GetType() == CKtvVariant::Type::MAP ? v.GetSize() : 0;
}

CFuzzTables g_tables;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The client log must never land in the user's own folders.
    setenv("XDG_DATA_HOME", "/tmp/ktv-fuzz-lobby-messages", 1);
    setenv("XDG_CACHE_HOME", "/tmp/ktv-fuzz-lobby-messages", 1);
    CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
        if (std::string(pszIID) != ktvpokerlib::IKtvPokerTablesManager::IID)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&g_tables);
        return true;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 65536)
        return 0;
    const int nId = kIds[(pData[0] & 0x7f) % (sizeof(kIds) / sizeof(kIds[0]))];
    const bool bWithSender = (pData[0] & 0x80) != 0;
    const std::string strText(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    CKtvVariant value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        value.Clear();
    }
    g_tables.vecOpens.clear();
    g_tables.nCode = static_cast<int32_t>(strText.size() % 7) - 1;
    CFuzzLobby lobby;
    std::shared_ptr<libzarn::CDisplayObject> spSender = bWithSender ? libzarn::CDisplayObject::Create() : nullptr;
    CKtvVariant payload;
    if (nId == 108996) {
        auto spRecord = std::make_shared<CKtvVariant>();
        spRecord->AddToMap("data", value);
        payload = CKtvVariant(spRecord);
    } else {
        payload = value;
    }
    lobby.OnMessage(spSender.get(), nId, payload);
    if (lobby.nBoxes > 1)
        __builtin_trap();
    for (const auto& open : g_tables.vecOpens) {
        if (!IsTableType(open.nType))
            __builtin_trap();
        const bool bBuyIn = nId == 111268 || nId == 111271;
        if (bBuyIn && (!bWithSender || value.GetType() != CKtvVariant::Type::MAP || !IsId32(value.GetFromMap("id"))))
            __builtin_trap();
        if (bBuyIn && (nId == 111268 ? open.nType != 3 : open.nType != 1))
            __builtin_trap();
        // The open messages pass their payload on as it came.
        if (!bBuyIn && nId >= 111192 && nId <= 111197 &&
            (open.params.GetType() != value.GetType() || SizeOf(open.params) != SizeOf(value)))
            __builtin_trap();
        if (nId == 210200)
            __builtin_trap(); // a cash ticket is broadcast as the cash-table message, never opened in place
    }
    // Flash notifications: the reader's own rule, whatever the payload.
    if (value.GetType() == CKtvVariant::Type::MAP) {
        const auto record = CTalvekLobby::ReadFlashNotification(value, "promo", "FR", "DE");
        const CKtvVariant* pPopup = value.GetFromMap("popup");
        const CKtvVariant* pScope = pPopup && pPopup->GetType() == CKtvVariant::Type::MAP ? pPopup->GetFromMap("scope") : nullptr;
        if (!pScope)
            pScope = value.GetFromMap("scope");
        const CKtvVariant* pFirst = pScope && pScope->GetType() == CKtvVariant::Type::VECTOR && pScope->GetSize() > 0
                                        ? pScope->VectorAt(0)
                                        : nullptr;
        const bool bScoped = pFirst && pFirst->GetType() == CKtvVariant::Type::STRING &&
                             (pFirst->AsString() == "all" || pFirst->AsString() == "lobby");
        const CKtvVariant* pMsg = value.GetFromMap("msg");
        const bool bMsg = pMsg && pMsg->GetType() == CKtvVariant::Type::VECTOR && pMsg->GetSize() > 0;
        if (record && (!bScoped || !bMsg))
            __builtin_trap();
    }
    return 0;
}
