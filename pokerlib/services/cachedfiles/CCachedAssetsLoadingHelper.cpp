// Loading asset lists through the file cache: the fetches, the one transaction that loads them, and the notices.

#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

enum EKind { KIND_TEXTURES, KIND_SOUNDS, KIND_FONTS, KIND_BITMAPS, KIND_MEMORY_FILES, KIND_COUNT };

using Request = IKtvCachedFilesService::__SRequestedCachedFileDataRequest__;
using Response = IKtvCachedFilesService::__SRequestedCachedFileDataResponse__;
using Callback = IKtvCachedFilesService::RequestedCachedFileCallback;

bool IsHttpAddress(const TKtvString<char>& strFile)
{
    return strFile.rfind("https://", 0) == 0 || strFile.rfind("http://", 0) == 0;
}

TKtvString<char> FileOf(const CKtvVariant& varRecord)
{
    const auto& map = varRecord.AsMap();
    auto it = map.find("file");
    if (it == map.end() || !it->second || it->second->GetType() != CKtvVariant::Type::STRING)
        return {};
    return it->second->AsString();
}

} // namespace

struct CCachedAssetsLoadingHelper::SState : std::enable_shared_from_this<SState> {
    // Never held while calling the assets manager (see HandToManager).
    std::recursive_mutex mutex;
    libzarn::CAssetsManager* pAssetsManager = nullptr;
    IKtvCachedFilesService* pFilesService = nullptr;
    libzarn::IDisplayObject* pOwner = nullptr;
    std::array<AssetList, KIND_COUNT> lists;
    // The records of the load in progress, each a copy whose "file" becomes the cached copy's path.
    std::array<AssetList, KIND_COUNT> loading;
    // One callback for every request of the helper, told apart by the record it names; dropped with the helper,
    // so answers that come later reach nobody.
    std::shared_ptr<Callback> spCallback;
    std::vector<std::shared_ptr<CKtvVariant>> vecRequested;
    size_t nOutstanding = 0;
    bool bLoading = false;
    bool bFetchFailed = false;
    bool bGone = false;
    // The transaction handed to the manager; read without the lock by the manager's notices.
    std::atomic<int64_t> llTransaction{0};

    void Post(int nId)
    {
        if (pOwner && !bGone)
            pOwner->PostFrameworkMessage(nId, CKtvVariant::ms_varEmpty);
    }
    void End(int nNotice)
    {
        bLoading = false;
        for (AssetList& list : loading)
            list.clear();
        Post(nNotice);
    }
    void EndLocked(int nFirst, int nSecond = 0)
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (nSecond)
            Post(nFirst);
        End(nSecond ? nSecond : nFirst);
    }
    void Fetch(const std::shared_ptr<CKtvVariant>& spRecord, const TKtvString<char>& strUrl);
    void OnFetched(CKtvVariant* pRecord, bool bReady, const TKtvString<char>& strFile);
    // Never with the lock held: the manager announces a load that ends at once on this thread, under its
    // dispatch lock, and its notice takes the lock.
    void HandToManager(const std::array<AssetList, KIND_COUNT>& lists, bool bFailed);
    void OnTransactionEnded(libzarn::IEvent* pEvent, bool bCompleted);
};

void CCachedAssetsLoadingHelper::SState::Fetch(const std::shared_ptr<CKtvVariant>& spRecord,
                                               const TKtvString<char>& strUrl)
{
    if (!pFilesService) {
        bFetchFailed = true;
        return;
    }
    if (!spCallback) {
        std::weak_ptr<SState> wpState = weak_from_this();
        spCallback = std::make_shared<Callback>([wpState](Response* pResponse) {
            std::shared_ptr<SState> spState = wpState.lock();
            if (!spState || !pResponse)
                return;
            const bool bReady = !pResponse->strFile.empty();
            spState->OnFetched(static_cast<CKtvVariant*>(pResponse->pUserData), bReady, pResponse->strFile);
        });
    }
    // Counted first: the answer may come before the request returns.
    ++nOutstanding;
    vecRequested.push_back(spRecord);
    if (!pFilesService->RequestFile(Request{strUrl, spRecord.get()}, spCallback)) {
        --nOutstanding;
        vecRequested.pop_back();
        bFetchFailed = true;
    }
}

void CCachedAssetsLoadingHelper::SState::OnFetched(CKtvVariant* pRecord, bool bReady, const TKtvString<char>& strFile)
{
    std::array<AssetList, KIND_COUNT> lists;
    bool bFailed = false;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (bGone || nOutstanding == 0)
            return;
        // Only records of the load in progress; the answer of an earlier load names none of them.
        auto it = std::find_if(vecRequested.begin(), vecRequested.end(),
                               [pRecord](const auto& spRecord) { return spRecord.get() == pRecord; });
        if (it == vecRequested.end())
            return;
        vecRequested.erase(it);
        if (bReady)
            pRecord->AsMap()["file"] = std::make_shared<CKtvVariant>(strFile);
        else
            bFetchFailed = true;
        if (--nOutstanding != 0)
            return;
        lists = loading;
        bFailed = bFetchFailed;
    }
    HandToManager(lists, bFailed);
}

void CCachedAssetsLoadingHelper::SState::HandToManager(const std::array<AssetList, KIND_COUNT>& lists, bool bFailed)
{
    int64_t llId = 0;
    if (bFailed || !pAssetsManager || pAssetsManager->StartTransaction(llId) != libzarn::CAssetsManager::AR_OK) {
        EndLocked(ZRM_KTVPOKERLIB_CACHED_TRANSACTION_CANCELED);
        return;
    }
    llTransaction = llId;
    using Enqueue = uint32_t (libzarn::CAssetsManager::*)(int64_t, const CKtvVariant&, const TKtvString<char>&);
    static constexpr std::array<Enqueue, KIND_COUNT> kEnqueue{
        &libzarn::CAssetsManager::EnqueueTextures, &libzarn::CAssetsManager::EnqueueSounds,
        &libzarn::CAssetsManager::EnqueueTTFonts, &libzarn::CAssetsManager::EnqueueBitmaps,
        &libzarn::CAssetsManager::EnqueueMemoryFiles};
    for (size_t i = 0; i < KIND_COUNT; ++i) {
        if (!lists[i].empty())
            (pAssetsManager->*kEnqueue[i])(llId, CKtvVariant(lists[i]), TKtvString<char>());
    }
    const uint32_t nResult = pAssetsManager->LoadQueue(llId, nullptr);
    // Queued: the manager's notice ends the load. Nothing to load: it has already announced the completion here.
    if (nResult == libzarn::CAssetsManager::AR_QUEUED || nResult == libzarn::CAssetsManager::AR_UNUSABLE)
        return;
    int64_t llExpected = llId;
    if (!llTransaction.compare_exchange_strong(llExpected, 0))
        return;
    pAssetsManager->CancelTransaction(llId);
    EndLocked(ZRM_KTVPOKERLIB_CACHED_TRANSACTION_CANCELED);
}

void CCachedAssetsLoadingHelper::SState::OnTransactionEnded(libzarn::IEvent* pEvent, bool bCompleted)
{
    const auto* pllId = pEvent ? static_cast<const int64_t*>(pEvent->GetUserData()) : nullptr;
    // Another owner's transaction is none of ours; ours is taken once, whoever reports it.
    if (!pllId || *pllId <= 0)
        return;
    int64_t llExpected = *pllId;
    if (!llTransaction.compare_exchange_strong(llExpected, 0))
        return;
    if (bCompleted)
        EndLocked(ZRM_KTVPOKERLIB_CACHED_TRANSACTION_COMPLETED, ZRM_KTVPOKERLIB_CACHED_RESOURCES_READY);
    else
        EndLocked(ZRM_KTVPOKERLIB_CACHED_TRANSACTION_CANCELED);
}

CCachedAssetsLoadingHelper::CCachedAssetsLoadingHelper(libzarn::CAssetsManager* pAssetsManager,
                                                       IKtvCachedFilesService* pFilesService)
    : m_spState(std::make_shared<SState>()), m_pAssetsManager(pAssetsManager)
{
    m_spState->pAssetsManager = pAssetsManager;
    m_spState->pFilesService = pFilesService;
    if (!pAssetsManager)
        return;
    std::weak_ptr<SState> wpState = m_spState;
    auto listen = [wpState](bool bCompleted) {
        return [wpState, bCompleted](libzarn::IEvent* pEvent) {
            if (std::shared_ptr<SState> spState = wpState.lock())
                spState->OnTransactionEnded(pEvent, bCompleted);
        };
    };
    m_spCompleteListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_COMPLETE, listen(true));
    m_spCanceledListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_CANCELED, listen(false));
    pAssetsManager->AddEventListener(m_spCompleteListener);
    pAssetsManager->AddEventListener(m_spCanceledListener);
}

CCachedAssetsLoadingHelper::~CCachedAssetsLoadingHelper()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_spState->mutex);
        m_spState->bGone = true;
        m_spState->pOwner = nullptr;
        // The service holds the callback weakly: without it no later answer reaches the helper.
        m_spState->spCallback.reset();
        m_spState->vecRequested.clear();
    }
    if (m_pAssetsManager) {
        m_pAssetsManager->RemoveEventListener(m_spCompleteListener);
        m_pAssetsManager->RemoveEventListener(m_spCanceledListener);
    }
}

void CCachedAssetsLoadingHelper::SetMessageOwnerObject(libzarn::IDisplayObject* pOwner)
{
    std::lock_guard<std::recursive_mutex> lock(m_spState->mutex);
    if (!m_spState->bLoading)
        m_spState->pOwner = pOwner;
}

#define KTV_CACHED_ASSETS_SETTER(Name, Kind)                                                   \
    void CCachedAssetsLoadingHelper::Name(const AssetList& vecList)                            \
    {                                                                                          \
        std::lock_guard<std::recursive_mutex> lock(m_spState->mutex);                          \
        if (!m_spState->bLoading)                                                              \
            m_spState->lists[Kind] = vecList;                                                  \
    }
KTV_CACHED_ASSETS_SETTER(SetTexturesList, KIND_TEXTURES)
KTV_CACHED_ASSETS_SETTER(SetSoundsList, KIND_SOUNDS)
KTV_CACHED_ASSETS_SETTER(SetFontsList, KIND_FONTS)
KTV_CACHED_ASSETS_SETTER(SetBitmapsList, KIND_BITMAPS)
KTV_CACHED_ASSETS_SETTER(SetMemoryFilesList, KIND_MEMORY_FILES)
#undef KTV_CACHED_ASSETS_SETTER

bool CCachedAssetsLoadingHelper::StartEnqueueAssetsByCachedFileService()
{
    SState& state = *m_spState;
    std::unique_lock<std::recursive_mutex> lock(state.mutex);
    if (state.bLoading || state.nOutstanding != 0)
        return false;
    size_t nTotal = 0;
    for (const AssetList& list : state.lists)
        nTotal += list.size();
    if (nTotal == 0) {
        state.Post(ZRM_KTVPOKERLIB_CACHED_RESOURCES_READY);
        return true;
    }
    state.bLoading = true;
    state.bFetchFailed = false;
    // Held until every record was asked for, so an answer given inside a request cannot end the load early.
    state.nOutstanding = 1;
    for (size_t i = 0; i < KIND_COUNT; ++i) {
        for (const std::shared_ptr<CKtvVariant>& spRecord : state.lists[i]) {
            // Records the manager could not read stay out; it would skip them anyway.
            if (!spRecord || spRecord->GetType() != CKtvVariant::Type::MAP)
                continue;
            // A copy of the map: the cached path replaces "file" there, never in the listed record.
            auto spCopy = std::make_shared<CKtvVariant>(spRecord->AsMap());
            state.loading[i].push_back(spCopy);
            const TKtvString<char> strFile = FileOf(*spCopy);
            if (IsHttpAddress(strFile))
                state.Fetch(spCopy, strFile);
        }
    }
    if (--state.nOutstanding != 0)
        return true;
    const std::array<AssetList, KIND_COUNT> lists = state.loading;
    const bool bFailed = state.bFetchFailed;
    lock.unlock();
    state.HandToManager(lists, bFailed);
    return true;
}

bool CCachedAssetsLoadingHelper::IsLoading() const
{
    std::lock_guard<std::recursive_mutex> lock(m_spState->mutex);
    return m_spState->bLoading;
}

} // namespace ktvpokerlib
