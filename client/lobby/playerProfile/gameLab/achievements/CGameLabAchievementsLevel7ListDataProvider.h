#pragma once
// The rows of the level 7 records list: one per configured game type, with its label, the record value and the
// day it was set, taken from the page's record source; rows built from the orientation's row definition.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class CGameLabAchievementsLevel7Page;

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
}

class CGameLabAchievementsLevel7ListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    static constexpr const char* DATE_FORMAT = "%d.%m.%Y";

    struct __SOrientationSpecificData__ {
        CKtvVariant rowDefinition;
        std::vector<size_t> vecValuePath;
        std::vector<size_t> vecLabelPath;
        std::vector<size_t> vecDatePath;
    };
    struct SRecord {
        // Where the record stands in the record source; -1 when its configuration names no index.
        int64_t nDataIndex = -1;
        TKtvString<char> strLabelKey;
        TKtvString<char> strValue;
        TKtvString<char> strDate;
    };

    explicit CGameLabAchievementsLevel7ListDataProvider(CGameLabAchievementsLevel7Page* pPage);
    ~CGameLabAchievementsLevel7ListDataProvider() override;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(int nPosition,
                                                              const std::shared_ptr<libzarn::IDisplayObject>& spRecycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    // Whether the orientation changed; rows made afterwards use its definition and paths.
    virtual bool NotifyOrientationChanged(int nOrientation);
    // The row definition name + "Landscape" (and + "Portrait" off the desktop); false when one is missing.
    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strRowName);
    // The records from "gameTypesOrderData" and the row's text paths from the patterns (portrait, landscape).
    virtual void ReadAdditionalSetupData(const CKtvVariant& configuration, const std::array<CKtvVariant, 2>& patterns);
    // The row texts from the page's record source.
    virtual void UpdatePageData();

    std::vector<SRecord> GetRecords() const;
    int GetOrientation() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nOrientation;
    }

private:
    static void ReadPaths(const CKtvVariant& patterns, __SOrientationSpecificData__& data);

    CGameLabAchievementsLevel7Page* m_pPage;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    std::array<__SOrientationSpecificData__, 2> m_orientationData;
    __SOrientationSpecificData__* m_pCurrentData = nullptr;
    int m_nOrientation = 2;
    // The list view reads the records and the current orientation's data while it builds rows.
    mutable std::mutex m_mutex;
    std::vector<SRecord> m_vecRecords;
};
