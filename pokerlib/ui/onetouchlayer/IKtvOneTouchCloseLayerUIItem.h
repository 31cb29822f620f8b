#pragma once
// A popup that closes when the user presses anywhere outside it. An item shown in a one-touch close layer is
// forgotten by that layer when the item is destroyed, so the layer never keeps a pointer to a popup that is gone.

namespace libzarn {
class IDisplayObject;
}

namespace ktvpokerlib {

class CKtvOneTouchCloseUILayer;

class IKtvOneTouchCloseLayerUIItem {
public:
    IKtvOneTouchCloseLayerUIItem() = default;
    IKtvOneTouchCloseLayerUIItem(const IKtvOneTouchCloseLayerUIItem&) = delete;
    IKtvOneTouchCloseLayerUIItem& operator=(const IKtvOneTouchCloseLayerUIItem&) = delete;
    virtual ~IKtvOneTouchCloseLayerUIItem();

    // Closes the popup (implementations hide themselves).
    virtual void CloseItemByOneTouchLayer() = 0;
    // True when the pressed object belongs to the popup, so the press must not close it.
    virtual bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) = 0;

private:
    friend class CKtvOneTouchCloseUILayer;
    // The layer that shows this item, or null.
    CKtvOneTouchCloseUILayer* m_pShowingLayer = nullptr;
};

} // namespace ktvpokerlib
