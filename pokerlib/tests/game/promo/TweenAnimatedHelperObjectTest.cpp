// A display object bound to its animation interfaces: the single child of a tween animation is taken as image or
// text, anything else leaves the child pointers empty, and binding null clears all five.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/CTweenAnimatedHelperObject.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace ktvpokertest {
namespace {

using Helper = ktvpokerlib::CTweenAnimatedHelperObject;

// Builds display objects from JSON definitions through the framework's creator and wraps each in
// the helper, which is why the headless framework has to be running. For each object the helper's
// five pointers are checked twice, once after binding and once after null is assigned.
class TweenAnimatedHelperObjectTest : public CFrameworkSuite {};

TEST_F(TweenAnimatedHelperObjectTest, BindsTheInterfacesAndTheSingleChild)
{
    // Shared by the animation rows so that they differ in their children alone.
    constexpr const char* TWEENS = R"("tweens": [{"time": 0, "alpha": 1}, {"time": 10, "alpha": 0}])";
    struct SCase {
        std::string strDefinition;
        bool bAnimation;
        bool bImage;
        bool bText;
    };
    // A child is bound only if it is the only one: two images leave both child pointers null, as
    // does a single group. The last row has a single image too, but its parent is no tween
    // animation, so the image is not taken either.
    const SCase aCases[] = {
        {std::string(R"({"type": "tweenanimation", )") + TWEENS + R"(, "children": [{"type": "image"}]})", true, true, false},
        {std::string(R"({"type": "tweenanimation", )") + TWEENS + R"(, "children": [{"type": "text"}]})", true, false, true},
        {std::string(R"({"type": "tweenanimation", )") + TWEENS + R"(, "children": [{"type": "image"}, {"type": "image"}]})",
         true, false, false},
        {std::string(R"({"type": "tweenanimation", )") + TWEENS + R"(, "children": [{"type": "group"}]})", true, false, false},
        {R"({"type": "group", "children": [{"type": "image"}]})", false, false, false},
    };
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    for (const SCase& c : aCases) {
        CKtvVariant definition;
        ktvpokerlib::dbread::ParseJsonText(c.strDefinition, definition);
        // This pointer keeps the object alive while the helper holds plain pointers into it. The
        // helper is declared later, so it is destroyed first.
        const auto spObject = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
        // The helper and the checks below use the object directly, so a definition that cannot be
        // built has to stop the test.
        ASSERT_NE(spObject, nullptr) << c.strDefinition;
        Helper helper(spObject.get());
        EXPECT_EQ(helper.pObject, spObject.get());
        EXPECT_EQ(helper.pAnimation != nullptr, c.bAnimation) << c.strDefinition;
        EXPECT_EQ(helper.pTweenAnimation != nullptr, c.bAnimation) << c.strDefinition;
        EXPECT_EQ(helper.pImage != nullptr, c.bImage) << c.strDefinition;
        EXPECT_EQ(helper.pTextField != nullptr, c.bText) << c.strDefinition;
        if (c.bImage) {
            // The cast brings the image to the interface type that the child list uses, so both
            // sides are compared as the same kind of pointer.
            EXPECT_EQ(static_cast<libzarn::IDisplayObject*>(helper.pImage), spObject->GetChildAt(0).get());
        }
        // The same helper is reused on purpose: the image and text rows show that child pointers
        // which were set are cleared, not merely left at null.
        helper = nullptr;
        EXPECT_EQ(helper.pObject, nullptr);
        EXPECT_EQ(helper.pAnimation, nullptr);
        EXPECT_EQ(helper.pTweenAnimation, nullptr);
        EXPECT_EQ(helper.pImage, nullptr);
        EXPECT_EQ(helper.pTextField, nullptr);
    }
}

} // namespace
} // namespace ktvpokertest
