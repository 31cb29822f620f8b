#pragma once
// The slide menu of a poker table: its items are filtered by what the table is
// (replay, rail, cash, tournament, sit-and-go, multiplier sit-and-go), the
// player's jurisdiction and the window mode, refiltered while open when full
// screen or the tournament's rebuy state changes; items may switch full screen
// and carry the module's id.

#include "pokerlib/ui/menus/CKtvGenericSlideMenu.h"

namespace ktvpokerlib {

class IKtvPokerTable;

class CKtvPokerPlayTableSlideMenu : public CKtvGenericSlideMenu {
public:
    // The table posts it when its tournament's rebuy or add-on offer changes.
    static constexpr int ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE = 109233;
    static constexpr const char* CLICK_FULLSCREEN_ON = "fullscreenOn";
    static constexpr const char* CLICK_FULLSCREEN_OFF = "fullscreenOff";
    static constexpr const char* DYNAMIC_GAME_MODULE_ID = "gameModuleId";

    // The table is not owned; it outlives its menu.
    explicit CKtvPokerPlayTableSlideMenu(IKtvPokerTable* pTable);

    // False without a table.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    // Refilters an open menu on full-screen and rebuy changes; those always pass
    // on.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

protected:
    std::shared_ptr<CKtvGenericSlideMenuDataProvider> CreateDataProvider() override;
    void SetupFilters() override;
    void OnListViewItemClicked(int nPosition) override;

private:
    CKtvVariant BuildFilterValues() const;
    void AddTableKind(CKtvVariant& values) const;
    CKtvVariant BuildPayload(const CKtvVariant& params, const CKtvVariant& dynamicParams) const;
    void RunClickAction(const TKtvString<char>& strClickAction) const;

    IKtvPokerTable* m_pTable;
};

} // namespace ktvpokerlib
