#pragma once
// Small display-object steps the sports predictor page and view share: faces by interface, texts, visibility,
// lookups by identifier and by child index path, and a tree built from a named definition.

#include <memory>

#include "framework/displayobj/IDisplayObject.h"
#include "shared/text/TKtvString.h"

class CKtvObject;
class CKtvVariant;

namespace libzarn {
class IImage;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib::sportspredictor {

libzarn::ITextField* TextOf(libzarn::IDisplayObject* pObject);
libzarn::IImage* ImageOf(libzarn::IDisplayObject* pObject);
// A text field or nothing: objects of other kinds are not kept where a text is expected.
std::shared_ptr<libzarn::IDisplayObject> KeepText(std::shared_ptr<libzarn::IDisplayObject> spObject);
std::shared_ptr<libzarn::IDisplayObject> KeepImage(std::shared_ptr<libzarn::IDisplayObject> spObject);
void SetText(const std::shared_ptr<libzarn::IDisplayObject>& spObject, const TKtvString<char>& strText);
void SetShown(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bShown);
bool IsShown(const std::shared_ptr<libzarn::IDisplayObject>& spObject);
std::shared_ptr<libzarn::IDisplayObject> FindOn(libzarn::IStage* pStage, const TKtvString<char>& strId,
                                                libzarn::IDisplayObject* pUnder = nullptr);
// The child at a "/"-separated index path given as text; nothing for another kind of value.
std::shared_ptr<libzarn::IDisplayObject> ChildAt(libzarn::IDisplayObject* pRoot, const CKtvVariant* pPath);
// The tree of the definition of that name when it is a non-empty map; nothing otherwise.
std::shared_ptr<libzarn::IDisplayObject> BuildFromDefinition(CKtvObject* pDefinitions, const TKtvString<char>& strName);
// "Landscape" for orientation 2, "Portrait" otherwise.
const char* OrientationSuffix(int nOrientation);

} // namespace ktvpokerlib::sportspredictor
