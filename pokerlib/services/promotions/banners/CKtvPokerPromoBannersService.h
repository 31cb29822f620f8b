#pragma once
// The promotion banners service: owns one provider per configured type id, lists the banners of the active ones for
// a category (types of the skip list only when nobody else has one), sorted by priority, then position, then id.

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/services/promotions/IKtvPokerPromoBannersService.h"
#include "pokerlib/services/promotions/banners/IKtvPokerPromoBannersProvider.h"

namespace ktvpokerlib {

class CKtvPokerPromoBannersService : public IKtvPokerPromoBannersService {
public:
    CKtvPokerPromoBannersService() = default;
    ~CKtvPokerPromoBannersService() override;
    CKtvPokerPromoBannersService(const CKtvPokerPromoBannersService&) = delete;
    CKtvPokerPromoBannersService& operator=(const CKtvPokerPromoBannersService&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override;
    bool StopService() override;

    IKtvPokerPromoBannersProvider* GetPromoBannersProvider(const TKtvString<char>& strTypeId) override;
    bool GetBannersList(const TKtvString<char>& strGameTypeCategory, bool bIncludeUncategorised,
                        std::vector<SKtvPokerPromoBannerRecord>& vecOut) override;
    IKtvPokerPromoBannersProvider* CreateProvider(const TKtvString<char>& strTypeId,
                                                  const CKtvVariant& config) override;

    // The list order: priority, then position, then id (so equal keys still come in one order).
    static bool IsListedBefore(const SKtvPokerPromoBannerRecord& a, const SKtvPokerPromoBannerRecord& b);

private:
    bool IsSkippedType(int32_t nType) const;
    void StoreProvider(const TKtvString<char>& strId, std::unique_ptr<IKtvPokerPromoBannersProvider> spProvider);

    bool m_bInitialised = false;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecSkipList;
    std::map<TKtvString<char>, std::unique_ptr<IKtvPokerPromoBannersProvider>> m_mapProviders;
    std::recursive_mutex m_mutex;
};

} // namespace ktvpokerlib
