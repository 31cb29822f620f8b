#pragma once
// The folder chooser of a platform without one: it reports that it is not available and never opens.

#include "client/ui/settings/tabbed/IFolderChooser.h"

class CUnavailableFolderChooser : public IFolderChooser {
public:
    bool IsAvailable() override { return false; }
    bool IsOpen() override { return false; }
    bool Open(const TKtvString<char>&, libzarn::IStage*, Chosen) override { return false; }
    void BringToFront() override {}
    void Close() override {}
};
