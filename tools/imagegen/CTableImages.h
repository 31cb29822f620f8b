#pragma once
// CTableImages: the pictures the poker table's texture services fetch: the three card decks (atlas, two mipmap
// levels and XML description each), the avatars 1 to 24 and the backgrounds 13 and 14 (a JPEG room, a PNG table
// and a PNG felt print each).

#include <string>
#include <vector>

#include "tools/imagegen/CBundleImages.h"
#include "tools/imagegen/CCanvas.h"

class CTableImages {
public:
    static constexpr int AVATAR_COUNT = 24;
    static constexpr int AVATAR_SIZE = 128;
    static constexpr int BACKGROUND_IDS[] = {13, 14};

    struct SText {
        std::string strPath; // relative to the bundle's folder
        std::string strText;
    };

    // Every file, relative to the bundle's folder, in the order DrawAll makes them.
    static std::vector<std::string> Paths();
    // Appends the pictures (those ending in ".jpg" are meant for JPEG, the others for PNG) and the atlas
    // descriptions; the card indices are drawn in the bold TrueType font of the file.
    static void DrawAll(const std::string& strFontFile, std::vector<CBundleImages::SImage>& vecImages,
                        std::vector<SText>& vecTexts);

    static CCanvas Avatar(int nAvatarId);
    // The room behind the table, 1280 x 720.
    static CCanvas Room(int nBackgroundId);
    // The table with its rail, 1040 x 520, transparent around it.
    static CCanvas Table(int nBackgroundId);
    // The print on the felt, 256 x 96, mostly transparent.
    static CCanvas FeltPrint(int nBackgroundId);

    CTableImages() = delete;
};
