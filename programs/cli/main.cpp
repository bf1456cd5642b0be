/*
 * Program entry point: hands the whole command line to RunPagewrightCli and returns its exit
 * status.
 */
#include "programs/cli/cli_app.h"

int main(int argc, char **argv)
{
    return RunPagewrightCli(argc, argv);
}
