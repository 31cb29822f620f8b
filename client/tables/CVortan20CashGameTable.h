#pragma once
// The client's levelled cash-game table window: the library's levelled cash table with the application's own
// views (the settings popup and the promotions window).

#include <memory>

#include "pokerlib/table/variants/CVortan20CashGameTableLibBase.h"

namespace libzarn {
class IGameModule;
}

class CVortan20CashGameTable : public ktvpokerlib::CVortan20CashGameTableLibBase {
public:
    static std::shared_ptr<libzarn::IGameModule> CreateVortan20CashGameTableGameModule();

    // The settings popup on the modal stage (layout 0, this table's type); false when it cannot be made.
    bool CreateSettingsPopupInstance() override;
    // The application's promotions window on the table; true when it was made now.
    bool CreateCombinedPromotionsViewInstance() override;
};
