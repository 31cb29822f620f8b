// The hand-id search of the hand-history tab fed any typed text: either nothing is asked for, or the
// gethanddetails body is valid JSON whose "hid" is a text of 1 to 20 decimal digits found in what was typed,
// without "stime". Never a crash or undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/lobby/history/CLobbyHistoryViewPageHandHistoryTabView.h"
#include "client/tests/lobby/history/support/CHandsListTestRig.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using Tab = CLobbyHistoryViewPageHandHistoryTabView;
namespace dbread = ktvpokerlib::dbread;
constexpr CFuzzCheck Check("fuzz_client_handhistory_search");

void Run(const std::string& strTyped)
{
    handhistorytest::CHandsListRig rig;
    const TKtvString<char> strHandId = Tab::GetSearchableHandId(TKtvString<char>(strTyped.c_str()));
    if (strHandId.empty())
        return;
    const std::string strId(strHandId.c_str(), strHandId.size());
    Check(strId.size() >= 1 && strId.size() <= Tab::MAX_SEARCH_DIGITS, "1 to 20 characters");
    Check(strId.find_first_not_of("0123456789") == std::string::npos, "only decimal digits");
    Check(strTyped.find(strId) != std::string::npos, "taken from what was typed");
    const TKtvString<char> strBody = KtvJsonStringify(Tab::BuildDetailsRequestBody(0, 0, strHandId), false);
    CKtvVariant body;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strBody.c_str(), static_cast<int>(strBody.size()), {}, {});
        Check(parser.ParseJson(body), "the body is JSON");
    } catch (...) {
        Check(false, "the body is JSON");
    }
    const CKtvVariant* pHid = dbread::Find(body, "hid");
    Check(pHid && pHid->GetType() == CKtvVariant::Type::STRING && dbread::String(pHid) == strHandId,
          "the hid is the searched text");
    Check(!dbread::Find(body, "stime"), "a search sends no time");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 4096)
        return 0;
    Run(std::string(reinterpret_cast<const char*>(pData), nSize));
    return 0;
}
