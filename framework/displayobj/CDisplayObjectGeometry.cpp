// The geometry side of the display object: position with depth, size, padding, pivot and anchor, skew, rotations,
// scale, the cached transformation matrix, bounds and the conversions between local and stage coordinates.
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/base/FloatToInt.h"
#include "framework/stage/IStage.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectMatrix.h"

namespace libzarn {

using displaymatrix::At;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kSkewPi = 3.1415927f;
// Inclusive depth limits. SetPosZ ignores a depth outside them and does not clamp it.
constexpr int kMinPosZ = -1024;
constexpr int kMaxPosZ = 1024;

} // namespace

// ---- position -------------------------------------------------------------------------------------------------

const TPoint<int>& CDisplayObject::GetPos() const
{
    return m_ptPos;
}

int CDisplayObject::GetPosX() const
{
    return m_ptPos.x;
}

int CDisplayObject::GetPosY() const
{
    return m_ptPos.y;
}

int CDisplayObject::GetPosRight() const
{
    // Position plus unscaled width: scale, rotation and pivot play no part. GetBounds gives the
    // edges after transformation.
    return m_ptPos.x + m_size.width;
}

int CDisplayObject::GetPosBottom() const
{
    return m_ptPos.y + m_size.height;
}

const TPoint3D<float>& CDisplayObject::GetPos3D() const
{
    // Float counterpart of the position. It can carry a fraction that m_ptPos and m_nPosZ do not
    // have, since SetPos3D and fractional definition values write it on their own.
    return m_ptPos3D;
}

int CDisplayObject::GetPosZ() const
{
    return m_nPosZ;
}

void CDisplayObject::SetPos(const TPoint<int>& pos)
{
    if (pos == m_ptPos)
        return;
    // The old position is saved before the fields change because OnPosChanged receives both.
    const TPoint<int> old = m_ptPos;
    m_ptPos = pos;
    m_ptPos3D = TPoint3D<float>(static_cast<float>(pos.x), static_cast<float>(pos.y), 0.0f);
    // The hook runs with the new position already stored; the matrix is marked stale and the
    // redraw requested after it returns.
    OnPosChanged(pos.x, pos.y, old.x, old.y);
    MarkTransformationDirty();
    Invalidate(true);
}

void CDisplayObject::SetPos(int x, int y)
{
    if (x == m_ptPos.x && y == m_ptPos.y)
        return;
    const TPoint<int> old = m_ptPos;
    m_ptPos = TPoint<int>(x, y);
    // Just x and y of the float position are replaced, so its depth is kept.
    m_ptPos3D.x = static_cast<float>(x);
    m_ptPos3D.y = static_cast<float>(y);
    OnPosChanged(x, y, old.x, old.y);
    MarkTransformationDirty();
    Invalidate(true);
}

void CDisplayObject::SetPos(const TPoint3D<int>& pos)
{
    if (pos.x != m_ptPos.x || pos.y != m_ptPos.y) {
        const TPoint<int> old = m_ptPos;
        m_ptPos = TPoint<int>(pos.x, pos.y);
        m_ptPos3D = TPoint3D<float>(static_cast<float>(pos.x), static_cast<float>(pos.y), static_cast<float>(pos.z));
        OnPosChanged(pos.x, pos.y, old.x, old.y);
        MarkTransformationDirty();
        Invalidate(true);
    }
    // The depth goes through SetPosZ even when x and y are unchanged, so a move in depth alone
    // still marks the matrix stale, and does so without calling OnPosChanged.
    SetPosZ(pos.z);
}

void CDisplayObject::SetPosX(int x)
{
    // The comparison is on whole pixels: with 10 in m_ptPos.x and 10.5 in m_ptPos3D.x, a call with
    // 10 returns here and the fraction stays.
    if (x == m_ptPos.x)
        return;
    const int oldX = m_ptPos.x;
    m_ptPos.x = x;
    m_ptPos3D.x = static_cast<float>(x);
    OnPosChanged(x, m_ptPos.y, oldX, m_ptPos.y);
    MarkTransformationDirty();
    Invalidate(true);
}

void CDisplayObject::SetPosY(int y)
{
    if (y == m_ptPos.y)
        return;
    const int oldY = m_ptPos.y;
    m_ptPos.y = y;
    m_ptPos3D.y = static_cast<float>(y);
    OnPosChanged(m_ptPos.x, y, m_ptPos.x, oldY);
    MarkTransformationDirty();
    Invalidate(true);
}

void CDisplayObject::OffsetPosX(int dx)
{
    // The move goes through SetPosX, so the hook, the stale mark and the redraw follow as for a
    // direct set.
    if (dx != 0)
        SetPosX(m_ptPos.x + dx);
}

void CDisplayObject::OffsetPosY(int dy)
{
    if (dy != 0)
        SetPosY(m_ptPos.y + dy);
}

void CDisplayObject::SetPosZ(int z)
{
    // A depth of 2000 leaves the object at its previous depth, and the caller is not told.
    if (z < kMinPosZ || z > kMaxPosZ || z == m_nPosZ)
        return;
    m_nPosZ = z;
    m_ptPos3D.z = static_cast<float>(z);
    MarkTransformationDirty();
    Invalidate(true);
    UpdateVerticesWithSize();
}

// Stores the float position alone: m_ptPos and m_nPosZ keep their values and OnPosChanged is not
// called.
void CDisplayObject::SetPos3D(const TPoint3D<float>& pos)
{
    if (pos == m_ptPos3D)
        return;
    m_ptPos3D = pos;
    MarkTransformationDirty();
    Invalidate(true);
}

// Empty hook. The position setters call it with the new x and y followed by the old ones, after a
// change of x or y.
void CDisplayObject::OnPosChanged(int, int, int, int)
{
}

void CDisplayObject::OffsetChildrenByX(int dx)
{
    // The count is asked for again in each round, so the loop follows the list if a child's setter
    // changes it. The children are moved through their own setters; this object's position stays.
    for (int i = 0; i < GetChildrenCount(); ++i) {
        if (std::shared_ptr<IDisplayObject> child = GetChildAt(i))
            child->SetPosX(child->GetPosX() + dx);
    }
}

void CDisplayObject::OffsetChildrenByY(int dy)
{
    for (int i = 0; i < GetChildrenCount(); ++i) {
        if (std::shared_ptr<IDisplayObject> child = GetChildAt(i))
            child->SetPosY(child->GetPosY() + dy);
    }
}

// ---- size and padding -----------------------------------------------------------------------------------------

const TSize<int>& CDisplayObject::GetSize() const
{
    return m_size;
}

int CDisplayObject::GetWidth() const
{
    return m_size.width;
}

int CDisplayObject::GetHeight() const
{
    return m_size.height;
}

void CDisplayObject::SetSize(const TSize<int>& size)
{
    if (size == m_size)
        return;
    // The stale mark comes before the hook here, so an OnSizeChanged that asks for the matrix gets
    // one computed with the new size.
    MarkTransformationDirty();
    // Makes the next recalculation derive the pivot from the anchor again: with an anchor of 0.5,
    // going from 100 to 200 wide moves the pivot from 50 to 100. Without an anchor in use it has
    // no effect.
    m_bSizeChangedSinceAnchor = true;
    const TSize<int> old = m_size;
    m_size = size;
    OnSizeChanged(size.width, size.height, old.width, old.height);
    // Runs after the hook, so the corners are taken from whatever size and paddings the hook
    // leaves behind.
    UpdateVerticesWithSize();
    // When the object clips to its own bounds, the clip area depends on the size and has to be
    // worked out again.
    if (m_bClipToOwnBounds)
        m_bClipAreaDirty = true;
}

void CDisplayObject::SetSize(int width, int height)
{
    SetSize(TSize<int>(width, height));
}

void CDisplayObject::SetWidth(int width)
{
    if (width == m_size.width)
        return;
    MarkTransformationDirty();
    m_bSizeChangedSinceAnchor = true;
    const int old = m_size.width;
    m_size.width = width;
    // The height is passed as both new and old, which tells the hook that just the width changed.
    OnSizeChanged(width, m_size.height, old, m_size.height);
    UpdateVerticesWithSize();
}

void CDisplayObject::SetHeight(int height)
{
    if (height == m_size.height)
        return;
    MarkTransformationDirty();
    m_bSizeChangedSinceAnchor = true;
    const int old = m_size.height;
    m_size.height = height;
    OnSizeChanged(m_size.width, height, m_size.width, old);
    UpdateVerticesWithSize();
}

void CDisplayObject::OnSizeChanged(int, int, int, int)
{
}

void CDisplayObject::UpdateVerticesWithSize()
{
    // Paddings come from definitions: the edges are computed wide and kept in the int range.
    auto inner = [](int size, int a, int b) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(size) - a - b, -2147483647LL - 1,
                                                      2147483647LL));
    };
    const int right = inner(m_size.width, m_nPaddingLeft, m_nPaddingRight);
    const int bottom = inner(m_size.height, m_nPaddingBottom, m_nPaddingTop);
    // Corner order is bottom left, bottom right, top left, top right, with y growing downwards.
    // Code that indexes these vertices depends on it. Positions are the sole vertex data written
    // here.
    m_vertexData.SetPosition(0, m_nPaddingLeft, bottom);
    m_vertexData.SetPosition(1, right, bottom);
    m_vertexData.SetPosition(2, m_nPaddingLeft, m_nPaddingTop);
    m_vertexData.SetPosition(3, right, m_nPaddingTop);
    Invalidate(true);
}

int CDisplayObject::GetPaddingTop() const
{
    return m_nPaddingTop;
}

int CDisplayObject::GetPaddingBottom() const
{
    return m_nPaddingBottom;
}

int CDisplayObject::GetPaddingLeft() const
{
    return m_nPaddingLeft;
}

int CDisplayObject::GetPaddingRight() const
{
    return m_nPaddingRight;
}

void CDisplayObject::SetPadding(int left, int top, int right, int bottom)
{
    // Leaving early when all four sides are equal saves a layout request, not just a redraw.
    if (left == m_nPaddingLeft && top == m_nPaddingTop && right == m_nPaddingRight && bottom == m_nPaddingBottom)
        return;
    m_nPaddingLeft = left;
    m_nPaddingTop = top;
    m_nPaddingRight = right;
    m_nPaddingBottom = bottom;
    RequestLayout();
    Invalidate(true);
}

// ---- pivot and anchor -----------------------------------------------------------------------------------------

const TPoint<int>& CDisplayObject::GetPivot() const
{
    return m_ptPivot;
}

int CDisplayObject::GetPivotX() const
{
    return m_ptPivot.x;
}

int CDisplayObject::GetPivotY() const
{
    return m_ptPivot.y;
}

void CDisplayObject::SetPivot(const TPoint<int>& pivot)
{
    // The pivot is a point in local, unscaled pixels. While an anchor is in use, a value set here
    // lasts until the size or the anchor changes again, as the recalculation then replaces it.
    if (pivot == m_ptPivot)
        return;
    MarkTransformationDirty();
    m_ptPivot = pivot;
    Invalidate(true);
}

void CDisplayObject::SetPivot(int x, int y)
{
    SetPivot(TPoint<int>(x, y));
}

void CDisplayObject::SetPivotX(int x)
{
    SetPivot(TPoint<int>(x, m_ptPivot.y));
}

void CDisplayObject::SetPivotY(int y)
{
    SetPivot(TPoint<int>(m_ptPivot.x, y));
}

TPoint<float> CDisplayObject::GetAnchorPoint() const
{
    return m_ptAnchor;
}

void CDisplayObject::SetAnchorPoint(const TPoint<float>& anchor)
{
    // Setting the value the anchor already has does not put it in use: the pivot then stays as it
    // was set by hand.
    if (anchor == m_ptAnchor)
        return;
    m_ptAnchor = anchor;
    m_bAnchorPointInUse = true;
    MarkTransformationDirty();
    // The pivot is not computed here. The flag leaves it to the next recalculation, with the size
    // of that moment, and GetPivot returns the old value until then.
    m_bSizeChangedSinceAnchor = true;
    Invalidate(true);
}

void CDisplayObject::SetAnchorPointX(float x)
{
    if (x == m_ptAnchor.x)
        return;
    m_ptAnchor.x = x;
    // Updates the pivot at once when a width is known, so GetPivotX is current without a
    // recalculation: 0.5 of 101 gives 50. With a width of 0 the old pivot stays until the matrix
    // is computed.
    if (m_size.width != 0)
        m_ptPivot.x = TruncateFloatToInt(x * static_cast<float>(m_size.width));
    m_bAnchorPointInUse = true;
    MarkTransformationDirty();
    // The recalculation derives both coordinates, so a y pivot set by hand is replaced as well, by
    // the anchor's y times the height.
    m_bSizeChangedSinceAnchor = true;
    Invalidate(true);
}

void CDisplayObject::SetAnchorPointY(float y)
{
    if (y == m_ptAnchor.y)
        return;
    m_ptAnchor.y = y;
    // Same rule as for x: a height of 0 leaves the pivot's y to the next recalculation.
    if (m_size.height != 0)
        m_ptPivot.y = TruncateFloatToInt(y * static_cast<float>(m_size.height));
    m_bAnchorPointInUse = true;
    MarkTransformationDirty();
    m_bSizeChangedSinceAnchor = true;
    Invalidate(true);
}

// ---- skew, rotation, scale ------------------------------------------------------------------------------------

const TPoint<int>& CDisplayObject::GetSkew() const
{
    return m_ptSkewDegrees;
}

int CDisplayObject::GetSkewX() const
{
    return m_ptSkewDegrees.x;
}

int CDisplayObject::GetSkewY() const
{
    return m_ptSkewDegrees.y;
}

void CDisplayObject::SetSkew(const TPoint<int>& skew)
{
    if (skew == m_ptSkewDegrees)
        return;
    MarkTransformationDirty();
    m_ptSkewDegrees = skew;
    // Degrees are kept for the getters and comparisons, radians for the tangents in the matrix;
    // both must change together. 45 degrees give about 0.7854.
    m_ptSkewRadians = TPoint<float>(static_cast<float>(skew.x) * kSkewPi / 180.0f,
                                    static_cast<float>(skew.y) * kSkewPi / 180.0f);
    Invalidate(true);
}

void CDisplayObject::SetSkewX(int degrees)
{
    SetSkew(TPoint<int>(degrees, m_ptSkewDegrees.y));
}

void CDisplayObject::SetSkewY(int degrees)
{
    SetSkew(TPoint<int>(m_ptSkewDegrees.x, degrees));
}

float CDisplayObject::GetRotation() const
{
    return m_fRotationDegrees;
}

void CDisplayObject::SetRotation(float degrees)
{
    if (degrees == m_fRotationDegrees)
        return;
    MarkTransformationDirty();
    m_fRotationDegrees = degrees;
    // Cached for the recalculation. The angle is not reduced to one turn: 360 is stored as 360 and
    // counts as a change from 0.
    m_fRotationRadians = degrees * kDegreesToRadians;
    Invalidate(true);
}

float CDisplayObject::GetRotationX() const
{
    return m_fRotationXDegrees;
}

void CDisplayObject::SetRotationX(float degrees)
{
    if (degrees == m_fRotationXDegrees)
        return;
    MarkTransformationDirty();
    // No radians are stored for this axis; the recalculation converts the degrees itself.
    m_fRotationXDegrees = degrees;
    Invalidate(true);
}

float CDisplayObject::GetRotationY() const
{
    return m_fRotationYDegrees;
}

void CDisplayObject::SetRotationY(float degrees)
{
    if (degrees == m_fRotationYDegrees)
        return;
    MarkTransformationDirty();
    m_fRotationYDegrees = degrees;
    Invalidate(true);
}

const TPoint3D<float>& CDisplayObject::GetScale() const
{
    return m_ptScale;
}

float CDisplayObject::GetScaleX() const
{
    return m_ptScale.x;
}

float CDisplayObject::GetScaleY() const
{
    return m_ptScale.y;
}

float CDisplayObject::GetScaleZ() const
{
    return m_ptScale.z;
}

// The other scale setters end here, so the comparison and the stale mark exist once for all of
// them.
void CDisplayObject::SetScale(const TPoint3D<float>& scale)
{
    if (scale == m_ptScale)
        return;
    MarkTransformationDirty();
    m_ptScale = scale;
    Invalidate(true);
}

void CDisplayObject::SetScale(float scale)
{
    SetScale(TPoint3D<float>(scale, scale, scale));
}

void CDisplayObject::SetScaleX(float scale)
{
    SetScale(TPoint3D<float>(scale, m_ptScale.y, m_ptScale.z));
}

void CDisplayObject::SetScaleY(float scale)
{
    SetScale(TPoint3D<float>(m_ptScale.x, scale, m_ptScale.z));
}

void CDisplayObject::SetScaleZ(float scale)
{
    SetScale(TPoint3D<float>(m_ptScale.x, m_ptScale.y, scale));
}

// ---- transformation -------------------------------------------------------------------------------------------

const glm::mat4& CDisplayObject::GetTransformationMatrix()
{
    // Setters just mark the matrix stale, so several changes in a row cost one recalculation at
    // the next read. The returned reference is to the member and shows later recalculations; copy
    // it to keep a state.
    if (m_bTransformationDirty)
        RecalculateTransformationMatrix();
    return m_matTransformation;
}

void CDisplayObject::RecalculateTransformationMatrix()
{
    m_bTransformationDirty = false;
    // The pivot has to be settled before the terms below use it. An anchor of 0.5, 1.0 on a size
    // of 200 by 80 gives the pivot 100, 80.
    if (m_bSizeChangedSinceAnchor && m_bAnchorPointInUse) {
        m_ptPivot = TPoint<int>(TruncateFloatToInt(m_ptAnchor.x * static_cast<float>(m_size.width)),
                                TruncateFloatToInt(m_ptAnchor.y * static_cast<float>(m_size.height)));
        // With the flag cleared, a pivot set by hand after this point survives later
        // recalculations until the size or the anchor changes.
        m_bSizeChangedSinceAnchor = false;
    }
    float s = 0.0f;
    float c = 1.0f;
    // Without a rotation the exact values 0 and 1 are used and the trigonometric calls are saved.
    if (m_fRotationDegrees != 0.0f) {
        s = std::sin(m_fRotationRadians);
        c = std::cos(m_fRotationRadians);
    }
    const float sx = m_ptScale.x;
    const float sy = m_ptScale.y;
    // The pivot in scaled pixels, for the places where it is combined with the bare sine and
    // cosine or moved along the axes.
    const float qx = static_cast<float>(m_ptPivot.x) * sx;
    const float qy = static_cast<float>(m_ptPivot.y) * sy;
    const bool hasPivot = m_ptPivot.x != 0 || m_ptPivot.y != 0;
    const bool hasSkew = m_ptSkewDegrees.x != 0 || m_ptSkewDegrees.y != 0;

    glm::mat4& m = m_matTransformation;
    m = glm::mat4(0.0f);
    // x becomes m0 x + m1 y + m12 and y becomes m4 x + m5 y + m13, so the linear part lies in rows
    // and the translation in 12 to 14. A rotation of 90 degrees with scale 2, 1 gives about 0, -1,
    // 2, 0: the local point 10, 0 lands 20 below the position.
    At(m, 0) = c * sx;
    At(m, 1) = -s * sy;
    At(m, 4) = s * sx;
    At(m, 5) = c * sy;
    At(m, 10) = 1.0f;
    At(m, 15) = 1.0f;
    At(m, 12) = static_cast<float>(m_ptPos.x);
    At(m, 13) = static_cast<float>(m_ptPos.y);
    At(m, 14) = static_cast<float>(m_nPosZ);
    // The pivot point lands on the position: a local point v maps to position + L (v - pivot).
    if (!hasSkew && hasPivot) {
        At(m, 12) += s * qy - c * qx;
        At(m, 13) += -c * qy - s * qx;
    }

    if (m_fRotationYDegrees != 0.0f || m_fRotationXDegrees != 0.0f) {
        // Translate by the scaled pivot, rotate about y, then about x, and translate back, each applied to the
        // stored floats as glm applies its operations to a column-major matrix (multiplied on the right).
        At(m, 12) += At(m, 0) * qx + At(m, 4) * qy;
        At(m, 13) += At(m, 1) * qx + At(m, 5) * qy;
        At(m, 14) += At(m, 2) * qx + At(m, 6) * qy;
        // The turn about y must stay before the one about x: both change elements 8 to 11, so with
        // two angles set the other order gives another matrix.
        if (m_fRotationYDegrees != 0.0f) {
            const float phi = m_fRotationYDegrees * kDegreesToRadians;
            const float cp = std::cos(phi);
            const float sp = std::sin(phi);
            for (int k = 0; k < 4; ++k) {
                // Both old values are read before either is written, since each new value needs
                // the old pair. The same holds in the two loops below.
                const float a = At(m, k);
                const float b = At(m, 8 + k);
                At(m, k) = cp * a - sp * b;
                At(m, 8 + k) = sp * a + cp * b;
            }
        }
        if (m_fRotationXDegrees != 0.0f) {
            const float psi = m_fRotationXDegrees * kDegreesToRadians;
            const float cp = std::cos(psi);
            const float sp = std::sin(psi);
            for (int k = 0; k < 4; ++k) {
                const float a = At(m, 4 + k);
                const float b = At(m, 8 + k);
                At(m, 4 + k) = cp * a + sp * b;
                At(m, 8 + k) = -sp * a + cp * b;
            }
        }
        // The same sums as before the turns, now with the turned elements; the difference is the
        // shift that the turns cause. With both angles 0 the two would cancel, so the block is
        // skipped then.
        At(m, 12) -= At(m, 0) * qx + At(m, 4) * qy;
        At(m, 13) -= At(m, 1) * qx + At(m, 5) * qy;
        At(m, 14) -= At(m, 2) * qx + At(m, 6) * qy;
    }

    if (hasSkew) {
        const float tx = std::tan(m_ptSkewRadians.x);
        const float ty = std::tan(m_ptSkewRadians.y);
        // Adds a share of each row to the other and leaves the translation alone. A skew of 45
        // degrees in x on an unrotated, unscaled object gives x + y for x, so the local point 0,
        // 10 moves 10 to the right.
        for (int k = 0; k < 4; ++k) {
            const float row0 = At(m, k);
            const float row1 = At(m, 4 + k);
            At(m, k) = row0 + tx * row1;
            At(m, 4 + k) = row1 + ty * row0;
        }
        if (hasPivot) {
            // The unscaled pivot is right here, because the elements it is multiplied with already
            // contain the scale.
            const float px = static_cast<float>(m_ptPivot.x);
            const float py = static_cast<float>(m_ptPivot.y);
            At(m, 12) -= At(m, 0) * px + At(m, 1) * py;
            At(m, 13) -= At(m, 4) * px + At(m, 5) * py;
        }
    }
}

// Yields the matrix that takes local points of this object into the space of the target. The
// direct relations are handled first with one cached matrix; the walk through a common ancestor is
// the last resort.
void CDisplayObject::CalculateTransformationMatrix(IDisplayObject* target, glm::mat4& out)
{
    IDisplayObject* self = this;
    // The identity is the answer for the object itself, and it also remains when the two objects
    // share no ancestor.
    out = glm::mat4(1.0f);
    if (target == self)
        return;
    if (target == m_pParent) {
        out = GetTransformationMatrix();
        return;
    }
    if (!target) {
        // Through every ancestor up to the root.
        out = GetTransformationMatrix();
        // Ancestors are composed from the nearest outwards, with the outer matrix as first
        // argument; the order matters because these matrices do not commute. The root's own matrix
        // is included, unlike that of a target that is an ancestor.
        for (IDisplayObject* node = m_pParent; node; node = node->GetParent())
            out = displaymatrix::Compose(node->GetTransformationMatrix(), out);
        return;
    }
    if (target->GetParent() == self) {
        glm::mat4 childToThis;
        // This object is the child's parent, so the call ends in the direct-parent case above and
        // does not come back here.
        target->CalculateTransformationMatrix(self, childToThis);
        out = displaymatrix::Inverse(childToThis);
        return;
    }

    // General case: through the common ancestor of the two branches.
    std::vector<IDisplayObject*> branch;
    // The branch starts with this object itself, so a target further down in its own subtree finds
    // it as the common ancestor.
    for (IDisplayObject* node = self; node; node = node->GetParent())
        branch.push_back(node);
    IDisplayObject* common = nullptr;
    // Climbing from the target makes the first match the nearest common ancestor; it is the target
    // itself when that lies above this object.
    for (IDisplayObject* node = target; node && !common; node = node->GetParent()) {
        for (IDisplayObject* candidate : branch) {
            if (candidate == node) {
                common = node;
                break;
            }
        }
    }
    if (!common)
        return;
    IStage* stage = m_pStage;
    // The stage stays locked while the matrices of both branches are read. There is no return
    // between here and the unlock; one added there would have to release the stage. An object
    // without a stage goes without the lock.
    if (stage)
        stage->Lock();
    // Stops short of the common ancestor: its own matrix leads out of the space in which the two
    // branches meet.
    for (IDisplayObject* node = self; node && node != common; node = node->GetParent())
        out = displaymatrix::Compose(node->GetTransformationMatrix(), out);
    if (target != common) {
        glm::mat4 targetToCommon(1.0f);
        for (IDisplayObject* node = target; node && node != common; node = node->GetParent())
            targetToCommon = displaymatrix::Compose(node->GetTransformationMatrix(), targetToCommon);
        // Goes up to the common ancestor and down to the target: for two siblings this is the
        // inverse of the target's matrix composed with this object's own.
        out = displaymatrix::Compose(displaymatrix::Inverse(targetToCommon), out);
    }
    if (stage)
        stage->Unlock();
}

void CDisplayObject::GetBounds(IDisplayObject* target, TRect<int>& out)
{
    if (m_uChildrenCount == 0) {
        glm::mat4 m;
        CalculateTransformationMatrix(target, m);
        if (m_size.width == 0 && m_size.height == 0) {
            out = TRect<int>(TruncateFloatToInt(At(m, 12)), TruncateFloatToInt(At(m, 13)), 0, 0);
            return;
        }
        // A childless object with a size (a plain group) covers its own rectangle, so that a press can hit it.
        out = OwnRectangleBounds(m);
        return;
    }
    // Once there are children, the object's own size no longer counts. A single child's bounds are
    // the result as they stand.
    if (m_uChildrenCount == 1) {
        if (m_vecChildren[0])
            m_vecChildren[0]->GetBounds(target, out);
        return;
    }
    // Starts inside out, so the first child replaces all four edges. Children at 0, 0, 50, 50 and
    // 40, 10, 90, 30 give 0, 0, 90, 50.
    TRect<int> result(0x7FFFFFFF, 0x7FFFFFFF, -2147483647, -2147483647);
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        if (!m_vecChildren[i])
            continue;
        TRect<int> child;
        // Each child is asked for its bounds in the target's space directly, so the rectangles can
        // be merged without another transformation.
        m_vecChildren[i]->GetBounds(target, child);
        result.left = std::min(result.left, child.left);
        result.top = std::min(result.top, child.top);
        result.right = std::max(result.right, child.right);
        result.bottom = std::max(result.bottom, child.bottom);
    }
    out = result;
}

TRect<int> CDisplayObject::OwnRectangleBounds(const glm::mat4& m) const
{
    const float w = static_cast<float>(m_size.width);
    const float h = static_cast<float>(m_size.height);
    // All four corners are needed because a rotation can bring any of them to an edge. A size of
    // 100 by 50 turned by 90 degrees about the origin reaches from about -50, 0 to 0, 100.
    const glm::vec3 corners[4] = {displaymatrix::Apply(m, 0.0f, 0.0f), displaymatrix::Apply(m, w, 0.0f),
                                  displaymatrix::Apply(m, 0.0f, h), displaymatrix::Apply(m, w, h)};
    float left = corners[0].x;
    float top = corners[0].y;
    float right = corners[0].x;
    float bottom = corners[0].y;
    for (const glm::vec3& corner : corners) {
        left = std::min(left, corner.x);
        top = std::min(top, corner.y);
        right = std::max(right, corner.x);
        bottom = std::max(bottom, corner.y);
    }
    return TRect<int>(TruncateFloatToInt(left), TruncateFloatToInt(top), TruncateFloatToInt(right),
                      TruncateFloatToInt(bottom));
}

TPoint<int> CDisplayObject::LocalCoordinatesToGlobal(const TPoint<int>& local)
{
    glm::mat4 m;
    // Without a stage the target is null, and the matrix then runs through the ancestors up to the
    // root.
    CalculateTransformationMatrix(m_pStage, m);
    const glm::vec3 p = displaymatrix::Apply(m, static_cast<float>(local.x), static_cast<float>(local.y));
    return TPoint<int>(TruncateFloatToInt(p.x), TruncateFloatToInt(p.y));
}

TPoint<int> CDisplayObject::GlobalCoordinatesToLocal(const TPoint<int>& global)
{
    glm::mat4 m;
    CalculateTransformationMatrix(m_pStage, m);
    // Uses the inverse of the matrix from LocalCoordinatesToGlobal, so it needs one that can be
    // inverted; a scale of 0 in x or y gives none. Both directions truncate, so a round trip can
    // be off by a pixel.
    const glm::vec3 p =
        displaymatrix::Apply(displaymatrix::Inverse(m), static_cast<float>(global.x), static_cast<float>(global.y));
    return TPoint<int>(TruncateFloatToInt(p.x), TruncateFloatToInt(p.y));
}

void CDisplayObject::CopyVertexDataTransformedTo(CVertexData2D& target, int targetIndex, const glm::mat4* modelView,
                                                 bool copyUnits)
{
    // The closing null means that no projection is applied; otherwise the copy is the same as in
    // the method below.
    m_vertexData.CopyTransformedTo(target, targetIndex, modelView, 0, -1, copyUnits, nullptr);
}

void CDisplayObject::CopyVertexDataTransformedToWithProjectionMatrix(CVertexData2D& target, int targetIndex,
                                                                     const glm::mat4* modelView, bool copyUnits,
                                                                     const glm::mat4* projection)
{
    m_vertexData.CopyTransformedTo(target, targetIndex, modelView, 0, -1, copyUnits, projection);
}

} // namespace libzarn
