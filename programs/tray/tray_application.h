#pragma once
// The tray program: one instance per user, "-exit" to close the running one,
// "--interval SECONDS" for a shorter wait between checks.
int Run_Pagewright_Tray(int argc, char **argv);
