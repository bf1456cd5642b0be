#pragma once
// The validator verdicts that are shown to the user in their language.
#include <QString>

QString strValidation_Valid();        // "No errors"
QString strValidation_Could_Not_Check(); // "Not checked"
QString strValidation_Fail();         // "Page not found"
