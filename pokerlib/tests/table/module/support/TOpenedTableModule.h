#pragma once
// A table module of a test's own class opened as the tables manager opens one: registered under a name with its
// factory, created with the open parameters, attached to the root window's message bridge by its instance and
// loaded; closed (and its name unregistered) when the test is done with it.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/tests/support/table/CTableMessageBridge.h"

namespace ktvpokertest {

template <typename TTable>
class TOpenedTableModule {
public:
    using Parameters = ktvpokerlib::IKtvPokerTable::CPokerTableParameters;

    TOpenedTableModule() = default;
    ~TOpenedTableModule()
    {
        Close();
        if (!m_strRegistered.empty())
            Modules()->UnregisterGameModule(m_strRegistered.c_str());
    }
    TOpenedTableModule(const TOpenedTableModule&) = delete;
    TOpenedTableModule& operator=(const TOpenedTableModule&) = delete;

    // The table fnMake makes under the module name, loaded; null when it could not be created or loaded.
    std::shared_ptr<TTable> Open(const std::string& strModule, std::function<std::shared_ptr<TTable>()> fnMake,
                                 Parameters params, CTableMessageBridge& bridge)
    {
        auto wpMade = std::make_shared<std::weak_ptr<TTable>>();
        Modules()->RegisterGameModule(strModule.c_str(), [fnMake = std::move(fnMake), wpMade] {
            std::shared_ptr<TTable> spTable = fnMake();
            *wpMade = spTable;
            return spTable;
        });
        m_strRegistered = strModule;
        params.m_nGameModuleId = Modules()->GenerateNextGameId();
        long long llId = params.m_nGameModuleId;
        const std::string strInstance = params.m_strInstance.c_str();
        if (Modules()->CreateGameModule(llId, strModule.c_str(), &params, nullptr) != 0)
            return nullptr;
        m_llModuleId = llId;
        std::shared_ptr<TTable> spTable = wpMade->lock();
        if (!spTable)
            return nullptr;
        m_wpTable = spTable;
        bridge.Attach(spTable, strInstance);
        return Modules()->LoadGameModule(llId, {}, nullptr) == 0 ? spTable : nullptr;
    }
    // Destroys the module when it still lives and waits (at most 10 s) until nothing else holds the table.
    void Close()
    {
        std::shared_ptr<TTable> spTable = m_wpTable.lock();
        if (m_llModuleId != 0 && spTable)
            Modules()->DestroyGameModule(m_llModuleId, true, true);
        m_llModuleId = 0;
        const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (spTable && spTable.use_count() > 1 && std::chrono::steady_clock::now() < tpEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Whether the table has gone (it closed itself) within the time.
    bool WaitEnded(std::chrono::milliseconds timeout)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        while (!m_wpTable.expired() && std::chrono::steady_clock::now() < tpEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return m_wpTable.expired();
    }

private:
    static libzarn::CGameModulesManager* Modules() { return libzarn::CBoss::GetInstance()->GetGameModulesManager(); }

    std::string m_strRegistered;
    long long m_llModuleId = 0;
    std::weak_ptr<TTable> m_wpTable;
};

} // namespace ktvpokertest
