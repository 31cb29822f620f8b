#pragma once
// A line graph of a series of values from the bottom-left corner, one equal step per value, and a straight median
// line from that corner to the median at the right edge; drawn with its own vertex buffer in one draw call.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/displayobj/layouts/CLayoutBase.h"
#include "framework/render/SRenderVertexData.h"

namespace libzarn {
class CVideoDriverHandle;
class IGPUBufferObject;
class IGPUProgram;
class IVideoDriver;
} // namespace libzarn

class CGameLabMedianGraphCtrl : public libzarn::CLayoutBase {
public:
    static constexpr const char* TYPE_NAME = "mediangraph";
    static constexpr uint32_t DEFAULT_MEDIAN_LINE_COLOR = 0x0DFFFFFFu;
    static constexpr uint32_t DEFAULT_REAL_AVERAGE_COLOR = 0xFFFF0000u;
    static constexpr uint32_t DEFAULT_GRAPH_COLOR = 0xFF3AAA35u;

    static std::shared_ptr<CGameLabMedianGraphCtrl> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& properties);

    // Hands the vertex buffer to the driver's deferred release while the driver lives.
    ~CGameLabMedianGraphCtrl() override;
    CGameLabMedianGraphCtrl(const CGameLabMedianGraphCtrl&) = delete;
    CGameLabMedianGraphCtrl& operator=(const CGameLabMedianGraphCtrl&) = delete;

    // The layout's keys, then the colours, "showRealAverageValueLine" and "lineThickness" (each when present).
    void SetPropertiesAsVariant(const CKtvVariant& properties) override;
    void OnSizeChanged(int newWidth, int newHeight, int oldWidth, int oldHeight) override;
    void Render(libzarn::CRenderSupport* support, float parentAlpha) override;

    virtual float GetMedianValue() const;
    // Marks a rebuild only when the value differs (a NaN on either side differs).
    virtual void SetMedianValue(float fMedian);
    // Fewer than two values store none.
    virtual void SetAvailableMultipliers(const std::vector<float>& vecMultipliers);
    virtual void SetGraphData(const std::vector<float>& vecData);

    // The draw's first half without a GPU: rebuilds the vertices when marked, or rewrites their alphas when the
    // combined alpha changed; true when they must be uploaded. Call under the stage lock (Render does).
    bool PrepareVertices(float fAlpha);

    const std::vector<libzarn::SRenderVertexData>& GetVertices() const { return m_vecVertices; }
    const std::vector<float>& GetGraphData() const { return m_vecGraphData; }
    const std::vector<float>& GetAvailableMultipliers() const { return m_vecMultipliers; }
    bool IsRebuildPending() const { return m_bRebuild.load(); }
    float GetAppliedAlpha() const { return m_fAppliedAlpha; }
    libzarn::SColor GetMedianLineColor() const { return m_clrMedianLine; }
    libzarn::SColor GetRealAverageColor() const { return m_clrRealAverage; }
    libzarn::SColor GetGraphColor() const { return m_clrGraph; }
    float GetLineThickness() const { return m_fLineThickness; }
    bool GetShowRealAverageValueLine() const { return m_bShowRealAverageLine; }

protected:
    CGameLabMedianGraphCtrl();

private:
    // The scale's top: the largest finite value of the data and the median (0 without any).
    float ScaleTop() const;
    void RebuildVertices(float fAlpha);
    void RewriteAlphas(float fAlpha);
    // Takes the driver and the program; false when there is none to draw with.
    bool AcquireDriver(libzarn::CRenderSupport* support);
    void UploadVertices();
    void DrawLines(libzarn::CRenderSupport* support);

    libzarn::IVideoDriver* m_pVideoDriver = nullptr;
    libzarn::IGPUProgram* m_pProgram = nullptr;
    std::shared_ptr<libzarn::IGPUBufferObject> m_spBuffer;
    std::shared_ptr<libzarn::CVideoDriverHandle> m_spDriverHandle;
    libzarn::SColor m_clrMedianLine{DEFAULT_MEDIAN_LINE_COLOR};
    libzarn::SColor m_clrRealAverage{DEFAULT_REAL_AVERAGE_COLOR};
    libzarn::SColor m_clrGraph{DEFAULT_GRAPH_COLOR};
    float m_fLineThickness = 1.0f;
    bool m_bShowRealAverageLine = false;
    float m_fMedian = 0.0f;
    std::vector<float> m_vecMultipliers;
    std::vector<float> m_vecGraphData;
    std::vector<libzarn::SRenderVertexData> m_vecVertices;
    float m_fAppliedAlpha = -1.0f;
    // Vertices changed since the last upload (kept over frames that found no program to draw with).
    bool m_bUploadDue = false;
    std::atomic<bool> m_bRebuild{true};
};
