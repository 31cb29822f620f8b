// The one-touch close layer and the back-reference that empties it when its popup is destroyed.

#include "pokerlib/ui/onetouchlayer/CKtvOneTouchCloseUILayer.h"

#include "framework/app/FrameworkMessageIds.h"

namespace ktvpokerlib {

IKtvOneTouchCloseLayerUIItem::~IKtvOneTouchCloseLayerUIItem()
{
    if (m_pShowingLayer && m_pShowingLayer->m_pShownItem == this)
        m_pShowingLayer->m_pShownItem = nullptr;
}

CKtvOneTouchCloseUILayer::~CKtvOneTouchCloseUILayer()
{
    Record(nullptr);
}

void CKtvOneTouchCloseUILayer::Record(IKtvOneTouchCloseLayerUIItem* pItem)
{
    if (m_pShownItem && m_pShownItem->m_pShowingLayer == this)
        m_pShownItem->m_pShowingLayer = nullptr;
    m_pShownItem = pItem;
    if (pItem)
        pItem->m_pShowingLayer = this;
}

void CKtvOneTouchCloseUILayer::CloseShown()
{
    // The popup is forgotten before it is told: its close may clear the layer itself (through its own hiding) or
    // destroy it, and neither may reach a popup the layer still points at.
    IKtvOneTouchCloseLayerUIItem* pShown = m_pShownItem;
    Record(nullptr);
    if (pShown)
        pShown->CloseItemByOneTouchLayer();
}

void CKtvOneTouchCloseUILayer::SetShownOneTouchCloseLayerItem(IKtvOneTouchCloseLayerUIItem* pItem,
                                                              IKtvOneTouchCloseLayerUIItem* pExpected)
{
    if (pItem || !pExpected) {
        CloseShown();
        Record(pItem);
        return;
    }
    if (m_pShownItem && m_pShownItem != pExpected)
        return;
    CloseShown();
}

void CKtvOneTouchCloseUILayer::CheckOneTouchCloseLayerItemForTouchMessage(libzarn::IDisplayObject* pSender,
                                                                          int nMessageId)
{
    if (nMessageId != libzarn::ZRM_LCLICK || !pSender || !m_pShownItem)
        return;
    if (m_pShownItem->IsTouchIsInsideOneTouchCloseLayerItem(pSender))
        return;
    CloseShown();
}

} // namespace ktvpokerlib
