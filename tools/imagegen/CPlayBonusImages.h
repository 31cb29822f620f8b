#pragma once
// CPlayBonusImages: the playthrough-bonus page's step pictures: a 132 x 104 rounded card per step state (the current
// step bright with a light rim, a finished one gold, one to come muted) and the 20 x 20 marks of the current step (a
// ring with a dot) and of a finished one (a tick in a disc).

#include <vector>

#include "tools/imagegen/CBundleImages.h"

class CPlayBonusImages {
public:
    enum class EStep { CURRENT, FINISHED, UPCOMING };

    // Appends "assets/lobby/images/playbonus_step_<state>.png" and "playbonus_mark_<state>.png".
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages);
    static CCanvas StepCard(EStep eStep);
    static CCanvas CurrentMark();
    static CCanvas FinishedMark();

    CPlayBonusImages() = delete;
};
