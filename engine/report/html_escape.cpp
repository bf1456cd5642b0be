// Page texts as HTML text, never as markup.
#include "engine/report/report_context.h"
#include "engine/report/report_text.h"

// Escapes the characters that open markup or end a quoted value, so the result can stand as
// element text or inside single- or double-quoted attributes.
QString Html_Escape_Text(const QString &text)
{
    QString out;
    // The extra eighth leaves room for some entities without reallocating.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}
