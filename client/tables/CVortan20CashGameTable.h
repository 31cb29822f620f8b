#pragma once
// The client's levelled cash-game table window: the library's levelled cash table with the application's own
// views (absent until their features come).

#include <memory>

#include "pokerlib/table/variants/CVortan20CashGameTableLibBase.h"

namespace libzarn {
class IGameModule;
}

class CVortan20CashGameTable : public ktvpokerlib::CVortan20CashGameTableLibBase {
public:
    static std::shared_ptr<libzarn::IGameModule> CreateVortan20CashGameTableGameModule();

    // True when the view exists; the settings popup and the combined promotions view come with their features.
    bool CreateSettingsPopupInstance() override { return false; }
    virtual bool CreateCombinedPromotionsViewInstance() { return false; }
};
