// The 3D scene, its camera and light: matrices against glm's look-at and perspective for both depth ranges, the
// definition keys, undefined perspectives and views keeping the last matrix, and a render pass that hands its
// children the scene's matrices and leaves viewport, depth test and matrix stacks as it found them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/scene3d/C3DCamera.h"
#include "framework/displayobj/scene3d/C3DLight.h"
#include "framework/displayobj/scene3d/C3DSceneDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/scene3d/I3DScene.h"
#include "framework/render/CRenderSupport.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::C3DCamera;
using libzarn::C3DLight;
using libzarn::C3DSceneDisplayObject;
using libzarn::CDisplayObject;
using libzarn::CRenderSupport;
using libzarn::TRect;
using libzarn::test::CRecordingVideoDriver;

// The length is counted up to the terminating zero, so a definition cannot hold an embedded null.
// The variant is returned by value and can be used after the parser is gone.
CKtvVariant Parse(const char* text)
{
    CKtvVariant out;
    ktvdefparser::CKtvDefinitionParser2 parser(text, static_cast<int>(std::char_traits<char>::length(text)), {}, {});
    parser.ParseJson(out);
    return out;
}

// glm stores matrices by column, so the first index is the column and element [3][2] is the z
// translation. EXPECT rather than ASSERT lets one failing call report every element that differs,
// not just the first.
void ExpectMatrixNear(const glm::mat4& actual, const glm::mat4& expected, float tolerance = 1e-5f)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(actual[c][r], expected[c][r], tolerance) << "column " << c << " row " << r;
}

// The tolerance is absolute because the expected positions hold exact zeros, while float
// trigonometry gives small remainders: the cosine of 90 degrees comes out near -4e-8, not 0.
void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A child that notes what the render support carries while it draws.
class CProbe : public CDisplayObject {
public:
    // Everything is copied while the scene is drawing, because the scene puts the old state back
    // before its own Render returns and a later look would miss it. The driver pointer is used
    // unchecked, so this must not be reached with a support that has no driver.
    void Render(CRenderSupport* support, float alpha) override
    {
        ++renders;
        projection = support->GetProjectionMatrix();
        camera = support->GetCameraMatrix();
        viewport = support->GetCurrentViewport();
        receivedAlpha = alpha;
        depthTest = support->GetVideoDriver()->IsDepthTestEnabled();
    }
    int renders = 0;
    // An all-zero start matches neither a perspective nor the identity, so a probe that did not
    // draw cannot pass a matrix check by accident.
    glm::mat4 projection{0.0f};
    glm::mat4 camera{0.0f};
    TRect<int> viewport;
    // Lies outside the alphas the tests draw with, so it marks a probe that received none.
    float receivedAlpha = -1.0f;
    bool depthTest = false;
};

// Shared setup: a 400 by 300 outer viewport around a 200 by 100 scene with one probe child. The
// driver is declared before the support that points at it, so it is also destroyed after it.
class Scene3DTest : public ::testing::Test {
protected:
    // The flag chooses the depth range the driver reports, true for zero to one. The default
    // argument makes this a default constructor, which TEST_F needs to create the fixture.
    explicit Scene3DTest(bool depthZeroOne = true) : m_driver(depthZeroOne) {}
    void SetUp() override
    {
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        // Larger than the scene on both axes, so a viewport narrowed by the scene can be told from
        // the outer one.
        m_upSupport->UpdateViewPort(TRect<int>(0, 0, 400, 300), true);
        m_upSupport->SetOrtho(0, 0, 400, 300);
        m_spScene = C3DSceneDisplayObject::Create();
        // Gives the aspect 200 / 100 = 2 that the expected perspectives use.
        m_spScene->SetSize(200, 100);
        m_spProbe = std::make_shared<CProbe>();
        m_spScene->AddChild(m_spProbe, false);
    }
    // Calls the scene directly, with no parent pass. The scene's position is therefore not on the
    // model-view matrix unless the test puts it there first.
    void Draw(float alpha = 1.0f) { m_spScene->Render(m_upSupport.get(), alpha); }

    CRecordingVideoDriver m_driver;
    std::unique_ptr<CRenderSupport> m_upSupport;
    std::shared_ptr<C3DSceneDisplayObject> m_spScene;
    std::shared_ptr<CProbe> m_spProbe;
};

// A fixture of its own, because the driver takes its depth range at construction and SetUp runs
// too late to change it.
class Scene3DMinusOneToOneTest : public Scene3DTest {
protected:
    Scene3DMinusOneToOneTest() : Scene3DTest(false) {}
};

TEST_F(Scene3DTest, ANewSceneProjectsWithItsDefaultsThroughTheZeroToOneRange)
{
    EXPECT_FLOAT_EQ(m_spScene->GetFOVDegress(), 45.0f);
    EXPECT_FLOAT_EQ(m_spScene->GetZNearPlane(), 0.1f);
    EXPECT_FLOAT_EQ(m_spScene->GetZFarPlane(), 1000.0f);
    EXPECT_TRUE(m_spScene->GetDepthTestEnabled());
    EXPECT_TRUE(m_spScene->GetSetViewport());
    C3DCamera& camera = m_spScene->GetCamera();
    ExpectVecNear(camera.GetPosition(), {0, 0, 1});
    ExpectVecNear(camera.GetTarget(), {0, 0, 0});
    ExpectVecNear(camera.GetUp(), {0, 1, 0});
    // The same object must come back on each call, since tests and callers move the camera through
    // this reference.
    EXPECT_EQ(&camera, &m_spScene->GetCamera());
    // The cast matters: with several bases the interface part may sit at another address than the
    // scene object itself, and the query has to return the interface's address.
    EXPECT_EQ(m_spScene->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_3D_SCENE),
              static_cast<libzarn::I3DScene*>(m_spScene.get()));

    Draw();
    ASSERT_EQ(m_spProbe->renders, 1);
    // With an aspect of 2 and a 45 degree field, the vertical scale is 1 / tan(22.5) = 2.4142 and
    // the horizontal one half of that, 1.2071.
    ExpectMatrixNear(m_spProbe->projection, glm::perspectiveRH_ZO(glm::radians(45.0f), 2.0f, 0.1f, 1000.0f));
    ExpectMatrixNear(m_spProbe->camera, glm::lookAtRH(glm::vec3(0, 0, 1), glm::vec3(0), glm::vec3(0, 1, 0)));
    // The zero-to-one depth element by its formula: far / (near - far).
    EXPECT_NEAR(m_spProbe->projection[2][2], 1000.0f / (0.1f - 1000.0f), 1e-6f);
    // Together with [2][2] = -1.0001 this is about -0.10001. A point on the near plane, z = -0.1,
    // gets depth 0.10001 - 0.10001 = 0; one on the far plane gets 1000.1 - 0.1 = 1000, which
    // divided by w = 1000 is 1.
    EXPECT_NEAR(m_spProbe->projection[3][2], -1000.0f * 0.1f / (1000.0f - 0.1f), 1e-6f);
    // Makes clip w equal to -z, so the camera looks along negative z and points in front of it
    // have a positive w.
    EXPECT_FLOAT_EQ(m_spProbe->projection[2][3], -1.0f);
}

TEST_F(Scene3DMinusOneToOneTest, ADriverOfTheMinusOneToOneRangeGetsThatPerspective)
{
    m_spScene->SetFOVDegrees(60.0f);
    m_spScene->SetZNearPlane(1.0f);
    m_spScene->SetZFarPlane(500.0f);
    Draw();
    ExpectMatrixNear(m_spProbe->projection, glm::perspectiveRH_NO(glm::radians(60.0f), 2.0f, 1.0f, 500.0f));
    // The range starts at -1 here: at z = -1 the depth is 1.00401 - 2.00401 = -1 with w = 1, and
    // at z = -500 it is 502.004 - 2.004 = 500, divided by w = 500 gives 1.
    EXPECT_NEAR(m_spProbe->projection[2][2], -(501.0f) / 499.0f, 1e-6f);
    EXPECT_NEAR(m_spProbe->projection[3][2], -2.0f * 500.0f / 499.0f, 1e-5f);
}

TEST_F(Scene3DTest, TheFieldOfViewAndPlanesMarkTheProjectionOnlyWhenTheyChange)
{
    Draw();
    EXPECT_FALSE(m_spScene->IsProjectionDirty());
    // These are the defaults again, so the setters must compare before marking; otherwise each
    // repeated definition would cost a rebuild.
    m_spScene->SetFOVDegrees(45.0f);
    m_spScene->SetZNearPlane(0.1f);
    m_spScene->SetZFarPlane(1000.0f);
    EXPECT_FALSE(m_spScene->IsProjectionDirty());
    m_spScene->SetFOVDegrees(60.0f);
    EXPECT_TRUE(m_spScene->IsProjectionDirty());
    EXPECT_FLOAT_EQ(m_spScene->GetFOVDegress(), 60.0f);
    EXPECT_NEAR(m_spScene->GetFOVRadians(), 1.0471976f, 1e-6f);
    // Drawing rebuilds the projection and clears the mark, so the next check can only see what
    // SetWidth did. The same holds for the draw before OnLayout.
    Draw();
    // The width enters the aspect, which goes from 2 to 3.
    m_spScene->SetWidth(300);
    EXPECT_TRUE(m_spScene->IsProjectionDirty());
    Draw();
    // The scene already measures 300 by 100, so a layout marks the projection even when the size
    // stays the same, unlike the setters above.
    m_spScene->OnLayout(true, 0, 0, 300, 100);
    EXPECT_TRUE(m_spScene->IsProjectionDirty());
}

TEST_F(Scene3DTest, DefinitionKeysSetPlanesCameraAndViewport)
{
    // "zPlane" gives near and far as a pair and "zNear" overrides its first half: near ends as 2,
    // not 1, while far keeps the pair's 500.
    m_spScene->SetPropertiesAsVariant(
        Parse(R"({"fov": 30, "zPlane": [1, 500], "zNear": 2, "setViewport": false,
                  "camera": {"pos": [1, 2, 3], "target": [0, 1, 0]}})"));
    EXPECT_FLOAT_EQ(m_spScene->GetFOVDegress(), 30.0f);
    EXPECT_FLOAT_EQ(m_spScene->GetZNearPlane(), 2.0f);
    EXPECT_FLOAT_EQ(m_spScene->GetZFarPlane(), 500.0f);
    EXPECT_FALSE(m_spScene->GetSetViewport());
    ExpectVecNear(m_spScene->GetCamera().GetPosition(), {1, 2, 3});
    ExpectVecNear(m_spScene->GetCamera().GetTarget(), {0, 1, 0});

    // Wrong shapes are skipped key by key.
    m_spScene->SetPropertiesAsVariant(
        Parse(R"({"zPlane": [7], "camera": {"pos": [9, 9], "target": "x", "cameraType": 4}, "fov": "wide"})"));
    // A one-element "zPlane" must not set even the near plane, a two-element "pos" must not set x
    // and y, and a "cameraType" that is a number leaves the type alone. The values of the first
    // definition therefore all survive.
    EXPECT_FLOAT_EQ(m_spScene->GetFOVDegress(), 30.0f);
    EXPECT_FLOAT_EQ(m_spScene->GetZNearPlane(), 2.0f);
    ExpectVecNear(m_spScene->GetCamera().GetPosition(), {1, 2, 3});
    EXPECT_EQ(m_spScene->GetCamera().GetCameraType(), C3DCamera::CAMERA_TYPE_TARGET);
}

TEST_F(Scene3DTest, TheOrbitalCameraPlacesItselfAroundItsTarget)
{
    struct SCase {
        const char* definition;
        glm::vec3 position;
        glm::vec3 up;
    };
    // At rotX 0 the camera sits on positive z; at rotX 90 it lies in the xy plane, where rotY
    // turns it from positive y (0) to positive x (90), hence 5 + 2 = 7 in the last case. rotZ 90
    // rolls the up vector from y to negative x. Without a "radius" the distance is 100, and a
    // radius of 0 leaves the default position instead of putting the eye on the target.
    const SCase cases[] = {
        {R"({"cameraType": "orbital", "rotX": 90, "rotY": 0, "radius": 10})", {0, 10, 0}, {0, 1, 0}},
        {R"({"cameraType": "orbital", "rotX": 0, "radius": 10})", {0, 0, 10}, {0, 1, 0}},
        {R"({"cameraType": "orbital", "rotZ": 90})", {0, 0, 100}, {-1, 0, 0}},
        {R"({"cameraType": "orbital", "rotX": 90, "radius": 0})", {0, 0, 1}, {0, 1, 0}},
        {R"({"target": [5, 0, 0], "cameraType": "orbital", "rotX": 90, "rotY": 90, "radius": 2})", {7, 0, 0}, {0, 1, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.definition);
        // A new camera for each case, so angles, radius or target of one definition cannot carry
        // over into the next.
        C3DCamera camera;
        camera.SetPropertiesAsVariant(Parse(c.definition));
        EXPECT_EQ(camera.GetCameraType(), C3DCamera::CAMERA_TYPE_ORBITAL);
        ExpectVecNear(camera.GetPosition(), c.position);
        ExpectVecNear(camera.GetUp(), c.up);
    }
    // Any other type string is a target camera, and the orbit keys are not read.
    C3DCamera target;
    target.SetPropertiesAsVariant(Parse(R"({"cameraType": "free", "rotX": 90, "radius": 10})"));
    EXPECT_EQ(target.GetCameraType(), C3DCamera::CAMERA_TYPE_TARGET);
    ExpectVecNear(target.GetPosition(), {0, 0, 1});
}

TEST_F(Scene3DTest, TheViewIsRebuiltAfterChangesAndAnUndefinedViewKeepsTheLastOne)
{
    C3DCamera camera;
    // The getter itself rebuilds a marked view and clears the mark, which the next line relies on.
    ExpectMatrixNear(camera.GetViewMatrix(), glm::lookAtRH(glm::vec3(0, 0, 1), glm::vec3(0), glm::vec3(0, 1, 0)));
    EXPECT_FALSE(camera.IsViewMatrixDirty());
    camera.SetPosition(camera.GetPosition());
    EXPECT_TRUE(camera.IsViewMatrixDirty()) << "a position is stored and marks the view even when unchanged";
    camera.SetPosition(3, 4, 5);
    camera.SetTarget(1, 1, 1);
    const glm::mat4 valid = glm::lookAtRH(glm::vec3(3, 4, 5), glm::vec3(1, 1, 1), glm::vec3(0, 1, 0));
    ExpectMatrixNear(camera.GetViewMatrix(), valid);

    camera.SetPitch(0.0f);
    EXPECT_FALSE(camera.IsViewMatrixDirty()) << "an unchanged angle does nothing";
    // Yaw marks the view, yet for a target camera the rebuilt matrix is the same: position, target
    // and up alone define it.
    camera.SetYaw(10.0f);
    EXPECT_TRUE(camera.IsViewMatrixDirty());
    ExpectMatrixNear(camera.GetViewMatrix(), valid);

    // The eye on the target, then the view along the up vector: neither has a view, the last one stays.
    camera.SetPosition(1, 1, 1);
    ExpectMatrixNear(camera.GetViewMatrix(), valid);
    // The direction is (0, -8, 0), parallel to the up vector, so their cross product is zero and
    // there is no side axis to build from.
    camera.SetPosition(1, 9, 1);
    ExpectMatrixNear(camera.GetViewMatrix(), valid);

    C3DCamera fresh;
    // The default position is also (0, 0, 1), so this camera has the eye on its target before any
    // view was built and has no last matrix to keep.
    fresh.SetTarget(0, 0, 1);
    SCOPED_TRACE("identity before the first valid view");
    ExpectMatrixNear(fresh.GetViewMatrix(), glm::mat4(1.0f));
}

TEST_F(Scene3DTest, AnUndefinedPerspectiveKeepsThePreviousProjection)
{
    struct SCase {
        const char* what;
        float fov, zNear, zFar;
        int width, height;
    };
    // Each row breaks the formula in its own way: no height divides the aspect by zero, no width
    // makes the horizontal scale infinite, equal planes make far - near zero, a field of 0 has a
    // zero tangent, 180 degrees has no finite one, and a negative field would mirror the image.
    // Infinity and NaN would spread through the matrix.
    const SCase cases[] = {
        {"zero height", 45, 0.1f, 1000, 200, 0}, {"zero width", 45, 0.1f, 1000, 0, 100},
        {"near on far", 45, 5, 5, 200, 100},     {"field of view 0", 0, 0.1f, 1000, 200, 100},
        {"field of view 180", 180, 0.1f, 1000, 200, 100}, {"negative field", -30, 0.1f, 1000, 200, 100},
        {"infinite far", 45, 0.1f, INFINITY, 200, 100},   {"NaN field", NAN, 0.1f, 1000, 200, 100},
    };
    const glm::mat4 valid = glm::perspectiveRH_ZO(glm::radians(45.0f), 2.0f, 0.1f, 1000.0f);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs twice: on a new scene, where the identity must stay, and again after a
        // valid projection, where that one must stay.
        auto scene = C3DSceneDisplayObject::Create();
        scene->SetSize(c.width, c.height);
        scene->SetFOVDegrees(c.fov);
        scene->SetZNearPlane(c.zNear);
        scene->SetZFarPlane(c.zFar);
        // True asks for the zero-to-one depth range, as the comparison with the ZO perspective
        // below shows; no driver is involved here.
        scene->UpdateProjectionMatrix(true);
        ExpectMatrixNear(scene->GetProjectionMatrix(), glm::mat4(1.0f));

        // All the inputs are set back, since a single bad one left over would block the valid
        // projection as well.
        scene->SetSize(200, 100);
        scene->SetFOVDegrees(45);
        scene->SetZNearPlane(0.1f);
        scene->SetZFarPlane(1000);
        scene->UpdateProjectionMatrix(true);
        ExpectMatrixNear(scene->GetProjectionMatrix(), valid);
        scene->SetSize(c.width, c.height);
        scene->SetFOVDegrees(c.fov);
        scene->SetZNearPlane(c.zNear);
        scene->SetZFarPlane(c.zFar);
        scene->UpdateProjectionMatrix(true);
        ExpectMatrixNear(scene->GetProjectionMatrix(), valid);
    }
}

TEST_F(Scene3DTest, RenderNarrowsTheViewportAndRestoresEverythingItChanged)
{
    m_spScene->SetPos(40, 30);
    // Turned off beforehand so that a depth test seen by the probe must come from the scene, and
    // one still on afterwards means it was not restored.
    m_driver.EnableDepthTest(false);
    const glm::mat4 projectionBefore = m_upSupport->GetProjectionMatrix();
    const glm::mat4 cameraBefore = m_upSupport->GetCameraMatrix();
    // The parent's pass puts the scene's placement on the model-view before the scene draws.
    m_upSupport->PushMatrix();
    m_upSupport->TransformMatrix(m_spScene.get());
    Draw(0.5f);
    m_upSupport->PopMatrix();

    ASSERT_EQ(m_spProbe->renders, 1);
    // The left edge is the scene's x, 40, and the right edge 40 + its width of 200. Vertically
    // only the height is compared, so this test does not fix where the top lies.
    EXPECT_EQ(m_spProbe->viewport.left, 40);
    EXPECT_EQ(m_spProbe->viewport.right, 240);
    EXPECT_EQ(m_spProbe->viewport.bottom - m_spProbe->viewport.top, 100);
    EXPECT_TRUE(m_spProbe->depthTest);
    EXPECT_FLOAT_EQ(m_spProbe->receivedAlpha, 0.5f);
    EXPECT_FALSE(m_driver.IsDepthTestEnabled());
    // The support and the driver each report a viewport, and both have to be back at the outer
    // one; restoring just one would leave later drawing clipped or misplaced.
    EXPECT_EQ(m_upSupport->GetCurrentViewport().right, 400);
    EXPECT_EQ(m_driver.GetViewport().right, 400);
    ExpectMatrixNear(m_upSupport->GetProjectionMatrix(), projectionBefore);
    ExpectMatrixNear(m_upSupport->GetCameraMatrix(), cameraBefore);
}

TEST_F(Scene3DTest, WithoutItsOwnViewportOrAreaTheViewportIsNeverChanged)
{
    for (bool zeroSize : {false, true}) {
        SCOPED_TRACE(zeroSize ? "zero height" : "setViewport false");
        m_driver.ClearRecords();
        if (zeroSize)
            m_spScene->SetSize(200, 0);
        else
            m_spScene->SetPropertiesAsVariant(Parse(R"({"setViewport": false})"));
        Draw();
        // The outer viewport from SetUp; the scene's own would end at 200.
        EXPECT_EQ(m_spProbe->viewport.right, 400);
        EXPECT_EQ(m_spProbe->viewport.bottom, 300);
    }
}

TEST_F(Scene3DTest, HiddenChildrenAlphaZeroAndAMissingDriverDrawNothing)
{
    auto hidden = std::make_shared<CProbe>();
    hidden->SetVisible(false);
    m_spScene->AddChild(hidden, false);
    // Alpha 0 comes first; the normal draw after it shows that the same scene does reach its
    // child, so the zero count is due to the alpha.
    Draw(0.0f);
    EXPECT_EQ(m_spProbe->renders, 0);
    Draw();
    EXPECT_EQ(m_spProbe->renders, 1);
    EXPECT_EQ(hidden->renders, 0);

    // The scene has to return before its children in both calls: the probe uses the driver without
    // a check and would crash if it were reached.
    CRenderSupport noDriver(nullptr);
    auto scene = C3DSceneDisplayObject::Create();
    auto probe = std::make_shared<CProbe>();
    scene->AddChild(probe, false);
    scene->Render(&noDriver, 1.0f);
    scene->Render(nullptr, 1.0f);
    EXPECT_EQ(probe->renders, 0);
}

TEST_F(Scene3DTest, MeasureTakesTheOfferedSizeOrTheMinimum)
{
    m_spScene->SetMinimumSize(50, 500);
    // The size sits in the low bits of each word, below a flag in the top bits. The offered 120
    // exceeds the minimum of 50 and is taken; the offered 80 is below the minimum of 500, which
    // wins. The first word does not fit a signed int, hence the cast.
    m_spScene->OnMeasure(static_cast<int>(0x80000000u | 120), 0x40000000 | 80);
    EXPECT_EQ(m_spScene->GetMeasuredWidth(), 120);
    EXPECT_EQ(m_spScene->GetMeasuredHeight(), 500);
}

TEST(Light3DTest, DefaultsAndDefinitionKeys)
{
    C3DLight light;
    ExpectVecNear(light.GetPosition(), {0, 0, 0});
    EXPECT_EQ(light.GetAmbientColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(light.GetDiffuseColor(), glm::vec4(1.0f));
    EXPECT_EQ(light.GetSpecularColor(), glm::vec4(1.0f));
    light.SetPropertiesAsVariant(
        Parse(R"({"pos": [1, 2, 3], "colorAmbient": [255, 0, 51], "colorDiffuse": [128, 255, 255, 255]})"));
    ExpectVecNear(light.GetPosition(), {1, 2, 3});
    const glm::vec4 ambient = light.GetAmbientColor();
    EXPECT_NEAR(ambient.r, 1.0f, 1e-6f);
    // Three numbers are red, green and blue, scaled by 255: 51 / 255 = 0.2.
    EXPECT_NEAR(ambient.b, 0.2f, 1e-6f);
    // With four numbers alpha comes first, so the 128 lands in a and not in r.
    EXPECT_NEAR(light.GetDiffuseColor().a, 128.0f / 255.0f, 1e-6f);
    light.SetPropertiesAsVariant(Parse(R"({"pos": [1, 2]})"));
    ExpectVecNear(light.GetPosition(), {1, 2, 3});
}

TEST(Scene3DCreatorTest, TheCreatorBuildsScenesFromDefinitions)
{
    libzarn::CDisplayObjectsCreator creator;
    // The definition is applied during creation, so the object already has its field of view when
    // it is returned.
    auto object = creator.CreateDisplayObject("3dscene", Parse(R"({"fov": 50})"));
    auto* scene = dynamic_cast<C3DSceneDisplayObject*>(object.get());
    ASSERT_NE(scene, nullptr);
    EXPECT_FLOAT_EQ(scene->GetFOVDegress(), 50.0f);
}

} // namespace
