/*
 * Turns the downloaded level list and the current level into two indices, the country just
 * completed and the next one, and stages the map around them. OnStart reads the list, marks the
 * completed countries, builds the character on the current one and schedules MoveChar, which
 * starts the walk and leaves the banner, label and button to the walk's completion callback.
 * Levels and countries are matched by country code without regard to case, and the level list must
 * stay filled between the two steps.
 */
#include "game/meta/MapController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameManager.h"
#include "game/core/SceneMaster.h"
#include "game/match/AssetManager.h"
#include "game/match/CharacterSkin.h"
#include "game/match/MatchPreload.h"
#include "game/meta/MapCamera.h"
#include "game/meta/MapCanvas.h"
#include "game/meta/MapCharacter.h"
#include "game/meta/MapPart.h"
#include "game/services/SocialSdkService.h"
#include "game/ui/AudioManager.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>

namespace game {

namespace {

// The lambda takes unsigned char because std::toupper is undefined for negative values.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const { return Upper(a) < Upper(b); }
};

} // namespace

// With 10 levels and 4 parts, current level 7 gives (6 % 10) % 4 = 2 and target 3; level 8 gives
// 3, and its target wraps to 0. The early return keeps a zero count out of the remainders.
glm::ivec2 MapController::PartIndices(int levelCount, int partCount, int currentLevel) {
    if (levelCount <= 0 || partCount <= 0) {
        return {0, 0};
    }
    // C++'s % keeps the dividend's sign, as the rule wants.
    int currentPart = ((currentLevel - 1) % levelCount) % partCount;
    int targetPart = (currentPart + 1) % partCount;
    return {currentPart, targetPart};
}

// The index is zero-based, hence the + 1: index 0 of 3 levels gives 33.3, truncated to 33.
int MapController::Percentage(int currentPart, int levelCount) {
    if (levelCount <= 0) {
        return 0;
    }
    return static_cast<int>(static_cast<float>(currentPart + 1) / static_cast<float>(levelCount) * 100.0f);
}

// The whitespace goes from inside quoted strings too, so a name like "New Land" becomes "NewLand".
// The map's play label is not affected, as it takes its text from the MapPart.
std::optional<Levels> MapController::ParseStripped(const std::string& text) {
    static const std::regex whitespace("\\s+");
    std::string error;
    auto parsed = Levels::Parse(std::regex_replace(text, whitespace, ""), error);
    if (!parsed) {
        engine::Log::Error("Failed to read the map's level list: " + error + ".");
    }
    return parsed;
}

MapPart* MapController::FindPart(const std::string& code) const {
    std::string wanted = Upper(code);
    for (const auto& part : mapParts) {
        if (part && Upper(part->CountryCode) == wanted) {
            return part.Get();
        }
    }
    return nullptr;
}

void MapController::OnStart() {
    const std::filesystem::path path = engine::Paths::DataDir() / "levels.json";
    auto text = engine::Files::Exists(path) ? engine::Files::ReadText(path) : std::nullopt;
    std::optional<Levels> parsed = text ? ParseStripped(*text) : std::nullopt;
    // A missing file, a failed read and a failed parse all end here, before anything on the map
    // has been changed.
    if (!parsed) {
        engine::Log::Info("Map: no downloaded level list at '" + path.string() + "'; going home.");
        SceneMaster::LoadScene(GameScene::Home);
        return;
    }
    levelList = std::move(*parsed);
    const int levels = static_cast<int>(levelList.levels.size());
    const int parts = static_cast<int>(mapParts.size());
    glm::ivec2 indices = PartIndices(levels, parts, GameManager::GameData().CurrentLevel);
    _currentPartIndex = indices.x;
    _targetPartIndex = indices.y;

    const Level& completed = levelList.levels[static_cast<size_t>(_currentPartIndex % levels)];
    current = FindPart(completed.countryCode);
    if (current) {
        // The loop below covers this country only while the target index is above it. After the
        // last part the target wraps to 0, the loop does not run, and this fill is the only mark
        // the completed country gets.
        current->FillWithFlag();
    }
    std::map<std::string, MapPart*, CaseInsensitiveLess> byCode;
    for (const auto& part : mapParts) {
        if (part) {
            // On a duplicate code emplace keeps the first part, the same choice FindPart makes.
            byCode.emplace(part->CountryCode, part.Get());
        }
    }
    for (int i = 0; i < _targetPartIndex && i < levels; ++i) {
        auto found = byCode.find(levelList.levels[static_cast<size_t>(i)].countryCode);
        if (found != byCode.end()) {
            // Tint first, then flag: a flag material made by FillWithFlag is white and replaces
            // the tinted one, while a country without a flag keeps the tint.
            found->second->SetView(mapCompletedColor);
            found->second->FillWithFlag();
        }
    }

    AssetManager* assets = AssetManager::Instance();
    CharacterSkin* skin = assets != nullptr
                              ? assets->InstantiateCharacter(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), true)
                              : nullptr;
    if (skin == nullptr) {
        engine::Log::Error("Failed to build the map's character: no asset manager.");
        return;
    }
    engine::GameObject& model = skin->Owner();
    auto& walker = model.AddComponent<MapCharacter>();
    walker.animator = skin->animator;
    engine::GameObject& trailObject = model.CreateChild("Trail");
    auto& trail = trailObject.AddComponent<engine::TrailRenderer>();
    trail.SetTime(trailTime);
    trail.SetStartWidth(trailWidth);
    trail.SetEndWidth(0.0f);
    trail.SetStartColor(trailColor);
    trail.SetEndColor(glm::vec4(glm::vec3(trailColor), 0.0f));
    // Off until Move switches it on, so placing the model on its country below leaves no streak.
    trail.SetEmitting(false);
    walker.trail = &trail;
    character = &walker;
    engine::Object::Destroy(skin);

    // The model's own scale is replaced, so its in-match size does not carry over.
    model.GetTransform().SetLocalScale(glm::vec3(2.0f));
    glm::vec3 start = current ? current->GetTransform().Position() : glm::vec3(0.0f);
    model.GetTransform().SetPosition(glm::vec3(start.x, 1.85f, start.z));
    if (mapCamera) {
        // SetTarget jumps to the model's position straight away, so the model must already stand
        // on its country.
        mapCamera->SetTarget(&model);
    }
    Schedule(1.0f, [this] { MoveChar(); });
}

void MapController::MoveChar() {
    const int levels = static_cast<int>(levelList.levels.size());
    if (levels == 0 || !character) {
        return;
    }
    // With more parts than levels the target can equal the level count: 5 levels, 8 parts and
    // current index 4 give target 5, which the remainder turns into level 0.
    const Level& next = levelList.levels[static_cast<size_t>(_targetPartIndex % levels)];
    MapPart* target = FindPart(next.countryCode);
    if (target == nullptr) {
        engine::Log::Warning("Map: no country '" + next.countryCode + "' on the map.");
        return;
    }
    engine::Tween walk = character->Move(target->GetTransform().Position());
    // Started together with the walk, yet it shows on arrival, because Highlight waits 2 s itself,
    // as long as WALK_SECONDS.
    target->Highlight(mapUnlockedColor);
    if (mapCamera) {
        mapCamera->activeOffset = 1;
    }
    std::string label = Upper(target->Name());
    int percentage = Percentage(_currentPartIndex, levels);
    // The callback runs about two seconds later, when the controller may be gone, so it holds a
    // handle to test and its own copies of the label and percentage.
    engine::Handle<MapController> self(this);
    walk.OnComplete([self, label, percentage] {
        if (!self) {
            return;
        }
        if (MapCanvas* canvas = UIManager::Instance().GetCanvas<MapCanvas>()) {
            canvas->ShowPercentage(percentage);
            canvas->SetLevelLabel(label);
            canvas->ShowButton();
        }
        if (self->mapCamera) {
            self->mapCamera->activeOffset = 0;
        }
        self->arrived = true;
    });
}

void MapController::Continue() {
    MatchPreload::LoadMatch();
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayAudio("Button", 1.0f);
    }
    SocialSdkService::LogEvent("android_button_click");
}

} // namespace game
