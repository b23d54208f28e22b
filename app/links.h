// Links the game opens through openExtURLJNI. They belong to the deployment:
// change them here for a release.
#pragma once

namespace links {

// The second social page (the first is opened by the Java side itself).
inline constexpr const char* kSocialPage = "https://social.tarnvale.example/mossburrow2";
// Store page of the game promoted by the promotion screen, the title menu's
// cross-promotion sign, the map's island and the overlay's promotion button.
inline constexpr const char* kPromotedGameStore = "market://details?id=co.qzt.tarnVale.promoted";
// The game's own store page.
inline constexpr const char* kGameStore = "market://details?id=co.qzt.tarnVale";

}  // namespace links
