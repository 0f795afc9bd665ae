# ravik_add_translations(DOMAIN PO_FILE...): compiles each LANG.po into
# bin/locale/LANG/LC_MESSAGES/DOMAIN.mo (beside the executables) and installs it under
# share/locale. The file name of each .po file is its language.
find_program(RAVIK_MSGFMT msgfmt REQUIRED)
add_custom_target(ravik_translations ALL)
function(ravik_add_translations domain)
    foreach(po ${ARGN})
        get_filename_component(lang ${po} NAME_WE)
        get_filename_component(po_path ${po} ABSOLUTE)
        set(mo ${CMAKE_BINARY_DIR}/bin/locale/${lang}/LC_MESSAGES/${domain}.mo)
        add_custom_command(OUTPUT ${mo}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin/locale/${lang}/LC_MESSAGES
            COMMAND ${RAVIK_MSGFMT} --check -o ${mo} ${po_path}
            DEPENDS ${po_path} VERBATIM)
        add_custom_target(ravik_translation_${domain}_${lang} DEPENDS ${mo})
        add_dependencies(ravik_translations ravik_translation_${domain}_${lang})
        install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
    endforeach()
endfunction()
