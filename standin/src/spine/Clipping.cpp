// Clipping by a polygon attachment: the polygon in world space, cut into triangles by ear clipping; each triangle
// drawn is clipped against each of them (Sutherland-Hodgman), with uvs carried by barycentric weights.

#include <standin/spine.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Cuts triangle lists down to the part that lies inside a clipping attachment's polygon. clipStart
// fetches the outline in world space and triangulates it into pieces; clipTriangles runs each
// input triangle through the three edges of each piece and appends what remains as a small fan.
// Results collect in vectors kept by the object, and Publish exposes them as the plain arrays a C
// caller reads, valid until the next clipTriangles, clipEnd2 or dispose. While no clip is active
// there are no pieces, so clipTriangles yields an empty result, not the input.
struct SPoint {
    float x, y;
};

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to a
// (y up), zero when the three are in line. (0,0), (1,0), (0,1) gives 1; swapping a and b gives -1.
float Cross(SPoint o, SPoint a, SPoint b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The base's clippedVertices, clippedUVs and clippedTriangles lead to members of this same object,
// so it must not be copied or moved once created.
struct SClipping : spSkeletonClipping {
    spFloatArray vertices{};
    spFloatArray uvs{};
    spUnsignedShortArray triangles{};
    std::vector<float> vertexStore, uvStore;
    std::vector<unsigned short> triangleStore;
    // Borrowed, and non-null exactly while a clip is active; the attachment must live that long
    // because clipEnd reads its endSlot.
    const spClippingAttachment* clip = nullptr;
    // Counter-clockwise triangles of the clip polygon, three points each.
    std::vector<SPoint> pieces;
    // Scratch kept between calls, so that clipping a frame allocates nothing once the buffers are large enough.
    std::vector<float> worldScratch;
    std::vector<SPoint> outlineScratch, clipIn, clipOut;

    // Growing a vector can move its buffer, so this has to run after the stores change and before
    // the caller looks; otherwise the arrays hold stale pointers and sizes.
    void Publish()
    {
        vertices = spFloatArray{static_cast<int>(vertexStore.size()), static_cast<int>(vertexStore.capacity()),
                                vertexStore.data()};
        uvs = spFloatArray{static_cast<int>(uvStore.size()), static_cast<int>(uvStore.capacity()), uvStore.data()};
        triangles = spUnsignedShortArray{static_cast<int>(triangleStore.size()),
                                         static_cast<int>(triangleStore.capacity()), triangleStore.data()};
    }
};

// Ear clipping of a simple polygon (consumed) into out; what is left when no ear is found (a self-crossing outline)
// is cut as a fan.
void Triangulate(std::vector<SPoint>& polygon, std::vector<SPoint>& out)
{
    // Shoelace sum, twice the signed area. The clockwise square (0,0), (0,1), (1,1), (1,0) sums to
    // -2 and is reversed, since the ear test below takes a positive turn as convex.
    double area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const SPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (area < 0)
        std::reverse(polygon.begin(), polygon.end());
    out.clear();
    while (polygon.size() > 3) {
        bool cut = false;
        const size_t n = polygon.size();
        for (size_t i = 0; i < n && !cut; ++i) {
            const SPoint a = polygon[(i + n - 1) % n], b = polygon[i], c = polygon[(i + 1) % n];
            if (Cross(a, b, c) <= 0)
                continue;
            bool inside = false;
            for (size_t j = 0; j < n && !inside; ++j) {
                if (j == i || j == (i + n - 1) % n || j == (i + 1) % n)
                    continue;
                const SPoint p = polygon[j];
                // Points on the border count as inside, even a repeat of one of the three corners,
                // so such an ear is passed over.
                inside = Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
            }
            if (inside)
                continue;
            out.insert(out.end(), {a, b, c});
            // Drops the ear's tip b. n is stale from here, which is why the scan stops as soon as
            // cut is set.
            polygon.erase(polygon.begin() + static_cast<long>(i));
            cut = true;
        }
        if (!cut)
            break;
    }
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
        out.insert(out.end(), {polygon[0], polygon[i], polygon[i + 1]});
    // Each piece counter-clockwise, whatever the fan gave.
    for (size_t i = 0; i + 2 < out.size(); i += 3) {
        if (Cross(out[i], out[i + 1], out[i + 2]) < 0)
            std::swap(out[i + 1], out[i + 2]);
    }
}

// The part of the polygon on the inner side of the edge a -> b (counter-clockwise piece), into out.
void ClipByEdge(const std::vector<SPoint>& polygon, SPoint a, SPoint b, std::vector<SPoint>& out)
{
    // out must be a different vector from polygon, as it is emptied before polygon is read.
    out.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const SPoint p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        const float sp = Cross(a, b, p), sq = Cross(a, b, q);
        // A point on the line is kept here and makes no crossing below, so it is not added twice.
        if (sp >= 0)
            out.push_back(p);
        if ((sp > 0 && sq < 0) || (sp < 0 && sq > 0)) {
            // sp and sq are proportional to the signed distances from the line: 3 and -1 give t =
            // 0.75, three quarters of the way from p to q. Their opposite signs rule out a zero
            // divisor.
            const float t = sp / (sp - sq);
            out.push_back(SPoint{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
        }
    }
}

} // namespace

extern "C" spSkeletonClipping* spSkeletonClipping_create(void)
{
    auto* clipping = new SClipping();
    clipping->clippedVertices = &clipping->vertices;
    clipping->clippedUVs = &clipping->uvs;
    clipping->clippedTriangles = &clipping->triangles;
    return clipping;
}

extern "C" void spSkeletonClipping_dispose(spSkeletonClipping* clipping)
{
    // The vectors are destroyed only through the derived type, so the handle must come from
    // spSkeletonClipping_create. Null does nothing.
    delete static_cast<SClipping*>(clipping);
}

extern "C" int spSkeletonClipping_clipStart(spSkeletonClipping* clipping, spSlot* slot, spClippingAttachment* clip)
{
    auto* owned = static_cast<SClipping*>(clipping);
    // Clips do not nest: while one is active, a second start returns 0 and leaves the first
    // untouched.
    if (!owned || !slot || !clip || owned->clip)
        return 0;
    const int count = clip->super.worldVerticesLength / 2;
    if (count < 3 || count > SP_CLIPPING_MAX_POLYGON_VERTICES)
        return 0;
    std::vector<float>& world = owned->worldScratch;
    world.resize(static_cast<size_t>(count) * 2);
    spVertexAttachment_computeWorldVertices(&clip->super, slot, 0, count * 2, world.data(), 0, 2);
    std::vector<SPoint>& polygon = owned->outlineScratch;
    polygon.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        polygon[static_cast<size_t>(i)] = SPoint{world[static_cast<size_t>(2 * i)], world[static_cast<size_t>(2 * i + 1)]};
    Triangulate(polygon, owned->pieces);
    owned->clip = clip;
    return count;
}

extern "C" void spSkeletonClipping_clipEnd(spSkeletonClipping* clipping, spSlot* slot)
{
    auto* owned = static_cast<SClipping*>(clipping);
    // Ends the clip at the slot the attachment names. A null endSlot matches no slot whose data is
    // set, so such a clip runs until clipEnd2.
    if (owned && owned->clip && slot && owned->clip->endSlot == slot->data)
        spSkeletonClipping_clipEnd2(clipping);
}

extern "C" void spSkeletonClipping_clipEnd2(spSkeletonClipping* clipping)
{
    auto* owned = static_cast<SClipping*>(clipping);
    if (!owned)
        return;
    owned->clip = nullptr;
    owned->pieces.clear();
    owned->vertexStore.clear();
    owned->uvStore.clear();
    owned->triangleStore.clear();
    owned->Publish();
}

extern "C" int spSkeletonClipping_isClipping(spSkeletonClipping* clipping)
{
    return clipping && static_cast<SClipping*>(clipping)->clip ? 1 : 0;
}

extern "C" void spSkeletonClipping_clipTriangles(spSkeletonClipping* clipping, float* vertices, int verticesLength,
                                                 unsigned short* triangles, int trianglesLength, float* uvs, int stride)
{
    auto* owned = static_cast<SClipping*>(clipping);
    if (!owned)
        return;
    owned->vertexStore.clear();
    owned->uvStore.clear();
    owned->triangleStore.clear();
    if (!vertices || !triangles || !uvs || stride < 2) {
        owned->Publish();
        return;
    }
    // Vertices lie stride floats apart with x and y first, while uvs are packed two per vertex
    // whatever the stride.
    const int vertexCount = verticesLength / stride;
    for (int t = 0; t + 2 < trianglesLength; t += 3) {
        int index[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            index[k] = triangles[t + k];
            valid = valid && index[k] < vertexCount;
        }
        if (!valid)
            continue;
        SPoint p[3];
        float uv[3][2];
        for (int k = 0; k < 3; ++k) {
            p[k] = SPoint{vertices[index[k] * stride], vertices[index[k] * stride + 1]};
            uv[k][0] = uvs[index[k] * 2];
            uv[k][1] = uvs[index[k] * 2 + 1];
        }
        const float area = Cross(p[0], p[1], p[2]);
        // area divides the weights below, so a flat or non-finite triangle is left out.
        if (area == 0 || !std::isfinite(area))
            continue;
        for (size_t piece = 0; piece + 2 < owned->pieces.size(); piece += 3) {
            std::vector<SPoint>& polygon = owned->clipIn;
            polygon.assign(p, p + 3);
            for (int e = 0; e < 3 && polygon.size() >= 3; ++e) {
                ClipByEdge(polygon, owned->pieces[piece + static_cast<size_t>(e)],
                           owned->pieces[piece + static_cast<size_t>((e + 1) % 3)], owned->clipOut);
                polygon.swap(owned->clipOut);
            }
            if (polygon.size() < 3)
                continue;
            const size_t first = owned->vertexStore.size() / 2;
            // Tested before anything of this polygon is written, so reaching the limit ends the
            // call with the complete polygons made so far. The limit must not exceed 65536, or the
            // casts to unsigned short would wrap.
            if (first + polygon.size() > SP_CLIPPING_MAX_OUTPUT_VERTICES) {
                owned->Publish();
                return;
            }
            for (const SPoint& q : polygon) {
                // Barycentric weights of the point in the source triangle carry its uv.
                const float w0 = Cross(q, p[1], p[2]) / area, w1 = Cross(p[0], q, p[2]) / area;
                // At q = p[1], w0 is 0 and w1 is 1, which leaves 0 here. Dividing by the signed
                // area makes clockwise triangles work too.
                const float w2 = 1 - w0 - w1;
                owned->vertexStore.insert(owned->vertexStore.end(), {q.x, q.y});
                owned->uvStore.push_back(uv[0][0] * w0 + uv[1][0] * w1 + uv[2][0] * w2);
                owned->uvStore.push_back(uv[0][1] * w0 + uv[1][1] * w1 + uv[2][1] * w2);
            }
            // Clipping keeps the source triangle's orientation, and so does the fan.
            for (size_t k = 1; k + 1 < polygon.size(); ++k) {
                // With first = 8 and four points the fan is 8, 9, 10 and 8, 10, 11.
                owned->triangleStore.insert(owned->triangleStore.end(),
                                            {static_cast<unsigned short>(first), static_cast<unsigned short>(first + k),
                                             static_cast<unsigned short>(first + k + 1)});
            }
        }
    }
    owned->Publish();
}
