/*
 * Formats version numbers as display text and applies that to this build's own major, minor and
 * release numbers.
 */
#include "ui/about/product_info.h"

QString Version_Number_Text(int major, int minor, int release)
{
    QString text = QString::number(major) + QLatin1Char('.') + QString::number(minor);
    if (release != 0)
        text += QString::number(release);
    return text;
}

QString Program_Version_Number()
{
    return Version_Number_Text(PAGEWRIGHT_VERSION_MAJOR, PAGEWRIGHT_VERSION_MINOR, PAGEWRIGHT_VERSION_RELEASE);
}
