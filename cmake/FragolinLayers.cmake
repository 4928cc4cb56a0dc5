# Every folder of the program is one library, a layer that sees only itself and the
# layers below it. Each target gets an include directory of its own holding links to
# just those folders, so an include of a higher layer fails to build.

# Warnings everywhere; the sanitizers when FRAGOLIN_SANITIZE asks for them.
function(fragolin_compile_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(FRAGOLIN_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# The include directory that shows a target the given folders and nothing else.
function(fragolin_include_view target)
  set(view ${CMAKE_BINARY_DIR}/include-views/${target})
  file(MAKE_DIRECTORY ${view})
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS ${view}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${view})
endfunction()

# fragolin_layer(NAME target SEES folder... SOURCES file... [LINKS target...])
function(fragolin_layer)
  cmake_parse_arguments(LAYER "" "NAME" "SEES;SOURCES;LINKS" ${ARGN})
  add_library(${LAYER_NAME} STATIC ${LAYER_SOURCES})
  fragolin_compile_flags(${LAYER_NAME})
  fragolin_include_view(${LAYER_NAME} ${LAYER_SEES})
  if(LAYER_LINKS)
    target_link_libraries(${LAYER_NAME} PUBLIC ${LAYER_LINKS})
  endif()
endfunction()

# The folders in their order, bottom up; a layer sees the ones before it.
set(FRAGOLIN_TEXT_SEES text)
set(FRAGOLIN_CORE_SEES ${FRAGOLIN_TEXT_SEES} core)
set(FRAGOLIN_ANALYSIS_SEES ${FRAGOLIN_CORE_SEES} analysis)
set(FRAGOLIN_TURING_SEES ${FRAGOLIN_ANALYSIS_SEES} turing)
set(FRAGOLIN_ENGINE_SEES ${FRAGOLIN_TURING_SEES} engine)
set(FRAGOLIN_SHELL_SEES ${FRAGOLIN_ENGINE_SEES} shell)
set(FRAGOLIN_APP_SEES ${FRAGOLIN_SHELL_SEES} app)
