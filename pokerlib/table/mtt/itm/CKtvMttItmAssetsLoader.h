#pragma once
// The asset loading the two in-the-money animations share: the configured textures, memory files and sounds that the
// shared assets manager lacks are fetched through the file cache, at most once per start request of the animation.

#include <cstdint>
#include <memory>

#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace libzarn {
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;
class IKtvCommonDBUserSettingsTable;

class CKtvMttItmAssetsLoader {
public:
    // What a message meant to the loader.
    enum class eNotice { NOT_OURS, LOADED, CANCELED };
    // The user setting both animations read before they play a sound.
    static constexpr const char* SOUNDS_SETTING = "mttITMBubbleAndCoinRainSounds";
    // The definitions entry both animations read their configuration from.
    static constexpr const char* CONFIGURATION = "defMttItmBubbleAndCoinRainConfiguration";

    explicit CKtvMttItmAssetsLoader(const char* pszOwner);
    ~CKtvMttItmAssetsLoader();
    CKtvMttItmAssetsLoader(const CKtvMttItmAssetsLoader&) = delete;
    CKtvMttItmAssetsLoader& operator=(const CKtvMttItmAssetsLoader&) = delete;

    // True when every configured asset is loaded. False without an assets map, while a load runs, when a load has
    // just been started for the stage, or when this start request already had its load and assets still lack
    // (logged once, naming them).
    bool CheckAndLoad(const CKtvVariant* pAssets, libzarn::IStage* pStage);
    // A new start request may load once more (a request during a load waits for that load).
    void AllowNewAttempt()
    {
        if (!m_upHelper)
            m_bAttempted = false;
    }
    bool IsLoading() const { return m_upHelper != nullptr; }
    // The running helper's transaction with the assets manager (0 while none), whose end notices name it.
    int64_t GetTransactionId() const;
    libzarn::IStage* GetLoadingStage() const { return m_pLoadingStage; }
    // Recognises the running helper's notices (108193 from the loading stage with the helper as payload, 4099/4100
    // without a sender with its transaction id), confirms the transaction and lets the helper go. A canceled load
    // is logged, naming the assets still missing.
    eNotice TakeNotice(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload,
                       const CKtvVariant* pAssets);
    // Lets a running load go without waiting for it.
    void Abort();

    // Whether the user's settings allow the animations' sounds: a missing setting allows them.
    static bool AreSoundsAllowed(IKtvCommonDBUserSettingsTable* pSettings);
    // The ids of the configured assets the shared assets manager lacks, comma separated.
    static TKtvString<char> MissingAssetNames(const CKtvVariant* pAssets);

private:
    void LogMissing(const char* pszWhat, const CKtvVariant* pAssets) const;

    const char* m_pszOwner;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_upHelper;
    libzarn::IStage* m_pLoadingStage = nullptr;
    bool m_bAttempted = false;
};

} // namespace ktvpokerlib
