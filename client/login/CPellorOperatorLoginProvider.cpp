#include "client/login/CPellorOperatorLoginProvider.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <set>
#include <string_view>
#include <strings.h>

#include "client/app/CTalvekApp.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/http/HttpHeaderHelpers.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/services/login/LoginAnswers.h"
#include "pokerlib/services/login/PlatformLoginMessageIds.h"
#include "shared/defparser/CKtvDefParserException.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

constexpr const char* kLoginFailedLabel = "dialogs.connectionDialogs.loginFailed.text";
constexpr int32_t kPartnerId = 4;
constexpr const char* kPartner = "pellor";

const TKtvString<char>* TextMember(const CKtvVariant& value, const char* pszKey)
{
    const CKtvVariant* pValue = ktvpokerlib::LoginAnswerMember(value, pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? &pValue->AsString() : nullptr;
}

bool IsInteger(const CKtvVariant& value)
{
    return value.GetType() >= CKtvVariant::Type::BYTE && value.GetType() <= CKtvVariant::Type::UINT64;
}

// Overwrites a secret before its memory goes back to the allocator.
void Wipe(TKtvString<char>& strSecret)
{
    volatile char* p = strSecret.data();
    for (size_t i = 0; i < strSecret.size(); ++i)
        p[i] = 0;
    strSecret.clear();
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

} // namespace

CPellorOperatorLoginProvider::CPellorOperatorLoginProvider() : m_spAnchor(std::make_shared<SAnchor>())
{
    m_spAnchor->pProvider = this;
}

CPellorOperatorLoginProvider::~CPellorOperatorLoginProvider()
{
    {
        // Waits for a callback that is running; later ones find no provider.
        std::lock_guard lock(m_spAnchor->mutex);
        m_spAnchor->pProvider = nullptr;
    }
    std::shared_ptr<CKtvHttpListener2> spListener;
    {
        std::lock_guard lock(m_mutex);
        spListener = std::move(m_spListener);
        Wipe(m_strOperatorToken);
    }
    if (spListener)
        spListener->AbortOperation();
}

int CPellorOperatorLoginProvider::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&)
{
    return nId == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED ? MESSAGE_CONSUMED : MESSAGE_PASSED_ON;
}

CPellorOperatorLoginProvider::ERequest CPellorOperatorLoginProvider::GetRequestKind() const
{
    std::lock_guard lock(m_mutex);
    return m_eKind;
}

TKtvString<char> CPellorOperatorLoginProvider::GetOperatorToken() const
{
    std::lock_guard lock(m_mutex);
    return m_strOperatorToken;
}

TKtvString<char> CPellorOperatorLoginProvider::EncodePathSegment(const TKtvString<char>& strText)
{
    static const char kHex[] = "0123456789ABCDEF";
    TKtvString<char> strOut;
    for (unsigned char c : strText) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            strOut += static_cast<char>(c);
        } else {
            strOut += '%';
            strOut += kHex[c >> 4];
            strOut += kHex[c & 15];
        }
    }
    return strOut;
}

TKtvString<char> CPellorOperatorLoginProvider::CredentialsUrl(const TKtvString<char>& strBase,
                                                              const TKtvString<char>& strUserName)
{
    TKtvString<char> strUrl = strBase;
    if (strUrl.empty() || strUrl.back() != '/')
        strUrl += '/';
    return strUrl + EncodePathSegment(strUserName);
}

TKtvString<char> CPellorOperatorLoginProvider::FindSetCookie(const std::vector<unsigned char>& vecHeaders,
                                                             const char* pszName)
{
    static constexpr std::string_view kField = "set-cookie:";
    const std::string_view all(reinterpret_cast<const char*>(vecHeaders.data()), vecHeaders.size());
    TKtvString<char> strValue;
    size_t nStart = 0;
    while (nStart < all.size()) {
        size_t nEnd = all.find('\n', nStart);
        if (nEnd == std::string_view::npos)
            nEnd = all.size();
        const std::string_view line = all.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        if (line.size() < kField.size() || strncasecmp(line.data(), kField.data(), kField.size()) != 0)
            continue;
        // The cookie's own pair comes first: name=value up to the first ";".
        std::string_view pair = Trim(line.substr(kField.size()));
        pair = pair.substr(0, pair.find(';'));
        const size_t nEquals = pair.find('=');
        if (nEquals == std::string_view::npos || Trim(pair.substr(0, nEquals)) != pszName)
            continue;
        strValue = TKtvString<char>(Trim(pair.substr(nEquals + 1)));
    }
    return strValue;
}

void CPellorOperatorLoginProvider::Login(const TKtvString<char>& strUserName, const TKtvString<char>& strPassword,
                                         const CKtvVariant&)
{
    CKtvVariant body;
    body.AddToMap("password", strPassword);
    TKtvString<char> strBody = KtvJsonStringify(body, false);
    body.Clear();
    Post(REQUEST_CREDENTIALS, "mobileauth", strUserName, std::move(strBody));
}

void CPellorOperatorLoginProvider::LoginByOperatorToken(const TKtvString<char>& strOperatorToken)
{
    CKtvVariant body;
    body.AddToMap("castgc", strOperatorToken);
    body.AddToMap("castgc_logout", strOperatorToken);
    body.AddToMap("partnerid", kPartnerId);
    body.AddToMap("apppartner", kPartner);
    if (auto* pApp = dynamic_cast<CTalvekApp*>(ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp()))
        body.AddToMap("clientid", pApp->GetClientId(""));
    Post(REQUEST_CLIENT_TICKET, "getclientticket", TKtvString<char>(), KtvJsonStringify(body, false));
}

void CPellorOperatorLoginProvider::Post(ERequest kind, const char* pszAddressKey, const TKtvString<char>& strPath,
                                        TKtvString<char> strBody)
{
    uint64_t ullRequest = 0;
    std::shared_ptr<CKtvHttpListener2> spListener;
    {
        std::lock_guard lock(m_mutex);
        ullRequest = ++m_ullRequest; // the newest request owns the kind; earlier answers are quiet
        m_eKind = kind;
        spListener = m_spListener;
    }
    std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    auto* pConfig = spDb ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBAppConfigTable>(*spDb) : nullptr;
    void* pService = nullptr;
    ktvpokerlib::IHttpListenerPoolService* pPool = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(
            ktvpokerlib::IHttpListenerPoolService::IID, &pService))
        pPool = static_cast<ktvpokerlib::IHttpListenerPoolService*>(pService);
    CKtvVariant address;
    const bool bReady = pConfig && pPool && pConfig->GetValue(pszAddressKey, address) &&
                        address.GetType() == CKtvVariant::Type::STRING && ktvpokerlib::IsHttpsAddress(address.AsString());
    if (bReady && !spListener)
        spListener = pPool->GetHttpListener();
    if (!bReady || !spListener) {
        Wipe(strBody);
        return FailToStart(ullRequest, kind);
    }
    std::shared_ptr<SAnchor> spAnchor = m_spAnchor;
    spListener->SetHttpRequestCompleteCallback([spAnchor, ullRequest](CKtvHttpListener2* pListener, int nHttpCode) {
        Dispatch(spAnchor, ullRequest, pListener, nHttpCode, 0);
    });
    spListener->SetHttpRequestErrorCallback(
        [spAnchor, ullRequest](CKtvHttpListener2* pListener, int nTransferCode, int nHttpCode) {
            Dispatch(spAnchor, ullRequest, pListener, nHttpCode, nTransferCode);
        });
    spListener->SetFailOnError(false);
    {
        std::lock_guard lock(m_mutex);
        if (ullRequest != m_ullRequest) {
            Wipe(strBody);
            return; // a newer request began meanwhile on another thread
        }
        m_spListener = spListener;
    }
    const TKtvString<char> strUrl =
        kind == REQUEST_CREDENTIALS ? CredentialsUrl(address.AsString(), strPath) : address.AsString();
    const std::vector<TKtvString<char>> vecHeaders = ktvpokerlib::g_vecHttpHeaderContentTypeAppJson;
    const bool bQueued = spListener->HttpPost(strUrl, strBody, &vecHeaders);
    Wipe(strBody);
    if (!bQueued)
        FailToStart(ullRequest, kind);
}

void CPellorOperatorLoginProvider::FailToStart(uint64_t ullRequest, ERequest kind)
{
    {
        std::lock_guard lock(m_mutex);
        if (ullRequest != m_ullRequest)
            return;
    }
    const int nTransfer = kind == REQUEST_CREDENTIALS ? kTransferCredentialsNotStarted : kTransferTicketNotStarted;
    BroadcastError(kind, "HTTP_ERROR", &nTransfer, nullptr);
}

void CPellorOperatorLoginProvider::Dispatch(const std::shared_ptr<SAnchor>& spAnchor, uint64_t ullRequest,
                                            CKtvHttpListener2* pListener, int nHttpCode, int nTransferCode)
{
    std::lock_guard lock(spAnchor->mutex);
    if (spAnchor->pProvider)
        spAnchor->pProvider->OnOutcome(ullRequest, pListener, nHttpCode, nTransferCode);
}

void CPellorOperatorLoginProvider::OnOutcome(uint64_t ullRequest, CKtvHttpListener2* pListener, int nHttpCode,
                                             int nTransferCode)
{
    ERequest kind = REQUEST_IDLE;
    {
        std::lock_guard lock(m_mutex);
        if (ullRequest != m_ullRequest || m_eKind == REQUEST_IDLE)
            return; // superseded, or already answered
        kind = m_eKind;
    }
    const std::vector<unsigned char> vecBody = pListener ? pListener->GetResponseData() : std::vector<unsigned char>();
    const std::vector<unsigned char> vecHeaders =
        pListener ? pListener->GetHeaderData() : std::vector<unsigned char>();
    HandleHttpResponse(kind, vecBody, vecHeaders, nHttpCode, nTransferCode);
}

void CPellorOperatorLoginProvider::HandleHttpResponse(ERequest kind, const std::vector<unsigned char>& vecBody,
                                                      const std::vector<unsigned char>& vecHeaders, int nHttpCode,
                                                      int nTransferCode)
{
    // A failed transfer leaves no answer to trust, even one that parses.
    const CKtvVariant answer = nTransferCode == 0 ? ktvpokerlib::ParseLoginAnswer(vecBody) : CKtvVariant();
    if (kind == REQUEST_CREDENTIALS)
        return HandleCredentialsAnswer(answer, vecHeaders, nHttpCode, nTransferCode);
    if (kind == REQUEST_CLIENT_TICKET)
        return HandleTicketAnswer(answer, nHttpCode, nTransferCode);
    BroadcastError(kind, "HTTP_ERROR", &nTransferCode, &nHttpCode);
}

void CPellorOperatorLoginProvider::HandleCredentialsAnswer(const CKtvVariant& answer,
                                                           const std::vector<unsigned char>& vecHeaders,
                                                           int nHttpCode, int nTransferCode)
{
    if (nHttpCode == 200 && nTransferCode == 0 && !vecHeaders.empty()) {
        TKtvString<char> strToken = FindSetCookie(vecHeaders, "CASTGC");
        if (!strToken.empty()) {
            {
                std::lock_guard lock(m_mutex);
                Wipe(m_strOperatorToken);
                m_strOperatorToken = strToken;
                m_eKind = REQUEST_IDLE;
                // The listener is kept for the ticket request that follows.
            }
            Broadcast(ktvpokerlib::ZRM_KTVPOKERLIB_OPERATOR_LOGIN_COOKIE_RECEIVED, CKtvVariant(strToken));
            Wipe(strToken);
            return;
        }
    }
    TKtvString<char> strCode("HTTP_ERROR");
    if (answer.GetType() == CKtvVariant::Type::MAP && !answer.AsMap().empty()) {
        strCode = "APIERROR";
        const CKtvVariant* pError = ktvpokerlib::LoginAnswerMember(answer, "errorCode");
        if (pError && IsInteger(*pError)) {
            const long long llError = pError->AsInt64();
            strCode = llError == LLONG_MIN ? TKtvString<char>("9223372036854775808")
                                           : TKtvString<char>(std::to_string(-llError));
        }
    }
    BroadcastError(REQUEST_CREDENTIALS, strCode, &nTransferCode, &nHttpCode);
}

void CPellorOperatorLoginProvider::HandleTicketAnswer(const CKtvVariant& answer, int nHttpCode, int nTransferCode)
{
    {
        std::lock_guard lock(m_mutex);
        m_spListener.reset(); // the pool keeps its own reference, so the listener never ends on its worker
    }
    TKtvString<char> strCode("HTTP_ERROR");
    if (answer.GetType() == CKtvVariant::Type::MAP && !answer.AsMap().empty())
        strCode = "APIERROR";
    const TKtvString<char>* pStatus = TextMember(answer, "status");
    const TKtvString<char>* pTicket = TextMember(answer, "clientticket");
    if (pStatus && *pStatus == "ok" && pTicket && !pTicket->empty()) {
        {
            std::lock_guard lock(m_mutex);
            m_eKind = REQUEST_IDLE;
        }
        return Broadcast(ktvpokerlib::ZRM_KTVPOKERLIB_LOGIN_TICKET, CKtvVariant(*pTicket));
    }
    if (pStatus && *pStatus == "error")
        if (const TKtvString<char>* pError = TextMember(answer, "errorcode"))
            strCode = *pError;
    BroadcastError(REQUEST_CLIENT_TICKET, strCode, &nTransferCode, &nHttpCode);
}

bool CPellorOperatorLoginProvider::GetErrorMessageByCode(ERequest kind, const TKtvString<char>& strCode,
                                                         TKtvString<char>& strText) const
{
    libzarn::CLangLocalizer* pLocalizer = ktvpokerlib::DefaultLoginLocalizer();
    if (!pLocalizer || strCode.empty())
        return false;
    auto find = [&](const TKtvString<char>& strLabel) {
        if (!pLocalizer->IsLabelExists(strLabel))
            return false;
        strText = pLocalizer->GetText(strLabel, false);
        return true;
    };
    if (find(strCode))
        return true;
    if (kind == REQUEST_CREDENTIALS && find(TKtvString<char>("pellor.login.error.") + strCode))
        return true;
    if (strCode == "INVALID_TICKET" || strCode == "GETTICKET_FAILED" || strCode == "INCORRECT_PASSWORD")
        return find("pellor.login.error.1");
    return find(TKtvString<char>("message.") + strCode);
}

void CPellorOperatorLoginProvider::BroadcastError(ERequest kind, const TKtvString<char>& strCode,
                                                  const int* pTransferCode, const int* pHttpCode)
{
    const int nTransfer = pTransferCode ? *pTransferCode : 0;
    const int nHttp = pHttpCode ? *pHttpCode : 0;
    TKtvString<char> strMessage;
    if (!GetErrorMessageByCode(kind, strCode, strMessage)) {
        const char* pszSuffix = kind == REQUEST_CREDENTIALS     ? "(operator)"
                                : kind == REQUEST_CLIENT_TICKET ? "(ticket)"
                                                                : "";
        char szCodes[64];
        std::snprintf(szCodes, sizeof szCodes, " (C%d/H%d)%s", nTransfer, nHttp, pszSuffix);
        TKtvString<char> strFailed;
        if (GetErrorMessageByCode(kind, kLoginFailedLabel, strFailed))
            strMessage = strFailed + ": " + strCode + szCodes;
        else
            strMessage = TKtvString<char>("HTTP/Connection Error: ") + strCode + szCodes;
    }
    CKtvVariant details;
    details.AddToMap("httpCode", static_cast<int32_t>(nHttp));
    details.AddToMap("curlCode", static_cast<int32_t>(nTransfer));
    details.AddToMap("message", strMessage);
    CKtvVariant record;
    record.AddToMap("status", "error");
    record.AddToMap("errorCode", strCode);
    record.AddToMap("details", std::move(details));
    {
        std::lock_guard lock(m_mutex);
        m_eKind = REQUEST_IDLE;
    }
    Broadcast(ktvpokerlib::ZRM_KTVPOKERLIB_LOGIN_FAILED, record);
}

void CPellorOperatorLoginProvider::Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}
