/*
 * Takes a snapshot of the keyboard map: read() fetches map and state, translates each key code
 * plainly and then with Shift, and collects the codes without symbols. find() looks only in that
 * snapshot, so a later layout change needs a new read().
 */
#include "platform/linux/XKeyTable.h"

#include <X11/XKBlib.h>

namespace {

bool withoutSymbols(XkbDescPtr xkb, KeyCode code)
{
    const int count = XkbKeyNumSyms(xkb, code);
    const KeySym* symbols = XkbKeySymsPtr(xkb, code);
    for (int at = 0; at < count; ++at) {
        if (symbols[at] != NoSymbol)
            return false;
    }
    // Also reached when the key has no symbol slots at all, as the loop then never runs.
    return true;
}

} // namespace

XKeyTable XKeyTable::read(Display* display)
{
    XKeyTable table;
    XkbDescPtr xkb = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    XkbStateRec state{};
    if (!xkb || XkbGetState(display, XkbUseCoreKbd, &state) != Success) {
        if (xkb)
            XkbFreeKeyboard(xkb, 0, True);
        // An empty table: find() gives nothing for any symbol and spareCodes() has nothing to
        // lend.
        return table;
    }
    // Plain keys first, then shifted ones; lower codes first, as the core lookup goes.
    for (const bool shift : {false, true}) {
        const unsigned int modifiers = state.locked_mods | (shift ? ShiftMask : 0);
        for (int code = xkb->min_key_code; code <= xkb->max_key_code; ++code) {
            KeySym symbol = NoSymbol;
            unsigned int consumed = 0;
            if (!XkbTranslateKeyCode(xkb, KeyCode(code), XkbBuildCoreState(modifiers, state.group),
                                     &consumed, &symbol) ||
                symbol == NoSymbol)
                continue;
            // The first key found stays: a symbol plain on code 40 and shifted on code 20 keeps 40
            // without Shift.
            table.m_keys.try_emplace(symbol, Key{KeyCode(code), shift});
        }
    }
    // Ascending: they are lent from the top, as far from the real keys as can be.
    for (int code = xkb->min_key_code; code <= xkb->max_key_code; ++code) {
        if (withoutSymbols(xkb, KeyCode(code)))
            table.m_spare.push_back(KeyCode(code));
    }
    XkbFreeKeyboard(xkb, 0, True);
    return table;
}

std::optional<XKeyTable::Key> XKeyTable::find(KeySym symbol) const
{
    const auto found = m_keys.find(symbol);
    if (found == m_keys.end())
        return std::nullopt;
    return found->second;
}
