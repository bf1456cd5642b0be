// The browser tests run Chromium offscreen in one application object shared
// by every test.
#include "app/browser/browser_environment.h"

#include <QApplication>

#include <gtest/gtest.h>

// Sanitizer builds: the browser engine's own library frees some objects with
// a smaller static type and keeps a few allocations to the end; neither is
// ours to fix. Only read when the sanitizers are linked in.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n";
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareBrowserProcessEnvironment(true);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
