// Fuzzes the casino web game's launcher answers: byte 0 picks the HTTP status (200 seven times in eight, else one of
// 0, 204, 404, 500, 503, 302, 403), the rest is the answer's body, read as the module reads it.
// Checks: no abort or UB; an answer either starts the page (a start address) or shows the error box (none), never
// both; a start address comes only from status 200, is the answer's "url" (at least 20 characters) followed by the
// home address, holds no zero byte, and comes only with a non-empty "ticket" and no "errorcode".

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/cip/CKtvCIPWebGame.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using Str = TKtvString<char>;

const CFuzzCheck Check("cip launcher answer");
constexpr size_t MAX_INPUT_BYTES = 64 * 1024;
constexpr int OTHER_STATUSES[8] = {0, 204, 404, 500, 503, 302, 403, 0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > MAX_INPUT_BYTES)
        return 0;
    const int nStatus = (pData[0] & 7) != 7 ? 200 : OTHER_STATUSES[(pData[0] >> 3) & 7];
    const Str strBody(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    const Str strStart = CKtvCIPWebGame::StartUrlOfAnswer(nStatus, strBody);
    if (strStart.empty())
        return 0;
    Check(nStatus == 200, "a page starts only after status 200");
    const std::string strHome = std::string("&homeurl=") + CKtvCIPWebGame::CLOSE_CIP_GAME_SPECIFIC_HTML_ADDRESS;
    const std::string strText(strStart.c_str(), strStart.size());
    Check(strText.size() >= CKtvCIPWebGame::MIN_START_URL_LENGTH + strHome.size(), "a url of 20 characters or more");
    Check(strText.compare(strText.size() - strHome.size(), strHome.size(), strHome) == 0, "the home address follows");
    Check(strText.find('\0') == std::string::npos, "no zero byte");
    CKtvVariant answer;
    dbread::ParseJsonText(strBody, answer);
    Check(dbread::IsMap(&answer) && !dbread::Find(answer, "errorcode"), "no error code");
    const CKtvVariant* pTicket = dbread::Find(answer, "ticket");
    Check(pTicket && pTicket->GetType() == CKtvVariant::Type::STRING && !pTicket->AsString().empty(), "a ticket");
    const CKtvVariant* pUrl = dbread::Find(answer, "url");
    Check(pUrl && pUrl->GetType() == CKtvVariant::Type::STRING &&
              std::string(pUrl->AsString().c_str(), pUrl->AsString().size()) + strHome == strText,
          "the answer's url");
    return 0;
}
