/*
 * Starts the application with a hook that returns immediately when QVN_SCREENSHOT is empty.
 */
#include "app/AppStart.h"
#include "ScreenshotHook.h"

int main(int argc, char* argv[])
{
    return AppStart::run(argc, argv, ScreenshotHook::armIfAsked);
}
