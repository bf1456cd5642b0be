/*
 * Chooses the browser program to start and turns the protocol's product text into a readable name
 * and version. FindBrowserProgram either checks the one program the user chose or walks a fixed
 * list of names on PATH. BrowserVersionText is separate from it and only needs the program's path
 * to tell Chromium from Chrome.
 */
#include "platform/browser/browser_program.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {

// True only for an existing regular file the current user may execute; a folder or a missing path
// gives false.
bool Executable(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString FindBrowserProgram(const QString &chosenProgram, QString *why)
{
    // Trimmed so that a setting with stray spaces still names a program; an empty result falls
    // through to the search of the usual names.
    const QString chosen = chosenProgram.trimmed();
    if (!chosen.isEmpty()) {
        // A bare name is looked up on PATH, a path is taken as it is.
        const QString path = chosen.contains(QLatin1Char('/')) ? QFileInfo(chosen).absoluteFilePath()
                                                                : QStandardPaths::findExecutable(chosen);
        // An empty path (a bare name not on PATH) fails before the file check. A chosen program
        // that fails is reported and is never replaced by one of the usual names.
        if (!path.isEmpty() && Executable(path))
            return path;
        if (why)
            *why = QStringLiteral("the browser \"%1\" was not found or cannot be run").arg(chosen);
        return {};
    }
    // Tried in this order, and the first one found on PATH wins.
    static const QStringList names = {QStringLiteral("chromium"), QStringLiteral("chromium-browser"),
                                      QStringLiteral("google-chrome-stable"), QStringLiteral("google-chrome")};
    for (const QString &name : names) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    if (why)
        *why = QStringLiteral("no Chromium-based browser was found (looked for %1 on PATH)")
                   .arg(names.join(QStringLiteral(", ")));
    return {};
}

QString BrowserVersionText(const QString &product, const QString &program)
{
    // Example: "HeadlessChrome/156.0" with program /usr/bin/chromium gives name HeadlessChrome,
    // which loses its 8-character prefix, then Chrome becomes Chromium, giving "Chromium 156.0".
    // Text with no slash is returned unchanged.
    const qsizetype slash = product.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return product;
    QString name = product.left(slash);
    const QString version = product.mid(slash + 1);
    if (name.startsWith(QLatin1String("Headless")))
        name = name.mid(8);
    // Chromium calls itself Chrome on the protocol.
    if (name == QLatin1String("Chrome") && QFileInfo(program).fileName().contains(QLatin1String("chromium")))
        name = QStringLiteral("Chromium");
    return name + QLatin1Char(' ') + version;
}
