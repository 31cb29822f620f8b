#pragma once
// A child for container tests: wants a fixed content size, measures to it under its specs as a plain node would
// (ResolveSizeAndState), and records the specs of every measure and the rectangle of every layout.

#include <memory>
#include <utility>
#include <vector>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"

namespace ktvtest {

class CWrapProbe : public libzarn::CDisplayObject {
public:
    struct SRect {
        int left, top, right, bottom;
    };

    // A child wanting width x height, with the layout parameters' width and height codes.
    static std::shared_ptr<CWrapProbe> Make(int width, int height, int widthCode = libzarn::CLayoutParams::WRAP_CONTENT,
                                            int heightCode = libzarn::CLayoutParams::WRAP_CONTENT, float weight = 0.0f)
    {
        auto probe = std::make_shared<CWrapProbe>();
        probe->m_nWantedWidth = width;
        probe->m_nWantedHeight = height;
        libzarn::CLayoutParams* lp = probe->GetLayoutParams();
        lp->m_nWidth = widthCode;
        lp->m_nHeight = heightCode;
        lp->m_fWeight = weight;
        return probe;
    }

    libzarn::CLayoutParams& Params() { return *GetLayoutParams(); }
    void SetMargins(int left, int top, int right, int bottom)
    {
        libzarn::CLayoutParams& lp = Params();
        lp.m_nMarginLeft = left;
        lp.m_nMarginTop = top;
        lp.m_nMarginRight = right;
        lp.m_nMarginBottom = bottom;
    }

    void OnMeasure(int widthSpec, int heightSpec) override
    {
        m_vecSpecs.emplace_back(widthSpec, heightSpec);
        SetMeasuredDimension(ResolveSizeAndState(m_nWantedWidth, widthSpec, 0),
                             ResolveSizeAndState(m_nWantedHeight, heightSpec, 0));
    }
    void OnLayout(bool changed, int left, int top, int right, int bottom) override
    {
        m_vecLayouts.push_back(SRect{left, top, right, bottom});
        CDisplayObject::OnLayout(changed, left, top, right, bottom);
    }
    void Layout(int left, int top, int right, int bottom) override
    {
        m_last = SRect{left, top, right, bottom};
        CDisplayObject::Layout(left, top, right, bottom);
    }

    int m_nWantedWidth = 0;
    int m_nWantedHeight = 0;
    std::vector<std::pair<int, int>> m_vecSpecs;
    std::vector<SRect> m_vecLayouts;
    SRect m_last{-1, -1, -1, -1};
};

} // namespace ktvtest
