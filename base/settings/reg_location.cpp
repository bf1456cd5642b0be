#include "base/settings/reg_location.h"

std::unique_ptr<QSettings> Open_Reg_Location()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QString::fromLatin1(REG_ORGANIZATION),
                                       QString::fromLatin1(REG_APPLICATION));
}
