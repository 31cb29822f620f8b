#pragma once
// The games of a casino games page as list rows: a first row of its own layout, then rows of a fixed number of
// cells. Reads the configuration, lays out and fills the rows; names the icon textures and files of each game.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <vector>

#include "framework/tools/CKtvListDataProviderBase.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"
#include "shared/files/CKtvBlob.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CImage;
class IDisplayObject;
} // namespace libzarn

class CCIPLobbyViewGenericGamesPageGamesListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    using SGameData = ktvpokerlib::IKtvPokerCIPService::SGameData;
    // The owner's games in display order; called whenever the rows are counted.
    using GamesSource = std::function<std::vector<SGameData>()>;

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

    // With the file cache of the library's lookup, or the given one (null: icons are never downloaded).
    explicit CCIPLobbyViewGenericGamesPageGamesListDataProvider(GamesSource games);
    CCIPLobbyViewGenericGamesPageGamesListDataProvider(GamesSource games,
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

    // Withdraws the image from every waiting list, then sets the icon's texture when the assets manager holds it;
    // otherwise clears it and joins the image to the texture's request, asking the file cache once per texture.
    // False for no name, no image or no file cache.
    virtual bool SetupImage(const TKtvString<char>& strName, bool bCategory,
                            const std::shared_ptr<libzarn::IDisplayObject>& spImage);
    // Any thread: records the file path or the bytes of the request the answer names; unknown answers are ignored.
    virtual void OnCachedFileDataResponse(ktvpokerlib::IKtvCachedFilesService::__SRequestedCachedFileDataResponse__* pResponse);
    // Removes the first waiting entry of this image (for null: of an image that is gone) from every request.
    virtual void RemoveImageObjFromAllTextureQueues(const libzarn::IDisplayObject* pImage);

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

    struct SImageRequestInfo {
        TKtvString<char> m_strTextureId;
        uint64_t m_nSerial = 0;
        bool m_bDataReady = false;
        CKtvBlob m_blobContent;
        TKtvString<char> m_strFilePath;
        std::vector<std::weak_ptr<libzarn::IDisplayObject>> m_vecWaitingImages;
    };
    static bool ReadOrientation(const CKtvVariant& patterns, SOrientationSpecificData& data);

    GamesSource m_fnGames;
    TKtvString<char> m_strAssetsLocation;
    CKtvVariant m_varFirstRowItemLandscape;
    CKtvVariant m_varFirstRowItemPortrait;
    CKtvVariant m_varItemLandscape;
    CKtvVariant m_varItemPortrait;
    int32_t m_nOrientation = 2;
    std::vector<SOrientationSpecificData> m_vecOrientationData{2};
    ktvpokerlib::IKtvCachedFilesService* m_pFilesService = nullptr;
    // What the file cache's callback reaches; the destructor detaches it under its lock.
    struct SOwner {
        std::mutex m_mutex;
        CCIPLobbyViewGenericGamesPageGamesListDataProvider* m_pProvider = nullptr;
    };
    std::shared_ptr<SOwner> m_spOwner;
    // Guards the requests and the callback: answers may come on the file cache's worker thread.
    std::recursive_mutex m_mutexRequests;
    std::shared_ptr<ktvpokerlib::IKtvCachedFilesService::RequestedCachedFileCallback> m_spResponseCallback;
    std::map<TKtvString<char>, std::unique_ptr<SImageRequestInfo>> m_mapRequests;
    uint64_t m_nLastSerial = 0;
};
