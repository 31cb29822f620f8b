#pragma once
// CKtvAppGlobalThemeService: switches the client between server-scheduled themes. At most one theme is active (the
// smallest id whose window holds now and that the user is not excluded from); its textures load into their group.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IAnimateable;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;
class IKtvCachedFilesService;
class IKtvPokerTokenData;

class CKtvAppGlobalThemeService : public IKtvAppGlobalThemeService {
public:
    // Windows of themes end before this (exact in a double, as the configuration's numbers arrive).
    static constexpr uint64_t kMaxThemeTime = 1ull << 53;
    // Longest wait of the timer; a later change is waited for in steps of this.
    static constexpr uint64_t kMaxDelaySeconds = 86400;

    struct __SAppThemeData__ {
        TKtvString<char> strId;
        uint64_t ullStart = 0;
        uint64_t ullEnd = 0;
        std::vector<TKtvString<char>> vecExcludedJurisdictions;
        std::vector<TKtvString<char>> vecExcludedCountries;
        CKtvVariant varCustomProperties;
        CKtvVariant varLocalSettings;
        CKtvVariant* pLocalCustomProperties = nullptr;
    };

    CKtvAppGlobalThemeService();
    ~CKtvAppGlobalThemeService() override;
    CKtvAppGlobalThemeService(const CKtvAppGlobalThemeService&) = delete;
    CKtvAppGlobalThemeService& operator=(const CKtvAppGlobalThemeService&) = delete;

    // The end of the active theme's textures broadcasts 109039: the loader's 108193 from its stage naming the loader
    // (consumed), or the assets manager's 4099/4100 with the loader's transaction id (passed on). Everything else is
    // passed on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // Reads "appGlobalThemes" from the application configuration and the "appGlobalThemeService" block; false when
    // themes are known already or none is valid.
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override;
    // Keeps the active theme's textures loaded for a later start of the same theme.
    bool StopService() override;

    bool GetActiveThemeId(TKtvString<char>& strId) override;
    bool GetThemeIdByTime(uint64_t ullTime, TKtvString<char>& strId) override;
    bool GetActiveThemeCustomProperty(const TKtvString<char>& strKey, CKtvVariant*& pValue) override;
    bool GetThemeCustomProperty(const TKtvString<char>& strThemeId, const TKtvString<char>& strKey,
                                CKtvVariant*& pValue) override;
    bool GetThemeCustomProperty(uint64_t ullTime, const TKtvString<char>& strKey, CKtvVariant*& pValue) override;

    static TKtvString<char> GroupName(const TKtvString<char>& strThemeId) { return "appThemeGroup-" + strThemeId; }

protected:
    // Activates the theme of now, sets the timer for the next change and announces the theme; false when there is
    // neither an active nor a future theme.
    virtual bool ActivateNextTheme();
    virtual void OnThemeRestartDelayCallFunc();
    virtual void LoadAppThemeAssets(const TKtvString<char>& strThemeId, const CKtvVariant& assets);
    virtual void UnloadAppThemeAssets(const TKtvString<char>& strThemeId);
    virtual void OnAssetsLoadedHandler();
    virtual void DestroyAssetsLoaderHelper();

private:
    // The theme of now (empty when none) and the second of the next change (0 when none).
    void FindTheme(uint64_t ullNow, TKtvString<char>& strActive, uint64_t& ullNext) const;
    bool IsCandidate(const __SAppThemeData__& theme, uint64_t ullNow) const;
    void ArmTimer(uint64_t ullNow, uint64_t ullNext);
    bool StopLocked();
    static bool LookUp(const __SAppThemeData__& theme, const TKtvString<char>& strKey, CKtvVariant*& pValue);
    static uint64_t Now();
    // Looked up before the lock is taken: the lookup takes the lock of the services' owner, who holds it while it
    // offers this service its messages.
    void LookUpCachedFilesService();

    // One lock over the ids, the loader and the timer; the themes change only in Initialize and Destroy.
    mutable std::recursive_mutex m_mutex;
    bool m_bStarted = false;
    std::shared_ptr<IKtvPokerTokenData> m_spToken;
    std::shared_ptr<libzarn::IAnimateable> m_spRestartTimer;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_spLoader;
    libzarn::IStage* m_pOwnerStage = nullptr;
    std::map<TKtvString<char>, __SAppThemeData__> m_mapThemes;
    TKtvString<char> m_strActiveId;
    TKtvString<char> m_strRetainedId;
    std::atomic<IKtvCachedFilesService*> m_pCachedFiles{nullptr};
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
