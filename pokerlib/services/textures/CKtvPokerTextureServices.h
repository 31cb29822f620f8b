#pragma once
// CKtvPokerTextureServices: fetches pictures through the file cache, loads them in one assets transaction at a time
// (retried every 300 ms while busy) and calls the requesters back on 4099; keeps the deck and card-back settings.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "shared/text/TKtvString.h"
#include "shared/files/CKtvBlob.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CAssetsManager;
class CTextureAtlas;
class IAnimateable;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvCommonDBUserSettingsTable;
class IKtvPokerAppDB;

class CKtvPokerTextureServices : public IKtvPokerTextureServices {
public:
    static constexpr const char* SETTINGS_KEY_CARDS_DECK_ID = "userCardDeckId";
    static constexpr int ZRM_ASSETS_LOAD_COMPLETED = 4099;
    static constexpr int ZRM_ASSETS_LOAD_CANCELED = 4100;
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    static constexpr long long RETRY_DELAY_MS = 300;

    struct __SResourceRequestInfo__ {
        int32_t m_nAvatarId = 0;
        int32_t m_nBackgroundId = 0;
        std::vector<TKtvString<char>> m_vecResourceIds;
        std::vector<int64_t> m_vecSubscriberIds;
        CKtvVariant m_varParams;
        bool m_bReady = false;
        uint64_t m_nExpectedFiles = 0;
        uint64_t m_nReceivedFiles = 0;
        std::vector<CKtvBlob> m_vecFileBlobs;
        std::vector<TKtvString<char>> m_vecFilePaths;
        std::vector<std::weak_ptr<TextureCallback>> m_vecNotifyFunctions;
        // Made by the fallback of a failed background; a fallback never falls back again.
        bool m_bFallback = false;
        // An avatar whose file is not available: its callbacks get one empty texture and nothing is cached.
        bool m_bUnavailable = false;
    };
    struct __SUserRequestedTextureStoreData__ {
        std::weak_ptr<libzarn::ITexture> m_wpTexture;
        std::vector<int64_t> m_vecSubscriberIds;
    };

    // Looks up the assets manager, the file cache and the user settings table.
    CKtvPokerTextureServices();
    // The same on the given assets manager (for hosts without a boss).
    explicit CKtvPokerTextureServices(libzarn::CAssetsManager* pAssets);
    ~CKtvPokerTextureServices() override;
    CKtvPokerTextureServices(const CKtvPokerTextureServices&) = delete;
    CKtvPokerTextureServices& operator=(const CKtvPokerTextureServices&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override;
    bool StopService() override;

    TexturePtr RequestAvatar(int nAvatarId, const TextureCallbackPtr& spCallback) override;
    bool RemoveAvatar(int nAvatarId, const TextureCallbackPtr& spCallback) override;
    int GetDefaultAvatarId() override { return m_nDefaultAvatarId; }
    TexturePtr GetDefaultAvatarTexture() override;
    bool GetKeepNonUsedAvatarsFlagValue() override { return m_bKeepNonUsedAvatars; }
    void SetKeepNonUsedAvatars(bool bKeep) override;

    bool IsCardsDeckLoading() override { return m_bDeckLoading; }
    TKtvString<char> GetCurrentCardsDeckId() override;
    int SetCurrentCardsDeckId(const TKtvString<char>& strDeckId) override;
    bool GetAvailableCardDeckIds(const TKtvString<char>& strLanguage, std::vector<TKtvString<char>>& vecIds) override;
    TKtvString<char> GetCurrentDeckCardBackId() override;
    int SetCurrentDeckCardBackId(const TKtvString<char>& strCardBackId) override;
    bool GetAvailableCardBackIdsForTheCurrentDeck(
        std::vector<std::pair<TKtvString<char>, TKtvString<char>>>& vecBacks) override;
    bool GetCardBackUsePerDeck() override { return m_bCardBackPerDeck; }
    void SetCardBackUsePerDeck(bool bPerDeck) override;

    int GetDefaultBackgroundId() override { return m_nDefaultBackgroundId; }
    int GetUserSelectedBackgroundId() override { return m_nUserSelectedBackgroundId; }
    bool RemoveBackground(int nBackgroundId) override;
    std::vector<TexturePtr> RequestBackground(int nBackgroundId, const TextureCallbackPtr& spCallback) override;
    bool GetCombinedBackgroundIds(int nBackgroundId, std::vector<int>& vecIds) override;

    int64_t GenerateUserTextureRequestSubscriberId() override;
    TexturePtr RequestUserTexture(const TKtvString<char>& strTextureId, const CKtvVariant& params,
                                  const TextureCallbackPtr& spCallback, int64_t& llSubscriberId) override;
    TexturePtr RequestUserTexture(const CKtvVariant& params, const TextureCallbackPtr& spCallback,
                                  int64_t& llSubscriberId) override;
    bool RemoveUserTexture(const TKtvString<char>& strTextureId, int64_t llSubscriberId, bool bForce) override;
    bool RemoveUserTexturesBySubscriberId(int64_t llSubscriberId, bool bForce) override;

    // Observers for tests and diagnostics.
    bool IsStarted() const { return m_bStarted.load(); }
    size_t GetPendingRequestCount();
    size_t GetLoadingRequestCount();
    size_t GetOutstandingFileCount();
    int64_t GetCurrentTransactionId();

protected:
    using Request = __SResourceRequestInfo__;
    using RequestPtr = std::unique_ptr<Request>;
    using Answer = IKtvCachedFilesService::__SRequestedCachedFileDataResponse__;

    virtual void LoadIntoAssetsManager();
    // Under the lock: a transaction with every ready request enqueued (bLoad false when none was taken); false when
    // none is to start now.
    bool StartLoadingTransaction(libzarn::CAssetsManager*& pAssets, int64_t& llTransaction, bool& bLoad);
    virtual void OnCachedFileDataResponse(Answer* pAnswer);
    virtual TKtvString<char> GetCardsDeckIdFromSettings();
    virtual TKtvString<char> GetCardsDeckCardBackgroundIdFromSettings(bool bCheckInAtlas);
    // True when a request was stored.
    virtual bool LoadCardsDeckAtlas(const TKtvString<char>& strDeckId, const TKtvString<char>& strPreviousDeckId);
    virtual bool HandleSubscriberIdInResourceRequestData(Request* pRequest, int64_t llSubscriberId, bool bRemove);
    virtual bool HandleNotifyFunctionInResourceRequestData(Request* pRequest, const TextureCallbackPtr& spCallback,
                                                           bool bRemove);
    virtual TKtvString<char> GetAvatarTextureId(int nAvatarId);

private:
    enum class EKind { Avatar, Background, UserTexture, Deck };
    // The record handed to the file cache with each file: request id and file index.
    struct SFileKey {
        int64_t llRequestId = 0;
        int64_t llIndex = 0;
        TKtvString<char> strFile;
    };
    using LoadingEntry = std::pair<int64_t, RequestPtr>;

    static EKind KindOf(const Request& request);
    // Under the lock: stores the request and makes the records of its files; the request id.
    int64_t StoreRequest(RequestPtr spRequest, const std::vector<TKtvString<char>>& vecFiles,
                         std::vector<std::unique_ptr<SFileKey>>& vecKeys);
    // Without the lock: asks the file cache; a refused file counts as answered without data.
    void RequestFiles(std::vector<std::unique_ptr<SFileKey>> vecKeys);
    void RequestOneFile(std::unique_ptr<SFileKey> spKey);
    // True when the answer made its request ready to load (the caller loads it once it has let go of the lock).
    bool StoreAnswer(int64_t llRequestId, int64_t llIndex, const TKtvString<char>& strPath, CKtvBlob* pBlob);
    void RecoverAfterStop(std::vector<std::pair<int64_t, std::unique_ptr<SFileKey>>>& vecResend);
    void ReturnLoadingToPending();
    void ScheduleRetry();
    // False when the request is dropped instead of loaded.
    bool EnqueueRequest(int64_t llTransaction, Request& request);
    void EnqueueDeck(int64_t llTransaction, Request& request);
    void EnqueueAvatarOrBackground(int64_t llTransaction, Request& request, const char* pszGroup);
    bool EnqueueUserTexture(int64_t llTransaction, Request& request);
    void FinishRequest(int64_t llRequestId, RequestPtr spRequest);
    void FinishDeck(Request& request, int64_t llRequestId);
    void FinishAvatar(Request& request);
    void FinishBackground(RequestPtr spRequest);
    void FinishUserTexture(Request& request);
    static void Notify(const std::vector<std::weak_ptr<TextureCallback>>& vecCallbacks,
                       const std::vector<TexturePtr>& vecTextures);
    // 0 stored, 2 another deck is loading (only with bSetLoading), -1 nothing to load.
    int StartDeckLoad(const TKtvString<char>& strDeckId, const TKtvString<char>& strPreviousDeckId, bool bSetLoading);
    Request* FindRequest(EKind kind, int nId, const TKtvString<char>& strResourceId);
    std::vector<TKtvString<char>> BackgroundTextureIds(int nBackgroundId);
    // Every texture id the default background or a fallback to it loads.
    std::vector<TKtvString<char>> DefaultBackgroundTextureIds();
    std::vector<TKtvString<char>> BackgroundFiles(const std::vector<TKtvString<char>>& vecIds);
    bool IsProtectedBackground(int nBackgroundId) const;
    void ReleaseUserTexture(const TKtvString<char>& strTextureId, int64_t llSubscriberId, bool bForce);
    void OnSettingsChanged(const CKtvVariant& changes);
    const CKtvVariant* FindDeckDefinition(const TKtvString<char>& strDeckId, bool bComplete);
    std::shared_ptr<libzarn::CTextureAtlas> CurrentAtlas();
    TKtvString<char> CardBackKey();
    TKtvString<char> ReadStringSetting(const char* pszKey);

    libzarn::CAssetsManager* m_pAssets = nullptr;
    IKtvCachedFilesService* m_pCachedFiles = nullptr;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;

    std::atomic<bool> m_bInitialized{false};
    std::atomic<bool> m_bStarted{false};
    TKtvString<char> m_strPartnerName;
    std::atomic<int> m_nDefaultAvatarId{0};
    TKtvString<char> m_strAvatarsLoadPath;
    std::atomic<bool> m_bKeepNonUsedAvatars{false};
    TKtvString<char> m_strCurrentDeckId;
    TKtvString<char> m_strCurrentCardBackId;
    std::atomic<bool> m_bCardBackPerDeck{false};
    CKtvVariant m_varDeckDefinitions;
    bool m_bSeparateLocalizedDecks = true;
    std::atomic<bool> m_bDeckLoading{false};
    std::atomic<int> m_nDefaultBackgroundId{13};
    std::atomic<int> m_nUserSelectedBackgroundId{0};
    int m_nZentrixBackgroundId = 0;
    bool m_bKeepUserSelectedBackground = false;
    bool m_bKeepZentrixBackground = false;
    TKtvString<char> m_strBackgroundsLoadPath;
    bool m_bLoadPortraitBackgrounds = false;

    std::map<int, std::pair<TKtvString<char>, std::weak_ptr<libzarn::ITexture>>> m_mapAvatars;
    std::map<int, std::vector<std::pair<TKtvString<char>, std::weak_ptr<libzarn::ITexture>>>> m_mapBackgrounds;
    CKtvVariant m_varCombinedBackgrounds;
    int64_t m_llRequestCounter = 0;
    std::map<int64_t, RequestPtr> m_mapPending;
    std::vector<LoadingEntry> m_vecLoading;
    int64_t m_llTransaction = -1;
    int64_t m_llSubscriberCounter = 0;
    std::map<TKtvString<char>, __SUserRequestedTextureStoreData__> m_mapUserTextures;
    // The latest deck request: only it may change the current deck.
    int64_t m_llLatestDeckRequest = 0;
    TKtvString<char> m_strLatestDeckId;
    bool m_bDeckFailureLogged = false;
    std::map<const void*, std::unique_ptr<SFileKey>> m_mapFileKeys;
    std::recursive_mutex m_mutex;

    std::shared_ptr<IKtvCachedFilesService::RequestedCachedFileCallback> m_spFileCallback;
    std::shared_ptr<libzarn::IAnimateable> m_spRetry;
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
