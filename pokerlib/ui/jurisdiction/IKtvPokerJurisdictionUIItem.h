#pragma once
// IKtvPokerJurisdictionUIItem: the per-country part of a layout's jurisdiction elements: finds its objects on each
// stage it works on, shows, hides and updates them, and answers the window's messages on the window's thread.

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace ktvpokerlib {

class IKtvPokerJurisdictionUIItem : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    ~IKtvPokerJurisdictionUIItem() override = default;

    // Makes the stage's record of objects current, looking them up unless its key object was found before.
    virtual void AssignDisplayObjects(libzarn::IStage* pStage) = 0;
    // Shows or hides the current record's objects (with their clocks and texts).
    virtual void ShowObjects(bool bShow) = 0;
};

} // namespace ktvpokerlib
