#pragma once
// A touchable probe for input tests: a rectangle of its own as its bounds, a settable hot-zone design size, an
// optional claim on its children's touches, and counters of the key handlers the stage calls.

#include <memory>

#include "framework/tests/displayobj/support/CProbeDisplayObject.h"

namespace ktvtest {

class CInputProbe : public CProbeDisplayObject {
public:
    // Touchable, placed at (x, y) with the given size, reporting (0, 0, width, height) as its own rectangle.
    static std::shared_ptr<CInputProbe> Make(const char* id, int x, int y, int width, int height)
    {
        auto probe = std::make_shared<CInputProbe>();
        probe->SetID(id);
        probe->SetTouchable(true);
        probe->SetPos(x, y);
        probe->SetSize(width, height);
        probe->ReportBounds(libzarn::TRect<int>(0, 0, width, height));
        return probe;
    }

    void SetHotZoneDesignSize(int width, int height) { m_sizeHotZoneDesign = libzarn::TSize<int>(width, height); }
    void SetTouchSlop(int slop) { m_nTouchSlop = slop; }

    bool DoesInterceptChildrenTouches() const override { return m_bIntercepts; }

    bool OnKeyDown(const CKtvVariant& message) override
    {
        ++m_nKeyDowns;
        return CDisplayObject::OnKeyDown(message);
    }
    bool OnKeyUp(const CKtvVariant& message) override
    {
        ++m_nKeyUps;
        return CDisplayObject::OnKeyUp(message);
    }
    bool OnCharKey(const CKtvVariant& message) override
    {
        ++m_nCharKeys;
        return m_bHandlesChars || CDisplayObject::OnCharKey(message);
    }

    bool m_bIntercepts = false;
    bool m_bHandlesChars = false;
    int m_nKeyDowns = 0;
    int m_nKeyUps = 0;
    int m_nCharKeys = 0;
};

} // namespace ktvtest
