#pragma once
// A click on a grid list of a settings page as the list view reports it: the list laid out at 300 pixels, the row
// selected, the click's "x" the given pixels right of the list's left edge; the page's answer.

#include <string>

#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBase.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/lists/CListView.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvclienttest {

inline int ClickGridList(ktvpokertest::CViewHarnessModule& harness, CSettingsTabbedViewPageBase* pPage,
                         const std::string& strList, int nRow, int nX)
{
    auto* pList = dynamic_cast<libzarn::CListView*>(harness.Find(strList).get());
    if (!pList || !pPage)
        return -2;
    libzarn::TRect<int> bounds;
    {
        ktvpokerlib::CKtvStageLock lock(harness.Stage());
        using MC = libzarn::CMeasureConstraint;
        pList->Measure(MC::Make(300, MC::EXACTLY), MC::Make(400, MC::EXACTLY));
        pList->Layout(0, 0, 300, 400);
        pList->SetSelectedPositionInt(nRow);
        pList->GetBounds(harness.Stage(), bounds);
    }
    CKtvVariant payload;
    payload.AddToMap("selection", nRow);
    payload.AddToMap("x", bounds.left + nX);
    const int nResult = pPage->OnMessage(pList, libzarn::ZRM_ITEM_SELECTED_CLICKED, payload);
    harness.Pump();
    return nResult;
}

} // namespace ktvclienttest
