/*
 * Splits a long text into pages by measuring it with the same label that shows them. SetText
 * stores the text and drops the old pages; Paginate cuts it into paragraphs, fills pages line by
 * line and ends with ShowPage(0), which also replaces the last measured text in the label.
 * PageCount and Pages paginate on demand. The paginated flag is raised before the work starts,
 * because ShowPage calls PageCount and would otherwise start it again without end.
 */
#include "game/ui/CreditsPager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game {

// Overwrites the label's text to measure, so `label` must be set and the shown page must be
// restored afterwards.
int CreditsPager::LinesOf(const std::string& text) {
    if (text.empty()) {
        return 1; // an empty line between paragraphs
    }
    label->SetText(text);
    return std::max(1, static_cast<int>(label->Layout().Lines().size()));
}

// Adds one line at a time until the block is too tall. If 20 lines fit, the block of 21 is the
// first to exceed the height and 20 is returned. A label lower than one line still gives 1.
int CreditsPager::LinesPerPage() {
    const float height = label->GetRectTransform().LocalRect().size.y;
    std::string probe = "X";
    int lines = 1;
    // The block of n lines measured as the label lays it out, so line spacing and the first line's ascent
    // count.
    for (;;) {
        label->SetText(probe + "\nX");
        if (label->PreferredSize().y > height) {
            return lines;
        }
        probe += "\nX";
        ++lines;
    }
}

// `first` is the room left on the current page. The space at each cut is dropped, since the page
// break takes its place.
std::vector<std::string> CreditsPager::Cut(const std::string& paragraph, int first, int capacity) {
    std::vector<std::string> pieces;
    std::string rest = paragraph;
    int room = first;
    while (LinesOf(rest) > room) {
        // The longest run of whole words that fits (the line count only grows with the run), found by
        // halving; a first word too long for the room goes alone (it wraps).
        std::vector<size_t> spaces;
        for (size_t space = rest.find(' '); space != std::string::npos; space = rest.find(' ', space + 1)) {
            spaces.push_back(space);
        }
        size_t fit = 0;
        size_t low = 0;
        size_t high = spaces.size();
        // `fit` keeps the last space whose run fitted. With spaces at 5, 9, 14 and 20 and runs
        // fitting up to 14, index 2 fits, index 3 fails, and fit ends as 14.
        while (low < high) {
            size_t middle = (low + high) / 2;
            if (LinesOf(rest.substr(0, spaces[middle])) <= room) {
                fit = spaces[middle];
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        if (fit == 0) {
            fit = rest.find(' ');
            // A single word cannot be cut, so it stays one piece even if it is taller than the
            // room.
            if (fit == std::string::npos) {
                break;
            }
        }
        pieces.push_back(rest.substr(0, fit));
        rest = rest.substr(fit + 1);
        // Pieces after the first start on a fresh page and may fill it.
        room = capacity;
    }
    pieces.push_back(rest);
    return pieces;
}

void CreditsPager::SetText(std::string text) {
    source = std::move(text);
    paginated = false;
    pages.clear();
    page = 0;
    // An inactive pager leaves the costly measuring to OnEnable or to the first request for pages.
    if (Owner().ActiveInHierarchy()) {
        Paginate();
    }
}

void CreditsPager::OnEnable() {
    if (!paginated) {
        Paginate();
    }
}

int CreditsPager::PageCount() {
    if (!paginated) {
        Paginate();
    }
    return static_cast<int>(pages.size());
}

const std::vector<std::string>& CreditsPager::Pages() {
    PageCount();
    return pages;
}

void CreditsPager::Paginate() {
    paginated = true;
    pages.clear();
    page = 0;
    // Without a label there are no pages, and ShowPage then returns early.
    if (!label) {
        return;
    }
    const std::string& text = source;
    const int capacity = std::max(1, LinesPerPage());
    std::vector<std::string> paragraphs;
    // The test includes text.size(), so a closing line break yields a last empty paragraph.
    // "a\n\nb" becomes "a", "" and "b".
    for (size_t begin = 0; begin <= text.size();) {
        size_t end = std::min(text.find('\n', begin), text.size());
        paragraphs.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    std::string current;
    int used = 0;
    auto flush = [&] {
        if (used > 0) {
            pages.push_back(current);
        }
        current.clear();
        used = 0;
    };
    auto add = [&](const std::string& paragraph, int lines) {
        current += (used == 0 ? "" : "\n") + paragraph;
        used += lines;
    };
    for (const std::string& paragraph : paragraphs) {
        if (paragraph.empty() && used == 0) {
            continue; // a page does not open with a gap
        }
        int lines = LinesOf(paragraph);
        if (used + lines <= capacity) {
            add(paragraph, lines);
            continue;
        }
        // It goes on over the page break when a few of its lines still fit here, else it starts the next
        // page.
        if (capacity - used < MIN_LINES_BEFORE_BREAK) {
            flush();
            // A gap that falls on the page break is dropped, as the break itself separates the
            // paragraphs.
            if (paragraph.empty()) {
                continue;
            }
            if (lines <= capacity) {
                add(paragraph, lines);
                continue;
            }
        }
        for (const std::string& piece : Cut(paragraph, capacity - used, capacity)) {
            int pieceLines = LinesOf(piece);
            // The last piece's page stays open, so the next paragraph can follow on it.
            if (used + pieceLines > capacity) {
                flush();
            }
            add(piece, pieceLines);
        }
    }
    flush();
    // An empty text, or one of line breaks alone, still gets one blank page, shown as "1 / 1".
    if (pages.empty()) {
        pages.emplace_back();
    }
    ShowPage(0);
}

void CreditsPager::ShowPage(int index) {
    if (PageCount() == 0) {
        return;
    }
    page = std::clamp(index, 0, PageCount() - 1);
    if (label) {
        label->SetText(pages[static_cast<size_t>(page)]);
    }
    if (pageLabel) {
        pageLabel->SetText(std::to_string(page + 1) + " / " + std::to_string(PageCount()));
    }
    if (previousButton) {
        previousButton->SetInteractable(page > 0);
    }
    if (nextButton) {
        nextButton->SetInteractable(page + 1 < PageCount());
    }
}

void CreditsPager::NextPage() {
    ShowPage(page + 1);
}

void CreditsPager::PreviousPage() {
    ShowPage(page - 1);
}

} // namespace game
