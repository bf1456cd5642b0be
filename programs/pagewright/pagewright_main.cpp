/*
 * Entry point: passes the command-line arguments to Run_Pagewright and returns its exit code.
 */
#include "programs/pagewright/application.h"

int main(int argc, char **argv)
{
    return Run_Pagewright(argc, argv);
}
