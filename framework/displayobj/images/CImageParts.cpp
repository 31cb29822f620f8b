// The image's stretched parts: a scale area cuts the texture into three or nine cells, laid out so that the border
// cells keep their size (scaled by the designed factor) and the middle ones stretch.

#include <algorithm>
#include <cmath>

#include "framework/displayobj/images/CImage.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/CTexture.h"
#include "framework/render/ITexture.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

// One cut of the texture. The region is in texture pixels; the frame is relative to the region's
// own corner and gives the cell's size before trimming, or stays empty when the cell touches no
// trimmed edge. With a texture frame starting at -5 and an area starting at 10, the left cell has
// region 0..5 and frame -5..5: ten units wide, five of them pixels.
struct SCell {
    TRect<int> region;
    TRect<int> frame;
};

// Truncates toward zero, so 7 by 1.5 gives 10. The clamp keeps the cast to int defined for huge
// products, and an infinite or NaN product counts as no size at all.
int TruncScaled(long long value, double factor)
{
    const double scaled = static_cast<double>(value) * factor;
    if (!std::isfinite(scaled))
        return 0;
    return static_cast<int>(std::clamp(scaled, -2147483647.0, 2147483647.0));
}

} // namespace

// Makes an empty part for the two builders. The strong reference is requested before the texture
// is set because the builders pass a freshly cut texture that they do not keep themselves. The
// stretched fit makes the cell fill whatever size PlacePart gives it.
std::shared_ptr<CImage> CImage::CreateScaledImagePartObj()
{
    std::shared_ptr<CImage> part = Create();
    if (!part)
        return {};
    part->SetGPUProgram(GetGPUPorgram());
    part->SetKeepTextureStrongRef(true);
    part->SetScaleType(IMAGE_SCALE_FIT_XY);
    return part;
}

// Replaces the parts with cells cut along the edges of the area, which is measured on the
// untrimmed picture; adding the frame's left or top turns an area edge into a texture pixel. Cells
// are stored row by row, the order UpdateScaledImageBySize indexes them in. An area that is empty
// on both axes, or reversed on one, produces no cells and leaves the list empty.
void CImage::BuildScaledParts(const std::shared_ptr<ITexture>& texture, const TRect<int>& a)
{
    m_vecParts.clear();
    const TSize<int>& size = texture->GetSize();
    const int w = size.width, h = size.height;
    TRect<int> f(0, 0, w, h);
    TRect<int> frame;
    // A frame without a positive width and height counts as no trim, so the whole texture stands
    // in for it and every offset below becomes zero.
    if (texture->GetTextureFrame(frame) && frame.GetWidth() > 0 && frame.GetHeight() > 0)
        f = frame;
    const int fl = f.left, ft = f.top, fr = f.right, fb = f.bottom;
    const int L = a.left, T = a.top, R = a.right, B = a.bottom;
    const TRect<int> none;
    std::vector<SCell> cells;
    // No width but some height: three full-width rows, top, middle and bottom. The untrimmed
    // heights are T, B - T and what remains below B.
    if (L == R && T < B) {
        cells = {{{0, 0, w, T + ft}, fl != 0 || fr != w || ft != 0 ? TRect<int>(fl, ft, fr, T + ft) : none},
                 {{0, T + ft, w, B + ft}, fl != 0 || fr != w ? TRect<int>(fl, 0, fr, B - T) : none},
                 {{0, B + ft, w, h}, fl != 0 || fr != w || fb != h ? TRect<int>(fl, 0, fr, fb - B - ft) : none}};
    } else if (T == B && L < R) {
        // No height but some width: three full-height columns, left, middle and right, with the
        // same arithmetic turned by a quarter.
        cells = {{{0, 0, L + fl, h}, fl != 0 || ft != 0 || fb != h ? TRect<int>(fl, ft, L + fl, fb) : none},
                 {{L + fl, 0, R + fl, h}, ft != 0 || fb != h ? TRect<int>(0, ft, R - L, fb) : none},
                 {{R + fl, 0, w, h}, ft != 0 || fb != h || fr != w ? TRect<int>(0, ft, fr - R - fl, fb) : none}};
    } else if (L < R && T < B) {
        // Both spans are real: nine cells. Corners may need a frame for trim on two sides, edge
        // cells for trim on one, and the centre takes none because it meets no outer edge.
        cells = {
            {{0, 0, L + fl, T + ft}, fl != 0 || ft != 0 ? TRect<int>(fl, ft, fl + L, ft + T) : none},
            {{L + fl, 0, R + fl, T + ft}, ft != 0 ? TRect<int>(0, ft, R - L, ft + T) : none},
            {{R + fl, 0, w, T + ft}, ft != 0 || fr != w ? TRect<int>(0, ft, fr - R - fl, ft + T) : none},
            {{0, T + ft, L + fl, B + ft}, fl != 0 ? TRect<int>(fl, 0, fl + L, B - T) : none},
            {{L + fl, T + ft, R + fl, B + ft}, none},
            {{R + fl, T + ft, w, B + ft}, fr != w ? TRect<int>(0, 0, fr - R - fl, B - T) : none},
            {{0, B + ft, L + fl, h}, fl != 0 || fb != h ? TRect<int>(fl, 0, fl + L, fb - B - ft) : none},
            {{L + fl, B + ft, R + fl, h}, fb != h ? TRect<int>(0, 0, R - L, fb - B - ft) : none},
            {{R + fl, B + ft, w, h}, fr != w || fb != h ? TRect<int>(0, 0, fr - R - fl, fb - B - ft) : none}};
    }
    for (const SCell& cell : cells) {
        std::shared_ptr<CImage> part = CreateScaledImagePartObj();
        // A partial grid is never kept: the layout recognises its kind by the number of parts, so
        // one failure drops them all.
        if (!part) {
            m_vecParts.clear();
            return;
        }
        part->SetTexture(CTexture::CreateFromTexture(texture, cell.region, cell.frame, false));
        // Colour and alpha are copied here for three and nine parts; Build25PatchParts leaves that
        // to the updates SetArea25Patch runs after it.
        part->SetColor(GetColor());
        part->SetAlpha(GetAlpha());
        m_vecParts.push_back(std::move(part));
    }
}

namespace {

// Four non-negative ints of a list, false for any other shape.
bool ReadFour(const CKtvVariant* list, int out[4])
{
    // Exactly four entries are required. On failure the output may be partly written, so a caller
    // must discard it, as SetArea25Patch does by returning.
    if (!list || list->GetType() != CKtvVariant::Type::VECTOR || list->GetSize() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const CKtvVariant* entry = list->VectorAt(i);
        // The range test relies on the integer kinds standing together in the enumeration, from
        // BYTE to UINT64; float kinds are refused.
        if (!entry || entry->GetType() < CKtvVariant::Type::BYTE || entry->GetType() > CKtvVariant::Type::UINT64)
            return false;
        const long long value = entry->AsInt64();
        if (value < 0 || value > 0x7FFFFFFF)
            return false;
        out[i] = static_cast<int>(value);
    }
    return true;
}

} // namespace

// Takes two lists of four sizes, columns then rows; the fifth cell of each axis is whatever the
// untrimmed texture has left. With a width of 100, columns 10, 20, 10, 20 leave 40 for the last. A
// malformed definition returns before any state changes, so the present parts survive.
void CImage::SetArea25Patch(const CKtvVariant& definition)
{
    int columns[4], rows[4];
    if (definition.GetType() != CKtvVariant::Type::VECTOR || definition.GetSize() != 2 ||
        !ReadFour(definition.VectorAt(0), columns) || !ReadFour(definition.VectorAt(1), rows))
        return;
    std::shared_ptr<ITexture> texture = m_wpTexture.lock();
    if (!texture) {
        // Without a texture there is nothing to check the sizes against. With auto refresh on, the
        // definition is kept as pending and displaces both scale areas, as the two ways of cutting
        // exclude each other; otherwise it is dropped.
        if (m_bAutoRefresh) {
            m_varPending25Patch.CopyFrom(definition);
            m_rcScaleArea = TRect<int>();
            m_rcPendingScaleArea = TRect<int>();
        }
        return;
    }
    const TSize<int>& original = texture->GetOriginalSize();
    TSize<int> untrimmed = original;
    TRect<int> frame;
    if (texture->GetTextureFrame(frame) && frame.GetWidth() > 0 && frame.GetHeight() > 0)
        untrimmed = TSize<int>(frame.GetWidth(), frame.GetHeight());
    // The leading 0LL makes the additions 64-bit: four sizes near the int limit would otherwise
    // overflow before the comparison.
    const long long sumX = 0LL + columns[0] + columns[1] + columns[2] + columns[3];
    const long long sumY = 0LL + rows[0] + rows[1] + rows[2] + rows[3];
    // Cells past the texture would cut negative regions: ignored like an area past the texture.
    if (sumX > untrimmed.width || sumY > untrimmed.height)
        return;
    // The sizes are stored before the layout runs, because UpdateScaledImageBySize lays out 25
    // parts only if both stored lists hold four entries. The new parts carry no colour, alpha or
    // black and white state yet, hence the updates that follow.
    Build25PatchParts(texture, columns, rows);
    m_vec25PatchColumns.assign(columns, columns + 4);
    m_vec25PatchRows.assign(rows, rows + 4);
    m_rcScaleArea = TRect<int>();
    m_rcPendingScaleArea = TRect<int>();
    m_varPending25Patch = CKtvVariant();
    UpdateScaledImageBySize();
    UpdateScaledImageByBWState();
    if (m_bPerVertexAlphas)
        UpdateScaledImageByVerticesAlpha(-1);
    else
        UpdateScaledImageByAlpha();
    if (m_bPerVertexColors)
        UpdateScaledImageByVerticesColor(-1);
    else
        UpdateScaledImageByColor();
}

// Cuts five columns by five rows, stored row by row. Both axes are worked out first by the same
// helper, then each cell combines one column with one row.
void CImage::Build25PatchParts(const std::shared_ptr<ITexture>& texture, const int columns[4], const int rows[4])
{
    m_vecParts.clear();
    const TSize<int>& size = texture->GetSize();
    const int w = size.width, h = size.height;
    TRect<int> f(0, 0, w, h);
    TRect<int> frame;
    const bool trimmed = texture->GetTextureFrame(frame) && frame.GetWidth() > 0 && frame.GetHeight() > 0;
    if (trimmed)
        f = frame;
    // Starts and widths along one axis; a trimmed axis shifts the starts by the trim offset.
    auto axis = [](const int given[4], int offset, int full, int textureSide, int start[5], int extent[5],
                   int frameLo[5], int frameHi[5]) {
        // The sum runs over untrimmed sizes while start and extent receive texture pixels, extent
        // being the cell's end and not its width. Sizes 10, 20, 10, 20 of a full 100, offset -4
        // and a texture side of 92 give the first cell pixels 0..6 with frame -4..6, and the last
        // pixels 56..92 with frame 0..40.
        int sum = 0;
        for (int j = 0; j < 5; ++j) {
            const int cell = j < 4 ? given[j] : full - sum;
            const int lo = std::clamp(j == 0 ? 0 : sum + offset, 0, textureSide);
            // The lower bound is the cell's own start, so a cell lying wholly in the trimmed
            // margin becomes empty instead of negative. The last cell runs to the texture's side
            // whatever the sum says.
            const int hi = std::clamp(j == 4 ? textureSide : sum + cell + offset, lo, textureSide);
            start[j] = lo;
            extent[j] = hi;
            frameLo[j] = j == 0 ? offset : 0;
            frameHi[j] = j == 0 ? offset + cell : cell;
            sum += j < 4 ? given[j] : 0;
        }
    };
    int xs[5], xe[5], xfl[5], xfh[5], ys[5], ye[5], yfl[5], yfh[5];
    axis(columns, f.left, f.right - f.left, w, xs, xe, xfl, xfh);
    axis(rows, f.top, f.bottom - f.top, h, ys, ye, yfl, yfh);
    const bool trimX = f.left != 0 || f.right != w;
    const bool trimY = f.top != 0 || f.bottom != h;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            std::shared_ptr<CImage> part = CreateScaledImagePartObj();
            if (!part) {
                m_vecParts.clear();
                return;
            }
            TRect<int> cellFrame;
            if (trimX) {
                cellFrame.left = xfl[column];
                cellFrame.right = xfh[column];
            }
            if (trimY) {
                cellFrame.top = yfl[row];
                cellFrame.bottom = yfh[row];
            }
            const TRect<int> region(xs[column], ys[row], xe[column], ye[row]);
            part->SetTexture(CTexture::CreateFromTexture(texture, region, cellFrame, false));
            m_vecParts.push_back(std::move(part));
        }
    }
}

// Cells 0, 2 and 4 keep their size times the factor, while 1 and 3 share the rest equally. Sizes
// 10, 20, 10, 20 of 100, factor 1 and an extent of 200 give fixed cells 10, 10 and 40, so the rest
// is 140 and the result is 10, 70, 10, 70, 40.
void CImage::Layout25PatchAxis(const std::vector<int>& given, int untrimmed, int extent, double k, int cells[5])
{
    const long long sum = 0LL + given[0] + given[1] + given[2] + given[3];
    cells[0] = TruncScaled(given[0], k);
    cells[2] = TruncScaled(given[2], k);
    cells[4] = TruncScaled(untrimmed - sum, k);
    const long long rest = static_cast<long long>(extent) - cells[0] - cells[2] - cells[4];
    const int half = static_cast<int>(std::clamp(rest >> 1, -0x3FFFFFFFLL, 0x3FFFFFFFLL));
    cells[1] = cells[3] = half;
    if (half < 0) {
        const int quarter = static_cast<int>(std::clamp(rest >> 2, -0x3FFFFFFFLL, 0LL));
        cells[0] += quarter;
        cells[4] += quarter;
        cells[1] = cells[3] = 0;
    }
}

// Tells how much larger the stage is than the one the borders were designed for: a stage 1280 wide
// with a designed width of 640 gives 2, so a border of 12 is drawn as 24. The designed width takes
// precedence over the height, and 1 is the answer without a stage, a stage size or a designed
// size.
double CImage::DesignedBorderFactor() const
{
    if (!m_pStage)
        return 1.0;
    TSize<int> s = m_pStage->GetSize();
    // With stage layout mode disabled the viewport is the measure; otherwise a positive designed
    // aspect ratio selects the calculated size over the raw stage size.
    if (m_pStage->IsDisabledStageLayoutMode()) {
        const TRect<int>& viewport = m_pStage->GetViewport();
        s = TSize<int>(viewport.GetWidth(), viewport.GetHeight());
    } else if (m_pStage->GetLayoutDesignedAspectRatio() > 0.0f) {
        s = m_pStage->GetLayoutDesignedSizeCalculated();
    }
    if (s.width == 0 || s.height == 0)
        return 1.0;
    if (m_nScaleAreaDesignedWidth != 0)
        return static_cast<double>(s.width) / m_nScaleAreaDesignedWidth;
    if (m_nScaleAreaDesignedHeight != 0)
        return static_cast<double>(s.height) / m_nScaleAreaDesignedHeight;
    return 1.0;
}

// Lays out again only when the factor differs from the one stored by the last layout. Three parts
// are left out because their scale comes from the image's own size, not from the stage.
void CImage::FollowBorderFactor()
{
    if ((m_vecParts.size() == 9 || m_vecParts.size() == 25) && DesignedBorderFactor() != m_dPartsBorderFactor)
        UpdateScaledImageBySize();
}

// All arguments run along the texture's axes. Flips mirror the position there first, then a turn
// maps it to the screen. For an image 100 x 40 turned clockwise the extents are 40 and 100, and a
// first cell of 10 x 20 gets size 20 x 10 at (80, 0), the upper right corner.
void CImage::PlacePart(CImage& part, int cw, int rh, int X, int Y, int extentX, int extentY)
{
    // A cell without area is hidden, not resized; the last line of the method shows it again once
    // a later layout gives it room.
    if (cw < 1 || rh < 1) {
        part.SetVisible(false);
        return;
    }
    if (m_bFlipU)
        X = extentX - X - cw;
    if (m_bFlipV)
        Y = extentY - Y - rh;
    if (m_bRotateCW) {
        part.SetSize(rh, cw);
        part.SetPos(extentY - Y - rh, X);
    } else if (m_bRotateCCW) {
        part.SetSize(rh, cw);
        part.SetPos(Y, extentX - X - cw);
    } else {
        part.SetSize(cw, rh);
        part.SetPos(X, Y);
    }
    // Moving the cell is half the work: its own texture has to be flipped and turned too, or the
    // pieces would not join into one picture.
    part.SetFlipTextureU(m_bFlipU);
    part.SetFlipTextureV(m_bFlipV);
    part.SetRotateTextureCW(m_bRotateCW);
    part.SetRotateTextureCCW(m_bRotateCCW);
    part.SetVisible(true);
}

// Gives every part its size and place from the image's current size. Cell sizes are computed along
// the texture's axes for the kind of grid in use, then PlacePart does the mirroring and turning.
void CImage::UpdateScaledImageBySize()
{
    std::shared_ptr<ITexture> texture = m_wpTexture.lock();
    if (m_vecParts.empty() || !texture)
        return;
    m_dPartsBorderFactor = DesignedBorderFactor();
    const TSize<int>& original = texture->GetOriginalSize();
    TRect<int> f(0, 0, original.width, original.height);
    TRect<int> frame;
    if (texture->GetTextureFrame(frame) && frame.GetWidth() > 0 && frame.GetHeight() > 0)
        f = frame;
    // A quarter turn swaps the axes: the texture's width then runs along the image's height.
    const bool turned = m_bRotateCW || m_bRotateCCW;
    const int ex = turned ? m_size.height : m_size.width;
    const int ey = turned ? m_size.width : m_size.height;
    const int untrimmedW = f.right - f.left;
    const int untrimmedH = f.bottom - f.top;
    const TRect<int>& a = m_rcScaleArea;
    // Cell sizes along the texture's axes: columns c[0..2] and rows r[0..2].
    int c[3] = {ex, 0, 0}, r[3] = {ey, 0, 0};
    int columns = 1, rows = 1;
    bool middleColumn = true, middleRow = true;
    // Splits a shortage between the two borders. The shift rounds down, so the first border takes
    // back a lost pixel: borders 30 and 30 in an extent of 55 lack 5, both drop to 27, and the
    // first ends at 28.
    auto shrink = [](int& first, int& last, int middle, int extent, bool& shown) {
        if (middle >= 0)
            return;
        const int firstShrunk = first + (middle >> 1);
        const int lastShrunk = last + (middle >> 1);
        last = lastShrunk;
        first = extent > firstShrunk + lastShrunk ? extent - lastShrunk : firstShrunk;
        shown = false;
    };
    if (m_vecParts.size() == 3 && a.top == a.bottom) {
        if (ey < 1 || untrimmedH <= 0)
            return;
        // The borders scale with the height so that they keep their proportions. A picture 60 x 20
        // with an area from 10 to 50, shown at 200 x 40, has factor 2: borders of 20 and a middle
        // of 160.
        const double u = static_cast<double>(ey) / untrimmedH;
        c[0] = TruncScaled(a.left, u);
        c[2] = TruncScaled(untrimmedW - a.right, u);
        c[1] = ex - c[0] - c[2];
        if (c[1] < 0) {
            c[0] += c[1] >> 1;
            c[2] += c[1] >> 1;
            middleColumn = false;
        }
        columns = 3;
    } else if (m_vecParts.size() == 3) {
        if (ex < 1 || untrimmedW <= 0)
            return;
        const double u = static_cast<double>(ex) / untrimmedW;
        r[0] = TruncScaled(a.top, u);
        r[2] = TruncScaled(untrimmedH - a.bottom, u);
        r[1] = ey - r[0] - r[2];
        if (r[1] < 0) {
            r[0] += r[1] >> 1;
            r[2] += r[1] >> 1;
            middleRow = false;
        }
        rows = 3;
    } else if (m_vecParts.size() == 9) {
        const double k = m_dPartsBorderFactor;
        c[0] = TruncScaled(a.left, k);
        r[0] = TruncScaled(a.top, k);
        c[2] = TruncScaled(untrimmedW - a.right, k);
        r[2] = TruncScaled(untrimmedH - a.bottom, k);
        c[1] = ex - c[0] - c[2];
        r[1] = ey - r[0] - r[2];
        shrink(c[0], c[2], c[1], ex, middleColumn);
        shrink(r[0], r[2], r[1], ey, middleRow);
        if (middleRow && r[1] <= 1) {
            // The middle row is never a single pixel: the top row takes it.
            r[1] = 0;
            if (ey > r[0] + r[2])
                r[0] = ey - r[2];
        }
        columns = rows = 3;
    } else if (m_vecParts.size() == 25 && m_vec25PatchColumns.size() == 4 && m_vec25PatchRows.size() == 4) {
        const double k = m_dPartsBorderFactor;
        int cx[5], cy[5];
        Layout25PatchAxis(m_vec25PatchColumns, untrimmedW, ex, k, cx);
        Layout25PatchAxis(m_vec25PatchRows, untrimmedH, ey, k, cy);
        int x = 0;
        for (int column = 0; column < 5; ++column) {
            int y = 0;
            for (int row = 0; row < 5; ++row) {
                // The index must match the row by row order of Build25PatchParts, although this
                // loop walks column by column.
                PlacePart(*m_vecParts[static_cast<size_t>(row * 5 + column)], cx[column], cy[row], x, y, ex, ey);
                y += cy[row];
            }
            x += cx[column];
        }
        for (const auto& part : m_vecParts)
            part->SetDepthTestEnabled(GetDepthTestEnabled());
        return;
    } else {
        return;
    }
    // A middle that did not fit still holds a negative size here; zero makes PlacePart hide it.
    if (!middleColumn)
        c[1] = 0;
    if (!middleRow)
        r[1] = 0;
    // The last column and row are placed from the far edge, so they end exactly at the image's
    // border.
    const int columnAt[3] = {0, c[0], ex - c[2]};
    const int rowAt[3] = {0, r[0], ey - r[2]};
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            CImage& part = *m_vecParts[static_cast<size_t>(row * columns + column)];
            PlacePart(part, c[column], r[row], columnAt[column], rowAt[row], ex, ey);
        }
    }
    for (const auto& part : m_vecParts)
        part->SetDepthTestEnabled(GetDepthTestEnabled());
}

void CImage::UpdateScaledImageByColor()
{
    for (const auto& part : m_vecParts)
        part->SetColor(GetColor());
}

void CImage::UpdateScaledImageByAlpha()
{
    for (const auto& part : m_vecParts)
        part->SetAlpha(GetAlpha());
}

void CImage::UpdateScaledImageByBWState()
{
    for (const auto& part : m_vecParts)
        part->SetBlackWhiteState(m_bBlackWhite);
}

// Spreads the image's corner values over three parts. An end part gets one value on both vertices
// along the stretch, so it stays even in that direction, and the whole gradient falls in the
// middle part. Grids of another size are skipped, and a negative vertex means all four.
template <typename Copy>
void CImage::ForThreePatchVertex(int vertex, Copy copy)
{
    if (m_vecParts.size() != 3)
        return;
    const bool vertical = m_rcScaleArea.left == m_rcScaleArea.right;
    // Parts: vertical 0 top, 1 middle, 2 bottom; horizontal 0 left, 1 middle, 2 right.
    struct SMap {
        int cap;
        int capVertices[2];
    };
    // Indexed by image vertex, where 0 and 1 are the bottom pair and 2 and 3 the top pair. In a
    // vertical stack, vertex 0 (bottom left) therefore goes to the left vertices 0 and 2 of the
    // bottom part.
    const SMap vertical_[4] = {{2, {0, 2}}, {2, {1, 3}}, {0, {0, 2}}, {0, {1, 3}}};
    const SMap horizontal_[4] = {{0, {0, 1}}, {2, {0, 1}}, {0, {2, 3}}, {2, {2, 3}}};
    for (int v = 0; v < 4; ++v) {
        if (vertex >= 0 && v != vertex)
            continue;
        const SMap& map = vertical ? vertical_[v] : horizontal_[v];
        copy(*m_vecParts[static_cast<size_t>(map.cap)], map.capVertices[0], v);
        copy(*m_vecParts[static_cast<size_t>(map.cap)], map.capVertices[1], v);
        copy(*m_vecParts[1], v, v);
    }
}

void CImage::UpdateScaledImageByVerticesColor(int vertex)
{
    ForThreePatchVertex(vertex, [this](CImage& part, int partVertex, int imageVertex) {
        part.SetVertexColor(partVertex, SColor(static_cast<uint32_t>(GetVertexColor(imageVertex))));
    });
}

void CImage::UpdateScaledImageByVerticesAlpha(int vertex)
{
    ForThreePatchVertex(vertex, [this](CImage& part, int partVertex, int imageVertex) {
        part.SetVertexAlpha(partVertex, GetVertexAlpha(imageVertex));
    });
}

void CImage::OnSizeChanged(int newWidth, int newHeight, int oldWidth, int oldHeight)
{
    CLayoutBase::OnSizeChanged(newWidth, newHeight, oldWidth, oldHeight);
    UpdateScaledImageBySize();
}

} // namespace libzarn
