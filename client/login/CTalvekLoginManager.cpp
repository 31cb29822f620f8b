#include "client/login/CTalvekLoginManager.h"

#include "client/login/CPellorOperatorLoginProvider.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/services/login/CKtvPokerKetraPlatformLogin.h"
#include "pokerlib/services/login/PlatformLoginMessageIds.h"
#include "shared/variant/CKtvVariant.h"

namespace {

constexpr const char* kLoginFailedLabel = "dialogs.connectionDialogs.loginFailed.text";

const TKtvString<char>* TextMember(const CKtvVariant& value, const char* pszKey)
{
    const CKtvVariant* pValue = value.GetType() == CKtvVariant::Type::MAP ? value.GetFromMap(pszKey) : nullptr;
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? &pValue->AsString() : nullptr;
}

TKtvString<char> TextOf(const CKtvVariant& value)
{
    return value.GetType() == CKtvVariant::Type::STRING ? value.AsString() : TKtvString<char>();
}

void Wipe(TKtvString<char>& strSecret)
{
    volatile char* p = strSecret.data();
    for (size_t i = 0; i < strSecret.size(); ++i)
        p[i] = 0;
    strSecret.clear();
}

} // namespace

CTalvekLoginManager::CTalvekLoginManager() = default;

CTalvekLoginManager::~CTalvekLoginManager()
{
    DestroyService();
}

bool CTalvekLoginManager::InitializeService(const CKtvVariant&)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_upOperator || m_upPlatform)
            return false;
    }
    std::unique_ptr<ktvpokerlib::IKtvPokerPlatformLogin> upPlatform = CreatePlatformLoginProvider();
    if (!upPlatform)
        return false;
    std::unique_ptr<ktvpokerlib::IOperatorLoginProvider> upOperator = CreateOperatorLoginProvider();
    std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    std::lock_guard lock(m_mutex);
    m_pPlatformCallback = dynamic_cast<libzarn::IWindowMessageCallback*>(upPlatform.get());
    m_pOperatorCallback = dynamic_cast<libzarn::IWindowMessageCallback*>(upOperator.get());
    m_upPlatform = std::move(upPlatform);
    m_upOperator = std::move(upOperator);
    m_spDb = spDb;
    m_pLocalSettings =
        spDb ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserLocalSettingsTable>(*spDb) : nullptr;
    return true;
}

void CTalvekLoginManager::DestroyService()
{
    std::unique_ptr<ktvpokerlib::IKtvPokerPlatformLogin> upPlatform;
    std::unique_ptr<ktvpokerlib::IOperatorLoginProvider> upOperator;
    {
        std::lock_guard lock(m_mutex);
        m_pPlatformCallback = nullptr;
        m_pOperatorCallback = nullptr;
        upPlatform = std::move(m_upPlatform);
        upOperator = std::move(m_upOperator);
        m_pLocalSettings = nullptr;
        m_spDb.reset();
        Wipe(m_strUserName);
        Wipe(m_strPassword);
    }
    upPlatform.reset();
    upOperator.reset();
}

std::unique_ptr<ktvpokerlib::IKtvPokerPlatformLogin> CTalvekLoginManager::CreatePlatformLoginProvider()
{
    auto upLogin = std::make_unique<ktvpokerlib::CKtvPokerKetraPlatformLogin>();
    if (ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp()) {
        upLogin->SetChannel(pApp->GetChannel());
        upLogin->SetClientId(pApp->GetClientId(""));
    }
    upLogin->SetPartnerId(4);
    upLogin->SetPartner("pellor");
    return upLogin;
}

std::unique_ptr<ktvpokerlib::IOperatorLoginProvider> CTalvekLoginManager::CreateOperatorLoginProvider()
{
    return std::make_unique<CPellorOperatorLoginProvider>();
}

bool CTalvekLoginManager::AbandonTokenRequest()
{
    return m_upPlatform && m_upPlatform->AbandonToken();
}

bool CTalvekLoginManager::HasRememberedCredentials() const
{
    std::lock_guard lock(m_mutex);
    return !m_strUserName.empty();
}

void CTalvekLoginManager::ClearCredentials()
{
    std::lock_guard lock(m_mutex);
    Wipe(m_strUserName);
    Wipe(m_strPassword);
}

int CTalvekLoginManager::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    switch (nId) {
    case ktvpokerlib::ZRM_KTVPOKERLIB_LOGIN_WITH_CREDENTIALS:
        OnLoginWithCredentials(data);
        break;
    case ktvpokerlib::ZRM_KTVPOKERLIB_OPERATOR_LOGIN_COOKIE_RECEIVED:
        if (m_upOperator) {
            m_upOperator->LoginByOperatorToken(TextOf(data));
            return MESSAGE_CONSUMED;
        }
        break;
    case ktvpokerlib::ZRM_KTVPOKERLIB_LOGIN_TICKET:
        OnLoginTicket(data);
        break;
    case ktvpokerlib::ZRM_KTVPOKERLIB_RELOGIN_WITH_TOKEN:
        OnReloginWithToken(data);
        return MESSAGE_CONSUMED;
    case ktvpokerlib::ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED:
        ClearCredentials();
        break;
    case ktvpokerlib::ZRM_BIOMETRIC_AUTH_RESULT:
        OnBiometricResult();
        return MESSAGE_CONSUMED;
    default:
        break;
    }
    return OfferToProviders(pSender, nId, data);
}

void CTalvekLoginManager::OnLoginWithCredentials(const CKtvVariant& data)
{
    ClearCredentials();
    const TKtvString<char>* pUserName = TextMember(data, "username");
    if (!pUserName || !m_upOperator) {
        CKtvVariant empty;
        empty.Reset(CKtvVariant::Type::MAP);
        return Broadcast(ktvpokerlib::ZRM_KTVPOKERLIB_LOGIN_FAILED, empty);
    }
    TKtvString<char> strUserName = *pUserName;
    TKtvString<char> strPassword;
    if (const TKtvString<char>* pPassword = TextMember(data, "password"))
        strPassword = *pPassword;
    {
        std::lock_guard lock(m_mutex);
        m_strUserName = strUserName;
        m_strPassword = strPassword;
    }
    m_upOperator->Login(strUserName, strPassword, CKtvVariant());
    Wipe(strPassword);
}

void CTalvekLoginManager::OnLoginTicket(const CKtvVariant& data)
{
    TKtvString<char> strUserName;
    bool bRemember = false;
    {
        std::lock_guard lock(m_mutex);
        bRemember = !m_strUserName.empty() && !m_strPassword.empty() && m_pLocalSettings;
        strUserName = m_strUserName;
    }
    if (bRemember)
        m_pLocalSettings->SetValue("lastusername", CKtvVariant(strUserName));
    ClearCredentials();
    if (m_upPlatform)
        m_upPlatform->GetToken(TextOf(data), CKtvVariant());
}

void CTalvekLoginManager::OnReloginWithToken(const CKtvVariant& data)
{
    std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    auto* pToken = spDb ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerTokenData>(*spDb) : nullptr;
    if (!pToken || !m_upPlatform)
        return;
    const TKtvString<char> strTicket = pToken->GetRegistrationTicket();
    if (!strTicket.empty())
        m_upPlatform->GetToken(strTicket, data);
}

void CTalvekLoginManager::OnBiometricResult()
{
    TKtvString<char> strText;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr)
        strText = pLocalizer->GetText(kLoginFailedLabel, false);
    if (strText.empty())
        strText = "Login failed";
    CKtvVariant details;
    details.AddToMap("message", strText);
    CKtvVariant record;
    record.AddToMap("status", "error");
    record.AddToMap("errorCode", "AUTH_FAILED");
    record.AddToMap("details", std::move(details));
    Broadcast(ktvpokerlib::ZRM_KTVPOKERLIB_LOGIN_FAILED, record);
}

int CTalvekLoginManager::OfferToProviders(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (m_pPlatformCallback && m_pPlatformCallback->OnMessage(pSender, nId, data) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    if (m_pOperatorCallback && m_pOperatorCallback->OnMessage(pSender, nId, data) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    return MESSAGE_PASSED_ON;
}

void CTalvekLoginManager::Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}
