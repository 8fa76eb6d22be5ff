// Fitting a text to its box: an overflowing label shrinks down to the floor, a wrapping one wraps first, and
// one that fits keeps its authored size.
#include "game/ui/TextFit.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using game::TextFit;
using testing_support::TestWorld;

TEST(TextFitTest, OverflowingLabelsShrinkAndFittingOnesStay) {
    TestWorld world("text-fit");
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("Canvas");
    const struct {
        const char* text;
        bool wrap;
        glm::vec2 box;
        bool overflows; // before fitting
        bool shrinks;   // the drawn size is below the authored 60
    } cases[] = {
        {"OK", false, {400, 90}, false, false},
        {"PARTIE TERMINÉE ET PERDUE", false, {400, 90}, true, true},
        {"Gagne des tournois pour remplir le coffre", true, {500, 320}, false, false}, // wraps onto lines
        {"Gagne des tournois pour remplir le coffre et encore plus", true, {500, 90}, true, true},
    };
    for (const auto& c : cases) {
        engine::Label& label = engine::UiFactory::CreateLabel(canvas.Owner(), "Label", c.text, 60, c.box);
        label.SetWrap(c.wrap);
        EXPECT_EQ(TextFit::Overflows(label), c.overflows) << c.text;
        EXPECT_TRUE(TextFit::Fit(label)) << c.text;
        EXPECT_FALSE(TextFit::Overflows(label)) << c.text;
        EXPECT_EQ(label.DrawnFontSize() < 60.0f, c.shrinks) << c.text << ": " << label.DrawnFontSize();
        EXPECT_GE(label.DrawnFontSize(), TextFit::MIN_SIZE) << c.text;
    }
}
