// The point mapper with its kept inverse against the object's own GlobalCoordinatesToLocal: the same points for
// moved, scaled, rotated and pivoted objects, and still the same after the object or its parent moved between
// two mappings (the kept inverse is never used for a matrix that changed).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/displayobj/CDisplayObject.h"
#include "pokerlib/displayobject/sliders/CGlobalPointMapper.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"

namespace {

using libzarn::CDisplayObject;
using libzarn::TPoint;

struct SPlacement {
    const char* what;
    TPoint<int> parentPos;
    float parentScale;
    TPoint<int> pos;
    float rotation;
    float scale;
    TPoint<int> pivot;
};

class GlobalPointMapperTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    void Place(const SPlacement& p)
    {
        m_spParent->SetPos(p.parentPos.x, p.parentPos.y);
        m_spParent->SetScale(p.parentScale);
        m_spChild->SetPos(p.pos.x, p.pos.y);
        m_spChild->SetRotation(p.rotation);
        m_spChild->SetScale(p.scale);
        m_spChild->SetPivot(p.pivot);
    }
    // Every point of a grid over the stage maps as the object maps it; the number of points compared.
    int ExpectSame(const char* what)
    {
        int compared = 0;
        for (int y = -40; y <= 640; y += 17) {
            for (int x = -40; x <= 1040; x += 23) {
                const TPoint<int> global(x, y);
                EXPECT_EQ(m_mapper.ToLocal(*m_spChild, global), m_spChild->GlobalCoordinatesToLocal(global))
                    << what << " at " << x << "," << y;
                ++compared;
            }
        }
        return compared;
    }
    void SetUp() override
    {
        CDisplayObjectStageFixture::SetUp();
        m_spParent = CDisplayObject::Create();
        m_spChild = CDisplayObject::Create();
        m_spStage->AddChild(m_spParent, false);
        m_spParent->AddChild(m_spChild, false);
    }

    std::shared_ptr<CDisplayObject> m_spParent;
    std::shared_ptr<CDisplayObject> m_spChild;
    ktvpokerlib::CGlobalPointMapper m_mapper;
};

const std::vector<SPlacement> kPlacements = {
    {"in place", {0, 0}, 1.0f, {0, 0}, 0.0f, 1.0f, {0, 0}},
    {"moved", {100, 50}, 1.0f, {30, 7}, 0.0f, 1.0f, {0, 0}},
    {"parent scaled", {100, 50}, 0.75f, {30, 7}, 0.0f, 1.0f, {0, 0}},
    {"scaled", {0, 0}, 1.0f, {10, 0}, 0.0f, 2.0f, {0, 0}},
    {"rotated and scaled", {100, 100}, 1.0f, {10, 0}, 90.0f, 2.0f, {0, 0}},
    {"pivoted", {20, 20}, 1.25f, {300, 200}, 30.0f, 0.5f, {40, 10}},
};

TEST_F(GlobalPointMapperTest, MapsAsTheObjectForEveryPlacement)
{
    for (const SPlacement& placement : kPlacements) {
        Place(placement);
        EXPECT_GT(ExpectSame(placement.what), 1000) << placement.what;
    }
}

TEST_F(GlobalPointMapperTest, FollowsTheObjectAndItsParentBetweenMappings)
{
    Place(kPlacements[1]);
    ExpectSame("before the move");
    m_spParent->SetPos(250, 120);
    ExpectSame("after the parent moved");
    m_spChild->SetScale(1.5f);
    ExpectSame("after the object was scaled");
    // Back to a placement mapped before: the same points as the object gives.
    Place(kPlacements[1]);
    ExpectSame("back in the first place");
}

} // namespace
