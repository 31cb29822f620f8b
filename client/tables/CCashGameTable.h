#pragma once
// The client's cash-game table window: the library's cash table with the application's own views: the
// daily-specials leader label on the layout stage (shown while today's event has a leader), the settings popup and
// the promotions window.

#include <memory>

#include "pokerlib/table/cash/CCashGameTableLibBase.h"

namespace libzarn {
class IGameModule;
}

class CDailySpecialsCurrentLeaderTableLable;

class CCashGameTable : public ktvpokerlib::CCashGameTableLibBase {
public:
    // The layout's container of the daily-specials leader label.
    static constexpr const char* DAILY_SPECIALS_LABEL_CONTAINER = "dailySpecialsCurrentLeaderTableLabel";

    CCashGameTable();
    ~CCashGameTable() override;

    static std::shared_ptr<libzarn::IGameModule> CreateCashGameTableGameModule();

    // The settings popup on the modal stage (layout 0, this table's type); false when it cannot be made.
    bool CreateSettingsPopupInstance() override;
    // The application's promotions window on the table; true when it was made now.
    bool CreateCombinedPromotionsViewInstance() override;
    // The base's layout objects and the daily-specials leader label, shown at once.
    void CreateLayoutStageUIElements(libzarn::CStage* pStage) override;
    void DestroyUIComponents() override;

    // Null until made (no daily-specials promotion, no container).
    CDailySpecialsCurrentLeaderTableLable* GetDailySpecialsLeaderLabel() const { return m_spLeaderLabel.get(); }

private:
    std::shared_ptr<CDailySpecialsCurrentLeaderTableLable> m_spLeaderLabel;
};
