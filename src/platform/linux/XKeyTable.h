#pragma once

#include <optional>
#include <unordered_map>
#include <vector>
#include <X11/Xlib.h>

// What the keyboard map types without AltGr: for each symbol, a key of the active group that
// types it plainly or with Shift (under the modifiers locked now, Caps Lock among them). Symbols
// only on a third level or above are left out, since that level's modifier differs between
// layouts and may be absent; they are typed through a lent key like symbols on no key. Also
// the key codes that carry no symbol at all, which can be lent.
class XKeyTable {
public:
    struct Key {
        KeyCode code = 0;
        bool shift = false;
    };

    // The server's map and state as they are now (the user may switch layouts at any time).
    static XKeyTable read(Display* display);

    std::optional<Key> find(KeySym symbol) const;
    // Lowest first.
    const std::vector<KeyCode>& spareCodes() const { return m_spare; }

private:
    std::unordered_map<KeySym, Key> m_keys;
    std::vector<KeyCode> m_spare;
};
