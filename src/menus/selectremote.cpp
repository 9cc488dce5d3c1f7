#include "menus/selectremote.h"

#include "menus/feedback.h"
#include "platform/prefs.h"
#include "state/fields.h"
#include "state/prefkeys.h"

namespace velora::menus {

namespace {
// "joy" is only remembered for the highlight; it is never read back into the
// sub-mode, and no save follows the write.
void chooseRemote(state::ClassFields& s, PrefStore& prefs, float cp) {
  s.gameonn.newconlt = cp;
  prefs.set(keys::joy, cp);
}
} // namespace

void selectremote::update() { self().setColor(prefs().get(keys::joy) == cp ? kRed : kWhite); }

void selectremote::onPress() { chooseRemote(state(), prefs(), cp); }

void selectremote1::onPress() { chooseRemote(state(), prefs(), cp); }

} // namespace velora::menus
