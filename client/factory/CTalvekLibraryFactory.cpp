/*
 * Keeps two process-wide tables, display-object factories by type index and GPU program
 * registrations in order of addition, and hands them to the framework on request.
 * SetDisplayObjectFactory and AddGPUProgramRegistration fill the tables; RegisterDisplayObjects
 * and RegisterGPUPrograms copy them under the mutex and work on the copy. Whatever is added after
 * such a call therefore waits for the next one. The module limit is independent of the tables and
 * comes from the one-window mode manager.
 */
#include "client/factory/CTalvekLibraryFactory.h"

#include <cstring>
#include <mutex>

#include "client/tables/CTalvekAppOneWindowModeManager.h"
#include "client/tables/CTalvekOneWindowModeSlot.h"
#include "framework/app/CBoss.h"

namespace {

// factories runs parallel to GetDisplayObjectTypeNames(): entry i belongs to name i. It is empty
// until the first factory is set, and a type without a factory holds an empty function.
struct STables {
    std::mutex mutex;
    std::vector<libzarn::CDisplayObjectsCreator::DisplayObjectFactory> factories;
    std::vector<std::function<void()>> gpuPrograms;
};

STables& Tables()
{
    static STables s_tables;
    return s_tables;
}

} // namespace

bool CTalvekLibraryFactory::InitializeFactory()
{
    return true;
}

const std::vector<const char*>& CTalvekLibraryFactory::GetDisplayObjectTypeNames()
{
    static const std::vector<const char*> s_names = {
        "slider", "digitaldigit", "checkbox2", "checkbox2frame", "stepsbetslider2", "ktvpokeravatar",
        "playerturntimer", "chipstackrenderer", "ktvpokerplayingcard3d", "toggle", "promoviewtabctrl",
        "progresspageindicator", "circleprogressbar", "circlefreeshapegradientprogressbar", "repeatedobjectlayout",
        "spineanimation", "mediangraph", "webview", "webloginui", "operatorwebviewctrl", "gameLabAccordion"};
    return s_names;
}

bool CTalvekLibraryFactory::SetDisplayObjectFactory(const char* pszTypeName,
                                                    libzarn::CDisplayObjectsCreator::DisplayObjectFactory factory)
{
    const std::vector<const char*>& names = GetDisplayObjectTypeNames();
    for (size_t i = 0; pszTypeName && i < names.size(); ++i) {
        if (std::strcmp(names[i], pszTypeName) != 0)
            continue;
        STables& tables = Tables();
        std::lock_guard<std::mutex> lock(tables.mutex);
        // The first call grows the table to full length so that index i exists; later calls leave
        // its size alone. Setting a type again replaces its factory.
        tables.factories.resize(names.size());
        tables.factories[i] = std::move(factory);
        return true;
    }
    return false;
}

int CTalvekLibraryFactory::RegisterDisplayObjects()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!pCreator)
        return 0;
    std::vector<libzarn::CDisplayObjectsCreator::DisplayObjectFactory> factories;
    {
        // Register runs on a copy, after the mutex is released, so code reached from it can call
        // back into this class without deadlocking.
        STables& tables = Tables();
        std::lock_guard<std::mutex> lock(tables.mutex);
        factories = tables.factories;
    }
    const std::vector<const char*>& names = GetDisplayObjectTypeNames();
    int nRegistered = 0;
    for (size_t i = 0; i < factories.size() && i < names.size(); ++i) {
        if (factories[i] && pCreator->Register(names[i], factories[i]))
            ++nRegistered;
    }
    return nRegistered;
}

void CTalvekLibraryFactory::AddGPUProgramRegistration(std::function<void()> fnRegister)
{
    if (!fnRegister)
        return;
    STables& tables = Tables();
    std::lock_guard<std::mutex> lock(tables.mutex);
    tables.gpuPrograms.push_back(std::move(fnRegister));
}

int CTalvekLibraryFactory::RegisterGPUPrograms()
{
    std::vector<std::function<void()>> programs;
    {
        STables& tables = Tables();
        std::lock_guard<std::mutex> lock(tables.mutex);
        programs = tables.gpuPrograms;
    }
    // Run outside the lock, so a registration may itself add another. A second call of this method
    // runs the same functions again.
    for (const std::function<void()>& fnRegister : programs)
        fnRegister();
    return static_cast<int>(programs.size());
}

int CTalvekLibraryFactory::GetMaximumOpenedGameModulesCount()
{
    // The shared pointer keeps the manager alive between the test and the call.
    std::shared_ptr<CTalvekAppOneWindowModeManager> spManager = CTalvekOneWindowModeSlot::Get();
    return spManager ? static_cast<int>(spManager->GetMaxAllowedOpenedGamesLimit()) : MULTI_WINDOW_MODULES_LIMIT;
}

void CTalvekLibraryFactory::ResetForTesting()
{
    STables& tables = Tables();
    std::lock_guard<std::mutex> lock(tables.mutex);
    tables.factories.clear();
    tables.gpuPrograms.clear();
}
