/*
 * Feeds browser input to the client core: a callback packs the event into a record, translate()
 * turns it into an input event, and client.handle() takes it at once. Controllers have no callback
 * here, so pollPads() compares each look with the one kept from the call before. The html5.h
 * callbacks find their object through the user pointer, while the orientation listener reaches it
 * through a global that the constructor sets and the destructor clears.
 */
#include "web/listeners.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "web/page.h"

namespace velora::web {

namespace {

Listeners* gListeners = nullptr; // the one the page's own listener reaches

// The screen's rotation from the device's natural orientation, degrees
// counter-clockwise (90: a phone turned to landscape with its top to the left).
EM_JS(int, screenAngle, (), {
  if (screen.orientation && typeof screen.orientation.angle == "number") return screen.orientation.angle;
  return typeof window.orientation == "number" ? window.orientation : 0;
});

EM_JS(void, listenOrientation, (), {
  window.addEventListener(
      "deviceorientation",
      function(e) {
        // A null angle passed to the export would become 0 and pass for a real attitude, so events
        // without three numbers are dropped.
        if (typeof e.alpha == "number" && typeof e.beta == "number" && typeof e.gamma == "number")
          Module._velora_orientation(e.alpha, e.beta, e.gamma);
      },
      true);
});

// The pointer is the one the constructor registered, so the object must stay at its address while
// the callbacks are set.
Listeners& of(void* self) { return *static_cast<Listeners*>(self); }

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  const client::InputEvent event =
      translate(KeyRecord{e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat != 0, e->altKey != 0});
  of(self).client.handle(event);
  // Returning true makes html5.h cancel the browser's own action for the key. std::get relies on
  // translate() giving a KeyEvent for a KeyRecord and would throw on another kind.
  return keptFromBrowser(std::get<client::KeyEvent>(event).key);
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  const MouseRecord::Type t = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? MouseRecord::Type::Down
                              : type == EMSCRIPTEN_EVENT_MOUSEUP ? MouseRecord::Type::Up
                                                                 : MouseRecord::Type::Move;
  of(self).client.handle(
      translate(MouseRecord{t, e->button, static_cast<double>(e->targetX), static_cast<double>(e->targetY),
                            static_cast<double>(e->movementX), static_cast<double>(e->movementY)}));
  return t == MouseRecord::Type::Down; // no text selection or focus moves from game presses
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  const TouchRecord::Type t = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchRecord::Type::Start
                              : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchRecord::Type::Move
                              : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchRecord::Type::End
                                                                   : TouchRecord::Type::Cancel;
  // The list also holds fingers that did not change: with two down and one moving, only the moving
  // one is handed on, under its own identifier.
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& p = e->touches[i];
    if (p.isChanged)
      of(self).client.handle(translate(
          TouchRecord{t, p.identifier, static_cast<double>(p.targetX), static_cast<double>(p.targetY)}));
  }
  // Taken: no scrolling, zooming or mouse events made up from the touches.
  return true;
}

EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* e, void* self) {
  // An empty result from translate() sends nothing. The screen angle is read anew for each event,
  // so a turned screen counts from the next reading on.
  if (const auto event =
          translate(MotionRecord{e->accelerationIncludingGravityX, e->accelerationIncludingGravityY,
                                 e->accelerationIncludingGravityZ, screenAngle()}))
    of(self).client.handle(*event);
  return false;
}

} // namespace

// The window's orientation listener is not removed with the object, so an event that comes after
// destruction finds a null pointer and is ignored.
extern "C" EMSCRIPTEN_KEEPALIVE void velora_orientation(double alpha, double beta, double gamma) {
  if (gListeners) gListeners->orientation(alpha, beta, gamma);
}

Listeners::Listeners(client::FrameDriver& c) : client(c) {
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, this, true, onKey);
  emscripten_set_keyup_callback(window, this, true, onKey);
  emscripten_set_mousedown_callback(Page::kCanvas, this, true, onMouse);
  // Up and motion on the window: a drag that leaves the canvas still ends.
  emscripten_set_mouseup_callback(window, this, true, onMouse);
  emscripten_set_mousemove_callback(window, this, true, onMouse);
  // Touch events keep going to the element where the finger landed, so the canvas alone suffices
  // even when the finger slides off it.
  emscripten_set_touchstart_callback(Page::kCanvas, this, true, onTouch);
  emscripten_set_touchmove_callback(Page::kCanvas, this, true, onTouch);
  emscripten_set_touchend_callback(Page::kCanvas, this, true, onTouch);
  emscripten_set_touchcancel_callback(Page::kCanvas, this, true, onTouch);
  emscripten_set_devicemotion_callback(this, true, onMotion);
  // Set before the listener is added, so that its first event already finds the object.
  gListeners = this;
  listenOrientation();
}

Listeners::~Listeners() {
  gListeners = nullptr;
  // Removes the callbacks that hold this object's pointer, and with them every other html5.h
  // callback the program has set.
  emscripten_html5_remove_all_event_listeners();
}

void Listeners::orientation(double alpha, double beta, double gamma) {
  client.handle(translate(OrientationRecord{alpha, beta, gamma, screenAngle()}));
}

void Listeners::pollPads() {
  PadSnapshot now;
  // The sample is what the count and status calls below read. If it fails, the snapshot stays
  // empty, so a button held at the last look is reported as released, just as when its controller
  // is unplugged.
  if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
    for (int i = 0, n = emscripten_get_num_gamepads(); i < n; ++i) {
      EmscriptenGamepadEvent g;
      // The count covers slots, and a slot may be empty or its controller gone; skipping it keeps
      // the others' input.
      if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) continue;
      now.add(std::vector<bool>(g.digitalButton, g.digitalButton + g.numButtons),
              std::vector<double>(g.axis, g.axis + g.numAxes));
    }
  }
  for (const client::InputEvent& e : padChanges(pads_, now)) client.handle(e);
  // Stored only after the comparison, which needs the previous look.
  pads_ = now;
}

} // namespace velora::web
