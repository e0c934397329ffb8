# The package's version, the first line of debian/changelog, is the project's version with a
# Debian revision: CMakeLists.txt is where the version is set, the changelog follows it.
file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
if(NOT first MATCHES "^arvuri \\(([^)-]+)-[^)]+\\) ")
    message(FATAL_ERROR "debian/changelog opens with no version of the form arvuri (VERSION-REVISION): ${first}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "debian/changelog is at ${CMAKE_MATCH_1}, the project at ${VERSION}: "
                        "add a changelog entry for ${VERSION} (dch -v ${VERSION}-1)")
endif()
