#include "game/core/DataManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Settings.h"
#include "engine/io/SettingsStore.h"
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

// How this world's saves went (a new run starts with none failed), and the save asked for but not queued.
struct WriteRecord : engine::WorldService {
    // The settings store, whose queue carries the saves, is made first, so it outlives this record.
    WriteRecord() { engine::Settings::Store(); }
    ~WriteRecord() override { QueueWanted(); } // the store's end flushes it

    int failed = 0;
    bool lastFailed = false;
    bool wanted = false;   // DataManager::Save() was called since the last save was queued
    bool inFlight = false; // a save is queued and has not landed yet
    std::string lastText;  // the record as last written or loaded: the next save keeps it as the backup

    // A save waits while an earlier one is on its way (one save per write of the disk, however often the
    // record changes), except behind a failed one: queued at once then, it tries the failed one again.
    bool Due() const { return wanted && (!inFlight || lastFailed); }
    // Before the settings store's own end-of-frame write (which then has nothing left to write).
    int TickOrder() const override { return -1; }
    void Tick(engine::FramePhase phase) override {
        if (phase == engine::FramePhase::EndOfFrame && Due()) {
            QueueWanted();
        }
    }
    void OnPause(bool paused) override {
        if (paused) {
            QueueWanted();
            engine::Settings::Save(); // waits for the queue
        }
    }
    void OnQuit() override {
        QueueWanted();
        engine::Settings::Save();
    }
    void DemandFrames(engine::FrameDemand& demand) const override {
        if (Due()) {
            demand.Now("a save");
        }
    }
    void QueueWanted();
};

void NoteWrite(bool landed);

WriteRecord& Record() {
    return engine::World::Current().Service<WriteRecord>();
}

// Queues the three steps of a save of `data` (see DataManager.h); false when they could not be queued.
bool QueueSave(WriteRecord& record, const GameData& data) {
    if (!engine::Files::CreateFolders(DataFolder())) {
        ++record.failed;
        record.lastFailed = true;
        engine::Log::Error("Failed to save '" + DataManager::FilePath().string() +
                           "': cannot create its folder.");
        return false;
    }
    engine::SettingsStore& store = engine::Settings::Store();
    const std::string text = data.ToJson();
    const std::string digest = EncryptHelper::CreateHash(text);
    std::vector<engine::WriteQueue::Write> writes;
    if (!record.lastText.empty()) {
        writes.push_back({DataManager::BackupPath(), record.lastText});
    }
    // 1. The digest of the text about to land is announced. 2. The file: should it not land, the old file
    //    still matches the stored digest. 3. The digest (queued by the store with its values): should it not
    //    land, the announced digest still vouches for the file. The queue lands them in this order, and a
    //    failed one holds back the rest until it lands, so a newer save never overtakes an older one.
    store.SetString(DataManager::PENDING_HASH_KEY, digest);
    writes.push_back({store.File(), store.Text()});
    writes.push_back({DataManager::FilePath(), text});
    store.SetString(DataManager::HASH_KEY, digest);
    store.DeleteKey(DataManager::PENDING_HASH_KEY);
    record.lastText = text;
    record.inFlight = true;
    store.QueueWithValues(std::move(writes), NoteWrite);
    return true;
}

void WriteRecord::QueueWanted() {
    if (wanted && GameManager::HasGameData()) {
        QueueSave(*this, GameManager::GameData());
    }
    wanted = false;
}

void NoteWrite(bool landed) {
    // Looked up, not captured: a save may land while the world is being torn down.
    WriteRecord* record = engine::World::Current().FindService<WriteRecord>();
    if (record == nullptr) {
        return;
    }
    if (landed) {
        record->lastFailed = false;
        record->inFlight = false;
        return;
    }
    ++record->failed;
    record->lastFailed = true;
    engine::Log::Error("Failed to save '" + DataManager::FilePath().string() +
                       "': it could not reach the disk; it is tried again with the next change.");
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
    return Record().failed;
}
bool DataManager::LastWriteFailed() {
    return Record().lastFailed;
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
    engine::Settings::Save(); // nothing of an earlier save is still on its way
    Record().lastText.clear();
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
                Record().lastText = *text;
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
    Record().wanted = true;
}

bool DataManager::Write(const GameData& data) {
    if (!QueueWrite(data)) {
        return false;
    }
    return engine::Settings::Save(); // waits for the queue, and tells how it went
}

bool DataManager::QueueWrite(const GameData& data) {
    return QueueSave(Record(), data);
}

} // namespace game
