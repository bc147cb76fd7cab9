/*
 * Runs the desktop window on SDL2. open picks a display and placement, creates the window and a
 * renderer, and installs an Escape watch. nextEvent translates SDL events into InputEvents and
 * drops those with no counterpart. present streams the RGB565 frame into a texture kept at the
 * frame's size. All SDL handles live in State, owned by the window, whose destructor releases them
 * and stops the video subsystem. Pointer positions arrive in window points and are scaled by
 * State::pixelRatio to the device pixels that width(), height() and the frame buffer use.
 */
#include "ui/platform/sdl_window.h"

#include "ui/platform/frame_buffer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif
#include <cstdlib>
#include <cstring>

namespace vantrel {
namespace {

class SdlClipboard final : public Clipboard {
 public:
  void setText(WStringView text) override { SDL_SetClipboardText(toUtf8(text).c_str()); }
  WString text() override {
    // The returned string belongs to the caller and is released with SDL_free after conversion.
    char* utf8 = SDL_GetClipboardText();
    if (utf8 == nullptr) return {};
    WString result = fromUtf8(utf8);
    SDL_free(utf8);
    return result;
  }
};

// Keys without a counterpart map to None; nextEvent then tries them as Ctrl or Alt shortcuts or
// drops them.
Key translateKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_F1: return Key::F1;
    case SDLK_F10: return Key::F10;
    case SDLK_PRINTSCREEN:
    case SDLK_F12: return Key::PrintScreen;
    case SDLK_APPLICATION: return Key::Menu;
    default: return Key::None;
  }
}

uint8_t translateModifiers(Uint16 mod) {
  uint8_t m = 0;
  if (mod & KMOD_SHIFT) m |= Modifier::Shift;
  if (mod & KMOD_CTRL) m |= Modifier::Ctrl;
  if (mod & KMOD_ALT) m |= Modifier::Alt;
  return m;
}

// Escape presses seen by SDL while events are pumped, also during a long
// evaluation when the event loop does not run.
std::atomic<bool> g_escapeSeen{false};

// An event watch runs as each event enters SDL's queue, even while nobody reads the queue, so
// escapePressed sees Escape during long work. SDL ignores a watch's return value, and the flag is
// atomic because watches can run on the thread that adds the event.
int watchEscape(void*, SDL_Event* event) {
  if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_ESCAPE) g_escapeSeen = true;
  return 0;
}

#if defined(__SANITIZE_ADDRESS__)
// Leak checking runs at exit. SDL unloads the libraries it opened itself
// (the GL driver, D-Bus) when the video subsystem stops, and a system
// library's memory that only its own globals held then shows up as a leak
// in an "<unknown module>" that no suppression can name. The sanitizer build
// keeps every loaded library mapped until exit instead.
int pinLibrary(dl_phdr_info* info, size_t, void*) {
  // RTLD_NOLOAD only takes a new reference to a library already loaded, and RTLD_NODELETE keeps it
  // mapped after its last dlclose; the main program's empty name is skipped.
  if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}
void keepLibrariesLoaded() { dl_iterate_phdr(pinLibrary, nullptr); }
#else
void keepLibrariesLoaded() {}
#endif

}  // namespace

struct SdlWindow::State {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  SdlClipboard clipboard;
  double dpi = 0;  // of the display the window opened on; 0 when unknown

  // Released in reverse order of creation: the texture belongs to the renderer, which belongs to
  // the window.
  ~State() {
    SDL_DelEventWatch(watchEscape, nullptr);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    keepLibrariesLoaded();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void drawableSize(int& w, int& h) const {
    // If the renderer fails or reports a zero size, the window size in points is the fallback, and
    // both sides are kept at least 1.
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
      SDL_GetWindowSize(window, &w, &h);
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
  }

  // Device pixels per window point.
  double pixelRatio() const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    drawableSize(pw, ph);
    SDL_GetWindowSize(window, &ww, &wh);
    // On a 2x display an 800-point-wide window has a 1600-pixel drawable, giving 2.0; a zero
    // window width gives 1.0.
    return ww > 0 ? double(pw) / double(ww) : 1.0;
  }
};

SdlWindow::SdlWindow(std::unique_ptr<State> state) : m_state(std::move(state)) {}
SdlWindow::~SdlWindow() = default;

std::unique_ptr<SdlWindow> SdlWindow::open(WStringView title,
                                           const std::optional<WindowPlacement>& remembered,
                                           std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("Cannot open the display: ") + SDL_GetError();
    return nullptr;
  }
  // When no display answers, SDL falls back to drivers that draw nowhere; a
  // window nobody can see would look like a program that hangs. Those drivers
  // are used only when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !(asked && *asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (error) *error = "Cannot open the display: no display server answered";
    return nullptr;
  }
  auto state = std::make_unique<State>();
  // The display the window was on last time, else the first one.
  int display = 0;
  SDL_Rect usable{0, 0, 1024, 768};
  // Display 0 is taken first, and a later display replaces it only if it holds the remembered
  // top-left corner, which ends the search. A display whose bounds cannot be read is skipped; if
  // none qualifies, the 1024x768 default stays.
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) != 0) continue;
    bool holds = remembered && remembered->x >= r.x && remembered->x < r.x + r.w &&
                 remembered->y >= r.y && remembered->y < r.y + r.h;
    if (i == 0 || holds) {
      display = i;
      usable = r;
    }
    if (holds) break;
  }
  float hdpi = 0;
  if (SDL_GetDisplayDPI(display, nullptr, &hdpi, nullptr) == 0) state->dpi = hdpi;
  // Passes 1.0 where scale() later passes the pixel ratio, since no window exists yet to measure.
  const double pointScale = displayScale(std::getenv("VANTREL_SCALE"), state->dpi, 1.0);
  WindowPlacement place = initialPlacement(
      remembered, {usable.x, usable.y, usable.x + usable.w, usable.y + usable.h}, pointScale);
  state->window = SDL_CreateWindow(toUtf8(title).c_str(), place.x, place.y, place.width, place.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // Returning here destroys state, whose destructor quits the video subsystem started above.
  if (state->window == nullptr) {
    if (error) *error = std::string("Window Creation Error: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(state->window, kMinWindowWidth, kMinWindowHeight);
  state->renderer = SDL_CreateRenderer(state->window, -1, 0);
  if (state->renderer == nullptr) {
    state->renderer = SDL_CreateRenderer(state->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (state->renderer == nullptr) {
    if (error) *error = std::string("Window Creation Error: ") + SDL_GetError();
    return nullptr;
  }
  SDL_AddEventWatch(watchEscape, nullptr);
  // Makes SDL deliver SDL_TEXTINPUT for typed characters, which nextEvent turns into TextInput
  // events.
  SDL_StartTextInput();
  return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(state)));
}

int SdlWindow::width() const {
  int w = 0, h = 0;
  m_state->drawableSize(w, h);
  return w;
}

int SdlWindow::height() const {
  int w = 0, h = 0;
  m_state->drawableSize(w, h);
  return h;
}

double SdlWindow::scale() const {
  // The DPI stays the one of the display the window opened on, while the pixel ratio is measured
  // anew on each call.
  return displayScale(std::getenv("VANTREL_SCALE"), m_state->dpi, m_state->pixelRatio());
}

WindowPlacement SdlWindow::placement() const {
  WindowPlacement p;
  SDL_GetWindowPosition(m_state->window, &p.x, &p.y);
  SDL_GetWindowSize(m_state->window, &p.width, &p.height);
  return p;
}

std::optional<InputEvent> SdlWindow::nextEvent(int timeoutMs) {
  SDL_Event ev;
  while (true) {
    // With timeoutMs 0 or less the call only polls; a positive timeout blocks until an event
    // arrives or the time runs out.
    int got = timeoutMs > 0 ? SDL_WaitEventTimeout(&ev, timeoutMs) : SDL_PollEvent(&ev);
    if (!got) return std::nullopt;
    InputEvent e;
    // Measured before the switch so mouse coordinates in points map to drawable pixels: at ratio 2
    // a click at (10, 5) becomes (20, 10).
    double ratio = m_state->pixelRatio();
    switch (ev.type) {
      case SDL_QUIT:
        e.type = InputType::CloseRequest;
        return e;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            ev.window.event == SDL_WINDOWEVENT_RESIZED) {
          e.type = InputType::Resized;
          return e;
        }
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
            ev.window.event == SDL_WINDOWEVENT_SHOWN) {
          e.type = InputType::Exposed;
          return e;
        }
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
          e.type = InputType::CloseRequest;
          return e;
        }
        break;
      case SDL_TEXTINPUT:
        e.type = InputType::TextInput;
        e.text = fromUtf8(ev.text.text);
        if (!e.text.empty()) return e;
        break;
      case SDL_KEYDOWN: {
        e.type = InputType::KeyDown;
        e.modifiers = translateModifiers(ev.key.keysym.mod);
        e.key = translateKey(ev.key.keysym.sym);
        SDL_Keycode sym = ev.key.keysym.sym;
        // Letters and digits pressed with Ctrl or Alt become Key::Character; without them they
        // arrive as TextInput instead, and this KEYDOWN is dropped. SDL keycodes for these keys
        // equal their lower-case ASCII codes, so Ctrl+S gives character 's'.
        if (e.key == Key::None && (e.ctrl() || e.alt()) &&
            ((sym >= 'a' && sym <= 'z') || (sym >= '0' && sym <= '9'))) {
          e.key = Key::Character;
          e.character = char16_t(sym);
        }
        if (e.key != Key::None) return e;
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // The right button opens the entry menu on its press; only the left
        // button presses and releases controls.
        if (ev.button.button != SDL_BUTTON_LEFT &&
            (ev.type == SDL_MOUSEBUTTONUP || ev.button.button != SDL_BUTTON_RIGHT))
          break;
        // Only left down, left up and right down pass the test above; right down carries Key::Menu
        // so that handlers can tell it from a click.
        e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputType::PointerDown : InputType::PointerUp;
        e.x = int(ev.button.x * ratio);
        e.y = int(ev.button.y * ratio);
        e.modifiers = translateModifiers(Uint16(SDL_GetModState()));
        if (ev.button.button == SDL_BUTTON_RIGHT) e.key = Key::Menu;
        return e;
      case SDL_MOUSEMOTION:
        // Only drags with the left button held are reported; plain hover motion is dropped.
        if ((ev.motion.state & SDL_BUTTON_LMASK) == 0) break;
        e.type = InputType::PointerMove;
        e.x = int(ev.motion.x * ratio);
        e.y = int(ev.motion.y * ratio);
        return e;
      case SDL_MOUSEWHEEL:
        e.type = InputType::Wheel;
        // Flipped scrolling is undone, so a positive y means the same direction on every device.
        e.y = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
        if (e.y != 0) return e;
        break;
      default:
        break;
    }
    timeoutMs = 0;  // a skipped event: look for another without waiting again
  }
}

void SdlWindow::present(const FrameBuffer& fb) {
  State& s = *m_state;
  if (fb.width() <= 0 || fb.height() <= 0) return;
  // The texture is rebuilt only when the frame size changes, as after a resize.
  if (s.texture == nullptr || s.textureWidth != fb.width() || s.textureHeight != fb.height()) {
    if (s.texture) SDL_DestroyTexture(s.texture);
    s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB565,
                                  SDL_TEXTUREACCESS_STREAMING, fb.width(), fb.height());
    if (s.texture == nullptr) return;
    s.textureWidth = fb.width();
    s.textureHeight = fb.height();
  }
  SDL_UpdateTexture(s.texture, nullptr, fb.pixels().data(), fb.width() * int(sizeof(Pixel565)));
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
  SDL_RenderPresent(s.renderer);
}

void SdlWindow::setTitle(WStringView title) {
  SDL_SetWindowTitle(m_state->window, toUtf8(title).c_str());
}

void SdlWindow::raise() {
  SDL_RestoreWindow(m_state->window);
  SDL_RaiseWindow(m_state->window);
}

bool SdlWindow::escapePressed() {
  // Pumping runs the event watch over pending system events, so an Escape press is seen even when
  // nextEvent is not called. exchange reads and clears the flag in one step.
  SDL_PumpEvents();
  return g_escapeSeen.exchange(false);
}

uint64_t SdlWindow::ticks() const { return SDL_GetTicks64(); }

Clipboard& SdlWindow::clipboard() { return m_state->clipboard; }

}  // namespace vantrel
