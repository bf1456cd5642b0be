/*
 * Turns the validator's answer page into a TValidationVerdict and converts between the verdict's
 * stored forms. The script returns three findings, ValidationFindingsFromScript unpacks them and
 * FromFindings ranks them. FromText reads a stored status text back. Result and FromResult convert
 * to and from TValidationResult, whose text helpers give Text and Display.
 */
#include "engine/validation/validation_verdict.h"

#include "engine/validation/validation_texts.h"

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
    // A value that is not a three-element list yields zero findings, which FromFindings turns into
    // PageNotFound unless the browser is on about:blank.
    if (list.size() != 3)
        return {};
    TValidationFindings findings;
    findings.ErrorItems = list[0].toInt();
    findings.SuccessParagraph = list[1].toBool();
    findings.NotCheckedHeading = list[2].toBool();
    return findings;
}

TValidationVerdict TValidationVerdict::FromFindings(const QString &location, const TValidationFindings &findings)
{
    // Checked first because the location alone decides it: findings from a blank page are ignored.
    if (location == QLatin1String("about:blank"))
        return {NoAnswer};
    // Errors outrank the other markers: 2 error items beside a success paragraph give Errors with
    // a count of 2.
    if (findings.ErrorItems >= 1)
        return {Errors, findings.ErrorItems};
    if (findings.SuccessParagraph)
        return {Valid};
    if (findings.NotCheckedHeading)
        return {NotChecked};
    return {PageNotFound};
}

TValidationVerdict TValidationVerdict::FromText(const QString &status)
{
    const qsizetype marker = status.indexOf(QLatin1String(strValidation_Errors_Marker));
    if (marker >= 0) {
        // sizeof counts the array's closing zero, hence the -1; the digits are read from just past
        // the marker. If none follow, the count is 0 but the kind is still Errors.
        qsizetype end = marker + qsizetype(sizeof strValidation_Errors_Marker) - 1;
        const qsizetype digits = end;
        while (end < status.size() && status.at(end) >= u'0' && status.at(end) <= u'9')
            ++end;
        return {Errors, status.mid(digits, end - digits).toInt()};
    }
    if (status.contains(strValidation_Valid()))
        return {Valid};
    if (status.contains(strValidation_Fail()))
        return {PageNotFound};
    if (status.contains(strValidation_Could_Not_Check()))
        return {NotChecked};
    // "-" must be the whole text, while the texts above match anywhere inside it.
    if (status == QLatin1String("-"))
        return {NoAnswer};
    return {Unknown};
}

TValidationResult TValidationVerdict::Result() const
{
    switch (Kind) {
    case NoAnswer: return {TValidationResult::NoAnswer};
    case Errors: return {TValidationResult::Errors, ErrorCount};
    case Valid: return {TValidationResult::Valid};
    case NotChecked: return {TValidationResult::NotChecked};
    case PageNotFound: return {TValidationResult::PageNotFound};
    case Unknown: break;
    }
    return {TValidationResult::NoVerdict};
}

TValidationVerdict TValidationVerdict::FromResult(const TValidationResult &result)
{
    // Each case mirrors Result(), so converting there and back keeps the kind; ErrorCount survives
    // only for Errors, and other kinds come back with 0.
    switch (result.Kind) {
    case TValidationResult::NoAnswer: return {NoAnswer};
    case TValidationResult::Errors: return {Errors, result.ErrorCount};
    case TValidationResult::Valid: return {Valid};
    case TValidationResult::NotChecked: return {NotChecked};
    case TValidationResult::PageNotFound: return {PageNotFound};
    case TValidationResult::NoVerdict: break;
    }
    return {Unknown};
}

QString TValidationVerdict::Text() const
{
    return Validation_Status_Text(Result());
}

QString TValidationVerdict::Display() const
{
    return Validation_Display_Text(Result());
}

QString TValidationVerdict::Result_Address(const TValidationService &service, const QString &pageAddress,
                                           const QString &savedAnswer) const
{
    // Valid, PageNotFound, NoAnswer and Unknown have no address.
    if (Kind != Errors && Kind != NotChecked)
        return QString();
    // The saved copy wins; otherwise the check address is rebuilt from the service and the page.
    return savedAnswer.isEmpty() ? ValidationRequestUrl(service, pageAddress) : savedAnswer;
}

QString ValidationVerdict(const QString &location, const TValidationFindings &findings)
{
    return TValidationVerdict::FromFindings(location, findings).Text();
}
