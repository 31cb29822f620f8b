// The back-office banners' server exchange: the address and the query, the GET and its answers, the retry after an
// error and the hourly re-evaluation.

#include <cstdio>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/base/ILibZarneloExternalLog.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/http/HttpHeaderHelpers.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/services/promotions/IKtvPokerPromoBannersService.h"
#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderPokerBODefinedBanners.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokerlib {

namespace {

// Fetches the banner list over HTTP and keeps it fresh. The address comes from the application's
// config table, and the query from the token data, the device and the configured extras. Callbacks
// reach the provider through a shared anchor whose mutex and generation number shut out replaced
// or aborted requests. They store the answer or note the failure, then post a message to the root
// window, where OnMessage does the rest. The delayed calls for the retry and the hourly update
// post messages too, so lists are parsed and requests repeated on the message thread.
constexpr size_t MIN_SERVER_ADDRESS_LENGTH = 10;

// The flag lets callers tell a missing database from a database without the config table; the
// result is null in both cases.
IKtvCommonDBAppConfigTable* FindAppConfig(bool& bDatabaseAvailable)
{
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    bDatabaseAvailable = spDatabase != nullptr;
    return spDatabase ? QueryAppDBTable<IKtvCommonDBAppConfigTable>(*spDatabase) : nullptr;
}

TKtvString<char> ValueText(const CKtvVariant& value)
{
    // Booleans are spelled out here so that they appear in the query as the words true and false.
    if (value.GetType() == CKtvVariant::Type::BOOL)
        return value.AsBool() ? "true" : "false";
    return dbread::String(&value);
}

} // namespace

CKtvPokerPromoBannersProviderPokerBODefinedBanners::CKtvPokerPromoBannersProviderPokerBODefinedBanners()
    : m_spHttpAnchor(std::make_shared<SHttpAnchor>())
{
    // Callbacks hold the anchor, not the provider, so the anchor may outlive the provider and then
    // tells them that it is gone.
    m_spHttpAnchor->pProvider = this;
}

CKtvPokerPromoBannersProviderPokerBODefinedBanners::~CKtvPokerPromoBannersProviderPokerBODefinedBanners()
{
    m_updateCall.Cancel(true);
    m_retryCall.Cancel(true);
    AbortRequest();
    // Taking the mutex waits for a callback that is still running inside the provider. After the
    // pointer is cleared, later callbacks find null and return. The lock ends with this body,
    // before the members are destroyed.
    std::lock_guard lock(m_spHttpAnchor->mutex);
    m_spHttpAnchor->pProvider = nullptr;
}

bool CKtvPokerPromoBannersProviderPokerBODefinedBanners::ReadServerAddress(const CKtvVariant& config)
{
    const CKtvVariant* pKey = dbread::Find(config, "configKeyUrl");
    // The key falls back to "bannerserver" only when the config gives none; a key configured as
    // empty text makes Initialize fail.
    const TKtvString<char> strKey = dbread::String(pKey, "bannerserver");
    if (strKey.empty())
        return false;
    bool bDatabaseAvailable = false;
    IKtvCommonDBAppConfigTable* pConfig = FindAppConfig(bDatabaseAvailable);
    if (!bDatabaseAvailable)
        return true;
    CKtvVariant varAddress;
    if (!pConfig || !pConfig->GetValue(strKey, varAddress))
        return false;
    m_strServerAddress = dbread::String(&varAddress);
    // Text shorter than 10 characters is not accepted as an address, and Initialize then fails.
    return m_strServerAddress.size() >= MIN_SERVER_ADDRESS_LENGTH;
}

void CKtvPokerPromoBannersProviderPokerBODefinedBanners::ReadZentrixCategoryOverride()
{
    bool bDatabaseAvailable = false;
    IKtvCommonDBAppConfigTable* pConfig = FindAppConfig(bDatabaseAvailable);
    CKtvVariant* pValue = nullptr;
    // The current value is passed as the default, so an entry that can't be read as a boolean
    // changes nothing.
    if (pConfig && pConfig->GetValueRaw("enableBOBannersInZentrixCategory", pValue))
        m_bBannersInZentrixCategory = dbread::Bool(pValue, m_bBannersInZentrixCategory);
}

void CKtvPokerPromoBannersProviderPokerBODefinedBanners::ObtainZentrixPromoBannerProvider()
{
    // Looked up until found, then kept. Without a configured id the pointer stays null and
    // IsZentrixGateClosed stays false.
    if (m_pZentrixProvider || m_strZentrixProviderId.empty())
        return;
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerPromoBannersService::IID, &pService) &&
        pService)
        m_pZentrixProvider =
            static_cast<IKtvPokerPromoBannersService*>(pService)->GetPromoBannersProvider(m_strZentrixProviderId);
}

TKtvString<char> CKtvPokerPromoBannersProviderPokerBODefinedBanners::GetOperationSystemNameForBannersRequest(
    int nOSType)
{
    switch (nOSType) {
    case 1: return "linux";
    case 2: return "osx";
    case 3: return "android";
    case 4: return "ios";
    case 5: return "web";
    default: return "windows";
    }
}

TKtvString<char> CKtvPokerPromoBannersProviderPokerBODefinedBanners::PercentEncode(const TKtvString<char>& strText)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    TKtvString<char> strOut;
    for (const char c : strText) {
        // char may be signed; without the cast, bytes from 0x80 up would be negative and HEX would
        // be indexed out of bounds.
        const auto uc = static_cast<unsigned char>(c);
        if ((uc >= 'A' && uc <= 'Z') || (uc >= 'a' && uc <= 'z') || (uc >= '0' && uc <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            strOut += c;
        } else {
            // Encoding goes byte by byte, high half first: a space (0x20) becomes %20, and a
            // two-byte UTF-8 character such as C3 A9 becomes %C3%A9. Text like "en_US" passes
            // unchanged.
            strOut += '%';
            strOut += HEX[uc >> 4];
            strOut += HEX[uc & 0x0F];
        }
    }
    return strOut;
}

CKtvParameterSet CKtvPokerPromoBannersProviderPokerBODefinedBanners::BuildRequestParameters(
    IKtvPokerTokenData* pToken, const TKtvString<char>& strPartnerId, int nOSType, const CKtvVariant& varExtraParams)
{
    CKtvParameterSet params;
    // Without token data the request still goes out, with newplayer 0 and the locale en_US.
    const bool bNewPlayer = pToken && pToken->GetBoolean("newplayer");
    TKtvString<char> strLocale = pToken ? pToken->GetString("locale") : TKtvString<char>();
    if (strLocale.empty())
        strLocale = "en_US";
    params.AddParameter("newplayer", bNewPlayer ? "1" : "0");
    params.AddParameter("locale", PercentEncode(strLocale));
    params.AddParameter("platform", GetOperationSystemNameForBannersRequest(nOSType));
    params.AddParameter("brand", PercentEncode(strPartnerId));
    if (varExtraParams.GetType() == CKtvVariant::Type::MAP) {
        // Names are encoded as well as values, since both come from the config and could contain
        // '&' or '='. Null entries are skipped.
        for (const auto& [strName, spValue] : varExtraParams.AsMap())
            if (spValue)
                params.AddParameter(PercentEncode(strName), PercentEncode(ValueText(*spValue)));
    }
    return params;
}

bool CKtvPokerPromoBannersProviderPokerBODefinedBanners::RequestServerBannersList()
{
    // Not a failure: Start would otherwise report false and leave the provider stopped.
    // OnActivationStatusChanged calls this again once activation is allowed.
    if (!m_bActivationAllowed)
        return true;
    CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp();
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    const CKtvParameterSet params =
        BuildRequestParameters(m_pTokenData, pApp ? pApp->GetAppPartnerId() : TKtvString<char>(),
                               pDevice ? pDevice->GetOSType() : libzarn::IDevice::OS_TYPE_DESKTOP, m_varExtraParams);
    std::shared_ptr<CKtvHttpListener2> spListener = m_pListenerPool ? m_pListenerPool->GetHttpListener() : nullptr;
    if (!spListener)
        return false;
    std::shared_ptr<SHttpAnchor> spAnchor = m_spHttpAnchor;
    // Held until the request is on its way, so a callback from another thread waits until the
    // listener and generation are in place.
    std::lock_guard lock(spAnchor->mutex);
    // Only one request is kept at a time; a new one replaces the one still running.
    if (spAnchor->spListener)
        spAnchor->spListener->AbortOperation();
    // Each request captures its own number. If request 1 is replaced by request 2, a late callback
    // of request 1 compares 1 with 2 and does nothing.
    const uint64_t ullGeneration = ++spAnchor->ullGeneration;
    spAnchor->spListener = spListener;
    // The provider is called with the anchor's mutex held, so the destructor can't finish while it
    // is in use. The handler locks the same mutex again, which is why it has to be recursive.
    spListener->SetHttpRequestCompleteCallback([spAnchor, ullGeneration](CKtvHttpListener2* pListener, int nCode) {
        std::lock_guard anchorLock(spAnchor->mutex);
        if (spAnchor->pProvider && spAnchor->ullGeneration == ullGeneration)
            spAnchor->pProvider->OnHttpOperationCompleted(pListener, nCode);
    });
    spListener->SetHttpRequestErrorCallback(
        [spAnchor, ullGeneration](CKtvHttpListener2* pListener, int nTransfer, int nCode) {
            std::lock_guard anchorLock(spAnchor->mutex);
            if (spAnchor->pProvider && spAnchor->ullGeneration == ullGeneration)
                spAnchor->pProvider->OnHttpOperationError(pListener, nTransfer, nCode);
        });
    const std::vector<TKtvString<char>> vecHeaders = g_vecHttpHeaderContentTypeAppJson;
    // A request that could not be started goes down the same path as a failed one, through the
    // delayed retry. The result stays true because Start stores it in m_bStarted, and the retry
    // sends nothing while that is false.
    if (!spListener->HttpGet(m_strServerAddress, &params, &vecHeaders)) {
        spAnchor->spListener.reset();
        PostToRootWindow(ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_ERROR);
    }
    return true;
}

void CKtvPokerPromoBannersProviderPokerBODefinedBanners::AbortRequest()
{
    std::shared_ptr<CKtvHttpListener2> spListener;
    {
        std::lock_guard lock(m_spHttpAnchor->mutex);
        // Raising the number invalidates the callbacks already handed out, so the abort itself is
        // neither logged nor retried by them.
        ++m_spHttpAnchor->ullGeneration;
        spListener.swap(m_spHttpAnchor->spListener);
    }
    // Aborting happens after the lock is released, so a callback on another thread that waits for
    // the mutex can go on, see the new number and return.
    if (spListener)
        spListener->AbortOperation();
}

void CKtvPokerPromoBannersProviderPokerBODefinedBanners::OnHttpOperationCompleted(CKtvHttpListener2* pListener,
                                                                                 int nHttpCode)
{
    const std::vector<unsigned char>* pBody = pListener ? &pListener->GetResponseData() : nullptr;
    // Only status 200 with a non-empty body counts as a list. An empty one must not be passed on,
    // as the received message without a body stands for the hourly re-evaluation.
    if (!pBody || nHttpCode != 200 || pBody->empty()) {
        PostToRootWindow(ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_ERROR);
    } else {
        // Stored before the message is posted, so the message thread finds the body when it
        // handles it. This is a copy, because the data belongs to the listener.
        StoreResponseBody(TKtvString<char>(reinterpret_cast<const char*>(pBody->data()), pBody->size()));
        PostToRootWindow(ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_RECEIVED);
    }
    std::lock_guard lock(m_spHttpAnchor->mutex);
    // Comes last: pBody points into the listener, which the anchor's reference may be keeping
    // alive.
    m_spHttpAnchor->spListener.reset();
}

void CKtvPokerPromoBannersProviderPokerBODefinedBanners::OnHttpOperationError(CKtvHttpListener2*, int nTransferCode,
                                                                             int nHttpCode)
{
    // Large enough for any two codes: 51 characters of fixed text, at most 11 for each number, the
    // slash and the terminator make 75.
    char szLine[96];
    std::snprintf(szLine, sizeof(szLine), "[BO Promo Banners Provider] Server Request Failed: %d/%d", nTransferCode,
                  nHttpCode);
    WriteLog(szLine);
    // Other failures post the error message without a payload, which arms the five-minute delay.
    if (nTransferCode != TRANSFER_ABORTED)
        PostToRootWindow(ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_ERROR);
    std::lock_guard lock(m_spHttpAnchor->mutex);
    m_spHttpAnchor->spListener.reset();
}

void CKtvPokerPromoBannersProviderPokerBODefinedBanners::PostToRootWindow(int nId)
{
    // The null sender is required, as OnMessage ignores messages that have one. Posting also moves
    // the work from the listener's or timer's thread to the message thread.
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->PostMessageRootWindow(nullptr, nId, CKtvVariant());
}

void CKtvPokerPromoBannersProviderPokerBODefinedBanners::WriteLog(const TKtvString<char>& strLine)
{
    CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp();
    if (libzarn::ILibZarneloExternalLog* pLog = pApp ? pApp->GetLogger() : nullptr)
        pLog->WriteToLog(strLine.c_str());
}

void CKtvPokerPromoBannersProviderPokerBODefinedBanners::PostRetryToRootWindow()
{
    CKtvVariant payload;
    // This entry tells the end of the delay from a fresh failure. Without it OnMessage would arm
    // another delay each time and the request would not be sent again.
    payload.AddToMap(RETRY_NOW_KEY, true);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->PostMessageRootWindow(nullptr, ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_ERROR, payload);
}

void CKtvPokerPromoBannersProviderPokerBODefinedBanners::SendRequestRetryDelayCallFunc()
{
    // Drops a delay that is still pending, so it can't cause a second request after this one.
    m_retryCall.Cancel();
    // The message may have been queued before Stop, so the state is tested again here.
    if (m_bStarted)
        RequestServerBannersList();
}

void CKtvPokerPromoBannersProviderPokerBODefinedBanners::ScheduleNextBannersUpdate()
{
    if (!m_bStarted)
        return;
    // Hours, week days and day-text dates change on the full hour in UTC, hence the hourly step. A
    // numeric start in between, say 12:20, takes effect at the next evaluation, around 13:00 if no
    // new answer comes earlier.
    m_updateCall.Arm(GetNextUpdateDelayMs(CDateTimeUtil::GetTimestamp()), [this] { BannersUpdateDelayCallFunc(); });
}

// The re-evaluation runs on the message thread: without a new answer the list message only renews the live set,
// announces a change and arms the next hour.
void CKtvPokerPromoBannersProviderPokerBODefinedBanners::BannersUpdateDelayCallFunc()
{
    // No body is stored here, so HandleIncomingServerList returns early and the records stay as
    // they are. m_bStarted is atomic because this may run on another thread than Stop.
    if (m_bStarted)
        PostToRootWindow(ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_RECEIVED);
}

} // namespace ktvpokerlib
