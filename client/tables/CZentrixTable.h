#pragma once
// The client's multiplier sit-and-go table window: the library's multiplier table with the application's own
// views (the settings popup and the promotions window); the start of the draw is remembered as the last played game.

#include <memory>

#include "pokerlib/table/variants/CZentrixTableLibBase.h"

namespace libzarn {
class IGameModule;
}

class CZentrixTable : public ktvpokerlib::CZentrixTableLibBase {
public:
    static std::shared_ptr<libzarn::IGameModule> CreateZentrixTableGameModule();

    // The settings popup on the modal stage (layout 0, this table's type); false when it cannot be made.
    bool CreateSettingsPopupInstance() override;
    // The application's promotions window on the table; true when it was made now.
    bool CreateCombinedPromotionsViewInstance() override;

    // Stores "lastPlayedZentrix" with the table's sit-and-go id.
    void OnStartingLottery() override;
};
