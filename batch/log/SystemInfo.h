#pragma once
// What the program tells about itself and the system it runs on.
#include <QString>

namespace velorin {

QString CurrentUserName();
QString ProgramVersionText();
int SystemMajorVersion();

}  // namespace velorin
