# The desktop window front end (Qt 6 Widgets, the browser window on Qt WebEngine).
# Without Qt the program is the terminal dialog alone.
find_package(Qt6 QUIET COMPONENTS Widgets WebEngineWidgets)
pkg_check_modules(XCB QUIET IMPORTED_TARGET xcb)

if(Qt6_FOUND AND XCB_FOUND)
  add_library(fragolin_windows STATIC
    window_app.cpp
    unit1.cpp
    unit2.cpp)
  set_target_properties(fragolin_windows PROPERTIES AUTOMOC ON)
  # Narrow literals are Windows-1252 here: no implicit char* to QString conversion,
  # which would read them as UTF-8.
  target_compile_definitions(fragolin_windows PUBLIC QT_NO_CAST_FROM_ASCII)
  target_link_libraries(fragolin_windows
    PUBLIC fragolin_shell Qt6::Widgets Qt6::WebEngineWidgets
    PRIVATE PkgConfig::XCB)

  target_compile_definitions(fragolin PRIVATE FRAGOLIN_HAVE_QT)
  target_link_libraries(fragolin PRIVATE fragolin_windows)

  install(FILES fragolin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES fragolin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  message(STATUS "Fragolin: building the desktop windows (Qt ${Qt6_VERSION})")
else()
  message(STATUS "Fragolin: Qt 6 Widgets/WebEngineWidgets or xcb not found, building the terminal dialog only")
endif()
