// The line the command prints when it is started without arguments or
// with a first argument that begins with "?".
#pragma once

#include <string>

namespace zptest {

inline const std::string kUsageLine =
    "Zarnopicker: Usage Zarnopicker <filename> TEXT/S WIDTH/N HEIGHT/N TITLE/K PUBSCREEN/K\n";

}  // namespace zptest
