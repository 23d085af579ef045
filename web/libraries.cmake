# The libraries of the browser build, as the targets the desktop build gets
# from Debian's packages, found in the prefix web/build_deps.sh made
# (RIDGEWAY_WEB_DEPS). Included by the top CMakeLists.txt under emscripten.
if(NOT RIDGEWAY_WEB_DEPS OR NOT EXISTS "${RIDGEWAY_WEB_DEPS}/complete")
  message(FATAL_ERROR "The browser build needs its libraries: RIDGEWAY_WEB_DEPS='${RIDGEWAY_WEB_DEPS}' holds no "
                      "finished build. Run ./run-web.sh, which builds them once and sets it.")
endif()
set(web_lib "${RIDGEWAY_WEB_DEPS}/lib")
set(web_include "${RIDGEWAY_WEB_DEPS}/include")

function(web_library target)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;DEFINES;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(paths "")
  foreach(lib IN LISTS arg_LIBS)
    set(path "${web_lib}/lib${lib}.a")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "The browser build's library ${path} is missing: remove ${RIDGEWAY_WEB_DEPS} and run ./run-web.sh again.")
    endif()
    list(APPEND paths "${path}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
                                             INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}"
                                             INTERFACE_LINK_LIBRARIES "${paths};${arg_LINK}")
endfunction()

web_library(SDL2::SDL2 LIBS SDL2 INCLUDES "${web_include};${web_include}/SDL2")
web_library(SDL2_mixer::SDL2_mixer LIBS SDL2_mixer INCLUDES "${web_include}/SDL2" LINK SDL2::SDL2)
web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES "${web_include}")
web_library(nlohmann_json::nlohmann_json INCLUDES "${web_include}")
web_library(glm::glm INCLUDES "${web_include}")
# As Debian's imgui.pc, which also names stb's folder.
web_library(PkgConfig::IMGUI LIBS imgui INCLUDES "${web_include}/imgui;${web_include}/stb" LINK PkgConfig::STB)
web_library(PkgConfig::STB LIBS stb INCLUDES "${web_include}/stb")
# The browser's WebGL 2 through emscripten's GLES 3 library; no threads.
web_library(OpenGL::GL)
web_library(Threads::Threads)
set(BULLET_INCLUDE_DIRS "${web_include}/bullet")
set(BULLET_DEFINITIONS "")
set(BULLET_LIBRARIES "")
foreach(lib BulletDynamics BulletCollision LinearMath)
  list(APPEND BULLET_LIBRARIES "${web_lib}/lib${lib}.a")
endforeach()
