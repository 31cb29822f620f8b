/*
 * A test fills the answer with Script, lets the code under test call GetBannersList, then reads
 * the logged requests back from the public vectors. Provider lookups answer null, and the
 * service's start and stop calls succeed without effect.
 */
#pragma once
// A promotion banners service answering the records a test scripts, and recording the category and the
// uncategorised flag of every request.

#include <utility>
#include <vector>

#include "pokerlib/services/promotions/IKtvPokerPromoBannersService.h"

namespace ktvpokertest {

class CFakeBannersService : public ktvpokerlib::IKtvPokerPromoBannersService {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    ktvpokerlib::IKtvPokerPromoBannersProvider* GetPromoBannersProvider(const TKtvString<char>&) override
    {
        return nullptr;
    }
    ktvpokerlib::IKtvPokerPromoBannersProvider* CreateProvider(const TKtvString<char>&, const CKtvVariant&) override
    {
        return nullptr;
    }
    bool GetBannersList(const TKtvString<char>& strCategory, bool bIncludeUncategorised,
                        std::vector<ktvpokerlib::SKtvPokerPromoBannerRecord>& vecOut) override
    {
        // One entry goes into both logs on each call, so index i in the two vectors describes the
        // same request. Nothing here clears them.
        vecCategories.push_back(strCategory);
        vecIncludeFlags.push_back(bIncludeUncategorised);
        // The scripted records replace whatever the caller's vector held, whichever category was
        // asked for.
        vecOut = vecRecords;
        return !vecOut.empty();
    }
    void Script(const std::vector<std::pair<int, const char*>>& records)
    {
        // Clearing first makes a second call replace the script; an empty list makes
        // GetBannersList return false.
        vecRecords.clear();
        for (const auto& [nType, pszId] : records) {
            ktvpokerlib::SKtvPokerPromoBannerRecord record;
            record.nProviderType = nType;
            record.strId = pszId;
            record.varData.AddToMap("bannerId", pszId);
            vecRecords.push_back(record);
        }
    }

    std::vector<ktvpokerlib::SKtvPokerPromoBannerRecord> vecRecords;
    std::vector<TKtvString<char>> vecCategories;
    std::vector<bool> vecIncludeFlags;
};

} // namespace ktvpokertest
