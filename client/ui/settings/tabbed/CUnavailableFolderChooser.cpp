#include "client/ui/settings/tabbed/CUnavailableFolderChooser.h"

// This client's platform has no native folder chooser the page could open as a sheet.
std::shared_ptr<IFolderChooser> IFolderChooser::CreateForPlatform()
{
    return std::make_shared<CUnavailableFolderChooser>();
}
