# The one version: project(VERSION) gives the programs' version text and the
# packages' version, so no second copy of it can fall behind.

# Debian's revision of the packaging; the changelog's name and the package
# version follow it.
set(TOUCHSCREEN_PACKAGE_REVISION 1 CACHE STRING "Debian revision of the packages")
set(TOUCHSCREEN_PACKAGE_VERSION "${PROJECT_VERSION}-${TOUCHSCREEN_PACKAGE_REVISION}")

configure_file(${PROJECT_SOURCE_DIR}/packaging/ProductVersion.h.in
               ${PROJECT_BINARY_DIR}/generated/common/core/ProductVersion.h @ONLY)
add_library(product_version INTERFACE)
target_include_directories(product_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
