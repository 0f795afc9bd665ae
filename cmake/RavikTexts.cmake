# The program's fixed texts are written in UTF-8 in a .texts file and turned into a header of
# Shift JIS byte strings at build time, so the source stays readable and the bytes stay exact.
#   ravik_sjis_texts(TARGET target INPUT file.texts HEADER name.h NAMESPACE ns)
function(ravik_sjis_texts)
    cmake_parse_arguments(ARG "" "TARGET;INPUT;HEADER;NAMESPACE" "" ${ARGN})
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
    set(out ${out_dir}/${ARG_HEADER})
    add_custom_command(
        OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND ravik-sjis-texts ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_INPUT} ${out} ${ARG_NAMESPACE}
        DEPENDS ravik-sjis-texts ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_INPUT}
        COMMENT "Converting ${ARG_INPUT} to Shift JIS"
        VERBATIM)
    target_sources(${ARG_TARGET} PRIVATE ${out})
    target_include_directories(${ARG_TARGET} PUBLIC ${out_dir})
endfunction()

# Data files are written in UTF-8 for review and shipped in Shift JIS (CP932).
#   ravik_sjis_data(TARGET name [SUBDIR dir] FILES a.dat b.MON ...)   (relative to the current source dir)
# makes the custom target `name`, built by default, and adds it to ravik_data. SUBDIR puts the
# files in a folder of that name in the data folder (a keyboard's own files: jis/, us/).
function(ravik_sjis_data)
    cmake_parse_arguments(ARG "" "TARGET;SUBDIR" "FILES" ${ARGN})
    set(outputs)
    set(out_dir ${RAVIK_DATA_OUTPUT_DIR})
    set(install_dir ${RAVIK_INSTALL_DATADIR})
    if(ARG_SUBDIR)
        set(out_dir ${RAVIK_DATA_OUTPUT_DIR}/${ARG_SUBDIR})
        set(install_dir ${RAVIK_INSTALL_DATADIR}/${ARG_SUBDIR})
    endif()
    foreach(file ${ARG_FILES})
        get_filename_component(name ${file} NAME)
        set(out ${out_dir}/${name})
        add_custom_command(
            OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
            COMMAND ravik-sjis-convert ${CMAKE_CURRENT_SOURCE_DIR}/${file} ${out}
            DEPENDS ravik-sjis-convert ${CMAKE_CURRENT_SOURCE_DIR}/${file}
            COMMENT "Converting ${file} to Shift JIS"
            VERBATIM)
        list(APPEND outputs ${out})
        install(FILES ${out} DESTINATION ${install_dir})
    endforeach()
    add_custom_target(${ARG_TARGET} ALL DEPENDS ${outputs})
    add_dependencies(ravik_data ${ARG_TARGET})
endfunction()

#   ravik_utf8_data(TARGET name FILE file.txt COMMENT "what it is")
# ships a data file the program reads as UTF-8, unconverted: copied beside the executables and
# installed into the data folder; the custom target `name` is built by default and added to
# ravik_data.
function(ravik_utf8_data)
    cmake_parse_arguments(ARG "" "TARGET;FILE;COMMENT" "" ${ARGN})
    set(out ${RAVIK_DATA_OUTPUT_DIR}/${ARG_FILE})
    add_custom_command(
        OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${RAVIK_DATA_OUTPUT_DIR}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FILE} ${out}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FILE}
        COMMENT "Copying ${ARG_COMMENT}"
        VERBATIM)
    add_custom_target(${ARG_TARGET} ALL DEPENDS ${out})
    add_dependencies(ravik_data ${ARG_TARGET})
    install(FILES ${out} DESTINATION ${RAVIK_INSTALL_DATADIR})
endfunction()
