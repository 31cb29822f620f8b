/*
 * Parses the table's JSON once at construction, then walks that tree again on each call, so no
 * result is cached. Key lookups go through At, which passes a null on, so text that does not parse
 * reads as a table with no hands, no errors and empty strings. An empty list of faults therefore
 * proves something only beside Valid() and a hand count above zero.
 */
#include "client/tests/support/platform/CSandboxTableRecord.h"

namespace ktvclienttest {

namespace {

const cJSON* At(const cJSON* pItem, const char* pszKey)
{
    return pItem ? cJSON_GetObjectItemCaseSensitive(pItem, pszKey) : nullptr;
}

// A missing or non-numeric item gives -1, so it can be told from a real 0; a fraction is cut off.
long long Num(const cJSON* pItem)
{
    return cJSON_IsNumber(pItem) ? static_cast<long long>(pItem->valuedouble) : -1;
}

// A missing array sums to 0, but an entry that is no number takes 1 off the total.
long long Sum(const cJSON* pArray)
{
    long long llTotal = 0;
    const cJSON* pItem = nullptr;
    cJSON_ArrayForEach(pItem, pArray)
        llTotal += Num(pItem);
    return llTotal;
}

std::string Line(long long llNumber, const std::string& strWhat, long long llGot, long long llWanted)
{
    return "hand " + std::to_string(llNumber) + ": " + strWhat + " " + std::to_string(llGot) + ", not " +
           std::to_string(llWanted);
}

} // namespace

CSandboxTableRecord::CSandboxTableRecord(const std::string& strJson)
    : m_strJson(strJson), m_spRoot(cJSON_Parse(strJson.c_str()), &cJSON_Delete)
{
}

const cJSON* CSandboxTableRecord::World() const
{
    return At(m_spRoot.get(), "world");
}

std::string CSandboxTableRecord::Phase() const
{
    const cJSON* pPhase = At(m_spRoot.get(), "phase");
    return cJSON_IsString(pPhase) ? pPhase->valuestring : "";
}

int CSandboxTableRecord::Hands() const
{
    return cJSON_GetArraySize(At(World(), "hands"));
}

std::vector<std::string> CSandboxTableRecord::ErrorKinds() const
{
    std::vector<std::string> vecKinds;
    const cJSON* pError = nullptr;
    cJSON_ArrayForEach(pError, At(m_spRoot.get(), "errors"))
    {
        const cJSON* pKind = At(pError, "kind");
        // The placeholder keeps one entry for each error, so the count and the order still match
        // the table's list.
        vecKinds.push_back(cJSON_IsString(pKind) ? pKind->valuestring : "?");
    }
    return vecKinds;
}

std::string CSandboxTableRecord::Winner() const
{
    const cJSON* pWinner = At(World(), "winner");
    return cJSON_IsString(pWinner) ? pWinner->valuestring : "";
}

int CSandboxTableRecord::HeroPlace() const
{
    const cJSON* pPlace = nullptr;
    cJSON_ArrayForEach(pPlace, At(World(), "places"))
    {
        if (cJSON_IsTrue(At(pPlace, "hero")))
            return static_cast<int>(Num(At(pPlace, "place")));
    }
    return 0;
}

std::vector<long long> CSandboxTableRecord::BuyIns() const
{
    std::vector<long long> vecBuyIns;
    const cJSON* pAmount = nullptr;
    cJSON_ArrayForEach(pAmount, At(World(), "buyIns"))
        vecBuyIns.push_back(Num(pAmount));
    return vecBuyIns;
}

// With 3000 seated, hand 1 must start and end at 3000; a rebuy of 1000 with beforeHand 2 then
// makes hand 2 start at 4000.
std::vector<std::string> CSandboxTableRecord::HandsThatDoNotAddUp(long long llSeated) const
{
    std::vector<std::string> vecFaults;
    long long llBefore = llSeated;
    const cJSON* pHand = nullptr;
    cJSON_ArrayForEach(pHand, At(World(), "hands"))
    {
        const long long llNumber = Num(At(pHand, "number"));
        // The scripted players who bought in again before this hand.
        const cJSON* pRebuy = nullptr;
        cJSON_ArrayForEach(pRebuy, At(World(), "rebuys"))
        {
            if (Num(At(pRebuy, "beforeHand")) == llNumber)
                llBefore += Num(At(pRebuy, "amount"));
        }
        const long long llStart = Sum(At(pHand, "start"));
        const long long llEnd = Sum(At(pHand, "end"));
        if (llStart != llBefore)
            vecFaults.push_back(Line(llNumber, "stacks before", llStart, llBefore));
        if (llEnd != llStart)
            vecFaults.push_back(Line(llNumber, "stacks after", llEnd, llStart));
        const long long llIn = Num(At(pHand, "contributed"));
        // Two missing amounts would both read as -1 and look equal, so a hand with nothing
        // contributed is a fault too.
        if (Num(At(pHand, "awarded")) != llIn || llIn <= 0)
            vecFaults.push_back(Line(llNumber, "pots paid", Num(At(pHand, "awarded")), llIn));
        // Carrying on from the real end keeps one bad hand from marking the later ones.
        llBefore = llEnd;
    }
    return vecFaults;
}

} // namespace ktvclienttest
