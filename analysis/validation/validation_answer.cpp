/*
 * Prepares and stores a local copy of the validator's answer page.
 */
#include "analysis/validation/validation_answer.h"

#include <QDir>
#include <QSaveFile>

QString AddValidationBaseElement(const QString &html, const QString &baseHref)
{
    const QString closingHead = QStringLiteral("</head>");
    const QString replacement = QStringLiteral("<base href=\"") + baseHref + QStringLiteral("\" />") + closingHead;
    QString result = html;
    // The match is case-sensitive: "</HEAD>" is not matched, and markup without "</head>" comes
    // back unchanged.
    result.replace(closingHead, replacement);
    return result;
}

QString WriteValidationAnswer(const QString &html, const QString &workingDirectory, int pageIndex)
{
    const QString relative = QStringLiteral("Report_Files/validation_result%1.htm").arg(pageIndex);
    QSaveFile file(QDir(workingDirectory).filePath(relative));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(html.toUtf8());
    // QSaveFile writes to a temporary file, and commit replaces the target only if every write
    // succeeded.
    return file.commit() ? relative : QString();
}
