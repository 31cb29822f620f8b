#pragma once
// A tab-strip data provider for tests: plain quads of a chosen cross size for the items and the two navigation
// items, the object passed for reuse handed back, and every item index asked for recorded (those outside
// 0 .. count - 1 counted apart).

#include <memory>
#include <vector>

#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/CLayoutParams.h"
#include "pokerlib/displayobject/navigation/IPromoViewTabControlDataProvider.h"

namespace ktvpokertest {

class CTabStripTestProvider : public ktvpokerlib::IPromoViewTabControlDataProvider {
public:
    explicit CTabStripTestProvider(int count) : m_nCount(count) {}

    void RegisterDataSetObserver(const std::shared_ptr<libzarn::IDataObserver>& observer) override
    {
        m_vecObservers.push_back(observer);
    }
    void UnregisterDataSetObserver(const std::shared_ptr<libzarn::IDataObserver>& observer) override
    {
        std::erase(m_vecObservers, observer);
        ++m_nUnregistered;
    }
    int GetCount() override { return m_nCount; }
    std::shared_ptr<libzarn::IDisplayObject> GetItemDisplayObject(
        int index, bool selected, std::shared_ptr<libzarn::IDisplayObject> reuse) override
    {
        if (index < 0 || index >= m_nCount)
            ++m_nOutOfRange;
        m_vecAsked.push_back(index);
        std::shared_ptr<libzarn::IDisplayObject> item = reuse ? reuse : MakeQuad();
        item->SetTag(CKtvVariant(index));
        item->SetSelectedState(selected);
        return item;
    }
    std::shared_ptr<libzarn::IDisplayObject> GetNavigationItemDisplayObject(bool next) override
    {
        ++(next ? m_nNextAsked : m_nPrevAsked);
        return MakeQuad();
    }
    void RefreshProviderData() override {}
    void SetPromotionFilter(const ktvpokerlib::SPromotionServiceFilter&) override {}

    // Changes the count and tells the observers.
    void Change(int count)
    {
        m_nCount = count;
        for (const auto& observer : std::vector(m_vecObservers))
            observer->OnChanged();
    }
    void InvalidateAll()
    {
        for (const auto& observer : std::vector(m_vecObservers))
            observer->OnInvalidated();
    }

    int m_nCount;
    std::vector<int> m_vecAsked;
    std::vector<std::shared_ptr<libzarn::IDataObserver>> m_vecObservers;
    int m_nUnregistered = 0;
    int m_nOutOfRange = 0;
    int m_nPrevAsked = 0;
    int m_nNextAsked = 0;

private:
    static std::shared_ptr<libzarn::IDisplayObject> MakeQuad()
    {
        std::shared_ptr<libzarn::CQuad> quad = libzarn::CQuad::Create();
        libzarn::CLayoutParams params;
        params.m_nWidth = 30;
        params.m_nHeight = 30;
        quad->SetLayoutParams(params);
        return quad;
    }
};

} // namespace ktvpokertest
