#include "game/core/DataManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Settings.h"
#include "game/core/EncryptHelper.h"
#include "game/core/GameManager.h"
#include "game/meta/ShopData.h"

namespace game {
namespace {

std::filesystem::path DataFolder() {
    return engine::Paths::DataDir() / DataManager::fileDir;
}

// Keeps a damaged file for inspection under a name no later run reuses.
void SetAside(const std::filesystem::path& path) {
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = path;
        aside += ".damaged-" + std::to_string(n);
        if (!engine::Files::Exists(aside)) {
            if (engine::Files::Move(path, aside)) {
                engine::Log::Warning("Kept the damaged save file as '" + aside.string() + "'.");
            }
            return;
        }
    }
}

// How this world's writes went (a new run starts with none failed).
struct WriteRecord : engine::WorldService {
    int failed = 0;
    bool lastFailed = false;
};

int& FailedWriteCount() {
    return engine::World::Current().Service<WriteRecord>().failed;
}

bool& LastFailed() {
    return engine::World::Current().Service<WriteRecord>().lastFailed;
}

bool WriteFailed(const std::string& reason) {
    ++FailedWriteCount();
    LastFailed() = true;
    engine::Log::Error("Failed to save '" + DataManager::FilePath().string() + "': " + reason + ".");
    return false;
}

// Whether `text` is the file's genuine content: the digest matches, or the text is the one a save announced
// before it was cut short (then the announced digest becomes the digest).
bool Verify(const std::string& text) {
    std::string hash = engine::Settings::GetString(DataManager::HASH_KEY, EncryptHelper::INITIAL_HASH);
    std::string pending = engine::Settings::GetString(DataManager::PENDING_HASH_KEY, "");
    bool valid = EncryptHelper::VerifyHash(text, hash);
    if (!valid && !pending.empty() && EncryptHelper::CreateHash(text) == pending) {
        engine::Settings::SetString(DataManager::HASH_KEY, pending);
        valid = true;
    }
    if (!pending.empty()) {
        engine::Settings::DeleteKey(DataManager::PENDING_HASH_KEY);
        engine::Settings::Save();
    }
    return valid;
}

} // namespace

int DataManager::FailedWrites() {
    return FailedWriteCount();
}
bool DataManager::LastWriteFailed() {
    return LastFailed();
}

std::filesystem::path DataManager::FilePath() {
    return DataFolder() / fileName;
}
std::filesystem::path DataManager::BackupPath() {
    std::filesystem::path path = FilePath();
    path += ".bak";
    return path;
}

GameData DataManager::NewRecord() {
    const ShopData* shop = ShopData::Load();
    if (shop == nullptr) {
        return GameData(1, 1);
    }
    return GameData(static_cast<int>(shop->modelItems.size()), static_cast<int>(shop->hatItems.size()));
}

GameData DataManager::Load() {
    const std::filesystem::path path = FilePath();
    GameData fresh = NewRecord();
    // Only this process writes these: what interrupted writes left beside them is of no use.
    engine::Files::RemoveLeftoverTemps(path);
    engine::Files::RemoveLeftoverTemps(BackupPath());

    if (engine::Files::Exists(path)) {
        auto text = engine::Files::ReadText(path);
        if (text) {
            if (auto parsed = GameData::FromJson(*text, fresh)) {
                if (Verify(*text)) {
                    engine::Log::Info("Hash is valid!");
                } else {
                    engine::Log::Warning("INVALID HASH!");
                }
                return *parsed;
            }
        }
        engine::Log::Error("Failed to parse '" + path.string() + "': not a save record.");
        SetAside(path);
    }

    // No usable file: the copy kept by the last successful save, if there is one, else a new record.
    if (auto backup =
            engine::Files::Exists(BackupPath()) ? engine::Files::ReadText(BackupPath()) : std::nullopt) {
        if (auto parsed = GameData::FromJson(*backup, fresh)) {
            engine::Log::Warning("Restored the save record from '" + BackupPath().string() + "'.");
            Write(*parsed);
            return *parsed;
        }
    }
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
    if (!engine::Files::CreateFolders(DataFolder())) {
        return WriteFailed("cannot create its folder");
    }
    const std::filesystem::path path = FilePath();
    const std::string text = data.ToJson();
    const std::string digest = EncryptHelper::CreateHash(text);
    if (auto previous = engine::Files::Exists(path) ? engine::Files::ReadText(path) : std::nullopt) {
        if (GameData::FromJson(*previous, data)) {
            engine::Files::WriteTextAtomic(BackupPath(), *previous);
        }
    }
    // 1. Announce the digest of the text about to land. If even that cannot reach the disk, the file is left
    //    alone too: file and digest keep agreeing, and the record in memory is written by the next save.
    engine::Settings::SetString(PENDING_HASH_KEY, digest);
    if (!engine::Settings::Save()) {
        engine::Settings::DeleteKey(PENDING_HASH_KEY);
        return WriteFailed("the settings store cannot be written");
    }
    // 2. The file. On failure the old file still matches the stored digest.
    if (!engine::Files::WriteTextAtomic(path, text)) {
        engine::Settings::DeleteKey(PENDING_HASH_KEY);
        engine::Settings::Save();
        return WriteFailed("the file cannot be replaced");
    }
    // 3. The digest. Should this write fail or be cut short, the announced digest still vouches for the file.
    engine::Settings::SetString(HASH_KEY, digest);
    engine::Settings::DeleteKey(PENDING_HASH_KEY);
    engine::Settings::Save();
    LastFailed() = false;
    return true;
}

} // namespace game
