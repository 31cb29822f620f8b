#pragma once
// The process-wide owner of the framework's managers, created on first use; a second instance is a programming
// error. So far it holds the shared assets manager, the game modules manager and the display-object creator, which
// the full start-up creates and nothing else sets, and the language localizers by id.

#include <map>

#include "framework/CAssetsManager.h"
#include "framework/CLangLocalizer.h"
#include "shared/TKtvString.h"

namespace libzarn {

class CDisplayObjectsCreator;
class CGameModulesManager;

class CBoss {
public:
    // The boss, created on first use; null when it cannot be allocated.
    static CBoss* GetInstance();

    CBoss();
    virtual ~CBoss();

    CBoss(const CBoss&) = delete;
    CBoss& operator=(const CBoss&) = delete;

    // Null until the managers are created.
    CAssetsManager* GetSharedAssetsManager() const { return m_pAssetsManager; }
    CGameModulesManager* GetGameModulesManager() const { return m_pGameModulesManager; }
    CDisplayObjectsCreator* GetDisplayObjectsCreator() const { return m_pDisplayObjectsCreator; }

    // The id of the localizer that a missing or too short id selects.
    static constexpr const char* DEFAULT_LANGUAGE_LOCALIZER_ID = "libzarnelo_default";
    // The localizer registered under the id, created when there is none; null for an id of fewer than 2 characters.
    CLangLocalizer* CreateLangLocalizer(const TKtvString<char>& id);
    // The localizer registered under the id (a null id or one of fewer than 2 characters: the default), or null.
    CLangLocalizer* GetLangLocalizer(const char* id) const;
    // Deletes the localizer registered under the id; false when there is none.
    bool RemoveLangLocalizer(const TKtvString<char>& id);

private:
    static CBoss* m_spBossSingleton;

    CAssetsManager* m_pAssetsManager = nullptr;
    CGameModulesManager* m_pGameModulesManager = nullptr;
    CDisplayObjectsCreator* m_pDisplayObjectsCreator = nullptr;
    std::map<TKtvString<char>, CLangLocalizer*> m_mapLangLocalizers;
};

} // namespace libzarn
