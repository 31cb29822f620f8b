#pragma once
// What a pass drew into its colour attachment, kept with the texels it made: per draw a digest of its work and
// inputs and the rows it may have written, so that a later pass differing in a few draws redraws only their rows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace standin::gpu::detail {

struct DrawRows {
  uint64_t digest = 0;  // the draw's state, parameters, indices and the contents of the textures it samples
  int y0 = 0;           // the rows [y0, y1) it may have written; empty when it wrote nothing
  int y1 = 0;
};

struct PassRecord {
  uint64_t header = 0;     // the render area, attachments and load actions
  uint64_t colourKey = 0;  // the content key the pass gave its colour attachment
  std::vector<DrawRows> draws;

  // How many draws two frames share at their start and at their end (never overlapping): `digest(i)` is the
  // other frame's i-th of n.
  struct CommonEnds {
    size_t prefix = 0;
    size_t suffix = 0;
  };
  template <class Digest>
  CommonEnds Common(size_t n, const Digest& digest) const {
    const size_t m = draws.size();
    CommonEnds c;
    while (c.prefix < n && c.prefix < m && digest(c.prefix) == draws[c.prefix].digest) ++c.prefix;
    while (c.suffix < n - c.prefix && c.suffix < m - c.prefix &&
           digest(n - 1 - c.suffix) == draws[m - 1 - c.suffix].digest) {
      ++c.suffix;
    }
    return c;
  }

  // The rows [first, second) in which the frame `to` can differ from the frame `from` of the same pass: those of
  // the draws between their common ends, old and new; first >= second when none.
  static std::pair<int, int> ChangedRows(const PassRecord& from, const PassRecord& to) {
    const auto ends = from.Common(to.draws.size(), [&](size_t i) { return to.draws[i].digest; });
    int y0 = 1 << 30;
    int y1 = 0;
    for (const auto* record : {&from, &to}) {
      for (size_t i = ends.prefix; i + ends.suffix < record->draws.size(); ++i) {
        const DrawRows& r = record->draws[i];
        if (r.y0 >= r.y1) continue;
        y0 = std::min(y0, r.y0);
        y1 = std::max(y1, r.y1);
      }
    }
    return {y0, y1};
  }
};

}  // namespace standin::gpu::detail
