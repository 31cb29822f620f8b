#pragma once
// The fake table module registered under every table module name of the library and the application, once per
// modules manager; while an object of this class lives, the modules made are its own: it configures each as it is made,
// finds them by instance and destroys those still alive when it goes. One at a time.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "pokerlib/tests/support/CFakeTableModule.h"

namespace ktvpokertest {

class CFakeTableModules {
public:
    using Configure = std::function<void(CFakeTableModule& module)>;

    static constexpr const char* MODULE_NAMES[] = {"ktvpokerplaytable", "ktvpokerrailtable", "replayerTable",
                                                   "zentrixTable",      "cashGamesTable",    "vortan20CashGamesTable",
                                                   "sngPokerTable",     "mttPokerTable"};

    CFakeTableModules()
    {
        Register();
        std::lock_guard<std::mutex> lock(Mutex());
        Current() = this;
    }
    ~CFakeTableModules()
    {
        {
            std::lock_guard<std::mutex> lock(Mutex());
            Current() = nullptr;
        }
        libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager();
        for (const std::weak_ptr<CFakeTableModule>& wpModule : Made()) {
            std::shared_ptr<CFakeTableModule> spModule = wpModule.lock();
            if (spModule && pModules)
                pModules->DestroyGameModule(spModule->GetTableParameters().m_nGameModuleId, true, true);
        }
    }
    CFakeTableModules(const CFakeTableModules&) = delete;
    CFakeTableModules& operator=(const CFakeTableModules&) = delete;

    // Applied to every module as it is made, before its Initialize.
    void SetConfigure(Configure fnConfigure)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fnConfigure = std::move(fnConfigure);
    }
    // Every module made while this object lived, alive or not, in order.
    std::vector<std::weak_ptr<CFakeTableModule>> Made() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecMade;
    }
    size_t MadeCount() const { return Made().size(); }
    // The newest live module made with the instance, or null. Walked in place from the newest: a long run that
    // made thousands of modules finds the one it just made without copying the whole list.
    std::shared_ptr<CFakeTableModule> Find(const TKtvString<char>& strInstance) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_vecMade.rbegin(); it != m_vecMade.rend(); ++it) {
            std::shared_ptr<CFakeTableModule> spModule = it->lock();
            if (spModule && spModule->GetTableInstance() == strInstance)
                return spModule;
        }
        return nullptr;
    }

private:
    static std::mutex& Mutex()
    {
        static std::mutex s_mutex;
        return s_mutex;
    }
    static CFakeTableModules*& Current()
    {
        static CFakeTableModules* s_pCurrent = nullptr;
        return s_pCurrent;
    }
    // A name registered before (by an earlier object on the same modules manager) keeps its factory, which
    // reaches the current object in the same way.
    static void Register()
    {
        libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager();
        for (const char* pszName : MODULE_NAMES) {
            const TKtvString<char> strName(pszName);
            if (pModules && !pModules->IsGameModuleRegistered(strName))
                pModules->RegisterGameModule(
                    strName, [strName]() -> std::shared_ptr<libzarn::IGameModule> { return Make(strName); });
        }
    }
    static std::shared_ptr<libzarn::IGameModule> Make(const TKtvString<char>& strName)
    {
        auto spModule = std::make_shared<CFakeTableModule>(strName);
        std::lock_guard<std::mutex> lock(Mutex());
        if (CFakeTableModules* pCurrent = Current()) {
            std::lock_guard<std::mutex> lockOwn(pCurrent->m_mutex);
            if (pCurrent->m_fnConfigure)
                pCurrent->m_fnConfigure(*spModule);
            pCurrent->m_vecMade.push_back(spModule);
        }
        return spModule;
    }

    mutable std::mutex m_mutex;
    Configure m_fnConfigure;
    std::vector<std::weak_ptr<CFakeTableModule>> m_vecMade;
};

} // namespace ktvpokertest
