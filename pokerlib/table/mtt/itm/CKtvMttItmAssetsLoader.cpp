// The in-the-money animations' asset loading: the missing descriptors of the three lists handed to one loading
// helper over the file cache, its notices recognised, and a failed or canceled load ending the attempt.

#include "pokerlib/table/mtt/itm/CKtvMttItmAssetsLoader.h"

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

using AssetList = CCachedAssetsLoadingHelper::AssetList;

// Selects the lookup in the shared assets manager, since textures, memory files and sounds are
// each held apart there.
enum class eItmAssetKind { TEXTURE, MEMORY_FILE, SOUND };

struct SItmAssetList {
    const char* pszKey;
    eItmAssetKind eListKind;
};
// The order matters: CheckAndLoad collects the missing entries by this index and passes 0 as
// textures, 1 as memory files and 2 as sounds. A reordered or added list needs the same change
// there.
constexpr SItmAssetList kItmAssetLists[] = {
    {"textures", eItmAssetKind::TEXTURE}, {"memoryFiles", eItmAssetKind::MEMORY_FILE}, {"sounds", eItmAssetKind::SOUND}};

bool IsItmAssetLoaded(libzarn::CAssetsManager* pAssets, eItmAssetKind eListKind, const TKtvString<char>& strId)
{
    // Without a manager each asset counts as not loaded, so a load is asked for rather than a
    // start without assets.
    if (!pAssets)
        return false;
    switch (eListKind) {
    case eItmAssetKind::TEXTURE:
        return static_cast<bool>(pAssets->GetTexture(strId));
    case eItmAssetKind::MEMORY_FILE:
        return static_cast<bool>(pAssets->GetMemoryFile(strId));
    case eItmAssetKind::SOUND:
        return static_cast<bool>(pAssets->GetSound(strId));
    }
    return false;
}

// The descriptors of the list whose "id" the shared assets manager does not hold.
AssetList MissingItmAssetsOf(const CKtvVariant* pAssets, const SItmAssetList& list)
{
    AssetList vecOut;
    const CKtvVariant* pList = pAssets ? dbread::Find(*pAssets, list.pszKey) : nullptr;
    if (!dbread::IsVector(pList))
        return vecOut;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CAssetsManager* pManager = pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
    for (const auto& spEntry : pList->AsVector()) {
        if (!spEntry || !dbread::IsMap(spEntry.get()))
            continue;
        const TKtvString<char> strId = dbread::String(dbread::Find(*spEntry, "id"));
        // An entry without an id cannot be looked up, so it is left out and does not hold back the
        // animation.
        if (strId.empty() || IsItmAssetLoaded(pManager, list.eListKind, strId))
            continue;
        // The helper receives its own variants, not the entries of the owner's configuration.
        auto spCopy = std::make_shared<CKtvVariant>();
        spCopy->CopyFrom(*spEntry);
        vecOut.push_back(std::move(spCopy));
    }
    return vecOut;
}

} // namespace

// Only the pointer is kept, so the owner's name has to outlive the loader, as a string literal
// does.
CKtvMttItmAssetsLoader::CKtvMttItmAssetsLoader(const char* pszOwner) : m_pszOwner(pszOwner) {}

// Defined here because the header only declares the helper, and the unique_ptr needs the complete
// type to delete it.
CKtvMttItmAssetsLoader::~CKtvMttItmAssetsLoader() = default;

// Meant to be called again after a load. The first call finds assets missing, starts the helper
// and returns false; after TakeNotice reports LOADED, the second call returns true if all are
// there, or logs what is still missing and returns false.
bool CKtvMttItmAssetsLoader::CheckAndLoad(const CKtvVariant* pAssets, libzarn::IStage* pStage)
{
    if (!dbread::IsMap(pAssets) || m_upHelper)
        return false;
    AssetList aMissing[3];
    bool bMissing = false;
    for (size_t i = 0; i < 3; ++i) {
        aMissing[i] = MissingItmAssetsOf(pAssets, kItmAssetLists[i]);
        bMissing = bMissing || !aMissing[i].empty();
    }
    // Nothing missing needs neither a stage nor a load, so this test comes before both.
    if (!bMissing)
        return true;
    if (m_bAttempted || !pStage) {
        // One load per start request: what the last one did not bring is not asked for again.
        if (m_bAttempted)
            LogMissing("not available", pAssets);
        // Cleared after the report, so the next start request begins with a fresh attempt.
        m_bAttempted = false;
        return false;
    }
    m_bAttempted = true;
    m_upHelper = std::make_unique<CCachedAssetsLoadingHelper>();
    m_pLoadingStage = pStage;
    // The done notice is accepted only from this stage or an object on it, so the owner set here
    // and m_pLoadingStage have to be the same.
    m_upHelper->SetMessageOwnerObject(pStage);
    m_upHelper->SetTexturesList(std::move(aMissing[0]));
    m_upHelper->SetMemoryFilesList(std::move(aMissing[1]));
    m_upHelper->SetSoundsList(std::move(aMissing[2]));
    m_upHelper->StartEnqueueAssetsByCachedFileService();
    return false;
}

// Tests a message against the running helper. Anything that does not match leaves the loader
// unchanged; a match ends the load and frees the helper.
CKtvMttItmAssetsLoader::eNotice CKtvMttItmAssetsLoader::TakeNotice(libzarn::IDisplayObject* pSender, int nId,
                                                                   const CKtvVariant& payload,
                                                                   const CKtvVariant* pAssets)
{
    if (!m_upHelper)
        return eNotice::NOT_OURS;
    if (nId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE) {
        // The payload has to be the address of this very helper, which keeps out the notices of
        // other helpers on the same stage.
        const bool bOwn = payload.GetType() == CKtvVariant::Type::VOID_P &&
                          payload.AsVoidP() == static_cast<void*>(m_upHelper.get());
        if (!pSender || !bOwn || (pSender != m_pLoadingStage && pSender->GetStage() != m_pLoadingStage))
            return eNotice::NOT_OURS;
    } else if (nId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nId == libzarn::ZRM_ASSETS_LOAD_CANCELED) {
        const int64_t llTransaction = m_upHelper->GetTransactionId();
        // An id of 0 or less means no transaction yet, so a notice carrying 0 is not mistaken for
        // ours.
        if (pSender || llTransaction <= 0 || !dbread::IsNumber(&payload) || dbread::Int64(&payload) != llTransaction)
            return eNotice::NOT_OURS;
        // Must come before Abort, which destroys the helper that holds the transaction.
        m_upHelper->ConfirmLoadingTransactionCompletion();
    } else {
        return eNotice::NOT_OURS;
    }
    Abort();
    if (nId == libzarn::ZRM_ASSETS_LOAD_CANCELED) {
        LogMissing("load canceled", pAssets);
        m_bAttempted = false;
        return eNotice::CANCELED;
    }
    // LOADED says that the load ended, not that each asset arrived, so the caller has to check
    // again. m_bAttempted stays set, which keeps that check from starting a second load.
    return eNotice::LOADED;
}

int64_t CKtvMttItmAssetsLoader::GetTransactionId() const
{
    return m_upHelper ? m_upHelper->GetTransactionId() : 0;
}

// Leaves m_bAttempted as it is: a new load needs AllowNewAttempt or a check that has reported the
// missing assets.
void CKtvMttItmAssetsLoader::Abort()
{
    m_upHelper.reset();
    m_pLoadingStage = nullptr;
}

// Only a stored boolean false forbids the sounds; a missing table, a missing value or one of
// another type allows them.
bool CKtvMttItmAssetsLoader::AreSoundsAllowed(IKtvCommonDBUserSettingsTable* pSettings)
{
    CKtvVariant value;
    if (!pSettings || !pSettings->GetValue(SOUNDS_SETTING, value))
        return true;
    return value.GetType() != CKtvVariant::Type::BOOL || value.AsBool();
}

// Looks the assets up afresh, so the names reflect the moment of the call. Two missing ids "a" and
// "b" give "a, b", and the result is empty when nothing is missing.
TKtvString<char> CKtvMttItmAssetsLoader::MissingAssetNames(const CKtvVariant* pAssets)
{
    TKtvString<char> strNames;
    for (const SItmAssetList& list : kItmAssetLists)
        for (const auto& spEntry : MissingItmAssetsOf(pAssets, list)) {
            if (!strNames.empty())
                strNames += ", ";
            strNames += dbread::String(dbread::Find(*spEntry, "id"));
        }
    return strNames;
}

void CKtvMttItmAssetsLoader::LogMissing(const char* pszWhat, const CKtvVariant* pAssets) const
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss)
        return;
    // For an owner "X" and a missing asset "a" the line reads "[X] assets not available: a".
    TKtvString<char> strLine = "[";
    strLine += m_pszOwner;
    strLine += "] assets ";
    strLine += pszWhat;
    strLine += ": ";
    strLine += MissingAssetNames(pAssets);
    pBoss->WriteToExternalLog(strLine.c_str());
}

} // namespace ktvpokerlib
