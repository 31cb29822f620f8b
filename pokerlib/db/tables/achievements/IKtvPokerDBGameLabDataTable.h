#pragma once
// The Game Lab's pages by (section, sub-category, level) and the player's Game Lab loyalty level, with requests
// throttled to one per page and update interval and a deferred request for what the throttle owes. Any thread;
// announces 108732 (loyalty level changed, the level as payload) and 108733 (page data updated).

#include <cstdint>
#include <memory>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBGameLabDataTable {
public:
    static constexpr const char* IID = "db477d59-8cb9-44f8-b5ee-11239d678eef";
    static constexpr int ZRM_KTVPOKERLIB_GAME_LAB_LOYALTY_LEVEL_CHANGED = 108732;
    static constexpr int ZRM_KTVPOKERLIB_GAME_LAB_PAGE_DATA_UPDATED = 108733;

    virtual ~IKtvPokerDBGameLabDataTable() = default;

    virtual int GetLoyaltyLevel() = 0;
    // The page's stored data, or a new empty variant; never null. Stored data is replaced, never changed.
    virtual std::shared_ptr<CKtvVariant> GetPageSpecificData(int nSection, int nSubCategory, int nLevel) = 0;
    // Asks for the page ((0, 0, 0): the available data), subject to the level gate and the throttle.
    virtual void RequestPageSpecificDataUpdate(int nSection, int nSubCategory, int nLevel) = 0;
    virtual void Reset() = 0;
    // "labgetdata" / "labgetavailabledata" answers.
    virtual void Update(const CKtvVariant& payload, const char* pszServerId) = 0;
    // The section and sub-category of a category name; true when the section is above 0.
    virtual bool DecodeServerCategory(const TKtvString<char>& strName, int& nSection, int& nSubCategory) = 0;
    // The category name of a section and sub-category; true when the out text is not empty.
    virtual bool EncodeServerCategory(int nSection, int nSubCategory, TKtvString<char>& strOut) = 0;
    virtual void ScheduleNextUpdate() = 0;
};

} // namespace ktvpokerlib
