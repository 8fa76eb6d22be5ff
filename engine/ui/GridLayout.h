// Arranges the active children of its object in a grid of equal cells, left to right and top to bottom, from
// the top-left corner inside the padding; the grid is centred horizontally when the columns do not fill the
// width. With FitHeight the object's own height follows the rows (a scroll view's content). Children keep
// their pivots, so a cell that scales in from 0 grows from its centre.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutController.h"

#include <glm/glm.hpp>

namespace engine {

class GridLayout : public Component, public LayoutController {
public:
    glm::vec2 CellSize() const { return cellSize; }
    void SetCellSize(glm::vec2 value) {
        cellSize = value;
        Changed();
    }
    glm::vec2 Spacing() const { return spacing; }
    void SetSpacing(glm::vec2 value) {
        spacing = value;
        Changed();
    }
    // Left, bottom, right, top.
    glm::vec4 Padding() const { return padding; }
    void SetPadding(glm::vec4 value) {
        padding = value;
        Changed();
    }
    // 0: as many columns as fit the width.
    int Columns() const { return columns; }
    void SetColumns(int value) {
        columns = value;
        Changed();
    }
    bool FitHeight() const { return fitHeight; }
    void SetFitHeight(bool value) {
        fitHeight = value;
        Changed();
    }

    int ColumnCount() const;
    void ApplyLayout() override;
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Changed(); // the UI system lays out again
    glm::vec2 cellSize{200.0f};
    glm::vec2 spacing{20.0f};
    glm::vec4 padding{0.0f};
    int columns = 0;
    bool fitHeight = false;
};

} // namespace engine
