#pragma once
// CNotificationImages: the pictures of the notification toasts and list and of the windows tiling popup: the toast's
// 48 x 48 panel (a dark rounded panel with a light edge, stretched by its scale area), the list rows' 16 x 16 open
// indicator (a chevron) and the tiling popup's 20 x 20 cell (a rounded white square, tinted by the popup).

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CNotificationImages {
public:
    // Appends the toast panel, the open indicator and the tiling cell.
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    static CCanvas ToastPanel();
    static CCanvas OpenIndicator();
    static CCanvas TilingCell();

    CNotificationImages() = delete;
};
