// Finding the display object behind an interface pointer: every framework type is found as itself (the object a
// language cast finds); the stage and null are not display objects, and an object that answers the query with
// another object is never taken for that other one.
#include <gtest/gtest.h>

#include <memory>

#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CProbeDisplayObject.h"
#include "shared/variant/CKtvVariant.h"

using libzarn::CDisplayObject;
using libzarn::IDisplayObject;
using ktvtest::CProbeDisplayObject;

namespace {

class CCastProbe : public CDisplayObject {
public:
    using CDisplayObject::AsDisplayObject;
};

// Answers the display object query with another object, as a wrapper handing interfaces on to a part would.
class CForwardingObject : public CProbeDisplayObject {
public:
    void* QueryInterface(libzarn::eDisplayObjectInterfaces id) override
    {
        if (id == libzarn::DISPLAY_OBJECT_INTERFACE_DISPLAY_OBJECT)
            return m_spInner->QueryInterface(id);
        return CProbeDisplayObject::QueryInterface(id);
    }
    std::shared_ptr<CDisplayObject> m_spInner = CDisplayObject::Create();
};

TEST(DisplayObjectCast, EveryFrameworkTypeIsFoundAsItself)
{
    libzarn::CDisplayObjectsCreator creator;
    const char* const types[] = {"group",          "image",        "bwimage",      "progressbar",
                                 "animation",      "packedanimation", "quad",       "quadmulticolor",
                                 "framelayout",    "linearlayout", "text",         "button",
                                 "thumbscrollbar", "tweenanimation", "tweenanimation_ltd", "reelanimation",
                                 "listview",       "editbox",      "scrolllayout", "pageswitch",
                                 "pageindicator",  "wheelview",    "3dscene",      "3dobject",
                                 "imagePerspective", "text_perspective"};
    for (const char* type : types) {
        SCOPED_TRACE(type);
        std::shared_ptr<IDisplayObject> object = creator.CreateDisplayObject(type, CKtvVariant());
        ASSERT_TRUE(object);
        CDisplayObject* expected = dynamic_cast<CDisplayObject*>(object.get());
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(CCastProbe::AsDisplayObject(object.get()), expected);
    }
}

TEST(DisplayObjectCast, StageForwardersAndNullAreNotDisplayObjects)
{
    auto stage = std::make_shared<libzarn::CStage>(nullptr);
    auto forwarding = std::make_shared<CForwardingObject>();
    EXPECT_EQ(CCastProbe::AsDisplayObject(nullptr), nullptr);
    EXPECT_EQ(CCastProbe::AsDisplayObject(stage.get()), nullptr);
    // The inner object is a display object, but not the one asked: answering it would move or invalidate the
    // wrong object.
    ASSERT_EQ(forwarding->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_DISPLAY_OBJECT),
              static_cast<void*>(forwarding->m_spInner.get()));
    EXPECT_EQ(CCastProbe::AsDisplayObject(forwarding.get()), nullptr);
    EXPECT_EQ(CCastProbe::AsDisplayObject(forwarding->m_spInner.get()), forwarding->m_spInner.get());
}

} // namespace
