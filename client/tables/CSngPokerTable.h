#pragma once
// The client's sit-and-go table window: the library's sit-and-go table with the application's own views (the
// settings popup and the promotions window).

#include <memory>

#include "pokerlib/table/sng/CSngPokerTableLibBase.h"

namespace libzarn {
class IGameModule;
}

class CSngPokerTable : public ktvpokerlib::CSngPokerTableLibBase {
public:
    static std::shared_ptr<libzarn::IGameModule> CreateSngPokerTableGameModule();

    // The settings popup on the modal stage (layout 0, this table's type); false when it cannot be made.
    bool CreateSettingsPopupInstance() override;
    // The application's promotions window on the table; true when it was made now.
    bool CreateCombinedPromotionsViewInstance() override;
};
