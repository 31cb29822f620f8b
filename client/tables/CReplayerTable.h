#pragma once
// The client's hand replayer window: the library's replayer table with the application's settings popup (absent
// until its feature comes).

#include <memory>

#include "pokerlib/table/replayer/CReplayerTableLibBase.h"

namespace libzarn {
class IGameModule;
}

class CReplayerTable : public ktvpokerlib::CReplayerTableLibBase {
public:
    static std::shared_ptr<libzarn::IGameModule> CreateReplayerTableGameModule();

    // The settings popup on the modal stage (layout 0, this table's type); false when it cannot be made.
    bool CreateSettingsPopupInstance() override;
};
