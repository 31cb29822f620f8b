#pragma once
// A plain display object that counts its hooks and invalidations, can report a rectangle as its bounds (as a
// drawable object does) and exposes its own quad, for tree, geometry and stage tests.

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectMatrix.h"

namespace ktvtest {

class CProbeDisplayObject : public libzarn::CDisplayObject {
public:
    static std::shared_ptr<CProbeDisplayObject> Make(const char* id = "")
    {
        auto object = std::make_shared<CProbeDisplayObject>();
        object->SetID(id);
        return object;
    }

    void Invalidate(bool onlyIfVisible) override
    {
        ++m_nInvalidations;
        CDisplayObject::Invalidate(onlyIfVisible);
    }
    void OnAddedToParent() override { ++m_nAdded; }
    void OnRemovedFromParent() override { ++m_nRemoved; }
    void OnPosChanged(int newX, int newY, int oldX, int oldY) override
    {
        m_nLastPosChange[0] = newX;
        m_nLastPosChange[1] = newY;
        m_nLastPosChange[2] = oldX;
        m_nLastPosChange[3] = oldY;
    }
    void UpdateFrame(long long elapsedMs) override
    {
        m_llLastElapsed = elapsedMs;
        ++m_nFrameUpdates;
        if (m_fnOnUpdate)
            m_fnOnUpdate();
        CDisplayObject::UpdateFrame(elapsedMs);
    }

    // With a rectangle set, the bounds are that rectangle's corners carried into the target's coordinates.
    void GetBounds(libzarn::IDisplayObject* target, libzarn::TRect<int>& out) override
    {
        if (!m_bReportsRect) {
            CDisplayObject::GetBounds(target, out);
            return;
        }
        glm::mat4 m;
        CalculateTransformationMatrix(target, m);
        const glm::vec3 a = libzarn::displaymatrix::Apply(m, float(m_rcOwn.left), float(m_rcOwn.top));
        const glm::vec3 b = libzarn::displaymatrix::Apply(m, float(m_rcOwn.right), float(m_rcOwn.bottom));
        out = libzarn::TRect<int>(int(std::min(a.x, b.x)), int(std::min(a.y, b.y)), int(std::max(a.x, b.x)),
                                  int(std::max(a.y, b.y)));
    }
    void ReportBounds(libzarn::TRect<int> rect)
    {
        m_bReportsRect = true;
        m_rcOwn = rect;
    }

    const libzarn::CVertexData2D& Quad() const { return m_vertexData; }
    bool ChildrenMarkedForSorting() const { return m_bChildrenNeedSorting; }

    std::atomic<int> m_nInvalidations{0};
    int m_nAdded = 0;
    int m_nRemoved = 0;
    int m_nLastPosChange[4] = {0, 0, 0, 0};
    std::atomic<int> m_nFrameUpdates{0};
    std::atomic<long long> m_llLastElapsed{0};
    std::function<void()> m_fnOnUpdate;

private:
    bool m_bReportsRect = false;
    libzarn::TRect<int> m_rcOwn;
};

} // namespace ktvtest
