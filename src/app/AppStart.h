#pragma once

#include <functional>

class MainWindow;

// How the app starts, shared by the shipped binary and the tools built from the same libraries:
// the command-line answers that need no window, the claim on the data folder (a second start hands
// over to the first), the real platform, and the first window unless started in the background.
namespace AppStart {

// Told the first window once it is open; not called when the app starts in the background.
using WindowOpened = std::function<void(MainWindow* window)>;

int run(int argc, char* argv[], const WindowOpened& opened = {});

} // namespace AppStart
