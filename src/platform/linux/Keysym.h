#pragma once

#include <QtGlobal>

// The X key symbol of a character, as X servers and Wayland compositors both read them:
// Latin-1 as itself, everything else as 0x01000000 plus its code point.
namespace Keysym {

quint32 of(char32_t character);

} // namespace Keysym
