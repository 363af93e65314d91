# cmake -D PAGE=<source page> -D OUTPUT=<page> -D VERSION=<version> -P InstallManPage.cmake
# The heading's "touchscreen <version>" follows the project, so a page never
# names an older release than the program it describes.
file(READ "${PAGE}" text)
string(REGEX REPLACE "^(\\.TH [^\n]*\"touchscreen )[^\"]*\"" "\\1${VERSION}\"" versioned "${text}")
if(versioned STREQUAL text AND NOT text MATCHES "^\\.TH [^\n]*\"touchscreen ${VERSION}\"")
    message(FATAL_ERROR "${PAGE}: no \"touchscreen <version>\" in its .TH line")
endif()
file(WRITE "${OUTPUT}" "${versioned}")
