// Reads and writes the save file <data>/data/brello.json and its digest in the stored "hash".
// Load() runs once per app run (from the game manager's creation); Save() after every change of the record.
// Writes are atomic, and the previous good file is kept as brello.json.bak, so a crash mid-write or a damaged
// file never costs the player the progress.
#pragma once

#include <string>

#include "game/core/GameData.h"

namespace game {

class DataManager {
public:
    static constexpr const char* fileDir = "/data/";
    static constexpr const char* fileName = "brello.json";
    static constexpr const char* HASH_KEY = "hash";

    static GameData Load();
    // Writes GameManager::GameData().
    static void Save();
    // Writes `data` (the same steps as Save).
    static bool Write(const GameData& data);

    static std::string FilePath();
    static std::string BackupPath();

private:
    static GameData NewRecord();
};

} // namespace game
