#pragma once

#include <optional>
#include <QStringList>
#include <QUrl>

// The command that hands a link to a running browser: its own program, with the profile it runs
// on, so that the link opens as a new tab there (Chromium and Firefox both pass a second start
// on the same profile to the running one) and not in another browser or a fresh profile.
namespace BrowserCommand {

// From a browser process's program and command line (as /proc holds them).
QStringList forLink(const QString& program, const QStringList& commandLine, const QUrl& link);
// The same, started through a launcher (a snap's, "flatpak run <id>", or the program).
QStringList forLauncher(const QStringList& launcher, const QStringList& commandLine,
                        const QUrl& link);
// For a running process, through the launcher of its packaging (BrowserPackaging); absent when its
// program or command line cannot be read.
std::optional<QStringList> forProcess(qint32 pid, const QUrl& link);

} // namespace BrowserCommand
