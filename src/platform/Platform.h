#pragma once

class Clock;
class Accessibility;
class KeepAwake;
class Desktop;

// The outside facilities the scheduler reaches, handed in as one bundle so that tests can give
// fakes and the app the real Linux ones. None is owned here; all outlive the planner.
struct Platform {
    Clock* clock = nullptr;
    // The element interface over the desktop's accessibility bus, with the trusted check.
    Accessibility* accessibility = nullptr;
    // Keeps the machine from idle sleep while a message is close.
    KeepAwake* keepAwake = nullptr;
    // Clipboard, opening links, bringing the window forward, desktop notices.
    Desktop* desktop = nullptr;
};
