/*
 * Changes and reads the keyboard map of the X server that DISPLAY names, running setxkbmap and
 * xkbcomp for whole layouts and using Xlib for the locked group and single key codes. Each
 * function that uses Xlib opens its own connection and closes it again.
 */
#include "XLayout.h"

#include <QProcess>
#include <X11/keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace XLayout {

bool set(const QString& layouts, int group)
{
    if (QProcess::execute(QStringLiteral("setxkbmap"), {layouts}) != 0)
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // True means only that the request was sent; XSync then waits until the server has handled it.
    const bool locked = XkbLockGroup(display, XkbUseCoreKbd, unsigned(group));
    XSync(display, False);
    XCloseDisplay(display);
    return locked;
}

QByteArray keymap()
{
    QProcess dump;
    dump.start(QStringLiteral("xkbcomp"),
               {QStringLiteral("-xkb"), qEnvironmentVariable("DISPLAY"), QStringLiteral("-")});
    dump.waitForFinished();
    return dump.exitCode() == 0 ? dump.readAllStandardOutput() : QByteArray();
}

void leaveSpareCodes(int left)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    int low = 0;
    int high = 0;
    XDisplayKeycodes(display, &low, &high);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(display, KeyCode(low), high - low + 1, &perCode);
    for (int code = low; map && code <= high; ++code) {
        bool empty = true;
        // The map is flat, with perCode symbols for each code: with low 8 and perCode 7, level 2
        // of code 10 is at index 16.
        for (int level = 0; level < perCode; ++level)
            empty = empty && map[(code - low) * perCode + level] == NoSymbol;
        if (!empty)
            continue;
        if (left > 0) {
            --left;
            continue;
        }
        KeySym taken = XK_F35;
        XChangeKeyboardMapping(display, code, 1, &taken, 1);
    }
    if (map)
        XFree(map);
    XCloseDisplay(display);
}

} // namespace XLayout
