// Reads and writes the save file <data>/data/brello.json and its digest in the stored "hash".
// Load() runs once per app run (from the game manager's creation); Save() after every change of the record.
// Writes are atomic, and the previous good file is kept as brello.json.bak, so a crash mid-write or a damaged
// file never costs the player the progress.
//
// Save() only marks the record: at the end of the frame the record is queued, once however often Save() was
// called, on the settings store's write queue (a background thread), so no frame waits for the disk. While a
// save is on its way a newer one waits for it; going to the background and quitting write what is left and
// wait for it to land. Write() is the same save done there and then.
//
// The file and its digest live in two files (the save and the settings store), so a save takes three steps:
// the digest of the new text is announced under PENDING_HASH_KEY, the file is replaced, then the digest moves
// to HASH_KEY. A kill or an I/O error between any two steps leaves a file whose digest is one of the two, and
// Load() accepts (and settles) the announced one, so a genuine save never looks tampered.
#pragma once

#include "game/core/GameData.h"

#include <filesystem>
#include <string>

namespace game {

class DataManager {
public:
    static constexpr const char* fileDir = "data"; // under the data folder
    static constexpr const char* fileName = "brello.json";
    static constexpr const char* HASH_KEY = "hash";
    static constexpr const char* PENDING_HASH_KEY = "hash_pending";

    static GameData Load();
    // Writes GameManager::GameData() at the end of the frame, off the main thread.
    static void Save();
    // Writes `data` now and waits for it; false when the record did not reach the disk.
    static bool Write(const GameData& data);
    // Queues the writes of `data` without waiting; false when they could not even be queued.
    static bool QueueWrite(const GameData& data);
    // How many writes failed in this run, and whether the last one did (the game tells the player once).
    static int FailedWrites();
    static bool LastWriteFailed();

    static std::filesystem::path FilePath();
    static std::filesystem::path BackupPath();

private:
    static GameData NewRecord();
};

} // namespace game
