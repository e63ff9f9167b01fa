#pragma once

class MainWindow;

// The screenshot tool's part, inert unless its environment variables are set: QVN_SCREENSHOT names
// the PNG to write once the first window has settled, after which the tool quits;
// QVN_SCREENSHOT_IMPORT names a list file that is imported first, as if chosen in the file dialog.
namespace ScreenshotHook {

void armIfAsked(MainWindow* window);

} // namespace ScreenshotHook
