/*
 * Computes key symbols without a table: U+00E9 stays 0xe9, U+20AC becomes 0x010020ac.
 */
#include "platform/linux/Keysym.h"

namespace Keysym {

quint32 of(char32_t character)
{
    if ((character >= 0x20 && character <= 0x7e) || (character >= 0xa0 && character <= 0xff))
        return character;
    return 0x01000000 | character;
}

} // namespace Keysym
