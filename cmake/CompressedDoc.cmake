# gbcode_compressed_doc(SOURCE OUTPUT_VARIABLE [OPTIONS_FROM MAKER LANGUAGE LANGUAGE]): a
# document to install, such as a man page or the changelog, configured with @ONLY (for
# the project's version, release date and contact), for a command-line program's man
# page given its OPTIONS section by the program's page maker (cli/ManPage.h) in the
# page's language, and compressed as Debian's policy has it: gzip -9, without a name or time
# stamp (-n), so that the same sources give the same bytes. SOURCE is relative to the
# current source directory; OUTPUT_VARIABLE is set to the compressed file, at the same
# place in the binary directory, for install(FILES).
find_program(GBCODE_GZIP gzip REQUIRED)

function(gbcode_compressed_doc source output_variable)
    cmake_parse_arguments(PARSE_ARGV 2 doc "" "OPTIONS_FROM;LANGUAGE" "")
    set(configured ${CMAKE_CURRENT_BINARY_DIR}/${source})
    set(compressed ${configured}.gz)
    if(doc_OPTIONS_FROM)
        configure_file(${source} ${configured}.in @ONLY)
        add_custom_command(OUTPUT ${configured}
                           COMMAND ${doc_OPTIONS_FROM} ${doc_LANGUAGE} ${configured}.in ${configured}
                           DEPENDS ${doc_OPTIONS_FROM} ${configured}.in gbcode_catalogues VERBATIM)
    else()
        configure_file(${source} ${configured} @ONLY)
    endif()
    add_custom_command(OUTPUT ${compressed}
                       COMMAND ${GBCODE_GZIP} -9n -c ${configured} > ${compressed}
                       DEPENDS ${configured} VERBATIM)
    file(RELATIVE_PATH target ${PROJECT_BINARY_DIR} ${compressed})
    string(MAKE_C_IDENTIFIER "gbcode_doc_${target}" target)
    add_custom_target(${target} ALL DEPENDS ${compressed})
    set(${output_variable} ${compressed} PARENT_SCOPE)
endfunction()

# gbcode_program_man_pages(PROGRAM LIBRARY): a command-line program's man pages, English
# (PROGRAM.1) and Chinese (zh_CN/PROGRAM.1), their OPTIONS made by the program's page
# maker (ManPage.cpp, linking LIBRARY, the program's run), installed in gbcode-tools.
function(gbcode_program_man_pages program library)
    add_executable(${program}-man-page ManPage.cpp)
    target_link_libraries(${program}-man-page PRIVATE ${library})
    gbcode_compressed_doc(${program}.1 page OPTIONS_FROM ${program}-man-page LANGUAGE en)
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
    gbcode_compressed_doc(zh_CN/${program}.1 page_zh_CN OPTIONS_FROM ${program}-man-page
                          LANGUAGE zh_CN)
    install(FILES ${page_zh_CN} DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man1 COMPONENT tools)
endfunction()
