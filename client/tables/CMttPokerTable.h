#pragma once
// The client's tournament table window: the library's tournament table with the application's own views (the
// advanced break popup, the settings popup and the promotions window).

#include <memory>

#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"

namespace libzarn {
class IGameModule;
}

class CMttPokerTable : public ktvpokerlib::CMttPokerTableLibBase {
public:
    static std::shared_ptr<libzarn::IGameModule> CreateMttPokerTableGameModule();

    // The settings popup on the modal stage (layout 0, this table's type); false when it cannot be made.
    bool CreateSettingsPopupInstance() override;
    // The advanced break popup on the layout stage's "mttTableBreakAdvancedPopup", made once.
    bool CreateBreakAdvancedPopupInstance() override;
    // The application's promotions window on the table; true when it was made now.
    bool CreateCombinedPromotionsViewInstance() override;
};
