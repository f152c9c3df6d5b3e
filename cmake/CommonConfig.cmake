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
option(UW_PCH "Precompile the Qt core headers for every target" ON)
if(UW_PCH)
  target_precompile_headers(uw_common INTERFACE
    <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
    <QtCore/QVariant> <QtCore/QDateTime> <QtCore/QByteArray>
    <functional> <memory> <vector>)
endif()

if(WIN32)
  set(UW_PLATFORM windows)
else()
  set(UW_PLATFORM linux)
endif()
