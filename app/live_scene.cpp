/*
 * Keeps one plain pointer per kind of scene, null at the start. It owns no layer, so an entry must
 * be cleared before its layer is gone.
 */
#include "app/live_scene.h"

namespace scenes {
namespace {

// Relies on title being the last enumerator; a kind added after it would index past the array.
constexpr int kKinds = static_cast<int>(Live::title) + 1;
eng::Layer* g_live[kKinds] = {};

eng::Layer*& slotOf(Live kind) { return g_live[static_cast<int>(kind)]; }

}  // namespace

eng::Layer* liveLayer(Live kind) { return slotOf(kind); }

void setLive(Live kind, eng::Layer* layer) { slotOf(kind) = layer; }

void clearLive(Live kind) { slotOf(kind) = nullptr; }

}  // namespace scenes
