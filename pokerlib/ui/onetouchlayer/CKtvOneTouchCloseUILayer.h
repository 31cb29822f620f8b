#pragma once
// Remembers the one popup on show and closes it on a press outside it or when another popup takes its place.
// Never owns the popup; a destroyed popup leaves the layer empty. One thread (the window's message thread).

#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"

namespace libzarn {
class IDisplayObject;
}

namespace ktvpokerlib {

class CKtvOneTouchCloseUILayer {
public:
    CKtvOneTouchCloseUILayer() = default;
    CKtvOneTouchCloseUILayer(const CKtvOneTouchCloseUILayer&) = delete;
    CKtvOneTouchCloseUILayer& operator=(const CKtvOneTouchCloseUILayer&) = delete;
    virtual ~CKtvOneTouchCloseUILayer();

    // (popup, null) after showing a popup, (null, popup) when a popup closes by itself, (null, null) to close
    // whatever is shown. The popup on show is told to close unless another one has taken the place meanwhile.
    virtual void SetShownOneTouchCloseLayerItem(IKtvOneTouchCloseLayerUIItem* pItem,
                                                IKtvOneTouchCloseLayerUIItem* pExpected);
    // A press (513) outside the popup on show closes it; every other message leaves the layer alone.
    virtual void CheckOneTouchCloseLayerItemForTouchMessage(libzarn::IDisplayObject* pSender, int nMessageId);

    IKtvOneTouchCloseLayerUIItem* GetShownItem() const { return m_pShownItem; }

private:
    friend class IKtvOneTouchCloseLayerUIItem;
    IKtvOneTouchCloseLayerUIItem* m_pShownItem = nullptr;

    void Record(IKtvOneTouchCloseLayerUIItem* pItem);
    void CloseShown();
};

} // namespace ktvpokerlib
