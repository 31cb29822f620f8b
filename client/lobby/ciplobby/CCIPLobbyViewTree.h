#pragma once
// Builds the tree of a casino lobby view or page for one orientation from "<prefix>Landscape" or "<prefix>Portrait"
// and adds it, hidden, to the container the stage holds under its id; the first root built names the root id.

#include <memory>

#include "framework/app/IDevice.h"
#include "shared/text/TKtvString.h"

class CKtvObject;

namespace libzarn {
class IDisplayObject;
class IStage;
} // namespace libzarn

class CCIPLobbyViewTree {
public:
    // Null without a non-empty map definition for the orientation, without the container or when the build fails.
    // Under the stage's lock.
    static std::shared_ptr<libzarn::IDisplayObject> Build(libzarn::IStage* pStage, CKtvObject* pDefinitions,
                                                          const TKtvString<char>& strPrefix,
                                                          libzarn::IDevice::eDeviceOrientation eOrientation,
                                                          const TKtvString<char>& strContainerId,
                                                          TKtvString<char>& strRootId);
};
