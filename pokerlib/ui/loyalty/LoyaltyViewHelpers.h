#pragma once
// Small steps the loyalty and promotion views share: localized texts with numbered tags, text of a bound text
// field, visibility of an optional object and a child found by id or by a "childrenPatterns" index path.

#include <initializer_list>
#include <memory>
#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class IStage;
}

namespace ktvpokerlib::loyaltyview {

// The default localizer's text of the label (the label itself when unknown), tags "{0}".. filled in order.
TKtvString<char> Localized(const char* pszLabel, std::initializer_list<std::string> args = {});
// Sets the text when the object is a text field; false otherwise.
bool SetText(libzarn::IDisplayObject* pObject, const TKtvString<char>& strText);
inline void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}
bool IsTextField(const std::shared_ptr<libzarn::IDisplayObject>& spObject);
// The object of the id on the stage; with pAncestor only an object inside it.
std::shared_ptr<libzarn::IDisplayObject> ById(libzarn::IStage* pStage, const std::string& strId,
                                              libzarn::IDisplayObject* pAncestor);
// The object at the index path under the container's tag "childrenPatterns" key; empty without it.
std::shared_ptr<libzarn::IDisplayObject> ByPattern(libzarn::IDisplayObject* pContainer, const char* pszKey);
// Sets the relative left margin (a fraction of the parent) and asks for a layout.
void SetRelativeLeftMargin(libzarn::IDisplayObject* pObject, float fFraction);
// Sets the width as a fraction of the parent and asks for a layout.
void SetWidthRatio(libzarn::IDisplayObject* pObject, float fRatio);

} // namespace ktvpokerlib::loyaltyview
