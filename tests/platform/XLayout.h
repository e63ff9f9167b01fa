#pragma once

#include <QByteArray>
#include <QString>

// The keyboard layout of the test session's X server (tests/platform/a11y-session), set as a
// user sets it.
namespace XLayout {

// `layouts` as setxkbmap takes them ("us,de"), with the group of index `group` locked: the
// one the keys type in.
bool set(const QString& layouts, int group = 0);
// The server's whole keymap (key codes, types, symbols, actions), as xkbcomp writes it.
QByteArray keymap();
// Gives every key code without symbols but `left` of them a symbol no text uses, as a layout
// that fills most of the keyboard does: the rest is all there is to lend.
void leaveSpareCodes(int left);

} // namespace XLayout
