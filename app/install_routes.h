// Fills the scene routes (app/scene_routes.h) with the game's scenes. The
// launch does it before the first scene; a test that moves between scenes
// calls it as the launch does.
#pragma once

void installSceneRoutes();
