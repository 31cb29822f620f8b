// Fuzzes the helpers' reading of server strings and values: card lists, paths like "1/22/x", tags and tournament
// data of the wrong kinds, and the time and chip texts over arbitrary numbers. Nothing may crash; cards come in
// pieces of two, a path gives one number per token.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/ui/compliance/CPriorityErrorsFrMessageBox.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

const CFuzzCheck Check("helpers strings");

// Takes the next value off the front of the input and moves both arguments past it. When fewer
// than sizeof(T) bytes are left, the rest of the value stays zero: with 3 bytes left, an int32_t
// gets those three and a zero byte, and later calls return 0.
template <typename T>
T Take(const uint8_t*& pData, size_t& nSize)
{
    T value{};
    const size_t n = nSize < sizeof(T) ? nSize : sizeof(T);
    std::memcpy(&value, pData, n);
    pData += n;
    nSize -= n;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    using namespace ktvpokerlib;
    using H = CKtvPokerLibHelpersCollection;
    // Runs on the first input only. The static pointer keeps the formatter alive for the whole
    // process, so the chip and currency helpers find it on later inputs too.
    static auto s_spFormatter = [] {
        auto spFormatter = std::make_shared<CKtvPokerCurrencyFormatter>(CKtvVariant());
        spFormatter->Setup("en");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
        return spFormatter;
    }();
    (void)s_spFormatter;
    // The order of these reads fixes the input layout: bytes 0-7, 8-15, 16-19 and 20-23 are the
    // numbers, the rest is the text. An input of 24 bytes or fewer leaves the text empty.
    const int64_t nA = Take<int64_t>(pData, nSize);
    const int64_t nB = Take<int64_t>(pData, nSize);
    const int32_t nC = Take<int32_t>(pData, nSize);
    const int32_t nD = Take<int32_t>(pData, nSize);
    const std::string strText(reinterpret_cast<const char*>(pData), nSize);

    std::vector<TKtvString<char>> vecCards;
    const bool bCards = H::VectorizeCards(strText, vecCards);
    // The last piece may be a single character: "AhK" gives (3 + 1) / 2 = 2 pieces. Empty text
    // must return false and give (0 + 1) / 2 = 0 pieces.
    Check(bCards == !strText.empty() && vecCards.size() == (strText.size() + 1) / 2, "cards in pieces of two");
    std::vector<uint64_t> vecPath;
    H::ParseStringPathIntoIntArray(strText, vecPath);
    std::vector<TKtvString<char>> vecTokens;
    TKtvString<char>(strText).Tokenize(vecTokens, '/');
    // A token that is no number still needs its entry, so "1/22/x" gives three. Empty text is
    // tested apart, so the check does not depend on how Tokenize splits it.
    Check(strText.empty() ? vecPath.empty() : vecPath.size() == vecTokens.size(), "one number per token");

    const int32_t nPriority = CPriorityErrorsFrMessageBox::GetPriorityErrorCode(strText.c_str());
    Check(nPriority >= 0 && nPriority <= 5, "a priority error code in range");

    CKtvVariant value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        // A failed parse may already have filled part of the value, so it is cleared here and
        // after an exception; the helpers below then get an empty value.
        if (!parser.ParseJson(value))
            value.Clear();
    } catch (...) {
        value.Clear();
    }
    H::HasTournamentStarted(value);
    H::GetTourStartingTimeStringWithMonthAbbrev(value, nC, nullptr);
    for (const auto& [strKey, spMember] : std::as_const(value).AsMap()) {
        if (spMember && spMember->GetType() == CKtvVariant::Type::VECTOR) {
            H::GetZenTrixGameTypeStringFromTags(spMember->AsVector(), nullptr);
            H::ConvertValueVectorToStringVector(spMember->AsVector());
            H::GetDefinitionByOrientationFromVarPointer(spMember.get(), nC);
        }
        if (spMember)
            H::HasTournamentStarted(*spMember);
    }

    TKtvString<char> strOut;
    H::FormatTournamentTimeDuration(nC, "h", "m", strOut);
    H::FormatTimestampWithMonthAbbrev(static_cast<uint64_t>(nA), nullptr, 0, nD, nullptr);
    H::GetTournamentLevelLengthString(nC, nD & 1, nullptr, nD);
    H::GetTournamentLevelLengthString(nC, nD, (nA & 1) != 0, nullptr, static_cast<int>(nB));
    // The mask keeps the format within 0 to 7, for negative input as well: -1 & 7 is 7.
    const auto eFormat = static_cast<IKtvPokerTable::eSpecialChipsFormat>(nD & 7);
    H::GetTournamentChipsValueInBB(nA, nB, eFormat);
    H::GetCentsChipsValueInBB(nA, nB, eFormat);
    H::RoundAndApplyBBFormat(nA, eFormat, (nB & 1) != 0);
    // A result that wrapped around near the top of the int64_t range would come out below nA and
    // fail here.
    Check(H::RoundChipsStackSizeValue(nA) >= nA, "stacks round up");
    CKtvPokerSNGQueueRecord record;
    CKtvVariant rules;
    rules.AddToMap("maxMultiplier", static_cast<float>(nD));
    CKtvVariant data;
    data.AddToMap("rules", rules);
    record.SetData(data);
    // Bit 3 decides between the record and null, apart from the format in bits 0-2: nD = 9 gives
    // format 1 with the record. A negative nC turns into a large unsigned value, -1 into
    // 4294967295.
    H::GetJPSNGPrizepoolValue(static_cast<uint32_t>(nC), nA, (nD & 8) ? &record : nullptr);
    return 0;
}
