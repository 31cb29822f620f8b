#pragma once
// Popups whose container tag names a layout prefix: the layout of the device orientation (prefix + "Landscape" or
// "Portrait" in the host definitions) takes the container's place in its parent.

#include "shared/text/TKtvString.h"

class CKtvObject;

namespace libzarn {
class IStage;
} // namespace libzarn

namespace ktvpokerlib::compliance {

// False when the container of that id is not on the stage; true otherwise, also when no layout of that name exists
// (the container then stays as it is). Called under the stage lock.
bool ReplaceWithOrientationLayout(libzarn::IStage& stage, const TKtvString<char>& strContainerId,
                                  const TKtvString<char>& strPrefix, CKtvObject* pDefinitions);

} // namespace ktvpokerlib::compliance
