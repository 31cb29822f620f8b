#pragma once
// CVortan20SceneImages: the levelled table's all-in scene pictures: the 240 x 120 logo (a gold "VS" shield on a dark
// plate), the 84 x 84 white highlight ring, the 110 x 110 soft glow and the 150 x 150 winner's rayed glow.

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CVortan20SceneImages {
public:
    // Appends the four pictures ("assets/table/images/vortan20_allin_*.png").
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    static CCanvas Logo();
    static CCanvas Ring();
    static CCanvas Glow();
    static CCanvas WinnerGlow();

    CVortan20SceneImages() = delete;
};
