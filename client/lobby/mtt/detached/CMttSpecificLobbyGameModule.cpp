// The detached tournament lobby module: creation, the parsed definitions shared by every window, loading the
// window's layout and size, the designed viewport on resizes and the window's title. Messages and the modal queue
// are in CMttSpecificLobbyGameModuleMessages.cpp.

#include "client/lobby/mtt/detached/CMttSpecificLobbyGameModule.h"

#include <exception>

#include "client/lobby/mtt/CLobbyMttSpecificLegendView.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"
#include "client/log/CClientLog.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/game/CKtvDesignedViewport.h"
#include "pokerlib/table/module/CKtvPokerTableDefinitionCache.h"
#include "pokerlib/table/tiling/IKtvPokerGameModulesTilingManager.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopup.h"
#include "pokerlib/ui/compliance/CPriorityErrorsFrMessageBox.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace dbread = ktvpokerlib::dbread;
using Module = CMttSpecificLobbyGameModule;

// Brings up one tournament window in three stages that have to run in order. Initialize stores the
// stage and ids, checks that the tournament has a record and obtains the window's definitions.
// Load then applies the ratios and window size from those definitions, builds the layout and posts
// a message to the stage. Answering that message, ShowTournament makes the lobby view, shows the
// window and reports the module ready. Parsed definitions are kept per path in a static map under
// a static mutex, while each module works on its own m_definitions, whose address the hosted views
// receive.
std::map<std::string, CKtvObject> Module::ms_mapPreParsedRdfContent;
std::recursive_mutex Module::ms_mutexRdfParse;
Module::DefinitionParser Module::ms_fnParser = nullptr;

namespace {

// Returns a pointer into the definitions, valid as long as they are, or null when the name is
// missing; callers still have to check the type.
const CKtvVariant* Parameter(const CKtvObject& definitions, const char* pszName)
{
    const auto it = definitions.GetParameters().find(pszName);
    return it != definitions.GetParameters().end() ? it->second.get() : nullptr;
}

// [width, height] with two numbers inside 1 to 65,535 each.
bool ReadWindowSize(const CKtvVariant* pSize, int& nWidth, int& nHeight)
{
    if (!pSize || pSize->GetType() != CKtvVariant::Type::VECTOR || pSize->GetSize() != 2)
        return false;
    const CKtvVariant* pW = pSize->VectorAt(0);
    const CKtvVariant* pH = pSize->VectorAt(1);
    if (!dbread::IsNumber(pW) || !dbread::IsNumber(pH))
        return false;
    const double dW = pW->AsDouble();
    const double dH = pH->AsDouble();
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The casts below then stay within int and drop fractions: [1280.9, 720] gives 1280 by 720,
    // while [0.5, 720] is refused and leaves the outputs untouched.
    if (!(dW >= 1.0 && dW <= 65535.0 && dH >= 1.0 && dH <= 65535.0))
        return false;
    nWidth = static_cast<int>(dW);
    nHeight = static_cast<int>(dH);
    return true;
}

} // namespace

std::shared_ptr<libzarn::IGameModule> Module::CreateMttSpecificLobbyGameModule()
{
    return std::make_shared<CMttSpecificLobbyGameModule>();
}

// Either pointer may end up null. Initialize fails without the tournaments table, whereas a
// missing localizer only makes Localized return empty text.
Module::CMttSpecificLobbyGameModule()
{
    m_pTournaments = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBTournamentsDataTable>(
        CKtvPokerLibApplicationFactory::GetAppDatabase());
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

Module::~CMttSpecificLobbyGameModule()
{
    // The listener's callback captures this, so it must come off a stage that outlives the module.
    // The weak pointer tells whether the stage still exists, as m_pStage alone cannot, and the
    // locked pointer keeps it alive during the removal.
    if (m_spResizeListener && !m_wpStage.expired())
        if (std::shared_ptr<libzarn::IDisplayObject> spStage = m_wpStage.lock())
            m_pStage->RemoveEventListener(m_spResizeListener);
    m_spBuyInPopup.reset();
    m_spLobbyView.reset();
    m_spLegendPopup.reset();
    m_spFullScreenMsgBox.reset();
    m_spPriorityErrorsBox.reset();
    std::lock_guard<std::recursive_mutex> lock(m_mutexQueue);
    // Requests still queued own their result functions, which are deleted here without being
    // called.
    for (SModalMessageBoxShowData& request : m_dequeMessageBoxes)
        delete request.pResultFunc;
    m_dequeMessageBoxes.clear();
}

// Leaves *ppOut unwritten when it returns false, so a caller must go by the result.
bool Module::QueryInterface(const char* pszIID, void** ppOut)
{
    if (!pszIID || !ppOut || TKtvString<char>(pszIID) != ktvpokerlib::IKtvTileableGameModule::IID)
        return false;
    *ppOut = static_cast<ktvpokerlib::IKtvTileableGameModule*>(this);
    return true;
}

// Fails without a stage, without a tournament record or when the definitions cannot be obtained.
// The stage and ids are already stored by then, but m_bInitialized stays false, so OnMessage keeps
// ignoring them.
bool Module::Initialize(libzarn::CStage* pStage, void* pData)
{
    if (!pStage)
        return false;
    m_pStage = pStage;
    m_wpStage = pStage->GetSelfDisplayObjectPtr();
    if (pData) {
        const auto* pCreation = static_cast<const SCreationData*>(pData);
        m_llGameId = pCreation->llGameId;
        m_nTournamentId = pCreation->nTournamentId;
    }
    CKtvVariant record;
    if (!m_pTournaments || !m_pTournaments->GetTournamentData(m_nTournamentId, record) || !ParseDefFile())
        return false;
    // Set last, with release order: a thread that reads true with acquire order in OnMessage also
    // sees the stage, ids and definitions written above.
    m_bInitialized.store(true, std::memory_order_release);
    return true;
}

void Module::SetDefinitionParser(DefinitionParser fnParser)
{
    std::lock_guard<std::recursive_mutex> lock(ms_mutexRdfParse);
    ms_fnParser = fnParser;
}

void Module::ClearParsedDefinitions()
{
    std::lock_guard<std::recursive_mutex> lock(ms_mutexRdfParse);
    ms_mapPreParsedRdfContent.clear();
}

// Copies the parser pointer under the mutex and calls it after letting go, so file reading here
// does not hold up other users of the map.
bool Module::ParseWithDefinitionParser(const std::string& strPath, CKtvObject& out)
{
    DefinitionParser fnParser = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(ms_mutexRdfParse);
        fnParser = ms_fnParser;
    }
    if (fnParser)
        return fnParser(strPath, out);
    ktvdefparser::CKtvDefinitionParser2 parser(TKtvString<char>(strPath.c_str()), TKtvString<char>(),
                                               TKtvString<char>());
    return parser.Parse(out);
}

// Fills m_definitions from the shared map when the path was parsed before, otherwise from the
// file, which is then added to the map. The mutex is free during the parse, so two windows opened
// together may both read the file; the later one simply writes the same entry again.
bool Module::ParseDefFile()
{
    {
        std::lock_guard<std::recursive_mutex> lock(ms_mutexRdfParse);
        const auto it = ms_mapPreParsedRdfContent.find(m_strDefinitionPath);
        if (it != ms_mapPreParsedRdfContent.end()) {
            ktvpokerlib::CKtvPokerTableDefinitionCache::CopyForWriting(it->second, m_definitions);
            return true;
        }
    }
    CKtvObject parsed;
    // A standard exception from the parser becomes a plain false, so that Initialize fails like it
    // does for an unreadable file.
    try {
        if (!ParseWithDefinitionParser(m_strDefinitionPath, parsed))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // A parse that yields no parameters counts as a failure and is not stored, so the next window
    // reads the file again.
    if (parsed.GetParameters().empty())
        return false;
    m_definitions = parsed;
    std::lock_guard<std::recursive_mutex> lock(ms_mutexRdfParse);
    ktvpokerlib::CKtvPokerTableDefinitionCache::CopyForWriting(parsed, ms_mapPreParsedRdfContent[m_strDefinitionPath]);
    return true;
}

// Each pair sets one landscape and one portrait limit, and the inverse swaps minimum and maximum.
// A smallest ratio of 4:3 gives a landscape minimum of 1.333 and a portrait maximum of 0.75; a
// largest of 20:9 gives a landscape maximum of 2.222 and a portrait minimum of 0.45. These are
// also the defaults, which stay for a pair that cannot be read.
void Module::ReadDesignedVariablesFromDef(const CKtvObject& definitions)
{
    const CKtvVariant* pVars = Parameter(definitions, "designedViewportVars");
    if (!pVars || pVars->GetType() != CKtvVariant::Type::MAP)
        return;
    float fRatio = 0.0f, fInverse = 0.0f;
    if (ktvpokerlib::CKtvDesignedViewport::ReadRatioPair(pVars->GetFromMap("minSupportedApectRatio"), fRatio, fInverse)) {
        m_fMinLandscape = fRatio;
        m_fMaxPortrait = fInverse;
    }
    if (ktvpokerlib::CKtvDesignedViewport::ReadRatioPair(pVars->GetFromMap("maxSupportedApectRatio"), fRatio, fInverse)) {
        m_fMaxLandscape = fRatio;
        m_fMinPortrait = fInverse;
    }
}

libzarn::IWindow* Module::Window() const
{
    return m_pStage ? m_pStage->GetWindowDevice() : nullptr;
}

bool Module::Load(const ProgressFunction&, void*)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!pCreator || !m_pStage) {
        CClientLog::GetInstance().Write("The tournament lobby's window has no stage to load into");
        return false;
    }
    // Comes before the listener and the window size, since a resize handled by OnStageResize
    // already uses these limits.
    ReadDesignedVariablesFromDef(m_definitions);
    const CKtvVariant* pLayout = Parameter(m_definitions, "layout");
    if (!pLayout || pLayout->GetType() != CKtvVariant::Type::VECTOR || pLayout->GetSize() == 0) {
        CClientLog::GetInstance().Write(("The tournament lobby's definition " + m_strDefinitionPath + " has no layout").c_str());
        return false;
    }
    // The check keeps a repeated Load from adding a second listener. It is added ahead of
    // ApplyWindowSize, so a resize caused there can already be heard.
    if (!m_spResizeListener) {
        m_spResizeListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_RESIZE,
                                                             [this](libzarn::IEvent* pEvent) { OnStageResize(pEvent); });
        m_pStage->AddEventListener(m_spResizeListener);
    }
    ApplyWindowSize();
    BuildLayout(*pLayout);
    {
        // Needs the containers made by BuildLayout, because CreateHosted looks its container up on
        // the stage by id. When that fails the box stays null and ShowMessageBox refuses requests,
        // but Load goes on.
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        m_spFullScreenMsgBox = CreateHosted(std::make_shared<ktvpokerlib::CKtvFullScreenMsgBox>(), FULL_SCREEN_MSG_BOX_ID);
    }
    if (libzarn::IWindow* pWindow = Window())
        if (libzarn::IVideoDriver* pDriver = pWindow->GetVideoDriver()) {
            ktvpokerlib::CKtvStageLock lock(m_pStage);
            pDriver->EnableDepthTest(false);
            pDriver->EnableStencilTest(false);
        }
    // The lobby view is not made here: OnStageMessage answers this post by calling ShowTournament.
    m_pStage->PostFrameworkMessage(GM_KTVPOKER_MTT_DETACHED_LOBBY_SHOW_TOURNAMENT, CKtvVariant());
    return true;
}

void Module::ApplyWindowSize()
{
    const CKtvVariant* pWindowDef = Parameter(m_definitions, "window");
    libzarn::IWindow* pWindow = Window();
    if (!pWindowDef || pWindowDef->GetType() != CKtvVariant::Type::MAP || !pWindow)
        return;
    // While tiling is active the size from the definitions is not applied, so the window stays as
    // it is.
    auto* pTiling = ktvpokerlib::viewlookups::QueryService<ktvpokerlib::IKtvPokerGameModulesTilingManager>();
    if (pTiling && pTiling->IsTilingModeActivated())
        return;
    int nWidth = 0, nHeight = 0;
    if (ReadWindowSize(pWindowDef->GetFromMap("size"), nWidth, nHeight))
        pWindow->SetWindowSize(nWidth, nHeight);
}

// Reads the size before taking the window's read lock and takes the stage's lock inside it; the
// two are released in reverse order. The boss and its creator are used unchecked because Load has
// already tested them.
void Module::BuildLayout(const CKtvVariant& layout)
{
    libzarn::IWindow* pWindow = Window();
    const libzarn::TSize<int> size = pWindow ? pWindow->GetSize() : m_pStage->GetSize();
    if (pWindow)
        pWindow->LockRead();
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateStuctureFromDefFile(m_pStage, layout);
        m_pStage->SetSize(size);
        // The viewport starts as the whole window; the designed ratio limits come in with
        // OnStageResize.
        m_pStage->SetViewport(libzarn::TRect<int>(0, 0, size.width, size.height));
    }
    if (pWindow)
        pWindow->UnlockRead();
}

// False when the view, the stage or the container is missing, or when the view's own Create fails.
// The view is handed the address of m_definitions, so that object has to stay in place while views
// exist.
bool Module::CreateOnContainer(ktvpokerlib::IKtvAppCommonUIView* pView, const char* pszContainerId)
{
    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        m_pStage ? m_pStage->GetDisplayObjectPtr(std::string(pszContainerId)) : nullptr;
    return pView && spContainer && pView->Create(spContainer, &m_definitions);
}

std::shared_ptr<CTalvekLobbyMttSpecific> Module::MakeLobbyView()
{
    return std::make_shared<CTalvekLobbyMttSpecific>();
}

std::shared_ptr<ktvpokerlib::IKtvPriorityErrorsBox> Module::MakePriorityErrorsBox()
{
    return std::make_shared<ktvpokerlib::CPriorityErrorsFrMessageBox>();
}

void Module::ShowTournament()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    // A repeated message reuses the existing view and merely shows the tournament again.
    if (!m_spLobbyView) {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        m_spLobbyView = CreateHosted(MakeLobbyView(), LOBBY_VIEW_ID);
    }
    // A window without its lobby view has nothing to show, so the module asks the manager to
    // destroy it by game id and never reports itself ready.
    if (!m_spLobbyView) {
        if (pModules)
            pModules->DestroyGameModule(m_llGameId, false, true);
        return;
    }
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        m_spLobbyView->SetUseInDetachedMode(true);
        m_spLobbyView->SetTournamentId(m_nTournamentId);
        m_spLobbyView->Show(true);
        m_pStage->SetInUse(true);
        m_pStage->SetVisible(true);
    }
    // The title is set before the window is shown, and readiness is reported last, once the view
    // and stage are visible.
    SetupWindowHeader();
    if (libzarn::IWindow* pWindow = Window())
        pWindow->Show(true);
    if (pModules)
        pModules->GameReadyToUse(m_llGameId);
}

void Module::ShowGameModuleStages(bool bShow)
{
    if (!m_pStage)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    m_pStage->SetVisible(bShow);
}

void Module::GetModuleStages(std::vector<libzarn::CStage*>& vecStages)
{
    if (m_pStage)
        vecStages.push_back(m_pStage);
}

TKtvString<char> Module::Localized(const char* pszKey) const
{
    return m_pLocalizer ? m_pLocalizer->GetText(pszKey, false) : TKtvString<char>();
}

// Called when the tournament is shown and again on a language change. With the localized text
// "Lobby", id 42 and name "Daily", the title is "Lobby (42) - Daily"; without a record the name is
// left empty.
void Module::SetupWindowHeader()
{
    libzarn::IWindow* pWindow = Window();
    if (!pWindow)
        return;
    CKtvVariant record;
    TKtvString<char> strName;
    if (m_pTournaments && m_pTournaments->GetTournamentData(m_nTournamentId, record))
        strName = dbread::String(dbread::Find(record, "tname"));
    const std::string strTitle = std::string(Localized("schedule.lobby").c_str()) + " (" +
                                 std::to_string(m_nTournamentId) + ") - " + strName.c_str();
    pWindow->SetTitle(strTitle.c_str());
}

void Module::OnStageResize(libzarn::IEvent* pEvent)
{
    if (!m_pStage)
        return;
    libzarn::TSize<int> size;
    if (pEvent) {
        if (const auto* pSize = static_cast<const libzarn::TSize<int>*>(pEvent->GetUserData()))
            size = *pSize;
    } else if (libzarn::IWindow* pWindow = Window()) {
        size = pWindow->GetSize();
    }
    // Negative sizes are dropped before any rectangle is built from them.
    if (size.width < 0 || size.height < 0)
        return;
    const libzarn::TRect<int> rcWindow(0, 0, size.width, size.height);
    // A window without height (minimised) keeps the stage as it was.
    libzarn::TRect<int> rcViewport = rcWindow;
    if (size.height == 0)
        return;
    CalculateValidLayoutStageSizeAndViewport(rcWindow, rcViewport);
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // The stage takes the viewport's extent, not the window's: a viewport from (100, 0) to (1700,
    // 900) gives a stage of 1600 by 900. Layout is requested after both are set, so that it works
    // with the new values.
    m_pStage->SetSize(libzarn::TSize<int>(rcViewport.right - rcViewport.left, rcViewport.bottom - rcViewport.top));
    m_pStage->SetViewport(rcViewport);
    m_pStage->RequestLayout();
}

// Picks the pair of limits by device orientation and leaves the fitting to Fit. Without a device
// it assumes landscape; any orientation value other than ORIENTATION_LANDSCAPE uses the portrait
// pair. Without a window the safe area stays as constructed.
void Module::CalculateValidLayoutStageSizeAndViewport(const libzarn::TRect<int>& rcWindow,
                                                      libzarn::TRect<int>& rcViewport)
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    const bool bLandscape = !pDevice || static_cast<int>(pDevice->GetDeviceOrientation()) == ORIENTATION_LANDSCAPE;
    libzarn::TRect<int> rcSafe;
    if (libzarn::IWindow* pWindow = Window())
        rcSafe = pWindow->GetSafeAreaViewport();
    ktvpokerlib::CKtvDesignedViewport::Fit(rcWindow, rcSafe, bLandscape ? m_fMinLandscape : m_fMinPortrait,
                                           bLandscape ? m_fMaxLandscape : m_fMaxPortrait, rcViewport);
}
