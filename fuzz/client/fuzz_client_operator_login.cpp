// Fuzzes the operator login's reading of an answer. Byte 0 picks the step (credentials or ticket), bytes 1 and 2
// the HTTP and transfer codes, byte 3 how many of the following bytes are the raw header text; the rest is the
// body. Every input gives exactly one outcome of its step; a cookie is taken only from a Set-Cookie line of a
// complete 200 answer; the user name (the body) never leaves its path segment.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "client/login/CPellorOperatorLoginProvider.h"
#include "pokerlib/services/login/PlatformLoginMessageIds.h"

namespace {

// Feeds one made-up HTTP answer to the login provider and compares what it announces with the
// codes and bytes that went in. The subclass replaces Broadcast, so the outcome of
// HandleHttpResponse lands in its fields, and the entry point then judges it by message id: a
// failure record, a cookie or a ticket. The body bytes are then used a second time, as a user name
// for the credentials address.
const CFuzzCheck Check("operator login");

class CCountingProvider : public CPellorOperatorLoginProvider {
public:
    int m_nCount = 0;
    int m_nLastId = 0;
    CKtvVariant m_lastPayload;

protected:
    // Keeps only the last id and payload; the count is what proves that no earlier outcome was
    // overwritten.
    void Broadcast(int nId, const CKtvVariant& payload) override
    {
        ++m_nCount;
        m_nLastId = nId;
        m_lastPayload = payload;
    }
};

// Repeated 200s, like the repeated zeros below, make the success path common: 3 of 11 times 4 of
// 10, about one pair in nine.
constexpr int kHttpCodes[] = {200, 200, 200, 201, 302, 400, 401, 403, 500, 503, 0};
constexpr int kTransferCodes[] = {0, 0, 0, 0, 7, 18, 28, 35, 52, 56};

void CheckFailureRecord(const CKtvVariant& record)
{
    const CKtvVariant* pCode = record.GetFromMap("errorCode");
    const CKtvVariant* pDetails = record.GetFromMap("details");
    Check(pCode && pCode->GetType() == CKtvVariant::Type::STRING, "a failure has a code");
    Check(pDetails && pDetails->GetFromMap("httpCode") && pDetails->GetFromMap("curlCode") &&
              pDetails->GetFromMap("message"),
          "a failure has its codes and message");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    using namespace ktvpokerlib;
    // The four control bytes must exist, or nSize - 4 below would wrap around; exactly four leave
    // headers and body empty.
    if (nSize < 4)
        return 0;
    const auto kind = pData[0] % 2 ? CPellorOperatorLoginProvider::REQUEST_CREDENTIALS
                                   : CPellorOperatorLoginProvider::REQUEST_CLIENT_TICKET;
    const int nHttp = kHttpCodes[pData[1] % (sizeof kHttpCodes / sizeof kHttpCodes[0])];
    const int nTransfer = kTransferCodes[pData[2] % (sizeof kTransferCodes / sizeof kTransferCodes[0])];
    // Clamped to what is left: with 54 input bytes and a length byte of 200, the headers get 50
    // bytes and the body none.
    const size_t nHeaders = std::min<size_t>(pData[3], nSize - 4);
    const std::vector<unsigned char> vecHeaders(pData + 4, pData + 4 + nHeaders);
    const std::vector<unsigned char> vecBody(pData + 4 + nHeaders, pData + nSize);

    CCountingProvider provider;
    provider.HandleHttpResponse(kind, vecBody, vecHeaders, nHttp, nTransfer);
    Check(provider.m_nCount == 1, "exactly one outcome");
    Check(provider.GetRequestKind() == CPellorOperatorLoginProvider::REQUEST_IDLE, "the step is over");
    const int nId = provider.m_nLastId;
    if (nId == ZRM_KTVPOKERLIB_LOGIN_FAILED) {
        CheckFailureRecord(provider.m_lastPayload);
    } else if (kind == CPellorOperatorLoginProvider::REQUEST_CREDENTIALS) {
        Check(nId == ZRM_KTVPOKERLIB_OPERATOR_LOGIN_COOKIE_RECEIVED, "a credential step's outcome");
        Check(nHttp == 200 && nTransfer == 0, "a cookie only from a complete 200 answer");
        // The expected cookie comes from the provider's own static reader, so this ties payload
        // and token to that reader's answer and does not judge its parsing.
        const TKtvString<char> strCookie = CPellorOperatorLoginProvider::FindSetCookie(vecHeaders, "CASTGC");
        Check(!strCookie.empty() && provider.m_lastPayload.AsString() == strCookie, "the cookie of Set-Cookie");
        Check(provider.GetOperatorToken() == strCookie, "the token kept");
    } else {
        Check(nId == ZRM_KTVPOKERLIB_LOGIN_TICKET, "a ticket step's outcome");
        Check(nTransfer == 0, "a ticket only from a complete answer");
        Check(provider.m_lastPayload.GetType() == CKtvVariant::Type::STRING &&
                  !provider.m_lastPayload.AsString().empty(),
              "a ticket text");
    }

    const TKtvString<char> strUser(reinterpret_cast<const char*>(vecBody.data()), vecBody.size());
    const TKtvString<char> strUrl = CPellorOperatorLoginProvider::CredentialsUrl("https://op/auth", strUser);
    Check(strUrl.rfind("https://op/auth/", 0) == 0, "the base kept");
    // The base with its slash is 16 characters long, so the search starts at the user name and
    // skips the slashes that belong there.
    Check(strUrl.find_first_of("/?#", 16) == std::string::npos, "one path segment");
    return 0;
}
