#pragma once
// A list data provider for list-view tests and benchmarks: a settable item count, view types, ids and enabled
// flags, items that are quads of a fixed height showing their position in their tag, and counts of the objects it
// built, the requests it answered and the recycled objects it was offered.

#include <functional>
#include <memory>
#include <set>

#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvtest {

class CCountingListProvider : public libzarn::CKtvListDataProviderBase {
public:
    explicit CCountingListProvider(int count, int itemHeight = 40) : m_nCount(count), m_nItemHeight(itemHeight) {}

    int GetCount() override { return m_nCount; }
    int GetItemId(int position) override { return m_fnId ? m_fnId(position) : position; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int position, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override
    {
        ++m_nRequests;
        std::shared_ptr<libzarn::IDisplayObject> item = recycled;
        if (item) {
            ++m_nReused;
        } else {
            ++m_nCreated;
            item = m_fnMake ? m_fnMake() : MakeQuad();
        }
        item->SetTag(CKtvVariant(position));
        if (m_fnHeight) {
            if (libzarn::CLayoutParams* params = item->GetLayoutParams())
                params->m_nHeight = m_fnHeight(position);
        }
        return item;
    }
    int GetViewTypeCount() override { return m_nViewTypeCount; }
    int GetItemViewType(int position) override { return m_fnViewType ? m_fnViewType(position) : 0; }
    bool AreAllItemsEnabled() override { return m_setDisabled.empty() && !m_bAllDisabled; }
    bool IsEnabled(int position) override { return !m_bAllDisabled && m_setDisabled.count(position) == 0; }

    // Changes the count and tells the observers.
    void SetCount(int count)
    {
        m_nCount = count;
        NotifyObserversOnChanged();
    }

    std::shared_ptr<libzarn::IDisplayObject> MakeQuad() const
    {
        auto quad = libzarn::CQuad::Create();
        libzarn::CLayoutParams params;
        params.m_nWidth = libzarn::CLayoutParams::MATCH_PARENT;
        params.m_nHeight = m_nItemHeight;
        quad->SetLayoutParams(params);
        return quad;
    }

    int m_nCount;
    int m_nItemHeight;
    int m_nViewTypeCount = 1;
    std::function<int(int)> m_fnViewType;
    std::function<int(int)> m_fnId;
    // When set, every item handed out (new or reused) gets this height: items that change size as they rebind.
    std::function<int(int)> m_fnHeight;
    std::function<std::shared_ptr<libzarn::IDisplayObject>()> m_fnMake;
    std::set<int> m_setDisabled;
    bool m_bAllDisabled = false;
    int m_nCreated = 0;
    int m_nRequests = 0;
    int m_nReused = 0;
};

} // namespace ktvtest
