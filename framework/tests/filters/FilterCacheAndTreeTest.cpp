// Filters in display trees drawn through the Metal driver: the cache (the result image reused until the object asks
// for a new one), and the off-screen passes of an object inside clipped and masked parents, or with clipped content.

#include <gtest/gtest.h>

#include "framework/filters/CBlurFilter.h"
#include "framework/tests/filters/support/FilterPixelTest.h"

namespace libzarn::test {

namespace {

using metaltest::Near;
using metaltest::Rgba;
using metaltest::SFrame;

const Rgba kTransparent = {0, 0, 0, 0};
const Rgba kWhite = {255, 255, 255, 255};

class FilterCacheAndTreeTest : public FilterPixelTest {
protected:
    // A mask texture whose left half passes (alpha 255) and right half does not.
    std::shared_ptr<ITexture> LeftHalfMask()
    {
        return Texture(4, 4, [](int x, int) { return Rgba{255, 255, 255, x < 2 ? 255 : 0}; });
    }
};

TEST_F(FilterCacheAndTreeTest, TheCacheIsDrawnUntilTheObjectAsksForANewOne)
{
    auto spSquare = CFilterTestSprite::Make(16, 12, 16, 16, 0xFFFFFFFFu);
    auto spFilter = CBlurFilter::CreateBlurFilter(1.0f, 1.0f, 1.0f);
    spSquare->SetFilter(spFilter);
    spFilter->CreateCache();

    const SFrame first = Frame({spSquare});
    EXPECT_EQ(spSquare->GetRenders(), 1);
    EXPECT_TRUE(Near(first.At(15, 20), {101, 101, 101, 101}, 1));
    EXPECT_FALSE(std::dynamic_pointer_cast<CFragmentFilter>(spFilter)->GetPassTexture(0))
        << "rendering into the cache gives its pass textures back";

    // A changed object is not drawn again: the cached image stays what it was.
    spSquare->SetColor(0xFFFF0000u);
    const SFrame second = Frame({spSquare});
    EXPECT_EQ(spSquare->GetRenders(), 1);
    EXPECT_EQ(second.rgba, first.rgba);

    // The cache moves with the object.
    spSquare->SetPos(26, 12);
    SFrame frame = Frame({spSquare});
    EXPECT_EQ(spSquare->GetRenders(), 1);
    EXPECT_TRUE(Near(frame.At(25, 20), {101, 101, 101, 101}, 1));
    EXPECT_TRUE(Near(frame.At(34, 20), kWhite, 0));

    // Asking for a new cache, as an object does when it changes, draws it once more.
    spFilter->CreateCache();
    frame = Frame({spSquare});
    frame = Frame({spSquare});
    EXPECT_EQ(spSquare->GetRenders(), 2);
    EXPECT_TRUE(Near(frame.At(34, 20), {255, 0, 0, 255}, 0));

    // Without caching the object is drawn every frame.
    spFilter->SetUseCacheAllowed(false);
    Frame({spSquare});
    Frame({spSquare});
    EXPECT_EQ(spSquare->GetRenders(), 4);
    spFilter->CreateCache();
    Frame({spSquare});
    EXPECT_EQ(spSquare->GetRenders(), 5) << "a cache is not made while caching is not allowed";
}

TEST_F(FilterCacheAndTreeTest, AChangedMinimumOffsetRebuildsTheCache)
{
    auto spSquare = CFilterTestSprite::Make(16, 12, 16, 16, 0xFFFFFFFFu);
    auto spFilter = CBlurFilter::CreateBlurFilter(1.0f, 1.0f, 1.0f);
    spSquare->SetFilter(spFilter);
    spFilter->CreateCache();
    Frame({spSquare});
    Frame({spSquare});
    spFilter->SetMinPxOffsetInLayoutMode(spFilter->GetMinPxOffsetInLayoutMode());
    Frame({spSquare});
    EXPECT_EQ(spSquare->GetRenders(), 1) << "the same value changes nothing";
    spFilter->SetMinPxOffsetInLayoutMode(2.0f);
    Frame({spSquare});
    EXPECT_EQ(spSquare->GetRenders(), 2);
}

TEST_F(FilterCacheAndTreeTest, AFilteredObjectInAClippedParentIsClippedAndTheClipComesBack)
{
    auto spGroup = CFilterTestGroup::Make(0, 0, kWidth, kHeight);
    spGroup->SetClip(TRect<int>(0, 0, 24, kHeight));
    auto spBefore = CFilterTestSprite::Make(2, 2, 8, 4, 0xFF0000FFu);
    auto spSquare = CFilterTestSprite::Make(16, 12, 16, 16, 0xFFFFFFFFu);
    spSquare->SetFilter(CBlurFilter::CreateBlurFilter(1.0f, 1.0f, 1.0f));
    auto spAfter = CFilterTestSprite::Make(20, 40, 20, 4, 0xFF00FF00u);
    for (const auto& spChild : {std::static_pointer_cast<IDisplayObject>(spBefore),
                                std::static_pointer_cast<IDisplayObject>(spSquare),
                                std::static_pointer_cast<IDisplayObject>(spAfter)})
        spGroup->AddChild(spChild, false);
    auto spOutside = CFilterTestSprite::Make(40, 2, 4, 4, 0xFFFFFFFFu);
    const SFrame frame = Frame({std::static_pointer_cast<IDisplayObject>(spGroup), spOutside});

    EXPECT_TRUE(Near(frame.At(3, 3), {0, 0, 255, 255}, 0)) << "what was drawn before the passes stays";
    EXPECT_TRUE(Near(frame.At(15, 20), {101, 101, 101, 101}, 1));
    EXPECT_TRUE(Near(frame.At(23, 20), kWhite, 0));
    EXPECT_TRUE(Near(frame.At(24, 20), kTransparent, 0)) << "the result is cut by the parent's clip";
    EXPECT_TRUE(Near(frame.At(23, 41), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(24, 41), kTransparent, 0)) << "the clip holds again after the passes";
    EXPECT_TRUE(Near(frame.At(41, 3), kWhite, 0)) << "and is gone after the parent";
}

TEST_F(FilterCacheAndTreeTest, AFilteredObjectInAMaskedParentShowsOnlyWhereTheMaskPasses)
{
    // The mask covers the group's 32 x 48 and passes its left half, x < 16.
    auto spGroup = CFilterTestGroup::Make(0, 0, 32, kHeight);
    spGroup->SetMaskTexture(LeftHalfMask());
    auto spSquare = CFilterTestSprite::Make(8, 12, 16, 16, 0xFFFFFFFFu);
    spSquare->SetFilter(CBlurFilter::CreateBlurFilter(1.0f, 1.0f, 1.0f));
    spGroup->AddChild(spSquare, false);
    auto spAfter = CFilterTestSprite::Make(0, 40, 32, 4, 0xFF00FF00u);
    spGroup->AddChild(spAfter, false);
    const SFrame frame = Frame({spGroup});

    EXPECT_TRUE(Near(frame.At(7, 20), {101, 101, 101, 101}, 1));
    EXPECT_TRUE(Near(frame.At(15, 20), kWhite, 0));
    EXPECT_TRUE(Near(frame.At(16, 20), kTransparent, 0)) << "the mask stops the result";
    EXPECT_TRUE(Near(frame.At(15, 41), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(16, 41), kTransparent, 0)) << "and what follows it";
}

TEST_F(FilterCacheAndTreeTest, ClippedContentOfAFilteredObjectIsClippedInsideThePass)
{
    // A near copy (blur 0) of a group whose 16 x 16 content is clipped to its top-left 8 x 8 quarter.
    auto spFiltered = CFilterTestGroup::Make(20, 10, 16, 16);
    auto spInner = CFilterTestGroup::Make(0, 0, 16, 16);
    spInner->SetClip(TRect<int>(0, 0, 8, 8));
    spInner->AddChild(CFilterTestSprite::Make(0, 0, 16, 16, 0xFFFFFFFFu), false);
    spFiltered->AddChild(spInner, false);
    spFiltered->SetFilter(CBlurFilter::CreateBlurFilter(0.0f, 0.0f, 1.0f));
    const SFrame frame = Frame({spFiltered});

    EXPECT_TRUE(Near(frame.At(20, 10), kWhite, 1));
    EXPECT_TRUE(Near(frame.At(27, 17), kWhite, 1));
    EXPECT_TRUE(Near(frame.At(28, 12), kTransparent, 1));
    EXPECT_TRUE(Near(frame.At(22, 18), kTransparent, 1));
    EXPECT_TRUE(Near(frame.At(19, 10), kTransparent, 0));
}

TEST_F(FilterCacheAndTreeTest, AFilteredChildKeepsWhatItsFilteredParentDrewBeforeIt)
{
    // Near copies (blur 0): the outer group draws red, then a filtered child whose own passes interrupt the outer
    // pass; the outer pass resumes on its target and must still hold the red.
    auto spOuter = CFilterTestGroup::Make(8, 8, 32, 16);
    spOuter->AddChild(CFilterTestSprite::Make(0, 0, 8, 8, 0xFFFF0000u), false);
    auto spInner = CFilterTestGroup::Make(16, 0, 8, 8);
    spInner->AddChild(CFilterTestSprite::Make(0, 0, 8, 8, 0xFF00FF00u), false);
    spInner->SetFilter(CBlurFilter::CreateBlurFilter(0.0f, 0.0f, 1.0f));
    spOuter->AddChild(spInner, false);
    spOuter->SetFilter(CBlurFilter::CreateBlurFilter(0.0f, 0.0f, 1.0f));
    const SFrame frame = Frame({spOuter});

    EXPECT_TRUE(Near(frame.At(11, 11), {255, 0, 0, 255}, 1)) << "drawn before the inner filter's passes";
    EXPECT_TRUE(Near(frame.At(27, 11), {0, 255, 0, 255}, 1));
    EXPECT_TRUE(Near(frame.At(20, 11), kTransparent, 1));
}

TEST_F(FilterCacheAndTreeTest, ACachedResultInsideAClippedParentIsClipped)
{
    auto spGroup = CFilterTestGroup::Make(0, 0, kWidth, kHeight);
    spGroup->SetClip(TRect<int>(0, 0, 24, kHeight));
    auto spSquare = CFilterTestSprite::Make(16, 12, 16, 16, 0xFFFFFFFFu);
    auto spFilter = CBlurFilter::CreateBlurFilter(1.0f, 1.0f, 1.0f);
    spSquare->SetFilter(spFilter);
    spGroup->AddChild(spSquare, false);
    spFilter->CreateCache();
    Frame({spGroup});
    const SFrame frame = Frame({spGroup});
    EXPECT_EQ(spSquare->GetRenders(), 1);
    EXPECT_TRUE(Near(frame.At(15, 20), {101, 101, 101, 101}, 1));
    EXPECT_TRUE(Near(frame.At(24, 20), kTransparent, 0));
}

} // namespace

} // namespace libzarn::test
