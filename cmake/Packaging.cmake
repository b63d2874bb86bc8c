# The Debian package (./scripts/package): the files as `cmake --install` lays
# them under /usr, with the dependencies dpkg-shlibdeps reads off what the
# host, the image and the modules link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME norvelanta)
set(CPACK_PACKAGE_VENDOR "The Norvelanta developers")
set(CPACK_PACKAGE_VERSION "${NORVELANTA_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Courses, lessons and quizzes in English and Arabic")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Norvelanta developers <developers@norvelanta.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${NORVELANTA_SITE_URL}")
# The control file's long description (CPack puts the summary above it).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The desktop client of an e-learning platform: browse and search the courses
of universities, colleges and stages, enrol, and study in the app with video
lessons, timed quizzes, live meetings, PDF attachments and discussions.
Lessons can be downloaded, kept encrypted and watched offline.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no binary links but the app opens at run time: the Arabic face and the
# flags of the phone input (through fontconfig) and OpenSSL's libssl under
# Qt's TLS backend. The keyring that keeps the session is a service on the
# desktop's bus.
set(NORVELANTA_RUNTIME_PACKAGES fonts-noto-core fonts-noto-color-emoji)
set(NORVELANTA_RUNTIME_FILES
  /usr/lib/qt6/libexec/QtWebEngineProcess
  /usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf)
execute_process(COMMAND dpkg-query -S "*/libssl.so.3" OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR NOT owner MATCHES "^([^:,]+)(:[a-z0-9]+)?: ([^\n]+)")
  message(FATAL_ERROR "No installed package holds libssl.so.3, which Qt's TLS backend opens at run time")
endif()
list(APPEND NORVELANTA_RUNTIME_PACKAGES "${CMAKE_MATCH_1}")
list(APPEND NORVELANTA_RUNTIME_FILES "${CMAKE_MATCH_3}")
list(JOIN NORVELANTA_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# What scripts/package-check finds the owners of.
list(JOIN NORVELANTA_RUNTIME_FILES "\n" norvelanta_runtime_lines)
file(WRITE ${CMAKE_BINARY_DIR}/package-runtime-files.txt "${norvelanta_runtime_lines}\n")
# Qt's own texts (the file dialog's) in Arabic, read where installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring, qt6-translations-l10n")

include(CPack)
