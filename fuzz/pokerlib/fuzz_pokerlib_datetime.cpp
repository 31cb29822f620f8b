// Fuzzes the date and time utility's outside input: a zone database block (periods and rules of wrong kinds and
// lengths, months, days and weekdays out of range, years near the ends of int, huge minutes and offsets, formats
// with any "%") and the servers' date strings. Lookups and formatting must end, never crash, and never use an
// abbreviation format beyond its "%s".

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CTimeZoneDatabase.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

const CFuzzCheck Check("datetime");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    using ktvpokerlib::CDateTimeUtil;
    const std::string strInput(reinterpret_cast<const char*>(pData), nSize);
    // The first line is a server date text, the rest the database.
    const size_t nLine = strInput.find('\n');
    const std::string strDate = nLine == std::string::npos ? strInput : strInput.substr(0, nLine);
    const std::string strDb = nLine == std::string::npos ? std::string() : strInput.substr(nLine + 1);
    CDateTimeUtil::ConvertDBDateInStringToUnixTime(strDate, 12, 30, 0, true);
    CDateTimeUtil::ConvertDBDateInStringToUnixTime(strDate, -1, 1000000, 0, true);

    CKtvVariant database;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strDb.c_str(), static_cast<int>(strDb.size()), {}, {});
        parser.ParseJson(database);
    } catch (...) {
        return 0;
    }
    const auto spDb = ktvpokerlib::CTimeZoneDatabase::Compile(database);
    CDateTimeUtil::Reset();
    const bool bInitialized = CDateTimeUtil::InitializeTimeZoneDB(database);
    Check(bInitialized == (spDb != nullptr), "initialised exactly when compiled");
    if (!spDb)
        return 0;
    const CKtvVariant* pZones = database.GetFromMap("timezones");
    uint64_t nSeed = 1469598103934665603ULL;
    for (unsigned char c : strInput)
        nSeed = (nSeed ^ c) * 1099511628211ULL;
    const int64_t aMoments[] = {0, -1, 1719835200, 4102444800, INT64_MIN, INT64_MAX, static_cast<int64_t>(nSeed),
                                static_cast<int64_t>(nSeed % 8000000000ULL)};
    int nZones = 0;
    for (const auto& [strZone, spPeriods] : pZones->AsMap()) {
        if (++nZones > 4)
            break;
        for (int64_t nMoment : aMoments) {
            int32_t nOffset = 0;
            TKtvString<char> strAbbreviation;
            spDb->Lookup(strZone, nMoment, nOffset, strAbbreviation);
        }
        CDateTimeUtil::SetTimeZone(strZone, false);
        for (int64_t nMoment : aMoments) {
            const TKtvString<char> strText =
                CDateTimeUtil::FormatTimestamp(nMoment, "%d-%m-%Y %H:%M:%S", true, true, true);
            Check(strText.size() <
                      CDateTimeUtil::FORMAT_BUFFER_SIZE + 2 + CDateTimeUtil::GetCurrentZone().strAbbreviation.size(),
                  "bounded text");
        }
    }
    CDateTimeUtil::FormatTimeLeft(static_cast<int64_t>(nSeed), nSeed & 1, nSeed & 2);
    // The abbreviation format is never a printf format: only its first "%s" changes.
    const std::string strFormat = strDate.substr(0, 32);
    const std::string strAbbreviation = ktvpokerlib::CTimeZoneDatabase::FormatAbbreviation(strFormat, "LT");
    const size_t nPos = strFormat.find("%s");
    Check(nPos == std::string::npos ? strAbbreviation == strFormat
                                    : strAbbreviation == strFormat.substr(0, nPos) + "LT" + strFormat.substr(nPos + 2),
          "only %s replaced");
    return 0;
}
