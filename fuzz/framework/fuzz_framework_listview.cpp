// Fuzzes a list view fed by a data provider whose answers come from the input: item counts 0 to 10,000, view type
// counts of any sign, view types inside, above and below the announced range, duplicate ids, disabled items and
// counts that change with or without telling the list, and items that change size as they are bound; then a script of scrolls, presses, moves, releases, wheel
// turns, keys, selections, data changes, layout passes and frames (on a manual clock) on a desktop or touch
// device. Whatever the provider answers: no out-of-range access, no undefined behaviour, no hang. Flag 0x40 runs
// the same script on a pager strip (items as wide as the item size byte, the gap, margins and alignment from the
// header, navigation objects at both ends).
//
// Input: a 24-byte header (flags, count, view type count, item and divider size, id modulus, a 16-entry view type
// table), then operations of one code byte and up to four argument bytes each.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "framework/tests/support/CManualClock.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using namespace libzarn;

class CReader {
public:
    CReader(const uint8_t* data, size_t size) : m_pData(data), m_uSize(size) {}
    bool Done() const { return m_uAt >= m_uSize; }
    uint8_t Byte() { return m_uAt < m_uSize ? m_pData[m_uAt++] : 0; }
    int Int16()
    {
        const int low = Byte();
        return static_cast<int16_t>(static_cast<uint16_t>(low | (Byte() << 8)));
    }
    int UInt16() { return static_cast<uint16_t>(Int16()); }

private:
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uAt = 0;
};

// Answers from the input's header; the count may change behind the list's back.
class CFuzzProvider : public CKtvListDataProviderBase {
public:
    int GetCount() override { return m_nCount; }
    int GetItemId(int position) override { return m_nIdModulus > 0 ? position % m_nIdModulus : position; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<IDisplayObject> GetDisplayObject(int position,
                                                     const std::shared_ptr<IDisplayObject>& recycled) override
    {
        // Every fourth request ignores the recycled object, as some providers do.
        if (recycled && (position & 3) != 3) {
            // After a resizing data change, reused items take the new size as they are bound.
            if (m_nBindSize >= 0) {
                if (CLayoutParams* params = recycled->GetLayoutParams())
                    SizeAlongAxis(*params, m_nBindSize);
            }
            return recycled;
        }
        auto quad = CQuad::Create();
        CLayoutParams params;
        SizeAlongAxis(params, m_nBindSize >= 0 ? m_nBindSize : m_nItemHeight);
        quad->SetLayoutParams(params);
        return quad;
    }
    void SizeAlongAxis(CLayoutParams& params, int size) const
    {
        size = size == 63 ? CLayoutParams::WRAP_CONTENT : size;
        params.m_nWidth = m_bTabs ? size : CLayoutParams::MATCH_PARENT;
        params.m_nHeight = m_bTabs ? CLayoutParams::MATCH_PARENT : size;
    }
    int GetViewTypeCount() override { return m_nViewTypeCount; }
    int GetItemViewType(int position) override { return m_aTypes[static_cast<size_t>(position) & 15u]; }
    bool AreAllItemsEnabled() override { return m_nDisabledMask == 0; }
    bool IsEnabled(int position) override { return ((m_nDisabledMask >> (position & 7)) & 1) == 0; }

    int m_nCount = 0;
    bool m_bTabs = false;
    int m_nViewTypeCount = 1;
    int m_nItemHeight = 40;
    // The size items get from now on (new and reused ones), -1 while the header's size holds.
    int m_nBindSize = -1;
    int m_nIdModulus = 0;
    int m_nDisabledMask = 0;
    int m_aTypes[16] = {};
};

CKtvVariant Pointer(int x, int y)
{
    CKtvVariant message;
    message.Reset(CKtvVariant::Type::MAP);
    message.AddToMap("xstage", CKtvVariant(x));
    message.AddToMap("ystage", CKtvVariant(y));
    message.AddToMap("x", CKtvVariant(x));
    message.AddToMap("y", CKtvVariant(y));
    return message;
}

CKtvVariant Keyed(const char* key, int value)
{
    CKtvVariant message;
    message.Reset(CKtvVariant::Type::MAP);
    message.AddToMap(key, CKtvVariant(value));
    return message;
}

} // namespace

extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CReader in(data, size);
    const int flags = in.Byte();
    auto provider = std::make_shared<CFuzzProvider>();
    provider->m_nCount = in.UInt16() % 10001;
    provider->m_nViewTypeCount = static_cast<int8_t>(in.Byte());
    provider->m_nItemHeight = in.Byte() & 63;
    const int dividerHeight = in.Byte() & 7;
    provider->m_nIdModulus = in.Byte();
    provider->m_nDisabledMask = (flags & 0x10) ? in.Byte() : (in.Byte(), 0);
    for (int& type : provider->m_aTypes)
        type = static_cast<int8_t>(in.Byte()) % 6;

    CDevice::SetDeviceTypeForTesting((flags & 0x02) ? 2 : 0);
    ktvtest::CRecordingWindow window(TSize<int>(640, 480));
    auto stage = std::make_shared<CStage>(&window);
    stage->SetSize(640, 480);
    auto clock = std::make_shared<ktvtest::CManualClock>();
    std::shared_ptr<CListView> list;
    if (flags & 0x40) {
        // The navigation objects are built by the boss's creator.
        static const bool creator = [] {
            CBoss::GetInstance()->SetDisplayObjectsCreator(new CDisplayObjectsCreator());
            return true;
        }();
        (void)creator;
        provider->m_bTabs = true;
        CKtvVariant definition;
        definition.Reset(CKtvVariant::Type::MAP);
        const int margins = provider->m_nIdModulus;
        static const char* const kAlignments[] = {"left", "right", "center", "middle"};
        definition.AddToMap("minItemsOffset", CKtvVariant(dividerHeight * 5));
        definition.AddToMap("maxItemsOffset", CKtvVariant((flags & 0x80) ? 40 : 0));
        definition.AddToMap("workAreaOffsetLeft", CKtvVariant((margins & 7) * 5));
        definition.AddToMap("workAreaOffsetRight", CKtvVariant(((margins >> 3) & 7) * 5));
        definition.AddToMap("workAreaAlignment", CKtvVariant(kAlignments[(margins >> 6) & 3]));
        CKtvVariant nav;
        nav.Reset(CKtvVariant::Type::MAP);
        nav.AddToMap("type", CKtvVariant("quad"));
        nav.AddToMap("layout_width", CKtvVariant(12));
        nav.AddToMap("layout_height", CKtvVariant(12));
        definition.AddToMap("overScrollHeaderNavObj", nav);
        definition.AddToMap("overScrollFooterNavObj", nav);
        list = std::static_pointer_cast<CPagerStrip>(CPagerStrip::CreateWithInit(definition));
    } else {
        list = CListView::Create();
    }
    list->SetListClock(clock);
    if (flags & 0x01)
        list->SetOrientation(IListView::LIST_VIEW_HORIZONTAL);
    if (flags & 0x04) {
        auto divider = CQuad::Create();
        CLayoutParams params;
        params.m_nWidth = dividerHeight;
        params.m_nHeight = dividerHeight;
        divider->SetLayoutParams(params);
        list->SetDivider(divider);
    }
    stage->AddChild(list, false);
    list->SetDataProvider(provider);
    const int width = (flags & 0x08) ? 0 : 300;
    const int height = (flags & 0x08) ? 1 : 420;
    auto layout = [&] {
        using MC = CMeasureConstraint;
        list->ForceLayout();
        list->Measure(MC::Make(width, MC::EXACTLY), MC::Make(height, MC::EXACTLY));
        list->Layout(0, 0, width, height);
    };
    layout();

    for (int operations = 0; !in.Done() && operations < 256; ++operations) {
        switch (in.Byte() % 12) {
        case 0:
            list->ScrollListViewItemsBy(in.Int16() * ((flags & 0x20) ? 97 : 1), in.Byte() & 1, true);
            break;
        case 1:
            list->OnLClick(Pointer(in.Int16(), in.Int16()));
            break;
        case 2:
            clock->AdvanceMs(in.Byte());
            list->OnMouseMove(Pointer(in.Int16(), in.Int16()));
            break;
        case 3:
            list->OnLClickEnd(Pointer(in.Int16(), in.Int16()));
            break;
        case 4:
            list->OnMouseWheel(Keyed("delta", static_cast<int8_t>(in.Byte())));
            break;
        case 5:
            list->OnKeyDown(Keyed("key", in.Byte()));
            break;
        case 6: {
            // A data change, told or untold, that may also resize the items bound from now on.
            const int count = in.UInt16() % 10001;
            provider->m_nCount = count;
            const int change = in.Byte();
            if (change & 2)
                provider->m_nBindSize = (change >> 2) & 63;
            if (change & 1)
                provider->NotifyObserversOnChanged();
            break;
        }
        case 7:
            clock->AdvanceMs(in.Byte());
            list->UpdateFrame(16);
            break;
        case 8:
            list->SetSelectedItem(in.Int16());
            break;
        case 9:
            layout();
            break;
        case 10:
            switch (in.Byte() % 4) {
            case 0:
                provider->NotifyObserversOnInvalidated();
                break;
            case 1:
                list->SetSelectionFromTop(in.Int16(), in.Int16());
                break;
            case 2:
                list->OnLClickCancel(Pointer(0, 0));
                break;
            default:
                list->OnMouseLeave(Pointer(0, 0));
                break;
            }
            break;
        default: {
            // The provider's types and enabled flags change.
            const size_t slot = in.Byte() & 15u;
            provider->m_aTypes[slot] = static_cast<int8_t>(in.Byte());
            provider->m_nDisabledMask = in.Byte();
            break;
        }
        }
        (void)list->CanScrollHorizontallyOnTouch(operations % 2 ? 4 : -4);
        (void)list->GetSelectedDisplayObject();
        (void)list->ComputeScrollPageValue();
        (void)list->ComputeScrollCurrentPosValue();
    }

    libzarn::test::CTestVideoDriver driver;
    CRenderSupport support(&driver);
    stage->Lock();
    stage->UpdateFrame(16);
    support.StartRender();
    stage->Render(&support, 1.0f);
    support.FinishQuadBatch();
    stage->Unlock();
    stage->RemoveChildren(0, -1, false);
    CDevice::SetDeviceTypeForTesting(0);
    return 0;
}
