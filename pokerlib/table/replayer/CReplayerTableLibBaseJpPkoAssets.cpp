// The progressive-knockout assets of a downloaded hand: a load of their own beside the table's (whose loader took
// its lists once), and the layout built when that load reports: nothing to load, its transaction completed or
// canceled.

#include "pokerlib/table/replayer/CReplayerTableLibBase.h"

#include <utility>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"

namespace ktvpokerlib {

// False means that no load was started by this call, and the caller must build the layout itself.
// A load still running also gives false, so its helper is not replaced before it reports.
bool CReplayerTableLibBase::EnqueueJpPkoMttAssets()
{
    if (!IsMttJpPkoTable() || m_upJpPkoAssets)
        return false;
    // A missing key or one that is not a list leaves the output empty. The load is started all the
    // same, and its report still leads to the layout.
    auto add = [this](const char* pszKey, CCachedAssetsLoadingHelper::AssetList& out) {
        CKtvVariant list;
        if (m_objModuleDef.GetParameter(pszKey, list) && list.GetType() == CKtvVariant::Type::VECTOR)
            AddAssetsForEnqueueWithFiltering(list, out);
    };
    CCachedAssetsLoadingHelper::AssetList vecTextures;
    CCachedAssetsLoadingHelper::AssetList vecMemoryFiles;
    add("texturesJPPKO", vecTextures);
    add("sharedMemoryFilesJPPKO", vecMemoryFiles);
    m_upJpPkoAssets = std::make_unique<CCachedAssetsLoadingHelper>(m_pAssetsManager, m_pCachedFilesService);
    m_upJpPkoAssets->SetMessageOwnerObject(m_pMainStage);
    m_upJpPkoAssets->SetTexturesList(std::move(vecTextures));
    m_upJpPkoAssets->SetMemoryFilesList(std::move(vecMemoryFiles));
    m_upJpPkoAssets->StartEnqueueAssetsByCachedFileService();
    return true;
}

int CReplayerTableLibBase::HandleJpPkoAssetsMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                                    const CKtvVariant& payload)
{
    if (!m_upJpPkoAssets)
        return -1;
    // The table has a load of its own, so a notice counts only if it identifies this one: the
    // stage's notice by the helper's address, the broadcasts, which have no sender, by the
    // transaction id.
    bool bReported = false;
    if (pSender && nMessageId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE)
        bReported = IsPreloading() && payload.GetType() == CKtvVariant::Type::VOID_P &&
                    payload.AsVoidP() == m_upJpPkoAssets.get();
    else if (!pSender &&
             (nMessageId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nMessageId == libzarn::ZRM_ASSETS_LOAD_CANCELED))
        bReported = dbread::IsNumber(&payload) && m_upJpPkoAssets->GetTransactionId() == dbread::Int64(&payload);
    if (!bReported)
        return -1;
    // Cleared before the layout is built, so a repeated notice returns -1 and cannot build it
    // again.
    m_upJpPkoAssets.reset();
    BuildReplayLayout();
    return 0;
}

} // namespace ktvpokerlib
