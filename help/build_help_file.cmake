# Builds the help file of each layout from the pages: copies the pages with
# the layout's stylesheet put into their head, lists them in a resource
# description, compiles it with rcc into a binary resource file, and writes
# the MD5 digest of each file into a source file of the help library.
#
# cmake -DPAGES=<pages folder> -DOUT=<output folder> -DRCC=<rcc> -P build_help_file.cmake

# The same pages give the same bytes on every build (no file times inside).
set(ENV{SOURCE_DATE_EPOCH} 1)
set(ENV{QT_RCC_SOURCE_DATE_OVERRIDE} 1)

# The compact view is 980 pixels wide, the wide one 1250: the wide layout
# reads in a larger face with more room around the text.
set(style_compact "body { font-size: 10.5pt; margin: 4px; } h1 { font-size: 16pt; } h2 { font-size: 13pt; } h3 { font-size: 11pt; } table { font-size: 10pt; }")
set(style_wide "body { font-size: 12pt; margin: 10px; } h1 { font-size: 19pt; } h2 { font-size: 15pt; } h3 { font-size: 13pt; } table { font-size: 11.5pt; }")

file(GLOB_RECURSE sources RELATIVE ${PAGES} ${PAGES}/*.htm ${PAGES}/images/*.png)
list(SORT sources)
if(NOT sources)
  message(FATAL_ERROR "no help pages found in ${PAGES}")
endif()

set(digests "")
foreach(layout compact wide)
  set(stage ${OUT}/${layout})
  file(REMOVE_RECURSE ${stage})
  file(MAKE_DIRECTORY ${stage}/images)
  set(entries "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.htm$")
      file(READ ${PAGES}/${source} html)
      string(REGEX REPLACE "</[hH][eE][aA][dD]>"
        "<style type=\"text/css\">${style_${layout}}</style></head>" html "${html}")
      file(WRITE ${stage}/${source} "${html}")
    else()
      configure_file(${PAGES}/${source} ${stage}/${source} COPYONLY)
    endif()
    string(APPEND entries "    <file>${source}</file>\n")
  endforeach()
  file(WRITE ${stage}/pages.qrc "<RCC>\n  <qresource prefix=\"/\">\n${entries}  </qresource>\n</RCC>\n")
  execute_process(
    COMMAND ${RCC} --binary --compress-algo zlib -o ${OUT}/${layout}.rcc pages.qrc
    WORKING_DIRECTORY ${stage}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "rcc could not compile the ${layout} help file")
  endif()
  file(MD5 ${OUT}/${layout}.rcc digest_${layout})
endforeach()

set(code "// Generated from the help pages at build time; do not edit.\n#include \"help/help_file.h\"\n\nQByteArray help::expectedHelpFileDigest(app::Layout layout)\n{\n    return layout == app::Layout::Compact ? QByteArrayLiteral(\"${digest_compact}\")\n                                     : QByteArrayLiteral(\"${digest_wide}\");\n}\n")
# Rewritten only when a digest changed, so the library is not rebuilt for nothing.
set(target ${OUT}/help_file_digests.cpp)
if(EXISTS ${target})
  file(READ ${target} old)
else()
  set(old "")
endif()
if(NOT old STREQUAL code)
  file(WRITE ${target} "${code}")
endif()
