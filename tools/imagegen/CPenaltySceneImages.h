#pragma once
// CPenaltySceneImages: the penalty shoot-out's goal scene under "assets/games/penalty/": the goal frame and its net
// (pictures), the goalie's skeletal animation in the runtime's text formats (atlas page, description, skeleton), and
// the stadium behind the goal, one picture per prize-ladder rung.

#include <string>
#include <vector>

#include "tools/imagegen/CBundleImages.h"
#include "tools/imagegen/CTableImages.h"

class CPenaltySceneImages {
public:
    static constexpr int PAGE_SIZE = 256;
    // The stadium's pictures: before the first goal (0) and after each rung up to the third.
    static constexpr int STADIUM_LEVELS = 4;
    static constexpr int STADIUM_WIDTH = 1024;
    static constexpr int STADIUM_HEIGHT = 576;
    // The flat sky of each level (0xAARRGGBB): night, then bluer, violet and golden as the player climbs.
    static constexpr uint32_t STADIUM_SKIES[STADIUM_LEVELS] = {0xFF101C48, 0xFF1C5696, 0xFF6E3C96, 0xFFC87828};

    // Every file, relative to the bundle's folder: the goal, the net, the goalie's page, atlas and skeleton, then the
    // stadium's levels ("stadium0.png" ...).
    static std::vector<std::string> Paths();
    // Appends the three pictures to the images and the two text files to the texts.
    static void AddAll(std::vector<CBundleImages::SImage>& vecImages, std::vector<CTableImages::SText>& vecTexts);

    // The white posts and crossbar (644 x 235, drawn at half the goal's size on the stage).
    static CCanvas Goal();
    // A diamond mesh of thin light cords on nothing (624 x 220, half size too).
    static CCanvas Net();
    // The goalie's parts: jersey, head, arm with its glove, leg with its boot.
    static CCanvas Page();
    static std::string Atlas();
    // The goalie standing in the middle of its 200 x 340 box: "idle_1" bobs, "idle_2" steps side to side (both
    // loop), "save_0" to "save_5" dive towards kick zone N (0 to 2 the top row from the left, 3 to 5 the bottom
    // row) and hold the stretch.
    static std::string GoalieSkeleton();
    // The stadium at a level (drawn at twice its size on the stage): the level's sky over the upper third, the
    // stands with their crowd, floodlight masts at the sides with one more pair lit per level, the striped pitch.
    static CCanvas Stadium(int nLevel);

    CPenaltySceneImages() = delete;
};
