#pragma once
// The priority-errors box of the one window's modal stage: told an error code, it says whether it shows it now.
// A code of 0 is never shown.

#include <cstdint>

#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace ktvpokerlib {

class IKtvPriorityErrorsBox : public virtual IKtvAppCommonUIView {
public:
    ~IKtvPriorityErrorsBox() override = default;
    virtual bool SetCurrentErrorCode(int32_t nCode) = 0;
};

} // namespace ktvpokerlib
