#pragma once
// The list-view interface of a display object (QueryInterface value 12): orientation, the data provider, the
// selected item, the divider and the bound scroll bar. Positions are 0-based (-1: none); ids are int32.

#include <memory>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/controls/IScrollBar.h"
#include "framework/tools/IListDataProvider.h"

namespace libzarn {

// Framework messages a list view posts with itself as target.
inline constexpr int ZRM_ITEM_SELECTED = 4097;
inline constexpr int ZRM_ITEM_SELECTED_CLICKED = 4098;

class IListView {
public:
    enum eListViewOrientation : int { LIST_VIEW_HORIZONTAL = 0, LIST_VIEW_VERTICAL = 1 };

    // No position, no id.
    static constexpr int INVALID_POSITION = -1;
    static constexpr int INVALID_ROW_ID = -2147483647 - 1;

    virtual ~IListView() = default;

    virtual eListViewOrientation GetOrientation() const = 0;
    virtual void SetOrientation(eListViewOrientation orientation) = 0;
    virtual std::shared_ptr<IListDataProvider> GetDataProvider() const = 0;
    virtual void SetDataProvider(const std::shared_ptr<IListDataProvider>& provider) = 0;
    virtual int GetItemsCount() const = 0;
    virtual int GetSelectedItemPosition() const = 0;
    virtual int GetSelectedItemId() const = 0;
    virtual void SetSelectedItem(int position) = 0;
    virtual void SetSelectionFromTop(int position, int offset) = 0;
    virtual void SetSelectionFromLeft(int position, int offset) = 0;
    virtual std::shared_ptr<IDisplayObject> GetDivider() const = 0;
    virtual void SetDivider(const std::shared_ptr<IDisplayObject>& divider) = 0;
    // The own scroll bar's interface, else the external one's; null when neither exists.
    virtual IScrollBar* GetScrollBar() = 0;
    // -1 without scroll bar.
    virtual int GetScrollbarPosition() = 0;
    virtual void SetScrollbarPosition(int position) = 0;
};

} // namespace libzarn
