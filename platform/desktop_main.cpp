// mossburrow2: the game in an SDL2 window with an OpenGL ES 2.0 context.
//
// Input arrives as a phone gives it: the mouse is one finger, SDL's touch
// events are fingers, and the keyboard holds or taps stand-in fingers on the
// level's touch pad (pad_keys.h). Escape and Backspace are the back key;
// closing the window ends the game as the back key on the title screen does.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eng/application.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/random.h"
#include "eng/sdl_audio.h"
#include "platform/desktop_options.h"
#include "platform/game_host.h"
#include "platform/headless_gl.h"
#include "platform/headless_runner.h"
#include "platform/input_script.h"
#include "platform/pad_keys.h"

namespace {

// Stand-in fingers of the keyboard; real fingers get small ids from 1, the
// mouse is 0.
constexpr int kKeyFingerBase = 1000;
constexpr int kMouseFinger = 0;

struct KeyPad {
    mb::GameHost& host;
    int held[5] = {};               // keys down per pad region
    std::vector<int> tapsToLift;    // regions tapped, lifted after the next tick

    static int fingerOf(mb::PadKey k) { return kKeyFingerBase + int(k); }

    eng::RawTouch touchAt(mb::PadKey k) const {
        return {fingerOf(k), mb::padKeyPoint(k, float(host.width()), float(host.height()))};
    }

    void press(mb::PadKey k) {
        if (held[int(k)]++ == 0) host.touchesBegan({touchAt(k)});
    }
    void release(mb::PadKey k) {
        if (held[int(k)] == 0) return;
        if (--held[int(k)] == 0) host.touchesEnded({touchAt(k)});
    }
    void tap(mb::PadKey k) {
        const auto pending = std::find(tapsToLift.begin(), tapsToLift.end(), int(k));
        if (pending != tapsToLift.end()) {
            host.touchesEnded({touchAt(k)});
            tapsToLift.erase(pending);
        }
        host.touchesBegan({touchAt(k)});
        tapsToLift.push_back(int(k));
    }
    void afterTick() {
        for (int k : tapsToLift) host.touchesEnded({touchAt(mb::PadKey(k))});
        tapsToLift.clear();
    }
};

// Keys that hold a finger on a pad region.
bool heldRegion(SDL_Keycode key, mb::PadKey& region) {
    switch (key) {
        case SDLK_LEFT: case SDLK_a: region = mb::PadKey::SteerLeft; return true;
        case SDLK_RIGHT: case SDLK_d: region = mb::PadKey::SteerRight; return true;
        case SDLK_SPACE: case SDLK_UP: case SDLK_w: region = mb::PadKey::Jump; return true;
        default: return false;
    }
}

bool tappedRegion(SDL_Keycode key, mb::PadKey& region) {
    switch (key) {
        case SDLK_x: case SDLK_LCTRL: case SDLK_RCTRL: region = mb::PadKey::Throw; return true;
        case SDLK_p: region = mb::PadKey::Pause; return true;
        default: return false;
    }
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

std::string defaultAssetDir(const std::string& prefPath) {
    // The user's data folder first; else the pack that the build made.
    if (isDirectory(prefPath + "assets")) return prefPath + "assets";
#ifdef MB_BUILD_ASSET_DIR
    if (isDirectory(MB_BUILD_ASSET_DIR)) return MB_BUILD_ASSET_DIR;
#endif
    std::string base;
    if (char* b = SDL_GetBasePath()) {
        base = b;
        SDL_free(b);
    }
    return base + "assets";
}

double nowSeconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

}  // namespace

int main(int argc, char** argv) {
    mb::DesktopOptions opt;
    std::string error;
    if (!mb::parseDesktopArgs(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
        std::fprintf(stderr, "mossburrow2: %s\n%s", error.c_str(), mb::desktopUsage());
        return 2;
    }
    if (opt.help) {
        std::fputs(mb::desktopUsage(), stdout);
        return 0;
    }
    std::vector<mb::InputEvent> scripted;
    if (!opt.inputScript.empty() && !mb::loadInputScript(opt.inputScript, scripted, error)) {
        std::fprintf(stderr, "mossburrow2: %s\n", error.c_str());
        return 2;
    }
    if (opt.seeded) eng::seedRandom(uint32_t(opt.seed));

    // Touches are fingers only, not a mouse as well (and the mouse no touch).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "mossburrow2: SDL: %s\n", SDL_GetError());
        return 1;
    }
    mb::keepGlDriverResident();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow("Mossburrow 2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width,
                                          opt.height, flags);
    if (!window) {
        std::fprintf(stderr, "mossburrow2: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "mossburrow2: no OpenGL ES 2.0 context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_GL_MakeCurrent(window, context);
    // Vsync where the display offers it; the tick pacing below holds the
    // game at 60 ticks a second either way.
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0;

    int drawW = opt.width, drawH = opt.height, winW = opt.width, winH = opt.height;
    SDL_GL_GetDrawableSize(window, &drawW, &drawH);
    SDL_GetWindowSize(window, &winW, &winH);

    std::string prefPath;
    if (char* p = SDL_GetPrefPath("Tarn Vale", "Mossburrow 2")) {
        prefPath = p;
        SDL_free(p);
    }
    mb::HostConfig config;
    config.width = drawW;
    config.height = drawH;
    config.assetDir = opt.assetDir.empty() ? defaultAssetDir(prefPath) : opt.assetDir;
    config.settingsFile = opt.settingsFile.empty() && !prefPath.empty() ? prefPath + "settings.db" : opt.settingsFile;

    if (std::unique_ptr<eng::SdlAudioBackend> audio = eng::SdlAudioBackend::open())
        eng::AudioPlayer::shared().setBackend(std::move(audio));

    int status = 0;
    {
        mb::GameHost host;
        if (!host.start(config, [] { return eng::createApplication(); }, error)) {
            std::fprintf(stderr, "mossburrow2: %s\n", error.c_str());
            status = 1;
        }
        KeyPad pad{host, {}, {}};
        std::map<SDL_FingerID, int> fingers;  // SDL's finger ids to small ones
        bool mouseDown = false;
        auto pixel = [&](float wx, float wy) {
            // Window points to drawable pixels, origin bottom-left, inside.
            const float x = wx * float(drawW) / float(std::max(1, winW));
            const float y = float(drawH) - wy * float(drawH) / float(std::max(1, winH));
            return eng::Vec2(std::clamp(x, 0.f, float(drawW - 1)), std::clamp(y, 0.f, float(drawH - 1)));
        };
        auto fingerPixel = [&](float nx, float ny) {
            return eng::Vec2(std::clamp(nx * float(drawW), 0.f, float(drawW - 1)),
                             std::clamp(float(drawH) - ny * float(drawH), 0.f, float(drawH - 1)));
        };
        auto shots = opt.screenshots;
        mb::ScriptPlayer script(std::move(scripted));

        // The game counts its motion per frame and was made for 60 frames a
        // second, so game time advances only in ticks of exactly 1/60 s, never
        // more than 60 of them in a second, whatever the display's rate; the
        // director's animation interval stays as the game set it and is not
        // used for pacing. A small allowance keeps a 60 Hz display from
        // dropping a tick to timer jitter; it is paid back by the next ticks.
        const double tickLen = mb::GameHost::kTickSeconds;
        const double slack = 0.0005;
        double last = nowSeconds();
        double owed = 0.0;
        bool running = status == 0;
        while (running) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                switch (ev.type) {
                    case SDL_QUIT:
                        eng::Director::instance().end();
                        break;
                    case SDL_WINDOWEVENT:
                        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                            ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                            host.enterBackground();
                        else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                 ev.window.event == SDL_WINDOWEVENT_RESTORED)
                            host.enterForeground();
                        break;
                    case SDL_KEYDOWN:
                    case SDL_KEYUP: {
                        if (ev.key.repeat) break;
                        const bool down = ev.type == SDL_KEYDOWN;
                        const SDL_Keycode key = ev.key.keysym.sym;
                        mb::PadKey region;
                        if (heldRegion(key, region)) {
                            if (down) pad.press(region);
                            else pad.release(region);
                        } else if (tappedRegion(key, region)) {
                            if (down) pad.tap(region);
                        } else if (down && (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK)) {
                            host.backKey();
                        }
                        break;
                    }
                    case SDL_MOUSEBUTTONDOWN:
                        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                        mouseDown = true;
                        host.touchesBegan({{kMouseFinger, pixel(float(ev.button.x), float(ev.button.y))}});
                        break;
                    case SDL_MOUSEMOTION:
                        if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
                        host.touchesMoved({{kMouseFinger, pixel(float(ev.motion.x), float(ev.motion.y))}});
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                        if (!mouseDown) break;
                        mouseDown = false;
                        host.touchesEnded({{kMouseFinger, pixel(float(ev.button.x), float(ev.button.y))}});
                        break;
                    case SDL_FINGERDOWN: {
                        int id = 1;
                        while (std::any_of(fingers.begin(), fingers.end(), [&](auto& f) { return f.second == id; }))
                            ++id;
                        fingers[ev.tfinger.fingerId] = id;
                        host.touchesBegan({{id, fingerPixel(ev.tfinger.x, ev.tfinger.y)}});
                        break;
                    }
                    case SDL_FINGERMOTION: {
                        auto it = fingers.find(ev.tfinger.fingerId);
                        if (it != fingers.end())
                            host.touchesMoved({{it->second, fingerPixel(ev.tfinger.x, ev.tfinger.y)}});
                        break;
                    }
                    case SDL_FINGERUP: {
                        auto it = fingers.find(ev.tfinger.fingerId);
                        if (it == fingers.end()) break;
                        host.touchesEnded({{it->second, fingerPixel(ev.tfinger.x, ev.tfinger.y)}});
                        fingers.erase(it);
                        break;
                    }
                    default:
                        break;
                }
            }
            if (host.wantsToQuit()) break;

            const double now = nowSeconds();
            owed = std::min(owed + (now - last), 0.25);  // after a stall, no burst of catching up
            last = now;
            int ran = 0;
            while (owed >= tickLen - slack && ran < 4) {
                script.deliver(host, int(host.ticks() + 1));
                host.tick();
                pad.afterTick();
                owed -= tickLen;
                ++ran;
                for (auto it = shots.begin(); it != shots.end();) {
                    if (uint64_t(it->first) == host.ticks()) {
                        host.draw();
                        if (host.saveScreenshot(it->second)) {
                            std::printf("screenshot of tick %d: %s\n", it->first, it->second.c_str());
                            std::fflush(stdout);  // someone may be waiting for the line
                        } else {
                            status = 1;
                        }
                        it = shots.erase(it);
                    } else {
                        ++it;
                    }
                }
                if (host.wantsToQuit() || (opt.quitAfterTicks > 0 && host.ticks() >= uint64_t(opt.quitAfterTicks))) {
                    running = false;
                    break;
                }
            }
            if (!running) break;
            const double before = nowSeconds();
            host.draw();
            SDL_GL_SwapWindow(window);
            // Where the swap does not wait for the display, wait for the
            // next tick here instead of spinning.
            const double after = nowSeconds();
            const double untilNext = tickLen - owed - (after - last);
            if ((!vsync || after - before < 0.002) && untilNext > 0.002) SDL_Delay(Uint32(untilNext * 1000.0) - 1);
        }
        std::fflush(stdout);
        host.shutdown();
    }
    eng::AudioPlayer::shared().setBackend(nullptr);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
