/*
 * Prepares pages for the local checker and reads its answers. LocalCheckerPost picks the bytes and
 * content type to post: from the file for a local address, or from what the browser received
 * otherwise, refusing pages over the size limit. LocalAnswerFindings counts error items and looks
 * for success and not-checked markers in the answer page. SaveLocalValidationAnswer points the
 * answer at a copied style sheet and stores it.
 */
#include "engine/validation/local_validation.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "base/url/url_functions.h"
#include "engine/html/document_queries.h"
#include "engine/html/html_reader.h"
#include "engine/validation/validation_answer.h"

namespace {

QString Megabytes(qint64 bytes)
{
    // For example, 4194304 bytes gives "4.0 MB".
    return QString::number(double(bytes) / (1 << 20), 'f', 1) + QStringLiteral(" MB");
}

QString TooLarge(qint64 maxBytes)
{
    return QStringLiteral("the page is larger than the local checker's limit of %1").arg(Megabytes(maxBytes));
}

} // namespace

QByteArray CheckerContentType(const QString &served)
{
    const QString type = served.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    // Only an HTML or XHTML type is passed on, with its parameters such as charset; a value with a
    // line break is refused because it goes into the request header as it stands.
    if ((type == u"text/html" || type == u"application/xhtml+xml")
        && !served.contains(QLatin1Char('\r')) && !served.contains(QLatin1Char('\n')))
        return served.trimmed().toLatin1();
    return QByteArrayLiteral("text/html");
}

TCheckerPost LocalCheckerPost(const QString &pageAddress, const QByteArray &received, const QString &receivedType,
                              bool receivedTooLarge, qint64 maxBytes)
{
    TCheckerPost post;
    if (IsLocalFile(pageAddress)) {
        QFile file(FilePathFromUrl(pageAddress));
        if (!file.open(QIODevice::ReadOnly)) {
            post.Problem = QStringLiteral("the file could not be read");
            return post;
        }
        // One byte more than the limit is read, so a file over the limit is told apart from one
        // exactly at it.
        post.Body = file.read(maxBytes + 1);
        post.ContentType = file.fileName().endsWith(u".xhtml", Qt::CaseInsensitive)
            ? QByteArrayLiteral("application/xhtml+xml")
            : QByteArrayLiteral("text/html");
    } else {
        if (receivedTooLarge) {
            post.Problem = TooLarge(maxBytes);
            return post;
        }
        if (received.isEmpty()) {
            post.Problem = QStringLiteral("the browser received no page to check");
            return post;
        }
        post.Body = received;
        post.ContentType = CheckerContentType(receivedType);
    }
    // Applies to both sources: the file read of maxBytes + 1 bytes and a received page larger than
    // the limit.
    if (post.Body.size() > maxBytes) {
        post.Body.clear();
        post.Problem = TooLarge(maxBytes);
    }
    return post;
}

QString LocalAnswerForReport(const QString &html)
{
    static const QRegularExpression icon(QStringLiteral(R"(<link\b[^>]*\brel="icon"[^>]*>)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression style(QStringLiteral(R"(href="style\.css")"));
    QString out = html;
    // The icon link is dropped and the relative style sheet reference is pointed at the copied
    // file, because the saved page no longer sits at the checker's address.
    out.remove(icon);
    out.replace(style, QStringLiteral("href=\"") + QLatin1String(kCheckerStyleSheetFile) + QLatin1Char('"'));
    return out;
}

TValidationFindings LocalAnswerFindings(const QString &answerHtml)
{
    TXHTMLParser reader;
    const std::unique_ptr<TDocument> document = reader.parseString(answerHtml);
    // Counts elements of one tag name that pass the test; nodes of that name that are not elements
    // are skipped.
    auto count = [&document](const char *name, auto test) {
        TNodeArray nodes;
        FindNodesByName(nodes, document.get(), QLatin1String(name));
        int n = 0;
        for (const TNode *node : nodes)
            if (node->isElement() && test(*static_cast<const TElement *>(node)))
                ++n;
        return n;
    };
    TValidationFindings findings;
    findings.ErrorItems = count("li", [](const TElement &e) { return e.getAttribute(QStringLiteral("class")) == u"error"; });
    findings.SuccessParagraph
        = count("p", [](const TElement &e) { return e.getAttribute(QStringLiteral("class")) == u"success"; }) > 0;
    findings.NotCheckedHeading = count("h2", [](const TElement &e) {
        return e.getAttribute(QStringLiteral("class")) == u"invalid" && e.getAttribute(QStringLiteral("id")) == u"results";
    }) > 0;
    return findings;
}

QString SaveLocalValidationAnswer(const QString &answerHtml, const QString &workingDirectory, int pageIndex,
                                  const QString &styleSheet)
{
    const QString copy = QDir(workingDirectory)
                             .filePath(QStringLiteral("Report_Files/") + QLatin1String(kCheckerStyleSheetFile));
    // Copied once per working directory; later pages reuse the existing copy.
    if (!QFile::exists(copy))
        QFile::copy(styleSheet, copy);
    return WriteValidationAnswer(LocalAnswerForReport(ScriptFreeValidationAnswer(answerHtml)), workingDirectory,
                                 pageIndex);
}
