/*
 * Turns untrusted-width numbers from an emote message into bounded 32-bit values and checks local
 * emote paths. Read passes both fields through ReadNumber and then narrows each with its own
 * clamp, so {"assetid": "12", "showtime": 90} gives id 12 and 60 seconds.
 */
#include "pokerlib/table/emote/CKtvPokerTableEmotePayload.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

// A number of any kind, or a whole decimal text, as a 64-bit value clamped into that range.
bool ReadNumber(const CKtvVariant* pValue, int64_t& nOut)
{
    if (!pValue)
        return false;
    double dValue = 0.0;
    if (pValue->GetType() == CKtvVariant::Type::STRING) {
        const std::string strText(pValue->AsString().c_str(), pValue->AsString().size());
        if (strText.empty() || strText.size() > 32)
            return false;
        char* pEnd = nullptr;
        errno = 0;
        dValue = std::strtod(strText.c_str(), &pEnd);
        // Text must be consumed to its end, so "12abc" is refused and not read as 12.
        if (pEnd != strText.c_str() + strText.size())
            return false;
    } else if (dbread::IsNumber(pValue)) {
        const bool bInteger = pValue->GetType() != CKtvVariant::Type::FLOAT &&
                              pValue->GetType() != CKtvVariant::Type::DOUBLE;
        // Signed and small integers skip the double, which holds whole numbers exactly only up to
        // 2^53.
        if (bInteger && pValue->GetType() != CKtvVariant::Type::UINT64) {
            nOut = pValue->AsInt64();
            return true;
        }
        dValue = pValue->GetType() == CKtvVariant::Type::UINT64 ? static_cast<double>(pValue->AsUInt64())
                                                                : pValue->AsDouble();
    } else {
        return false;
    }
    // NaN would fail both limit comparisons below and reach the integer cast, which is undefined
    // for it.
    if (std::isnan(dValue))
        return false;
    // Just under 2^63 (about 9.22e18), so the cast below stays within int64_t.
    constexpr double kLimit = 9.0e18;
    nOut = dValue >= kLimit ? static_cast<int64_t>(kLimit)
                            : (dValue <= -kLimit ? -static_cast<int64_t>(kLimit) : static_cast<int64_t>(dValue));
    return true;
}

int32_t ClampToInt32(int64_t nValue)
{
    // Saturates because a plain cast could wrap: 4294967301 would become the plausible id 5.
    if (nValue > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (nValue < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(nValue);
}

} // namespace

int32_t CKtvPokerTableEmotePayload::ClampShowSeconds(int64_t nSeconds)
{
    // Examples: -5 gives 0, 45 stays 45, 100 gives 60.
    if (nSeconds < 1)
        return 0;
    return nSeconds > MAX_SHOW_SECONDS ? MAX_SHOW_SECONDS : static_cast<int32_t>(nSeconds);
}

bool CKtvPokerTableEmotePayload::Read(const CKtvVariant& payload, int32_t nDefaultSeconds, SEmote& out)
{
    if (payload.GetType() != CKtvVariant::Type::MAP)
        return false;
    int64_t nAssetId = 0;
    // Both fields are read into locals first, so a failure here leaves out unchanged.
    if (!ReadNumber(dbread::Find(payload, "assetid"), nAssetId))
        return false;
    int64_t nSeconds = nDefaultSeconds;
    if (!ReadNumber(dbread::Find(payload, "showtime"), nSeconds))
        nSeconds = nDefaultSeconds;
    out.nAssetId = ClampToInt32(nAssetId);
    out.nShowSeconds = ClampShowSeconds(nSeconds);
    return true;
}

bool CKtvPokerTableEmotePayload::IsAllowedLocalFile(const TKtvString<char>& strPath)
{
    const std::string_view path(strPath.c_str(), strPath.size());
    if (path.find("..") != std::string_view::npos || path.find('\\') != std::string_view::npos)
        return false;
    for (const char c : path) {
        // Without the unsigned cast, bytes from 0x80 up could be negative and be refused as
        // control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    std::string_view rest = path;
    bool bScheme = false;
    // Strips leading schemes one at a time: "cache:app:/x" becomes "app:/x", then "/x", which
    // passes. A bare "/x" fails for lack of a scheme, "app:/" for lack of a name, and "app:/a:b"
    // for its colon.
    for (;;) {
        if (rest.starts_with("app:"))
            rest.remove_prefix(4);
        else if (rest.starts_with("cache:"))
            rest.remove_prefix(6);
        else
            break;
        bScheme = true;
    }
    // What follows the schemes is the path proper: no further scheme word, and a file name.
    return bScheme && rest.size() > 1 && rest.front() == '/' && rest.find(':') == std::string_view::npos &&
           rest.back() != '/';
}

} // namespace ktvpokerlib
