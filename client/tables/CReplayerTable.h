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

    // True when the popup exists; it comes with its feature.
    bool CreateSettingsPopupInstance() override { return false; }
};
