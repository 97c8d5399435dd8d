# The browser edition, built with emscripten (emcmake cmake ... -DORCH_PREBUILT_ASSETS=DIR): the
# engine with its browser back ends (engine/web), the game core unchanged, the desktop host's
# answers and the page's start-up (host/web), one program; the assets and levels go into two
# packages the page fetches. The assets come from a native build, which generates them.
if(NOT ORCH_PREBUILT_ASSETS)
  message(FATAL_ERROR "The browser build packs the assets of a native build: "
                      "-DORCH_PREBUILT_ASSETS=<native build>/assets")
endif()

# Header-only libraries from the system, and nothing else of /usr/include.
set(ORCH_WEB_DEPS "${CMAKE_BINARY_DIR}/deps")
file(MAKE_DIRECTORY "${ORCH_WEB_DEPS}")
foreach(dep nlohmann stb)
  if(NOT EXISTS "${ORCH_WEB_DEPS}/${dep}")
    file(CREATE_LINK "/usr/include/${dep}" "${ORCH_WEB_DEPS}/${dep}" SYMBOLIC)
  endif()
endforeach()

file(GLOB ORCH_WEB_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/engine/base/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/actions/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/scene/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/input/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/app/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/render/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/audio/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/media/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/widgets/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/web/*.cpp
  ${CMAKE_SOURCE_DIR}/host/bridge/*.cpp
  ${CMAKE_SOURCE_DIR}/host/web/*.cpp)
file(GLOB_RECURSE ORCH_WEB_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
# The settings store lives in the browser's storage (engine/web/WebSettings.cpp).
list(REMOVE_ITEM ORCH_WEB_SOURCES ${CMAKE_SOURCE_DIR}/engine/base/Settings.cpp)
# The desktop host's answers and its on-screen helpers; not its program, options or window loop.
file(GLOB ORCH_WEB_HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/desktop/*.cpp)
list(REMOVE_ITEM ORCH_WEB_HOST_SOURCES ${CMAKE_SOURCE_DIR}/host/desktop/main.cpp
     ${CMAKE_SOURCE_DIR}/host/desktop/DesktopMain.cpp ${CMAKE_SOURCE_DIR}/host/desktop/Options.cpp)
# The play driver and board layouts are for tests and tools, not the shipped game.
list(REMOVE_ITEM ORCH_WEB_GAME_SOURCES ${CMAKE_SOURCE_DIR}/game/turn/PlayDriver.cpp
     ${CMAKE_SOURCE_DIR}/game/turn/PlayDriverMagic.cpp ${CMAKE_SOURCE_DIR}/game/turn/BoardSetup.cpp)
list(APPEND ORCH_WEB_SOURCES ${ORCH_WEB_GAME_SOURCES} ${ORCH_WEB_HOST_SOURCES})
# The measuring build of the page (scripts/web-bench.py; never shipped): levels opened from the
# page's address, hand-made boards and swaps from its script.
option(ORCH_WEB_BENCH "Build the measuring page (board set-up, swaps from the page)" OFF)
list(REMOVE_ITEM ORCH_WEB_SOURCES ${CMAKE_SOURCE_DIR}/host/web/WebBench.cpp)
if(ORCH_WEB_BENCH)
  list(APPEND ORCH_WEB_SOURCES ${CMAKE_SOURCE_DIR}/game/turn/BoardSetup.cpp
       ${CMAKE_SOURCE_DIR}/host/web/WebBench.cpp)
endif()

add_executable(orchardale ${ORCH_WEB_SOURCES})
target_include_directories(orchardale PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(orchardale SYSTEM PRIVATE ${ORCH_WEB_DEPS}
                           ${CMAKE_SOURCE_DIR}/engine/web/compat)
# clang also flags constants kept for later that GCC lets pass.
target_compile_options(orchardale PRIVATE -Wall -Wextra -Wno-unused-parameter
                       -Wno-unused-const-variable)
if(ORCH_WERROR)
  target_compile_options(orchardale PRIVATE -Werror)
endif()
if(ORCH_WEB_BENCH)
  target_compile_definitions(orchardale PRIVATE ORCH_WEB_BENCH=1)
endif()
# Wasm SIMD for the CPU rasterizer (the fallback where WebGL 2 is refused): its SSE2 row loops and
# the frame scaler's SSSE3 shuffles through emscripten's headers, which map them to wasm SIMD (the
# AVX2 ones are for x86 only), the rest vectorised by the compiler. Browsers without SIMD (before
# 2021) do not run the page.
target_compile_options(orchardale PRIVATE -msimd128 -msse2 -mssse3)

set(ORCH_WEB_EXPORTS _main _orch_web_pointer _orch_web_wheel _orch_web_key _orch_web_visibility
    _orch_web_frames _orch_web_canvas_size _orch_web_gpu _orch_web_later_arrived _orch_probe)
if(ORCH_WEB_BENCH)
  set(ORCH_WEB_BENCH_RUNTIME ",HEAPU8")  # the compared pictures are read from the heap
  list(APPEND ORCH_WEB_EXPORTS _orch_bench_board _orch_bench_swap _orch_web_compare
       _orch_web_compared)
endif()
string(JOIN "," ORCH_WEB_EXPORT_LIST ${ORCH_WEB_EXPORTS})
target_link_options(orchardale PRIVATE
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=134217728"
  "SHELL:-s FORCE_FILESYSTEM=1"
  # WebGL 2 only (GLES 3 through emscripten's own bindings); without it the CPU rasterizer draws.
  "SHELL:-s MIN_WEBGL_VERSION=2"
  "SHELL:-s MAX_WEBGL_VERSION=2"
  "SHELL:-s EXPORTED_FUNCTIONS=${ORCH_WEB_EXPORT_LIST}"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=UTF8ToString,FS${ORCH_WEB_BENCH_RUNTIME}")
# The measuring page's levels and boards (not shipped) in emscripten's own package.
if(ORCH_WEB_BENCH)
  target_link_options(orchardale PRIVATE
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/fixtures/levels/turn@/bench/levels"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/fixtures/sim/heavy@/bench/boards")
endif()
set_target_properties(orchardale PROPERTIES SUFFIX ".js")

# The files a server hands out (scripts/pack-web.py): the assets and levels in a first package
# (the menus and chapter 1) and a later one (music, the later chapters' backgrounds), the
# program, the page, its manifest, icons and service worker, each named by its content's hash,
# with .br and .gz copies. Packed again when the program, the page or an asset changes.
file(GLOB_RECURSE ORCH_WEB_PACKED CONFIGURE_DEPENDS ${ORCH_PREBUILT_ASSETS}/*
     ${CMAKE_SOURCE_DIR}/levels/*.txt)
set(ORCH_WEB_PAGE ${CMAKE_SOURCE_DIR}/host/web/index.html
    ${CMAKE_SOURCE_DIR}/host/web/orchardale-page.js ${CMAKE_SOURCE_DIR}/host/web/orchardale-sw.js)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/pack-report.json
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/pack-web.py ${CMAKE_BINARY_DIR}
          ${ORCH_PREBUILT_ASSETS} ${CMAKE_SOURCE_DIR}/levels ${CMAKE_SOURCE_DIR}/host/web
          ${ORCH_PREBUILT_ASSETS}/../icons
  DEPENDS orchardale ${CMAKE_SOURCE_DIR}/scripts/pack-web.py ${ORCH_WEB_PAGE} ${ORCH_WEB_PACKED}
  COMMENT "Packing the browser edition's files"
  VERBATIM)
add_custom_target(orchardale-pack ALL DEPENDS ${CMAKE_BINARY_DIR}/pack-report.json)

# The level editor's program (host/web/editor/editor.html): the game core and its level reader and
# checker, the level kit's writer and design checks, the bot's players and summary, called from
# the editor's web workers. It draws nothing and keeps no progress; the assets it reads (the sprite
# sizes the goal panel lays out with, as the desktop bot reads them) are its own package.
file(GLOB ORCH_EDITOR_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/engine/base/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/actions/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/scene/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/input/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/app/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/render/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/audio/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/media/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/widgets/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/web/*.cpp
  ${CMAKE_SOURCE_DIR}/host/bridge/*.cpp
  ${CMAKE_SOURCE_DIR}/tools/bot/*.cpp
  ${CMAKE_SOURCE_DIR}/tools/editor/*.cpp)
list(REMOVE_ITEM ORCH_EDITOR_SOURCES ${CMAKE_SOURCE_DIR}/engine/base/Settings.cpp
     ${CMAKE_SOURCE_DIR}/tools/bot/main.cpp ${CMAKE_SOURCE_DIR}/tools/bot/Lookahead.cpp)
list(APPEND ORCH_EDITOR_SOURCES ${ORCH_WEB_GAME_SOURCES} ${CMAKE_SOURCE_DIR}/game/turn/PlayDriver.cpp
     ${CMAKE_SOURCE_DIR}/game/turn/PlayDriverMagic.cpp ${CMAKE_SOURCE_DIR}/game/turn/BoardSetup.cpp
     ${CMAKE_SOURCE_DIR}/tools/level/LevelKit.cpp ${CMAKE_SOURCE_DIR}/tools/level/LevelFile.cpp
     ${CMAKE_SOURCE_DIR}/tools/level/DesignChecks.cpp)
add_executable(orchardale-editor ${ORCH_EDITOR_SOURCES})
target_include_directories(orchardale-editor PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(orchardale-editor SYSTEM PRIVATE ${ORCH_WEB_DEPS}
                           ${CMAKE_SOURCE_DIR}/engine/web/compat)
target_compile_options(orchardale-editor PRIVATE -Wall -Wextra -Wno-unused-parameter
                       -Wno-unused-const-variable)
if(ORCH_WERROR)
  target_compile_options(orchardale-editor PRIVATE -Werror)
endif()
# The game's own flags, so that the compiler cache hands the shared files over from the game's
# build instead of compiling them twice.
target_compile_options(orchardale-editor PRIVATE -msimd128)
target_link_options(orchardale-editor PRIVATE
  "SHELL:-s ENVIRONMENT=web,worker"
  "SHELL:-s MODULARIZE=1"
  "SHELL:-s EXPORT_NAME=OrchardaleEditor"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s MIN_WEBGL_VERSION=2"
  "SHELL:-s MAX_WEBGL_VERSION=2"
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_orch_editor_read,_orch_editor_write,_orch_editor_check,_orch_editor_load,_orch_editor_game,_orch_editor_summary"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  "SHELL:--preload-file ${ORCH_PREBUILT_ASSETS}@/assets"
  "SHELL:--exclude-file ${ORCH_PREBUILT_ASSETS}/music")
set_target_properties(orchardale-editor PROPERTIES SUFFIX ".js")
# The editor's page, script and workers beside the game's page, with the sprites it draws the
# board with (the generated images as they are).
file(GLOB ORCH_EDITOR_PAGE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/web/editor/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/editor/.copied
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/editor/sprites
  COMMAND ${CMAKE_COMMAND} -E copy ${ORCH_EDITOR_PAGE} ${CMAKE_BINARY_DIR}/editor/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/editor/editor.html ${CMAKE_BINARY_DIR}/editor.html
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ORCH_PREBUILT_ASSETS} ${CMAKE_BINARY_DIR}/editor/sprites
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${CMAKE_BINARY_DIR}/editor/sprites/music
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/editor/.copied
  DEPENDS ${ORCH_EDITOR_PAGE} ${ORCH_WEB_PACKED}
  COMMENT "Copying the level editor's page"
  VERBATIM)
add_custom_target(orchardale-editor-page ALL DEPENDS ${CMAKE_BINARY_DIR}/editor/.copied orchardale-editor)
