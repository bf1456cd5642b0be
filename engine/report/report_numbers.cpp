// Percentages for display (Remove_Zero) and the user's decimal separator.
#include "engine/report/report_context.h"
#include "engine/report/report_numbers.h"
#include "base/lang/language.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Decimal digits of |value| rounded half away from zero to `decimals`
// places and to at most `precision` significant digits, working on the
// value's 15-digit decimal form so that 2.25 rounds up as it reads. The
// last `decimals` digits of the result are the fraction.
QString RoundedFixed(double magnitude, int decimals, int precision)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude); // d.dddddddddddddde±x
    QString mantissa;
    int exponent = 0;
    {
        const QString text = QString::fromLatin1(buffer);
        const qsizetype e = text.indexOf(QLatin1Char('e'));
        mantissa = text.left(e);
        mantissa.remove(QLatin1Char('.'));
        exponent = text.mid(e + 1).toInt();
    }
    // Digits as an integer string scaled so the last kept digit is at 10^-decimals.
    // Value = 0.mantissa * 10^(exponent + 1).
    const int integerDigits = exponent + 1;
    const int wanted = integerDigits + decimals;
    const int keep = std::min(wanted, precision); // digits of the mantissa that survive
    QString digits;
    bool roundUp = false;
    if (keep <= 0) {
        digits = QStringLiteral("0");
        roundUp = keep == 0 && mantissa.at(0) >= QLatin1Char('5');
    } else {
        digits = mantissa.left(keep);
        while (digits.size() < keep)
            digits += QLatin1Char('0');
        roundUp = keep < mantissa.size() && mantissa.at(keep) >= QLatin1Char('5');
    }
    if (roundUp) {
        int i = int(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
    }
    for (int i = keep; i < wanted; ++i)
        digits += QLatin1Char('0');
    while (digits.size() <= decimals)
        digits.prepend(QLatin1Char('0'));
    return digits; // the last `decimals` digits are the fraction
}

} // namespace

QString Remove_Zero(double Value, QChar DecimalSeparator)
{
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    const bool negative = Value < 0;
    const double magnitude = std::fabs(Value);
    QString digits = RoundedFixed(magnitude, 1, 4);
    QString text;
    if (digits.size() - 1 > 4) {
        // More than four digits before the separator: exponent form with four
        // significant digits ("1.235E+4").
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.3E", magnitude);
        QString exponentForm = QString::fromLatin1(buffer);
        const qsizetype e = exponentForm.indexOf(QLatin1Char('E'));
        const int exponent = exponentForm.mid(e + 1).toInt();
        text = exponentForm.left(e).replace(QLatin1Char('.'), DecimalSeparator) + QLatin1Char('E')
               + (exponent < 0 ? QLatin1Char('-') : QLatin1Char('+')) + QString::number(std::abs(exponent));
        return negative ? QLatin1Char('-') + text : text;
    }
    text = digits.left(digits.size() - 1) + DecimalSeparator + digits.right(1);
    if (text.endsWith(QLatin1Char('0')))
        text.chop(2);
    if (negative && text != QLatin1String("0"))
        text.prepend(QLatin1Char('-'));
    return text;
}

QString Remove_Zero(const TReportContext &context, double Value)
{
    return Remove_Zero(Value, context.Environment.DecimalSeparator);
}

QChar User_Decimal_Separator()
{
    // The interface language's mark: one convention with the page's words.
    const QString point = Interface_Locale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}
