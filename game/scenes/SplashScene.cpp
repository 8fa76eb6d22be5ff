// The splash scene: the app-wide managers (save record, levels, cloud services, content download) and the
// loading bar that the scene loader fills while the home scene loads in the background; the texts, the sound
// and the app-wide alert dialog, which survive as well.
#include "engine/app/GpuWarmUp.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneAtlas.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "game/content/CloudServicesManager.h"
#include "game/content/LevelManager.h"
#include "game/content/RemoteConfigManager.h"
#include "game/content/ZipManager.h"
#include "game/core/GameManager.h"
#include "game/core/SceneLoader.h"
#include "game/match/AssetManager.h"
#include "game/scenes/GameBoot.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"
#include "game/scenes/ServicePanels.h"
#include "game/services/AdService.h"
#include "game/services/AnalyticsSdkInitter.h"
#include "game/services/PushNotifications.h"
#include "game/services/SocialSdkService.h"
#include "game/ui/AudioManager.h"
#include "game/ui/Localization.h"
#include "game/ui/LocalizedLabel.h"
#include "game/ui/UiKit.h"
#include "sdk/config/SdkConfig.h"

namespace game {
namespace {

// The app's sound: effects fire on one source, the music track loops on the other.
void BuildAudio(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateObject("AudioManager");
    auto& audio = object.AddComponent<AudioManager>();
    audio.audioSource = &object.CreateChild("Effects").AddComponent<engine::AudioSource>();
    auto& music = object.CreateChild("Music").AddComponent<engine::AudioSource>();
    music.SetClip(engine::AudioSystem::Current().LoadMusic(AudioManager::MUSIC_TRACK));
    music.SetLoop(true);
    music.SetVolume(0.6f);
    audio.musicSource = &music;
}

} // namespace

void SceneBuilders::BuildSplash(engine::Scene& scene) {
    // The managers come first: the level manager reads the save record the game manager loads on creation.
    scene.CreateObject("GameManager").AddComponent<GameManager>();
    // The texts are loaded before any label of the run asks for one.
    scene.CreateObject("Localization").AddComponent<Localization>();
    scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    engine::GameObject& cloudObject = scene.CreateObject("CloudServicesManager");
    auto& cloud = cloudObject.AddComponent<CloudServicesManager>();
    cloud._remoteConfigManager = &cloudObject.AddComponent<RemoteConfigManager>();
    auto& zip = scene.CreateObject("ZipManager").AddComponent<ZipManager>();
    // Builds the character models of the match, the home screen, the map and the shop for the whole run.
    scene.CreateObject("AssetManager").AddComponent<AssetManager>();
    BuildAudio(scene);
    UiKit::BuildAlert(scene);
    const sdk::SdkConfig& settings = sdk::SdkConfig::Instance();
    auto& ads = scene.CreateObject("AdService").AddComponent<AdService>();
    ads.sdkKey = settings.GetString("adSdkKey");
    ads.rewardedAndroid = settings.GetString("adUnitRewarded");
    ads.rewardedIOS = settings.GetString("adUnitRewardedIos");
    ads.testDeviceIds = {settings.GetString("adTestDeviceId")};
    scene.CreateObject("SocialSdkService").AddComponent<SocialSdkService>();
    scene.CreateObject("AnalyticsSdkInitter").AddComponent<AnalyticsSdkInitter>();
    scene.CreateObject("PushNotifications").AddComponent<PushNotifications>();
    ServicePanels::BuildConnection(scene);

    auto& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.SetBackgroundColor(SceneStyle::SPLASH_BACKGROUND);

    // Everything the splash shows comes from its own small atlas: its first frame uploads that alone. The
    // interface's big atlas (which the alert and the connection panel above already read) goes up on the
    // next frame, while the bar runs.
    auto& warmUp = scene.CreateObject("GpuWarmUp").AddComponent<engine::GpuWarmUp>();
    if (auto ui = engine::SpriteAtlas::Load(GameBoot::UI_ATLAS)) {
        warmUp.Add(ui->GetTexture());
    }
    const std::string atlas = std::string(GameBoot::SPLASH_ATLAS) + "/";
    // Only the splash draws from its atlas: the world lets go of it, its picture's GPU copy too, with the
    // splash (a splash shown again, after a change of language, reads it again).
    auto& held = scene.CreateObject("SplashAtlas").AddComponent<engine::SceneAtlas>();
    if (auto splash = held.Hold(GameBoot::SPLASH_ATLAS)) {
        // The logo and the bar are shown 1.6 and 2.4 times their size on the reference canvas: at or above
        // their pixels on any phone, so mipmaps (and their generation before the first frame) buy nothing.
        splash->GetTexture()->SetMipmaps(false);
    }
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("SplashCanvas", 0);
    engine::GameObject& root = canvas.Owner();
    auto logo = engine::UiSprites::Load(atlas + "logo");
    glm::vec2 logoSize = logo ? engine::UiSprites::Size(*logo) : glm::vec2(800, 400);
    engine::UiImage& logoImage = engine::UiFactory::CreateImage(root, "Logo", logo, logoSize);
    logoImage.GetRectTransform().Place({0.5f, 0.6f}, logoSize);
    logoImage.GetTransform().SetLocalScale(glm::vec3(1.6f));

    // The bar: a track and a fill whose right edge the loader moves from -310 (empty) to 0 (full).
    engine::UiImage& track =
        engine::UiFactory::CreateImage(root, "LoadingBar", engine::UiSprites::Load(atlas + "progress_back"),
                                       {SceneLoader::BAR_WIDTH + 40, 64});
    track.GetRectTransform().Place({0.5f, 0.25f}, {SceneLoader::BAR_WIDTH + 40, 64});
    // The fill's geometry is in the bar's own 310-unit space; the whole bar is shown larger.
    track.GetTransform().SetLocalScale(glm::vec3(2.4f));
    engine::RectTransform& fillArea = engine::UiFactory::CreateElement(track.Owner(), "FillArea");
    fillArea.Stretch({20, 10, 20, 10});
    engine::UiImage& fill = engine::UiFactory::CreateImage(fillArea.Owner(), "Fill",
                                                           engine::UiSprites::Load(atlas + "progress_fill"),
                                                           {SceneLoader::BAR_WIDTH, 44});
    engine::RectTransform& fillRect = fill.GetRectTransform();
    fillRect.Stretch();
    fillRect.SetPivot({0.0f, 0.5f});
    fillRect.SetSizeDelta({-SceneLoader::BAR_WIDTH, 0.0f});
    fillRect.SetAnchoredPosition({0.0f, 0.0f});

    engine::Label& loading = engine::UiFactory::CreateLabel(root, "Loading", "splash_loading", 56, {900, 90});
    loading.GetRectTransform().Place({0.5f, 0.25f}, {900, 90}, {0, -120});
    loading.SetFont(engine::Font::Named("display"));
    loading.SetColor(SceneStyle::TITLE_COLOR);
    loading.Owner().AddComponent<LocalizedLabel>();

    auto& loader = scene.CreateObject("SceneLoader").AddComponent<SceneLoader>();
    loader.loadingBarFill = &fillRect;
    loader.zipManager = &zip;
}

} // namespace game
