#pragma once
// Lists written as one line of comma text, the form project files keep their
// engine selections in: items separated by commas (blanks around them are
// skipped, and a blank alone also separates), an item holding a blank, a
// comma or a double quote written in double quotes with its quotes doubled.
#include <QString>
#include <QStringList>

QString CommaTextJoin(const QStringList &items);
QStringList CommaTextSplit(const QString &text);
