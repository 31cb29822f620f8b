/*
 * Posts a JSON body with the login ticket and turns whatever comes back into one framework
 * message. GetToken numbers each request and hands the listener callbacks that carry this number;
 * they come back through Dispatch to OnOutcome, and HandleHttpResponse picks the message. A
 * request that cannot be sent goes through FailToStart instead. The current number and the pending
 * flag, both under m_mutex, decide whether an outcome may still be announced. The anchor's mutex
 * is taken before m_mutex, never the other way round, and m_mutex is not held during a broadcast.
 */
#include "pokerlib/services/login/CKtvPokerKetraPlatformLogin.h"

#include <cstdio>
#include <set>
#include <strings.h>

#include "framework/app/CBoss.h"
#include "framework/base/ILibZarneloExternalLog.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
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
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

// Negative, so it differs from 0 (transfer went through) and from curl's own codes, which are not
// negative. It shows up in the fallback text as "C-2/H0(token)".
constexpr int kTransferNotStarted = -2;

// Picks the codes that are announced as a registration error with the service's answer unchanged;
// other codes, apart from REGISTRATION_NEEDED, end as a failed login.
bool IsRegistrationErrorCode(const TKtvString<char>& strCode)
{
    static const char* const apszCodes[] = {"ALIAS_RESERVED", "DAILY_LIMIT_REACHED", "INVALID_AVATARID",
                                           "ALIAS_BANNED",   "INVALID_ALIAS",       "REGISTRATION_TIMEOUT"};
    for (const char* psz : apszCodes)
        if (strCode == psz)
            return true;
    return false;
}

} // namespace

CKtvPokerKetraPlatformLogin::CKtvPokerKetraPlatformLogin() : m_spAnchor(std::make_shared<SAnchor>())
{
    // Must be set before any request is sent, since the callbacks reach the login only through
    // this pointer.
    m_spAnchor->pLogin = this;
    if (CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp())
        m_pLog = pApp->GetLogger();
}

// Must not run on a thread that is inside Dispatch: that thread already holds the anchor's mutex,
// which is not recursive.
CKtvPokerKetraPlatformLogin::~CKtvPokerKetraPlatformLogin()
{
    {
        // Waits for a callback that is running; later ones find no login.
        std::lock_guard lock(m_spAnchor->mutex);
        m_spAnchor->pLogin = nullptr;
    }
    std::shared_ptr<CKtvHttpListener2> spListener;
    {
        std::lock_guard lock(m_mutex);
        // Taken out under the lock but aborted after it is released, so a callback set off by the
        // abort meets no held mutex. The anchor is already cleared by then and such a callback
        // does nothing.
        spListener = std::move(m_spListener);
    }
    if (spListener)
        spListener->AbortOperation();
}

// The anchor's mutex stays held for the whole outcome, broadcast included, so the login cannot be
// destroyed halfway through. The shared pointer keeps the anchor itself alive after the login is
// gone.
void CKtvPokerKetraPlatformLogin::Dispatch(const std::shared_ptr<SAnchor>& spAnchor, uint64_t ullRequest,
                                           CKtvHttpListener2* pListener, int nHttpCode, int nTransferCode)
{
    std::lock_guard lock(spAnchor->mutex);
    if (spAnchor->pLogin)
        spAnchor->pLogin->OnOutcome(ullRequest, pListener, nHttpCode, nTransferCode);
}

int CKtvPokerKetraPlatformLogin::OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&)
{
    return MESSAGE_PASSED_ON;
}

// Takes effect for bodies built afterwards. Zero and negative ids, such as the initial -1, leave
// "partnerid" out of the body.
void CKtvPokerKetraPlatformLogin::SetPartnerId(int32_t nPartnerId)
{
    std::lock_guard lock(m_mutex);
    m_nPartnerId = nPartnerId;
}

void CKtvPokerKetraPlatformLogin::SetPartner(const TKtvString<char>& strPartner)
{
    std::lock_guard lock(m_mutex);
    m_strPartner = strPartner;
}

void CKtvPokerKetraPlatformLogin::SetChannel(const TKtvString<char>& strChannel)
{
    std::lock_guard lock(m_mutex);
    m_strChannel = strChannel;
}

void CKtvPokerKetraPlatformLogin::SetClientId(const TKtvString<char>& strClientId)
{
    std::lock_guard lock(m_mutex);
    m_strClientId = strClientId;
}

// Optional values are left out rather than sent empty: with channel "web", partner id 7 and
// nothing else set, the body holds just ticket, channel and partnerid. It locks m_mutex itself, so
// the caller must not hold it.
TKtvString<char> CKtvPokerKetraPlatformLogin::BuildRequestBody(const TKtvString<char>& strTicket,
                                                               const CKtvVariant& registration) const
{
    CKtvVariant body;
    body.AddToMap("ticket", strTicket);
    {
        std::lock_guard lock(m_mutex);
        if (!m_strChannel.empty())
            body.AddToMap("channel", m_strChannel);
        if (!m_strClientId.empty())
            body.AddToMap("clientid", m_strClientId);
        if (m_nPartnerId > 0)
            body.AddToMap("partnerid", m_nPartnerId);
        if (!m_strPartner.empty())
            body.AddToMap("apppartner", m_strPartner);
    }
    if (registration.GetType() == CKtvVariant::Type::MAP) {
        // Complete registration data goes in whole and wins over "autoregister". A map with an
        // alias but no avatarid and no autoregister adds nothing, and the body is that of a plain
        // login.
        if (registration.KeyExists("alias") && registration.KeyExists("avatarid")) {
            body.AddToMap("registerdata", registration);
        } else if (const CKtvVariant* pAuto = LoginAnswerMember(registration, "autoregister")) {
            body.AddToMap("autoregister", *pAuto);
        }
    }
    return KtvJsonStringify(body, false);
}

// May be called while an earlier request is running: that one is not aborted, but its number no
// longer matches and its answer is dropped. Failures before sending are announced from within this
// call, on the caller's thread.
void CKtvPokerKetraPlatformLogin::GetToken(const TKtvString<char>& strTicket, const CKtvVariant& registration)
{
    uint64_t ullRequest = 0;
    {
        std::lock_guard lock(m_mutex);
        ullRequest = ++m_ullRequest;  // any earlier request is superseded from here on
        m_bOutcomePending = true;
        m_spListener.reset();
    }
    std::shared_ptr<IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    IKtvCommonDBAppConfigTable* pConfig = spDb ? QueryAppDBTable<IKtvCommonDBAppConfigTable>(*spDb) : nullptr;
    CKtvVariant address;
    void* pService = nullptr;
    IHttpListenerPoolService* pPool = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IHttpListenerPoolService::IID, &pService))
        pPool = static_cast<IHttpListenerPoolService*>(pService);
    // The order matters: the table is checked before it is read, and the address is known to be a
    // string before AsString. The ticket travels in the body, hence the https condition.
    if (strTicket.empty() || !pConfig || !pConfig->GetValue("gettoken", address) ||
        address.GetType() != CKtvVariant::Type::STRING || !IsHttpsAddress(address.AsString()) || !pPool)
        return FailToStart(ullRequest);
    std::shared_ptr<CKtvHttpListener2> spListener = pPool->GetHttpListener();
    if (!spListener)
        return FailToStart(ullRequest);

    std::shared_ptr<SAnchor> spAnchor = m_spAnchor;
    // The callbacks capture the anchor and the request number, not this, because they may run
    // after the login is destroyed or after a newer request has begun. They are set before the
    // post so that no outcome is missed.
    spListener->SetHttpRequestCompleteCallback([spAnchor, ullRequest](CKtvHttpListener2* pListener, int nHttpCode) {
        Dispatch(spAnchor, ullRequest, pListener, nHttpCode, 0);
    });
    spListener->SetHttpRequestErrorCallback(
        [spAnchor, ullRequest](CKtvHttpListener2* pListener, int nTransferCode, int nHttpCode) {
            Dispatch(spAnchor, ullRequest, pListener, nHttpCode, nTransferCode);
        });
    // The service's error answers are read from the body whatever the HTTP code is, so an error
    // status alone must not end the transfer as failed.
    spListener->SetFailOnError(false);
    {
        std::lock_guard lock(m_mutex);
        if (ullRequest != m_ullRequest)
            return;  // a newer request began meanwhile on another thread
        // Stored before the post, so that AbandonToken and the destructor can abort the transfer
        // from its start.
        m_spListener = spListener;
    }
    const std::vector<TKtvString<char>> vecHeaders = g_vecHttpHeaderContentTypeAppJson;
    // Runs without m_mutex, which BuildRequestBody takes. Should the listener both report an error
    // and return false, the pending flag lets only the first of the two announce it.
    if (!spListener->HttpPost(address.AsString(), BuildRequestBody(strTicket, registration), &vecHeaders))
        FailToStart(ullRequest);
}

// Raising the number silences callbacks already on their way, which an abort alone could not do. A
// second call in a row finds the pending flag cleared and returns false.
bool CKtvPokerKetraPlatformLogin::AbandonToken()
{
    std::shared_ptr<CKtvHttpListener2> spListener;
    bool bWaiting = false;
    {
        std::lock_guard lock(m_mutex);
        ++m_ullRequest;  // the request's callbacks find it superseded from here on
        bWaiting = m_bOutcomePending;
        m_bOutcomePending = false;
        spListener = std::move(m_spListener);
    }
    if (spListener)
        spListener->AbortOperation();
    return bWaiting;
}

// Stays quiet when the request was superseded, abandoned or already answered by a callback. The
// null HTTP code is reported as 0.
void CKtvPokerKetraPlatformLogin::FailToStart(uint64_t ullRequest)
{
    std::shared_ptr<CKtvHttpListener2> spListener;
    {
        std::lock_guard lock(m_mutex);
        if (ullRequest != m_ullRequest || !m_bOutcomePending)
            return;
        m_bOutcomePending = false;
        spListener = std::move(m_spListener);
    }
    const int nTransfer = kTransferNotStarted;
    BroadcastError("HTTP_ERROR", &nTransfer, nullptr);
}

// Test and clear happen under one lock, so of two callbacks for the same request only the first
// gets true.
bool CKtvPokerKetraPlatformLogin::TakeOutcome(uint64_t ullRequest)
{
    std::lock_guard lock(m_mutex);
    if (ullRequest != m_ullRequest || !m_bOutcomePending)
        return false;
    m_bOutcomePending = false;
    return true;
}

void CKtvPokerKetraPlatformLogin::OnOutcome(uint64_t ullRequest, CKtvHttpListener2* pListener, int nHttpCode,
                                             int nTransferCode)
{
    if (!TakeOutcome(ullRequest))
        return;
    // The answer is read from the listener this callback belongs to, never from the member.
    const std::vector<unsigned char> vecBody = pListener ? pListener->GetResponseData() : std::vector<unsigned char>();
    std::shared_ptr<CKtvHttpListener2> spListener;
    {
        std::lock_guard lock(m_mutex);
        // Checked again because a new GetToken may have stored its own listener since TakeOutcome
        // released the lock; moving that one out would leave the new request without a listener to
        // abort.
        if (ullRequest == m_ullRequest)
            spListener = std::move(m_spListener);
    }
    HandleHttpResponse(vecBody, nHttpCode, nTransferCode);
    // spListener goes here; the pool still holds its own reference, so the listener never ends on this worker.
}

// Without a readable string "status" the result is HTTP_ERROR. With one, success needs both HTTP
// 200 and "ok": an "ok" under HTTP 500 ends as APIERROR, as does an "error" without a string
// errorcode.
void CKtvPokerKetraPlatformLogin::HandleHttpResponse(const std::vector<unsigned char>& vecBody, int nHttpCode,
                                                     int nTransferCode)
{
    TKtvString<char> strCode("HTTP_ERROR");
    // A failed transfer (a cut connection, a short body) leaves no answer to trust, even one that parses.
    CKtvVariant answer = nTransferCode == 0 ? ParseLoginAnswer(vecBody) : CKtvVariant();
    const CKtvVariant* pStatus = LoginAnswerMember(answer, "status");
    if (pStatus && pStatus->GetType() == CKtvVariant::Type::STRING) {
        strCode = "APIERROR";
        const TKtvString<char>& strStatus = pStatus->AsString();
        if (nHttpCode == 200 && strStatus == "ok")
            return Broadcast(ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED, answer);
        if (strStatus == "error") {
            LogErrorAnswer(vecBody);
            const CKtvVariant* pError = LoginAnswerMember(answer, "errorcode");
            if (pError && pError->GetType() == CKtvVariant::Type::STRING) {
                const TKtvString<char>& strError = pError->AsString();
                if (strError == "REGISTRATION_NEEDED")
                    return Broadcast(ZRM_KTVPOKERLIB_REGISTRATION_NEEDED, answer);
                if (IsRegistrationErrorCode(strError))
                    return Broadcast(ZRM_KTVPOKERLIB_REGISTRATION_ERROR, answer);
                TKtvString<char> strText;
                if (GetErrorMessageByCode(strError, strText)) {
                    // The details are copied out first, because pDetails points into the answer
                    // that is changed below. Details that are missing or not a map are replaced by
                    // a fresh map holding just the message.
                    CKtvVariant details;
                    if (const CKtvVariant* pDetails = LoginAnswerMember(answer, "details");
                        pDetails && pDetails->GetType() == CKtvVariant::Type::MAP)
                        details.CopyFrom(*pDetails);
                    else
                        details.Reset(CKtvVariant::Type::MAP);
                    details.AddToMap("message", strText);
                    answer.AddToMap("details", std::move(details));
                }
                return Broadcast(ZRM_KTVPOKERLIB_LOGIN_FAILED, answer);
            }
        }
    }
    BroadcastError(strCode, &nTransferCode, &nHttpCode);
}

// The limit is inclusive: 8091 bytes are written out, 8092 give "too big". Bytes from 0x80 up pass
// unchanged, which keeps UTF-8 text intact.
void CKtvPokerKetraPlatformLogin::LogErrorAnswer(const std::vector<unsigned char>& vecBody)
{
    if (!m_pLog)
        return;
    std::string strLine = "Login error (getToken), response body: ";
    if (vecBody.size() > kMaxLoggedAnswerBytes) {
        strLine += "too big";
    } else {
        // Control characters would let an answer forge log lines.
        for (unsigned char c : vecBody)
            strLine += (c < 0x20 || c == 0x7f) ? ' ' : static_cast<char>(c);
    }
    m_pLog->WriteToLog(strLine.c_str());
}

// Tries the code itself as a label, then "message." plus the code, then the general text with the
// code filled in. When it returns false, strText is left untouched.
bool CKtvPokerKetraPlatformLogin::GetErrorMessageByCode(const TKtvString<char>& strCode, TKtvString<char>& strText) const
{
    libzarn::CLangLocalizer* pLocalizer = DefaultLoginLocalizer();
    if (!pLocalizer)
        return false;
    if (!strCode.empty() && pLocalizer->IsLabelExists(strCode)) {
        strText = pLocalizer->GetText(strCode, false);
        return true;
    }
    if (strCode != "APIERROR" && strCode != "UNHANDLED") {
        const TKtvString<char> strLabel = TKtvString<char>("message.") + strCode;
        if (pLocalizer->IsLabelExists(strLabel)) {
            strText = pLocalizer->GetText(strLabel, false);
            return true;
        }
    }
    // A transport failure gets no general text, so that BroadcastError can word it with the
    // transfer and HTTP codes.
    if (strCode == "HTTP_ERROR")
        return false;
    if (!pLocalizer->IsLabelExists("message.getToken.error"))
        return false;
    const TKtvString<char> strFormat = pLocalizer->GetText("message.getToken.error", false);
    strText = FormatStringWithTags(strFormat.c_str(), strCode.c_str());
    return true;
}

void CKtvPokerKetraPlatformLogin::BroadcastError(const TKtvString<char>& strCode, const int* pTransferCode,
                                                 const int* pHttpCode)
{
    const int nTransfer = pTransferCode ? *pTransferCode : 0;
    const int nHttp = pHttpCode ? *pHttpCode : 0;
    TKtvString<char> strMessage;
    if (!GetErrorMessageByCode(strCode, strMessage)) {
        libzarn::CLangLocalizer* pLocalizer = DefaultLoginLocalizer();
        char szCodes[64];
        // Transfer code 28 without an HTTP answer gives "C28/H0(token)". Two ints of 11 characters
        // each still need only 33 bytes with the terminator.
        std::snprintf(szCodes, sizeof szCodes, "C%d/H%d(token)", nTransfer, nHttp);
        if (pLocalizer && pLocalizer->IsLabelExists("dialogs.connectionDialogs.loginFailed.text"))
            strMessage = pLocalizer->GetText("dialogs.connectionDialogs.loginFailed.text", false) + ": " + szCodes;
        else
            strMessage = TKtvString<char>("HTTP/Connection Error: ") + szCodes;
    }
    CKtvVariant details;
    details.AddToMap("httpCode", static_cast<int32_t>(nHttp));
    details.AddToMap("curlCode", static_cast<int32_t>(nTransfer));
    details.AddToMap("message", strMessage);
    CKtvVariant record;
    // Built here rather than received, so receivers of the failure message meet "errorCode" in
    // this record but "errorcode" in an answer from the service.
    record.AddToMap("status", "error");
    record.AddToMap("errorCode", strCode);
    record.AddToMap("details", std::move(details));
    Broadcast(ZRM_KTVPOKERLIB_LOGIN_FAILED, record);
}

// Without a CBoss the outcome is dropped, though the request already counts as answered. As
// m_mutex is free here, a receiver may start the next GetToken directly.
void CKtvPokerKetraPlatformLogin::Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

} // namespace ktvpokerlib
