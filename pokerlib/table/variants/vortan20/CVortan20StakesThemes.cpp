/*
 * Turns a map with amounts as text keys into a sorted table of copied blocks, and picks a game's
 * block from it with one ordered search.
 */
#include "pokerlib/table/variants/vortan20/CVortan20StakesThemes.h"

#include <charconv>
#include <iterator>

namespace ktvpokerlib {

bool CVortan20StakesThemes::ParseAmountKey(const std::string& strKey, int64_t& llOut)
{
    const char* pBegin = strKey.data();
    const char* pEnd = pBegin + strKey.size();
    // std::from_chars accepts no leading plus, so it is stepped over.
    if (pBegin != pEnd && *pBegin == '+')
        ++pBegin;
    if (pBegin == pEnd)
        return false;
    int64_t llValue = 0;
    const std::from_chars_result result = std::from_chars(pBegin, pEnd, llValue, 10);
    // A number followed by other characters fails too, and llOut then stays untouched.
    if (result.ec != std::errc() || result.ptr != pEnd)
        return false;
    llOut = llValue;
    return true;
}

CVortan20StakesThemes::ThemeMap CVortan20StakesThemes::Parse(const CKtvVariant& stakes)
{
    ThemeMap mapThemes;
    if (stakes.GetType() != CKtvVariant::Type::MAP)
        return mapThemes;
    for (const auto& [strKey, spValue] : stakes.AsMap()) {
        int64_t llAmount = 0;
        if (!spValue || !ParseAmountKey(std::string(strKey.c_str()), llAmount))
            continue;
        auto spCopy = std::make_shared<CKtvVariant>();
        spCopy->CopyFrom(*spValue);
        mapThemes[llAmount] = std::move(spCopy);
    }
    return mapThemes;
}

const CKtvVariant* CVortan20StakesThemes::Select(const ThemeMap& mapThemes, int64_t llMinBuyIn)
{
    if (mapThemes.empty())
        return nullptr;
    // With amounts 100 and 500, a buy-in of 300 finds 500 and steps back to 100; a buy-in of 50
    // finds 100 itself.
    auto it = mapThemes.upper_bound(llMinBuyIn);
    if (it == mapThemes.begin())
        return it->second.get();
    return std::prev(it)->second.get();
}

} // namespace ktvpokerlib
