# The browser build (included from CMakeLists.txt under emscripten). QM_WEB_PREFIX holds the
# libraries built from Debian's source packages; QM_WEB_DATA the packed game data.
set(QM_WEB_PREFIX "" CACHE PATH "the web libraries' prefix (tools/web-deps.sh)")
set(QM_WEB_DATA "" CACHE PATH "the folder tools/web-data.sh packed the game data into")
set(web_lib ${QM_WEB_PREFIX}/lib)

add_library(web_media INTERFACE)
target_include_directories(web_media INTERFACE ${QM_WEB_PREFIX}/include/SDL2 ${QM_WEB_PREFIX}/include
  ${CMAKE_BINARY_DIR}/host-headers)
target_link_libraries(web_media INTERFACE ${web_lib}/libSDL2_ttf.a ${web_lib}/libSDL2_mixer.a ${web_lib}/libSDL2.a
  ${web_lib}/libfreetype.a ${web_lib}/libpng16.a ${web_lib}/libz.a)
# The font lookup's fallback names fontconfig's types; the browser has no fontconfig to load,
# only its header is needed, and that is plain C.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-headers)
file(CREATE_LINK /usr/include/fontconfig ${CMAKE_BINARY_DIR}/host-headers/fontconfig SYMBOLIC)

file(GLOB PLATFORM_SDL_SOURCES CONFIGURE_DEPENDS src/platform/sdl/*.cpp)
add_library(platform_sdl STATIC ${PLATFORM_SDL_SOURCES})
target_link_libraries(platform_sdl PUBLIC engine web_media)

quillmoor_game_layers()

file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp src/app/driver/*.cpp src/platform/web/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/(main|DesktopShare)\\.cpp$")
add_library(app STATIC ${APP_SOURCES})
target_link_libraries(app PUBLIC levels platform_sdl)
# The data is mounted at /assets in the browser's file system.
target_compile_definitions(app PUBLIC QUILLMOOR_VERSION="${PROJECT_VERSION}" QUILLMOOR_INSTALLED_ASSETS="/assets")

add_executable(quillmoor src/app/main.cpp)
target_link_libraries(quillmoor PRIVATE app)
set_target_properties(quillmoor PROPERTIES SUFFIX ".js")
# SDL's audio needs these library calls kept; a response file keeps their '$' away from make.
file(WRITE ${CMAKE_BINARY_DIR}/web-link.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")
target_link_options(quillmoor PRIVATE @${CMAKE_BINARY_DIR}/web-link.rsp)
# FS_DEBUG keeps the file system's tracking hooks, by which the page mirrors progress into
# localStorage as it is written.
target_link_options(quillmoor PRIVATE
  -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1
  -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sFS_DEBUG=1 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"callMain\",\"ccall\"]" -sINVOKE_RUN=0
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_qm_where\",\"_qm_scene\"]" -sENVIRONMENT=web)
# The game's data (scenes, templates, art as PNG rasters, sound) and the fonts, at the paths the
# game looks for them, in one package the page fetches beside the .wasm.
if(QM_WEB_DATA)
  target_link_options(quillmoor PRIVATE "--preload-file=${QM_WEB_DATA}/assets@/assets"
    "--preload-file=${QM_WEB_DATA}/fonts@/usr/share/fonts/truetype")
  set_property(TARGET quillmoor APPEND PROPERTY LINK_DEPENDS ${QM_WEB_DATA}/stamp)
endif()
