/*
 * Places active child rectangles in a grid by setting their anchors, size and position. Property
 * changes only notify the world; the placing happens when ApplyLayout is called, which takes its
 * column count from ColumnCount and works out everything else from the current children.
 */
#include "engine/ui/GridLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

void GridLayout::Changed() {
    Owner().GetWorld().NoteUiChange();
}

void GridLayout::OnCreate() {
    RectTransform::Announce(*this, true);
}
void GridLayout::OnDestroy() {
    RectTransform::Announce(*this, false);
}

int GridLayout::ColumnCount() const {
    if (columns > 0) {
        return columns;
    }
    const auto* rect = Owner().GetComponent<RectTransform>();
    float width = rect != nullptr ? rect->Size().x - padding.x - padding.z : 0.0f;
    // n columns need n cells and n - 1 gaps, so one spacing is added to the width before dividing.
    // With 200-wide cells and a spacing of 20, a width of 860 gives 880 / 220 = 4 columns. A
    // narrower width than one cell still gives one.
    return std::max(1, static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
}

void GridLayout::ApplyLayout() {
    auto* rect = Owner().GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    std::vector<RectTransform*> cells;
    for (size_t i = 0; i < Owner().ChildCount(); ++i) {
        GameObject* child = Owner().Child(i);
        if (child->ActiveSelf()) {
            if (auto* cellRect = child->GetComponent<RectTransform>()) {
                cells.push_back(cellRect);
            }
        }
    }
    int cols = ColumnCount();
    // Rounds up: 5 cells in 2 columns make 3 rows, and no cells make 0.
    int rows = static_cast<int>((cells.size() + static_cast<size_t>(cols) - 1) / static_cast<size_t>(cols));
    if (fitHeight) {
        float height = padding.y + padding.w + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
        glm::vec2 size = rect->Size();
        if (std::abs(size.y - height) > 0.001f) {
            rect->SetSize(glm::vec2(size.x, height));
        }
    }
    float width = rect->Size().x - padding.x - padding.z;
    int usedCols = std::min(cols, static_cast<int>(cells.size()));
    float gridWidth = usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x;
    float startX = padding.x + std::max(0.0f, (width - gridWidth) * 0.5f);
    for (size_t i = 0; i < cells.size(); ++i) {
        int col = static_cast<int>(i) % cols;
        int row = static_cast<int>(i) / cols;
        RectTransform* cell = cells[i];
        glm::vec2 pivot = cell->Pivot();
        float left = startX + col * (cellSize.x + spacing.x);
        float top = padding.w + row * (cellSize.y + spacing.y);
        // The anchor is the parent's top-left corner with y up, so rows go negative. The pivot's
        // share of the cell is added: a 200 x 200 cell at left 0, top 0 with a centred pivot lands
        // at (100, -100).
        glm::vec2 position(left + cellSize.x * pivot.x, -top - cellSize.y * (1.0f - pivot.y));
        if (cell->AnchorMin() != glm::vec2(0.0f, 1.0f) || cell->AnchorMax() != glm::vec2(0.0f, 1.0f)) {
            cell->SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f));
        }
        if (cell->SizeDelta() != cellSize) {
            cell->SetSizeDelta(cellSize);
        }
        if (cell->AnchoredPosition() != position) {
            cell->SetAnchoredPosition(position);
        }
    }
}

} // namespace engine
