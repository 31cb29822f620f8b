#pragma once
// The games of a casino games page as list rows: a first row of its own layout, then rows of a fixed number of
// cells. Fills the rows and loads each game's icon through the file cache into the shared assets manager.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/tools/CKtvListDataProviderBase.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"
#include "shared/files/CKtvBlob.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CAssetsManager;
class CEventListener;
class CImage;
class IAnimateable;
class IDisplayObject;
class IEvent;
class ITexture;
} // namespace libzarn

class CCIPLobbyViewGenericGamesPageGamesListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    using SGameData = ktvpokerlib::IKtvPokerCIPService::SGameData;
    // The owner's games in display order; called whenever the rows are counted or built, on the list's thread.
    using GamesSource = std::function<std::vector<SGameData>()>;
    // The same without a copy: the owner's own vector (null for none), read at once.
    using GamesView = std::function<const std::vector<SGameData>*()>;

    // Index 0 portrait, index 1 landscape; orientation o uses index o - 1.
    struct SOrientationSpecificData {
        std::vector<size_t> m_vecGameIconPath;
        std::vector<size_t> m_vecGameNamePath;
        std::vector<size_t> m_vecNewLabelPath;
        std::vector<size_t> m_vecFreeSpinsContainerPath;
        std::vector<size_t> m_vecFreeSpinsCountPath;
        std::vector<std::vector<size_t>> m_vecFirstRowItems;
        uint64_t m_nItemsInFirstRow = 0;
        uint64_t m_nItemsInNormalRow = 0;
    };

    static constexpr const char* ASSET_GROUP = "casinolobby";
    static constexpr size_t MIN_ASSETS_LOCATION_LENGTH = 10;
    // A refused or canceled transaction is tried again after this; loaded icons are handed out after this.
    static constexpr long long RETRY_DELAY_MS = 300;
    static constexpr long long PROCEED_DELAY_MS = 65;

    // With the file cache of the library's lookup, or the given one (null: icons are never downloaded), and the
    // application's shared assets manager.
    explicit CCIPLobbyViewGenericGamesPageGamesListDataProvider(GamesSource games);
    CCIPLobbyViewGenericGamesPageGamesListDataProvider(GamesSource games,
                                                       ktvpokerlib::IKtvCachedFilesService* pFilesService);
    CCIPLobbyViewGenericGamesPageGamesListDataProvider(GamesView games,
                                                       ktvpokerlib::IKtvCachedFilesService* pFilesService);
    ~CCIPLobbyViewGenericGamesPageGamesListDataProvider() override;

    // 0 without games; 1 while the games fit the first row; else 1 + the normal rows the rest needs.
    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    // Empty without a creator or for a row outside the list. Fills each cell with its game (name, icon, badge, free
    // spins, tag = game index) and hides the cells past the last game.
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(int nPosition,
                                                              const std::shared_ptr<libzarn::IDisplayObject>& spRecycled) override;
    int GetViewTypeCount() override { return 2; }
    int GetItemViewType(int nPosition) override { return nPosition == 0 ? 0 : 1; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int /*nPosition*/) override { return true; }

    // Prefix + "DataProviderConfig" and the row definitions. False for no definitions, no configuration, an assets
    // location under 10 characters (after a "/" is added), a missing required row definition, or fewer than one
    // game per normal row; the first row holds at most as many games as it has cell paths.
    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    // True when the orientation differed.
    virtual bool NotifyOrientationChanged(int32_t nOrientation);

    // "iconCipLobby" + ("Category-" or "Home-") + name, and the assets location + "cip_gameicon_lobby_" +
    // ("category_" or "home_") + name + ".png".
    static TKtvString<char> TextureId(const TKtvString<char>& strName, bool bCategory);
    TKtvString<char> FileLocation(const TKtvString<char>& strName, bool bCategory) const;

    const SOrientationSpecificData& GetOrientationData() const;
    const TKtvString<char>& GetAssetsLocation() const { return m_strAssetsLocation; }

    // Drops the listeners, the pending calls and the file cache's callback (earlier answers are no longer
    // delivered) and forgets the rows. Requests whose images are all gone are deleted; the others, and those handed
    // to a transaction now unheeded, are kept for their images and asked for again by the next SetupImage.
    virtual void ReleaseAssets();
    // Withdraws the image from every waiting list, then sets the icon's texture when the assets manager holds it;
    // otherwise clears it and joins the image to the texture's request, asking the file cache once per texture.
    // False for no name, no image or no file cache.
    virtual bool SetupImage(const TKtvString<char>& strName, bool bCategory,
                            const std::shared_ptr<libzarn::IDisplayObject>& spImage);
    // Any thread: records the file path or the bytes of the request the answer names, then loads what is ready.
    // Unknown answers are ignored; one arriving while there are no rows leaves its request to be asked again.
    virtual void OnCachedFileDataResponse(ktvpokerlib::IKtvCachedFilesService::__SRequestedCachedFileDataResponse__* pResponse);
    // Queues every ready request in one transaction of the provider's own (group "casinolobby", from the local file
    // or from the bytes) and starts its load; tried again after 300 ms while the provider's transaction runs or the
    // assets manager refuses one.
    virtual void LoadImagesIntoAssetsManager();
    // The assets manager's end of a transaction (its id in the event's user data); others' are ignored. Complete:
    // the icons are handed out 65 ms later. Canceled: its requests are queued again 300 ms later.
    virtual void OnAssetsLoadingCompleted(libzarn::IEvent* pEvent);
    virtual void OnAssetsLoadingCanceled(libzarn::IEvent* pEvent);
    // Sets each icon of the ended transaction (none when it did not load) on the images still waiting for it.
    virtual void ProceedLoadedAssets();
    // Removes the first waiting entry of this image (for null: of an image that is gone) from every request.
    virtual void RemoveImageObjFromAllTextureQueues(const libzarn::IDisplayObject* pImage);

    // The provider's running transaction; -1 for none.
    int64_t GetTransactionId() const { return m_spOwner->m_nTransactionId.load(); }

    // Each open request's texture id with the number of images waiting for it.
    std::vector<std::pair<TKtvString<char>, size_t>> GetWaitingImages();
    // True when the file cache answered the request: its local path, or the size of the bytes it handed over.
    bool IsRequestReady(const TKtvString<char>& strTextureId, TKtvString<char>& strFilePath, size_t& nBytes);

private:
    void FillCell(libzarn::IDisplayObject* pCell, const SOrientationSpecificData& data, const SGameData& game,
                  uint64_t nGame);
    void ClearCell(libzarn::IDisplayObject* pCell, const SOrientationSpecificData& data);
    // Clearing also withdraws the image, so a texture asked for earlier never lands on a cleared image.
    void ClearImage(const std::shared_ptr<libzarn::IDisplayObject>& spImage);

    using WaitingImages = std::vector<std::weak_ptr<libzarn::IDisplayObject>>;
    struct SImageRequestInfo {
        TKtvString<char> m_strTextureId;
        uint64_t m_nSerial = 0;
        bool m_bDataReady = false;
        // Nobody will answer it (its callback went, the file cache refused it, its answer came without rows): the
        // next SetupImage that needs it asks again.
        bool m_bOrphaned = false;
        CKtvBlob m_blobContent;
        TKtvString<char> m_strFilePath;
        TKtvString<char> m_strFileLocation;
        WaitingImages m_vecWaitingImages;
    };
    // The icons of an ended transaction on their way to their images; an image set up anew meanwhile is withdrawn
    // from it, under its own lock, so the icon it no longer shows never lands on it.
    struct SDelivery {
        std::mutex m_mutex;
        std::vector<std::pair<std::shared_ptr<libzarn::ITexture>, WaitingImages>> m_vecIcons;
    };
    // What the file cache, the assets manager's listeners and the delayed calls reach. The provider is reached only
    // under m_mutex (the destructor detaches it); the listeners read only the transaction id and schedule.
    struct SOwner {
        std::mutex m_mutex;
        CCIPLobbyViewGenericGamesPageGamesListDataProvider* m_pProvider = nullptr;
        std::atomic<int64_t> m_nTransactionId{-1};
        std::mutex m_mutexCalls;
        std::shared_ptr<libzarn::IAnimateable> m_spRetryCall;
        std::shared_ptr<libzarn::IAnimateable> m_spProceedCall;
    };
    static bool ReadOrientation(const CKtvVariant& patterns, SOrientationSpecificData& data);
    // Schedules a body on the root window's juggler that reaches the provider while it lives (replacing that call).
    static void Schedule(const std::shared_ptr<SOwner>& spOwner, bool bProceed);
    static void OnTransactionEnd(const std::shared_ptr<SOwner>& spOwner, libzarn::IEvent* pEvent, bool bCompleted);
    // Takes the ended transaction's requests and their icons; the images get them in Deliver, with no lock of the
    // provider held (an image's lock is its stage's, which the render thread holds before the provider's).
    std::shared_ptr<SDelivery> TakeLoadedAssets();
    static void Deliver(const std::shared_ptr<SDelivery>& spDelivery);
    void EnsureListeners();
    void RemoveListeners();
    // Asks the file cache for the request's file; one it refuses is orphaned.
    void Request(const TKtvString<char>& strLocation, uint64_t nSerial);
    SImageRequestInfo* FindBySerial(uint64_t nSerial);
    // Under the requests' lock, after they changed.
    void NoteWaiting();

    const std::vector<SGameData>& Games();
    // The assets manager's texture of the icon, remembered weakly (a texture the manager let go is gone here too),
    // by name or, for a cell's images, in the slot of the game and image.
    static constexpr size_t NO_SLOT = static_cast<size_t>(-1);
    std::shared_ptr<libzarn::ITexture> LoadedTexture(const TKtvString<char>& strName, bool bCategory, size_t nSlot);
    bool SetupImageIn(const TKtvString<char>& strName, bool bCategory,
                      const std::shared_ptr<libzarn::IDisplayObject>& spImage, size_t nSlot);

    GamesView m_fnGames;
    // What a GamesSource gave last.
    std::vector<SGameData> m_vecGamesCopy;
    TKtvString<char> m_strAssetsLocation;
    CKtvVariant m_varFirstRowItemLandscape;
    CKtvVariant m_varFirstRowItemPortrait;
    CKtvVariant m_varItemLandscape;
    CKtvVariant m_varItemPortrait;
    int32_t m_nOrientation = 2;
    std::vector<SOrientationSpecificData> m_vecOrientationData{2};
    ktvpokerlib::IKtvCachedFilesService* m_pFilesService = nullptr;
    libzarn::CAssetsManager* m_pAssetsManager = nullptr;
    std::shared_ptr<SOwner> m_spOwner;
    std::shared_ptr<libzarn::CEventListener> m_spCompleteListener;
    std::shared_ptr<libzarn::CEventListener> m_spCanceledListener;
    // The rows the list last counted; 0 after ReleaseAssets. Read by answers on other threads.
    std::atomic<int> m_nRows{0};
    // Guards the requests, the loading list, the deliveries and the callback: answers may come on the file cache's
    // worker thread.
    std::recursive_mutex m_mutexRequests;
    std::shared_ptr<ktvpokerlib::IKtvCachedFilesService::RequestedCachedFileCallback> m_spResponseCallback;
    std::map<TKtvString<char>, std::unique_ptr<SImageRequestInfo>> m_mapRequests;
    // Handed to the running transaction.
    std::vector<std::unique_ptr<SImageRequestInfo>> m_vecLoading;
    std::vector<std::weak_ptr<SDelivery>> m_vecDeliveries;
    // False while the three are empty: no image waits, and withdrawing one takes no lock.
    std::atomic<bool> m_bAnyWaiting{false};
    std::mutex m_mutexTextures;
    std::unordered_map<std::string, std::weak_ptr<libzarn::ITexture>> m_mapTextures;
    struct SIconSlot {
        TKtvString<char> m_strName;
        bool m_bCategory = false;
        std::weak_ptr<libzarn::ITexture> m_wpTexture;
    };
    std::vector<SIconSlot> m_vecIconSlots;
    uint64_t m_nLastSerial = 0;
};
