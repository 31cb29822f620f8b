#pragma once
// A fixture with a display-object creator on the boss and one stage on a window that records posted messages,
// for tests of the library's display objects without the headless framework. Definitions are built from JSON text.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

class CDisplayObjectStageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(1000, 600);
    }
    void TearDown() override
    {
        m_spStage.reset();
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
    }

    static CKtvVariant Json(const char* text)
    {
        ktvdefparser::CKtvDefinitionParser2 parser(text, static_cast<int>(std::strlen(text)), {}, {});
        CKtvVariant value;
        EXPECT_TRUE(parser.ParseJson(value)) << text;
        return value;
    }
    static CKtvVariant Pointer(int x, int y)
    {
        CKtvVariant m;
        m.Reset(CKtvVariant::Type::MAP);
        m.AddToMap("xstage", CKtvVariant(x));
        m.AddToMap("ystage", CKtvVariant(y));
        return m;
    }

    CPayloadRecordingWindow m_window{libzarn::TSize<int>(1000, 600)};
    std::shared_ptr<libzarn::CStage> m_spStage;
};

} // namespace ktvpokertest
