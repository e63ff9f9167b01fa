#pragma once

#include <QStringList>

// How to start a browser again from outside the package it runs in. A snap's program lies inside
// the snap (/snap/<name>/<revision>/...) and runs only through the snap's launcher; a Flatpak's
// process sees its own file system, and its program path means nothing on the host. Both are
// told apart by what /proc shows of the process: its program, its control group (systemd names
// the scope after the snap or the Flatpak) and the /.flatpak-info file of its sandbox.
namespace BrowserPackaging {

// The command that starts that browser: {"/snap/bin/<name>"}, {"flatpak", "run", "<id>"}, or
// the program itself.
QStringList launcher(const QString& program, const QString& cgroup, const QString& flatpakInfo);
// The same, read from /proc for a running process; empty when its program cannot be read.
QStringList launcherOf(qint32 pid);

} // namespace BrowserPackaging
