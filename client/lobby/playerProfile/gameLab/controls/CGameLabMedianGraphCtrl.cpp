/*
 * Turns a series of values and a median into coloured line vertices and draws them from a vertex
 * buffer of its own. The data setters and a size change only store their input and mark a rebuild.
 * Render does the work under the stage lock: PrepareVertices rebuilds the vertices or rewrites
 * their alphas, a changed set is uploaded, and one call draws the graph and the median line
 * together.
 */
#include "client/lobby/playerProfile/gameLab/controls/CGameLabMedianGraphCtrl.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "framework/displayobj/CVideoDriverHandle.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/IGPUBufferObject.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace dbread = ktvpokerlib::dbread;
using Graph = CGameLabMedianGraphCtrl;
using libzarn::SRenderVertexData;

namespace {

// The float type code of vertex attributes, as the render support declares its own.
constexpr int ATTRIBUTE_FLOAT = 8;

// The attribute call takes its byte offset as a pointer; going through intptr_t widens the int to
// pointer size first.
const void* Offset(int bytes)
{
    return reinterpret_cast<const void*>(static_cast<intptr_t>(bytes));
}

// Maps 0 to 255 onto 0 to 1, so an alpha of 51 gives 0.2.
float OwnAlpha(libzarn::SColor color)
{
    return static_cast<float>(color.GetAlpha()) / 255.0f;
}

// The combined alpha goes into the alpha channel alone and red, green and blue stay unscaled,
// which is why RewriteAlphas can follow a fade without touching them.
void Paint(SRenderVertexData& vertex, libzarn::SColor color, float fAlpha)
{
    vertex.r = static_cast<float>(color.GetRed()) / 255.0f;
    vertex.g = static_cast<float>(color.GetGreen()) / 255.0f;
    vertex.b = static_cast<float>(color.GetBlue()) / 255.0f;
    vertex.a = OwnAlpha(color) * fAlpha;
}

// A vertex of the colour at the combined alpha, at the origin, its texture data zero.
SRenderVertexData Painted(libzarn::SColor color, float fAlpha)
{
    SRenderVertexData vertex;
    vertex.x = 0.0f;
    vertex.y = 0.0f;
    vertex.z = 0.0f;
    vertex.u = 0.0f;
    vertex.v = 0.0f;
    vertex.unit = 0.0f;
    Paint(vertex, color, fAlpha);
    return vertex;
}

// A value that is no number counts as 0: it can neither set the scale nor place a point.
float Finite(float f)
{
    return std::isfinite(f) ? f : 0.0f;
}

} // namespace

std::shared_ptr<Graph> Graph::Create()
{
    // The constructor is protected, so std::make_shared cannot reach it; when the object cannot be
    // allocated the result is null.
    Graph* pGraph = new (std::nothrow) Graph();
    return pGraph ? std::shared_ptr<Graph>(pGraph) : nullptr;
}

// Properties that are no map are ignored, and the graph comes back with its default colours.
std::shared_ptr<libzarn::IDisplayObject> Graph::CreateWithInit(const CKtvVariant& properties)
{
    std::shared_ptr<Graph> spGraph = Create();
    if (spGraph && properties.GetType() == CKtvVariant::Type::MAP)
        spGraph->SetPropertiesAsVariant(properties);
    return spGraph;
}

Graph::CGameLabMedianGraphCtrl()
{
    m_strGPUProgram = libzarn::LIBZARNELO_SHADER_NAME_COLOR_MVP;
}

Graph::~CGameLabMedianGraphCtrl()
{
    // Asks the handle rather than m_pVideoDriver, as the plain pointer cannot tell whether the
    // driver still exists.
    libzarn::IVideoDriver* pDriver = m_spDriverHandle ? m_spDriverHandle->Get() : nullptr;
    if (pDriver && m_spBuffer)
        pDriver->GarbageGPUBufferObject(std::move(m_spBuffer));
    m_pVideoDriver = nullptr;
    m_pProgram = nullptr;
}

void Graph::SetPropertiesAsVariant(const CKtvVariant& properties)
{
    if (properties.GetType() != CKtvVariant::Type::MAP)
        return;
    CLayoutBase::SetPropertiesAsVariant(properties);
    const std::pair<const char*, libzarn::SColor*> colors[] = {{"colorMedianLine", &m_clrMedianLine},
                                                               {"colorRealAverageValue", &m_clrRealAverage},
                                                               {"colorGraphData", &m_clrGraph}};
    // A key that is absent leaves its colour as it was, so a partial map changes only what it
    // names.
    for (const auto& [pszKey, pColor] : colors)
        if (const CKtvVariant* pValue = dbread::Find(properties, pszKey))
            *pColor = ParseDefinitionFileColorValue(*pValue);
    if (const CKtvVariant* pShow = dbread::Find(properties, "showRealAverageValueLine"))
        m_bShowRealAverageLine = dbread::Bool(pShow);
    if (const CKtvVariant* pThickness = dbread::Find(properties, "lineThickness"))
        m_fLineThickness = static_cast<float>(dbread::Double(pThickness));
}

void Graph::OnSizeChanged(int newWidth, int newHeight, int oldWidth, int oldHeight)
{
    CLayoutBase::OnSizeChanged(newWidth, newHeight, oldWidth, oldHeight);
    // The vertices hold positions worked out from the width and height, so a new size makes them
    // stale. The flag is atomic and is set here without taking the stage lock.
    m_bRebuild.store(true);
}

float Graph::GetMedianValue() const
{
    ktvpokerlib::CKtvStageLock lock(GetStage());
    return m_fMedian;
}

void Graph::SetMedianValue(float fMedian)
{
    ktvpokerlib::CKtvStageLock lock(GetStage());
    // Equal values only: NaN compares unequal to everything, itself included.
    if (fMedian == m_fMedian)
        return;
    m_fMedian = fMedian;
    m_bRebuild.store(true);
}

void Graph::SetAvailableMultipliers(const std::vector<float>& vecMultipliers)
{
    ktvpokerlib::CKtvStageLock lock(GetStage());
    if (vecMultipliers.size() < 2)
        m_vecMultipliers.clear();
    else
        m_vecMultipliers = vecMultipliers;
    m_bRebuild.store(true);
}

void Graph::SetGraphData(const std::vector<float>& vecData)
{
    ktvpokerlib::CKtvStageLock lock(GetStage());
    m_vecGraphData = vecData;
    m_bRebuild.store(true);
}

// Starts from the median, so a median above all the data sets the scale and its line still fits:
// data 2, 5, 3 with median 4 gives 5, with median 8 it gives 8.
float Graph::ScaleTop() const
{
    float fTop = Finite(m_fMedian);
    for (const float f : m_vecGraphData)
        fTop = std::max(fTop, Finite(f));
    return fTop;
}

// Writes two vertices per value, then two for the median line. With width 200, height 100, data 1,
// 2, 4, 3 and median 2, the top is 4, the scale 25 and the step 50. The graph runs from (0,100)
// through (50,75), (100,50) and (150,0) to (200,25), the median line from (0,100) to (200,50), in
// 10 vertices.
void Graph::RebuildVertices(float fAlpha)
{
    const size_t n = m_vecGraphData.size();
    const double dTop = ScaleTop();
    // Nothing to scale against: the graph draws nothing rather than dividing by zero.
    if (n == 0 || !(dTop > 0.0)) {
        // Empty vertices make PrepareVertices return false and Render stop before it touches the
        // driver.
        m_vecVertices.clear();
        return;
    }
    const double dWidth = GetWidth();
    const double dHeight = GetHeight();
    const double dScale = dHeight / dTop;
    // Values at or below 0 lie on the bottom edge, the top at the top edge.
    const auto y = [&](float v) { return static_cast<float>(std::clamp((dTop - Finite(v)) * dScale, 0.0, dHeight)); };
    const SRenderVertexData graph = Painted(m_clrGraph, fAlpha);
    // Every vertex starts in the graph's colour, so the loop sets positions only; the last two are
    // replaced by the median's.
    m_vecVertices.assign(2 * n + 2, graph);
    SRenderVertexData* pVertex = m_vecVertices.data();
    const double dStep = dWidth / static_cast<double>(n);
    // y grows downwards, so the full height is the bottom edge where the first segment begins.
    float fPrevY = static_cast<float>(dHeight);
    float fPrevX = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        // The last point lands on the right edge whatever the rounding of the steps.
        const float fX = i + 1 == n ? static_cast<float>(dWidth) : static_cast<float>(dStep * static_cast<double>(i + 1));
        const float fY = y(m_vecGraphData[i]);
        pVertex[2 * i].x = fPrevX;
        pVertex[2 * i].y = fPrevY;
        pVertex[2 * i + 1].x = fX;
        pVertex[2 * i + 1].y = fY;
        // Each segment has its own two vertices, so an inner point is stored twice: as the end of
        // one segment and the start of the next.
        fPrevX = fX;
        fPrevY = fY;
    }
    const SRenderVertexData median = Painted(m_clrMedianLine, fAlpha);
    pVertex[2 * n] = median;
    // x stays 0 from Painted, which puts this end in the bottom-left corner.
    pVertex[2 * n].y = static_cast<float>(dHeight);
    pVertex[2 * n + 1] = median;
    pVertex[2 * n + 1].x = static_cast<float>(dWidth);
    pVertex[2 * n + 1].y = y(m_fMedian);
}

// Relies on the order RebuildVertices writes: the last two vertices belong to the median line, all
// before them to the graph. Positions and colours stay as they are.
void Graph::RewriteAlphas(float fAlpha)
{
    const size_t nVertices = m_vecVertices.size();
    if (nVertices < 2)
        return;
    const float fGraph = OwnAlpha(m_clrGraph) * fAlpha;
    const float fMedian = OwnAlpha(m_clrMedianLine) * fAlpha;
    SRenderVertexData* pVertex = m_vecVertices.data();
    for (size_t i = 0; i + 2 < nVertices; ++i)
        pVertex[i].a = fGraph;
    pVertex[nVertices - 2].a = fMedian;
    pVertex[nVertices - 1].a = fMedian;
}

bool Graph::PrepareVertices(float fAlpha)
{
    if (m_bRebuild.load()) {
        // Cleared before the rebuild, so a mark set while it runs is kept for the next frame.
        m_bRebuild.store(false);
        RebuildVertices(fAlpha);
        m_fAppliedAlpha = fAlpha;
        return !m_vecVertices.empty();
    }
    // Same alpha and no mark: the vertices already uploaded still hold.
    if (fAlpha == m_fAppliedAlpha)
        return false;
    RewriteAlphas(fAlpha);
    m_fAppliedAlpha = fAlpha;
    return !m_vecVertices.empty();
}

// Only pointers that were found are kept, so a driver or program that is missing now is looked up
// again on the next frame.
bool Graph::AcquireDriver(libzarn::CRenderSupport* support)
{
    if (!m_pVideoDriver) {
        m_pVideoDriver = support->GetVideoDriver();
        m_spDriverHandle = libzarn::CVideoDriverHandle::Of(m_pVideoDriver);
    }
    if (!m_pVideoDriver)
        return false;
    if (!m_pProgram)
        m_pProgram = m_pVideoDriver->GetGPUProgram(m_strGPUProgram);
    return m_pProgram != nullptr;
}

// Each upload makes a new buffer and hands the old one to the driver for release, rather than
// writing into a buffer in use.
void Graph::UploadVertices()
{
    if (m_spBuffer)
        m_pVideoDriver->GarbageGPUBufferObject(std::move(m_spBuffer));
    m_spBuffer = m_pVideoDriver->CreateGPUBufferObject(
        m_vecVertices.data(), libzarn::IGPUBufferObject::BUFFER_TYPE_VERTEX,
        libzarn::IGPUBufferObject::BUFFER_USAGE_STATIC,
        static_cast<int>(m_vecVertices.size() * sizeof(SRenderVertexData)), SRenderVertexData::STRIDE, 0);
}

void Graph::DrawLines(libzarn::CRenderSupport* support)
{
    libzarn::IGPUProgram& program = *m_pProgram;
    program.Use();
    // Bound before the attributes are set, since their offsets count from the start of the bound
    // buffer.
    m_spBuffer->Bind();
    m_pVideoDriver->SetBlending(m_blendFunc);
    program.SetUniformMatrix4fPointer("ZRC_MMatrix", 1, false, &support->GetModelViewMatrix()[0][0]);
    program.SetUniformMatrix4fPointer("ZRC_VMatrix", 1, false, &support->GetCameraMatrix()[0][0]);
    program.SetUniformMatrix4fPointer("ZRC_PMatrix", 1, false, &support->GetProjectionMatrix()[0][0]);
    const int stride = SRenderVertexData::STRIDE;
    program.SetVertexAttribArray("a_position", 3, ATTRIBUTE_FLOAT, false, stride,
                                 Offset(SRenderVertexData::POSITION_OFFSET));
    program.SetVertexAttribArray("a_color", 4, ATTRIBUTE_FLOAT, false, stride, Offset(SRenderVertexData::COLOR_OFFSET));
    program.Commit();
    // The count is in vertices, not lines: 4 values give 10.
    m_pVideoDriver->DrawLinesArray(0, static_cast<unsigned long>(m_vecVertices.size()));
    m_spBuffer->Unbind();
    program.Cancel();
    support->IncreaseDrawCount(1);
}

void Graph::Render(libzarn::CRenderSupport* support, float parentAlpha)
{
    // Leaving here keeps a pending rebuild marked, so a hidden or fully transparent graph catches
    // up once it is drawn again.
    if (!support || parentAlpha == 0.0f || !GetVisible() || m_fAlpha == 0.0f)
        return;
    // The data and the vertices are the page's under the stage lock; the frame reads them under the same lock.
    ktvpokerlib::CKtvStageLock lock(GetStage());
    if (PrepareVertices(parentAlpha * m_fAlpha))
        m_bUploadDue = true;
    if (m_vecVertices.empty())
        return;
    // Quads batched so far are drawn first, so the graph lands on top of them and its own program
    // does not disturb the batch.
    support->FinishQuadBatch();
    if (!AcquireDriver(support))
        return;
    // The buffer test also repeats the upload on a later frame when an earlier one produced no
    // buffer.
    if (m_bUploadDue || !m_spBuffer) {
        UploadVertices();
        m_bUploadDue = false;
    }
    if (m_spBuffer)
        DrawLines(support);
}
