#pragma once
// The program's own pictures (logo, icons), carried in the executable.

#include <QImage>

namespace app {

// The built-in logo, a 106 x 106 picture.
QImage builtInLogo();

// Registers the pictures before their first use.
void initAppResources();

} // namespace app
