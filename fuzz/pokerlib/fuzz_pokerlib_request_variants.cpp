// Fuzzes the requests whose arguments are variants of any kind: the ticket and extra map of JoinSNGQueues, the
// ticket of MttRebuy and MttAddon, the one-step flag of Hello and the capabilities of Hello and ImBack. The built
// requests are caught before the connection manager. Each must follow its omission rules (a ticket only when it
// names one, by its whole value; "onestep" only for a flag; "capas" only when not empty), go to its address, and,
// when its text is accepted, read back as one JSON object of valid UTF-8 with its envelope.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <cjson/cJSON.h>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzReader.h"
#include "pokerlib/connection/PokerApiHelpers.h"
#include "pokerlib/connection/PokerApiJID.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Type = CKtvVariant::Type;

// The first byte picks one of five request calls, whose arguments are read from the remaining
// bytes. The call ends in the sink installed by LLVMFuzzerInitialize, which stores the request in
// g_sent; Caught checks what all requests share and returns the parameters, and the calling
// function compares them with rules worked out from its own arguments. g_sent must be reset before
// each input, since Caught expects a count of exactly one. The order of reads decides what a saved
// input means, so changing it gives stored inputs another meaning.
const CFuzzCheck Check("request variant");

// A value of any kind, the containers nested a few levels.
CKtvVariant Value(CFuzzReader& reader, int nDepth)
{
    switch (reader.Byte() % 15) {
    case 0: return CKtvVariant();
    case 1: return CKtvVariant(static_cast<unsigned char>(reader.Byte()));
    case 2: return CKtvVariant(static_cast<short>(reader.Bits()));
    case 3: return CKtvVariant(static_cast<int>(reader.Bits()));
    case 4: return CKtvVariant(static_cast<unsigned int>(reader.Bits()));
    case 5: return CKtvVariant(static_cast<long long>(reader.Bits()));
    case 6: return CKtvVariant(static_cast<unsigned long long>(reader.Bits()));
    case 7: {
        const uint64_t n = reader.Bits();
        // Copying raw bits reaches NaN, the infinities and denormals, which a conversion from an
        // integer would not produce.
        double d = 0;
        std::memcpy(&d, &n, sizeof(d));
        return CKtvVariant(d);
    }
    case 8: return CKtvVariant(reader.Byte() % 2 == 0);
    case 9: return CKtvVariant(TKtvString<char>(reader.Text()));
    case 10: return CKtvVariant(static_cast<void*>(nullptr));
    case 11:
    case 12:
        // Containers arise at depths 0 to 3, and at depth 4 the number 1 takes their place. With
        // at most 3 entries each, a value holds no more than 3 + 9 + 27 + 81 = 120 nested ones.
        if (nDepth < 4) {
            CKtvVariant container;
            const bool bMap = reader.Byte() % 2 == 0;
            // Setting the kind first means that a count of 0 yields an empty map or vector, a case
            // the ticket and extra rules must tell from an unset value.
            container.Reset(bMap ? Type::MAP : Type::VECTOR, true);
            for (int i = reader.Byte() % 4; i > 0; --i) {
                if (bMap) {
                    // Read in its own statement because the evaluation order of function arguments
                    // is unspecified; inside the call, the same bytes could give different keys
                    // and values from one build to another.
                    const std::string strKey = reader.Text();
                    container.AddToMap(strKey.c_str(), Value(reader, nDepth + 1));
                } else {
                    container.AddToVector(Value(reader, nDepth + 1));
                }
            }
            return container;
        }
        return CKtvVariant(1);
    // The remainder 0 to 999 is made an int before 500 is taken off, so it goes negative instead
    // of wrapping. The results run from about -71.4 to 71.3: 500 gives exactly 0, 503 gives about
    // 0.43.
    case 13: return CKtvVariant(static_cast<float>(static_cast<int>(reader.Bits() % 1000) - 500) / 7.0f);
    default: return CKtvVariant(std::make_shared<CKtvVariant>(3));
    }
}

// Gives 0 to 3 entries, none of them a null pointer. They start at depth 1, so they nest one level
// less than a value read directly.
CKtvVariant::VariantVector Vector(CFuzzReader& reader)
{
    CKtvVariant::VariantVector vec;
    for (int i = reader.Byte() % 4; i > 0; --i)
        vec.push_back(std::make_shared<CKtvVariant>(Value(reader, 1)));
    return vec;
}

// The count grows with each caught request while the other fields keep just the latest, so they
// describe the call under test only when nCount is 1.
struct SSent {
    int nCount = 0;
    CKtvObject request;
    TKtvString<char> strAddress;
    bool bMonitor = false;
};

// Global because the sink is installed once per process and has to reach the record of whichever
// input is running.
SSent g_sent;

// Tells whether the key is there even if its value pointer is null, a case that Param cannot tell
// from an absent key.
bool Has(const CKtvObject& params, const char* pszKey)
{
    return params.GetParameters().count(pszKey) != 0;
}

// The pointer belongs to params, so callers keep the object returned by Caught in a local for as
// long as they use it.
const CKtvVariant* Param(const CKtvObject& params, const char* pszKey)
{
    auto it = params.GetParameters().find(pszKey);
    return it == params.GetParameters().end() ? nullptr : it->second.get();
}

// Depends on the order of the enum: every kind placed between BYTE and DOUBLE counts as a number.
bool IsNumber(Type eType)
{
    return eType >= Type::BYTE && eType <= Type::DOUBLE;
}

// Whether a tournament ticket variant names a ticket, read plainly: a number whose whole value is not zero, or a
// vector with entries.
bool NamesTicket(const CKtvVariant& ticket)
{
    const Type eType = ticket.GetType();
    if (eType == Type::VECTOR)
        return ticket.GetSize() > 0;
    // Fractions are compared as doubles, so 0.43 names a ticket although its integer part is 0.
    // NaN differs from 0 and names one too.
    if (eType == Type::FLOAT || eType == Type::DOUBLE)
        return ticket.AsDouble() != 0.0;
    // Read unsigned, so values above the signed 64-bit maximum need no conversion.
    if (eType == Type::UINT64)
        return ticket.AsUInt64() != 0;
    // Negative numbers count as tickets here, unlike in JoinQueues, which wants a value above 0.
    // Testing the kind first keeps AsInt64 from being called on texts, maps and unset values.
    return IsNumber(eType) && ticket.AsInt64() != 0;
}

// The request that was caught, its action and parameters; checks the wire text on the way.
CKtvObject Caught(const char* pszAction, const TKtvString<char>& strAddress)
{
    Check(g_sent.nCount == 1, "one request per call");
    Check(g_sent.strAddress == strAddress, "sent to its address");
    Check(!g_sent.bMonitor, "on the master connection");
    TKtvString<char> strAction;
    Check(g_sent.request.GetParameter("action", strAction) && strAction == pszAction, "its action");
    CKtvObject params;
    Check(g_sent.request.GetChild("params", params), "params is an object");
    TKtvString<char> strText;
    // A refusal is a legal outcome, as the fuzzed texts may hold bytes that cannot be sent. The
    // parameters are returned either way, so the omission rules are checked for refused requests
    // as well.
    if (pokerapi::helpers::WriteRequestText(g_sent.request, strText)) {
        Check(pokerapi::helpers::IsValidUtf8(strText.data(), strText.size()), "valid UTF-8");
        cJSON* pRoot = cJSON_ParseWithLength(strText.data(), strText.size());
        Check(pRoot && cJSON_IsObject(pRoot), "parses back as an object");
        Check(cJSON_IsObject(cJSON_GetObjectItemCaseSensitive(pRoot, "params")), "envelope");
        cJSON_Delete(pRoot);
    } else {
        Check(strText.empty(), "a refused text is empty");
    }
    return params;
}

void JoinQueues(CFuzzReader& reader)
{
    const CKtvVariant::VariantVector sngIds = Vector(reader);
    const std::string strInstance = reader.Text();
    const std::string strBuyInType = reader.Text();
    const CKtvVariant ticket = Value(reader, 0);
    const CKtvVariant extra = Value(reader, 0);
    pokerapi::JoinSNGQueues(sngIds, TKtvString<char>(strInstance), TKtvString<char>(strBuyInType), ticket, extra);
    const CKtvObject params = Caught("joinSNGQueues", pokerapi::JID::TOURCTRL);
    const bool bExtraMap = extra.GetType() == Type::MAP;
    // The extra map may carry the same names as the regular parameters, so a key can be present
    // because of either source and the checks below allow for both.
    const auto inExtra = [&](const char* pszKey) { return bExtraMap && extra.GetFromMap(pszKey) != nullptr; };
    Check(Has(params, "sngids") || inExtra("sngids"), "sngids always");
    Check(Has(params, "instance"), "instance always");
    Check(Has(params, "buyInType") == (!strBuyInType.empty() || inExtra("buyInType")), "buyInType when given");
    // With a "ticketId" in the extra map, its presence says nothing about the ticket argument, so
    // the rule is checked only without one.
    if (!inExtra("ticketId")) {
        const Type eType = ticket.GetType();
        const bool bReadable = eType != Type::NONE && eType != Type::VECTOR && eType != Type::MAP;
        Check(Has(params, "ticketId") == (bReadable && ticket.AsInt64() > 0), "ticketId when above 0");
    }
    if (bExtraMap) {
        for (const auto& [strKey, spValue] : extra.AsMap()) {
            const CKtvVariant* pSent = Param(params, strKey.c_str());
            // Comparing kinds shows that an extra entry wins over a regular parameter of the same
            // name: an "instance" given as a number must not arrive as the text argument. Null
            // entries and empty names are exempt, and values are not compared.
            Check(!spValue || strKey.empty() || (pSent && pSent->GetType() == spValue->GetType()),
                  "every extra entry is copied");
        }
    }
}

void MttBuy(CFuzzReader& reader, bool bRebuy)
{
    const uint64_t nTable = reader.Bits();
    const TKtvString<char> strInstance(reader.Text());
    const TKtvString<char> strJid(reader.Text());
    const CKtvVariant ticket = Value(reader, 0);
    // Keeps the low 32 bits, so about half of the inputs give a negative multiplier, which must be
    // left out, while 0 must be sent.
    const auto nMultiplier = static_cast<int32_t>(reader.Bits());
    const bool bDecline = reader.Byte() % 2 == 1;
    if (bRebuy)
        pokerapi::MttRebuy(nTable, strInstance, strJid, ticket, nMultiplier, bDecline);
    else
        pokerapi::MttAddon(nTable, strInstance, strJid, ticket, nMultiplier, bDecline);
    const CKtvObject params = Caught(bRebuy ? "mttrebuy" : "mttaddon", strJid);
    const CKtvVariant* pTid = Param(params, "tid");
    // The kind is checked along with the value, so a table id above 32 bits, such as 4294967297,
    // has to arrive whole and not as 1.
    Check(pTid && pTid->GetType() == Type::UINT64 && pTid->AsUInt64() == nTable, "tid in 64 bits");
    Check(Has(params, "instance"), "instance always");
    Check(Has(params, "multiplier") == (nMultiplier >= 0), "multiplier when 0 or more");
    const CKtvVariant* pType = Param(params, "buyInType");
    if (bDecline) {
        Check(!Has(params, "ticketId"), "no ticket on a decline");
        // The two calls decline differently: a rebuy sends "buyInType" with an unset value, an
        // add-on leaves the key out.
        Check(bRebuy ? pType && pType->GetType() == Type::NONE : !pType, "declined buy-in type");
        return;
    }
    const bool bTicket = NamesTicket(ticket);
    Check(Has(params, "ticketId") == bTicket, "ticketId exactly when the variant names a ticket");
    Check(pType && pType->GetType() == Type::STRING && pType->AsString() == (bTicket ? "ticket" : "real"),
          "paid by ticket or real money");
}

void TableGreeting(CFuzzReader& reader, bool bHello)
{
    const uint64_t nTable = reader.Bits();
    const TKtvString<char> strInstance(reader.Text());
    const TKtvString<char> strJid(reader.Text());
    // The one-step value and the hand history flag are read for ImBack too, though it takes
    // neither, so both calls share one input layout.
    const CKtvVariant oneStep = Value(reader, 0);
    const CKtvVariant::VariantVector capabilities = Vector(reader);
    const bool bHandHistory = reader.Byte() % 2 == 1;
    if (bHello)
        pokerapi::Hello(nTable, strInstance, strJid, oneStep, capabilities, bHandHistory);
    else
        pokerapi::ImBack(nTable, strInstance, strJid, capabilities);
    const CKtvObject params = Caught(bHello ? "hello" : "imback", strJid);
    Check(Has(params, "tid") && Has(params, "instance"), "table envelope");
    const CKtvVariant* pCapas = Param(params, "capas");
    Check((pCapas != nullptr) == !capabilities.empty(), "capas when not empty");
    // Compares the number of entries, so an unset or empty capability must keep its place in the
    // list instead of being dropped.
    Check(!pCapas || pCapas->GetSize() == capabilities.size(), "every capability");
    if (!bHello)
        return;
    const CKtvVariant* pOneStep = Param(params, "onestep");
    // Numbers do not count as flags: a one-step value of 1 must leave the key out just as an unset
    // one does.
    Check((pOneStep != nullptr) == (oneStep.GetType() == Type::BOOL), "onestep only for a flag");
    Check(!pOneStep || pOneStep->AsBool() == oneStep.AsBool(), "onestep as given");
    Check(Has(params, "hh") == bHandHistory, "hh when set");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pokerapi::helpers::SetRequestSink([](const CKtvObject& request, const TKtvString<char>& strAddress, bool bMonitor) {
        ++g_sent.nCount;
        g_sent.request = request;
        g_sent.strAddress = strAddress;
        g_sent.bMonitor = bMonitor;
        return true;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFuzzReader reader(pData, nSize);
    g_sent = SSent();
    switch (reader.Byte() % 5) {
    case 0: JoinQueues(reader); break;
    case 1: MttBuy(reader, true); break;
    case 2: MttBuy(reader, false); break;
    case 3: TableGreeting(reader, true); break;
    default: TableGreeting(reader, false); break;
    }
    // Lets go of the caught request now, so its values do not live on until the next input.
    g_sent = SSent();
    return 0;
}
