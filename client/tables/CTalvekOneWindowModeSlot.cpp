#include "client/tables/CTalvekOneWindowModeSlot.h"

#include <atomic>
#include <mutex>

#include "client/tables/CTalvekAppOneWindowModeManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"

namespace {

struct SSlot {
    std::mutex mutex;
    std::shared_ptr<CTalvekAppOneWindowModeManager> spManager;
    // Whether spManager is set, written with it under the mutex: a message in multi-window mode takes no lock.
    std::atomic<bool> bHasManager{false};
    CTalvekOneWindowModeSlot::ManagerFactory factory;
};

SSlot& Slot()
{
    static SSlot s_slot;
    return s_slot;
}

} // namespace

bool CTalvekOneWindowModeSlot::Create()
{
    SSlot& slot = Slot();
    ManagerFactory factory;
    {
        std::lock_guard<std::mutex> lock(slot.mutex);
        if (slot.spManager)
            return true;
        factory = slot.factory;
    }
    std::shared_ptr<CTalvekAppOneWindowModeManager> spManager =
        factory ? factory() : std::make_shared<CTalvekAppOneWindowModeManager>();
    // Initialised outside the lock: it builds stages and views.
    if (!spManager || !spManager->Initialize(false))
        return false;
    {
        std::lock_guard<std::mutex> lock(slot.mutex);
        if (!slot.spManager)
            slot.spManager = std::move(spManager);
        slot.bHasManager.store(true, std::memory_order_release);
    }
    // The library reaches the manager through its factory, which asks this slot on every use.
    CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery(
        []() -> std::shared_ptr<ktvpokerlib::IKtvPokerAppOneWindowModeManager> { return Get(); });
    return true;
}

std::shared_ptr<CTalvekAppOneWindowModeManager> CTalvekOneWindowModeSlot::Get()
{
    SSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    return slot.spManager;
}

void CTalvekOneWindowModeSlot::Release()
{
    std::shared_ptr<CTalvekAppOneWindowModeManager> spManager;
    {
        SSlot& slot = Slot();
        std::lock_guard<std::mutex> lock(slot.mutex);
        spManager = std::move(slot.spManager);
        slot.bHasManager.store(false, std::memory_order_release);
    }
    // Dropped outside the lock: the destructor removes stages and may wait for their render.
}

int CTalvekOneWindowModeSlot::OnWindowMessageCallback(libzarn::IDisplayObject* pSender, int nId,
                                                      const CKtvVariant& data)
{
    if (!Slot().bHasManager.load(std::memory_order_acquire))
        return -1;
    std::shared_ptr<CTalvekAppOneWindowModeManager> spManager = Get();
    return spManager ? spManager->OnWindowMessageCallback(pSender, nId, data) : -1;
}

void CTalvekOneWindowModeSlot::SetManagerFactory(ManagerFactory factory)
{
    SSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.factory = std::move(factory);
}
