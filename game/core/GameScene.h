// The scenes of the app. BRELLO_GAME_SCENES is the one list of them, in build-list order: it makes the
// GameScene values (the value is the scene's index in the build list), the builders' declarations
// (SceneBuilders::Build<Name>, written in game/scenes/<Name>Scene.cpp) and the build list itself
// (game/scenes/BuildList.cpp), so adding a scene is one line here plus its builder.
#pragma once

#define BRELLO_GAME_SCENES(SCENE)                                                                            \
    SCENE(Splash)                                                                                            \
    SCENE(Home)                                                                                              \
    SCENE(Game)                                                                                              \
    SCENE(Shop)                                                                                              \
    SCENE(ChestRoom)                                                                                         \
    SCENE(Map)

namespace game {

enum class GameScene : int {
#define BRELLO_GAME_SCENE_VALUE(name) name,
    BRELLO_GAME_SCENES(BRELLO_GAME_SCENE_VALUE)
#undef BRELLO_GAME_SCENE_VALUE
};

} // namespace game
