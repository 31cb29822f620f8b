#pragma once
// CGiftSceneImages: the new-ticket gift scene's skeletal animation in the runtime's own text formats: one atlas page
// (box, lid, bow, sparkle and glow), its description, the gift skeleton (intro, idle, open) and the sparkles skeleton.

#include <string>
#include <vector>

#include "tools/imagegen/CBundleImages.h"
#include "tools/imagegen/CTableImages.h"

class CGiftSceneImages {
public:
    static constexpr int PAGE_SIZE = 256;

    // Every file, relative to the bundle's folder: the page, the atlas, the gift skeleton, the sparkles skeleton.
    static std::vector<std::string> Paths();
    // Appends the page to the images and the three text files to the texts.
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages, std::vector<CTableImages::SText>& vecTexts);

    static CCanvas Page();
    static std::string Atlas();
    // The gift: a glow behind a box whose lid carries a bow; "intro" pops the box up, "idle" sways it, "open" lifts
    // the lid away and widens the glow.
    static std::string GiftSkeleton();
    // Four sparkles around the gift twinkling in turn ("twinkle", a seamless loop).
    static std::string SparklesSkeleton();

    CGiftSceneImages() = delete;
};
