#include "client/lobby/CShellLobbyStandIn.h"

#include "client/log/CClientLog.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/startup/CTalvekStartupAnswers.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApp.h"

std::shared_ptr<libzarn::IGameModule> CShellLobbyStandIn::CreateKtvPokerLobbyGameModule()
{
    return std::make_shared<CShellLobbyStandIn>();
}

CShellLobbyStandIn::~CShellLobbyStandIn()
{
    if (CTalvekPokerManager* pManager = CTalvekPokerManager::TryGetInstance())
        pManager->PrepareForShutdown();
}

bool CShellLobbyStandIn::Initialize(libzarn::CStage* pStage, void* pData)
{
    if (!CKtvAppGameModuleBase::Initialize(pStage, pData))
        return false;
    try {
        m_objModuleDef.Deserialize(DEFINITION_FILENAME);
    } catch (...) {
    }
    if (m_objModuleDef.GetParameters().empty()) {
        CClientLog::GetInstance().Write("The lobby definition cannot be read");
        return false;
    }
    if (!m_pAssetsManager)
        return false;
    int64_t llTransaction = 0;
    if (m_pAssetsManager->StartTransaction(llTransaction) != libzarn::CAssetsManager::AR_OK)
        return false;
    m_llTransactionId = llTransaction;
    CKtvVariant list;
    if (m_objModuleDef.GetParameter("textures", list) && list.GetType() == CKtvVariant::Type::VECTOR)
        m_pAssetsManager->EnqueueTextures(m_llTransactionId, list, ASSETS_GROUP);
    if (m_objModuleDef.GetParameter("fonts", list) && list.GetType() == CKtvVariant::Type::VECTOR)
        m_pAssetsManager->EnqueueTTFonts(m_llTransactionId, list, ASSETS_GROUP);
    return true;
}

bool CShellLobbyStandIn::Load(const ProgressFunction& /*fnProgress*/, void* /*pData*/)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_llTransactionId <= 0 || !m_pAssetsManager)
        return false;
    return m_pAssetsManager->LoadQueue(m_llTransactionId, {}) == libzarn::CAssetsManager::AR_OK;
}

void CShellLobbyStandIn::OnAssetsLoaded()
{
    m_llTransactionId = -1;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    CKtvVariant layout;
    m_pMainStage->Lock();
    m_pMainStage->SetInUse(true);
    if (pWindow) {
        m_pMainStage->SetSize(pWindow->GetSize());
        m_pMainStage->SetViewport(libzarn::TRect<int>(0, 0, pWindow->GetSize().width, pWindow->GetSize().height));
    }
    if (pCreator && m_objModuleDef.GetParameter("layout", layout) && layout.GetType() == CKtvVariant::Type::VECTOR)
        pCreator->CreateStuctureFromDefFile(m_pMainStage, layout);
    m_pMainStage->SetVisible(true);
    m_pMainStage->RequestLayout();
    m_pMainStage->Unlock();
    m_bLoaded = true;
    SetStatus("shell.status.connecting", "");
    CClientLog::GetInstance().Write("Lobby stand-in shown");
    if (pBoss)
        pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_LOBBY_ASSETS_LOADED, CKtvVariant());
    // A ticket given at start logs the player in.
    if (ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp()) {
        const CKtvVariant& params = pApp->m_varAppStartupParameters;
        const CKtvVariant* pTicket = params.GetType() == CKtvVariant::Type::MAP ? params.GetFromMap("ticket") : nullptr;
        if (pTicket && pTicket->GetType() == CKtvVariant::Type::STRING && !pTicket->AsString().empty() && pBoss) {
            pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_LOGIN_TICKET, CKtvVariant(pTicket->AsString()));
        } else {
            SetStatus("shell.status.noTicket", "");
        }
    }
}

TKtvString<char> CShellLobbyStandIn::GetStatusText() const
{
    if (!m_pMainStage)
        return TKtvString<char>();
    m_pMainStage->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spText = m_pMainStage->GetDisplayObjectPtr("lobbyStatusText");
    auto* pField = spText ? static_cast<libzarn::ITextField*>(
                                spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                          : nullptr;
    TKtvString<char> strText = pField ? pField->GetText() : TKtvString<char>();
    m_pMainStage->Unlock();
    return strText;
}

void CShellLobbyStandIn::SetStatus(const char* pszKey, const TKtvString<char>& strValue)
{
    ShowStatusText(CTalvekStartupAnswers::ReplaceTag(
        m_pLangLocalizer ? m_pLangLocalizer->GetText(pszKey, false) : TKtvString<char>(), strValue));
}

void CShellLobbyStandIn::ShowStatusText(const TKtvString<char>& strText)
{
    if (!m_pMainStage)
        return;
    m_pMainStage->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spText = m_pMainStage->GetDisplayObjectPtr("lobbyStatusText");
    if (auto* pField = spText ? static_cast<libzarn::ITextField*>(
                                    spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                              : nullptr)
        pField->SetText(strText);
    m_pMainStage->Unlock();
}

int CShellLobbyStandIn::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    bool bReady = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!pSender && nMessageId == libzarn::ZRM_ASSETS_LOAD_COMPLETED && m_llTransactionId > 0 &&
            payload.AsInt64() == m_llTransactionId) {
            OnAssetsLoaded();
            bReady = true;
        }
    }
    // Ready outside the lobby's lock: the manager calls the module while holding its own.
    if (bReady) {
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance()) {
            if (libzarn::CGameModulesManager* pModules = pBoss->GetGameModulesManager())
                pModules->GameReadyToUse(m_nGameModuleId);
        }
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!IsValidStageInFrameworkMessageForHandling(pSender))
        return -1;
    if (CKtvAppGameModuleBase::OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    if (m_bLoaded && nMessageId == ZRM_KTVPOKERLIB_LOGIN_ERROR) {
        const CKtvVariant* pDetails = payload.GetType() == CKtvVariant::Type::MAP ? payload.GetFromMap("details") : nullptr;
        const CKtvVariant* pMessage =
            pDetails && pDetails->GetType() == CKtvVariant::Type::MAP ? pDetails->GetFromMap("message") : nullptr;
        if (pMessage && pMessage->GetType() == CKtvVariant::Type::STRING)
            ShowStatusText(pMessage->AsString());
    }
    return -1;
}
