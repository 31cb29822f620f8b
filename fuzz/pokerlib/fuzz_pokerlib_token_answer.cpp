// Fuzzes the token login's reading of an answer: the first two bytes pick the HTTP code and the transfer code, the
// rest is the body. Every input gives exactly one of the four outcomes; client-side records carry both codes, and
// a failed transfer never counts as a success.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/services/login/CKtvPokerKetraPlatformLogin.h"
#include "pokerlib/services/login/PlatformLoginMessageIds.h"

namespace {

const CFuzzCheck Check("token answer");

class CCountingLogin : public ktvpokerlib::CKtvPokerKetraPlatformLogin {
public:
    int m_nCount = 0;
    int m_nLastId = 0;
    CKtvVariant m_lastPayload;

protected:
    void Broadcast(int nId, const CKtvVariant& payload) override
    {
        ++m_nCount;
        m_nLastId = nId;
        m_lastPayload = payload;
    }
};

constexpr int kHttpCodes[] = {200, 201, 204, 301, 400, 401, 403, 404, 500, 502, 503, 0};
constexpr int kTransferCodes[] = {0, 0, 0, 0, 7, 18, 22, 28, 35, 42, 52, 56, 60};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    using namespace ktvpokerlib;
    if (nSize < 2)
        return 0;
    const int nHttp = kHttpCodes[pData[0] % (sizeof kHttpCodes / sizeof kHttpCodes[0])];
    const int nTransfer = kTransferCodes[pData[1] % (sizeof kTransferCodes / sizeof kTransferCodes[0])];
    const std::vector<unsigned char> vecBody(pData + 2, pData + nSize);

    CCountingLogin login;
    login.HandleHttpResponse(vecBody, nHttp, nTransfer);
    Check(login.m_nCount == 1, "exactly one outcome");
    const int nId = login.m_nLastId;
    Check(nId == ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED || nId == ZRM_KTVPOKERLIB_LOGIN_FAILED ||
              nId == ZRM_KTVPOKERLIB_REGISTRATION_NEEDED || nId == ZRM_KTVPOKERLIB_REGISTRATION_ERROR,
          "known outcome");
    if (nTransfer != 0)
        Check(nId == ZRM_KTVPOKERLIB_LOGIN_FAILED, "a failed transfer is a failure");
    if (nId == ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED)
        Check(nHttp == 200, "success only with 200");
    // A failure the login records itself never holds the server's "errorcode"; a failure that passes the server's
    // answer on does, and that answer may carry any other member, an "errorCode" of its own included.
    if (nId == ZRM_KTVPOKERLIB_LOGIN_FAILED && !login.m_lastPayload.GetFromMap("errorcode")) {
        const CKtvVariant* pCode = login.m_lastPayload.GetFromMap("errorCode");
        const CKtvVariant* pDetails = login.m_lastPayload.GetFromMap("details");
        Check(pCode && pCode->GetType() == CKtvVariant::Type::STRING, "client-side record has a code");
        Check(pCode->AsString() == "HTTP_ERROR" || pCode->AsString() == "APIERROR", "client-side code");
        Check(pDetails && pDetails->GetFromMap("httpCode") && pDetails->GetFromMap("curlCode"), "record codes");
    }
    return 0;
}
