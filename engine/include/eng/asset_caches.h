// Every loaded picture, sprite sheet and font the engine keeps cached: let
// go together, as a fresh process starts (tests, benchmarks and hosts that
// run the game more than once in one process).
#pragma once

namespace eng {

void purgeAssetCaches();

}  // namespace eng
