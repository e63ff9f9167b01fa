#pragma once

#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

// The process's command line: the launch arguments the windows read, the questions answered
// before any window exists (--help, --version), and the request a running copy carries out
// (--new-message).
namespace CommandLine {

// The one name of the app towards the desktop: desktop entry, metainfo, icon, window class.
inline constexpr char appId[] = "io.github.quillonvanta.QuillonVanta";

// The text that --help or --version asks for, else none. It needs no display.
std::optional<QString> answer(const QStringList& arguments);

// What is wrong with the arguments, else none: an option the app does not know, an option
// without its value, or --json without --list. Qt's own options count as known.
std::optional<QString> mistake(const QStringList& arguments);

// The usage, as --help prints it.
QString usage();

// Whether the user asked to start on a new message.
bool newMessage(const QStringList& arguments);

// argv with "-name <app id>" after the program, unless the user gave a name: Qt names the window
// class on X11 after it, as it names the window's app id on Wayland after the desktop file, so
// that both lead the desktop to the entry. The pointers stay valid while `argv` does; the list
// ends with a null pointer, which the count leaves out.
std::vector<char*> withWindowClass(int argc, char** argv);

// The arguments without that "-name <app id>", where the platform did not take it.
QStringList withoutWindowClass(QStringList arguments);

} // namespace CommandLine
