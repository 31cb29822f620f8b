// The hand-over of a modal box's result function through a message payload: the payload holds a shared pointer
// whose owner is the function's holder, registered while it lives so a value is recognised without a cast.

#include "pokerlib/game/CKtvModalResultHandoff.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace ktvpokerlib {

namespace {

struct SHolder {
    CKtvVariant varTag; // what the payload points at; its address names the holder
    std::unique_ptr<CKtvModalResultHandoff::ModalResultFunction> upFunction;
};

struct SRegistry {
    std::mutex mutex;
    std::unordered_map<const CKtvVariant*, SHolder*> mapHolders;
};

SRegistry& Registry()
{
    // Never destroyed: a payload may outlive the static objects at the process's end.
    static SRegistry* pRegistry = new SRegistry;
    return *pRegistry;
}

} // namespace

CKtvVariant CKtvModalResultHandoff::Wrap(ModalResultFunction fnResult)
{
    if (!fnResult)
        return CKtvVariant();
    auto* pHolder = new SHolder;
    pHolder->upFunction = std::make_unique<ModalResultFunction>(std::move(fnResult));
    {
        SRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.mapHolders.emplace(&pHolder->varTag, pHolder);
    }
    std::shared_ptr<SHolder> spHolder(pHolder, [](SHolder* p) {
        {
            SRegistry& registry = Registry();
            std::lock_guard<std::mutex> lock(registry.mutex);
            registry.mapHolders.erase(&p->varTag);
        }
        delete p;
    });
    return CKtvVariant(std::shared_ptr<CKtvVariant>(spHolder, &spHolder->varTag));
}

CKtvModalResultHandoff::ModalResultFunction* CKtvModalResultHandoff::Take(const CKtvVariant& value)
{
    if (value.GetType() != CKtvVariant::Type::VARIANT_PTR || !value.AsVariantPtr())
        return nullptr;
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const auto it = registry.mapHolders.find(value.AsVariantPtr().get());
    return it == registry.mapHolders.end() ? nullptr : it->second->upFunction.release();
}

size_t CKtvModalResultHandoff::Pending()
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    size_t nPending = 0;
    for (const auto& entry : registry.mapHolders)
        nPending += entry.second->upFunction ? 1 : 0;
    return nPending;
}

} // namespace ktvpokerlib
