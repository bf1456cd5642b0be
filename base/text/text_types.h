#pragma once
// Growable text arrays shared by the toolkit and its callers.
#include <QList>
#include <QStringList>

using TStringArray = QStringList;
using TStringArrayArray = QList<QStringList>;
