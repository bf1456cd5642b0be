/*
 * Turns the verdict script's returned list into findings, and the findings into a one-line
 * verdict. The script must first run on the answer page. Its value then goes through
 * ValidationFindingsFromScript before ValidationVerdict.
 */
#include "analysis/validation/validation_verdict.h"

#include "analysis/validation/validation_texts.h"

#include <QVariantList>

// Class attributes are compared whole and with letter case, as the service
// writes them; a second class name makes an element not count.
const char kValidationVerdictScript[] = R"JS((function () {
  function count(tag, test) {
    var list = document.getElementsByTagName(tag), n = 0;
    for (var i = 0; i < list.length; i++) if (test(list[i])) n++;
    return n;
  }
  var errors = count('li', function (e) { return e.getAttribute('class') === 'error'; });
  var success = count('p', function (e) { return e.getAttribute('class') === 'success'; }) > 0;
  var notChecked = count('h2', function (e) {
    return e.getAttribute('class') === 'invalid' && e.getAttribute('id') === 'results';
  }) > 0;
  return [errors, success, notChecked];
})())JS";

TValidationFindings ValidationFindingsFromScript(const QVariant &value)
{
    const QVariantList list = value.toList();
    // Any other shape gives zero errors and both flags false, which ValidationVerdict reports as
    // "Page not found".
    if (list.size() != 3)
        return {};
    TValidationFindings findings;
    findings.ErrorItems = list[0].toInt();
    findings.SuccessParagraph = list[1].toBool();
    findings.NotCheckedHeading = list[2].toBool();
    return findings;
}

QString ValidationVerdict(const QString &location, const TValidationFindings &findings)
{
    // Compared exactly: only the bare "about:blank" short-circuits.
    if (location == QLatin1String("about:blank"))
        return QStringLiteral("-");
    // Errors win over the flags. For example, 2 error items together with a success paragraph give
    // "validation output:2 errors", with no space after the colon.
    if (findings.ErrorItems >= 1)
        return QStringLiteral("validation output:") + QString::number(findings.ErrorItems) + QStringLiteral(" errors");
    if (findings.SuccessParagraph)
        return strValidation_Valid();
    if (findings.NotCheckedHeading)
        return strValidation_Could_Not_Check();
    return strValidation_Fail();
}
