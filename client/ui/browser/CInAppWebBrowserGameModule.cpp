// The in-app browser's window: its definition file (parsed once a run), the layout and the operator web UI view
// on its stage, the page and title the service gives, the close question and the window's own messages.

#include "client/ui/browser/CInAppWebBrowserGameModule.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "client/ui/operator/COperatorWebUIView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

using Str = TKtvString<char>;

std::map<Str, CKtvObject> CInAppWebBrowserGameModule::ms_mapPreParsedRdfContent;
std::recursive_mutex CInAppWebBrowserGameModule::ms_mutexRdfParse;

namespace {

bool ReadSize(const CKtvVariant* pValue, int& nWidth, int& nHeight)
{
    if (!pValue || pValue->GetType() != CKtvVariant::Type::VECTOR || pValue->AsVector().size() != 2)
        return false;
    const auto& vec = pValue->AsVector();
    if (!vec[0] || !vec[1])
        return false;
    nWidth = vec[0]->AsInt();
    nHeight = vec[1]->AsInt();
    return nWidth > 0 && nHeight > 0;
}

// A bundle file (".rdf.bin", scheme paths allowed) or a definition text file; false when it gives nothing.
bool ParseDefinitionFile(const Str& strFile, CKtvObject& out)
{
    const bool bBinary = strFile.size() > 8 && strFile.compare(strFile.size() - 8, 8, ".rdf.bin") == 0;
    try {
        if (bBinary) {
            ktvdefparser::CKtvDefinitionParser2 parser(strFile, std::vector<Str>{}, {});
            return parser.Parse(out) && !out.GetParameters().empty();
        }
        std::ifstream in(strFile.c_str(), std::ios::binary);
        const std::string strText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
            return false;
        ktvdefparser::CKtvDefinitionParser2 parser(strText.data(), static_cast<int>(strText.size()), {}, {});
        return parser.ParseString(out) && !out.GetParameters().empty();
    } catch (...) {
        return false;
    }
}

libzarn::CGameModulesManager* GameModules()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    return pBoss ? pBoss->GetGameModulesManager() : nullptr;
}

} // namespace

std::shared_ptr<libzarn::IGameModule> CInAppWebBrowserGameModule::Create()
{
    return std::make_shared<CInAppWebBrowserGameModule>();
}

CInAppWebBrowserGameModule::CInAppWebBrowserGameModule(Str strDefinitionFile)
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    m_bDesktop = !pDevice || pDevice->GetDeviceType() == libzarn::IDevice::DEVICE_TYPE_DESKTOP;
    m_strDefinitionFile = !strDefinitionFile.empty()
                              ? strDefinitionFile
                              : Str("app:/") + (m_bDesktop ? DESKTOP_DEFINITION_FILE : MOBILE_DEFINITION_FILE);
}

CInAppWebBrowserGameModule::~CInAppWebBrowserGameModule()
{
    if (m_pStage && m_spResizeListener)
        m_pStage.load()->RemoveEventListener(m_spResizeListener);
    m_spResizeListener.reset();
    m_spTitleListener.reset();
    std::shared_ptr<COperatorWebUIView> spView;
    {
        std::lock_guard lock(m_mtxView);
        spView = std::move(m_spView);
    }
}

std::shared_ptr<COperatorWebUIView> CInAppWebBrowserGameModule::View() const
{
    std::lock_guard lock(m_mtxView);
    return m_spView;
}

void CInAppWebBrowserGameModule::ClearDefinitionCache()
{
    std::lock_guard lock(ms_mutexRdfParse);
    ms_mapPreParsedRdfContent.clear();
}

bool CInAppWebBrowserGameModule::Initialize(libzarn::CStage* pStage, void* pParam)
{
    if (!pStage)
        return false;
    m_pStage = pStage;
    if (pParam)
        m_llModuleId = *static_cast<const long long*>(pParam);
    return ParseDefFile();
}

bool CInAppWebBrowserGameModule::ParseDefFile()
{
    {
        std::lock_guard lock(ms_mutexRdfParse);
        const auto it = ms_mapPreParsedRdfContent.find(m_strDefinitionFile);
        if (it != ms_mapPreParsedRdfContent.end()) {
            m_definitions.Copy(it->second.GetParameters());
            return true;
        }
    }
    // Parsed outside the lock: two windows opening at once may both parse, the second stores the same again.
    CKtvObject parsed;
    if (!ParseDefinitionFile(m_strDefinitionFile, parsed))
        return false;
    m_definitions = parsed;
    std::lock_guard lock(ms_mutexRdfParse);
    ms_mapPreParsedRdfContent[m_strDefinitionFile] = parsed;
    return true;
}

bool CInAppWebBrowserGameModule::Load(const ProgressFunction& /*progress*/, void* /*pParam*/)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    CKtvVariant layout;
    if (!pCreator || !m_pStage || !m_definitions.GetParameter("layout", layout) ||
        layout.GetType() != CKtvVariant::Type::VECTOR || layout.AsVector().empty())
        return false;
    m_spResizeListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_RESIZE, [this](libzarn::IEvent* pEvent) { OnStageResize(pEvent); });
    m_pStage.load()->AddEventListener(m_spResizeListener);
    ApplyWindowSizes();
    libzarn::IWindow* pWindow = m_pStage.load()->GetWindowDevice();
    const libzarn::TSize<int> size = pWindow ? pWindow->GetSize() : libzarn::TSize<int>(1024, 768);
    if (pWindow)
        pWindow->LockRead();
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        pCreator->CreateStuctureFromDefFile(m_pStage, layout);
        SetStageToWindowSize(size);
    }
    if (pWindow)
        pWindow->UnlockRead();
    if (libzarn::IVideoDriver* pDriver = pWindow ? pWindow->GetVideoDriver() : nullptr) {
        pDriver->EnableDepthTest(false);
        pDriver->EnableStencilTest(false);
    }
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        auto spView = std::make_shared<COperatorWebUIView>();
        if (!spView->Create(m_pStage.load()->GetDisplayObjectPtr(std::string(COperatorWebUIView::CONTAINER_ID)),
                            &m_definitions))
            return false;
        spView->SetViewType(COperatorWebViewCtrl::VIEW_TYPE_OPERATOR_PAGE);
        m_spTitleListener = libzarn::CEventListener::Create(
            ktvpokerlib::CKtvWebViewBase::EVENT_WEBVIEW_TITLE_CHANGED,
            [this](libzarn::IEvent* pEvent) { OnWebViewTitleChangedEventHandler(pEvent); });
        spView->AddEventListener(m_spTitleListener);
        std::lock_guard viewLock(m_mtxView);
        m_spView = spView;
        m_pStage.load()->SetInUse(true);
        m_pStage.load()->SetVisible(true);
    }
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerJurisdictionService::IID,
                                                                &pService))
        m_pJurisdictionService = static_cast<ktvpokerlib::IKtvPokerJurisdictionService*>(pService);
    if (pWindow)
        pWindow->Show(true);
    if (libzarn::CGameModulesManager* pModules = GameModules())
        pModules->GameReadyToUse(m_llModuleId);
    return true;
}

void CInAppWebBrowserGameModule::ApplyWindowSizes()
{
    CKtvVariant window;
    libzarn::IWindow* pWindow = m_pStage.load()->GetWindowDevice();
    if (!pWindow || !m_definitions.GetParameter("window", window) || window.GetType() != CKtvVariant::Type::MAP)
        return;
    int nWidth = 0;
    int nHeight = 0;
    if (ReadSize(window.GetFromMap("size"), nWidth, nHeight))
        pWindow->SetWindowSize(nWidth, nHeight);
    if (ReadSize(window.GetFromMap("min_size"), nWidth, nHeight))
        pWindow->SetWindowContentMinSize(nWidth, nHeight);
}

void CInAppWebBrowserGameModule::SetStageToWindowSize(libzarn::TSize<int> size)
{
    m_pStage.load()->SetSize(size);
    m_pStage.load()->SetViewport(libzarn::TRect<int>(0, 0, size.width, size.height));
}

void CInAppWebBrowserGameModule::OnStageResize(libzarn::IEvent* pEvent)
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage.load()->GetWindowDevice() : nullptr;
    libzarn::TSize<int> size(0, 0);
    if (pEvent && pEvent->GetUserData())
        size = *static_cast<const libzarn::TSize<int>*>(pEvent->GetUserData());
    else if (pWindow)
        size = pWindow->GetSize();
    else
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    SetStageToWindowSize(size);
    m_pStage.load()->RequestLayout();
}

void CInAppWebBrowserGameModule::SetUrl(const Str& strUrl)
{
    const std::shared_ptr<COperatorWebUIView> spView = View();
    if (!spView)
        return;
    spView->SetUrl(strUrl);
    spView->Show(true);
}

void CInAppWebBrowserGameModule::SetTitle(const Str& strTitle)
{
    m_strTitle = strTitle;
    libzarn::IWindow* pWindow = m_pStage ? m_pStage.load()->GetWindowDevice() : nullptr;
    if (m_bDesktop && pWindow)
        pWindow->SetTitle(m_strTitle.c_str());
}

void CInAppWebBrowserGameModule::OnWebViewTitleChangedEventHandler(libzarn::IEvent* pEvent)
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage.load()->GetWindowDevice() : nullptr;
    const Str* pTitle = pEvent ? static_cast<const Str*>(pEvent->GetUserData()) : nullptr;
    if (m_strTitle.empty() && m_bDesktop && pWindow && pTitle)
        pWindow->SetTitle(pTitle->c_str());
}

bool CInAppWebBrowserGameModule::CanDestroy()
{
    const std::shared_ptr<COperatorWebUIView> spView = View();
    if (!m_pJurisdictionService || !m_pJurisdictionService->IsComplianceBarRequired() || !spView ||
        !spView->GetVisible())
        return true;
    // The page answers whether the window may go; a page that never answers keeps it until logout.
    spView->PostMessageToJS(COperatorWebViewCtrl::ZRM_KTVPOKERLIB_WEB_VIEW_POST_MESSAGE_RETURN_CODE, CKtvVariant());
    return false;
}

void CInAppWebBrowserGameModule::ShowGameModuleStages(bool bShow)
{
    if (!m_pStage)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    m_pStage.load()->SetVisible(bShow);
    if (const std::shared_ptr<COperatorWebUIView> spView = View())
        spView->Show(bShow);
}

void CInAppWebBrowserGameModule::GetModuleStages(std::vector<libzarn::CStage*>& vecStages)
{
    if (m_pStage)
        vecStages.push_back(m_pStage);
}

bool CInAppWebBrowserGameModule::QueryInterface(const char* pszIID, void** ppOut)
{
    if (!pszIID || !ppOut)
        return false;
    if (std::strcmp(pszIID, IInAppWebBrowserGameModule::IID) == 0) {
        *ppOut = static_cast<IInAppWebBrowserGameModule*>(this);
        return true;
    }
    if (std::strcmp(pszIID, libzarn::IGameModule::IID) == 0) {
        *ppOut = static_cast<libzarn::IGameModule*>(this);
        return true;
    }
    return false;
}

int CInAppWebBrowserGameModule::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (pSender && m_pStage && pSender->GetStage() == m_pStage) {
        if (nId == COperatorWebUIView::GM_KTVPOKER_OPERATOR_WEB_UI_VIEW_HIDDEN) {
            if (libzarn::CGameModulesManager* pModules = GameModules())
                pModules->DestroyGameModule(m_llModuleId, true, true);
            return 0;
        }
        if (nId == ZRM_LCLICK)
            CKtvPokerLibApplicationFactory::ResetInactivityTimeout();
    }
    const std::shared_ptr<COperatorWebUIView> spView = View();
    if (!spView)
        return -1;
    return spView->OnMessage(pSender, nId, data) == 0 ? 0 : -1;
}
