// The list view's kept measure for reused items, played against the plain path that measures every reused item
// again: random scripts of scrolls, far jumps, layout passes, width and stage-size changes, selections and data
// changes, over items that the provider rebinds with changes that ask for a layout (parameters set, visibility)
// and changes that do not (parameters and anchor points edited in place, a forced layout deep in the tree, a
// child added without a request, the item's own size edited in place). After every step both lists must show the
// same items at the same places with the same measured sizes, down to every descendant.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/CListViewLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using namespace libzarn;

// A frame that counts how often it measured itself.
class CCountingFrame : public CFrameLayout {
public:
    static std::shared_ptr<CCountingFrame> Make(int* counter)
    {
        std::shared_ptr<CCountingFrame> frame(new CCountingFrame());
        frame->m_pCounter = counter;
        return frame;
    }
    void OnMeasure(int widthConstraint, int heightConstraint) override
    {
        if (m_pCounter)
            ++*m_pCounter;
        CFrameLayout::OnMeasure(widthConstraint, heightConstraint);
    }

private:
    int* m_pCounter = nullptr;
};

// A quad whose extent is its own state: changing it forces a layout of the quad alone (which does not climb to
// the item), or asks for one the ordinary way (which does).
class CExtentQuad : public CQuad {
public:
    static std::shared_ptr<CExtentQuad> Make() { return std::shared_ptr<CExtentQuad>(new CExtentQuad()); }
    void SetExtent(int extent, bool request)
    {
        m_nExtent = extent;
        if (request)
            RequestLayout();
        else
            ForceLayout();
    }
    int GetExtent() const { return m_nExtent; }
    void OnMeasure(int, int) override { SetMeasuredDimension(m_nExtent, m_nExtent); }

private:
    int m_nExtent = 24;
};

// List parameters of a class derived from the list's own, which the list must still find.
class CDerivedListParams : public CListViewLayoutParams {};

CLayoutParams Params(int width, int height)
{
    CLayoutParams params;
    params.m_nWidth = width;
    params.m_nHeight = height;
    return params;
}

// Items of two view types; every bind draws one change from the provider's own generator.
class CChangingProvider : public CKtvListDataProviderBase {
public:
    CChangingProvider(bool vertical, unsigned seed) : m_bVertical(vertical), m_rng(seed) {}

    int GetCount() override { return m_nCount; }
    int GetItemId(int position) override { return position; }
    bool HasStableIds() override { return true; }
    int GetViewTypeCount() override { return 2; }
    int GetItemViewType(int position) override { return position % 7 == 3 ? 1 : 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    std::shared_ptr<IDisplayObject> GetDisplayObject(int position,
                                                     const std::shared_ptr<IDisplayObject>& recycled) override
    {
        std::shared_ptr<IDisplayObject> item = recycled ? recycled : Make(GetItemViewType(position));
        item->SetTag(CKtvVariant(position));
        if (recycled && GetItemViewType(position) == 0)
            Change(item);
        return item;
    }

    void SetCount(int count)
    {
        m_nCount = count;
        NotifyObserversOnChanged();
    }

    int m_nMeasures = 0;

private:
    // Along the list's axis and across it.
    CLayoutParams Sized(int cross, int axis) const { return m_bVertical ? Params(cross, axis) : Params(axis, cross); }

    std::shared_ptr<IDisplayObject> Make(int viewType)
    {
        auto root = CCountingFrame::Make(&m_nMeasures);
        if (viewType == 1) {
            // A fixed extent, with list parameters of a derived class installed up front.
            root->SetLayoutParams(Sized(CLayoutParams::MATCH_PARENT, 46));
            std::unique_ptr<CLayoutParams> derived = std::make_unique<CDerivedListParams>();
            *derived = *root->GetLayoutParams();
            root->ReplaceLayoutParams(derived);
            auto fill = CQuad::Create();
            fill->SetLayoutParams(Params(CLayoutParams::MATCH_PARENT, CLayoutParams::MATCH_PARENT));
            root->AddChild(fill, false);
            return root;
        }
        root->SetLayoutParams(Sized(CLayoutParams::MATCH_PARENT, CLayoutParams::WRAP_CONTENT));
        auto bar = CQuad::Create();
        bar->SetLayoutParams(Sized(CLayoutParams::MATCH_PARENT, 30));
        auto icon = CImage::Create();
        icon->SetLayoutParams(Params(32, 32));
        auto nested = CFrameLayout::Create();
        nested->SetLayoutParams(Params(CLayoutParams::WRAP_CONTENT, CLayoutParams::WRAP_CONTENT));
        auto share = CQuad::Create();
        CLayoutParams byViewport = Params(20, 20);
        (m_bVertical ? byViewport.m_nHeight : byViewport.m_nWidth) =
            m_bVertical ? CLayoutParams::FRACTION_OF_VIEWPORT_HEIGHT : CLayoutParams::FRACTION_OF_VIEWPORT_WIDTH;
        (m_bVertical ? byViewport.m_fHeightFraction : byViewport.m_fWidthFraction) = 0.08f;
        share->SetLayoutParams(byViewport);
        nested->AddChild(share, false);
        auto wide = CQuad::Create();
        wide->SetLayoutParams(byViewport);
        root->AddChild(bar, false);
        root->AddChild(icon, false);
        root->AddChild(nested, false);
        root->AddChild(wide, false);
        root->AddChild(CExtentQuad::Make(), false);
        return root;
    }

    void Change(const std::shared_ptr<IDisplayObject>& item)
    {
        IDisplayObject* bar = item->GetChildAt(0).get();
        IDisplayObject* icon = item->GetChildAt(1).get();
        std::shared_ptr<IDisplayObject> nested = item->GetChildAt(2);
        auto* extent = static_cast<CExtentQuad*>(item->GetChildAt(4).get());
        const bool vertical = m_bVertical;
        const int c = std::uniform_int_distribution<int>(0, 17)(m_rng);
        switch (c) {
        case 0: // a new size, set (asks for a layout)
            bar->SetLayoutParams(Sized(CLayoutParams::MATCH_PARENT, bar->GetLayoutParams()->m_nWidth == 30 ||
                                                                            bar->GetLayoutParams()->m_nHeight == 30
                                                                        ? 36
                                                                        : 30));
            break;
        case 1: // shown or hidden (asks for a layout)
            icon->SetVisible(!icon->GetVisible());
            break;
        case 2: // a margin edited in place (no request)
            (vertical ? bar->GetLayoutParams()->m_nMarginTop : bar->GetLayoutParams()->m_nMarginLeft) ^= 4;
            break;
        case 3: // an anchor point moved (no request)
            icon->SetAnchorPoint(icon->GetAnchorPoint().x == 0.0f ? TPoint<float>(0.5f, 0.5f)
                                                                  : TPoint<float>(0.0f, 0.0f));
            break;
        case 4: // a layout forced deep in the tree, which does not climb
            nested->GetChildAt(0)->ForceLayout();
            break;
        case 5: // the item's own extent edited in place (no request)
            (vertical ? item->GetLayoutParams()->m_nHeight : item->GetLayoutParams()->m_nWidth) =
                (vertical ? item->GetLayoutParams()->m_nHeight : item->GetLayoutParams()->m_nWidth) == 44
                    ? CLayoutParams::WRAP_CONTENT
                    : 44;
            break;
        case 6: // a child added or taken out without a request
            if (item->GetChildrenCount() > 5) {
                item->RemoveChildAt(5, false);
            } else {
                auto extra = CQuad::Create();
                extra->SetLayoutParams(Sized(10, 52));
                item->AddChild(extra, false);
            }
            break;
        case 8: // the extent quad's own state, with a forced layout that stays with it
        case 9: // the same, asking for a layout the ordinary way
            extent->SetExtent(extent->GetExtent() == 24 ? 28 : 24, c == 9);
            break;
        case 7: // a set size equal to the present one (no change at all)
            bar->SetLayoutParams(*bar->GetLayoutParams());
            break;
        default: // most binds change nothing
            break;
        }
    }

    bool m_bVertical;
    std::mt19937 m_rng;
    int m_nCount = 3000;
};

struct SWorld {
    ktvtest::CRecordingWindow window{TSize<int>(700, 500)};
    std::shared_ptr<CStage> stage = std::make_shared<CStage>(&window);
    std::shared_ptr<CListView> list = CListView::Create();
    std::shared_ptr<CChangingProvider> provider;
    bool vertical;
    int cross = 200;
    std::vector<std::string> log;

    SWorld(bool isVertical, unsigned seed)
        : provider(std::make_shared<CChangingProvider>(isVertical, seed)), vertical(isVertical)
    {
        stage->SetSize(700, 500);
        if (!vertical)
            list->SetOrientation(IListView::LIST_VIEW_HORIZONTAL);
        auto divider = CQuad::Create();
        divider->SetLayoutParams(Params(vertical ? CLayoutParams::MATCH_PARENT : 2,
                                        vertical ? 2 : CLayoutParams::MATCH_PARENT));
        list->SetDivider(divider);
        stage->AddChild(list, false);
        list->SetDataProvider(provider);
        Lay();
    }

    void Lay()
    {
        using MC = CMeasureConstraint;
        const int width = vertical ? cross : 420;
        const int height = vertical ? 420 : cross;
        list->ForceLayout();
        list->Measure(MC::Make(width, MC::EXACTLY), MC::Make(height, MC::EXACTLY));
        list->Layout(0, 0, width, height);
    }

    static void Describe(std::ostringstream& out, IDisplayObject* object)
    {
        out << '[' << object->GetPosX() << ',' << object->GetPosY() << ' ' << object->GetWidth() << 'x'
            << object->GetHeight() << " m" << object->GetMeasuredWidth() << 'x' << object->GetMeasuredHeight()
            << (object->GetVisible() ? "" : " hidden") << (object->IsLayoutRequested() ? " req" : "");
        for (int i = 0; i < object->GetChildrenCount(); ++i)
            Describe(out, object->GetChildAt(i).get());
        out << ']';
    }

    void Record(const std::string& step)
    {
        std::ostringstream out;
        out << step << " first " << list->GetTopVisibleItemPosition() << ':';
        for (int i = 0; i < list->GetChildrenCount(); ++i) {
            IDisplayObject* child = list->GetChildAt(i).get();
            out << ' ' << child->GetTag().AsInt() << (child->GetSelectedState() ? "s" : "");
            Describe(out, child);
        }
        log.push_back(out.str());
    }

    // One script step drawn from the script's own generator.
    void Step(std::mt19937& rng)
    {
        const int kind = std::uniform_int_distribution<int>(0, 19)(rng);
        std::string step;
        if (kind < 11) {
            const int delta = std::uniform_int_distribution<int>(-60, 60)(rng);
            list->ScrollListViewItemsBy(delta, kind == 0, true);
            step = "scroll " + std::to_string(delta);
        } else if (kind < 13) {
            const int delta = std::uniform_int_distribution<int>(-100000, 100000)(rng);
            list->ScrollListViewItemsBy(delta, false, true);
            step = "jump " + std::to_string(delta);
        } else if (kind == 13) {
            list->UpdateFrame(16);
            step = "frame";
        } else if (kind == 14) {
            Lay();
            step = "layout";
        } else if (kind == 15) {
            cross = cross == 200 ? 180 : 200;
            Lay();
            step = "cross " + std::to_string(cross);
        } else if (kind == 16) {
            const bool small = stage->GetSize().width == 700;
            stage->SetSize(small ? 800 : 700, small ? 600 : 500);
            Lay();
            step = "stage";
        } else if (kind == 17) {
            const int position = list->GetTopVisibleItemPosition() + std::uniform_int_distribution<int>(0, 8)(rng);
            list->SetSelectedItem(position);
            Lay();
            step = "select " + std::to_string(position);
        } else {
            const int count = std::uniform_int_distribution<int>(2000, 3000)(rng);
            provider->SetCount(count);
            Lay();
            step = "count " + std::to_string(count);
        }
        Record(step);
    }
};

struct SRun {
    std::vector<std::string> log;
    int measures = 0;
};

SRun Play(bool vertical, unsigned seed, bool plain)
{
    CListView::UsePlainRebinds(plain);
    SRun run;
    {
        SWorld world(vertical, seed);
        std::mt19937 rng(seed * 7919u + 1u);
        world.Record("start");
        for (int i = 0; i < 600; ++i)
            world.Step(rng);
        run.log = std::move(world.log);
        run.measures = world.provider->m_nMeasures;
    }
    CListView::UsePlainRebinds(false);
    return run;
}

TEST(ListViewRebindPathsTest, TheKeptMeasureMatchesMeasuringEveryReusedItem)
{
    struct SCase {
        bool vertical;
        unsigned seed;
    };
    const SCase cases[] = {{true, 1}, {true, 2}, {true, 3}, {false, 4}, {false, 5}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.vertical ? "vertical" : "horizontal") + " seed " + std::to_string(c.seed));
        const SRun plain = Play(c.vertical, c.seed, true);
        const SRun kept = Play(c.vertical, c.seed, false);
        ASSERT_EQ(plain.log.size(), kept.log.size());
        for (size_t i = 0; i < plain.log.size(); ++i)
            ASSERT_EQ(plain.log[i], kept.log[i]) << "first difference at step " << i;
        // The kept path really skipped measures; otherwise the comparison above would prove nothing.
        EXPECT_LT(kept.measures, plain.measures);
    }
}

// The list parameters are found whatever their class: the list's own, a class derived from it, or plain ones
// that the list replaces with its own.
TEST(ListViewRebindPathsTest, ListParametersAreFoundOnEitherPath)
{
    for (const bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain" : "fast");
        CListView::UsePlainRebinds(plain);
        auto own = CQuad::Create();
        std::unique_ptr<CLayoutParams> listParams = std::make_unique<CListViewLayoutParams>();
        own->ReplaceLayoutParams(listParams);
        auto derived = CQuad::Create();
        std::unique_ptr<CLayoutParams> derivedParams = std::make_unique<CDerivedListParams>();
        CLayoutParams* derivedRaw = derivedParams.get();
        derived->ReplaceLayoutParams(derivedParams);
        auto bare = CQuad::Create();
        bare->SetLayoutParams(Params(12, 34));

        EXPECT_EQ(CListViewLayoutParams::Of(own.get()), own->GetLayoutParams());
        EXPECT_EQ(CListViewLayoutParams::Of(derived.get()), derivedRaw);
        EXPECT_EQ(CListViewLayoutParams::Of(bare.get()), nullptr);
        EXPECT_EQ(CListViewLayoutParams::Of(nullptr), nullptr);
        CListViewLayoutParams* replaced = CListViewLayoutParams::GetCorrectListViewLayoutParameters(bare.get());
        ASSERT_NE(replaced, nullptr);
        EXPECT_EQ(replaced->m_nWidth, 12);
        EXPECT_EQ(replaced->m_nHeight, 34);
        EXPECT_EQ(CListViewLayoutParams::Of(bare.get()), replaced);
        CListView::UsePlainRebinds(false);
    }
}

} // namespace
