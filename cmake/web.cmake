# The browser build's libraries: WebAssembly builds of Debian's sources (scripts/web_deps.sh)
# under GS_WEB_DEPS, and the header-only ones linked in beside them. The targets carry the
# desktop's names, so the modules link the same way on both.
set(GS_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "Where scripts/web_deps.sh installed the libraries")
if(NOT EXISTS "${GS_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No WebAssembly libraries in ${GS_WEB_DEPS}: run scripts/web_deps.sh (make web does)")
endif()
# find_package() and find_library() look in the libraries' prefix (Recast/Detour's package
# configuration is there too, for when the game links it).
list(APPEND CMAKE_FIND_ROOT_PATH "${GS_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${GS_WEB_DEPS}")

function(gs_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} INTERFACE "${GS_WEB_DEPS}/include")
  foreach(lib ${ARGN})
    target_link_libraries(${target} INTERFACE "${GS_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
endfunction()

gs_web_library(nlohmann_json::nlohmann_json)
gs_web_library(glm::glm)
gs_web_library(SQLite::SQLite3 sqlite3)
gs_web_library(PkgConfig::SDL2 SDL2)
# WebGL 2 comes with the toolchain; the page makes no web requests.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
add_library(CURL::libcurl INTERFACE IMPORTED)
set(BULLET_INCLUDE_DIRS "${GS_WEB_DEPS}/include/bullet")
set(BULLET_LIBRARIES "${GS_WEB_DEPS}/lib/libBulletDynamics.a" "${GS_WEB_DEPS}/lib/libBulletCollision.a"
                     "${GS_WEB_DEPS}/lib/libLinearMath.a")

# Lean: -O2, no debug information, no assertions.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Scene and record readers catch the parser's errors, so exceptions must be caught here too.
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)
