#pragma once
// A native folder chooser the general page opens for the hand-history folders: one at a time, folders only
// (creating one allowed), modal to the page's window; the chosen folder's UTF-8 path is handed to the callback,
// cancelling hands nothing.

#include <functional>
#include <memory>

#include "shared/text/TKtvString.h"

namespace libzarn {
class IStage;
}

class IFolderChooser {
public:
    using Chosen = std::function<void(const TKtvString<char>& strFolder)>;

    virtual ~IFolderChooser() = default;
    // False where the platform offers no chooser.
    virtual bool IsAvailable() = 0;
    virtual bool IsOpen() = 0;
    // Opens on the window showing the stage, starting in the folder; false when it cannot.
    virtual bool Open(const TKtvString<char>& strStartFolder, libzarn::IStage* pStage, Chosen onChosen) = 0;
    virtual void BringToFront() = 0;
    // Ends an open chooser as cancelled.
    virtual void Close() = 0;

    // The chooser of this platform.
    static std::shared_ptr<IFolderChooser> CreateForPlatform();
};
