// Paging long text: every page fits the label's box, the pages hold the whole text in order, a paragraph is
// moved whole to the next page unless it is taller than a page, and the buttons stop at the ends.
#include "game/ui/CreditsPager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiFactory.h"
#include "game/meta/Credits.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {

// Plain pointers to what Build creates; the canvas object owns them all, so a Pager must not
// outlive its world.
struct Pager {
    game::CreditsPager* pager = nullptr;
    engine::Label* text = nullptr;
    engine::Button* previous = nullptr;
    engine::Button* next = nullptr;
};

Pager Build(engine::Canvas& canvas, glm::vec2 box) {
    Pager p;
    engine::GameObject& root = canvas.Owner();
    p.pager = &root.AddComponent<game::CreditsPager>();
    // The pager and the tests share this label. A test measures a page by putting it in here, so
    // both see the same font size, width and wrapping.
    p.text = &engine::UiFactory::CreateLabel(root, "Text", "", 34, box);
    p.text->SetWrap(true);
    // With rich text off, angle brackets in the text count as ordinary characters instead of being
    // taken as markup.
    p.text->SetRichTextEnabled(false);
    p.previous = &engine::UiFactory::CreateButton(root, "Previous", nullptr, {100, 100});
    p.next = &engine::UiFactory::CreateButton(root, "Next", nullptr, {100, 100});
    p.pager->label = p.text;
    p.pager->pageLabel = &engine::UiFactory::CreateLabel(root, "Page", "", 40, {300, 80});
    p.pager->previousButton = p.previous;
    p.pager->nextButton = p.next;
    return p;
}

// The text with its page breaks taken back out: what the pages hold, in order.
std::string Words(const std::string& text) {
    std::string out;
    // Starting as if after a blank drops leading gaps, and each later run of spaces and newlines
    // becomes one space: "\na\n\n b " gives "a b".
    bool space = true;
    for (char c : text) {
        bool blank = c == ' ' || c == '\n';
        if (blank && !space) {
            out += ' ';
        } else if (!blank) {
            out += c;
        }
        space = blank;
    }
    // Runs are already folded, so at most one space can be left at the end.
    if (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

} // namespace

TEST(CreditsPagerTest, TheCreditsSplitIntoPagesThatFitAndKeepEveryWord) {
    TestWorld world("credits-pager");
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("Canvas");
    auto text = game::Credits::Text(std::filesystem::path(BRELLO_SOURCE_DIR) / "assets");
    // Stops the test when the credits cannot be read, before the optional is dereferenced.
    ASSERT_TRUE(text.has_value());
    const std::string readable = game::Credits::Readable(*text);
    Pager p = Build(canvas, {840, 940});
    p.pager->SetText(readable);
    ASSERT_GT(p.pager->PageCount(), 5);
    std::string all;
    for (int i = 0; i < p.pager->PageCount(); ++i) {
        const std::string& page = p.pager->Pages()[static_cast<size_t>(i)];
        p.text->SetText(page);
        EXPECT_LE(p.text->PreferredSize().y, 940.0f) << "page " << i + 1;
        EXPECT_FALSE(page.empty() || page.front() == '\n') << "page " << i + 1 << " opens with a gap";
        // The added newline keeps the last word of one page from joining the first of the next;
        // Words folds it away again.
        all += page + "\n";
    }
    EXPECT_EQ(Words(all), Words(readable));

    // Measuring left the last page's text in the shared label, so a page is shown anew before the
    // buttons and texts are checked.
    p.pager->ShowPage(0);
    EXPECT_FALSE(p.previous->Interactable());
    EXPECT_TRUE(p.next->Interactable());
    // Page() counts from 0 while the label counts from 1, so page 0 reads "1 / n".
    EXPECT_EQ(p.pager->pageLabel->Text(), "1 / " + std::to_string(p.pager->PageCount()));
    p.pager->PreviousPage();
    EXPECT_EQ(p.pager->Page(), 0);
    p.pager->NextPage();
    EXPECT_EQ(p.pager->Page(), 1);
    EXPECT_EQ(p.text->Text(), p.pager->Pages()[1]);
    // A number past the end lands on the last page, and NextPage from there stays put.
    p.pager->ShowPage(1000);
    EXPECT_EQ(p.pager->Page(), p.pager->PageCount() - 1);
    EXPECT_FALSE(p.next->Interactable());
    p.pager->NextPage();
    EXPECT_EQ(p.pager->Page(), p.pager->PageCount() - 1);
}

TEST(CreditsPagerTest, ShortParagraphsStayWholeAndTallOnesFlowOverTheBreak) {
    TestWorld world("credits-pager-cut");
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("Canvas");
    // Two box heights put the breaks in different places, so the rules do not hold by the luck of
    // one layout.
    for (float height : {200.0f, 400.0f}) {
        Pager p = Build(canvas, {400, height});
        std::string tall;
        for (int i = 0; i < 60; ++i) {
            // Sixty times "word" joined by single spaces, 299 characters without a blank line: one
            // paragraph meant to be taller than either box.
            tall += (i == 0 ? "" : " ") + std::string("word");
        }
        const std::string first = "alpha beta gamma";
        const std::string last = "delta epsilon zeta";
        const std::string text = first + "\n\n" + tall + "\n\n" + last;
        p.pager->SetText(text);
        ASSERT_GE(p.pager->PageCount(), 3) << height;
        std::string all;
        int withTall = 0;
        bool firstWhole = false;
        bool lastWhole = false;
        for (const std::string& page : p.pager->Pages()) {
            p.text->SetText(page);
            EXPECT_LE(p.text->PreferredSize().y, height) << page;
            // A paragraph cut by a page break would be found whole on no page, so one hit on some
            // page is enough.
            firstWhole = firstWhole || page.find(first) != std::string::npos;
            lastWhole = lastWhole || page.find(last) != std::string::npos;
            withTall += page.find("word") != std::string::npos ? 1 : 0;
            all += page + "\n";
        }
        EXPECT_TRUE(firstWhole && lastWhole) << height;
        // At least two pages must carry a piece of the tall paragraph, which shows that it was
        // split and not left to overflow.
        EXPECT_GE(withTall, 2) << height;
        EXPECT_EQ(Words(all), Words(text)) << height;
    }

    Pager p = Build(canvas, {400, 200});
    p.pager->SetText("");
    // Empty text still makes one page, so the label reads "1 / 1" and page 0 exists.
    EXPECT_EQ(p.pager->PageCount(), 1);
    EXPECT_EQ(p.pager->pageLabel->Text(), "1 / 1");
}
