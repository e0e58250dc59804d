# `cmake --install build [--prefix <dir>]`: the program as a desktop program.
#   <libdir>/kalder/            the program folder: venmark, backup, dravel, the
#                               libraries they load and every file the program
#                               reads beside itself (build/bin as built)
#   <bindir>/venmark            a link to the program in its folder
#   <datadir>/applications/kalder.desktop, the icon in the hicolor theme
include(GNUInstallDirs)

set(KALDER_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBDIR}/kalder)

set(_kalder_installed venmark backup dravel quorin nomexa klasora)
foreach(target IN LISTS _kalder_installed)
  if(TARGET ${target})
    # The libraries beside the program are found from where it stands.
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target}
            RUNTIME DESTINATION ${KALDER_INSTALL_PROGRAMDIR}
            LIBRARY DESTINATION ${KALDER_INSTALL_PROGRAMDIR})
  endif()
endforeach()

# The data files the build put beside the program (the targets above are
# installed by their own rules, with their run paths set).
install(DIRECTORY ${PROJECT_BINARY_DIR}/bin/ DESTINATION ${KALDER_INSTALL_PROGRAMDIR}
        PATTERN "venmark" EXCLUDE PATTERN "backup" EXCLUDE PATTERN "dravel" EXCLUDE
        PATTERN "*.so" EXCLUDE)

# The link and the desktop entry follow the prefix of the install itself
# (--prefix), which is known only when it runs.
install(CODE "
  set(bindir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(link \"\$ENV{DESTDIR}\${bindir}/venmark\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${bindir}\")
  file(RELATIVE_PATH target \"\${bindir}\" \"\${CMAKE_INSTALL_PREFIX}/${KALDER_INSTALL_PROGRAMDIR}/venmark\")
  message(STATUS \"Installing: \${link} -> \${target}\")
  file(CREATE_LINK \"\${target}\" \"\${link}\" SYMBOLIC)
  set(KALDER_INSTALL_FULL_BINDIR \"\${bindir}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/venmark/desktop/kalder.desktop.in\"
                 \"${PROJECT_BINARY_DIR}/kalder.desktop\" @ONLY)
  file(INSTALL \"${PROJECT_BINARY_DIR}/kalder.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")
install(FILES ${PROJECT_SOURCE_DIR}/venmark/desktop/kalder.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/venmark/desktop/kalder.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
