/*
 * Fits a content size into limits given for both content and frame, subtracting the decorations to
 * bring frame limits to content terms. Constrain clamps first and then applies one aspect ratio at
 * most.
 */
#include "core/SizeConstraints.h"

#include <algorithm>
#include <cmath>

namespace standin::ui::detail {

namespace {
bool HasRatio(Size r) { return r.width > 0 && r.height > 0; }
}  // namespace

Size SizeConstraints::Min() const {
  return {std::max({0.0, m_limits.contentMin.width, m_limits.frameMin.width - m_deco.width}),
          std::max({0.0, m_limits.contentMin.height, m_limits.frameMin.height - m_deco.height})};
}

Size SizeConstraints::Max() const {
  const Size lo = Min();
  // Never below the minimum, which also keeps std::clamp's low bound at or under its high one.
  return {std::max(lo.width, std::min(m_limits.contentMax.width, m_limits.frameMax.width - m_deco.width)),
          std::max(lo.height, std::min(m_limits.contentMax.height, m_limits.frameMax.height - m_deco.height))};
}

Size SizeConstraints::Constrain(Size c, double roomHeight) const {
  const Size lo = Min();
  const Size hi = Max();
  auto clampW = [&](double w) { return std::clamp(w, lo.width, hi.width); };
  auto clampH = [&](double h) { return std::clamp(h, lo.height, hi.height); };
  c = {clampW(c.width), clampH(c.height)};
  if (HasRatio(m_limits.contentAspect)) {
    const double r = m_limits.contentAspect.width / m_limits.contentAspect.height;
    const double h = std::round(c.width / r);
    c.height = clampH(h);
    // At 16:9 a width of 800 asks for 450; with room for 400 the height becomes 400 and the width
    // round(711.1) = 711. The minimum height still wins over the room.
    if (c.height > roomHeight) c.height = clampH(std::floor(roomHeight));
    if (c.height != h) c.width = clampW(std::round(c.height * r));
  } else if (HasRatio(m_limits.frameAspect)) {
    const double r = m_limits.frameAspect.width / m_limits.frameAspect.height;
    const double fh = std::round((c.width + m_deco.width) / r);
    const double h = fh - m_deco.height;
    c.height = clampH(h);
    if (c.height > roomHeight) c.height = clampH(std::floor(roomHeight));
    if (c.height != h) c.width = clampW(std::round((c.height + m_deco.height) * r) - m_deco.width);
  }
  return c;
}

}  // namespace standin::ui::detail
