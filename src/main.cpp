/*
 * Hands the command line to AppStart::run, whose result becomes the exit status.
 */
#include "app/AppStart.h"

int main(int argc, char* argv[])
{
    return AppStart::run(argc, argv);
}
