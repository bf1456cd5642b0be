#pragma once
// Starting the tray monitor (pagewrighttray) when the user asks for it: the
// one installed beside this program, else the one on PATH.
#include <functional>

// Starts it detached; false when neither could be started.
bool Start_Tray_Monitor();
// Replaces how it is started (tests record the request); an empty handler
// restores the real start.
void Set_Tray_Monitor_Starter(std::function<bool()> starter);
