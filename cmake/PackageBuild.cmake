# Read by cpack before it stages the install: the install step then leaves
# the installation record to the package's configuration script.
set(ENV{TOUCHSCREEN_PACKAGE_BUILD} 1)
