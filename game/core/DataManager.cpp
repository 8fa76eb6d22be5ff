#include "game/core/DataManager.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Settings.h"
#include "game/core/EncryptHelper.h"
#include "game/core/GameManager.h"
#include "game/meta/ShopData.h"

namespace game {
namespace {

std::string DataFolder() { return engine::Paths::DataDirText() + DataManager::fileDir; }

// Keeps a damaged file for inspection under a name no later run reuses.
void SetAside(const std::string& path) {
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n);
        if (!engine::Files::Exists(aside)) {
            if (engine::Files::Move(path, aside)) {
                engine::Log::Warning("Kept the damaged save file as '" + aside + "'.");
            }
            return;
        }
    }
}

} // namespace

std::string DataManager::FilePath() { return DataFolder() + fileName; }
std::string DataManager::BackupPath() { return FilePath() + ".bak"; }

GameData DataManager::NewRecord() {
    const ShopData* shop = ShopData::Load();
    if (shop == nullptr) {
        return GameData(1, 1);
    }
    return GameData(static_cast<int>(shop->modelItems.size()), static_cast<int>(shop->hatItems.size()));
}

GameData DataManager::Load() {
    const std::string path = FilePath();
    GameData fresh = NewRecord();

    if (engine::Files::Exists(path)) {
        auto text = engine::Files::ReadText(path);
        if (text) {
            if (auto parsed = GameData::FromJson(*text, fresh)) {
                std::string hash = engine::Settings::GetString(HASH_KEY, EncryptHelper::INITIAL_HASH);
                if (EncryptHelper::VerifyHash(*text, hash)) {
                    engine::Log::Info("Hash is valid!");
                } else {
                    engine::Log::Warning("INVALID HASH!");
                }
                return *parsed;
            }
        }
        engine::Log::Error("Failed to parse '" + path + "': not a save record.");
        SetAside(path);
    }

    // No usable file: the copy kept by the last successful save, if there is one, else a new record.
    if (auto backup = engine::Files::Exists(BackupPath()) ? engine::Files::ReadText(BackupPath()) : std::nullopt) {
        if (auto parsed = GameData::FromJson(*backup, fresh)) {
            engine::Log::Warning("Restored the save record from '" + BackupPath() + "'.");
            Write(*parsed);
            return *parsed;
        }
    }
    engine::Files::CreateFolders(DataFolder());
    Write(fresh);
    return fresh;
}

void DataManager::Save() {
    if (!GameManager::HasGameData()) {
        engine::Log::Error("Failed to save 'brello.json': no save record is loaded.");
        return;
    }
    Write(GameManager::GameData());
}

bool DataManager::Write(const GameData& data) {
    engine::Files::CreateFolders(DataFolder());
    const std::string path = FilePath();
    const std::string text = data.ToJson();
    // The digest is stored (and flushed) before the file, from the same text.
    engine::Settings::SetString(HASH_KEY, EncryptHelper::CreateHash(text));
    engine::Settings::Save();
    if (auto previous = engine::Files::Exists(path) ? engine::Files::ReadText(path) : std::nullopt) {
        if (GameData::FromJson(*previous, data)) {
            engine::Files::WriteTextAtomic(BackupPath(), *previous);
        }
    }
    return engine::Files::WriteTextAtomic(path, text);
}

} // namespace game
