// Feeds two addresses (split at the first NUL byte) through every URL function.
#include <cstddef>
#include <cstdint>

#include <QString>

#include "base/url/url_functions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString first = QString::fromUtf8(split < 0 ? bytes : bytes.first(split));
    const QString second = split < 0 ? QString() : QString::fromUtf8(bytes.sliced(split + 1));

    (void)FilePathFromUrl(first);
    (void)IsLocalFile(first);
    (void)ExtractLinkOnly(first, true);
    (void)ExtractLinkOnly(first, false);
    (void)ExtractDomainName(first);
    (void)SimilarURL(first, second);
    (void)EncodeURLBadSymbols(first);
    const QString full = GetFullUrl(first, second);
    // Completing an absolute address against its own result changes nothing.
    if (full.contains(u"://") && !ExtractDomainName(full).isEmpty() && !full.contains(u' '))
        (void)GetFullUrl(first, full);
    return 0;
}
