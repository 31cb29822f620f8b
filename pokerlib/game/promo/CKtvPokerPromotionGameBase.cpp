// The mini-game base: construction and destruction, interfaces, Initialize, the process-wide definition cache and
// localizers, the module's stages. Loading is in ...Load.cpp, messages and controls in ...Messages.cpp, the state
// machine in ...States.cpp, sizing and orientation in ...Sizing.cpp.

#include "pokerlib/game/promo/CKtvPokerPromotionGameBase.h"

#include <cctype>
#include <cstring>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/sounds/ISoundsManager.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/game/promo/IKtvPokerPromotionGameDataLogicProvider.h"
#include "pokerlib/game/promo/IKtvPokerTokensTiersPromotionGameDataStorage.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/loadingscreen/CKtvLoadingScreen.h"
#include "pokerlib/ui/status/CKtvClockTextControl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfoPopup.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfobarCtrl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "shared/defparser/CKtvDefParserException.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace ktvpokerlib {

// Keyed by the definition's file path. ParseGameDefinitionFile adds an entry after a successful
// parse with at least one parameter, so a failed file is tried again by the next module.
std::map<TKtvString<char>, CKtvObject> CKtvPokerPromotionGameBase::ms_mapPreParsedGamesRdfContent;
std::recursive_mutex CKtvPokerPromotionGameBase::ms_mutexGamesRdfParse;
// Keyed by localizer alias. The use count is the number of modules holding the localizer; the
// boss's localizer is removed when it falls to zero.
std::map<TKtvString<char>, CKtvPokerPromotionGameBase::SLocalizerUse>
    CKtvPokerPromotionGameBase::ms_mapGamesLangLocalizers;
std::recursive_mutex CKtvPokerPromotionGameBase::ms_mutexLangLocalizers;

CKtvPokerPromotionGameBase::CKtvPokerPromotionGameBase()
{
    if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance())
        m_bDesktop = pDevice->GetDeviceType() == libzarn::IDevice::DEVICE_TYPE_DESKTOP;
    m_spOneWindowModeManager = CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager();
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance()) {
        libzarn::ISoundsManager* pSounds = pBoss->GetSoundsManager();
        // A sounds manager that is not initialized is treated like a missing one, so a null
        // pointer covers both cases.
        m_pSoundsManager = pSounds && pSounds->IsInitialized() ? pSounds : nullptr;
    }
    void* pTable = nullptr;
    if (m_pAppDB && m_pAppDB->QueryAppDBTable(IKtvCommonDBUserSettingsTable::IID, &pTable))
        m_pUserSettings = static_cast<IKtvCommonDBUserSettingsTable*>(pTable);
}

// The order of the teardown matters: providers and view lists go first, then the controls, then
// the stages they were drawn on, and the asset group last.
CKtvPokerPromotionGameBase::~CKtvPokerPromotionGameBase()
{
    m_bClosing = true;
    DestroyLangLocalizer();
    m_pDataLogicProvider.reset();
    m_pDataStorage.reset();
    m_spLanguageRequestCallback.reset();
    // These lists do not own the views. Emptying them before the controls are released leaves no
    // entry pointing at a view that is being destroyed.
    m_vecLayoutStageViews.clear();
    m_vecAuxStageViews.clear();
    m_vecCommonUIViews.clear();
    if (m_spNextFrameListener) {
        if (libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr)
            pWindow->RemoveEventListener(m_spNextFrameListener);
        m_spNextFrameListener.reset();
    }
    // The controls hold objects of the stages and lock them as they go: they go while the window still holds the
    // stages, since a stage taken away during a delivery lives on only in the message thread.
    m_spTierSelector.reset();
    m_spInfobar.reset();
    m_spInfoPopup.reset();
    m_spClockControl.reset();
    m_spLoadingScreen.reset();
    m_spFullScreenMsgBox.reset();
    m_spButtonExit.reset();
    m_spButtonExitTouch.reset();
    m_spButtonInfo.reset();
    m_spButtonInfoTouch.reset();
    m_spButtonMute.reset();
    m_spButtonMuteTouch.reset();
    // The loop runs over the addresses of the members so that each pointer is cleared as its stage
    // leaves the window. The main and secondary stages are not removed from their window here.
    for (libzarn::CStage** ppStage :
         {&m_pLayoutStageLandscape, &m_pLayoutStagePortrait, &m_pAuxStageLandscape, &m_pAuxStagePortrait}) {
        if (*ppStage) {
            if (libzarn::IWindow* pWindow = (*ppStage)->GetWindowDevice())
                pWindow->RemoveStage(*ppStage);
            *ppStage = nullptr;
        }
    }
    if (m_spResizeListener && m_pMainStage)
        m_pMainStage->RemoveEventListener(m_spResizeListener);
    std::shared_ptr<libzarn::IDisplayObject> spStage;
    // The main stage counts as gone only when it is the watched one and its weak reference no
    // longer locks. When it does lock, spStage keeps the stage alive while its children are
    // removed below.
    const bool bGone = m_pMainStage && m_pMainStage == m_pWatchedMainStage && !(spStage = m_wpMainStage.lock());
    if (m_pMainStage && !bGone) {
        CKtvStageLock lock(m_pMainStage);
        m_pMainStage->RemoveChildren(0, -1, false);
    }
    // Both objects were added to the main stage by Initialize and are kept here as plain pointers,
    // which must not be used once the stage has dropped its children.
    m_pResponseTimerObject = nullptr;
    m_pWatchdogObject = nullptr;
    // Comes after the controls and the stage's children are gone, since those may still be showing
    // assets of the group.
    if (!m_strAssetsGroupName.empty() && m_pAssetsManager)
        m_pAssetsManager->RemoveGroupResources(m_strAssetsGroupName, false);
}

// Each cast matters: the caller gets a void pointer and casts it back to the interface it asked
// for, so the address must be that of exactly this interface within the object. No reference is
// taken here, and null arguments are passed on to the base.
bool CKtvPokerPromotionGameBase::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, IKtvTileableGameModule::IID) == 0) {
        *ppOut = static_cast<IKtvTileableGameModule*>(this);
        return true;
    }
    if (pszIID && ppOut && std::strcmp(pszIID, IKtvPokerPromotionGame::IID) == 0) {
        *ppOut = static_cast<IKtvPokerPromotionGame*>(this);
        return true;
    }
    return CKtvAppGameModuleBase::QueryInterface(pszIID, ppOut);
}

// A missing key or a value that is no string leaves strOut as it was, so Initialize can read over
// members that already hold defaults.
bool CKtvPokerPromotionGameBase::ReadString(const CKtvVariant& map, const char* pszKey, TKtvString<char>& strOut)
{
    const CKtvVariant* pValue = dbread::IsMap(&map) ? map.GetFromMap(pszKey) : nullptr;
    if (!pValue || pValue->GetType() != CKtvVariant::Type::STRING)
        return false;
    strOut = pValue->AsString();
    return true;
}

const CKtvVariant* CKtvPokerPromotionGameBase::Variable(const char* pszKey) const
{
    return dbread::IsMap(&m_varModuleData) ? m_varModuleData.GetFromMap(pszKey) : nullptr;
}

// Stops at the first step that fails and answers false. The chain of conditions fixes the order:
// the base, the definition, the logic provider, then the storage; both providers must exist as
// well as report success. Steps already done are not undone here but left to the destructor.
bool CKtvPokerPromotionGameBase::Initialize(libzarn::CStage* pStage, void* pData)
{
    SPromotionGameModuleInitData record;
    if (pData)
        record = *static_cast<const SPromotionGameModuleInitData*>(pData);
    // An empty or unchanged id keeps the current one and skips the hook. The hook runs before the
    // definition is parsed, so an override can still choose the file path for the new game.
    if (!record.strPromotionGameId.empty() && record.strPromotionGameId != m_strPromotionGameId) {
        m_strPromotionGameId = record.strPromotionGameId;
        OnPromotionGameIdChangedDuringInitialization();
    }
    // The base is given the address of a bare module id, not of the whole record; without pData
    // the id is 0.
    int64_t nModuleId = record.nGameModuleId;
    if (!CKtvAppGameModuleBase::Initialize(pStage, &nModuleId) || !ParseGameDefinitionFile() ||
        !CreateGameDataLogicProvider() || !m_pDataLogicProvider || !CreateGameDataStorageProvider() ||
        !m_pDataStorage)
        return false;
    ReadDesignedVariablesFromDef(m_objModuleDef);
    // The module data must be filled before the three strings are read from it, and the alias must
    // be known before CreateGameLangLocalizer, which refuses an empty one.
    CKtvVariant variables;
    if (m_objModuleDef.GetParameter("variables", variables) && dbread::IsMap(&variables))
        m_varModuleData.CopyFrom(variables);
    ReadString(m_varModuleData, "gameLangLocalizerAlias", m_strLangLocalizerAlias);
    ReadString(m_varModuleData, "langIdNoMoreAvailableTokens", m_strNoMoreTokensTextId);
    ReadString(m_varModuleData, "displayObjectContainerMessageBoxId", m_strMessageBoxContainerId);
    if (!CreateGameLangLocalizer())
        return false;
    {
        CKtvStageLock lock(m_pMainStage);
        // The main stage takes the long side as its width, the secondary stage the short side:
        // with the default layout sizes 2048 by 1152 here and 1152 by 2048 below.
        m_pMainStage->SetLayoutDesignedSize(m_layoutLandscape.nLong, m_layoutLandscape.nShort);
        m_pMainStage->SetLayoutDesignedAspectRatio(m_fDesignedAspectRatioLandscape);
    }
    if (m_pSecondaryStage) {
        CKtvStageLock lock(m_pSecondaryStage);
        m_pSecondaryStage->SetLayoutDesignedSize(m_layoutPortrait.nShort, m_layoutPortrait.nLong);
        m_pSecondaryStage->SetLayoutDesignedAspectRatio(m_fDesignedAspectRatioPortrait);
    }
    auto spTimer = libzarn::CDisplayObject::Create();
    auto spWatchdog = libzarn::CDisplayObject::Create();
    // Both objects are added or neither is. The stage's child list keeps them alive, while the
    // members only point at them.
    if (spTimer && spWatchdog) {
        CKtvStageLock lock(m_pMainStage);
        m_pMainStage->AddChild(spTimer, false);
        m_pMainStage->AddChild(spWatchdog, false);
        m_pResponseTimerObject = spTimer.get();
        m_pWatchdogObject = spWatchdog.get();
    }
    // Entered last, when the definition, providers, localizer and stage sizes are all in place for
    // the state machine.
    ChangeGameState(STATE_INIT);
    return true;
}

// Runs the base's reading first so that the game-specific pair can replace its landscape minimum.
// The inverse is thrown away, so the portrait limits stay as they are: [4, 3] sets 1.333 here and
// its 0.75 goes unused. The result is the base's alone.
bool CKtvPokerPromotionGameBase::ReadDesignedVariablesFromDef(const CKtvObject& def)
{
    const bool bRead = CKtvAppGameModuleBase::ReadDesignedVariablesFromDef(def);
    CKtvVariant vars;
    if (def.GetParameter("designedViewportVars", vars) && dbread::IsMap(&vars)) {
        float fInverse = 0.0f;
        ReadRatioPair(vars.GetFromMap("minSupportedAspectRatioGameStageLandscape"), m_fMinAspectRatioLandscape,
                      fInverse);
    }
    return bRead;
}

bool CKtvPokerPromotionGameBase::ParseGameDefinitionFile()
{
    if (m_strDefinitionFilePath.empty())
        return false;
    {
        // The lock covers only the lookup, so a slow parse does not hold up other modules. Two
        // modules may therefore parse the same file at the same time; the first to finish fills
        // the cache and the other keeps its own result.
        std::lock_guard lock(ms_mutexGamesRdfParse);
        auto it = ms_mapPreParsedGamesRdfContent.find(m_strDefinitionFilePath);
        if (it != ms_mapPreParsedGamesRdfContent.end()) {
            m_objModuleDef = it->second;
            return true;
        }
    }
    std::vector<TKtvString<char>> vecDefines;
    if (!m_strPartnerBrand.empty()) {
        // A brand "abc" defines the symbol BRAND_PARTNER_ABC. The cast to unsigned char is needed
        // because toupper is undefined for negative values.
        std::string strSymbol = "BRAND_PARTNER_" + std::string(m_strPartnerBrand);
        for (char& c : strSymbol)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        vecDefines.emplace_back(strSymbol);
    }
    CKtvObject parsed;
    try {
        // The bundle's compiled file, or a definition text (parsed with the brand symbol).
        ktvdefparser::CKtvDefinitionParser2 parser(m_strDefinitionFilePath, vecDefines, {});
        // The suffix is 8 characters long; the size test comes first so that the subtraction
        // cannot wrap. For "game.rdf.bin" (12 characters) the comparison starts at position 4. A
        // bare ".rdf.bin" is read as text.
        const bool bBinary = m_strDefinitionFilePath.size() > 8 &&
                             m_strDefinitionFilePath.compare(m_strDefinitionFilePath.size() - 8, 8, ".rdf.bin") == 0;
        if (!(bBinary ? parser.Parse(parsed) : parser.ParseJson(parsed)))
            return false;
    } catch (const ktvdefparser::CKtvDefParserException&) {
        return false;
    }
    if (parsed.GetParameters().empty())
        return false;
    std::lock_guard lock(ms_mutexGamesRdfParse);
    // The cache has to copy the object before the next statement moves it away. An entry that
    // another thread added in the meantime is kept.
    ms_mapPreParsedGamesRdfContent.emplace(m_strDefinitionFilePath, parsed);
    m_objModuleDef = std::move(parsed);
    return true;
}

size_t CKtvPokerPromotionGameBase::GetCachedDefinitionsCount()
{
    std::lock_guard lock(ms_mutexGamesRdfParse);
    return ms_mapPreParsedGamesRdfContent.size();
}

// Modules already initialized keep the definition they hold; the next parse of this path reads the
// file again.
void CKtvPokerPromotionGameBase::ForgetCachedDefinitionForTesting(const TKtvString<char>& strPath)
{
    std::lock_guard lock(ms_mutexGamesRdfParse);
    ms_mapPreParsedGamesRdfContent.erase(strPath);
}

// Needs a non-empty alias and takes one use of the shared localizer for this module. A repeated
// call returns before the count is touched, so a module counts once.
bool CKtvPokerPromotionGameBase::CreateGameLangLocalizer()
{
    if (m_strLangLocalizerAlias.empty())
        return false;
    if (m_pGameLangLocalizer)
        return true;
    // Held from the lookup to the insertion, so two modules starting with the same alias cannot
    // both ask the boss to create it.
    std::lock_guard lock(ms_mutexLangLocalizers);
    auto it = ms_mapGamesLangLocalizers.find(m_strLangLocalizerAlias);
    if (it != ms_mapGamesLangLocalizers.end()) {
        ++it->second.nUseCount;
        m_pGameLangLocalizer = it->second.pLocalizer;
        return true;
    }
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->CreateLangLocalizer(m_strLangLocalizerAlias) : nullptr;
    if (!pLocalizer)
        return false;
    ms_mapGamesLangLocalizers[m_strLangLocalizerAlias] = SLocalizerUse{pLocalizer, 1};
    m_pGameLangLocalizer = pLocalizer;
    return true;
}

// Gives back the use taken by CreateGameLangLocalizer, so the alias must not change in between.
// The pointer is cleared at the end, which makes a second call return false without lowering the
// count again.
bool CKtvPokerPromotionGameBase::DestroyLangLocalizer()
{
    if (m_strLangLocalizerAlias.empty() || !m_pGameLangLocalizer)
        return false;
    std::lock_guard lock(ms_mutexLangLocalizers);
    auto it = ms_mapGamesLangLocalizers.find(m_strLangLocalizerAlias);
    // The count drops as part of the test: with two modules the first release goes from 2 to 1 and
    // keeps the localizer, the second reaches 0 and removes it.
    if (it != ms_mapGamesLangLocalizers.end() && --it->second.nUseCount <= 0) {
        ms_mapGamesLangLocalizers.erase(it);
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->RemoveLangLocalizer(m_strLangLocalizerAlias);
    }
    m_pGameLangLocalizer = nullptr;
    return true;
}

int CKtvPokerPromotionGameBase::GetLangLocalizerUseCount(const TKtvString<char>& strAlias)
{
    std::lock_guard lock(ms_mutexLangLocalizers);
    auto it = ms_mapGamesLangLocalizers.find(strAlias);
    return it == ms_mapGamesLangLocalizers.end() ? 0 : it->second.nUseCount;
}

// Accepts two or three letters, optionally followed by an underscore and two to four letters:
// "en", "en_US" and "zh_Hant" pass, while "e", "en-US", "en_" and "engl" do not.
bool CKtvPokerPromotionGameBase::IsAcceptableLanguage(const TKtvString<char>& strLanguage)
{
    const std::string str(strLanguage);
    size_t i = 0;
    // Moves the shared position i past at most nMax letters and tells whether at least nMin were
    // found; whatever follows is judged by the code after the call.
    auto letters = [&](size_t nMin, size_t nMax) {
        size_t n = 0;
        while (i < str.size() && n < nMax && std::isalpha(static_cast<unsigned char>(str[i]))) {
            ++i;
            ++n;
        }
        return n >= nMin;
    };
    if (!letters(2, 3))
        return false;
    if (i == str.size())
        return true;
    if (str[i] != '_')
        return false;
    ++i;
    return letters(2, 4) && i == str.size();
}

TKtvString<char> CKtvPokerPromotionGameBase::GetPromotionGameId()
{
    return m_strPromotionGameId;
}

void CKtvPokerPromotionGameBase::ReLaunchNotify(const CKtvVariant&) {}

void CKtvPokerPromotionGameBase::OnPromotionGameIdChangedDuringInitialization() {}

void CKtvPokerPromotionGameBase::ShowGameModuleStages(bool bShow)
{
    CKtvAppGameModuleBase::ShowGameModuleStages(bShow);
    // This method only hides the layout and aux stages; showing the module does not make them
    // visible here. During loading they are left untouched.
    if (bShow || m_bLoading)
        return;
    for (libzarn::CStage* pStage :
         {m_pLayoutStageLandscape, m_pLayoutStagePortrait, m_pAuxStageLandscape, m_pAuxStagePortrait}) {
        if (pStage) {
            CKtvStageLock lock(pStage);
            pStage->SetVisible(false);
        }
    }
}

void CKtvPokerPromotionGameBase::GetModuleStages(std::vector<libzarn::CStage*>& vecStages)
{
    // While loading, only the base's stages are reported. The module's own stages are appended
    // ahead of them, and null ones are skipped.
    if (!m_bLoading) {
        for (libzarn::CStage* pStage :
             {m_pLayoutStageLandscape, m_pLayoutStagePortrait, m_pAuxStageLandscape, m_pAuxStagePortrait})
            if (pStage)
                vecStages.push_back(pStage);
    }
    CKtvAppGameModuleBase::GetModuleStages(vecStages);
}

libzarn::CStage* CKtvPokerPromotionGameBase::GetValidGameModuleMainStage()
{
    return CKtvAppGameModuleBase::GetValidGameModuleMainStage();
}

// A message without a sender, or from an object on no stage, is accepted because it cannot be tied
// to a foreign stage. Otherwise the sender must sit on one of the module's six stages.
bool CKtvPokerPromotionGameBase::IsValidStageInFrameworkMessageForHandling(libzarn::IDisplayObject* pSender)
{
    if (!pSender)
        return true;
    libzarn::IStage* pStage = pSender->GetStage();
    if (!pStage)
        return true;
    for (libzarn::CStage* pOwn : {m_pMainStage, m_pSecondaryStage, m_pLayoutStageLandscape, m_pLayoutStagePortrait,
                                  m_pAuxStageLandscape, m_pAuxStagePortrait})
        if (pOwn && pStage == static_cast<libzarn::IStage*>(pOwn))
            return true;
    return false;
}

libzarn::CStage* CKtvPokerPromotionGameBase::GetActiveGameStageByCurrentOrientation()
{
    // Portrait without a stage of its own falls back to the landscape one; the layout and aux
    // versions below do the same and give null when neither exists.
    return m_eDeviceOrientation == ORIENTATION_PORTRAIT && m_pSecondaryStage ? m_pSecondaryStage : m_pMainStage;
}

libzarn::CStage* CKtvPokerPromotionGameBase::GetActiveLayoutStageByCurrentOrientation()
{
    return m_eDeviceOrientation == ORIENTATION_PORTRAIT && m_pLayoutStagePortrait ? m_pLayoutStagePortrait
                                                                                 : m_pLayoutStageLandscape;
}

libzarn::CStage* CKtvPokerPromotionGameBase::GetActiveAuxStageByCurrentOrientation()
{
    return m_eDeviceOrientation == ORIENTATION_PORTRAIT && m_pAuxStagePortrait ? m_pAuxStagePortrait
                                                                              : m_pAuxStageLandscape;
}

bool CKtvPokerPromotionGameBase::RegisterCommonUIView(const std::shared_ptr<IKtvAppCommonUIView>& spView,
                                                      ePromoGameStageType eType)
{
    if (!spView)
        return false;
    // The orientation decides only which stage is locked during the insertion. Each stage type has
    // a single list for both orientations, so a view stays registered after a turn.
    libzarn::CStage* pStage = eType == GAME_STAGE     ? GetActiveGameStageByCurrentOrientation()
                              : eType == LAYOUT_STAGE ? GetActiveLayoutStageByCurrentOrientation()
                                                      : GetActiveAuxStageByCurrentOrientation();
    CKtvStageLock lock(pStage);
    // Game-stage views join the base's list, the one its orientation notifications walk. Nothing
    // filters duplicates, so a view registered twice is told twice. Any type other than the first
    // two lands in the aux list.
    if (eType == GAME_STAGE)
        m_vecCommonUIViews.push_back(spView);
    else if (eType == LAYOUT_STAGE)
        m_vecLayoutStageViews.push_back(spView);
    else
        m_vecAuxStageViews.push_back(spView);
    return true;
}

std::shared_ptr<CKtvVariant> CKtvPokerPromotionGameBase::GetTweensDefByOrientation(
    const std::vector<std::shared_ptr<CKtvVariant>>* pTweens, eDeviceOrientation eOrientation)
{
    if (!pTweens)
        return nullptr;
    // Two entries are read as a portrait and landscape pair only when the chosen one is itself a
    // list. Two plain tweens fail that test and are returned together as one list for either
    // orientation.
    if (pTweens->size() == 2) {
        const std::shared_ptr<CKtvVariant>& spEntry = (*pTweens)[eOrientation == ORIENTATION_PORTRAIT ? 0 : 1];
        if (spEntry && dbread::IsVector(spEntry.get()))
            return spEntry;
    }
    // The new list shares the tween objects with the definition instead of copying them, so a
    // change to one shows in both. An empty input gives an empty list, not null.
    auto spList = std::make_shared<CKtvVariant>();
    spList->Reset(CKtvVariant::Type::VECTOR);
    for (const auto& spItem : *pTweens)
        spList->AsVector().push_back(spItem);
    return spList;
}

} // namespace ktvpokerlib
