#pragma once
// The time-scheduled themes as the library reads them: the active theme and the custom properties of a theme. The
// values answered are the stored ones, valid while the service keeps its themes (initialisation to destruction).

#include <cstdint>

#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace ktvpokerlib {

class IKtvAppGlobalThemeService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "5119d369-8878-4a0d-b93f-802279604fc1";

    // Broadcast to every window with the theme id: a theme became active, the active one ended, its textures loaded.
    static constexpr int ZRM_KTVPOKERLIB_APP_THEME_ACTIVATED = 109037;
    static constexpr int ZRM_KTVPOKERLIB_APP_THEME_RESTARTED = 109038;
    static constexpr int ZRM_KTVPOKERLIB_APP_THEME_ASSETS_LOADED = 109039;

    ~IKtvAppGlobalThemeService() override = default;

    // True and the id when started with a theme active.
    virtual bool GetActiveThemeId(TKtvString<char>& strId) = 0;
    // The first theme in id order whose window holds the time (Unix seconds); exclusions do not apply.
    virtual bool GetThemeIdByTime(uint64_t ullTime, TKtvString<char>& strId) = 0;
    // The active theme's property (its server properties first, then the application's): true and a pointer to the
    // stored value.
    virtual bool GetActiveThemeCustomProperty(const TKtvString<char>& strKey, CKtvVariant*& pValue) = 0;
    virtual bool GetThemeCustomProperty(const TKtvString<char>& strThemeId, const TKtvString<char>& strKey,
                                        CKtvVariant*& pValue) = 0;
    virtual bool GetThemeCustomProperty(uint64_t ullTime, const TKtvString<char>& strKey, CKtvVariant*& pValue) = 0;
};

} // namespace ktvpokerlib
