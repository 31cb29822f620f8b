#pragma once
// Small pieces the leaderboards views share: the layout orientation of a device orientation, the children of a
// list item by index pattern, texts written only into text fields, and the stage's display objects by id.

#include <memory>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib::leaderboards {

inline constexpr int ORIENTATION_PORTRAIT = 1;
inline constexpr int ORIENTATION_LANDSCAPE = 2;

// The slot of per-orientation definitions: 1 for landscape, 0 for anything else.
inline int OrientationSlot(int nOrientation) { return nOrientation == ORIENTATION_LANDSCAPE ? 1 : 0; }
// Only portrait and landscape have a closing item.
inline bool HasOrientationSlot(int nOrientation)
{
    return nOrientation == ORIENTATION_PORTRAIT || nOrientation == ORIENTATION_LANDSCAPE;
}
inline const char* OrientationSuffix(int nOrientation)
{
    return nOrientation == ORIENTATION_LANDSCAPE ? "Landscape" : "Portrait";
}

inline std::shared_ptr<libzarn::IDisplayObject> ChildByPattern(libzarn::IDisplayObject* pItem,
                                                               const TKtvString<char>& strPattern)
{
    if (!pItem || strPattern.empty())
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pItem, strPattern);
}

inline libzarn::ITextField* TextFieldOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

// Writes the text when the object is a text field; anything else is left alone.
inline void SetTextOf(libzarn::IDisplayObject* pObject, const TKtvString<char>& strText)
{
    if (libzarn::ITextField* pText = TextFieldOf(pObject))
        pText->SetText(strText);
}

inline void SetVisibleOf(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

// The stage's object of that id strictly below the root (anywhere on the stage without a root).
inline std::shared_ptr<libzarn::IDisplayObject> FindBelow(libzarn::IStage* pStage, libzarn::IDisplayObject* pRoot,
                                                          const TKtvString<char>& strId)
{
    if (!pStage || strId.empty())
        return nullptr;
    if (!pRoot)
        return pStage->GetDisplayObjectPtr(std::string(strId.c_str()));
    return pStage->GetDisplayObjectPtr(strId, pRoot);
}

} // namespace ktvpokerlib::leaderboards
