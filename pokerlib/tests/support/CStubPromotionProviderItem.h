/*
 * The item template and the provider give their interfaces' methods fixed answers, so a fake
 * derived from them can be created with only a few overrides. Neither keeps any state, so calls
 * may come in any order and do not affect one another. Getters with an output parameter return
 * false and leave it untouched, which makes the return value the only sign that nothing was
 * supplied.
 */
#pragma once
// A promotion item and a provider for tests that answer "nothing": inactive, priority 1000, no expiry, no ids, no
// progress, no opt-in. Test fakes override only what their test reads.

#include <vector>

#include "pokerlib/services/promotions/IPromotionProvider.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"

namespace ktvpokertest {

// TFace is the item interface or a sub-interface of it.
template <class TFace = ktvpokerlib::IPromotionProviderItem>
class TStubPromotionProviderItem : public TFace {
public:
    // Repeated here because TFace depends on the template parameter: the plain name used below
    // would not be looked up in that base.
    static constexpr int32_t DEFAULT_PROMOTION_PRIORITY = ktvpokerlib::IPromotionProviderItem::DEFAULT_PROMOTION_PRIORITY;

    bool QueryInterface(const char*, void**) override { return false; }
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool IsPromotionProviderItemActive(const ktvpokerlib::SPromotionServiceFilter*) override { return false; }
    // One of the two item answers that are true, with IsPromotionProviderItemActivedDynamically; a
    // fake for the opposite case must override it.
    bool IsJurisdictionMonetary() override { return true; }
    int32_t GetPromotionProviderItemPriority() override { return DEFAULT_PROMOTION_PRIORITY; }
    uint64_t GetPromotionProviderItemExpireDate() override { return 0; }
    // The string keeps what the caller had in it, here and in the three getters below.
    bool GetPromotionProviderItemId(TKtvString<char>&) override { return false; }
    bool GetPromotionProviderItemNativeId(TKtvString<char>&) override { return false; }
    bool GetPromotionProviderItemIconId(TKtvString<char>&) override { return false; }
    bool GetPromotionProviderItemTitle(TKtvString<char>&) override { return false; }
    // No progress is -1, whereas no expiry date is 0, so a test must compare each with its own
    // value.
    int64_t GetPromotionProviderItemProgressData() override { return -1; }
    // Null, so code under test has to check before it dereferences.
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return nullptr; }
    bool IsPromotionProviderItemActivedDynamically() override { return true; }
    // Activation is neither needed nor successful; a fake of an opt-in promotion has to override
    // this and ActivatePromotionByUser together.
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool) override { return false; }
    bool ActivatePromotionByUser(const TKtvString<char>&) override { return false; }
};

using CStubPromotionProviderItem = TStubPromotionProviderItem<>;

// Serves no items through any of its lookups, so a fake that offers some must override each lookup
// its test reaches.
class CStubPromotionProvider : public ktvpokerlib::IPromotionProvider {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializePromotionProvider(const CKtvVariant&) override { return true; }
    void DestroyPromotionProvider() override {}
    bool StartPromotionProvider() override { return true; }
    // Unlike initializing and starting, stopping answers false; override it where the tested code
    // reads the result.
    bool StopPromotionProvider() override { return false; }
    bool GetProviderId(TKtvString<char>&) override { return false; }
    bool GetProviderDefaultIconId(TKtvString<char>&) override { return false; }
    bool HasActivePromotionItem(const ktvpokerlib::SPromotionServiceFilter*) override { return false; }
    // The vector is not cleared: entries the caller already had stay in it.
    bool GetActivePromotionProviderItems(const ktvpokerlib::SPromotionServiceFilter*, bool,
                                         std::vector<ktvpokerlib::IPromotionProviderItem*>&) override
    {
        return false;
    }
    ktvpokerlib::IPromotionProviderItem* GetPromotionProviderItemById(const TKtvString<char>&) override
    {
        return nullptr;
    }
    bool HasActiveUserAttention() override { return false; }
    bool GetProviderItemsList(std::vector<ktvpokerlib::IPromotionProviderItem*>&) override { return false; }
};

} // namespace ktvpokertest
