// What a level leaves in the frame cache and the next scene loads afresh:
// the three level backgrounds, every world and guardian sheet and the
// enemies' sheet. The map drops them when it opens and before a level
// starts, the won screen's Next before the next level.
#pragma once

void unloadLevelSheets();
