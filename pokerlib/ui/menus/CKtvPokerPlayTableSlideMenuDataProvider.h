#pragma once
// The items of a table's slide menu: the generic items narrowed by the table's
// kind, buy-in and leaderboard flags, full-screen state, device, window mode,
// tiling and the player's jurisdiction, and the extended click record.

#include "pokerlib/ui/menus/CKtvGenericSlideMenuDataProvider.h"

namespace ktvpokerlib {

// What a click on a table menu item does; absent keys keep the values the
// caller preset.
struct __SPokerPlayTableSlideMenuActionData__ {
    int actionId = 0;
    bool broadcastAction = false;
    TKtvString<char> clickAction;
    TKtvString<char> linkId;
    CKtvVariant actionParam;
    // The item's "actionParams" and "actionDynamicParams", read with the record.
    CKtvVariant actionParams;
    CKtvVariant actionDynamicParams;
};

class CKtvPokerPlayTableSlideMenuDataProvider : public CKtvGenericSlideMenuDataProvider {
public:
    // Filter values the menu sets, and the keys of an item's "filter" map.
    static constexpr const char* VALUE_FULLSCREEN_ON = "fullscreenOn";
    static constexpr const char* VALUE_BUY_IN = "buyIn";
    static constexpr const char* VALUE_LEADERBOARD = "leaderboard";
    static constexpr const char* VALUE_TABLE_TYPE = "tableType";
    static constexpr const char* VALUE_JURISDICTION = "jurisdiction";
    static constexpr const char* KEY_FILTER = "filter";
    static constexpr const char* FILTER_TABLE_TYPE = "tabletype";
    static constexpr const char* FILTER_LEADERBOARD = "leaderboard";
    static constexpr const char* FILTER_BUY_IN = "buyin";
    static constexpr const char* FILTER_FULLSCREEN_ON = "fullscreenOn";
    static constexpr const char* FILTER_DESKTOP = "desktop";
    static constexpr const char* FILTER_ONE_WINDOW_APP = "oneWindowApp";
    static constexpr const char* FILTER_TILING = "tiling";
    static constexpr const char* FILTER_TILING_ACTIVE = "tilingActive";
    static constexpr const char* FILTER_JURISDICTION = "jurisdiction";
    static constexpr const char* KEY_CLICK_ACTION = "clickAction";
    static constexpr const char* KEY_ACTION_PARAM = "actionParam";
    static constexpr const char* KEY_ACTION_PARAMS = "actionParams";
    static constexpr const char* KEY_ACTION_DYNAMIC_PARAMS = "actionDynamicParams";

    bool IsItemVisibleByFilter(const CKtvVariant& item) override;
    // Replaces the filter values with the map and takes the five known values
    // into the table's state; values that are absent keep the state they had.
    void SetFilterValues(const CKtvVariant& values, bool bUpdate) override;
    // False outside the shown list.
    virtual bool GetItemActionExtendedData(int nPosition, __SPokerPlayTableSlideMenuActionData__& data);

private:
    bool PassesTableFilter(const CKtvVariant& filter) const;
    static bool PassesTiling(const CKtvVariant& filter);

    TKtvString<char> m_strTableType;
    TKtvString<char> m_strJurisdiction;
    bool m_bLeaderboard = false;
    bool m_bBuyIn = false;
    bool m_bFullscreenOn = false;
};

} // namespace ktvpokerlib
