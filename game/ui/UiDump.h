// A snapshot of the UI a player sees, for whole-game tests and tools that read the screen without pixels:
// `brello --ui-dump FILE` writes it when the run ends (docs/ui-dump.md has the format). Every active, visible
// element of every visible screen-space canvas, in drawing order: its object path, its kind (label, image,
// button, input), the text of labels and inputs (and the table key of localised labels), its rectangle in
// reference-canvas units and whether a tap at its centre would reach it.
// As a world service it writes the file from OnQuit, while every object still exists.
#pragma once

#include "engine/core/WorldService.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace game {

class UiDump final : public engine::WorldService {
public:
    // The name of the command-line option.
    static constexpr const char* OPTION = "ui-dump";

    // Writes the snapshot to `file` when the world's app quits.
    static void WriteOnQuit(const std::filesystem::path& file);

    // The snapshot of the current world now.
    static nlohmann::ordered_json Snapshot();
    static bool Write(const std::filesystem::path& file);

    void OnQuit() override;

private:
    std::filesystem::path target;
};

} // namespace game
