#pragma once
// CCachedAssetsLoadingHelper: fetches the remote files of its asset lists through the cached files service and loads
// every list into the assets manager in one transaction, posting its notices to the owner object.

#include <cstdint>
#include <memory>
#include <vector>

class CKtvVariant;

namespace libzarn {
class CAssetsManager;
class CEventListener;
class IDisplayObject;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvCachedFilesService;

class CCachedAssetsLoadingHelper {
public:
    // Notices posted to the owner object; the payload is empty.
    static constexpr int ZRM_KTVPOKERLIB_CACHED_RESOURCES_READY = 108193;
    static constexpr int ZRM_KTVPOKERLIB_CACHED_TRANSACTION_COMPLETED = 108207;
    static constexpr int ZRM_KTVPOKERLIB_CACHED_TRANSACTION_CANCELED = 108208;

    using AssetList = std::vector<std::shared_ptr<CKtvVariant>>;

    // Either pointer may be null: remote files then fail to fetch, and nothing can be loaded.
    CCachedAssetsLoadingHelper(libzarn::CAssetsManager* pAssetsManager, IKtvCachedFilesService* pFilesService);
    // Cancels the fetches still running and posts nothing more; a load already handed to the manager goes on.
    ~CCachedAssetsLoadingHelper();
    CCachedAssetsLoadingHelper(const CCachedAssetsLoadingHelper&) = delete;
    CCachedAssetsLoadingHelper& operator=(const CCachedAssetsLoadingHelper&) = delete;

    // The setters are ignored while loading; the lists are copied.
    void SetMessageOwnerObject(libzarn::IDisplayObject* pOwner);
    void SetTexturesList(const AssetList& vecList);
    void SetSoundsList(const AssetList& vecList);
    void SetFontsList(const AssetList& vecList);
    void SetBitmapsList(const AssetList& vecList);
    void SetMemoryFilesList(const AssetList& vecList);

    // False while loading or with fetches outstanding; otherwise starts and answers true. With nothing listed the
    // owner gets "resources ready" at once. Records whose "file" is an http(s) address are fetched and loaded from
    // their cached copy; the others load as listed. When every file is in, the lists go to the manager in one
    // transaction: its completion posts "transaction completed" then "resources ready"; a fetch that fails, a busy
    // manager or a cancelled load posts "transaction cancelled".
    bool StartEnqueueAssetsByCachedFileService();
    bool IsLoading() const;

    struct SState;

private:
    std::shared_ptr<SState> m_spState;
    libzarn::CAssetsManager* m_pAssetsManager = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spCompleteListener;
    std::shared_ptr<libzarn::CEventListener> m_spCanceledListener;
};

} // namespace ktvpokerlib
