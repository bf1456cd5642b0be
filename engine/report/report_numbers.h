#pragma once
// Numbers as the report shows them.
#include "engine/report/report_context.h"

#include <QChar>
#include <QString>

// A percentage for display: one decimal place (halves away from zero), with
// the separator given, and a trailing ",0"/".0" dropped: 12.34 -> "12.3",
// 12.96 -> "13". Values of 10000 and more are shown in exponent form.
QString Remove_Zero(double Value, QChar DecimalSeparator);
// The same with the run's decimal separator.
QString Remove_Zero(const TReportContext &context, double Value);
// The decimal mark of the interface language.
QChar User_Decimal_Separator();
