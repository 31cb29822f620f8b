#pragma once
// The client's cash-game table window: the library's cash table with the application's own views (absent
// until their features come; the daily-specials leader label needs its label class too).

#include <memory>

#include "pokerlib/table/cash/CCashGameTableLibBase.h"

namespace libzarn {
class IGameModule;
}

class CCashGameTable : public ktvpokerlib::CCashGameTableLibBase {
public:
    static std::shared_ptr<libzarn::IGameModule> CreateCashGameTableGameModule();

    // True when the view exists; the settings popup and the combined promotions view come with their features.
    bool CreateSettingsPopupInstance() override { return false; }
    virtual bool CreateCombinedPromotionsViewInstance() { return false; }
};
