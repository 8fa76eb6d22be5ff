// The "gallery" sample: the whole cast on one portrait screen, to look at the models as the game draws them.
// Every character stands twice on a shelf, as it comes and wearing a hat of the catalogue on its face bone (a
// character's own "DefaultHat" is hidden under a worn one), all of them playing the four clips in turn; below
// them every hat sits on a plain stand and sways to show its sides. Names are world-space labels; the title
// shows which clip is playing. The camera frames the layout on any window shape (SampleGalleryDirector).
//
// Models come from assets/Characters and assets/Hats by the cast's fixed names; a missing one leaves its
// place empty (and is logged). The render tests find the figures by the object paths below.
#pragma once

#include "engine/core/AppOptions.h"
#include "engine/core/World.h"

#include <array>
#include <glm/glm.hpp>

namespace samples {

class SampleGallery {
public:
    // Catalogue order (docs/assets.md).
    static constexpr std::array<const char*, 24> CAST = {
        "Bean",     "Bunny", "Bear",    "Cat",    "Fox", "Frog",   "Penguin", "Panda",
        "Robot",    "Alien", "Octopus", "Chick",  "Pig", "Monkey", "Dino",    "Ghost",
        "Mushroom", "Donut", "Burger",  "Cactus", "Owl", "Shark",  "Snowman", "Koala"};
    static constexpr std::array<const char*, 16> HATS = {
        "Crown",   "Cap",       "TopHat",    "PartyCone",  "WizardHat",    "VikingHelmet",
        "ChefHat", "CowboyHat", "Beanie",    "Headphones", "PropellerCap", "Halo",
        "Flower",  "PirateHat", "BunnyEars", "SantaHat"};
    static constexpr const char* HAT_BONE = "spine/spine.001/spine.002/spine.003/spine.004/face";

    // Objects: "Gallery" (the director), "Gallery/Cast/<Name>" and "Gallery/Cast/<Name>WithHat" (the hat is
    // HATS[index % 16]), "Gallery/Hats/<Hat>Stand" holding the hat's model, "Gallery/Labels/<Name>Label".
    static constexpr const char* ROOT = "Gallery";
    static constexpr const char* CAMERA = "Gallery Camera";
    static constexpr const char* TITLE = "Gallery/Labels/TitleLabel";

    static constexpr glm::vec4 BACKGROUND{0.75f, 0.89f, 0.99f, 1.0f};
    static constexpr glm::vec4 SHELF{0.84f, 0.85f, 0.97f, 1.0f};
    static constexpr glm::vec4 INK{0.16f, 0.14f, 0.32f, 1.0f}; // names on the shelves, the title's outline
    // The figures stand on shelves this thick; what sinks into one is hidden.
    static constexpr float SHELF_THICKNESS = 0.34f;

    static const char* HatOf(size_t character) { return HATS[character % HATS.size()]; }

    static void Build(engine::World& world, const engine::AppOptions& options);
};

} // namespace samples
