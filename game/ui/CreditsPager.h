// Long text read one page at a time: the credits panel's licence texts are far longer than a phone screen,
// and one label holding all of them is more than the UI mesh draws correctly. SetText splits the text into
// pages that fit `label`'s rectangle at its font size, in whole lines: a paragraph that does not fit the rest
// of a page goes on over the break (cut between words) when at least MIN_LINES_BEFORE_BREAK of its lines fit,
// else it starts the next page. The buttons turn the pages and `pageLabel` shows "3 / 41". The pages are made
// when they are first needed (the panel opened, or asked for), not with every home scene that builds the
// panel. The builder sets every field and sizes `label` before SetText.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Label;
} // namespace engine

namespace game {

class CreditsPager : public engine::Component {
public:
    static constexpr int MIN_LINES_BEFORE_BREAK = 3;

    engine::Handle<engine::Label> label;
    engine::Handle<engine::Label> pageLabel;
    engine::Handle<engine::Button> previousButton;
    engine::Handle<engine::Button> nextButton;

    void SetText(std::string text);
    void ShowPage(int index); // clamped to the pages there are
    void NextPage();
    void PreviousPage();
    int Page() const { return page; }
    int PageCount();
    const std::vector<std::string>& Pages();

    void OnEnable() override;

private:
    void Paginate();
    // How many lines `text` takes in the label's rectangle.
    int LinesOf(const std::string& text);
    int LinesPerPage();
    // Splits a paragraph taller than a page into pieces of at most `first` lines, then `capacity` lines.
    std::vector<std::string> Cut(const std::string& paragraph, int first, int capacity);

    std::string source;
    bool paginated = false;
    std::vector<std::string> pages;
    int page = 0;
};

} // namespace game
