# Shared compiler settings for every target of the project.
add_library(uw_common INTERFACE)
target_compile_features(uw_common INTERFACE cxx_std_17)
target_compile_options(uw_common INTERFACE -Wall -Wextra)
if(UW_WERROR)
  target_compile_options(uw_common INTERFACE -Werror)
endif()
target_compile_definitions(uw_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_KEYWORDS)
target_include_directories(uw_common INTERFACE ${PROJECT_SOURCE_DIR})

# Qt's core headers, parsed once per target instead of once per source file.
# Off by default: a clean build gained about 4 % (within this machine's
# noise), and a precompiled header keeps the compiler cache from reusing
# objects unless it is configured for it, so rebuilds took longer, not less.
option(UW_PCH "Precompile the Qt core headers for every target" OFF)
if(UW_PCH)
  target_precompile_headers(uw_common INTERFACE
    <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
    <QtCore/QVariant> <QtCore/QDateTime> <QtCore/QByteArray>
    <functional> <memory> <vector>)
endif()

# The one choice of platform: every platform service (instance lock, desktop
# shortcut, NumLock, the system-wide grab key) has one source file per
# platform, NAME_${UW_PLATFORM}.cpp, picked by this variable alone. On Linux
# the grab key works through X11.
if(WIN32)
  set(UW_PLATFORM windows)
else()
  set(UW_PLATFORM linux)
endif()
