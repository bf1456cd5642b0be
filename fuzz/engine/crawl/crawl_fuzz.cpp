// Feeds fuzzed bytes to what a crawl computes from a page's visible text (its
// print: word count, fingerprint, near-duplicate signature) and to the JSON
// string writer of the crawl's output, and checks their invariants: a
// signature of the documented shape, similarities between 0 and 1 that do not
// depend on the order, a text alike to itself, JSON that reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QJsonArray>
#include <QJsonDocument>

#include "engine/crawl/crawl_json.h"
#include "engine/crawl/visible_text_print.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkSignature(const QByteArray &signature)
{
    check(signature.isEmpty()
          || (signature.size() >= Signature_Bins && (signature.size() - Signature_Bins) % 4 == 0
              && (signature.size() - Signature_Bins) / 4 <= Signature_Exact_Limit));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    // Two texts: the input, and the input cut at its first line break.
    const QString other = text.section(u'\n', 0, 0);

    const TVisibleTextPrint a = Visible_Text_Print(text);
    const TVisibleTextPrint b = Visible_Text_Print(other);
    checkSignature(a.Signature);
    checkSignature(b.Signature);
    check(a.Words >= 0);
    check(a.Signature.isEmpty() || a.Fingerprint != 0); // shingles need words, words give a fingerprint
    const double ab = Signature_Similarity(a.Signature, b.Signature);
    check(ab >= 0 && ab <= 1);
    check(ab == Signature_Similarity(b.Signature, a.Signature));
    if (!a.Signature.isEmpty())
        check(Signature_Similarity(a.Signature, a.Signature) == 1);
    // A signature of another shape (a stored one cut short) compares as nothing.
    check(Signature_Similarity(a.Signature.left(Signature_Bins - 1), a.Signature) == 0);

    // What the JSON writer makes of the text reads back as the text (after
    // UTF-16 that is not well formed has been replaced).
    const QString wellFormed = QString::fromUtf8(text.toUtf8());
    const QByteArray json = '[' + Json_String(text) + ']';
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    check(error.error == QJsonParseError::NoError);
    check(document.array().at(0).toString() == wellFormed);
    return 0;
}
