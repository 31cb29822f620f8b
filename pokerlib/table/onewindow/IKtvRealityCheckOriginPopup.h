#pragma once
// The NL reality-check origin popup of the one window's modal stage, shown with the session value it reports,
// from the lobby or from a table.

#include <cstdint>

#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace ktvpokerlib {

class IKtvRealityCheckOriginPopup : public virtual IKtvAppCommonUIView {
public:
    ~IKtvRealityCheckOriginPopup() override = default;
    virtual void ShowView(int64_t nValue, bool bFromLobby) = 0;
};

} // namespace ktvpokerlib
