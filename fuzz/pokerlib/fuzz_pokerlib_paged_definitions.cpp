// Fuzzes the library's display-object definitions and the input a user gives them: the text up to the first
// newline is the JSON definition (its "type" picks the Game Lab accordion, the promotion tab strip or the progress
// page indicator), the bytes after it a script of presses, moves, releases, wheel turns, frames, layouts and
// page calls with random indices. The accordion gets a test adapter (0 to 12 pages of 0 to 300 pixels, some
// without containers), the tab strip a provider of 0 to 60 items. No undefined behaviour, no hang, every change
// finishes, and the provider is asked only for items 0 .. count - 1.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzReader.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"
#include "pokerlib/displayobject/navigation/CProgressPageIndicator.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"
#include "shared/defparser/CKtvDefParserException.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using libzarn::IDisplayObject;
using MC = libzarn::CMeasureConstraint;

// Builds one of three controls from the JSON, puts it on a 1000 by 600 stage and plays the
// remaining bytes against it. STarget holds the control as a general display object for pointer,
// frame and layout calls, and under its own type for PageCall and Replace. Adapter, provider and
// script all draw from one CFuzzReader, so an extra read anywhere shifts the meaning of the bytes
// that follow. CFuzzAdapter and CFuzzProvider check the indices they are asked for. At the end the
// accordion must come to rest before its adapter is taken away.
const CFuzzCheck Check("display_definitions");

class CQuietWindow : public libzarn::IWindow, public libzarn::CEventDispatcher {
public:
    // The forwarding methods name CEventDispatcher explicitly; an unqualified call would pick the
    // override here and recurse without end.
    void AddEventListener(const std::shared_ptr<libzarn::CEventListener>& l) override { CEventDispatcher::AddEventListener(l); }
    void RemoveEventListener(const std::shared_ptr<libzarn::CEventListener>& l) override
    {
        CEventDispatcher::RemoveEventListener(l);
    }
    void RemoveEventListeners(const TKtvString<char>& t) override { CEventDispatcher::RemoveEventListeners(t); }
    void DispatchEvent(libzarn::IEvent* e) override { CEventDispatcher::DispatchEvent(e); }
    void DispatchEventWith(const TKtvString<char>& t, bool b, void* d) override { CEventDispatcher::DispatchEventWith(t, b, d); }
    bool HasEventListener(const TKtvString<char>& t) override { return CEventDispatcher::HasEventListener(t); }
    libzarn::TSize<int> GetSize() const override { return m_size; }

private:
    libzarn::TSize<int> m_size{1000, 600};
};

std::shared_ptr<IDisplayObject> Quad(int width, int height)
{
    std::shared_ptr<libzarn::CQuad> quad = libzarn::CQuad::Create();
    libzarn::CLayoutParams params;
    params.m_nWidth = width;
    params.m_nHeight = height;
    quad->SetLayoutParams(params);
    return quad;
}

class CFuzzAdapter : public ktvpokerlib::IGameLabSectionPagesAccordionAdapter {
public:
    // Members are initialised in declaration order, so the first byte gives the count, 0 to 12,
    // and the second the mask of missing pages. Four size bytes follow, which makes six bytes per
    // adapter.
    CFuzzAdapter(CFuzzReader& in) : m_nCount(in.Byte() % 13), m_nMissing(in.Byte())
    {
        for (int i = 0; i < 4; ++i)
            m_arrSizes[i] = in.Byte() * 300 / 255;
    }
    int GetPagesCount() override { return m_nCount; }
    std::shared_ptr<IDisplayObject> GetPageContainerInstance(int page) override { return Make(page, false); }
    std::shared_ptr<IDisplayObject> GetPageBookmarkContainerInstance(int page) override { return Make(page, true); }
    void OnPageAttached(int page, bool) override { InRange(page); }
    void OnPageDetached(int page) override { InRange(page); }
    void OnBookmarkSelectionStarted(int, int, bool) override {}
    void OnAnimationStartedPageChangeByBookmarkTouch(int, bool, bool) override {}
    void OnAnimationProgressPageChangeByBookmarkTouch(int, bool, bool, bool, float) override {}
    void OnAnimationFinishedPageChangeByBookmarkTouch(int, bool, bool) override {}
    void OnAnimationStartedPageChangeBySwipe(int, bool, bool) override {}
    void OnAnimationProgressPageChangeBySwipe(int, bool, bool, float) override {}
    void OnAnimationFinishedPageChangeBySwipe(int, bool, bool) override {}
    void Initialize(const CKtvObject*, const TKtvString<char>&) override {}

private:
    void InRange(int page) const { Check(page >= 0 && page < m_nCount, "adapter page in range"); }
    std::shared_ptr<IDisplayObject> Make(int page, bool bookmark)
    {
        InRange(page);
        // The mask has eight bits, so pages 0 and 8 share one: a mask of 5 marks pages 0, 2, 8 and
        // 10. A marked even page has no bookmark and a container of size 0 by 0; a marked odd page
        // has no container and a bookmark of size 0 by 0.
        if ((m_nMissing >> (page % 8)) & 1)
            return bookmark == (page % 2 == 0) ? nullptr : Quad(0, 0);
        return bookmark ? Quad(m_arrSizes[2], m_arrSizes[3]) : Quad(m_arrSizes[0], m_arrSizes[1]);
    }

    int m_nCount;
    int m_nMissing;
    int m_arrSizes[4] = {};
};

class CFuzzProvider : public ktvpokerlib::IPromoViewTabControlDataProvider {
public:
    explicit CFuzzProvider(int count) : m_nCount(count) {}
    void RegisterDataSetObserver(const std::shared_ptr<libzarn::IDataObserver>& o) override { m_spObserver = o; }
    // Drops whichever observer is registered, without comparing it with the argument, as only one
    // is held.
    void UnregisterDataSetObserver(const std::shared_ptr<libzarn::IDataObserver>&) override { m_spObserver.reset(); }
    int GetCount() override { return m_nCount; }
    std::shared_ptr<IDisplayObject> GetItemDisplayObject(int index, bool, std::shared_ptr<IDisplayObject> reuse) override
    {
        Check(index >= 0 && index < m_nCount, "provider item in range");
        // A reused object is returned unchanged, so its height may belong to another index. New
        // ones get -1 at indices 0, 3, 6 and so on, and 20 otherwise.
        return reuse ? reuse : Quad(30, index % 3 == 0 ? -1 : 20);
    }
    std::shared_ptr<IDisplayObject> GetNavigationItemDisplayObject(bool) override { return Quad(10, 10); }
    void RefreshProviderData() override {}
    void SetPromotionFilter(const ktvpokerlib::SPromotionServiceFilter&) override {}
    void Change(int count, bool invalidate)
    {
        // The count changes before the notification, so an observer that calls GetCount from its
        // callback already sees the new one.
        m_nCount = count;
        // The local copy keeps the observer alive through the call, even if it unregisters itself
        // and m_spObserver is reset meanwhile.
        if (std::shared_ptr<libzarn::IDataObserver> observer = m_spObserver)
            invalidate ? observer->OnInvalidated() : observer->OnChanged();
    }

private:
    int m_nCount;
    std::shared_ptr<libzarn::IDataObserver> m_spObserver;
};

CKtvVariant PointerMessage(int x, int y, double delta, double deltaX)
{
    CKtvVariant m;
    m.Reset(CKtvVariant::Type::MAP);
    m.AddToMap("xstage", CKtvVariant(x));
    m.AddToMap("ystage", CKtvVariant(y));
    m.AddToMap("delta", CKtvVariant(delta));
    m.AddToMap("deltaX", CKtvVariant(deltaX));
    return m;
}

// Exactly one of accordion, strip and indicator is set, and object shares ownership of the same
// control. The provider exists only alongside the strip.
struct STarget {
    std::shared_ptr<libzarn::CDisplayObject> object;
    std::shared_ptr<ktvpokerlib::CGameLabSectionPagesAccordion> accordion;
    std::shared_ptr<ktvpokerlib::CPromoViewTabControl> strip;
    std::shared_ptr<ktvpokerlib::CProgressPageIndicator> indicator;
    std::shared_ptr<CFuzzProvider> provider;
};

void PageCall(STarget& t, CFuzzReader& in)
{
    // Read as signed, so negative indices and ones far past the last page are tried: byte 200
    // becomes -56.
    const int index = static_cast<int8_t>(in.Byte());
    if (t.accordion) {
        if (in.Byte() & 1)
            t.accordion->SetCurrentPageIndex(index);
        else
            t.accordion->BrowseToPage(index, static_cast<ktvpokerlib::IGameLabSectionPagesAccordion::eAccordionAnimationType>(in.Byte() % 2));
    } else if (t.strip) {
        t.strip->SetSelectedItemPosition(index);
    } else {
        if (in.Byte() & 1)
            t.indicator->SetSelectedPage(index);
        else
            t.indicator->SetCompletedProgressValue(index);
    }
}

void Replace(STarget& t, CFuzzReader& in)
{
    if (t.accordion) {
        t.accordion->SetPagesAdapter(std::make_shared<CFuzzAdapter>(in));
        // The index is drawn without regard to the new adapter's count, so it may lie past its
        // last page, or name a page when there are none.
        t.accordion->SetCurrentPageIndex(in.Byte() % 13);
    } else if (t.strip) {
        const uint8_t b = in.Byte();
        // One byte gives both values: 200 means 17 items and OnInvalidated, as its top bit is set,
        // while 100 means 39 items and OnChanged.
        t.provider->Change(b % 61, b & 0x80);
    } else {
        // The remainder keeps the sign, so counts run from -15 to 15: byte 200 is -56 and gives
        // -8.
        t.indicator->SetPageCount(static_cast<int8_t>(in.Byte()) % 16);
    }
}

void RunScript(STarget& t, CFuzzReader& in)
{
    // The cap bounds the work per input, however long the script is.
    for (int op = 0; op < 256 && !in.Empty(); ++op) {
        const uint8_t code = in.Byte() % 10;
        // Reaches 1020, a little beyond the stage's width of 1000, so presses and moves can also
        // fall outside it. The line below reaches 510.
        const int x = in.Byte() * 4;
        const int y = in.Byte() * 2;
        switch (code) {
        case 0: t.object->OnLClick(PointerMessage(x, y, 0, 0)); break;
        case 1: t.object->OnMouseMove(PointerMessage(x, y, 0, 0)); break;
        case 2: t.object->OnLClickEnd(PointerMessage(x, y, 0, 0)); break;
        case 3: t.object->OnMouseWheel(PointerMessage(x, y, static_cast<int8_t>(in.Byte()), static_cast<int8_t>(in.Byte()) / 4)); break;
        // Multiplying two bytes gives steps from 0, a frame in which no time passes, to 65025.
        case 4: t.object->UpdateFrame(static_cast<long long>(in.Byte()) * in.Byte()); break;
        case 5: PageCall(t, in); break;
        case 6:
            // Measure has to come first, as Layout is given the sizes it produced. The width is
            // only ever an upper limit, while the height may also be imposed exactly.
            t.object->Measure(MC::Make(x, MC::AT_MOST), MC::Make(y, in.Byte() & 1 ? MC::EXACTLY : MC::AT_MOST));
            t.object->Layout(0, 0, t.object->GetMeasuredWidth(), t.object->GetMeasuredHeight());
            break;
        case 7: t.object->OnMouseLeave(PointerMessage(x, y, 0, 0)); break;
        case 8: Replace(t, in); break;
        default: t.object->RequestLayout(); break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 8192)
        return 0;
    // Made once and never deleted, because the boss keeps the pointer for all later runs.
    static libzarn::CDisplayObjectsCreator* s_pCreator = [] {
        auto* creator = new libzarn::CDisplayObjectsCreator();
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(creator);
        return creator;
    }();
    (void)s_pCreator;
    const uint8_t* pEnd = static_cast<const uint8_t*>(std::memchr(pData, '\n', nSize));
    const size_t nJson = pEnd ? static_cast<size_t>(pEnd - pData) : nSize;
    CKtvVariant definition;
    // Text that does not parse is an ordinary input and ends the run quietly. Only the parser's
    // own exception is caught, so one of another type still escapes and is reported.
    try {
        ktvdefparser::CKtvDefinitionParser2 json(reinterpret_cast<const char*>(pData), static_cast<int>(nJson), {}, {});
        json.ParseJson(definition);
    } catch (const ktvdefparser::CKtvDefParserException&) {
        return 0;
    }
    // The newline belongs to neither part: with 20 bytes and the newline at offset 12, the JSON
    // has 12 bytes and the script 7. Without a newline the script is empty.
    CFuzzReader in(pEnd ? pEnd + 1 : pData + nSize, pEnd ? nSize - nJson - 1 : 0);
    const CKtvVariant* type = definition.GetType() == CKtvVariant::Type::MAP ? definition.GetFromMap("type") : nullptr;
    // A missing type, or one that is not text, gives an empty name, which ends up at the accordion
    // below like any unknown text.
    const std::string name = type && type->GetType() == CKtvVariant::Type::STRING ? type->AsString() : "";
    // Declared before the stage, which is given its plain address: locals are destroyed in reverse
    // order, so the window outlives the stage.
    CQuietWindow window;
    auto stage = std::make_shared<libzarn::CStage>(&window);
    stage->SetSize(1000, 600);
    STarget t;
    if (name == "promoviewtabctrl") {
        // The cast is not checked at run time; it relies on CreateWithInit returning an object of
        // its own class, as in the other two branches.
        t.strip = std::static_pointer_cast<ktvpokerlib::CPromoViewTabControl>(ktvpokerlib::CPromoViewTabControl::CreateWithInit(definition));
        t.object = t.strip;
        stage->AddChild(t.object, false);
        t.provider = std::make_shared<CFuzzProvider>(in.Byte() % 61);
        t.strip->SetDataProvider(t.provider);
    } else if (name == "progresspageindicator") {
        t.indicator = std::static_pointer_cast<ktvpokerlib::CProgressPageIndicator>(
            ktvpokerlib::CProgressPageIndicator::CreateWithInit(definition));
        t.object = t.indicator;
        stage->AddChild(t.object, false);
        t.indicator->SetPageCount(in.Byte() % 16);
    } else {
        t.accordion = std::static_pointer_cast<ktvpokerlib::CGameLabSectionPagesAccordion>(
            ktvpokerlib::CGameLabSectionPagesAccordion::CreateWithInit(definition));
        t.object = t.accordion;
        stage->AddChild(t.object, false);
        t.accordion->SetPagesAdapter(std::make_shared<CFuzzAdapter>(in));
        t.accordion->SetCurrentPageIndex(in.Byte() % 13);
    }
    // Gives the control a first size and position, so that even a script without a layout step
    // acts on a control that has been laid out.
    t.object->Measure(MC::Make(1000, MC::AT_MOST), MC::Make(600, MC::AT_MOST));
    t.object->Layout(0, 0, t.object->GetMeasuredWidth(), t.object->GetMeasuredHeight());
    RunScript(t, in);
    if (t.accordion) {
        // Whatever the durations, a change ends within a few long frames.
        for (int i = 0; i < 4 && t.accordion->IsAnimationActive(); ++i)
            t.accordion->UpdateFrame(1LL << 40);
        Check(!t.accordion->IsAnimationActive(), "a page change finishes");
        t.accordion->SetPagesAdapter(nullptr);
    }
    // Takes the provider away while the strip is still on the stage, just as the accordion gives
    // up its adapter above.
    if (t.strip)
        t.strip->SetDataProvider(nullptr);
    stage->RemoveChild(t.object, false);
    return 0;
}
