/*
 * Reads navigator.onLine again on each done() call once start() has run.
 */
#include "web/ping.h"

#include <emscripten/emscripten.h>

namespace velora::web {

namespace {
EM_JS(int, browserOnline, (), { return navigator.onLine ? 1 : 0; });
}

bool BrowserPing::done() const { return started_ && browserOnline() != 0; }

} // namespace velora::web
