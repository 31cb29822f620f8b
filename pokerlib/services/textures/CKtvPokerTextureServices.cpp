// The texture services' lifecycle and request pipeline: configuration, file requests and answers, the one assets
// transaction at a time with its retries, completion and cancellation, and the framework messages.

#include "pokerlib/services/textures/CKtvPokerTextureServices.h"

#include <algorithm>
#include <utility>

#include "framework/animation/IAnimateable.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CTextureAtlas.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

IKtvCachedFilesService* LookUpCachedFiles()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvCachedFilesService::IID, &pService))
        return nullptr;
    return static_cast<IKtvCachedFilesService*>(pService);
}

// A missing key or a value that is not a number leaves nOut untouched, so the caller puts the
// default into it beforehand.
void ReadInt(const CKtvVariant& map, const char* pszKey, int& nOut)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    if (dbread::IsNumber(pValue))
        nOut = dbread::Int(pValue, nOut);
}

// A switch: a bool or an integer (0 is off); other kinds leave the value as it is.
bool ReadFlag(const CKtvVariant* pValue, bool& bOut)
{
    if (!pValue)
        return false;
    if (pValue->GetType() == CKtvVariant::Type::BOOL) {
        bOut = pValue->AsBool();
        return true;
    }
    // Relies on the integer kinds lying side by side in the enumeration from BYTE to UINT64. A
    // kind inserted between them would be read as an integer here.
    const int nKind = static_cast<int>(pValue->GetType());
    if (nKind >= static_cast<int>(CKtvVariant::Type::BYTE) && nKind <= static_cast<int>(CKtvVariant::Type::UINT64)) {
        bOut = pValue->AsInt64() != 0;
        return true;
    }
    return false;
}

bool ReadString(const CKtvVariant& map, const char* pszKey, TKtvString<char>& strOut)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    if (!pValue || pValue->GetType() != CKtvVariant::Type::STRING)
        return false;
    strOut = pValue->AsString();
    return true;
}

} // namespace

namespace {

libzarn::CAssetsManager* SharedAssetsManager()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    return pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
}

} // namespace

CKtvPokerTextureServices::CKtvPokerTextureServices() : CKtvPokerTextureServices(SharedAssetsManager()) {}

CKtvPokerTextureServices::CKtvPokerTextureServices(libzarn::CAssetsManager* pAssets) : m_pAssets(pAssets)
{
    // Any of these lookups may come back null. InitializeService repeats them for what is still
    // missing, and StartService looks the file cache up once more.
    m_pCachedFiles = LookUpCachedFiles();
    m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pUserSettings = m_spDatabase ? QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*m_spDatabase) : nullptr;
}

CKtvPokerTextureServices::~CKtvPokerTextureServices()
{
    // The retry and the file callback both run through the life token. Ending it before the
    // members go keeps a late call from reaching an object that is being destroyed.
    m_life.End();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_spRetry.reset();
    m_spFileCallback.reset();
}

// The kind is not stored but derived from the fields, in this order. A deck and a user texture
// differ only in the subscriber list, so a user texture request must keep at least one subscriber,
// or it would be handled as a deck.
CKtvPokerTextureServices::EKind CKtvPokerTextureServices::KindOf(const Request& request)
{
    if (request.m_nAvatarId >= 1)
        return EKind::Avatar;
    if (request.m_nBackgroundId >= 1)
        return EKind::Background;
    return request.m_vecSubscriberIds.empty() ? EKind::Deck : EKind::UserTexture;
}

bool CKtvPokerTextureServices::InitializeService(const CKtvVariant& config)
{
    if (!m_pCachedFiles)
        m_pCachedFiles = LookUpCachedFiles();
    const CKtvVariant* pBlock = dbread::Find(config, "texturesService");
    const CKtvVariant* pInit = pBlock ? dbread::Find(*pBlock, "serviceInitData") : nullptr;
    const CKtvVariant* pDecks = pBlock ? dbread::Find(*pBlock, "defCardsAtlases") : nullptr;
    // The file cache, the init block and the deck definitions are required; without one of them
    // the members keep their former values.
    if (!m_pCachedFiles || !dbread::IsMap(pInit) || !pDecks)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_varDeckDefinitions = CKtvVariant();
    m_varDeckDefinitions.CopyFrom(*pDecks);
    // Both load paths are required as well, since the file names of avatars and backgrounds are
    // built by appending to them. Most other keys are optional.
    if (!ReadString(*pInit, "avatarsLoadPath", m_strAvatarsLoadPath) ||
        !ReadString(*pInit, "backgroundsLoadPath", m_strBackgroundsLoadPath))
        return false;
    int nValue = 0;
    ReadInt(*pInit, "defaultAvatarId", nValue);
    m_nDefaultAvatarId = nValue;
    // The local is set to the default again before the read: without "defaultBackgroundId" the
    // default background is 13, and without "defaultAvatarId" the default avatar is 0, which
    // RequestAvatar turns down because ids start at 1.
    nValue = 13;
    ReadInt(*pInit, "defaultBackgroundId", nValue);
    m_nDefaultBackgroundId = nValue;
    ReadInt(*pInit, "zentrixBackgroundId", m_nZentrixBackgroundId);
    ReadFlag(dbread::Find(*pInit, "keepUserSelectedBackground"), m_bKeepUserSelectedBackground);
    ReadFlag(dbread::Find(*pInit, "keepZentrixBackground"), m_bKeepZentrixBackground);
    ReadFlag(dbread::Find(*pInit, "loadPotraitBackgroudsOnDesktop"), m_bLoadPortraitBackgrounds);
    bool bFlag = false;
    if (ReadFlag(dbread::Find(*pInit, "useCardBackPerDeck"), bFlag))
        m_bCardBackPerDeck = bFlag;
    ReadFlag(dbread::Find(*pInit, "separateLocalizedCardDecks"), m_bSeparateLocalizedDecks);
    const CKtvVariant* pCombined = dbread::Find(*pInit, "combinedBackgrounds");
    m_varCombinedBackgrounds = CKtvVariant();
    if (dbread::IsMap(pCombined) && !pCombined->AsMap().empty())
        m_varCombinedBackgrounds.CopyFrom(*pCombined);
    // The partner name is the card back used when the user has chosen none or the chosen one is
    // not in the atlas. The brand is preferred, and the partner id stands in when the brand is
    // empty.
    if (auto* pApp = dynamic_cast<CKtvPokerLibApp*>(libzarn::CApp::TryGetInstance())) {
        m_strPartnerName = pApp->GetAppPartnerBrand();
        if (m_strPartnerName.empty())
            m_strPartnerName = pApp->GetAppPartnerId();
    }
    if (!m_pUserSettings) {
        m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
        m_pUserSettings = m_spDatabase ? QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*m_spDatabase) : nullptr;
    }
    // The order matters: the card back's settings key may contain the current deck id, and its
    // fallback is the partner name, so both must be known before the card back is read. The atlas
    // is not consulted, as the deck is first requested by StartService.
    m_strCurrentDeckId = GetCardsDeckIdFromSettings();
    m_strCurrentCardBackId = GetCardsDeckCardBackgroundIdFromSettings(false);
    m_bInitialized = true;
    return true;
}

bool CKtvPokerTextureServices::StartService()
{
    if (!m_bInitialized || m_bStarted)
        return false;
    // The file cache is asked for again: the one found at initialisation may be gone since (the poker manager drops
    // a cache that cannot start), and without one nothing can be fetched.
    IKtvCachedFilesService* pCachedFiles = LookUpCachedFiles();
    if (!pCachedFiles)
        return false;
    // The user's own background counts only while the default is not the zentrix background.
    // OnSettingsChanged applies the same condition.
    if (m_nDefaultBackgroundId != m_nZentrixBackgroundId && m_pUserSettings) {
        CKtvVariant value;
        if (m_pUserSettings->GetValue("tableBackground", value) && dbread::IsNumber(&value))
            m_nUserSelectedBackgroundId = dbread::Int(&value, 0);
    }
    std::vector<std::pair<int64_t, std::unique_ptr<SFileKey>>> vecResend;
    TKtvString<char> strDeck;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_pCachedFiles = pCachedFiles;
        const CKtvLifeToken::Weak weak = m_life.GetWeak();
        // The callback is held through a shared pointer that StopService drops. RequestOneFile
        // reads it under the lock, so it must be in place before the resends and requests below.
        m_spFileCallback = std::make_shared<IKtvCachedFilesService::RequestedCachedFileCallback>(
            [this, weak](Answer* pAnswer) { weak.RunIfAlive([&] { OnCachedFileDataResponse(pAnswer); }); });
        m_bStarted = true;
        RecoverAfterStop(vecResend);
        strDeck = m_strCurrentDeckId;
    }
    // Done after the lock is released, because RequestOneFile calls into the file cache and that
    // call is kept outside the mutex.
    for (auto& [llUnused, spKey] : vecResend)
        RequestOneFile(std::move(spKey));
    RequestAvatar(m_nDefaultAvatarId, nullptr);
    // Loads the deck from the settings without marking a deck change as running, so
    // SetCurrentCardsDeckId can still take another choice meanwhile. An empty or unknown id is
    // turned down by StartDeckLoad, and the start succeeds nevertheless.
    StartDeckLoad(strDeck, TKtvString<char>(), false);
    return true;
}

bool CKtvPokerTextureServices::StopService()
{
    if (!m_bInitialized || !m_bStarted)
        return false;
    // Pending requests, requests being loaded and the records of unanswered files are kept. The
    // next start picks them up in RecoverAfterStop.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_spRetry.reset();
    m_spFileCallback.reset();
    m_bStarted = false;
    return true;
}

void CKtvPokerTextureServices::RecoverAfterStop(std::vector<std::pair<int64_t, std::unique_ptr<SFileKey>>>& vecResend)
{
    // Answers dropped while stopped are asked for again; a transaction that ended meanwhile is not waited for.
    for (auto& [pKey, spKey] : m_mapFileKeys)
        vecResend.emplace_back(spKey->llRequestId, std::move(spKey));
    m_mapFileKeys.clear();
    // A transaction that is still active keeps its requests in m_vecLoading and is finished by its
    // message. One that ended while the service was stopped had its message ignored, so its
    // requests go back and are loaded anew.
    if (m_llTransaction >= 0 && (!m_pAssets || !m_pAssets->IsActiveTransaction(m_llTransaction)))
        ReturnLoadingToPending();
    if (!m_mapPending.empty())
        ScheduleRetry();
}

void CKtvPokerTextureServices::DestroyService()
{
    // Has to come before the flag is cleared: StopService does nothing on a service that is not
    // initialised, and the retry and the file callback would stay in place.
    StopService();
    m_bInitialized = false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_varDeckDefinitions = CKtvVariant();
    m_strCurrentDeckId.clear();
    m_nUserSelectedBackgroundId = 0;
    m_nZentrixBackgroundId = 0;
    m_llRequestCounter = 0;
    m_llSubscriberCounter = 0;
    m_mapAvatars.clear();
    m_mapBackgrounds.clear();
    m_vecLoading.clear();
    m_mapPending.clear();
    m_mapFileKeys.clear();
    m_llTransaction = -1;
    m_llLatestDeckRequest = 0;
    m_bDeckLoading = false;
}

// Called with the mutex held. The request is stored and one key per file is prepared, but nothing
// is sent yet; the caller passes the keys to RequestFiles after unlocking. A deck with an image,
// an atlas and two mipmaps gets keys with the indices 0 to 3, which later place the answers.
int64_t CKtvPokerTextureServices::StoreRequest(RequestPtr spRequest, const std::vector<TKtvString<char>>& vecFiles,
                                               std::vector<std::unique_ptr<SFileKey>>& vecKeys)
{
    const int64_t llId = ++m_llRequestCounter;
    m_mapPending[llId] = std::move(spRequest);
    for (size_t i = 0; i < vecFiles.size(); ++i) {
        auto spKey = std::make_unique<SFileKey>();
        spKey->llRequestId = llId;
        spKey->llIndex = static_cast<int64_t>(i);
        spKey->strFile = vecFiles[i];
        vecKeys.push_back(std::move(spKey));
    }
    return llId;
}

void CKtvPokerTextureServices::RequestFiles(std::vector<std::unique_ptr<SFileKey>> vecKeys)
{
    for (auto& spKey : vecKeys)
        RequestOneFile(std::move(spKey));
}

void CKtvPokerTextureServices::RequestOneFile(std::unique_ptr<SFileKey> spKey)
{
    IKtvCachedFilesService::__SRequestedCachedFileDataRequest__ request;
    request.strFile = spKey->strFile;
    // The address of the key is the token by which the answer is recognised. m_mapFileKeys owns
    // the key until the answer comes, so the address stays unique among the open files.
    request.pUserData = spKey.get();
    // A copy, because the key itself moves into the map and an answer may already have erased it
    // by the time RequestFile returns.
    const SFileKey key = *spKey;
    std::shared_ptr<IKtvCachedFilesService::RequestedCachedFileCallback> spCallback;
    IKtvCachedFilesService* pCachedFiles = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        spCallback = m_spFileCallback;
        pCachedFiles = m_pCachedFiles;
        // std::move is only a cast here: ownership passes in the assignment, after spKey.get() has
        // supplied the map key.
        m_mapFileKeys[spKey.get()] = std::move(spKey);
        // Stopped meanwhile: the record waits for the next start, which asks again.
        if (!spCallback || !pCachedFiles)
            return;
    }
    if (pCachedFiles->RequestFile(request, spCallback))
        return;
    // Refused: the file counts as answered without data.
    bool bReady = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Nothing is erased when the answer came in despite the refusal. It is then not counted
        // again, which would make the request ready too early.
        if (m_mapFileKeys.erase(request.pUserData) != 0)
            bReady = StoreAnswer(key.llRequestId, key.llIndex, TKtvString<char>(), nullptr);
    }
    if (bReady)
        LoadIntoAssetsManager();
}

void CKtvPokerTextureServices::OnCachedFileDataResponse(Answer* pAnswer)
{
    if (!pAnswer || !pAnswer->pUserData)
        return;
    bool bReady = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = m_mapFileKeys.find(pAnswer->pUserData);
        // An answer whose key is no longer on record was handled before or belongs to a state that
        // has been reset, and is dropped.
        if (it == m_mapFileKeys.end())
            return;
        const SFileKey key = *it->second;
        m_mapFileKeys.erase(it);
        CKtvBlob blob;
        // A blob is taken over by swapping, which saves a copy and leaves the answer's blob empty.
        // Raw bytes have to be copied.
        if (pAnswer->pDataBlob)
            std::swap(blob, *pAnswer->pDataBlob);
        else if (pAnswer->pData && pAnswer->nDataSize > 0)
            blob.GetVector().assign(pAnswer->pData, pAnswer->pData + pAnswer->nDataSize);
        bReady = StoreAnswer(key.llRequestId, key.llIndex, pAnswer->strFile, blob.IsEmpty() ? nullptr : &blob);
    }
    // Loaded outside the lock (see LoadIntoAssetsManager).
    if (bReady)
        LoadIntoAssetsManager();
}

// Called with the mutex held. True tells the caller that the request is now complete and that
// LoadIntoAssetsManager is to be called once the lock is released. An answer for a request that
// was dropped meanwhile finds nothing and has no effect.
bool CKtvPokerTextureServices::StoreAnswer(int64_t llRequestId, int64_t llIndex, const TKtvString<char>& strPath,
                                           CKtvBlob* pBlob)
{
    auto it = m_mapPending.find(llRequestId);
    if (it == m_mapPending.end() || llIndex < 0)
        return false;
    Request& request = *it->second;
    const EKind kind = KindOf(request);
    const size_t nIndex = static_cast<size_t>(llIndex);
    // An avatar consists of one file, so whatever the answer is, it completes the request without
    // counting. A path is preferred to data, and an answer with neither marks the avatar as
    // unavailable.
    if (kind == EKind::Avatar) {
        if (!strPath.empty())
            request.m_vecFilePaths.push_back(strPath);
        else if (pBlob)
            request.m_vecFileBlobs.assign(1, std::move(*pBlob));
        else
            request.m_bUnavailable = true;
    } else {
        if ((kind == EKind::Deck || kind == EKind::UserTexture) && request.m_vecResourceIds.empty())
            return false;
        if (!strPath.empty()) {
            // Answers may come in any order and are placed by index: if index 2 comes first, the
            // list grows to three elements with 0 and 1 still empty. Later steps therefore check
            // elements for being empty and not just the list's size.
            if (request.m_vecFilePaths.size() <= nIndex)
                request.m_vecFilePaths.resize(nIndex + 1);
            request.m_vecFilePaths[nIndex] = strPath;
        } else if (pBlob) {
            if (request.m_vecFileBlobs.size() <= nIndex)
                request.m_vecFileBlobs.resize(nIndex + 1);
            std::swap(request.m_vecFileBlobs[nIndex], *pBlob);
        }
        // Empty answers count too, so a missing file does not hold the request up. With four files
        // expected, the fourth answer completes the request even if one of them brought no data.
        if (++request.m_nReceivedFiles != request.m_nExpectedFiles)
            return false;
    }
    request.m_bReady = true;
    return true;
}

void CKtvPokerTextureServices::ScheduleRetry()
{
    const CKtvLifeToken::Weak weak = m_life.GetWeak();
    // Assigning the handle replaces a retry that is already waiting, so repeated calls push one
    // attempt back instead of piling up several.
    m_spRetry = CKtvPokerDBScheduler::DelayCall(
        [this, weak](const CKtvVariant&) { weak.RunIfAlive([this] { LoadIntoAssetsManager(); }); }, RETRY_DELAY_MS);
}

void CKtvPokerTextureServices::LoadIntoAssetsManager()
{
    // The assets manager is called outside the lock: it announces a transaction's end to listeners that take stage
    // locks, while views holding their stage's lock request textures here.
    libzarn::CAssetsManager* pAssets = nullptr;
    int64_t llTransaction = -1;
    bool bLoad = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!StartLoadingTransaction(pAssets, llTransaction, bLoad))
            return;
    }
    // A transaction was opened but no request went into it. m_llTransaction was not set for it, so
    // the message of this cancellation matches nothing in OnMessage.
    if (!bLoad) {
        pAssets->CancelTransaction(llTransaction);
        return;
    }
    const uint32_t nResult = pAssets->LoadQueue(llTransaction, nullptr);
    // The AR_UNUSABLE bits are masked out before the comparison, so they alone do not turn the
    // result into a failure.
    if ((nResult & ~libzarn::CAssetsManager::AR_UNUSABLE) < libzarn::CAssetsManager::AR_NOT_INITIALIZED)
        return;
    // Not started: its requests wait for the next attempt.
    pAssets->CancelTransaction(llTransaction);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // If the cancellation has already come back through OnMessage, the requests were returned
    // there and the id has changed; doing it again could disturb a newer transaction.
    if (m_llTransaction != llTransaction)
        return;
    ReturnLoadingToPending();
    ScheduleRetry();
}

// Called with the mutex held. On true the caller must go on with the transaction outside the lock:
// load it when bLoad is set, cancel it otherwise. On false no transaction was left open.
bool CKtvPokerTextureServices::StartLoadingTransaction(libzarn::CAssetsManager*& pAssets, int64_t& llTransaction,
                                                       bool& bLoad)
{
    if (!m_bStarted)
        return false;
    // One transaction runs at a time. Requests that become ready meanwhile stay pending and are
    // collected together by the retry.
    if (m_llTransaction >= 0) {
        ScheduleRetry();
        return false;
    }
    // Checked before the transaction is opened, so that none is started when no request is
    // complete.
    const bool bAnyReady = std::any_of(m_mapPending.begin(), m_mapPending.end(),
                                       [](const auto& entry) { return entry.second->m_bReady; });
    if (!bAnyReady || !m_pAssets)
        return false;
    if (m_pAssets->StartTransaction(llTransaction) != libzarn::CAssetsManager::AR_OK) {
        ScheduleRetry();
        return false;
    }
    for (auto it = m_mapPending.begin(); it != m_mapPending.end();) {
        if (!it->second->m_bReady) {
            ++it;
            continue;
        }
        // The request and its id are taken out before the erase, which would invalidate the
        // iterator's element. A request that is then not enqueued is dropped at the end of this
        // pass.
        RequestPtr spRequest = std::move(it->second);
        const int64_t llId = it->first;
        it = m_mapPending.erase(it);
        if (EnqueueRequest(llTransaction, *spRequest))
            m_vecLoading.emplace_back(llId, std::move(spRequest));
    }
    pAssets = m_pAssets;
    bLoad = !m_vecLoading.empty();
    if (bLoad)
        m_llTransaction = llTransaction;
    return true;
}

// Called with the mutex held. The requests return under their old ids, so a deck request still
// compares equal to m_llLatestDeckRequest, and their paths and data are kept, so no file has to be
// fetched again.
void CKtvPokerTextureServices::ReturnLoadingToPending()
{
    for (auto& [llId, spRequest] : m_vecLoading) {
        spRequest->m_bReady = true;
        m_mapPending[llId] = std::move(spRequest);
    }
    m_vecLoading.clear();
    m_llTransaction = -1;
}

// False drops the request, which only the user texture case can ask for. A deck without usable
// files still returns true on purpose of the flow: the transaction completes, and FinishDeck then
// clears the loading flag and reports the failure.
bool CKtvPokerTextureServices::EnqueueRequest(int64_t llTransaction, Request& request)
{
    switch (KindOf(request)) {
    case EKind::Deck:
        EnqueueDeck(llTransaction, request);
        return true;
    case EKind::Avatar:
        EnqueueAvatarOrBackground(llTransaction, request, "ktvpokeravatars");
        return true;
    case EKind::Background:
        EnqueueAvatarOrBackground(llTransaction, request, "ktvpokerbackgrounds");
        return true;
    case EKind::UserTexture:
        return EnqueueUserTexture(llTransaction, request);
    }
    return true;
}

void CKtvPokerTextureServices::EnqueueAvatarOrBackground(int64_t llTransaction, Request& request, const char* pszGroup)
{
    // Paths and data are not mixed: one path is enough to make the whole request use paths. If
    // texture 0 has a path and texture 1 only data, just texture 0 is enqueued, and the other is
    // found missing when the request is finished.
    const bool bAnyPath = std::any_of(request.m_vecFilePaths.begin(), request.m_vecFilePaths.end(),
                                      [](const TKtvString<char>& str) { return !str.empty(); });
    const size_t nCount = request.m_vecResourceIds.size();
    for (size_t i = 0; i < nCount; ++i) {
        const TKtvString<char>& strId = request.m_vecResourceIds[i];
        if (bAnyPath) {
            if (i < request.m_vecFilePaths.size() && !request.m_vecFilePaths[i].empty())
                m_pAssets->EnqueueTexture(llTransaction, request.m_vecFilePaths[i], strId, pszGroup, true, true, true);
        } else if (i < request.m_vecFileBlobs.size() && !request.m_vecFileBlobs[i].IsEmpty()) {
            m_pAssets->EnqueueTexture(llTransaction, request.m_vecFileBlobs[i], strId, pszGroup, true, true, true);
        }
    }
}

int CKtvPokerTextureServices::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (nId != ZRM_ASSETS_LOAD_COMPLETED && nId != ZRM_ASSETS_LOAD_CANCELED &&
        nId != ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED)
        return -1;
    // Messages with a sender are not meant for the service; it reacts to those broadcast without
    // one. The result is 0 when the message concerned the service's own transaction, otherwise -1.
    if (!m_bInitialized || !m_bStarted || pSender)
        return -1;
    if (nId == ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) {
        if (dbread::IsMap(&data))
            OnSettingsChanged(data);
        return -1;
    }
    const int64_t llTransaction = dbread::IsNumber(&data) ? dbread::Int64(&data, -1) : -1;
    if (nId == ZRM_ASSETS_LOAD_CANCELED) {
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            // Other users of the assets manager have transactions too, and their ends are told
            // apart by the id in the payload.
            if (m_llTransaction <= 0 || m_llTransaction != llTransaction)
                return -1;
            ReturnLoadingToPending();
        }
        // A cancelled load is attempted again at once, outside the lock. If it cannot start, the
        // usual delayed retry follows.
        LoadIntoAssetsManager();
        return 0;
    }
    std::vector<LoadingEntry> vecDone;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_llTransaction <= 0 || m_llTransaction != llTransaction)
            return -1;
        // The finished requests are taken out and the transaction is closed before they are
        // processed, because finishing a background can send a fallback request that needs a
        // transaction of its own. Requests that became ready in the meantime have already
        // scheduled a retry.
        vecDone.swap(m_vecLoading);
        m_llTransaction = -1;
    }
    for (auto& [llId, spRequest] : vecDone)
        FinishRequest(llId, std::move(spRequest));
    return 0;
}

void CKtvPokerTextureServices::FinishRequest(int64_t llRequestId, RequestPtr spRequest)
{
    switch (KindOf(*spRequest)) {
    case EKind::Deck:
        FinishDeck(*spRequest, llRequestId);
        break;
    case EKind::Avatar:
        FinishAvatar(*spRequest);
        break;
    case EKind::Background:
        FinishBackground(std::move(spRequest));
        break;
    case EKind::UserTexture:
        FinishUserTexture(*spRequest);
        break;
    }
}

void CKtvPokerTextureServices::Notify(const std::vector<std::weak_ptr<TextureCallback>>& vecCallbacks,
                                      const std::vector<TexturePtr>& vecTextures)
{
    for (const auto& wpCallback : vecCallbacks) {
        // Callbacks are held weakly, so a requester that has gone away is skipped. The locked
        // pointer keeps the function alive during its call. The finishing methods call this
        // without the mutex, so a callback may request textures itself.
        if (std::shared_ptr<TextureCallback> spCallback = wpCallback.lock()) {
            if (*spCallback)
                (*spCallback)(vecTextures);
        }
    }
}

void CKtvPokerTextureServices::OnSettingsChanged(const CKtvVariant& changes)
{
    TKtvString<char> strDeck;
    if (ReadString(changes, SETTINGS_KEY_CARDS_DECK_ID, strDeck) && !strDeck.empty() &&
        strDeck != GetCurrentCardsDeckId())
        SetCurrentCardsDeckId(strDeck);
    bool bPerDeck = false;
    if (ReadFlag(dbread::Find(changes, "useCardBackPerDeck"), bPerDeck))
        SetCardBackUsePerDeck(bPerDeck);
    const CKtvVariant* pBackground = dbread::Find(changes, "tableBackground");
    if (m_nDefaultBackgroundId != m_nZentrixBackgroundId && dbread::IsNumber(pBackground)) {
        const int nNew = dbread::Int(pBackground, 0);
        // The new id is stored before the old background is removed. RemoveBackground spares the
        // user's selected one when so configured, and would refuse the old id if it were still the
        // selection.
        const int nOld = m_nUserSelectedBackgroundId.exchange(nNew);
        if (nNew != nOld)
            RemoveBackground(nOld);
    }
}

// When adding, true also covers a subscriber that was already listed, so an id is not entered
// twice. When removing, true means that it was found.
bool CKtvPokerTextureServices::HandleSubscriberIdInResourceRequestData(Request* pRequest, int64_t llSubscriberId,
                                                                       bool bRemove)
{
    if (!pRequest || llSubscriberId < 1)
        return false;
    auto& vec = pRequest->m_vecSubscriberIds;
    auto it = std::find(vec.begin(), vec.end(), llSubscriberId);
    if (it != vec.end()) {
        if (bRemove)
            vec.erase(it);
        return true;
    }
    if (bRemove)
        return false;
    vec.push_back(llSubscriberId);
    return true;
}

bool CKtvPokerTextureServices::HandleNotifyFunctionInResourceRequestData(Request* pRequest,
                                                                         const TextureCallbackPtr& spCallback,
                                                                         bool bRemove)
{
    if (!pRequest || !spCallback)
        return false;
    auto& vec = pRequest->m_vecNotifyFunctions;
    for (auto it = vec.begin(); it != vec.end();) {
        std::shared_ptr<TextureCallback> spEntry = it->lock();
        if (!spEntry) {
            // Expired entries met on the way are cleared when removing but left alone when adding.
            // The search ends at the match, so expired entries behind it may remain.
            it = bRemove ? vec.erase(it) : it + 1;
            continue;
        }
        if (spEntry == spCallback) {
            if (bRemove)
                vec.erase(it);
            return true;
        }
        ++it;
    }
    if (bRemove)
        return false;
    vec.push_back(spCallback);
    return true;
}

// The caller must hold the mutex for as long as it uses the returned pointer, because the request
// may be finished and freed afterwards. Requests already being loaded are searched as well: their
// callbacks are read on completion, so joining them is still in time.
CKtvPokerTextureServices::Request* CKtvPokerTextureServices::FindRequest(EKind kind, int nId,
                                                                         const TKtvString<char>& strResourceId)
{
    auto matches = [&](const Request& request) {
        if (KindOf(request) != kind)
            return false;
        if (kind == EKind::Avatar)
            return request.m_nAvatarId == nId;
        if (kind == EKind::Background)
            return request.m_nBackgroundId == nId;
        return !request.m_vecResourceIds.empty() && request.m_vecResourceIds[0] == strResourceId;
    };
    for (auto& [llId, spRequest] : m_mapPending) {
        if (matches(*spRequest))
            return spRequest.get();
    }
    for (auto& [llId, spRequest] : m_vecLoading) {
        if (matches(*spRequest))
            return spRequest.get();
    }
    return nullptr;
}

size_t CKtvPokerTextureServices::GetPendingRequestCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_mapPending.size();
}

size_t CKtvPokerTextureServices::GetLoadingRequestCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_vecLoading.size();
}

size_t CKtvPokerTextureServices::GetOutstandingFileCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_mapFileKeys.size();
}

// -1 while no transaction is running.
int64_t CKtvPokerTextureServices::GetCurrentTransactionId()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_llTransaction;
}

// ----- Card decks and card backs -----

namespace {

constexpr const char* kAtlasPrefix = "atlas_cards_";

// For example deck "blue" has the atlas id "atlas_cards_blue", the form used by the definitions'
// "id" and by the assets manager.
TKtvString<char> AtlasId(const TKtvString<char>& strDeckId)
{
    return TKtvString<char>(kAtlasPrefix) + strDeckId;
}

// For example deck "blue" with back "gold" gives "blue/card-back-gold", the name of the texture
// inside the atlas.
TKtvString<char> CardBackName(const TKtvString<char>& strDeckId, const TKtvString<char>& strBackId)
{
    return strDeckId + "/card-back-" + strBackId;
}

bool StartsWith(const TKtvString<char>& str, const TKtvString<char>& strPrefix)
{
    return str.size() >= strPrefix.size() && str.compare(0, strPrefix.size(), strPrefix) == 0;
}

void Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

} // namespace

// A missing table, a missing key and a value of another type all give an empty string, which the
// callers treat as not set.
TKtvString<char> CKtvPokerTextureServices::ReadStringSetting(const char* pszKey)
{
    CKtvVariant* pValue = nullptr;
    if (!m_pUserSettings || !m_pUserSettings->GetValueRaw(pszKey, pValue) || !pValue ||
        pValue->GetType() != CKtvVariant::Type::STRING)
        return {};
    return pValue->AsString();
}

TKtvString<char> CKtvPokerTextureServices::GetCardsDeckIdFromSettings()
{
    return ReadStringSetting(SETTINGS_KEY_CARDS_DECK_ID);
}

// "userCardBack", or "userCardBack-blue" for deck "blue" when each deck has its own back. The
// result depends on the flag and on the current deck, so both have to be updated before a setting
// is read or written with it.
TKtvString<char> CKtvPokerTextureServices::CardBackKey()
{
    TKtvString<char> strKey("userCardBack");
    if (m_bCardBackPerDeck)
        strKey += "-" + m_strCurrentDeckId;
    return strKey;
}

// Null until the current deck's atlas is loaded.
std::shared_ptr<libzarn::CTextureAtlas> CKtvPokerTextureServices::CurrentAtlas()
{
    return m_pAssets ? m_pAssets->GetTextureAtlas(AtlasId(m_strCurrentDeckId)) : nullptr;
}

TKtvString<char> CKtvPokerTextureServices::GetCardsDeckCardBackgroundIdFromSettings(bool bCheckInAtlas)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    TKtvString<char> strId = ReadStringSetting(CardBackKey().c_str());
    if (strId.empty())
        strId = m_strPartnerName;
    if (bCheckInAtlas) {
        std::shared_ptr<libzarn::CTextureAtlas> spAtlas = CurrentAtlas();
        // The stored back is replaced only if the atlas is there and lacks it. Without a loaded
        // atlas it cannot be checked and is kept as it is.
        if (spAtlas && !spAtlas->GetTexture(CardBackName(m_strCurrentDeckId, strId)))
            strId = m_strPartnerName;
    }
    return strId;
}

// The result points into m_varDeckDefinitions and is valid while the caller holds the mutex. With
// bComplete a definition must also name its image and atlas files as strings, which lets
// StartDeckLoad read both without further checks.
const CKtvVariant* CKtvPokerTextureServices::FindDeckDefinition(const TKtvString<char>& strDeckId, bool bComplete)
{
    if (!dbread::IsVector(&m_varDeckDefinitions))
        return nullptr;
    const TKtvString<char> strAtlas = AtlasId(strDeckId);
    for (const auto& spDefinition : m_varDeckDefinitions.AsVector()) {
        if (!spDefinition)
            continue;
        TKtvString<char> strId, strFile, strAtlasFile;
        if (!ReadString(*spDefinition, "id", strId) || strId != strAtlas)
            continue;
        if (!bComplete || (ReadString(*spDefinition, "file", strFile) &&
                           ReadString(*spDefinition, "atlas", strAtlasFile)))
            return spDefinition.get();
    }
    return nullptr;
}

TKtvString<char> CKtvPokerTextureServices::GetCurrentCardsDeckId()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_strCurrentDeckId;
}

TKtvString<char> CKtvPokerTextureServices::GetCurrentDeckCardBackId()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_strCurrentCardBackId;
}

// Results: 0 the load was started, 1 the deck is already current, 2 another change is still
// loading, -1 the service is not running or the deck is not defined. The current deck does not
// change here but when the load has succeeded.
int CKtvPokerTextureServices::SetCurrentCardsDeckId(const TKtvString<char>& strDeckId)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_bDeckLoading)
            return 2;
        if (strDeckId == m_strCurrentDeckId)
            return 1;
    }
    // The lock was released in between, so StartDeckLoad tests the loading flag once more before
    // it sets it.
    return StartDeckLoad(strDeckId, GetCurrentCardsDeckId(), true);
}

bool CKtvPokerTextureServices::LoadCardsDeckAtlas(const TKtvString<char>& strDeckId,
                                                  const TKtvString<char>& strPreviousDeckId)
{
    return StartDeckLoad(strDeckId, strPreviousDeckId, false) == 0;
}

int CKtvPokerTextureServices::StartDeckLoad(const TKtvString<char>& strDeckId,
                                            const TKtvString<char>& strPreviousDeckId, bool bSetLoading)
{
    std::vector<std::unique_ptr<SFileKey>> vecKeys;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_bInitialized || !m_bStarted || strDeckId.empty())
            return -1;
        if (bSetLoading && m_bDeckLoading)
            return 2;
        const CKtvVariant* pDefinition = FindDeckDefinition(strDeckId, true);
        if (!pDefinition)
            return -1;
        // The order of the files fixes the indices that EnqueueDeck relies on: 0 is the image, 1
        // the atlas description, and 2 and up are the mipmaps.
        std::vector<TKtvString<char>> vecFiles{dbread::Find(*pDefinition, "file")->AsString(),
                                               dbread::Find(*pDefinition, "atlas")->AsString()};
        const CKtvVariant* pMipmaps = dbread::Find(*pDefinition, "mipmaps");
        for (size_t i = 0; i < dbread::VectorSize(pMipmaps); ++i)
            vecFiles.push_back(dbread::String(dbread::At(*pMipmaps, i)));
        auto spRequest = std::make_unique<Request>();
        // The previous deck travels with the request, so that FinishDeck can remove its atlas
        // after the new one has taken over.
        spRequest->m_vecResourceIds = {strDeckId, strPreviousDeckId};
        spRequest->m_nExpectedFiles = vecFiles.size();
        // The last request started is the one that counts. FinishDeck compares ids with it and
        // discards a deck that was overtaken.
        m_llLatestDeckRequest = StoreRequest(std::move(spRequest), vecFiles, vecKeys);
        m_strLatestDeckId = strDeckId;
        if (bSetLoading)
            m_bDeckLoading = true;
    }
    // Sent before the files are requested, so that the start is announced ahead of the end even if
    // the cache answers at once.
    Broadcast(ZRM_KTVPOKERLIB_CARD_DECK_LOADING_STARTED, CKtvVariant());
    RequestFiles(std::move(vecKeys));
    return 0;
}

void CKtvPokerTextureServices::EnqueueDeck(int64_t llTransaction, Request& request)
{
    const CKtvVariant* pDefinition = FindDeckDefinition(request.m_vecResourceIds[0], false);
    if (!pDefinition || !dbread::IsMap(pDefinition))
        return;
    const auto& vecPaths = request.m_vecFilePaths;
    const auto& vecBlobs = request.m_vecFileBlobs;
    const size_t nPaths = static_cast<size_t>(
        std::count_if(vecPaths.begin(), vecPaths.end(), [](const TKtvString<char>& str) { return !str.empty(); }));
    const size_t nBlobs = static_cast<size_t>(
        std::count_if(vecBlobs.begin(), vecBlobs.end(), [](const CKtvBlob& blob) { return !blob.IsEmpty(); }));
    // Image and atlas must both have come as paths. The definition is then copied and its file
    // names are replaced by the cached ones, while its other settings are kept and the stored
    // definition stays unchanged.
    if (nPaths >= 2 && vecPaths.size() >= 2 && !vecPaths[0].empty() && !vecPaths[1].empty()) {
        CKtvVariant::VariantMap copy = pDefinition->AsMap();
        copy["file"] = std::make_shared<CKtvVariant>(vecPaths[0]);
        copy["atlas"] = std::make_shared<CKtvVariant>(vecPaths[1]);
        if (copy.count("mipmaps") != 0 && vecPaths.size() > 2) {
            CKtvVariant::VariantVector vecMipmaps;
            // From index 2 on, the paths replace the configured mipmaps in the same order.
            for (size_t i = 2; i < vecPaths.size(); ++i)
                vecMipmaps.push_back(std::make_shared<CKtvVariant>(vecPaths[i]));
            copy["mipmaps"] = std::make_shared<CKtvVariant>(std::move(vecMipmaps));
        }
        CKtvVariant::VariantVector vecList{std::make_shared<CKtvVariant>(std::move(copy))};
        m_pAssets->EnqueueTextures(llTransaction, CKtvVariant(std::move(vecList)), "ktvpokercards");
    } else if (nPaths <= 1 && nBlobs >= 2 && vecBlobs.size() >= 2) {
        // Copies: a cancelled transaction loads the request again.
        std::vector<CKtvBlob> vecImages{vecBlobs[0]};
        // Index 1 is left out of the images, since it holds the atlas description, which is passed
        // separately below.
        for (size_t i = 2; i < vecBlobs.size(); ++i)
            vecImages.push_back(vecBlobs[i]);
        m_pAssets->EnqueueTextureAtlas(llTransaction, vecImages, vecBlobs[1], *pDefinition);
    }
}

void CKtvPokerTextureServices::FinishDeck(Request& request, int64_t llRequestId)
{
    const TKtvString<char> strDeck = request.m_vecResourceIds[0];
    const TKtvString<char> strPrevious = request.m_vecResourceIds.size() > 1 ? request.m_vecResourceIds[1] : "";
    std::shared_ptr<libzarn::CTextureAtlas> spAtlas =
        m_pAssets ? m_pAssets->GetTextureAtlas(AtlasId(strDeck)) : nullptr;
    {
        std::unique_lock<std::recursive_mutex> lock(m_mutex);
        if (llRequestId != m_llLatestDeckRequest) {
            // Overtaken by a later choice: its atlas goes unless a deck in use is the same.
            const bool bInUse = strDeck == m_strCurrentDeckId || strDeck == m_strLatestDeckId;
            // Unlocked first, because the assets manager is not to be called for the removal under
            // the mutex. The loading flag is left alone here; the later request clears it when it
            // finishes.
            lock.unlock();
            if (spAtlas && !bInUse)
                m_pAssets->RemoveTextureAtlas(AtlasId(strDeck), true);
            return;
        }
        // Cleared on failure as well, otherwise SetCurrentCardsDeckId would answer 2 from then on
        // and no other deck could be chosen.
        m_bDeckLoading = false;
        if (!spAtlas) {
            if (!m_bDeckFailureLogged)
                KtvLogDebug("card deck %s did not load; %s stays current", strDeck.c_str(), m_strCurrentDeckId.c_str());
            m_bDeckFailureLogged = true;
            return;
        }
        // The deck id has to change first: the lookup of the card back below uses it for both the
        // settings key and the atlas it checks against.
        m_strCurrentDeckId = strDeck;
        if (m_pUserSettings)
            m_pUserSettings->SetValue(SETTINGS_KEY_CARDS_DECK_ID, CKtvVariant(strDeck));
        m_strCurrentCardBackId = GetCardsDeckCardBackgroundIdFromSettings(true);
    }
    Broadcast(ZRM_KTVPOKERLIB_CARD_DECK_LOADED, CKtvVariant(strDeck));
    // The old atlas goes after the broadcast, so listeners have been told of the new deck by then.
    // Loading the same deck again must not remove it, hence the comparison.
    if (!strPrevious.empty() && strPrevious != strDeck && m_pAssets)
        m_pAssets->RemoveTextureAtlas(AtlasId(strPrevious), true);
}

bool CKtvPokerTextureServices::GetAvailableCardDeckIds(const TKtvString<char>& strLanguage,
                                                       std::vector<TKtvString<char>>& vecIds)
{
    vecIds.clear();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!dbread::IsVector(&m_varDeckDefinitions))
        return true;
    for (const auto& spDefinition : m_varDeckDefinitions.AsVector()) {
        TKtvString<char> strId;
        if (!spDefinition || !ReadString(*spDefinition, "id", strId) || !StartsWith(strId, kAtlasPrefix))
            continue;
        const TKtvString<char> strDeck = strId.substr(std::char_traits<char>::length(kAtlasPrefix));
        // Without separation the ids are listed as they are, whatever the language.
        if (!m_bSeparateLocalizedDecks) {
            vecIds.push_back(strDeck);
            continue;
        }
        // The part behind the last dash is the language. "atlas_cards_blue-de" gives deck
        // "blue-de", which is listed for "de" or "DE" but not for an empty language; "blue" is
        // listed for the empty language only. A dash at the very end does not count as a language.
        const size_t nDash = strDeck.rfind('-');
        const bool bLocalized = nDash != TKtvString<char>::npos && nDash + 1 < strDeck.size();
        const bool bForLanguage =
            bLocalized && TKtvString<char>(strDeck.substr(nDash + 1)).CompareNoCase(strLanguage) == 0;
        if (strLanguage.empty() ? !bLocalized : bForLanguage)
            vecIds.push_back(strDeck);
    }
    return true;
}

// Results: 0 the back was taken, 1 the atlas lacks it and the partner's back was taken instead, -1
// the id is empty or the deck's atlas is not loaded, in which case nothing changes.
int CKtvPokerTextureServices::SetCurrentDeckCardBackId(const TKtvString<char>& strCardBackId)
{
    int nResult = 0;
    TKtvString<char> strBack;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        std::shared_ptr<libzarn::CTextureAtlas> spAtlas = strCardBackId.empty() ? nullptr : CurrentAtlas();
        if (!spAtlas)
            return -1;
        if (spAtlas->GetTexture(CardBackName(m_strCurrentDeckId, strCardBackId))) {
            m_strCurrentCardBackId = strCardBackId;
        } else {
            m_strCurrentCardBackId = m_strPartnerName;
            nResult = 1;
        }
        // The back actually taken is stored and announced, not the one asked for, so the settings
        // do not keep an id that the atlas lacks.
        strBack = m_strCurrentCardBackId;
        if (m_pUserSettings)
            m_pUserSettings->SetValue(CardBackKey(), CKtvVariant(strBack));
    }
    Broadcast(ZRM_KTVPOKERLIB_CARD_BACK_CHANGED, CKtvVariant(strBack));
    return nResult;
}

bool CKtvPokerTextureServices::GetAvailableCardBackIdsForTheCurrentDeck(
    std::vector<std::pair<TKtvString<char>, TKtvString<char>>>& vecBacks)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::shared_ptr<libzarn::CTextureAtlas> spAtlas = CurrentAtlas();
    if (!spAtlas)
        return false;
    // The partner's standard back comes first. The list is appended to and not cleared, so entries
    // the caller already had stay in front.
    vecBacks.emplace_back(m_strPartnerName, CardBackName(m_strCurrentDeckId, m_strPartnerName));
    const TKtvString<char> strPrefix = m_strCurrentDeckId + "/card-back-";
    // Two families follow, the partner's own backs before the general ones. For deck "blue" and
    // partner "home" they start with "blue/card-back-home-ccb-" and "blue/card-back-ccb-"; the
    // texture "blue/card-back-home-ccb-01" is listed with the id "home-ccb-01".
    const TKtvString<char> astrCustom[] = {strPrefix + m_strPartnerName + "-ccb-", strPrefix + "ccb-"};
    for (const TKtvString<char>& strCustom : astrCustom) {
        std::vector<TKtvString<char>> vecNames;
        spAtlas->GetNames(strCustom, vecNames);
        std::vector<std::pair<TKtvString<char>, TKtvString<char>>> vecFound;
        for (const auto& strName : vecNames) {
            if (StartsWith(strName, strCustom))
                vecFound.emplace_back(strName.substr(strPrefix.size()), strName);
        }
        // Sorted within its family, so the order does not depend on how the atlas returns the
        // names.
        std::sort(vecFound.begin(), vecFound.end());
        vecBacks.insert(vecBacks.end(), vecFound.begin(), vecFound.end());
    }
    return true;
}

void CKtvPokerTextureServices::SetCardBackUsePerDeck(bool bPerDeck)
{
    TKtvString<char> strBack;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_bCardBackPerDeck == bPerDeck)
            return;
        // The flag changes before the lookup, since CardBackKey picks the common or the deck's own
        // key by it. If both keys lead to the same back, the new setting is stored but no change
        // is announced.
        m_bCardBackPerDeck = bPerDeck;
        if (m_pUserSettings)
            m_pUserSettings->SetValue("useCardBackPerDeck", CKtvVariant(bPerDeck));
        strBack = GetCardsDeckCardBackgroundIdFromSettings(true);
        if (strBack == m_strCurrentCardBackId)
            return;
        m_strCurrentCardBackId = strBack;
    }
    Broadcast(ZRM_KTVPOKERLIB_CARD_BACK_CHANGED, CKtvVariant(strBack));
}

// ----- Avatars, backgrounds and user textures -----

namespace {

bool IsIdle(const std::weak_ptr<libzarn::ITexture>& wpTexture)
{
    // This class holds weak pointers only, so the count covers owners elsewhere; one such owner is
    // tolerated. An expired pointer, with a count of 0, is idle as well.
    return wpTexture.use_count() <= 1;
}

// A weak pointer that never pointed at anything (a load that failed), as opposed to one that expired.
bool NeverSet(const std::weak_ptr<libzarn::ITexture>& wpTexture)
{
    const std::weak_ptr<libzarn::ITexture> wpEmpty;
    // Neither comes before the other only if both share the same owner, here none. An expired
    // pointer still refers to its former owner and therefore differs, which expired() alone could
    // not tell.
    return !wpTexture.owner_before(wpEmpty) && !wpEmpty.owner_before(wpTexture);
}

TKtvString<char> Formatted(const char* pszFormat, int nValue)
{
    TKtvString<char> str;
    str.Format(pszFormat, nValue);
    return str;
}

} // namespace

TKtvString<char> CKtvPokerTextureServices::GetAvatarTextureId(int nAvatarId)
{
    return Formatted("avatar_%d", nAvatarId);
}

// Returns the texture if it is loaded. Otherwise null, and the callback receives it once the load
// is finished; it is kept weakly, so the requester must hold on to it.
CKtvPokerTextureServices::TexturePtr CKtvPokerTextureServices::RequestAvatar(int nAvatarId,
                                                                             const TextureCallbackPtr& spCallback)
{
    if (!m_bInitialized || !m_bStarted || nAvatarId < 1)
        return nullptr;
    std::vector<std::unique_ptr<SFileKey>> vecKeys;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = m_mapAvatars.find(nAvatarId);
        if (it != m_mapAvatars.end()) {
            TexturePtr spTexture = it->second.second.lock();
            // An entry that was recorded without a texture stands for a failed load: null is
            // returned and no new attempt is made. An entry whose texture has expired is erased
            // and loaded again.
            if (spTexture || NeverSet(it->second.second))
                return spTexture;
            m_mapAvatars.erase(it);
        }
        // A second request for the same avatar joins the one under way, so the file is fetched
        // once and both callbacks are called.
        if (Request* pRequest = FindRequest(EKind::Avatar, nAvatarId, {})) {
            HandleNotifyFunctionInResourceRequestData(pRequest, spCallback, false);
            return nullptr;
        }
        auto spRequest = std::make_unique<Request>();
        spRequest->m_nAvatarId = nAvatarId;
        spRequest->m_vecResourceIds = {GetAvatarTextureId(nAvatarId)};
        spRequest->m_vecNotifyFunctions = {spCallback};
        const TKtvString<char> strFile = m_strAvatarsLoadPath + spRequest->m_vecResourceIds[0] + ".png";
        StoreRequest(std::move(spRequest), {strFile}, vecKeys);
    }
    RequestFiles(std::move(vecKeys));
    return nullptr;
}

void CKtvPokerTextureServices::FinishAvatar(Request& request)
{
    if (request.m_bUnavailable) {
        // The file could not be had: the requesters get a null texture, but nothing is recorded,
        // so a later RequestAvatar asks for the file again. A file that came but gave no texture
        // is recorded below and not retried.
        Notify(request.m_vecNotifyFunctions, {TexturePtr()});
        return;
    }
    const TKtvString<char>& strId = request.m_vecResourceIds[0];
    TexturePtr spTexture = m_pAssets ? m_pAssets->GetTexture(strId) : nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_mapAvatars[request.m_nAvatarId] = {strId, spTexture};
    }
    Notify(request.m_vecNotifyFunctions, {spTexture});
}

bool CKtvPokerTextureServices::RemoveAvatar(int nAvatarId, const TextureCallbackPtr& spCallback)
{
    if (!m_bInitialized || !m_bStarted || nAvatarId < 1 || nAvatarId == m_nDefaultAvatarId)
        return false;
    TKtvString<char> strRemove;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Withdraws the callback from requests still pending, and drops a request that nobody is
        // left to hear from. The answer to its file then finds no request in StoreAnswer and has
        // no effect.
        if (spCallback) {
            for (auto it = m_mapPending.begin(); it != m_mapPending.end();) {
                Request& request = *it->second;
                if (KindOf(request) == EKind::Avatar && request.m_nAvatarId == nAvatarId) {
                    HandleNotifyFunctionInResourceRequestData(&request, spCallback, true);
                    if (request.m_vecNotifyFunctions.empty()) {
                        it = m_mapPending.erase(it);
                        continue;
                    }
                }
                ++it;
            }
        }
        auto it = m_mapAvatars.find(nAvatarId);
        if (m_bKeepNonUsedAvatars || it == m_mapAvatars.end() || !IsIdle(it->second.second))
            return false;
        // The texture id is copied before the entry is erased, because the removal takes place
        // after unlocking.
        strRemove = it->second.first;
        m_mapAvatars.erase(it);
    }
    if (m_pAssets)
        m_pAssets->RemoveTexture(strRemove, true);
    return true;
}

CKtvPokerTextureServices::TexturePtr CKtvPokerTextureServices::GetDefaultAvatarTexture()
{
    if (!m_bInitialized || !m_bStarted)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_mapAvatars.find(m_nDefaultAvatarId);
    return it == m_mapAvatars.end() ? nullptr : it->second.second.lock();
}

void CKtvPokerTextureServices::SetKeepNonUsedAvatars(bool bKeep)
{
    if (m_bKeepNonUsedAvatars == bKeep)
        return;
    // Switching on needs no cleaning up. Switching off has to make up for the removals refused so
    // far, which is what the passes below do.
    if (bKeep) {
        m_bKeepNonUsedAvatars = true;
        return;
    }
    std::vector<TKtvString<char>> vecRemove;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        for (auto it = m_mapPending.begin(); it != m_mapPending.end();) {
            auto& vecCallbacks = it->second->m_vecNotifyFunctions;
            if (KindOf(*it->second) == EKind::Avatar) {
                std::erase_if(vecCallbacks, [](const auto& wp) { return wp.expired(); });
                if (vecCallbacks.empty()) {
                    it = m_mapPending.erase(it);
                    continue;
                }
            }
            ++it;
        }
        // The default avatar stays even when idle. The ids are collected here and handed to the
        // assets manager after the lock is released.
        for (auto it = m_mapAvatars.begin(); it != m_mapAvatars.end();) {
            if (it->first != m_nDefaultAvatarId && IsIdle(it->second.second)) {
                vecRemove.push_back(it->second.first);
                it = m_mapAvatars.erase(it);
            } else {
                ++it;
            }
        }
        m_bKeepNonUsedAvatars = false;
    }
    for (const auto& strId : vecRemove) {
        if (m_pAssets)
            m_pAssets->RemoveTexture(strId, false);
    }
}

bool CKtvPokerTextureServices::GetCombinedBackgroundIds(int nBackgroundId, std::vector<int>& vecIds)
{
    // Six ids come out in either case: slots 0 to 2 for landscape, 3 to 5 for portrait. Without a
    // valid combination, background 20 is simply repeated six times.
    vecIds.assign(6, nBackgroundId);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const CKtvVariant* pEntry = dbread::Find(m_varCombinedBackgrounds, Formatted("%d", nBackgroundId).c_str());
    if (dbread::VectorSize(pEntry) != 6)
        return true;
    // Built in a separate list, so that one bad element discards the whole combination and not a
    // part of it.
    std::vector<int> vecCombined;
    for (size_t i = 0; i < 6; ++i) {
        const CKtvVariant* pId = dbread::At(*pEntry, i);
        if (!dbread::IsNumber(pId))
            return true;
        vecCombined.push_back(dbread::Int(pId, nBackgroundId));
    }
    vecIds = std::move(vecCombined);
    return true;
}

std::vector<TKtvString<char>> CKtvPokerTextureServices::BackgroundTextureIds(int nBackgroundId)
{
    std::vector<int> vecIds;
    GetCombinedBackgroundIds(nBackgroundId, vecIds);
    static const char* const kFormats[] = {"%d-0", "%d-1", "%d-2", "%d-0p", "%d-1p", "%d-2p"};
    // Without portrait backgrounds the first three slots suffice. If background 20 is combined as
    // 20, 21, 20, the ids are "20-0", "21-1" and "20-2".
    const size_t nCount = m_bLoadPortraitBackgrounds ? 6 : 3;
    std::vector<TKtvString<char>> vecTextureIds;
    for (size_t i = 0; i < nCount; ++i)
        vecTextureIds.push_back(Formatted(kFormats[i], vecIds[i]));
    return vecTextureIds;
}

std::vector<TKtvString<char>> CKtvPokerTextureServices::DefaultBackgroundTextureIds()
{
    const int nDefault = m_nDefaultBackgroundId;
    std::vector<TKtvString<char>> vecIds = BackgroundTextureIds(nDefault);
    // The fallback names the default's own six textures whatever its combination says.
    for (const char* pszFormat : {"%d-0", "%d-1", "%d-2", "%d-0p", "%d-1p", "%d-2p"})
        vecIds.push_back(Formatted(pszFormat, nDefault));
    return vecIds;
}

std::vector<TKtvString<char>> CKtvPokerTextureServices::BackgroundFiles(const std::vector<TKtvString<char>>& vecIds)
{
    std::vector<TKtvString<char>> vecFiles;
    // The first of each three is a jpg, the others are png: "20-0.jpg", "20-1.png", "20-2.png",
    // "20-0p.jpg" and so on. The ids must therefore come in the order landscape 0 to 2, then
    // portrait 0 to 2.
    for (size_t i = 0; i < vecIds.size(); ++i)
        vecFiles.push_back(m_strBackgroundsLoadPath + vecIds[i] + (i % 3 == 0 ? ".jpg" : ".png"));
    return vecFiles;
}

std::vector<CKtvPokerTextureServices::TexturePtr>
CKtvPokerTextureServices::RequestBackground(int nBackgroundId, const TextureCallbackPtr& spCallback)
{
    if (!m_bInitialized || !m_bStarted || nBackgroundId < 1)
        return {};
    std::vector<std::unique_ptr<SFileKey>> vecKeys;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = m_mapBackgrounds.find(nBackgroundId);
        if (it != m_mapBackgrounds.end()) {
            std::vector<TexturePtr> vecTextures;
            bool bAnyAlive = false, bAnyExpired = false;
            for (const auto& [strId, wpTexture] : it->second) {
                vecTextures.push_back(wpTexture.lock());
                bAnyAlive = bAnyAlive || vecTextures.back();
                bAnyExpired = bAnyExpired || (!vecTextures.back() && !NeverSet(wpTexture));
            }
            // One living texture is enough to return the set, with null in the slots that are
            // gone. A set in which no slot ever had a texture is returned as well, as a load that
            // failed. Only when nothing is alive and something has expired is the background
            // loaded again.
            if (bAnyAlive || !bAnyExpired)
                return vecTextures;
            m_mapBackgrounds.erase(it);
        }
        if (Request* pRequest = FindRequest(EKind::Background, nBackgroundId, {})) {
            HandleNotifyFunctionInResourceRequestData(pRequest, spCallback, false);
            return {};
        }
        auto spRequest = std::make_unique<Request>();
        spRequest->m_nBackgroundId = nBackgroundId;
        spRequest->m_vecResourceIds = BackgroundTextureIds(nBackgroundId);
        spRequest->m_vecNotifyFunctions = {spCallback};
        // Must equal the number of files sent, since StoreAnswer takes the request as complete
        // when exactly that many answers are in.
        spRequest->m_nExpectedFiles = spRequest->m_vecResourceIds.size();
        const std::vector<TKtvString<char>> vecFiles = BackgroundFiles(spRequest->m_vecResourceIds);
        StoreRequest(std::move(spRequest), vecFiles, vecKeys);
    }
    RequestFiles(std::move(vecKeys));
    return {};
}

void CKtvPokerTextureServices::FinishBackground(RequestPtr spRequest)
{
    const auto& vecIds = spRequest->m_vecResourceIds;
    std::vector<TexturePtr> vecTextures;
    for (const auto& strId : vecIds)
        vecTextures.push_back(m_pAssets ? m_pAssets->GetTexture(strId) : nullptr);
    const int nDefault = m_nDefaultBackgroundId;
    std::vector<TKtvString<char>> vecFallback;
    // Slot 0 stands for the landscape set and slot 3 for the portrait set. If background 20 lacks
    // both and the default is 13, the fallback asks for "13-0" to "13-2" and "13-0p" to "13-2p".
    if (!spRequest->m_bFallback && !vecTextures.empty() && !vecTextures[0]) {
        vecFallback = {Formatted("%d-0", nDefault), Formatted("%d-1", nDefault), Formatted("%d-2", nDefault)};
        if (vecTextures.size() > 3 && !vecTextures[3])
            vecFallback.insert(vecFallback.end(), {Formatted("%d-0p", nDefault), Formatted("%d-1p", nDefault),
                                                   Formatted("%d-2p", nDefault)});
    } else if (!spRequest->m_bFallback && vecTextures.size() > 3 && !vecTextures[3]) {
        // Landscape is there, portrait is not: the background's own landscape textures are kept
        // and the default's portrait ones are added.
        const int nId = spRequest->m_nBackgroundId;
        vecFallback = {Formatted("%d-0", nId),      Formatted("%d-1", nId),      Formatted("%d-2", nId),
                       Formatted("%d-0p", nDefault), Formatted("%d-1p", nDefault), Formatted("%d-2p", nDefault)};
    }
    if (!vecFallback.empty()) {
        auto spFallback = std::make_unique<Request>();
        spFallback->m_nBackgroundId = spRequest->m_nBackgroundId;
        // The requesters move on to the fallback and are not notified yet. It keeps the id that
        // was asked for, so further requests join it and its result is recorded under that id. The
        // m_bFallback mark keeps a failing fallback from producing another.
        spFallback->m_vecNotifyFunctions = std::move(spRequest->m_vecNotifyFunctions);
        spFallback->m_nExpectedFiles = vecFallback.size();
        spFallback->m_bFallback = true;
        const std::vector<TKtvString<char>> vecFiles = BackgroundFiles(vecFallback);
        spFallback->m_vecResourceIds = std::move(vecFallback);
        std::vector<std::unique_ptr<SFileKey>> vecKeys;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            StoreRequest(std::move(spFallback), vecFiles, vecKeys);
        }
        RequestFiles(std::move(vecKeys));
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Missing textures are recorded as empty pointers, which RequestBackground later
        // recognises as failed and not as expired.
        auto& vecPairs = m_mapBackgrounds[spRequest->m_nBackgroundId];
        vecPairs.clear();
        for (size_t i = 0; i < vecIds.size(); ++i)
            vecPairs.emplace_back(vecIds[i], vecTextures[i]);
    }
    Notify(spRequest->m_vecNotifyFunctions, vecTextures);
}

// The default is protected unconditionally, the user's choice and the zentrix background only when
// the configuration says so.
bool CKtvPokerTextureServices::IsProtectedBackground(int nBackgroundId) const
{
    return nBackgroundId == m_nDefaultBackgroundId ||
           (m_bKeepUserSelectedBackground && nBackgroundId == m_nUserSelectedBackgroundId) ||
           (m_bKeepZentrixBackground && nBackgroundId == m_nZentrixBackgroundId);
}

bool CKtvPokerTextureServices::RemoveBackground(int nBackgroundId)
{
    if (!m_bInitialized || !m_bStarted || nBackgroundId < 1 || IsProtectedBackground(nBackgroundId))
        return false;
    std::vector<TKtvString<char>> vecRemove;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = m_mapBackgrounds.find(nBackgroundId);
        if (it == m_mapBackgrounds.end() || it->second.empty())
            return false;
        // A background that fell back holds the default's textures, which stay loaded for good.
        const std::vector<TKtvString<char>> vecDefault = DefaultBackgroundTextureIds();
        bool bOwnTextures = false;
        for (const auto& [strId, wpTexture] : it->second) {
            if (std::find(vecDefault.begin(), vecDefault.end(), strId) != vecDefault.end())
                continue;
            bOwnTextures = true;
            // Exactly one owner left means loaded but unused. An expired texture has nothing left
            // to remove and is not listed.
            if (wpTexture.use_count() == 1)
                vecRemove.push_back(strId);
        }
        // If the background has textures of its own and none can be removed, the entry stays. One
        // that consists of default textures alone is forgotten without removing anything, and that
        // counts as success.
        if (bOwnTextures && vecRemove.empty())
            return false;
        m_mapBackgrounds.erase(it);
    }
    for (const auto& strId : vecRemove) {
        if (m_pAssets)
            m_pAssets->RemoveTexture(strId, true);
    }
    return true;
}

int64_t CKtvPokerTextureServices::GenerateUserTextureRequestSubscriberId()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The first id is 1, which leaves 0 free to mean that the caller has no id yet.
    return ++m_llSubscriberCounter;
}

CKtvPokerTextureServices::TexturePtr CKtvPokerTextureServices::RequestUserTexture(
    const TKtvString<char>& strTextureId, const CKtvVariant& params, const TextureCallbackPtr& spCallback,
    int64_t& llSubscriberId)
{
    if (!m_bInitialized || !m_bStarted || strTextureId.empty())
        return nullptr;
    std::vector<std::unique_ptr<SFileKey>> vecKeys;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // An in and out parameter: a caller passing 0 gets a new id, which it needs later to
        // release the texture. Passing the same id for several textures lets them be released
        // together by RemoveUserTexturesBySubscriberId.
        if (llSubscriberId == 0)
            llSubscriberId = GenerateUserTextureRequestSubscriberId();
        auto it = m_mapUserTextures.find(strTextureId);
        if (it != m_mapUserTextures.end()) {
            // A loaded texture is returned at once and the caller is entered as a subscriber; the
            // callback is not used in that case. If the texture has expired, the entry stays and
            // the load below fills it again.
            if (TexturePtr spTexture = it->second.m_wpTexture.lock()) {
                auto& vecSubscribers = it->second.m_vecSubscriberIds;
                if (std::find(vecSubscribers.begin(), vecSubscribers.end(), llSubscriberId) == vecSubscribers.end())
                    vecSubscribers.push_back(llSubscriberId);
                return spTexture;
            }
        }
        TKtvString<char> strFile;
        if (!ReadString(params, "file", strFile) || strFile.empty())
            return nullptr;
        if (Request* pRequest = FindRequest(EKind::UserTexture, 0, strTextureId)) {
            HandleSubscriberIdInResourceRequestData(pRequest, llSubscriberId, false);
            HandleNotifyFunctionInResourceRequestData(pRequest, spCallback, false);
            return nullptr;
        }
        auto spRequest = std::make_unique<Request>();
        spRequest->m_vecResourceIds = {strTextureId};
        // The subscriber also makes KindOf see a user texture; with an empty list the request
        // would pass for a deck.
        spRequest->m_vecSubscriberIds = {llSubscriberId};
        spRequest->m_vecNotifyFunctions = {spCallback};
        spRequest->m_varParams.CopyFrom(params);
        spRequest->m_nExpectedFiles = 1;
        StoreRequest(std::move(spRequest), {strFile}, vecKeys);
    }
    RequestFiles(std::move(vecKeys));
    return nullptr;
}

CKtvPokerTextureServices::TexturePtr CKtvPokerTextureServices::RequestUserTexture(
    const CKtvVariant& params, const TextureCallbackPtr& spCallback, int64_t& llSubscriberId)
{
    TKtvString<char> strId;
    if (!dbread::IsMap(&params) || !ReadString(params, "id", strId))
        return nullptr;
    return RequestUserTexture(strId, params, spCallback, llSubscriberId);
}

bool CKtvPokerTextureServices::EnqueueUserTexture(int64_t llTransaction, Request& request)
{
    const auto& vecPaths = request.m_vecFilePaths;
    const auto& vecBlobs = request.m_vecFileBlobs;
    // A path is preferred; data is used when there is none. With neither, the request is given up
    // and its callbacks are not called.
    const bool bPath = vecPaths.size() == 1 && !vecPaths[0].empty();
    const bool bBlob = !bPath && vecBlobs.size() == 1 && !vecBlobs[0].IsEmpty();
    if (!bPath && !bBlob)
        return false;
    const TKtvString<char>& strId = request.m_vecResourceIds[0];
    // Already loaded: nothing to enqueue; it is delivered with this transaction's completion.
    if (m_pAssets->GetTexture(strId))
        return true;
    // The parameters are copied, because a cancelled transaction enqueues the same request again
    // and needs them unchanged.
    CKtvVariant::VariantMap copy = dbread::IsMap(&request.m_varParams) ? request.m_varParams.AsMap()
                                                                        : CKtvVariant::VariantMap{};
    // Overrides an "id" in the parameters, so that the texture is registered under the name by
    // which FinishUserTexture looks it up.
    copy["id"] = std::make_shared<CKtvVariant>(strId);
    if (bPath) {
        copy["file"] = std::make_shared<CKtvVariant>(vecPaths[0]);
        CKtvVariant::VariantVector vecList{std::make_shared<CKtvVariant>(std::move(copy))};
        m_pAssets->EnqueueTextures(llTransaction, CKtvVariant(std::move(vecList)), "");
    } else {
        m_pAssets->EnqueueTexture(llTransaction, vecBlobs[0], strId, CKtvVariant(std::move(copy)));
    }
    return true;
}

void CKtvPokerTextureServices::FinishUserTexture(Request& request)
{
    const TKtvString<char>& strId = request.m_vecResourceIds[0];
    TexturePtr spTexture = m_pAssets ? m_pAssets->GetTexture(strId) : nullptr;
    // Without a texture nothing is recorded and the callbacks are not called.
    if (!spTexture)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        __SUserRequestedTextureStoreData__& entry = m_mapUserTextures[strId];
        entry.m_wpTexture = spTexture;
        // The subscribers are merged into the entry and not assigned, since an entry whose texture
        // had expired may still list earlier ones.
        for (int64_t llId : request.m_vecSubscriberIds) {
            if (std::find(entry.m_vecSubscriberIds.begin(), entry.m_vecSubscriberIds.end(), llId) ==
                entry.m_vecSubscriberIds.end())
                entry.m_vecSubscriberIds.push_back(llId);
        }
    }
    Notify(request.m_vecNotifyFunctions, {spTexture});
}

// The caller holds the mutex and has made sure that the texture is on record and the subscriber is
// listed; neither search result is checked here. bForce matters for the last subscriber only: as
// long as others remain, the texture stays.
void CKtvPokerTextureServices::ReleaseUserTexture(const TKtvString<char>& strTextureId, int64_t llSubscriberId,
                                                  bool bForce)
{
    auto it = m_mapUserTextures.find(strTextureId);
    auto& vecSubscribers = it->second.m_vecSubscriberIds;
    if (vecSubscribers.size() == 1) {
        // Worked out before the erase, which invalidates the entry. Without force, a texture still
        // used elsewhere is forgotten here but stays in the assets manager.
        const bool bRemove = bForce || IsIdle(it->second.m_wpTexture);
        m_mapUserTextures.erase(it);
        if (bRemove && m_pAssets)
            m_pAssets->RemoveTexture(strTextureId, true);
        return;
    }
    // The last element takes the place of the removed one, which avoids shifting the rest; the
    // order of the subscribers has no meaning.
    auto itId = std::find(vecSubscribers.begin(), vecSubscribers.end(), llSubscriberId);
    *itId = vecSubscribers.back();
    vecSubscribers.pop_back();
}

bool CKtvPokerTextureServices::RemoveUserTexture(const TKtvString<char>& strTextureId, int64_t llSubscriberId,
                                                 bool bForce)
{
    if (llSubscriberId < 1 || strTextureId.empty())
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_mapUserTextures.find(strTextureId);
    if (it == m_mapUserTextures.end())
        return false;
    // Checked here because ReleaseUserTexture relies on it: with a single subscriber it would drop
    // the entry without comparing the id.
    const auto& vecSubscribers = it->second.m_vecSubscriberIds;
    if (std::find(vecSubscribers.begin(), vecSubscribers.end(), llSubscriberId) == vecSubscribers.end())
        return false;
    ReleaseUserTexture(strTextureId, llSubscriberId, bForce);
    return true;
}

bool CKtvPokerTextureServices::RemoveUserTexturesBySubscriberId(int64_t llSubscriberId, bool bForce)
{
    if (llSubscriberId < 1)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The ids are copied first, because releasing can erase entries from the map, which must not
    // happen while it is being walked through.
    std::vector<TKtvString<char>> vecHeld;
    for (const auto& [strId, entry] : m_mapUserTextures) {
        if (std::find(entry.m_vecSubscriberIds.begin(), entry.m_vecSubscriberIds.end(), llSubscriberId) !=
            entry.m_vecSubscriberIds.end())
            vecHeld.push_back(strId);
    }
    for (const auto& strId : vecHeld)
        ReleaseUserTexture(strId, llSubscriberId, bForce);
    return !vecHeld.empty();
}

} // namespace ktvpokerlib
