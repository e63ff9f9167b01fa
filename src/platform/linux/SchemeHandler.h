#pragma once

#include <optional>
#include <QProcessEnvironment>
#include <QString>

// Which application xdg-open (xdg-utils 1.1) gives a link of a scheme to, found the way it finds
// it, so that the app neither promises a hand-over nobody takes nor calls one that works a
// failure. xdg-open picks its way by the desktop it detects:
//  - GNOME, Cinnamon, MATE and Xfce run `gio open` (Xfce's exo-open asks GIO too for schemes it
//    has no helper for): GIO's default for the scheme, which knows only the desktop entries
//    listed in mimeinfo.cache or named in mimeapps.list, and none marked Hidden;
//  - elsewhere (no desktop detected, LXDE, LXQt, and KDE, whose own lookup also reads every
//    entry's MimeType) `xdg-mime query default`, then the entry of that name in the data
//    folders: the first usable default of mimeapps.list, else defaults.list or mimeinfo.cache,
//    else any desktop entry whose text names the type, by InitialPreference. Hidden and
//    NoDisplay play no part there; an entry that xdg-open finds without a command it can run
//    still opens nothing;
//  - in a Flatpak the portal decides, and which application it picks cannot be known here.
namespace SchemeHandler {

// The handler of links of `scheme` ("sms", "tg", "mailto") for a process started with `env`:
// the application's name (empty where it cannot be known), or none when no application opens
// them. The GIO way reads this process's own environment, as GIO does.
std::optional<QString>
find(const QString& scheme,
     const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

// What `xdg-mime query default <mimeType>` prints with `env`, without its line break; none when
// it prints nothing.
std::optional<QString> xdgMimeDefault(const QString& mimeType, const QProcessEnvironment& env);

} // namespace SchemeHandler
