#pragma once
// A fixture for display objects the library draws itself: the framework up once per suite (for the creator), a
// stage of its own on a recording window of a chosen size, and a recording driver whose draws are read back as
// the rectangles of the quads they drew.

#include <cstring>
#include <memory>
#include <vector>

#include <algorithm>

#include "framework/base/TRect.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace ktvpokertest {

class CDrawnObjectsFixture : public CFrameworkSuite {
protected:
    static CKtvVariant Parse(const char* pszText)
    {
        CKtvVariant out;
        ktvdefparser::CKtvDefinitionParser2 parser(pszText, static_cast<int>(std::strlen(pszText)), {}, {});
        parser.ParseJson(out);
        return out;
    }
    static int Exactly(int size)
    {
        return libzarn::CMeasureConstraint::Make(size, libzarn::CMeasureConstraint::EXACTLY);
    }

    // A stage on a window of the size; the objects tests add to it live as long as the fixture.
    libzarn::CStage& Stage(libzarn::TSize<int> size)
    {
        m_upWindow = std::make_unique<ktvtest::CRecordingWindow>(size);
        m_spStage = std::make_shared<libzarn::CStage>(m_upWindow.get());
        return *m_spStage;
    }

    // The object drawn once at full alpha with the identity matrix; the recorded draws of that pass.
    const std::vector<libzarn::test::CRecordingVideoDriver::SDraw>& Draw(libzarn::IDisplayObject& object,
                                                                           float alpha = 1.0f)
    {
        m_driver.ClearRecords();
        object.Render(m_upSupport.get(), alpha);
        m_upSupport->FinishQuadBatch();
        return m_driver.GetDraws();
    }

    // The bounding rectangles of every quad drawn (four vertices each), in drawing order.
    static std::vector<libzarn::TRect<float>> Quads(const std::vector<libzarn::test::CRecordingVideoDriver::SDraw>& draws)
    {
        std::vector<libzarn::TRect<float>> quads;
        for (const auto& draw : draws) {
            for (size_t q = 0; q + 3 < draw.vecVertices.size(); q += 4) {
                libzarn::TRect<float> rect(draw.vecVertices[q].x, draw.vecVertices[q].y, draw.vecVertices[q].x,
                                           draw.vecVertices[q].y);
                for (size_t i = q; i < q + 4; ++i) {
                    rect.left = std::min(rect.left, draw.vecVertices[i].x);
                    rect.top = std::min(rect.top, draw.vecVertices[i].y);
                    rect.right = std::max(rect.right, draw.vecVertices[i].x);
                    rect.bottom = std::max(rect.bottom, draw.vecVertices[i].y);
                }
                quads.push_back(rect);
            }
        }
        return quads;
    }

    libzarn::test::CRecordingVideoDriver m_driver;
    libzarn::test::CRecordingGPUProgram* m_pSprite = m_driver.AddProgram(libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D);
    std::unique_ptr<libzarn::CRenderSupport> m_upSupport = std::make_unique<libzarn::CRenderSupport>(&m_driver);
    std::unique_ptr<ktvtest::CRecordingWindow> m_upWindow;
    std::shared_ptr<libzarn::CStage> m_spStage;
};

} // namespace ktvpokertest
