#pragma once
// Builds a child view's object tree inside the container's page view: the definition named by the view's prefix
// and the orientation ("Landscape" or "Portrait"), created hidden and added to the host found by its id.

#include <memory>
#include <string>

#include "framework/app/IDevice.h"
#include "shared/text/TKtvString.h"

class CKtvObject;

namespace libzarn {
class IDisplayObject;
class IStage;
} // namespace libzarn

class CLobbySDIChildViewTree {
public:
    // The created root, or null when the definition is not a non-empty map, the stage holds no host of that id or
    // the tree cannot be made. A root id still empty takes the created root's id.
    static std::shared_ptr<libzarn::IDisplayObject> Build(libzarn::IStage* pStage, CKtvObject& definitions,
                                                          const std::string& strPrefix, const std::string& strHostId,
                                                          libzarn::IDevice::eDeviceOrientation eOrientation,
                                                          TKtvString<char>& strRootId);
};
