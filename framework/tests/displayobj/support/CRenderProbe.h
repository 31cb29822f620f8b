#pragma once
// Display objects for render and layout tests: a node that draws its own untextured quad before the base pass (as a
// quad does) and records what the pass hands its hooks; measure and layout probes (the second a layout container)
// that record their calls; and a filter that records the objects drawn through it.

#include <functional>
#include <memory>
#include <vector>

#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/layouts/ILayout.h"
#include "framework/filters/IFragmentFilter.h"

namespace ktvtest {

class CRenderProbe : public libzarn::CDisplayObject {
public:
    // A node at (x, y) of the size; with a colour whose alpha is not 0 it draws its quad in that colour.
    static std::shared_ptr<CRenderProbe> Make(int x, int y, int width, int height, libzarn::SColor color = 0u)
    {
        auto probe = std::make_shared<CRenderProbe>();
        probe->SetPos(x, y);
        probe->SetSize(width, height);
        probe->SetColor(color);
        probe->SetGPUProgram(libzarn::LIBZARNELO_SHADER_NAME_QUAD2D);
        probe->m_bDrawsQuad = color.GetAlpha() != 0;
        return probe;
    }

    void Render(libzarn::CRenderSupport* support, float parentAlpha) override
    {
        ++m_nRenders;
        if (m_bDrawsQuad)
            support->AddQuadBatch(this, parentAlpha, {});
        CDisplayObject::Render(support, parentAlpha);
    }
    void RenderBeforeChildren(libzarn::CRenderSupport* support, float alpha) override
    {
        m_fBeforeChildrenAlpha = alpha;
        CDisplayObject::RenderBeforeChildren(support, alpha);
    }
    void RenderAfterChildren(libzarn::CRenderSupport* support, float alpha) override
    {
        m_fAfterChildrenAlpha = alpha;
        CDisplayObject::RenderAfterChildren(support, alpha);
    }

    void SetClipToOwnBounds(bool clip)
    {
        m_bClipToOwnBounds = clip;
        m_bClipAreaDirty = true;
    }
    void SetObjectFill(libzarn::SColor color)
    {
        m_bObjectFill = true;
        m_colorObjectFill = color;
    }
    void SetClearStencilBufferBeforeRender(bool clear) { m_bClearStencilBufferBeforeRender = clear; }
    const TKtvString<char>& ObjectFillProgram() const { return m_strObjectFillGPUProgram; }

    int m_nRenders = 0;
    float m_fBeforeChildrenAlpha = -1.0f;
    float m_fAfterChildrenAlpha = -1.0f;

private:
    bool m_bDrawsQuad = false;
};

// Records its measure and layout calls; measures itself to the sizes of its specs.
class CMeasureProbe : public libzarn::CDisplayObject {
public:
    struct SLayoutCall {
        int left, top, right, bottom;
    };

    static std::shared_ptr<CMeasureProbe> Make() { return std::make_shared<CMeasureProbe>(); }

    void OnMeasure(int widthSpec, int heightSpec) override
    {
        m_vecMeasureSpecs.emplace_back(widthSpec, heightSpec);
        SetMeasuredDimension(libzarn::CMeasureConstraint::GetSize(widthSpec), libzarn::CMeasureConstraint::GetSize(heightSpec));
        for (int i = 0; i < GetChildrenCount(); ++i) {
            if (const auto child = GetChildAt(i))
                child->Measure(widthSpec, heightSpec);
        }
    }
    void Layout(int left, int top, int right, int bottom) override
    {
        ++m_nLayoutCalls;
        CDisplayObject::Layout(left, top, right, bottom);
        if (m_fnAfterLayout)
            m_fnAfterLayout(m_nLayoutCalls);
    }
    // Places every child over the whole own rectangle, as a frame layout with filling children does.
    void OnLayout(bool, int left, int top, int right, int bottom) override
    {
        m_vecLayouts.push_back(SLayoutCall{left, top, right, bottom});
        for (int i = 0; i < GetChildrenCount(); ++i) {
            if (const auto child = GetChildAt(i))
                child->Layout(0, 0, right - left, bottom - top);
        }
    }

    std::vector<std::pair<int, int>> m_vecMeasureSpecs;
    std::vector<SLayoutCall> m_vecLayouts;
    int m_nLayoutCalls = 0;
    // Called at the end of every Layout call with the number of calls so far.
    std::function<void(int)> m_fnAfterLayout;
};

class CLayoutProbe : public CMeasureProbe, public libzarn::ILayout {
public:
    static std::shared_ptr<CLayoutProbe> Make() { return std::make_shared<CLayoutProbe>(); }

    bool GetHoveredLayoutFlag() const override { return false; }
    void SetHoveredLayoutFlag(bool) override {}
    const libzarn::SColor& GetHoveredLayoutNormalStateColor() const override { return m_color; }
    void SetHoveredLayoutNormalStateColor(const libzarn::SColor&) override {}
    const libzarn::SColor& GetHoveredLayoutHoverStateColor() const override { return m_color; }
    void SetHoveredLayoutHoverStateColor(const libzarn::SColor&) override {}

private:
    libzarn::SColor m_color;
};

// Records the objects drawn through it and draws nothing; every other operation is inert.
class CRecordingFilter : public libzarn::IFragmentFilter {
public:
    void Render(libzarn::IDisplayObject* object, libzarn::CRenderSupport*, float parentAlpha) override
    {
        m_vecObjects.push_back(object);
        m_fLastAlpha = parentAlpha;
    }

    float GetResolution() const override { return 1.0f; }
    void SetResolution(float) override {}
    float GetXOffset() const override { return 0.0f; }
    void SetXOffset(float) override {}
    float GetYOffset() const override { return 0.0f; }
    void SetYOffset(float) override {}
    float GetXMargin() const override { return 0.0f; }
    void SetXMargin(float) override {}
    float GetYMargin() const override { return 0.0f; }
    void SetYMargin(float) override {}
    float GetMinPxOffsetInLayoutMode() const override { return 0.0f; }
    void SetMinPxOffsetInLayoutMode(float) override {}
    eFragmentFilterMode GetMode() const override { return FRAGMENT_FILTER_MODE_REPLACE; }
    void SetMode(eFragmentFilterMode) override {}
    bool IsAllowedUseCache() const override { return false; }
    void SetUseCacheAllowed(bool) override {}
    void CreatePrograms() override {}
    void Activate(int, libzarn::CRenderSupport*, libzarn::ITexture*) override {}
    void Deactivate(int, libzarn::CRenderSupport*, libzarn::ITexture*) override {}
    void CreateCache() override {}
    void ClearCache() override {}
    void SetFilterResultGPUProgram(const TKtvString<char>&) override {}
    void SetUniformColor(bool, const libzarn::SColor&, float) override {}
    std::shared_ptr<libzarn::IDisplayObject> RenderPasses(libzarn::IDisplayObject*, libzarn::CRenderSupport*, float,
                                                          bool) override
    {
        return {};
    }
    void CalculateBounds(libzarn::IDisplayObject*, libzarn::IDisplayObject*, float, bool,
                         libzarn::TRect<int>&) override
    {
    }
    void UpdateBuffers(const libzarn::TRect<int>&, int) override {}
    void UpdatePassTextures(int, int, float) override {}
    std::shared_ptr<libzarn::ITexture> GetPassTexture(int) override { return {}; }
    void DisposePassTextures() override {}
    void DisposeCache() override {}
    bool HasStageSizeRelatedParameter() const override { return false; }
    void RecalculateStageSizeRelatedParameters(libzarn::IStage*) override {}

    std::vector<libzarn::IDisplayObject*> m_vecObjects;
    float m_fLastAlpha = -1.0f;
};

} // namespace ktvtest
