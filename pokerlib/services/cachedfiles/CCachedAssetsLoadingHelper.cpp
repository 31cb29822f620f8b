// Loading asset lists through the file cache: the requests of a pass, the answers, the one transaction that loads
// what arrived, the retries while the assets manager is busy, and the notices and events.

#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"

#include <algorithm>
#include <utility>

#include "framework/animation/IAnimateable.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Null both when the key is absent and when its value is not a string, so callers need a single
// check before AsString.
const CKtvVariant* StringValue(const CKtvVariant& descriptor, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(descriptor, pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue : nullptr;
}

// The default stands in only for an absent key. A value that is present but not a boolean counts
// as false, even when bDefault is true: a "mipmaps" entry holding a list of names reads as false
// here.
bool FlagOf(const CKtvVariant& descriptor, const char* pszKey, bool bDefault)
{
    const CKtvVariant* pValue = dbread::Find(descriptor, pszKey);
    if (!pValue)
        return bDefault;
    return pValue->GetType() == CKtvVariant::Type::BOOL ? pValue->AsBool() : false;
}

IKtvCachedFilesService* LookUpFilesService()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvCachedFilesService::IID, &pService))
        return nullptr;
    // The factory hands the service out as void*, so this cast adjusts nothing: the pointer must
    // have been stored as exactly this interface type.
    return static_cast<IKtvCachedFilesService*>(pService);
}

libzarn::CAssetsManager* SharedAssetsManager()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    return pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
}

// The application's assets manager while the application exists; null once it is gone (none is created).
libzarn::CAssetsManager* ExistingSharedAssetsManager()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    return pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
}

// Collects the non-empty paths, main file first, then the rest in their order. Gaps close up: main
// "a" with {"", "b"} gives {"a", "b"}, so a position in the result is not a mipmap level number.
std::vector<TKtvString<char>> Arrived(const TKtvString<char>& strMain, const std::vector<TKtvString<char>>& vecMore)
{
    std::vector<TKtvString<char>> vec;
    if (!strMain.empty())
        vec.push_back(strMain);
    for (const TKtvString<char>& str : vecMore) {
        if (!str.empty())
            vec.push_back(str);
    }
    return vec;
}

} // namespace

CCachedAssetsLoadingHelper::CCachedAssetsLoadingHelper()
    : CCachedAssetsLoadingHelper(SharedAssetsManager(), LookUpFilesService())
{
}

// Either pointer may be null. Without a files service every request counts as answered with
// nothing; without an assets manager nothing is loaded and the pass ends through NothingToLoad.
// m_bApplicationsManager records now whether the manager is the application's own, because the
// destructor can no longer ask a manager that is gone.
CCachedAssetsLoadingHelper::CCachedAssetsLoadingHelper(libzarn::CAssetsManager* pAssetsManager,
                                                       IKtvCachedFilesService* pFilesService)
    : m_pAssetsManager(pAssetsManager), m_pCachedFilesService(pFilesService),
      m_bApplicationsManager(pAssetsManager && pAssetsManager == ExistingSharedAssetsManager())
{
}

CCachedAssetsLoadingHelper::~CCachedAssetsLoadingHelper()
{
    {
        // Bodies of answers and delayed calls run under this lock and only while alive, so none runs after it.
        Lock lock(m_spShared->mutex);
        // Listeners, answers and delayed calls hold SShared weakly and test this flag under the
        // lock before they touch the helper through their captured pointer.
        m_spShared->bAlive = false;
        m_spRetryDelayCall.reset();
        m_spNoticeDelayCall.reset();
        m_spResponseCallback.reset();
        ClearReceivedCachedResources();
        m_vecKeys.clear();
    }
    // A helper released after the application (a control outliving it) leaves the gone manager alone.
    const bool bManagerGone = m_bApplicationsManager && ExistingSharedAssetsManager() != m_pAssetsManager;
    // A manager that was not the application's own at construction is taken as still present, so
    // it has to outlive the helper. The lock is already released here: a listener call waiting for
    // it on another thread can enter, find bAlive false and leave.
    if (m_pAssetsManager && !bManagerGone) {
        if (m_spCompleteListener)
            m_pAssetsManager->RemoveEventListener(m_spCompleteListener);
        if (m_spCanceledListener)
            m_pAssetsManager->RemoveEventListener(m_spCanceledListener);
    }
}

int64_t CCachedAssetsLoadingHelper::GetTransactionId()
{
    // Read from the atomic without the lock, so it does not wait for a pass at work. Zero or less
    // means that no transaction is open.
    return m_spShared->llTransactionId.load();
}

// Busy has two phases: bWaiting while answers or a retry are outstanding, then a positive
// transaction id until that transaction is confirmed. Takes no lock itself. It is still false
// while requests are being sent out, which is why StartEnqueueAssetsByCachedFileService also tests
// the request counter.
bool CCachedAssetsLoadingHelper::IsLoadingLocked() const
{
    return m_spShared->bWaiting.load() || m_spShared->llTransactionId.load() > 0;
}

bool CCachedAssetsLoadingHelper::IsLoadingInProgress()
{
    Lock lock(m_spShared->mutex);
    return IsLoadingLocked();
}

// Chooses who hears the notification messages: the given object, or everyone by broadcast when it
// is null. Ignored while loading, so one loading reports to one receiver. Only a weak reference is
// kept; the helper does not prolong the owner's life.
void CCachedAssetsLoadingHelper::SetMessageOwnerObject(libzarn::IDisplayObject* pOwner)
{
    Lock lock(m_spShared->mutex);
    if (IsLoadingLocked())
        return;
    m_wpMessageOwner.reset();
    m_bHasMessageOwner = pOwner != nullptr;
    if (!pOwner)
        return;
    try {
        m_wpMessageOwner = pOwner->GetSelfDisplayObjectPtr();
    } catch (const std::bad_weak_ptr&) {
        // An object nobody shares cannot receive posted messages either.
        m_bHasMessageOwner = false;
    }
}

// Silently ignored while loading: requests and records refer to a descriptor by its index in these
// lists, so replacing a list midway would pair a received file with another descriptor. Assigning
// a list to itself is skipped.
void CCachedAssetsLoadingHelper::SetList(AssetList& target, const AssetList& vecList)
{
    Lock lock(m_spShared->mutex);
    if (!IsLoadingLocked() && &target != &vecList)
        target = vecList;
}

void CCachedAssetsLoadingHelper::SetList(AssetList& target, AssetList&& vecList)
{
    Lock lock(m_spShared->mutex);
    // The move happens only inside this branch, so a refused list keeps its contents at the
    // caller.
    if (!IsLoadingLocked())
        target = std::move(vecList);
}

void CCachedAssetsLoadingHelper::SetTexturesList(const AssetList& vecList) { SetList(m_vecTextures, vecList); }
void CCachedAssetsLoadingHelper::SetTexturesList(AssetList&& vecList) { SetList(m_vecTextures, std::move(vecList)); }
void CCachedAssetsLoadingHelper::SetSoundsList(const AssetList& vecList) { SetList(m_vecSounds, vecList); }
void CCachedAssetsLoadingHelper::SetSoundsList(AssetList&& vecList) { SetList(m_vecSounds, std::move(vecList)); }
void CCachedAssetsLoadingHelper::SetFontsList(const AssetList& vecList) { SetList(m_vecFonts, vecList); }
void CCachedAssetsLoadingHelper::SetFontsList(AssetList&& vecList) { SetList(m_vecFonts, std::move(vecList)); }
void CCachedAssetsLoadingHelper::SetBitmapsList(const AssetList& vecList) { SetList(m_vecBitmaps, vecList); }
void CCachedAssetsLoadingHelper::SetBitmapsList(AssetList&& vecList) { SetList(m_vecBitmaps, std::move(vecList)); }
void CCachedAssetsLoadingHelper::SetMemoryFilesList(const AssetList& vecList) { SetList(m_vecMemoryFiles, vecList); }
void CCachedAssetsLoadingHelper::SetMemoryFilesList(AssetList&& vecList)
{
    SetList(m_vecMemoryFiles, std::move(vecList));
}

// With auto confirm on, the end of the transaction is taken from the manager's events and reported
// by OnTransactionEnd. With it off those events are ignored, and the helper stays busy until
// ConfirmLoadingTransactionCompletion or AbortLoadingProcess is called.
void CCachedAssetsLoadingHelper::SetAutoConfirmTransactionMode(bool bAuto)
{
    Lock lock(m_spShared->mutex);
    if (!IsLoadingLocked())
        m_spShared->bAutoConfirm = bAuto;
}

void* CCachedAssetsLoadingHelper::GetUserDefinedData()
{
    Lock lock(m_spShared->mutex);
    return m_pUserDefinedData;
}

// The pointer is only stored, never freed here; its lifetime is the caller's matter. False while
// loading, and then the earlier pointer stays.
bool CCachedAssetsLoadingHelper::SetUserDefinedData(void* pData)
{
    Lock lock(m_spShared->mutex);
    if (IsLoadingLocked())
        return false;
    m_pUserDefinedData = pData;
    return true;
}

// Looks at list sizes only. A list holding nothing but null or non-map entries is not empty here;
// such a pass ends later, when no request was counted.
bool CCachedAssetsLoadingHelper::IsEmptyLocked() const
{
    return m_vecTextures.empty() && m_vecSounds.empty() && m_vecFonts.empty() && m_vecBitmaps.empty() &&
           m_vecMemoryFiles.empty();
}

// The common end of a pass that opens no transaction: empty lists, everything loaded already,
// nothing arrived, or no way to retry. Callers with a pass under way run EndPass first, so a
// handler of the event finds the helper idle and can start the next pass.
void CCachedAssetsLoadingHelper::NothingToLoad()
{
    SendNotificationMessage(ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE);
    DispatchEventWith(EVENT_NOASSETS_FOR_ENQUEUE, false, this);
}

// Registers the two listeners once, on the first pass that gets this far, and keeps them until the
// destructor. Later passes reuse them, since they compare with the current transaction id instead
// of capturing one.
void CCachedAssetsLoadingHelper::EnsureListeners()
{
    if (!m_pAssetsManager || m_spCompleteListener)
        return;
    std::weak_ptr<SShared> wpShared = m_spShared;
    // Builds one handler for each outcome; the two differ only in bCompleted.
    auto listen = [this, wpShared](bool bCompleted) {
        return [this, wpShared, bCompleted](libzarn::IEvent* pEvent) {
            std::shared_ptr<SShared> spShared = wpShared.lock();
            const auto* pllId = pEvent ? static_cast<const int64_t*>(pEvent->GetUserData()) : nullptr;
            // Another helper's transaction is decided without the lock, so a helper busy with the assets manager
            // under its lock never holds up the manager's announcement of another's end.
            if (!spShared || !spShared->bAutoConfirm || !pllId || *pllId <= 0 || *pllId != spShared->llTransactionId)
                return;
            Lock lock(spShared->mutex);
            // The destructor may have run while this thread waited for the lock, so the helper is
            // not touched before this test.
            if (!spShared->bAlive)
                return;
            if (bCompleted)
                OnAssetsLoadingCompleted(pEvent);
            else
                OnAssetsLoadingCanceled(pEvent);
        };
    };
    m_spCompleteListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_COMPLETE, listen(true));
    m_spCanceledListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_CANCELED, listen(false));
    m_pAssetsManager->AddEventListener(m_spCompleteListener);
    m_pAssetsManager->AddEventListener(m_spCanceledListener);
}

// Runs one pass: requests each file the lists name, collects the answers, then loads what arrived
// in one transaction. False means a pass or transaction is already under way; true means the pass
// was taken on, even if there was nothing to load. The lock is held throughout, so answers from
// other threads wait until all requests are counted, while an answer given inside RequestFile on
// this thread passes the recursive lock.
bool CCachedAssetsLoadingHelper::StartEnqueueAssetsByCachedFileService()
{
    Lock lock(m_spShared->mutex);
    if (IsLoadingLocked() || m_nTotalCachedResourcesRequested != 0)
        return false;
    if (IsEmptyLocked()) {
        NothingToLoad();
        return true;
    }
    m_nTotalCachedResourcesReceived = 0;
    if (!m_spResponseCallback) {
        std::weak_ptr<SShared> wpShared = m_spShared;
        // EndPass drops the callback and raises m_ullPass, so each pass builds a new callback with
        // its own number, and an answer reaching an old one no longer matches.
        const uint64_t ullPass = m_ullPass;
        m_spResponseCallback = std::make_shared<Callback>([this, wpShared, ullPass](Response* pResponse) {
            std::shared_ptr<SShared> spShared = wpShared.lock();
            if (!spShared)
                return;
            Lock answer(spShared->mutex);
            // An answer of an earlier pass names a key that may be gone: it is dropped before it is looked at.
            if (spShared->bAlive && ullPass == m_ullPass)
                OnCachedFileDataResponse(pResponse);
        });
    }
    EnsureListeners();
    const std::pair<int32_t, const AssetList*> lists[] = {
        {KIND_TEXTURE, &m_vecTextures}, {KIND_SOUND, &m_vecSounds}, {KIND_FONT, &m_vecFonts},
        {KIND_BITMAP, &m_vecBitmaps}, {KIND_MEMORY_FILE, &m_vecMemoryFiles}};
    for (const auto& [nKind, pList] : lists) {
        for (size_t i = 0; i < pList->size(); ++i) {
            // The index is the position in the list, skipped entries included, because Enqueue
            // uses it to find the descriptor again.
            const std::shared_ptr<CKtvVariant>& spDescriptor = (*pList)[i];
            if (spDescriptor && spDescriptor->GetType() == CKtvVariant::Type::MAP)
                RequestDescriptor(nKind, static_cast<int64_t>(i), *spDescriptor);
        }
    }
    // Every descriptor was loaded already, had no "file" or was not a map. EndPass comes first so
    // that the lists are cleared before anyone is told.
    if (m_nTotalCachedResourcesRequested == 0) {
        EndPass();
        NothingToLoad();
    } else if (m_nTotalCachedResourcesReceived == m_nTotalCachedResourcesRequested) {
        // Every answer came during the loop, or no request was accepted. No further answer will
        // come to start the loading, so it starts here.
        LoadReceivedCachedResources();
    } else {
        // Set only after the last request. Were it set earlier, an answer given at once to the
        // first of three requests would find 1 received of 1 requested and load before the other
        // two were asked for.
        m_spShared->bWaiting = true;
    }
    return true;
}

// Turns one descriptor into its requests. A texture with "atlas" becomes an atlas and asks for the
// atlas file as well; textures and atlases also ask for each mipmap. A plain texture with two
// mipmap names makes three requests: PART_FILE, PART_FIRST_MIPMAP and PART_FIRST_MIPMAP + 1.
void CCachedAssetsLoadingHelper::RequestDescriptor(int32_t nKind, int64_t llIndex, const CKtvVariant& descriptor)
{
    const CKtvVariant* pAtlas = nKind == KIND_TEXTURE ? dbread::Find(descriptor, "atlas") : nullptr;
    if (pAtlas)
        nKind = KIND_TEXTURE_ATLAS;
    const CKtvVariant* pFile = dbread::Find(descriptor, "file");
    // Nothing is counted for a descriptor without "file" or for an asset the manager already
    // holds, so the pass does not wait for it.
    if (!pFile || IsLoaded(nKind, descriptor))
        return;
    if (pAtlas)
        Request(nKind, llIndex, PART_ATLAS, pAtlas);
    Request(nKind, llIndex, PART_FILE, pFile);
    if (nKind != KIND_TEXTURE && nKind != KIND_TEXTURE_ATLAS)
        return;
    const CKtvVariant* pMipmaps = dbread::Find(descriptor, "mipmaps");
    for (size_t j = 0; j < dbread::VectorSize(pMipmaps); ++j)
        Request(nKind, llIndex, PART_FIRST_MIPMAP + static_cast<int64_t>(j), dbread::At(*pMipmaps, j));
}

// Looks the id up in the manager's store for that kind. Without a manager or a non-empty string id
// there is nothing to look up, and the files are requested.
bool CCachedAssetsLoadingHelper::IsLoaded(int32_t nKind, const CKtvVariant& descriptor) const
{
    const CKtvVariant* pId = StringValue(descriptor, "id");
    if (!m_pAssetsManager || !pId || pId->AsString().empty())
        return false;
    const TKtvString<char>& strId = pId->AsString();
    switch (nKind) {
    case KIND_TEXTURE:
        return m_pAssetsManager->GetTexture(strId) != nullptr;
    case KIND_TEXTURE_ATLAS:
        return m_pAssetsManager->GetTextureAtlas(strId) != nullptr;
    case KIND_SOUND:
        return m_pAssetsManager->GetSound(strId) != nullptr;
    case KIND_FONT:
        return m_pAssetsManager->GetTTFont(strId, false) != nullptr;
    case KIND_BITMAP:
        return m_pAssetsManager->IsBitmapExist(strId);
    default:
        return m_pAssetsManager->GetMemoryFile(strId) != nullptr;
    }
}

// Counts and sends one request. The key's address travels as the user data and comes back with the
// answer; unique_ptr keeps that address fixed while m_vecKeys grows. Counter and key must both be
// in place before RequestFile, which may answer before it returns.
void CCachedAssetsLoadingHelper::Request(int32_t nKind, int64_t llIndex, int64_t llPart, const CKtvVariant* pName)
{
    ++m_nTotalCachedResourcesRequested;
    auto spKey = std::make_unique<SRequestKey>(SRequestKey{nKind, llIndex, llPart, m_ullPass, false});
    SRequestKey* pKey = spKey.get();
    m_vecKeys.push_back(std::move(spKey));
    const TKtvString<char> strName =
        pName && pName->GetType() == CKtvVariant::Type::STRING ? pName->AsString() : TKtvString<char>();
    // A name that is missing, empty or not a string is never sent and counts as refused.
    const bool bAccepted = m_pCachedFilesService && !strName.empty() &&
                           m_pCachedFilesService->RequestFile({strName, pKey}, m_spResponseCallback);
    // A request nobody will answer ends as an answer without contents, so the pass never waits for it.
    if (!bAccepted && !pKey->bAnswered) {
        // Reached only if no answer came during the call, so a request both answered and refused
        // is counted once.
        pKey->bAnswered = true;
        ++m_nTotalCachedResourcesReceived;
    }
}

// Matches an answer to its request by comparing addresses, stores its contents and counts it. The
// answer that completes the count starts the loading: with three requests, the third one does, in
// whatever order they arrive.
void CCachedAssetsLoadingHelper::OnCachedFileDataResponse(Response* pResponse)
{
    if (!pResponse || !pResponse->pUserData)
        return;
    Lock lock(m_spShared->mutex);
    // Only a key of the current pass is read; one answered already is not counted twice.
    auto it = std::find_if(m_vecKeys.begin(), m_vecKeys.end(),
                           [pResponse](const auto& spKey) { return spKey.get() == pResponse->pUserData; });
    if (it == m_vecKeys.end() || (*it)->bAnswered || (*it)->ullPass != m_ullPass)
        return;
    SRequestKey& key = **it;
    key.bAnswered = true;
    StoreAnswer(key, *pResponse);
    // Empty answers count too; otherwise one missing file would hold up the whole pass.
    ++m_nTotalCachedResourcesReceived;
    if (m_spShared->bWaiting && m_nTotalCachedResourcesReceived == m_nTotalCachedResourcesRequested)
        LoadReceivedCachedResources();
}

// Gathers the parts of one descriptor in one record, found by kind and index together: texture 0
// and sound 0 are different records. The first part to arrive creates it.
CCachedAssetsLoadingHelper::__SCachedResourceStoreData__& CCachedAssetsLoadingHelper::RecordOf(const SRequestKey& key,
                                                                                               bool& bNew)
{
    for (const auto& spRecord : m_vecReceived) {
        if (spRecord->nKind == key.nKind && spRecord->llIndex == key.llIndex) {
            bNew = false;
            return *spRecord;
        }
    }
    bNew = true;
    m_vecReceived.push_back(std::make_unique<__SCachedResourceStoreData__>());
    m_vecReceived.back()->nKind = key.nKind;
    m_vecReceived.back()->llIndex = key.llIndex;
    return *m_vecReceived.back();
}

// Puts an answer into the slot of its part, as a path or as contents; a path wins when both are
// given. An empty answer creates no record, so a pass in which nothing arrived leaves
// m_vecReceived empty and ends through NothingToLoad.
void CCachedAssetsLoadingHelper::StoreAnswer(const SRequestKey& key, Response& response)
{
    const bool bPath = !response.strFile.empty();
    const bool bBlob = !bPath && response.pDataBlob && !response.pDataBlob->IsEmpty();
    if (!bPath && !bBlob)
        return;
    bool bNew = false;
    __SCachedResourceStoreData__& record = RecordOf(key, bNew);
    TKtvString<char>* pPath = &record.strFile;
    CKtvBlob* pBlob = &record.blobFile;
    // PART_FILE keeps the slots chosen above. This relies on PART_FILE lying below
    // PART_FIRST_MIPMAP.
    if (key.llPart == PART_ATLAS) {
        pPath = &record.strAtlas;
        pBlob = &record.blobAtlas;
    } else if (key.llPart >= PART_FIRST_MIPMAP) {
        const size_t j = static_cast<size_t>(key.llPart - PART_FIRST_MIPMAP);
        // Answers may come in any order. If level 2 arrives first, both lists grow to 3, with
        // levels 0 and 1 empty until their own answers come. Both grow together, so one index fits
        // either.
        if (record.vecMipmapFiles.size() <= j) {
            record.vecMipmapFiles.resize(j + 1);
            record.vecMipmapBlobs.resize(j + 1);
        }
        pPath = &record.vecMipmapFiles[j];
        pBlob = &record.vecMipmapBlobs[j];
    }
    if (bPath)
        *pPath = response.strFile;
    else
        *pBlob = std::move(*response.pDataBlob);
}

// Atlases are texture descriptors with an "atlas" entry, so both kinds index the same list. It
// must agree with the table in StartEnqueueAssetsByCachedFileService that gives each list its
// kind.
const CCachedAssetsLoadingHelper::AssetList* CCachedAssetsLoadingHelper::ListOf(int32_t nKind) const
{
    switch (nKind) {
    case KIND_TEXTURE:
    case KIND_TEXTURE_ATLAS:
        return &m_vecTextures;
    case KIND_SOUND:
        return &m_vecSounds;
    case KIND_FONT:
        return &m_vecFonts;
    case KIND_BITMAP:
        return &m_vecBitmaps;
    default:
        return &m_vecMemoryFiles;
    }
}

// Opens a transaction, enqueues all records in it and starts the queue. Returns true once a
// transaction was opened, even if it was canceled again below; false when nothing could be loaded
// or a retry was arranged.
bool CCachedAssetsLoadingHelper::LoadReceivedCachedResources()
{
    Lock lock(m_spShared->mutex);
    m_spRetryDelayCall.reset();
    if (m_vecReceived.empty() || !m_pAssetsManager) {
        EndPass();
        NothingToLoad();
        return false;
    }
    int64_t llTransaction = std::max<int64_t>(m_spShared->llTransactionId.load(), 0);
    if (m_pAssetsManager->StartTransaction(llTransaction) != libzarn::CAssetsManager::AR_OK) {
        // Nothing has been enqueued yet, so the records stay whole for the retry.
        ScheduleRetry();
        return false;
    }
    // From here the transaction keeps the helper loading; a completion announced inside LoadQueue can confirm it.
    m_spShared->llTransactionId = llTransaction;
    // ConfirmLoadingTransactionCompletion refuses while this is set. It has to be cleared before
    // LoadQueue, or a completion announced inside that call would be lost and the helper would
    // stay busy.
    m_spShared->bWaiting = false;
    for (const auto& spRecord : m_vecReceived)
        Enqueue(llTransaction, *spRecord);
    const uint32_t nResult = m_pAssetsManager->LoadQueue(llTransaction, nullptr);
    // Queued, or nothing usable (the manager then announced the completion already). Otherwise the transaction
    // could never end by itself: it is canceled, which announces its end as well.
    if (nResult != libzarn::CAssetsManager::AR_QUEUED && nResult != libzarn::CAssetsManager::AR_UNUSABLE &&
        m_pAssetsManager->IsActiveTransaction(llTransaction))
        m_pAssetsManager->CancelTransaction(llTransaction);
    // The lists and records are done with, but the transaction id stays: the helper remains busy
    // until the end of the transaction is confirmed.
    EndPass();
    return true;
}

// Keeps the pass in the waiting state, so its lists cannot be replaced, and tries the loading
// again after kRetryDelayMs. A further refusal comes back here, so the attempts go on until the
// manager accepts or the pass is aborted.
void CCachedAssetsLoadingHelper::ScheduleRetry()
{
    m_spShared->bWaiting = true;
    m_spRetryDelayCall = DelayOnOwnerWindow(
        [this] {
            // An aborted pass has cleared the flag, and the call then does nothing.
            if (m_spShared->bWaiting)
                LoadReceivedCachedResources();
        },
        kRetryDelayMs);
    // Without any juggler the wait would never end: the pass ends as one in which nothing arrived.
    if (!m_spRetryDelayCall) {
        EndPass();
        NothingToLoad();
    }
}

// The form of the main file decides how the record is loaded. A record whose main file did not
// arrive is left out, even if its atlas or mipmaps did.
void CCachedAssetsLoadingHelper::Enqueue(int64_t llTransaction, __SCachedResourceStoreData__& record)
{
    const AssetList* pList = ListOf(record.nKind);
    if (record.llIndex < 0 || static_cast<size_t>(record.llIndex) >= pList->size())
        return;
    const std::shared_ptr<CKtvVariant>& spDescriptor = (*pList)[static_cast<size_t>(record.llIndex)];
    if (!spDescriptor)
        return;
    if (!record.strFile.empty())
        EnqueueFromFiles(llTransaction, record, *spDescriptor);
    else if (!record.blobFile.IsEmpty())
        EnqueueFromMemory(llTransaction, record, *spDescriptor);
}

// Loads from local paths. An atlas takes its paths as arguments beside the untouched descriptor;
// the other kinds read them from the descriptor, so they get a changed copy in a list of one.
void CCachedAssetsLoadingHelper::EnqueueFromFiles(int64_t llTransaction, const __SCachedResourceStoreData__& record,
                                                  const CKtvVariant& descriptor)
{
    libzarn::CAssetsManager& assets = *m_pAssetsManager;
    if (record.nKind == KIND_TEXTURE_ATLAS) {
        assets.EnqueueTextureAtlas(llTransaction, Arrived(record.strFile, record.vecMipmapFiles), record.strAtlas,
                                   descriptor);
        return;
    }
    // A copy: the local paths replace the requested names there, never in the listed descriptor.
    auto spCopy = std::make_shared<CKtvVariant>(descriptor.AsMap());
    CKtvVariant::VariantMap& map = spCopy->AsMap();
    map["file"] = std::make_shared<CKtvVariant>(record.strFile);
    if (record.nKind == KIND_TEXTURE) {
        CKtvVariant::VariantVector vecMipmaps;
        for (const TKtvString<char>& strPath : Arrived({}, record.vecMipmapFiles))
            vecMipmaps.push_back(std::make_shared<CKtvVariant>(strPath));
        // Requested names that did not arrive are not local files: the level list goes with them.
        if (!vecMipmaps.empty())
            map["mipmaps"] = std::make_shared<CKtvVariant>(std::move(vecMipmaps));
        else if (dbread::IsVector(dbread::Find(descriptor, "mipmaps")))
            map.erase("mipmaps");
    }
    const CKtvVariant list(CKtvVariant::VariantVector{spCopy});
    switch (record.nKind) {
    case KIND_TEXTURE:
        assets.EnqueueTextures(llTransaction, list, {});
        break;
    case KIND_SOUND:
        assets.EnqueueSounds(llTransaction, list, {});
        break;
    case KIND_FONT:
        assets.EnqueueTTFonts(llTransaction, list, {});
        break;
    case KIND_BITMAP:
        assets.EnqueueBitmaps(llTransaction, list, {});
        break;
    default:
        assets.EnqueueMemoryFiles(llTransaction, list, {});
        break;
    }
}

// Loads from contents held in memory. Only a plain texture has its settings picked out here one by
// one; the other kinds pass the descriptor on. An atlas may give up its blobs, because the records
// are cleared when the pass ends.
void CCachedAssetsLoadingHelper::EnqueueFromMemory(int64_t llTransaction, __SCachedResourceStoreData__& record,
                                                   const CKtvVariant& descriptor)
{
    libzarn::CAssetsManager& assets = *m_pAssetsManager;
    switch (record.nKind) {
    case KIND_TEXTURE: {
        const CKtvVariant* pId = StringValue(descriptor, "id");
        const CKtvVariant* pGroup = StringValue(descriptor, "group");
        // An absent "duplicate" means true, while absent "smoothing" and "mipmaps" mean false.
        assets.EnqueueTexture(llTransaction, record.blobFile, pId ? pId->AsString() : TKtvString<char>(),
                              pGroup ? pGroup->AsString() : TKtvString<char>(), FlagOf(descriptor, "duplicate", true),
                              FlagOf(descriptor, "smoothing", false), FlagOf(descriptor, "mipmaps", false));
        break;
    }
    case KIND_TEXTURE_ATLAS: {
        std::vector<CKtvBlob> vecImages{std::move(record.blobFile)};
        // The main image comes first, then the levels that arrived, in ascending order; empty ones
        // are left out.
        for (CKtvBlob& blob : record.vecMipmapBlobs) {
            if (!blob.IsEmpty())
                vecImages.push_back(std::move(blob));
        }
        assets.EnqueueTextureAtlas(llTransaction, vecImages, record.blobAtlas, descriptor);
        break;
    }
    case KIND_SOUND:
        assets.EnqueueSound(llTransaction, record.blobFile, descriptor);
        break;
    case KIND_FONT:
        assets.EnqueueTTFont(llTransaction, record.blobFile, descriptor);
        break;
    case KIND_BITMAP:
        assets.EnqueueBitmap(llTransaction, record.blobFile, descriptor);
        break;
    default:
        assets.EnqueueMemoryFile(llTransaction, record.blobFile, descriptor);
        break;
    }
}

void CCachedAssetsLoadingHelper::ClearReceivedCachedResources()
{
    Lock lock(m_spShared->mutex);
    m_vecReceived.clear();
}

// Returns the helper to the state before a pass; callers hold the lock. The lists go too, so each
// pass needs them set anew. The transaction id is not touched, since a transaction may outlive its
// pass.
void CCachedAssetsLoadingHelper::EndPass()
{
    m_vecTextures.clear();
    m_vecSounds.clear();
    m_vecFonts.clear();
    m_vecBitmaps.clear();
    m_vecMemoryFiles.clear();
    ClearReceivedCachedResources();
    m_vecKeys.clear();
    m_nTotalCachedResourcesRequested = 0;
    m_nTotalCachedResourcesReceived = 0;
    m_spResponseCallback.reset();
    m_spRetryDelayCall.reset();
    m_spShared->bWaiting = false;
    // From here on an answer to the ended pass is recognised as old, although its key no longer
    // exists.
    ++m_ullPass;
}

// Stops whichever phase is running: a waiting pass is dropped, an open transaction is canceled.
// False when there was nothing to stop.
bool CCachedAssetsLoadingHelper::AbortLoadingProcess()
{
    int64_t llTransaction = 0;
    {
        Lock lock(m_spShared->mutex);
        if (!IsLoadingLocked())
            return false;
        EndPass();
        llTransaction = m_spShared->llTransactionId.load();
    }
    // Canceled without the lock: the manager announces the end on this thread, while its notification thread may
    // be announcing the completion of this very transaction to a handler that waits for the lock. Only the
    // transaction still open is canceled; the manager would cancel any other one it has open by now.
    if (llTransaction > 0 && m_pAssetsManager && m_pAssetsManager->IsActiveTransaction(llTransaction))
        m_pAssetsManager->CancelTransaction(llTransaction);
    if (llTransaction > 0)
        m_spShared->llTransactionId.compare_exchange_strong(llTransaction, 0);
    return true;
}

// Ends the busy state. Only the first call for a transaction returns true, so an end is not
// reported twice. A caller without auto confirm has to call it before the helper accepts new
// lists.
bool CCachedAssetsLoadingHelper::ConfirmLoadingTransactionCompletion()
{
    Lock lock(m_spShared->mutex);
    if (m_spShared->llTransactionId.load() <= 0 || m_spShared->bWaiting)
        return false;
    m_spShared->llTransactionId = 0;
    return true;
}

void CCachedAssetsLoadingHelper::OnAssetsLoadingCompleted(libzarn::IEvent* pEvent)
{
    OnTransactionEnd(pEvent, true);
}

void CCachedAssetsLoadingHelper::OnAssetsLoadingCanceled(libzarn::IEvent* pEvent)
{
    OnTransactionEnd(pEvent, false);
}

// Reports the end of the helper's own transaction: the message goes out at once, the event follows
// after kNoticeDelayMs. By then the id is 0, so receivers can set lists and start again.
void CCachedAssetsLoadingHelper::OnTransactionEnd(libzarn::IEvent* pEvent, bool bCompleted)
{
    const auto* pllId = pEvent ? static_cast<const int64_t*>(pEvent->GetUserData()) : nullptr;
    if (!m_spShared->bAutoConfirm || !pllId || *pllId <= 0 || *pllId != m_spShared->llTransactionId)
        return;
    Lock lock(m_spShared->mutex);
    if (!ConfirmLoadingTransactionCompletion())
        return;
    SendNotificationMessage(bCompleted ? ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_COMPLETED
                                       : ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_CANCELED);
    const char* pszEvent = bCompleted ? libzarn::CEvent::EVENT_COMPLETE : libzarn::CEvent::EVENT_CANCELED;
    m_spNoticeDelayCall = DelayOnRootWindow(
        [this, pszEvent] {
            // Dropped before the event, so that a call stored by a loading started in a handler is
            // not the one released.
            m_spNoticeDelayCall.reset();
            DispatchEventWith(pszEvent, false, nullptr);
        },
        kNoticeDelayMs);
}

// Tells the owner, or everybody when none was set. An owner that was set but has gone gets no
// substitute: the message is dropped, not broadcast. The payload is the helper's bare address,
// which does not keep it alive.
void CCachedAssetsLoadingHelper::SendNotificationMessage(int nMessageId)
{
    if (nMessageId <= 0)
        return;
    const CKtvVariant payload(static_cast<void*>(this));
    std::shared_ptr<libzarn::IDisplayObject> spOwner;
    {
        Lock lock(m_spShared->mutex);
        if (m_bHasMessageOwner) {
            spOwner = m_wpMessageOwner.lock();
            // The owner went: nobody is left to tell.
            if (!spOwner)
                return;
        }
    }
    if (spOwner) {
        spOwner->PostFrameworkMessage(nMessageId, payload);
        return;
    }
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nMessageId, payload);
}

// Delays a call on the juggler of the owner's window. Without an owner, stage, window or juggler
// the root window's is used. Null means that neither could take the call.
std::shared_ptr<libzarn::IAnimateable> CCachedAssetsLoadingHelper::DelayOnOwnerWindow(std::function<void()> fnBody,
                                                                                     long long llDelay)
{
    libzarn::IJuggler* pJuggler = nullptr;
    if (std::shared_ptr<libzarn::IDisplayObject> spOwner = m_wpMessageOwner.lock()) {
        libzarn::IStage* pStage = spOwner->GetStage();
        if (!pStage)
            pStage = dynamic_cast<libzarn::IStage*>(spOwner.get());
        libzarn::IWindow* pWindow = pStage ? pStage->GetWindowDevice() : nullptr;
        pJuggler = pWindow ? pWindow->GetJuggler() : nullptr;
    }
    if (!pJuggler)
        return DelayOnRootWindow(std::move(fnBody), llDelay);
    std::weak_ptr<SShared> wpShared = m_spShared;
    return pJuggler->DelayCall(
        [wpShared, fnBody](const CKtvVariant&) {
            if (std::shared_ptr<SShared> spShared = wpShared.lock()) {
                Lock lock(spShared->mutex);
                if (spShared->bAlive)
                    fnBody();
            }
        },
        llDelay, CKtvVariant::ms_varEmpty);
}

// Gives the body the same protection as DelayOnOwnerWindow, but leaves the scheduling to
// CKtvPokerDBScheduler.
std::shared_ptr<libzarn::IAnimateable> CCachedAssetsLoadingHelper::DelayOnRootWindow(std::function<void()> fnBody,
                                                                                    long long llDelay)
{
    std::weak_ptr<SShared> wpShared = m_spShared;
    return CKtvPokerDBScheduler::DelayCall(
        [wpShared, fnBody](const CKtvVariant&) {
            if (std::shared_ptr<SShared> spShared = wpShared.lock()) {
                Lock lock(spShared->mutex);
                if (spShared->bAlive)
                    fnBody();
            }
        },
        llDelay);
}

} // namespace ktvpokerlib
