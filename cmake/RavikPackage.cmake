# Installing like any Debian program: the manual pages (compressed), the copyright and the
# changelog in share/doc/ravik, and the Debian package built with `cpack -G DEB` from a build
# configured with -DCMAKE_INSTALL_PREFIX=/usr.

find_program(RAVIK_GZIP gzip REQUIRED)

# Compresses SOURCE into the build tree as NAME.gz (reproducibly: no name, no time stamp) and
# installs it into DESTINATION.
function(ravik_install_gzipped source name destination)
    set(gz ${CMAKE_BINARY_DIR}/gz/${destination}/${name}.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/gz/${destination}
        COMMAND ${RAVIK_GZIP} -9nc ${source} > ${gz}
        DEPENDS ${source} VERBATIM)
    string(MAKE_C_IDENTIFIER ${destination}/${name} target)
    add_custom_target(ravik_gz_${target} ALL DEPENDS ${gz})
    install(FILES ${gz} DESTINATION ${destination})
endfunction()

# Manual pages: every docs/man/*.1.
file(GLOB RAVIK_MAN_PAGES ${PROJECT_SOURCE_DIR}/docs/man/*.1)
foreach(page ${RAVIK_MAN_PAGES})
    get_filename_component(name ${page} NAME)
    ravik_install_gzipped(${page} ${name} ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# Their Japanese translations, docs/man/ja/*.1 (UTF-8), where man finds them under a Japanese
# locale, as Debian's manpages-ja installs its pages.
file(GLOB RAVIK_JA_MAN_PAGES ${PROJECT_SOURCE_DIR}/docs/man/ja/*.1)
foreach(page ${RAVIK_JA_MAN_PAGES})
    get_filename_component(name ${page} NAME)
    ravik_install_gzipped(${page} ${name} ${CMAKE_INSTALL_MANDIR}/ja/man1)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
ravik_install_gzipped(${PROJECT_SOURCE_DIR}/packaging/debian/changelog changelog.Debian ${CMAKE_INSTALL_DOCDIR})
# The data files are Shift JIS (CP932) by design: the program and the teachers' files use it.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ravik)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ravik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The first packaging of this release (packaging/debian/changelog names it).
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_VENDOR "The RAVIK developers")
set(CPACK_PACKAGE_CONTACT "The RAVIK developers <ravik@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries from the executables' links, through dpkg-shlibdeps; then what the program reads
# at run time: MeCab's dictionary, espeak-ng's voice data and the outline font (Noto Sans CJK).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "mecab-ipadic-utf8, espeak-ng-data, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "speech-dispatcher")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "brltty")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard practice with speech for visually impaired learners")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "RAVIK teaches the keyboard to learners who cannot see the screen. Every key
pressed is shown in very large letters and spoken by its name at once; graded
challenges for the alphabet, the kana and the other keys ask for keys by
speech, count the wrong answers, time the answers and praise a pass. Each
learner's level is kept between runs, and teachers can write their own
question files. Nearly everything is spoken in Japanese.

RAVIK speaks through the user's own speech-dispatcher when one is running,
and otherwise through its built-in voice (MeCab readings and espeak-ng).")
include(CPack)
