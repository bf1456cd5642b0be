#include "base/text/named_text.h"

#include <QCoreApplication>

std::atomic<unsigned> named_text_detail::Generation{0};

QString NamedText(const char *id, const char *englishDefault)
{
    // qtTrId gives the id itself back when no loaded translation has it.
    const QString translated = qtTrId(id);
    if (translated.isEmpty() || translated == QLatin1String(id))
        return QString::fromUtf8(englishDefault);
    return translated;
}

void Named_Texts_Changed()
{
    named_text_detail::Generation.fetch_add(1, std::memory_order_acq_rel);
}
