/*
 * Entry point of the tray program; all the work is in Run_Pagewright_Tray.
 */
#include "programs/tray/tray_application.h"

int main(int argc, char **argv)
{
    return Run_Pagewright_Tray(argc, argv);
}
