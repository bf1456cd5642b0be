/*
 * Sends every address through one replaceable handler kept in a function-local static, falling
 * back to the desktop's URL opener while none is set.
 */
#include "programs/pagewright/external_address.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

std::function<void(const QString &)> &handler()
{
    static std::function<void(const QString &)> current;
    return current;
}

} // namespace

void Open_External_Address(const QString &address)
{
    if (handler())
        handler()(address);
    else
        QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

void Set_External_Address_Handler(std::function<void(const QString &)> replacement)
{
    handler() = std::move(replacement);
}
