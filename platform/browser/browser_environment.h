#pragma once
// Process-wide switches Qt WebEngine (the window's view of the program's own
// pages) reads once, when its first page is created. Call before the
// QApplication exists. The analysis browser is Chromium over the DevTools
// pipe and reads none of this.

// Turns Chromium's sandbox off when the effective user is root (the sandbox
// refuses to start there) and, for a headless run, selects the offscreen
// platform (unless one is chosen already) and turns GPU use off. Flags the
// user set in QTWEBENGINE_CHROMIUM_FLAGS are kept. Also asks for the shared
// GL context the engine needs.
void PrepareBrowserProcessEnvironment(bool headless);
